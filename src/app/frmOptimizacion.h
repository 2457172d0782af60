#pragma once
// The optimisation window: the user picks a record file, the window
// compacts it and reports the sizes before and after.

#include <QDialog>
#include <exception>

class CopyAnimation;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;
struct TTamaniosFicha;

class TfrmOptimizacion : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptimizacion(QWidget* parent = nullptr);

    // The failure that closed the window, if any.
    std::exception_ptr Fallo() const { return fallo_; }

private:
    QWidget* crearPanelProgreso();
    QGroupBox* crearResultados();
    void examinar();
    void comprobarArchivo();
    void optimizar();
    void mostrarResultados(const TTamaniosFicha& tamanios);

    QLineEdit* edtUbicacion_;
    QLabel* lblUbicacion_;
    QToolButton* btnExaminar_;
    QLabel* lblBeneficios_;
    QPushButton* btnAceptar_;
    QPushButton* btnCancelar_;
    QWidget* pnlProgreso_;
    QLabel* lblEstado_;
    QProgressBar* pbProgreso_;
    CopyAnimation* aniCopia_;
    QGroupBox* grpResultados_;
    QLabel* lblTamanioAnterior_;
    QLabel* lblTamanioActual_;
    QLabel* lblOptimizacion_;
    QProgressBar* pbCompresion_;
    std::exception_ptr fallo_;
};

// Shows the window modally; a failure goes on to the caller once it closed.
void MostrarOptimizacion(QWidget* parent = nullptr);
