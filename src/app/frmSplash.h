#pragma once
// The splash window: the program's picture, its version and a running list
// of the start-up steps, with a strip along the bottom whose colour pulses
// while the window is shown. It lives for the whole run, hidden once the
// main window has painted itself.

#include "LineasCompuestas.h"

#include <QBasicTimer>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <memory>

class QPainter;

// A transparent label whose text has a black shadow, readable over a picture.
class TEtiquetaSombreada : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The list of steps, in white with a black shadow over the picture, one
// step a line, word-wrapped. A step added below the others paints only its
// own line: the list is shown at every step, and a label paints its whole
// text again at every change.
class TListaPasos : public QWidget {
    Q_OBJECT
public:
    explicit TListaPasos(QWidget* parent);

    void Mostrar(const QStringList& lineas);
    const QStringList& Lineas() const { return lineas_; }
    // Each line followed by a line break.
    QString Texto() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lineas_;
    TLineasCompuestas compuestas_;
};

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaximoLineas = 11;
    static constexpr int kIntervaloPulso = 50;  // milliseconds
    static inline const QColor kColorFinal{43, 60, 19};  // 1260587

    explicit TfrmSplash(QWidget* parent = nullptr);
    ~TfrmSplash() override;

    // The splash of the current run, while it exists.
    static TfrmSplash* Actual();

    // Appends "mensaje..." to the list, keeping the last 11 lines, and
    // repaints at once. An empty message empties the list.
    void AgregarEstado(const QString& mensaje = {});
    QString Estado() const;

    // The strip: its start colour and one step of the pulse.
    QColor ColorInicial() const { return colorInicial_; }
    void Pulsar();
    bool Pulsando() const { return pulso_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    static QImage Imagen();
    // The picture under the list of steps.
    QImage FondoEstado() const;
    void PintarImagen(QPainter& pintor, const QRect& area);

    // The whole picture is kept only until it has been painted once: after
    // that only the list of steps is painted again, over its own part of
    // the picture, read from the saved pixels. The whole is read again if
    // the window has to be painted whole again.
    QImage imagen_;
    // The list's part, kept only when the picture could not be saved.
    QImage fondoEstado_;
    TListaPasos* lblEstado_;
    QColor colorInicial_{Qt::black};
    int paso_ = -10;
    QBasicTimer pulso_;
};

// Creates the splash of this run and shows it without waiting.
std::unique_ptr<TfrmSplash> MostrarSplash();
