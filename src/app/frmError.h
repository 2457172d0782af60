#pragma once
// The error window: what kind of error happened and its description, with
// the choice to go on, to send a support report, or to end the program.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmError : public QDialog {
    Q_OBJECT
public:
    // The dialog's result when the user chose to end the program.
    static constexpr int kFinalizar = 3;

    TfrmError(const QString& descripcion, const QString& tipoError, QWidget* parent = nullptr);

public slots:
    // Esc and the close box go on, as "Continuar" does.
    void reject() override;

private:
    void enviarInforme();
    void finalizar();

    QLabel* lblTipoError_;
    QPlainTextEdit* memDescripcion_;
    QPushButton* btnSoporte_;
    QPushButton* btnAceptar_;
    QPushButton* btnFinalizar_;
};

// Shows the error window modally. True when the user chose to go on; after
// "Finalizar aplicación" (confirmed) the application has been told to end.
bool MostrarVentanaError(const QString& descripcion, const QString& tipoError);

// Ends the run without the main window's questions: the message loops end
// and start-up's closing steps run.
void TerminarAplicacion();
