#pragma once
// The central area of the main window: the form area of the components
// (explorer tree, splitter, the builder's form). The window reaches the
// form only through this class: its handlers are assigned once to
// Notificaciones() and reach the builder's and the manager's events.

#include "EventosFormulario.h"

#include <QWidget>

class IComponentePresentadorMVP;
class QProgressBar;
class QSplitter;
class TPanelFicha;
class TPanelRequeridos;
class TdmQuillane;
struct TRegistroPlantilla;

class TAreaFicha : public QWidget {
    Q_OBJECT
public:
    TAreaFicha(TdmQuillane& modulo, QWidget* parent = nullptr);
    ~TAreaFicha() override;

    // Reads the definition and builds the whole ficha. A missing or broken
    // file has been reported and leaves the area empty.
    void AbrirFicha(const QString& rutaDefinicion);

    // The window's handlers: the builder's AlPreDesactivar,
    // AlDesactivarControles, AlIniciarModal and AlClickBoton, and the
    // manager's AlModificar.
    TNotificacionesVista& Notificaciones() { return eventos_; }
    // The presenter of the builder (the edit commands, the button that
    // opened a modal point).
    IComponentePresentadorMVP* Presentador() const;
    void SetProgreso(QProgressBar* barra);
    TPanelFicha& Panel() const { return *panel_; }
    // The report of the required information, beside the form; hidden
    // until the command shows it.
    TPanelRequeridos* PanelRequeridos() const { return requeridos_; }

    // The explorer beside the form and the splitter between them.
    QWidget* Explorador() const;
    QSplitter* Divisor() const;
    void MostrarExplorador(bool mostrar);

    // While the record's tables are replaced underneath (generation, the
    // conversion wizard) no control may hold pending edits: the active
    // builder is deactivated, and the group opened again afterwards when it
    // is still inactive.
    void Desactivar();
    void Reactivar();
    bool Activa() const;

    // The look template takes the values; what differs restyles the form.
    void AplicarPlantilla(const TRegistroPlantilla& plantilla);

private:
    void conectarComponentes();

    TdmQuillane& modulo_;
    TPanelFicha* panel_;
    TPanelRequeridos* requeridos_;
    TNotificacionesVista eventos_;
};
