// The selection box's button: the box's row (D, its Tabla) takes a row of
// the selection table (S, its TablaSeleccion) picked in the selection
// window, or the user's own text for an entry the list does not have.

#include "IComponentePresentadorMVP.h"
#include "TManejadorEntrada.h"
#include "TPanelContenedor.h"
#include "TVistaFormulario.h"
#include "data_source.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"
#include "errors.h"
#include "user_interaction.h"

namespace {

// The field of that name, when the dataset has one.
Field* CampoSiExiste(MemDataset& datos, const QString& nombre)
{
    return nombre.isEmpty() ? nullptr : datos.findField(nombre);
}

// The chosen row written into the box's row: the selection key, the user's
// own text, and the text the box shows.
void Asignar(MemDataset& d, MemDataset& s, const IHojaCuadroSeleccionPropiedades& cuadro,
             const IItemPuntoHojaPropiedades& hoja, const QString& otro)
{
    const QString clave = cuadro.CampoSeleccion();
    if (Field* destino = CampoSiExiste(d, clave); destino && CampoSiExiste(s, clave))
        destino->setValue(s.fieldByName(clave).value());
    if (Field* campoOtro = CampoSiExiste(d, cuadro.CampoOtro()))
        campoOtro->setValue(otro.isEmpty() ? QVariant() : QVariant(otro));
    Field* mostrado = CampoSiExiste(d, hoja.Campo());
    if (!mostrado)
        return;
    if (!otro.isEmpty())
        mostrado->setValue(otro);
    else if (Field* asignar = CampoSiExiste(s, cuadro.CampoAsignar()))
        mostrado->setValue(asignar->value());
    else if (Field* campo = CampoSiExiste(s, hoja.Campo()))
        mostrado->setValue(campo->value());
}

}  // namespace

void TVistaFormulario::SeleccionarCuadro(QWidget* control)
{
    auto* cuadro = dynamic_cast<IHojaCuadroSeleccionPropiedades*>(ItemDeControl(control));
    auto* hoja = dynamic_cast<IItemPuntoHojaPropiedades*>(ItemDeControl(control));
    TPanelContenedor* contenedor = ContenedorDe(control);
    auto* hojaContenedor = contenedor ? dynamic_cast<IItemPuntoHojaPropiedades*>(contenedor->Item().get()) : nullptr;
    if (!cuadro || !hoja)
        return;
    const int eventoID = hojaContenedor ? hojaContenedor->EventoID() : 0;
    auto click = [&] {
        if (eventos_.AlClickBoton)
            eventos_.AlClickBoton(cuadro->Punto(), eventoID);
    };
    try {
        if (!cuadro->MostrarPunto() || !presentador_) {
            click();
            return;
        }
        auto buscar = [this](const QString& nombre) {
            auto* fuente = qobject_cast<DataSource*>(edfDBFunciones::BuscarComponente(presentador_->Modulos(), nombre));
            return fuente ? fuente->dataset() : nullptr;
        };
        QPointer<MemDataset> d = buscar(hoja->Tabla());
        QPointer<MemDataset> s = buscar(cuadro->TablaSeleccion());
        if (!d || !s || !d->isActive() || !s->isActive())
            return;
        if (Field* clave = CampoSiExiste(*d, cuadro->CampoSeleccion()))
            s->locate(cuadro->CampoSeleccion(), clave->value());
        Field* campoOtro = CampoSiExiste(*d, cuadro->CampoOtro());
        QString otro = campoOtro ? campoOtro->asString() : QString();
        presentador_->SetBotonActual(control);
        if (eventos_.AlIniciarModal)
            eventos_.AlIniciarModal(cuadro->Punto());
        const bool aceptado = presentador_->AbrirPuntoSeleccion(cuadro->Punto(), otro, campoOtro != nullptr,
                                                                cuadro->TablaSeleccion(), cuadro->CampoSeleccion());
        // A read-only form shows the list but keeps its data.
        if (aceptado && d && s && !soloLectura_) {
            if (d->isEditing()) {
                Asignar(*d, *s, *cuadro, *hoja, otro);
            } else {
                d->edit();
                Asignar(*d, *s, *cuadro, *hoja, otro);
                d->post();
            }
        }
        click();
    } catch (const ESilentAbort&) {
    } catch (const EError& error) {
        showMessage(error.mensaje(), QStringLiteral("Error"), MessageIcon::Error);
    }
}
