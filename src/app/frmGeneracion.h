#pragma once
// The generation window: generates a record file from the system record
// and optimises it, showing the progress, then closes by itself.

#include "user_interaction.h"

#include <QBasicTimer>
#include <QDialog>
#include <exception>
#include <functional>

class CopyAnimation;
class QLabel;
class QProgressBar;
class QPushButton;
class TdmQuillane;

// How the window reaches the main window's form while it generates.
struct TEnlaceFormulario {
    // Empty the status text and deactivate the active form builder, so that
    // no control holds edits that are not posted yet.
    std::function<void()> Desactivar;
    // Activate the builder group again if the active builder is not active.
    std::function<void()> Reactivar;
    // Asked before the target is chosen: false stops the generation (the
    // required-information question, TInformacionRequerida::ConfirmarGeneracion).
    std::function<bool()> AntesDeGenerar;
};

class TfrmGeneracion : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEsperaInicial = 500;  // from the first paint, milliseconds
    static constexpr int kEsperaFinal = 500;    // before closing

    TfrmGeneracion(TdmQuillane& modulo, QString archivo, TEnlaceFormulario enlace, QWidget* parent = nullptr);

    // Shorter waits (tests).
    void setEsperas(int inicial, int final);

    bool Generada() const { return generada_; }
    // The failure that ended the generation, if any.
    std::exception_ptr Fallo() const { return fallo_; }

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void generar();
    void informar(int porcentaje, const QString& mensaje);

    TdmQuillane& modulo_;
    QString archivo_;
    TEnlaceFormulario enlace_;
    int esperaInicial_ = kEsperaInicial;
    int esperaFinal_ = kEsperaFinal;
    bool pintada_ = false;
    bool ocupada_ = false;
    bool generada_ = false;
    std::exception_ptr fallo_;
    QBasicTimer inicio_;
    QLabel* lblEstado_;
    QProgressBar* pbProgreso_;
    CopyAnimation* aniCopia_;
    QPushButton* btnCerrar_;
};

// The save dialog of the command "Generar ficha": a record file, asking
// before an existing file is replaced.
FileDialogRequest DialogoGenerar();

// The command "Generar ficha": asks for the target and generates it. False
// when the user cancelled the dialog.
bool GenerarFicha(TdmQuillane& modulo, const TEnlaceFormulario& enlace = {}, QWidget* parent = nullptr);

// Shows the generation window for the file modally. True when the file was
// generated; a failure goes on to the caller once the window has closed.
bool MostrarGeneracion(TdmQuillane& modulo, const QString& archivo, const TEnlaceFormulario& enlace = {},
                       QWidget* parent = nullptr);
