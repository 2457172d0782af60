/*
 * Builds one form from a definition file through a presenter and the form view it shares, and
 * places the view's outer panel on a parent widget. Setting Activo, Archivo or Punto runs Activar;
 * Activar resolves the file, places the panel, then opens and analyses the definition. The
 * constructor forwards the view's and presenter's notifications either to the builder's own
 * handlers or to the manager's handlers, and EngancharFichaActiva adds two more forwarders while
 * the builder is the active ficha. Once the ficha is active, VigilarOrigenDatos links a named data
 * source found in the presenter's modules. After that, ComprobarOrigenDatos disables or enables
 * the form each time its dataset turns empty or non-empty.
 */
#include "TEdificador.h"

#include "FControlador.h"
#include "ModoAnalisis.h"
#include "TAdministradorEDF.h"
#include "TPresentadorMVP.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "VersionComponentes.h"
#include "data_source.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"
#include "mem_dataset.h"

#include <QEvent>
#include <QFileInfo>
#include <QProgressBar>

namespace {

// Keeps a child filling its parent's client area, as a panel aligned to the
// whole client area does.
class TAjusteCliente : public QObject {
public:
    using QObject::QObject;
    // Held through QPointer, so once the panel is destroyed the filter stops resizing anything.
    QPointer<QWidget> hijo;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Resizes only while the panel is still a child of the filtered widget. It returns false,
        // so the parent still receives its own resize.
        if (evento->type() == QEvent::Resize && hijo && hijo->parentWidget() == objeto)
            hijo->setGeometry(hijo->parentWidget()->contentsRect());
        return false;
    }
};

}  // namespace

// ------------------------------------------------------------ construction

TEdificador::TEdificador(QObject* propietario) : QObject(propietario)
{
    auto vista = std::make_shared<TVistaFormulario>(nullptr);
    presentador_ = std::make_unique<TComponentePresentadorMVP>(std::make_shared<TItemPuntoCompuesto>(), vista);
    // Both the filter and the link are QObject children of the builder; the link, however, is
    // deleted explicitly in the destructor.
    ajuste_ = new TAjusteCliente(this);
    enlace_ = new ::DataSource(this);
    // Needs presentador_ to exist already, because Vista() dereferences it.
    CablearNotificaciones();
    ModoAnalisis = false;
}

TEdificador::~TEdificador()
{
    // The link is detached and deleted before the presenter goes, so no dataset notification can
    // reach ComprobarOrigenDatos on a presenter that is gone.
    enlace_->setDataset(nullptr);
    delete enlace_;
    enlace_ = nullptr;
    // The presenter lets the view go; the view frees its outer panel.
    presentador_.reset();
}

TVistaFormulario& TEdificador::Vista() const
{
    return *presentador_->VistaFormulario();
}

QString TEdificador::AVersion() const
{
    return kVersionComponentes;
}

void TEdificador::CablearNotificaciones()
{
    // Each forwarder looks up its handler when it fires, so the builder's events can be assigned
    // after construction. The manager's handlers are skipped once the manager is gone, because
    // administrador_ is a QPointer.
    TNotificacionesVista& vista = Vista().Notificaciones();
    vista.AlPreDesactivar = [this](QObject* sender, int id, TIDs& o1, TIDs& o2, TIDs& d1, TIDs& d2, QString& mensaje,
                                   bool& mostrar, bool& borrar, bool& transaccion) {
        if (AlPreDesactivar)
            AlPreDesactivar(sender, id, o1, o2, d1, d2, mensaje, mostrar, borrar, transaccion);
    };
    vista.AlDesactivarControles = [this](QObject* sender, int id) {
        if (AlDesactivarControles)
            AlDesactivarControles(sender, id);
    };
    vista.AlCambiarOpcion = [this](RadioGroup* sender, int id, int anterior) {
        if (AlCambiarOpcion)
            AlCambiarOpcion(sender, id, anterior);
    };
    vista.AlCambiarCasilla = [this](QObject* sender, int id) {
        if (AlCambiarCasilla)
            AlCambiarCasilla(sender, id);
    };
    vista.AlResultadoModal = [this](TOperacionModal& operacion) {
        if (AlResultadoModal)
            AlResultadoModal(operacion);
    };
    // A handler may cancel the modal point with the silent abort: it passes.
    vista.AlIniciarModal = [this](int punto) {
        if (AlIniciarModal)
            AlIniciarModal(punto);
    };
    vista.AlMostrarModal = [this](int punto) {
        if (AlMostrarModal)
            AlMostrarModal(punto);
    };
    vista.AlModificar = [this](QObject* sender) {
        if (administrador_ && administrador_->AlModificar)
            administrador_->AlModificar(sender);
    };
    presentador_->AlMostrarRequerido() = [this](int punto, int subPunto, int eventoID, const QString& mensaje) {
        if (administrador_ && administrador_->AlMostrarRequerido)
            administrador_->AlMostrarRequerido(punto, subPunto, eventoID, mensaje);
    };
    // The manager shows the state first. On fcoCrearCompuesto, visibility is re-evaluated before
    // the builder's own handler runs, so that handler already sees the new visibility.
    presentador_->AlAbrirPunto() = [this](int punto, TAbrirOperacion operacion) {
        if (administrador_ && administrador_->AlMostrarEstado)
            administrador_->AlMostrarEstado(punto, operacion);
        if (operacion == TAbrirOperacion::fcoCrearCompuesto)
            EvaluarVisibilidadPuntos();
        if (AlAbrirPunto)
            AlAbrirPunto(punto, operacion);
    };
}

void TEdificador::EngancharFichaActiva(bool enganchar)
{
    TNotificacionesVista& vista = Vista().Notificaciones();
    if (!enganchar) {
        // Unhooking sets the forwarders to null, so the view then has no handler for these two
        // notifications.
        vista.AlCrearModulo = nullptr;
        vista.AlClickBoton = nullptr;
        return;
    }
    vista.AlCrearModulo = [this](QObject* sender) {
        if (administrador_ && administrador_->AlCrearModulo)
            administrador_->AlCrearModulo(sender);
    };
    vista.AlClickBoton = [this](int puntoModal, int eventoID) {
        if (AlClickBoton)
            AlClickBoton(puntoModal, eventoID);
    };
}

void TEdificador::Loaded()
{
    if (pariente_ && QFileInfo(archivo_).isFile() && activo_)
        Activar();
}

// ------------------------------------------------------------ activation

void TEdificador::Activar()
{
    // An inactive builder ignores the call, so SetArchivo and SetPunto only reload while Activo is
    // set.
    if (!activo_)
        return;
    // A relative name (or none) is the program folder's file. A full path
    // that names nothing stays as it is, so that the error names it.
    if (!QFileInfo(archivo_).isFile() && QFileInfo(archivo_).isRelative())
        archivo_ = cfRutaAplicacion() + archivo_;
    // The bar goes to the presenter before loading, and is hidden again once the analysis is done.
    if (progreso_)
        presentador_->SetProgreso(progreso_);
    QWidget* padre = pariente_ ? pariente_.data() : qobject_cast<QWidget*>(parent());
    // Without a widget to put the panel on, nothing is loaded.
    if (!padre)
        return;
    // The panel is placed on its parent before the definition is opened and analysed.
    ColocarPanel(padre);
    presentador_->AbrirDefinicion(archivo_);
    presentador_->Analizar();
    if (progreso_)
        progreso_->hide();
}

void TEdificador::Desactivar()
{
    QWidget* panel = Vista().PanelFinal();
    // A panel with no parent means the builder is already deactivated, so a repeated call does
    // nothing.
    if (!panel || !panel->parentWidget())
        return;
    presentador_->Limpiar();
    ColocarPanel(nullptr);
}

void TEdificador::ColocarPanel(QWidget* padre)
{
    QWidget* panel = Vista().PanelFinal();
    if (!panel)
        return;
    auto* ajuste = static_cast<TAjusteCliente*>(ajuste_);
    // The filter comes off the old parent only when the parent really changes.
    if (QWidget* anterior = panel->parentWidget(); anterior && anterior != padre)
        anterior->removeEventFilter(ajuste);
    // Qt hides a widget whose parent changes, which is why the panel is shown again below.
    if (panel->parentWidget() != padre)
        panel->setParent(padre);
    if (!padre)
        return;
    ajuste->hijo = panel;
    padre->installEventFilter(ajuste);
    // Sets the geometry once now, because the filter only reacts to later resizes of the parent.
    panel->setGeometry(padre->contentsRect());
    panel->show();
}

// ------------------------------------------------------------ properties

void TEdificador::SetActivo(bool valor)
{
    if (valor == activo_)
        return;
    activo_ = valor;
    if (activo_) {
        // AlActivar runs before loading, so its handler can still change the file or the parent.
        if (AlActivar)
            AlActivar(this);
        Activar();
    } else {
        Desactivar();
    }
}

void TEdificador::SetArchivo(const QString& valor)
{
    if (valor == archivo_)
        return;
    archivo_ = valor;
    Activar();
}

void TEdificador::SetGrosorBorde(int valor)
{
    if (valor == grosorBorde_)
        return;
    grosorBorde_ = valor;
    Vista().SetGrosorBorde(valor);
}

void TEdificador::SetPariente(QWidget* valor)
{
    if (valor == pariente_)
        return;
    if (pariente_)
        disconnect(pariente_, &QObject::destroyed, this, nullptr);
    pariente_ = valor;
    // Also kept as the saved parent, so that SetVisible(true) puts the panel back on it.
    parienteGuardado_ = valor;
    if (pariente_) {
        // A parent that goes takes the builder out of service without
        // running the deactivation (its widgets went with the parent).
        connect(pariente_, &QObject::destroyed, this, [this] { activo_ = false; });
    }
    // A null parent here takes the panel off, instead of falling back to the owner.
    if (activo_ && visible_)
        ColocarPanel(pariente_);
}

void TEdificador::SetProgreso(QProgressBar* valor)
{
    if (valor == progreso_)
        return;
    progreso_ = valor;
    // A new bar stays hidden until activation hands it to the presenter. Clearing the bar reaches
    // the presenter at once.
    if (progreso_)
        progreso_->hide();
    else
        presentador_->SetProgreso(nullptr);
}

int TEdificador::Punto() const
{
    return presentador_->PuntoActual();
}

void TEdificador::SetPunto(int valor)
{
    // Compared with the last value assigned, not with Punto(), which reads the presenter.
    if (valor == punto_)
        return;
    punto_ = valor;
    Activar();
}

bool TEdificador::SoloLectura() const
{
    return Vista().SoloLectura();
}

void TEdificador::SetSoloLectura(bool valor)
{
    Vista().SetSoloLectura(valor);
}

void TEdificador::SetVisible(bool valor)
{
    if (valor == visible_)
        return;
    visible_ = valor;
    TVistaFormulario& vista = Vista();
    if (visible_) {
        ColocarPanel(parienteGuardado_);
    } else {
        QWidget* panel = vista.PanelFinal();
        // Remembers where the panel was, so that showing it again restores that parent.
        parienteGuardado_ = panel ? panel->parentWidget() : nullptr;
        if (TScrollBoxContenedor* scroll = vista.ContenedorDesplazable())
            scroll->SetOcupado(true);
        ColocarPanel(nullptr);
        vista.VaciarPanel();
        presentador_->Limpiar();
        // Hiding also empties the view, clears the presenter and drops read-only. Showing again
        // only re-places the panel and does not reload it.
        vista.SetSoloLectura(false);
    }
    // AlMostrar fires only when the builder becomes visible.
    if (visible_ && AlMostrar)
        AlMostrar(this);
}

// ------------------------------------------------------------ points

void TEdificador::EvaluarVisibilidadPuntos()
{
    if (!AlMostrarOcultarPuntos)
        return;
    const auto evaluar = [this](TPunto& punto, int i, int j) {
        // The handler receives the current visibility and may change it; j = −1 marks a point
        // itself.
        bool mostrar = punto.Visible();
        AlMostrarOcultarPuntos(i, j, mostrar);
        punto.SetVisible(mostrar);
    };
    // Starts at point 0, so the ficha point is asked about too.
    for (int i = 0; i < presentador_->CantidadPuntos(); ++i) {
        const std::shared_ptr<TPunto> punto = presentador_->Punto(i);
        evaluar(*punto, i, -1);
        // A point that ends up hidden is not asked about its sub-points.
        if (!punto->Visible())
            continue;
        for (int j = 0; j < punto->CantidadSubPuntos(); ++j)
            evaluar(*punto->SubPunto(j), i, j);
    }
}

// ------------------------------------------------------------ data-source watch

void TEdificador::VigilarOrigenDatos()
{
    if (dataSource_.isEmpty())
        return;
    // The lookup and the connect happen only while no dataset is linked, so there is one
    // connection per builder.
    if (!enlace_->dataset()) {
        auto* origen = qobject_cast<::DataSource*>(
            edfDBFunciones::BuscarComponente(presentador_->Modulos(), dataSource_));
        if (!origen || !origen->dataset())
            return;
        enlace_->setDataset(origen->dataset());
        connect(enlace_, &::DataSource::notified, this, [this](DataNotification que, Field*) {
            // UpdateData and StateChanged notifications never trigger a check.
            if (que != DataNotification::UpdateData && que != DataNotification::StateChanged)
                ComprobarOrigenDatos();
        });
    }
    // The opposite of the present state, so that the check acts once now.
    ultimoVacio_ = !enlace_->dataset()->isEmpty();
    ComprobarOrigenDatos();
}

void TEdificador::ComprobarOrigenDatos()
{
    MemDataset* datos = enlace_->dataset();
    // Acts only for the manager's active builder, on an active dataset whose controls are enabled.
    if (!datos || !administrador_ || administrador_->EdificadorActivo() != this || !datos->isActive() ||
        datos->controlsDisabled())
        return;
    const bool vacio = datos->isEmpty();
    // Nothing happens unless emptiness has changed since the last check.
    if (vacio == ultimoVacio_)
        return;
    if (vacio) {
        presentador_->Deshabilitar();
    } else {
        presentador_->Habilitar();
        if (QWidget* panel = Vista().PanelFinal())
            panel->update();
    }
    ultimoVacio_ = vacio;
}
