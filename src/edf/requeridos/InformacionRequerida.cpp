/*
 * Drives the required-information command. SetMarcado rebuilds the form through the link's
 * callbacks and runs Evaluar. Evaluar clears old highlighting, has the TArbolRequeridos analyse
 * and paint the form, and hands the report to the panel. While the command is checked,
 * VigilarCambios connects every DataSource of the presenter's modules and filters the scroll
 * container's events. Data changes then restart a single-shot timer whose timeout calls Reevaluar,
 * and resizes queue a repaint of the last analysis. The flags marcado_, evaluando_ and
 * repintarPendiente_ are shared by these paths so that evaluation never reacts to its own
 * notifications or runs inside a modal loop.
 */
#include "InformacionRequerida.h"

#include "FControlador.h"
#include "PresentadorResaltar.h"
#include "TManejadorEntrada.h"
#include "TPanelContenedor.h"
#include "TPresentadorMVP.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "data_grid.h"
#include "data_source.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"
#include "errors.h"

#include <QApplication>
#include <QTableView>

namespace {

void Depurar(const QString& mensaje)
{
    // Every message gets the component's prefix so its entries can be told apart in the debug log.
    TRegistroDepuracion::instancia().agregar(QStringLiteral("edfRequeridos.") + mensaje);
}

// The grid of the main form whose rows the line's modal point edits: the
// one that opens that point, else one that lists the field of the dataset.
TPanelContenedor* ContenedorDeGrilla(TVistaFormulario& vista, const TLineaInforme& linea,
                                     const IComponentePresentadorMVP::TModulos& modulos)
{
    // A grid that only lists the field is remembered the first time it is found, but a grid that
    // opens the point returns at once, so a point match wins even when it comes later in the list.
    TPanelContenedor* porCampo = nullptr;
    for (TPanelContenedor* contenedor : Contenedores(vista)) {
        auto* grilla = dynamic_cast<TGrillaABMCompuesto*>(contenedor->Item().get());
        // Containers that are not composite grids are skipped, and so are those whose DataGrid is
        // not built yet, because the caller needs that control to select a row.
        if (!grilla || !contenedor->Control<DataGrid>())
            continue;
        if (grilla->Punto() == linea.punto)
            return contenedor;
        // The grid's dataset is reached through the data source named by its table in the modules;
        // the field is matched case-insensitively.
        auto* fuente = qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(modulos, grilla->Tabla()));
        if (!porCampo && fuente && fuente->dataset() && fuente->dataset()->objectName() == linea.dataset &&
            grilla->Campos().Textos().contains(linea.campo, Qt::CaseInsensitive))
            porCampo = contenedor;
    }
    return porCampo;
}

// The control of a container that takes the teacher: a red one first, else
// the first enabled control that takes the focus.
QWidget* PrimerControl(TPanelContenedor& contenedor)
{
    QWidget* primero = nullptr;
    for (QWidget* control : contenedor.Controles()) {
        // Disabled, hidden and unfocusable controls never qualify. The colour test comes before
        // the button test, so a red button is still returned, while the fallback skips buttons and
        // keeps the first match.
        if (!control->isEnabled() || !control->isVisible() || control->focusPolicy() == Qt::NoFocus)
            continue;
        if (control->palette().color(QPalette::Base) == QColor(255, 0, 0))
            return control;
        if (!primero && TManejadorEntrada::Clase(control) != TClaseControl::Boton)
            primero = control;
    }
    return primero;
}

}  // namespace

MessageButton PreguntarGeneracionConFaltantes(int faltantes)
{
    // One missing piece gives "un dato requerido" and 3 give "3 datos requeridos". Yes is the
    // default button, and Cancel is returned to the caller as its own answer.
    const QString cuantos = faltantes == 1 ? QStringLiteral("un dato requerido")
                                           : QStringLiteral("%1 datos requeridos").arg(faltantes);
    return showMessage(QStringLiteral("A la ficha le falta completar %1.\r\n\r\n¿Desea verlos antes de generar la "
                                      "ficha?\r\n\r\nSí: muestra la información requerida sin generar la ficha.\r\n"
                                      "No: genera la ficha de todos modos.")
                           .arg(cuantos),
                       QStringLiteral("Confirmación"), MessageIcon::Question,
                       MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Yes);
}

TInformacionRequerida::TInformacionRequerida(TPanelRequeridos* panel, TEnlaceInformacionRequerida enlace,
                                             QObject* parent)
    : QObject(parent), panel_(panel), enlace_(std::move(enlace))
{
    // Because the timer is single-shot, each start restarts the wait, so only the last change in a
    // burst leads to an evaluation.
    temporizador_.setSingleShot(true);
    temporizador_.setInterval(kEsperaReevaluacion);
    connect(&temporizador_, &QTimer::timeout, this, &TInformacionRequerida::Reevaluar);
    if (panel_) {
        panel_->hide();
        panel_->AlActivarLinea = [this](const TLineaInforme& linea) { IrALinea(linea); };
    }
}

void TInformacionRequerida::SetMarcado(bool marcado)
{
    // Setting the same state again does nothing. Otherwise watching stops and any pending
    // reevaluation is cancelled before the rebuild, so no old connection or timer fires while the
    // form is replaced.
    if (marcado == marcado_)
        return;
    marcado_ = marcado;
    VigilarCambios(false);
    temporizador_.stop();
    if (!marcado_) {
        if (panel_)
            panel_->hide();
        if (enlace_.Reconstruir)
            enlace_.Reconstruir();
        return;
    }
    // The panel takes its room first: the form lays itself out again when
    // its size changes, which would wipe the painting.
    if (panel_) {
        panel_->show();
        // Pending layout requests are flushed here so the form has its final size before Evaluar
        // paints.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    try {
        if (enlace_.Reconstruir)
            enlace_.Reconstruir();
        // The controls exist now: evaluate and paint them.
        Evaluar(true);
    } catch (...) {
        // Because the exception leaves before VigilarCambios(true), a failed check also never
        // starts watching.
        marcado_ = false;
        if (panel_)
            panel_->hide();
        throw;
    }
    // Watching starts only after the first evaluation, so the datasets that evaluation opens do
    // not queue a reevaluation.
    VigilarCambios(true);
}

bool TInformacionRequerida::eventFilter(QObject* objeto, QEvent* evento)
{
    // A resized form re-lays out and re-colours its controls: paint the last
    // evaluation again once it is done.
    if (evento->type() == QEvent::Resize && marcado_ && !repintarPendiente_) {
        // The flag collapses a burst of resize events into one queued repaint, and the base filter
        // still runs, so the event is never swallowed.
        repintarPendiente_ = true;
        QTimer::singleShot(0, this, [this] {
            repintarPendiente_ = false;
            TComponentePresentadorMVP* presentador = enlace_.Presentador ? enlace_.Presentador() : nullptr;
            // A repaint that finds an evaluation running is skipped, because that evaluation
            // paints on its own.
            if (marcado_ && presentador && !evaluando_)
                presentador->Resaltar(arbol_.Analisis());
        });
    }
    return QObject::eventFilter(objeto, evento);
}

void TInformacionRequerida::Evaluar(bool procesarMensajes)
{
    TComponentePresentadorMVP* presentador = enlace_.Presentador ? enlace_.Presentador() : nullptr;
    // Without a presenter nothing changes, not even the panel.
    if (!presentador)
        return;
    evaluando_ = true;
    // The guard clears evaluando_ on an exception as well as on return, so CambioDeDatos and the
    // resize repaint are never left muted.
    struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{evaluando_};
    if (auto* vista = presentador->VistaFormulario())
        QuitarResaltado(*vista);
    // SetMarcado passes true here and Reevaluar passes false.
    arbol_.Analisis().SetProcesarMensajes(procesarMensajes);
    arbol_.Evaluar(*presentador, enlace_.Archivo ? enlace_.Archivo() : QString());
    // The control the teacher is typing in is not painted under their hands.
    QWidget* foco = QApplication::focusWidget();
    if (foco && presentador->VistaFormulario() && presentador->VistaFormulario()->PanelCompuesto() &&
        presentador->VistaFormulario()->PanelCompuesto()->isAncestorOf(foco))
        DevolverColor(*foco);
    if (panel_)
        panel_->Mostrar(arbol_.Informe());
}

void TInformacionRequerida::Reevaluar()
{
    if (!marcado_)
        return;
    // Not inside a modal window's own loop nor inside an evaluation: later.
    if (evaluando_ || QApplication::activeModalWidget()) {
        temporizador_.start();
        return;
    }
    try {
        Evaluar(false);
    } catch (const ESilentAbort&) {
    } catch (const std::exception& e) {
        Depurar(QStringLiteral("Reevaluar: %1").arg(QString::fromUtf8(e.what())));
    }
}

void TInformacionRequerida::VigilarCambios(bool vigilar)
{
    // The previous watching is always undone first, so calling this with true twice never
    // duplicates connections, and calling it with false only stops watching.
    for (const QMetaObject::Connection& conexion : conexiones_)
        disconnect(conexion);
    conexiones_.clear();
    if (vigilado_)
        vigilado_->removeEventFilter(this);
    vigilado_ = nullptr;
    TComponentePresentadorMVP* presentador = enlace_.Presentador ? enlace_.Presentador() : nullptr;
    if (!vigilar || !presentador)
        return;
    if (TVistaFormulario* vista = presentador->VistaFormulario(); vista && vista->ContenedorDesplazable()) {
        vigilado_ = vista->ContenedorDesplazable();
        vigilado_->installEventFilter(this);
    }
    for (QObject* modulo : presentador->Modulos()) {
        if (!modulo)
            continue;
        // Both data changes and active-state changes of every DataSource found under a module
        // restart the wait. Sources created after this call stay unconnected until the next call.
        for (DataSource* fuente : modulo->findChildren<DataSource*>()) {
            conexiones_ << connect(fuente, &DataSource::dataChanged, this, &TInformacionRequerida::CambioDeDatos);
            conexiones_ << connect(fuente, &DataSource::activeChanged, this, &TInformacionRequerida::CambioDeDatos);
        }
    }
}

void TInformacionRequerida::CambioDeDatos()
{
    // The evaluation itself opens datasets: that is no edit of the teacher.
    if (marcado_ && !evaluando_)
        temporizador_.start();
}

void TInformacionRequerida::IrALinea(const TLineaInforme& linea)
{
    TComponentePresentadorMVP* presentador = enlace_.Presentador ? enlace_.Presentador() : nullptr;
    TVistaFormulario* vista = presentador ? presentador->VistaFormulario() : nullptr;
    // Only missing lines lead anywhere; headings and manual lines are ignored.
    if (!vista || linea.clase != TLineaInforme::Clase::Faltante)
        return;
    TScrollBoxContenedor* desplazable = vista->ContenedorDesplazable();
    // A line with rows is missing inside a list. Its grid is scrolled into view and the first
    // reported row is selected, without opening the modal point.
    if (!linea.filas.isEmpty()) {
        TPanelContenedor* contenedor = ContenedorDeGrilla(*vista, linea, presentador->Modulos());
        DataGrid* grilla = contenedor ? contenedor->Control<DataGrid>() : nullptr;
        if (!grilla)
            return;
        desplazable->MostrarRectangulo(contenedor->geometry());
        grilla->table()->selectRow(linea.filas.first());
        grilla->table()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Otherwise the point and sub-point are opened first so the item's container exists. The
    // container is then looked up among the view's registered controls by the item's line in the
    // definition.
    presentador->IrAPunto(linea.punto, linea.subPunto);
    auto* contenedor =
        qobject_cast<TPanelContenedor*>(vista->ControlesRegistrados().Buscar(linea.id));
    QWidget* control = contenedor ? PrimerControl(*contenedor) : nullptr;
    if (!control)
        return;
    desplazable->MostrarRectangulo(contenedor->geometry());
    control->setFocus(Qt::OtherFocusReason);
}

bool TInformacionRequerida::ConfirmarGeneracion()
{
    TComponentePresentadorMVP* presentador = enlace_.Presentador ? enlace_.Presentador() : nullptr;
    if (!presentador)
        return true;
    const QString archivo = TArbolRequeridos::RutaDefinicion(enlace_.Archivo ? enlace_.Archivo() : QString());
    int faltantes = 0;
    try {
        // The count comes from a fresh report over the presenter's modules and does not depend on
        // whether the command is checked or on its last evaluation.
        faltantes = ContarFaltantes(InformeRequeridos(archivo, presentador->Modulos()));
    } catch (const std::exception& e) {
        // Not knowing what is missing never stops a generation.
        Depurar(QStringLiteral("ConfirmarGeneracion: no se pudo analizar la ficha: %1").arg(QString::fromUtf8(e.what())));
        return true;
    }
    Depurar(QStringLiteral("ConfirmarGeneracion: %1 datos requeridos sin completar").arg(faltantes));
    if (faltantes == 0)
        return true;
    // With the answer Yes, a command that is already checked is evaluated again; otherwise the
    // command checks itself and tells the main window. Yes, Cancel and any other answer all stop
    // the generation.
    switch (PreguntarGeneracionConFaltantes(faltantes)) {
    case MessageButton::No:
        return true;
    case MessageButton::Yes:
        if (marcado_) {
            Reevaluar();
        } else {
            SetMarcado(true);
            if (enlace_.AlCambiarMarcado)
                enlace_.AlCambiarMarcado(true);
        }
        return false;
    default:
        return false;
    }
}
