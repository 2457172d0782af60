#pragma once
// The central area of the main window: the form of the record with its
// explorer beside it. The window reaches the form only through this class,
// so that what draws the form can change without the window knowing.
//
// Today the form is a form view with its presenter, built from the
// definition file; the explorer place stays empty until the explorer tree
// exists.

#include <QWidget>
#include <memory>

class IComponentePresentadorMVP;
class QProgressBar;
class QSplitter;
class TComponentePresentadorMVP;
class TdmQuillane;
class TVistaFormulario;
struct TNotificacionesVista;
struct TRegistroPlantilla;

class TAreaFicha : public QWidget {
    Q_OBJECT
public:
    TAreaFicha(TdmQuillane& modulo, QWidget* parent = nullptr);
    ~TAreaFicha() override;

    // Reads the definition and builds the whole ficha. A missing or broken
    // file has been reported and leaves the area empty.
    void AbrirFicha(const QString& rutaDefinicion);

    // The form engine's events, for the window's handlers.
    TNotificacionesVista& Notificaciones();
    IComponentePresentadorMVP* Presentador() const;
    QProgressBar* Progreso() const;
    void SetProgreso(QProgressBar* barra);

    // The explorer beside the form (nullptr while there is none) and the
    // splitter between them.
    QWidget* Explorador() const { return explorador_; }
    QSplitter* Divisor() const { return divisor_; }
    void MostrarExplorador(bool mostrar);

    // While the record's tables are replaced underneath (generation, the
    // conversion wizard) no control may hold pending edits: the form is
    // taken down and built again afterwards.
    void Desactivar();
    void Reactivar();
    bool Activa() const { return activa_; }

    // The look template changed: fonts, colours and sizes are applied again.
    void AplicarPlantilla(const TRegistroPlantilla& plantilla);

private:
    void construir();

    QString definicion_;
    bool activa_ = false;
    QSplitter* divisor_;
    QWidget* explorador_ = nullptr;
    QWidget* formulario_;
    std::shared_ptr<TVistaFormulario> vista_;
    std::unique_ptr<TComponentePresentadorMVP> presentador_;
};
