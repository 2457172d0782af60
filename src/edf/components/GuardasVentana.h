#pragma once
// Scope guards of the components: the hourglass cursor and window updates
// locked, each restored however the scope ends.

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

class TRelojArena {
public:
    TRelojArena() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TRelojArena() { QGuiApplication::restoreOverrideCursor(); }
    TRelojArena(const TRelojArena&) = delete;
    TRelojArena& operator=(const TRelojArena&) = delete;
};

class TActualizacionesBloqueadas {
public:
    // A widget that is not updating already (an ancestor is locked) is left
    // alone: disabling it explicitly would keep it dark after the ancestor
    // unlocks.
    explicit TActualizacionesBloqueadas(QWidget* ventana) : ventana_(ventana), antes_(ventana && ventana->updatesEnabled())
    {
        if (antes_)
            ventana_->setUpdatesEnabled(false);
    }
    ~TActualizacionesBloqueadas() { Liberar(); }
    // Unlocks before the scope ends (before a message box, say).
    void Liberar()
    {
        if (ventana_ && antes_)
            ventana_->setUpdatesEnabled(true);
        ventana_ = nullptr;
    }
    TActualizacionesBloqueadas(const TActualizacionesBloqueadas&) = delete;
    TActualizacionesBloqueadas& operator=(const TActualizacionesBloqueadas&) = delete;

private:
    QPointer<QWidget> ventana_;
    bool antes_;
};
