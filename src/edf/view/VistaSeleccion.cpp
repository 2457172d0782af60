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

// What the box's item says, copied before the window opens: a handler of
// the window's result may rebuild the form.
struct TCamposCuadro {
    int punto;
    QString tabla, campo, tablaSeleccion, campoSeleccion, campoOtro, campoAsignar;
};

// The chosen row written into the box's row: the selection key, the user's
// own text, and the text the box shows.
void Asignar(MemDataset& d, MemDataset& s, const TCamposCuadro& c, const QString& otro)
{
    if (Field* destino = CampoSiExiste(d, c.campoSeleccion); destino && CampoSiExiste(s, c.campoSeleccion))
        destino->setValue(s.fieldByName(c.campoSeleccion).value());
    if (Field* campoOtro = CampoSiExiste(d, c.campoOtro))
        campoOtro->setValue(otro.isEmpty() ? QVariant() : QVariant(otro));
    Field* mostrado = CampoSiExiste(d, c.campo);
    if (!mostrado)
        return;
    if (!otro.isEmpty())
        mostrado->setValue(otro);
    else if (Field* asignar = CampoSiExiste(s, c.campoAsignar))
        mostrado->setValue(asignar->value());
    else if (Field* campo = CampoSiExiste(s, c.campo))
        mostrado->setValue(campo->value());
}

}  // namespace

void TVistaFormulario::SeleccionarCuadro(QWidget* control)
{
    auto* cuadro = dynamic_cast<IHojaCuadroSeleccionPropiedades*>(ItemDeControl(control));
    auto* hoja = HojaDe(ItemDeControl(control));
    TPanelContenedor* contenedor = ContenedorDe(control);
    auto* hojaContenedor = contenedor ? HojaDe(contenedor->Item().get()) : nullptr;
    if (!cuadro || !hoja)
        return;
    const int eventoID = hojaContenedor ? hojaContenedor->EventoID() : 0;
    const TCamposCuadro c{cuadro->Punto(),          hoja->Tabla(),         hoja->Campo(),
                          cuadro->TablaSeleccion(), cuadro->CampoSeleccion(), cuadro->CampoOtro(),
                          cuadro->CampoAsignar()};
    auto click = [&] {
        if (eventos_.AlClickBoton)
            eventos_.AlClickBoton(c.punto, eventoID);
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
        QPointer<MemDataset> d = buscar(c.tabla);
        QPointer<MemDataset> s = buscar(c.tablaSeleccion);
        if (!d || !s || !d->isActive() || !s->isActive())
            return;
        if (Field* clave = CampoSiExiste(*d, c.campoSeleccion))
            s->locate(c.campoSeleccion, clave->value());
        Field* campoOtro = CampoSiExiste(*d, c.campoOtro);
        QString otro = campoOtro ? campoOtro->asString() : QString();
        presentador_->SetBotonActual(control);
        if (eventos_.AlIniciarModal)
            eventos_.AlIniciarModal(c.punto);
        const bool aceptado =
            presentador_->AbrirPuntoSeleccion(c.punto, otro, campoOtro != nullptr, c.tablaSeleccion, c.campoSeleccion);
        // A read-only form shows the list but keeps its data.
        if (aceptado && d && s && !soloLectura_) {
            if (d->isEditing()) {
                Asignar(*d, *s, c, otro);
            } else {
                d->edit();
                Asignar(*d, *s, c, otro);
                d->post();
            }
        }
        click();
    } catch (const ESilentAbort&) {
    } catch (const EError& error) {
        showMessage(error.mensaje(), QStringLiteral("Error"), MessageIcon::Error);
    }
}
