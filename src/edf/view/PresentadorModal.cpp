// Modal points of the presenter: a point of the definition shown in a modal
// window (TfrmPuntoModal) over the form, editing a row of the table list
// (optionally inside a per-table transaction), and the selection window of
// a selection box.
//
// Every way out (accept, cancel, close box, Esc, a failure, a silent abort
// raised by a handler) frees the window, clears the current button and gives
// back the principal modal point: TAperturaModal does it as it goes.

#include "EstadoModal.h"
#include "ImpresionVentana.h"
#include "ModoAnalisis.h"
#include "TPresentadorMVP.h"
#include "TVistaFormulario.h"
#include "TfrmPuntoModal.h"
#include "data_source.h"
#include "edfDBFunciones.h"
#include "errors.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

const QString kOrigen = QStringLiteral("edfClasses.TComponentePresentadorMVP.AbrirPuntoModal");
const QString kErrorGeneral = QStringLiteral(
    "Ocurrió un error general en el punto actual. Si el problema persiste, contáctese con el administrador.");
const QString kNoFinalizada = QStringLiteral("La operación no pudo ser finalizada.");
const QString kNoFinalizadaSeleccion = QStringLiteral(
    "La operación no pudo ser finalizada. Si el problema persiste, contáctese con el administrador.");

// The client size the content is built against before the window is fitted
// to it; an enlarged window has its final width from the start.
QSize TamanoInicial(bool ampliado)
{
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const int anchoPantalla = pantalla ? pantalla->geometry().width() : 1024;
    return {ampliado ? static_cast<int>(std::lround(anchoPantalla / 1.3)) : 800, 600};
}

// Runs a clean-up step of a failure path without letting it hide the failure.
template <class F>
void SinFallar(F&& paso)
{
    try {
        paso();
    } catch (...) {
    }
}

}  // namespace

// One opening of a modal window, from the request to the window's end.
class TAperturaModal {
public:
    explicit TAperturaModal(TComponentePresentadorMVP& p) : p_(p) {}
    ~TAperturaModal()
    {
        if (p_.PuntoActual() == -1)
            PuntoPrincipalModal = 0;
        p_.modal_ = nullptr;
        delete ventana_.data();
        p_.SetBotonActual(nullptr);
    }
    TAperturaModal(const TAperturaModal&) = delete;
    TAperturaModal& operator=(const TAperturaModal&) = delete;

    TfrmPuntoModal& Ventana() const { return *ventana_; }

    // The window with its child view, model and presenter, and the point
    // read into it (the view builds).
    TfrmPuntoModal& Construir(int punto, bool aceptar, bool editable, bool ampliado, bool sinTablas)
    {
        const std::shared_ptr<TPunto> definicion = p_.Punto(punto);
        if (!definicion)
            throw EEDFError(kErrorGeneral, 5390, kOrigen);
        QWidget* sobre = p_.vista_ && p_.vista_->Formulario() ? p_.vista_->Formulario()->window() : nullptr;
        ventana_ = new TfrmPuntoModal(sobre);
        TComponentePresentadorMVP& hijo = ventana_->Presentador();
        hijo.SetPresentadorPrincipal(p_.principal_ ? p_.principal_ : &p_);
        p_.modal_ = &hijo;
        hijo.SetSinTablas(sinTablas);
        if (!sinTablas)
            hijo.SetSinEdicionAutomatica(true);
        hijo.Modulos() = p_.modulos_;
        // The child reads the same definition, so that a point it shows can
        // open further modal points; its reports name the point it shows.
        hijo.Documento().SetArchivo(p_.documento_.Archivo());
        hijo.Documento().Lineas() = p_.documento_.Lineas();
        hijo.Documento().Analizar();
        hijo.Documento().SetPuntoActual(punto);
        hijo.Documento().SetSubPuntoActual(-1);

        TVistaFormulario& vista = ventana_->Vista();
        if (p_.vista_) {
            vista.SetSoloLectura(p_.vista_->SoloLectura());
            TVistaFormulario* propia = p_.vista_.get();
            vista.Notificaciones().AlClickBoton = [propia](int puntoModal, int eventoID) {
                if (propia->Notificaciones().AlClickBoton)
                    propia->Notificaciones().AlClickBoton(puntoModal, eventoID);
            };
            vista.Notificaciones().AlIniciarModal = [propia](int puntoModal) {
                if (propia->Notificaciones().AlIniciarModal)
                    propia->Notificaciones().AlIniciarModal(puntoModal);
            };
        }
        hijo.AlMostrarRequerido() = [padre = &p_](int pto, int subPunto, int eventoID, const QString& mensaje) {
            if (padre->alMostrarRequerido_)
                padre->alMostrarRequerido_(pto, subPunto, eventoID, mensaje);
        };
        ventana_->setProperty("edfPresentador", QVariant::fromValue(static_cast<void*>(&hijo)));
        ventana_->CrearBotones(ModoAnalisis, aceptar, editable);

        vista.SetAmpliado(ampliado);
        // Titles grow to their wrapped text here too: the designed heights
        // hold the text only in the font the definition was drawn with.
        vista.SetAjustarTitulos(true);
        ventana_->PrepararTamano(TamanoInicial(ampliado));
        p_.documento_.LeerPuntoEn(hijo, punto);
        return *ventana_;
    }

    // Fitted to the content; the view is not re-laid out until it shows.
    void Ajustar(bool ampliado)
    {
        ventana_->AjustarTamano(ampliado);
    }

    int Mostrar(int punto)
    {
        if (PuntoPrincipalModal < 1 && p_.PuntoActual() == -1)
            PuntoPrincipalModal = punto;
        if (p_.vista_ && p_.vista_->Notificaciones().AlMostrarModal)
            p_.vista_->Notificaciones().AlMostrarModal(punto);
        const std::shared_ptr<TPunto> definicion = p_.Punto(punto);
        ventana_->Colorear(definicion && definicion->FondoEstatico());
        return ventana_->exec();
    }

    // AlResultadoModal of the outermost view.
    void Informar(int punto, int resultado, DataSource* fuente)
    {
        if (p_.PuntoActual() == -1)
            PuntoPrincipalModal = 0;
        TOperacionModal operacion;
        operacion.Punto = punto;
        operacion.PuntoPrincipal = PuntoPrincipalModal;
        operacion.Resultado = resultado;
        operacion.OrigenDatos = fuente;
        IComponentePresentadorMVP* externo = p_.principal_ ? p_.principal_ : &p_;
        IVistaFormulario* vista = externo->Vista();
        if (vista && vista->Notificaciones().AlResultadoModal)
            vista->Notificaciones().AlResultadoModal(operacion);
    }

    void Imprimir() { ImprimirVentana(*ventana_); }

private:
    TComponentePresentadorMVP& p_;
    QPointer<TfrmPuntoModal> ventana_;
};

namespace {

// The row the window edits: appended for an add (posted and edited again
// with Edicion), put into edit state for a modify.
void PrepararFila(MemDataset& datos, bool agregar, bool edicion)
{
    if (agregar) {
        datos.append();
        if (edicion) {
            datos.post();
            datos.edit();
        }
    } else {
        datos.edit();
    }
}

// Drops the window's changes. A row already stored by an add with Edicion
// goes too when no transaction takes it back.
void DescartarFila(MemDataset& datos, bool borrarAgregada)
{
    if (datos.isEditing())
        datos.cancel();
    if (borrarAgregada && datos.isActive() && !datos.isEmpty())
        datos.deleteRecord();
}

}  // namespace

bool TComponentePresentadorMVP::AbrirPuntoModal(int punto, const QStringList* tablas, int indice, bool editable,
                                                bool ampliado, bool transaccion, bool edicion)
{
    if (vista_ && vista_->Deshabilitado())
        return false;
    TAperturaModal apertura(*this);
    sinTablas_ = tablas == nullptr;
    QStringList lista = tablas ? *tablas : QStringList{};
    if (lista.isEmpty())
        lista << QString();
    if (vista_ && vista_->Notificaciones().AlIniciarModal)
        vista_->Notificaciones().AlIniciarModal(punto);

    try {
        TfrmPuntoModal& ventana = apertura.Construir(punto, editable, editable, ampliado, sinTablas_);
        const QString titulo = Punto(punto)->Titulo();
        if (indice == 0 && !editable && !lista.first().isEmpty())
            ventana.setWindowTitle(QStringLiteral("Ver formulario de ") + titulo);
        else
            ventana.setWindowTitle((indice == 1 ? QStringLiteral("Agregar ") : QStringLiteral("Modificar ")) + titulo);
        apertura.Ajustar(ampliado);
    } catch (const std::exception& error) {
        SinFallar([&] {
            if (!modulos_.isEmpty())
                edfDBFunciones::VolverAlEstadoInicial(modulos_, lista);
        });
        if (dynamic_cast<const ESilentAbort*>(&error))
            throw;
        throw EEDFError(kErrorGeneral, 5390, kOrigen);
    }

    const bool conTransaccion = editable && transaccion;
    const bool borrarAgregada = indice == 1 && edicion && !conTransaccion;
    QPointer<DataSource> fuente;
    auto descartar = [&] {
        if (fuente && fuente->dataset())
            DescartarFila(*fuente->dataset(), borrarAgregada);
        if (conTransaccion)
            edfDBFunciones::CancelarTransaccion(modulos_, lista);
    };
    try {
        if (conTransaccion)
            edfDBFunciones::IniciarTransaccion(modulos_, lista);
        if (editable && !modulos_.isEmpty()) {
            auto* d = qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(modulos_, lista.first()));
            if (d && d->dataset()) {
                fuente = d;
                PrepararFila(*d->dataset(), indice == 1, edicion);
            }
        }
        apertura.Ventana().SetFuente(fuente);
        const int resultado = apertura.Mostrar(punto);
        if (resultado == mrAceptar) {
            apertura.Informar(punto, resultado, fuente);
            if (fuente && fuente->dataset() && fuente->dataset()->isEditing())
                fuente->dataset()->post();
            if (conTransaccion)
                edfDBFunciones::AceptarTransaccion(modulos_, lista);
        } else if (resultado == mrImprimir) {
            apertura.Imprimir();
            descartar();
        } else {
            apertura.Informar(punto, resultado, fuente);
            descartar();
        }
        return resultado == mrAceptar;
    } catch (const std::exception& error) {
        SinFallar(descartar);
        if (dynamic_cast<const ESilentAbort*>(&error))
            throw;
        throw EEDFError(kNoFinalizada, 5381, kOrigen);
    }
}

bool TComponentePresentadorMVP::AbrirPuntoSeleccion(int punto, QString& otro, bool mostrarOtro,
                                                    const QString& tablaSeleccion, const QString& campoSeleccion)
{
    TAperturaModal apertura(*this);
    try {
        TfrmPuntoModal& ventana = apertura.Construir(punto, true, true, false, false);
        ventana.setWindowTitle(QStringLiteral("Seleccionar ") + Punto(punto)->Titulo());
        if (mostrarOtro) {
            ventana.CrearPanelOtro(otro, vista_ && vista_->SoloLectura());
            auto* s = qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(modulos_, tablaSeleccion));
            QPointer<MemDataset> seleccion = s ? s->dataset() : nullptr;
            QWidget* lista = ventana.Vista().PanelCompuesto();
            lista->setEnabled(!ventana.CasillaOtro()->isChecked());
            ventana.AlMarcarOtro = [seleccion, lista, campoSeleccion](bool marcada) {
                lista->setEnabled(!marcada);
                if (!seleccion || !seleccion->isActive())
                    return;
                if (marcada)
                    seleccion->locate(campoSeleccion, 1000);
                else
                    seleccion->first();
            };
        }
        apertura.Ajustar(false);
    } catch (const std::exception& error) {
        if (dynamic_cast<const ESilentAbort*>(&error))
            throw;
        throw EEDFError(kErrorGeneral, 5390, kOrigen);
    }

    try {
        const int resultado = apertura.Mostrar(punto);
        QLineEdit* edit = apertura.Ventana().EditOtro();
        // The edit's own state: the panel is disabled as a whole in a read-only view.
        otro = edit && edit->isEnabledTo(edit->parentWidget()) ? edit->text() : QString();
        if (resultado == mrImprimir)
            apertura.Imprimir();
        apertura.Informar(punto, resultado, nullptr);
        return resultado == mrAceptar;
    } catch (const std::exception& error) {
        if (dynamic_cast<const ESilentAbort*>(&error))
            throw;
        throw EEDFError(kNoFinalizadaSeleccion, 5381, kOrigen);
    }
}
