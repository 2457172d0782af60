/*
 * Runs the dependent-value rules for option groups, lookup lists and check boxes. Adjuntar hooks
 * each control's user signals once and runs an initial pass. Evaluar collects the control's
 * current and previous values into a TEstado through Aplicable and notifies the principal view. It
 * then reads the governing sets from the item's action lines or from the AlPreDesactivar handler.
 * Next it either reverts a change the user refuses to confirm or enables and disables the governed
 * ids through Activar. Terminar closes every applicable pass by storing the value in the
 * container's ValorAnterior, which becomes the previous value of the next pass.
 */
#include "TDependenciaValor.h"

#include "IComponentePresentadorMVP.h"
#include "TManejadorEntrada.h"
#include "TMarcasControl.h"
#include "TPanelContenedor.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "data_source.h"
#include "edfModelo.h"
#include "errors.h"
#include "field_binding.h"
#include "radio_group.h"
#include "user_interaction.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// The lookup key matched when the first option set is exactly {255}; TIDs cannot hold 1000 itself,
// since it keeps only 0 to 255.
constexpr int kClaveOtro = 1000;

// Marks a control as being evaluated for a scope, so that the refreshes the
// evaluation itself causes do not start another one.
class Evaluando {
public:
    // The previous flag is kept so that a nested pass on the same control, as Revertir starts,
    // leaves the flag set for the outer pass when the nested one ends.
    explicit Evaluando(QWidget* control) : control_(control), antes_(MarcasPara(control).evaluandoDependencia)
    {
        MarcasPara(control).evaluandoDependencia = true;
    }
    ~Evaluando()
    {
        // The QPointer turns null if the control was destroyed during the evaluation, and then
        // there is no flag left to restore.
        if (control_)
            MarcasPara(control_).evaluandoDependencia = antes_;
    }

private:
    QPointer<QWidget> control_;
    bool antes_;
};

void InformarError(const std::exception& error)
{
    // An EError supplies its own message text; any other exception shows what().
    const auto* conMensaje = dynamic_cast<const EError*>(&error);
    showMessage(conMensaje ? conMensaje->mensaje() : QString::fromUtf8(error.what()), QStringLiteral("Error"),
                MessageIcon::Error);
}

}  // namespace

const QString TDependenciaValor::kMensajePredeterminado = QStringLiteral(
    "La opción seleccionada causará la pérdida de información relacionada. ¿Desea continuar?");

// Working state of one pass: Aplicable fills the control fields and the values, Evaluar the
// governing sets and flags, and Preguntar, Activar and Terminar then read them.
struct TDependenciaValor::TEstado {
    QWidget* control = nullptr;
    TClaseControl clase = TClaseControl::Ninguna;
    TPanelContenedor* contenedor = nullptr;
    IItemPuntoHojaPropiedades* hoja = nullptr;
    FieldBinding* enlace = nullptr;
    MemDataset* datos = nullptr;
    bool usuario = false;
    // Set by Aplicable from the control: the option index, the lookup key, or 1 or 0 for a check
    // box; Revertir replaces it with the restored value.
    int V = 0;
    // Set by Aplicable from the container's ValorAnterior, the value the last finished pass
    // stored.
    int P = 0;
    TIDs opciones1, opciones2, desactivar1, desactivar2;
    // Stays the default unless AlPreDesactivar rewrites it; items with action lines always use it.
    QString mensaje = kMensajePredeterminado;
    bool mostrarMensaje = true;
    bool borrarDatos = true;
    QList<TAccion> acciones;
    bool conAcciones = false;

    // {255} in the first option set stands for the key 1000 ("other").
    bool SoloOtro() const { return opciones1 == TIDs{255}; }
    // Values outside 0 to 255 never match through TIDs, so the 1000 key is reachable only through
    // the lookup case above.
    bool EnOpciones1(int valor) const
    {
        if (clase == TClaseControl::Lookup && SoloOtro())
            return valor == kClaveOtro;
        return opciones1.Contiene(valor);
    }
    bool EnAlguna(int valor) const { return EnOpciones1(valor) || opciones2.Contiene(valor); }
};

TDependenciaValor::TDependenciaValor(TVistaFormulario* vista) : QObject(vista), vista_(vista) {}

// E.g. the line "xx3|10 12 300" gives opcion 3 and ids {10, 12} with conIds set, 300 being out of
// range; "xx7" gives opcion 7 and no ids.
QList<TDependenciaValor::TAccion> TDependenciaValor::LeerAcciones(const QStringList& lineas)
{
    QList<TAccion> acciones;
    for (const QString& linea : lineas) {
        if (linea.isEmpty())
            continue;
        const QString resto = linea.mid(2);
        const int barra = resto.indexOf(u'|');
        TAccion accion;
        bool ok = false;
        const int opcion = (barra < 0 ? resto : resto.left(barra)).trimmed().toInt(&ok);
        // An unreadable option becomes -1, which TIDs::Incluir later ignores, so such a line adds
        // no option.
        accion.opcion = ok ? opcion : -1;
        if (barra >= 0) {
            for (const QString& id : resto.mid(barra + 1).split(u' ', Qt::SkipEmptyParts)) {
                bool esNumero = false;
                const int valor = id.toInt(&esNumero);
                if (esNumero && valor >= 0 && valor <= 255) {
                    accion.ids.Incluir(valor);
                    accion.conIds = true;
                }
            }
        }
        acciones.append(accion);
    }
    return acciones;
}

// ------------------------------------------------------------ attaching

void TDependenciaValor::Adjuntar(QWidget* control, bool adjuntar)
{
    // The flag keeps the signal connections to one set per control however often the container is
    // attached; the initial pass below still runs each time.
    if (adjuntar && !MarcasPara(control).dependenciaConectada) {
        MarcasPara(control).dependenciaConectada = true;
        auto usuario = [this, control] {
            try {
                // ESilentAbort is dropped without a message; any other exception is shown to the
                // user instead of leaving the slot.
                Evaluar(control, true);
            } catch (const ESilentAbort&) {
            } catch (const std::exception& error) {
                InformarError(error);
            }
        };
        if (auto* grupo = qobject_cast<RadioGroup*>(control)) {
            connect(grupo, &RadioGroup::indexEdited, this, [grupo, usuario] {
                // Marks the click as the user's; Preguntar needs this before asking, and Terminar
                // uses it to focus the group and then clears it.
                if (TPanelContenedor* c = ContenedorDe(grupo))
                    c->ClickUsuario = true;
                usuario();
            });
            // A value shown from the data brings the governed items into line.
            if (FieldBinding* enlace = FieldBinding::of(grupo)) {
                connect(enlace, &FieldBinding::refreshed, this, [this, grupo] {
                    // Skipped while this group is already being evaluated, because the pass's own
                    // writes to the field can refresh it.
                    if (!MarcasPara(grupo).evaluandoDependencia)
                        Evaluar(grupo, false);
                });
            }
        } else if (auto* lista = qobject_cast<QComboBox*>(control)) {
            connect(lista, &QComboBox::activated, this, usuario);
        } else if (auto* casilla = qobject_cast<QCheckBox*>(control)) {
            connect(casilla, &QCheckBox::clicked, this, usuario);
        }
    }
    try {
        // Runs whatever adjuntar is, bringing the governed items into line with the control's
        // current value.
        Evaluar(control, false);
    } catch (const ESilentAbort&) {
    } catch (const std::exception& error) {
        InformarError(error);
    }
}

IVistaFormulario* TDependenciaValor::VistaPrincipal() const
{
    IComponentePresentadorMVP* presentador = vista_->Presentador();
    IComponentePresentadorMVP* principal = presentador ? presentador->PresentadorPrincipal() : nullptr;
    IVistaFormulario* vista = principal ? principal->Vista() : nullptr;
    // Any missing link in the chain presenter, principal presenter, view falls back to this
    // handler's own view.
    return vista ? vista : vista_;
}

// ------------------------------------------------------------ evaluation

bool TDependenciaValor::Aplicable(QWidget* control, TEstado& e) const
{
    e.control = control;
    e.clase = TManejadorEntrada::Clase(control);
    e.contenedor = ContenedorDe(control);
    e.hoja = HojaDe(ItemDeControl(control));
    e.enlace = FieldBinding::of(control);
    DataSource* fuente = e.enlace ? e.enlace->dataSource() : nullptr;
    e.datos = fuente ? fuente->dataset() : nullptr;
    // Without a container or a sheet nothing can be governed, and Evaluar skips the whole pass.
    if (!e.contenedor || !e.hoja)
        return false;
    e.P = e.contenedor->ValorAnterior;
    switch (e.clase) {
    case TClaseControl::Opciones: {
        // An option group is evaluated only against an open dataset.
        if (!e.datos || !e.datos->isActive())
            return false;
        e.V = static_cast<RadioGroup*>(control)->currentIndex();
        return true;
    }
    case TClaseControl::Lookup: {
        auto* lookup = dynamic_cast<IHojaListaDesplegableLookupPropiedades*>(e.hoja);
        Field* clave = lookup && e.datos && e.datos->isActive() ? e.datos->findField(lookup->CampoClave()) : nullptr;
        // Only an integer key field can be compared with the governing sets.
        if (!clave || clave->type() != FieldType::Integer)
            return false;
        e.V = static_cast<int>(clave->asInteger());
        return true;
    }
    case TClaseControl::Casilla:
        // An unbound check box is evaluated from its checked state alone; a bound one needs an
        // open dataset.
        if (e.enlace && (!e.datos || !e.datos->isActive()))
            return false;
        e.V = static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0;
        return true;
    default: return false;
    }
}

void TDependenciaValor::Evaluar(QWidget* control, bool usuario)
{
    TEstado e;
    if (!Aplicable(control, e))
        return;
    // Set only once the pass applies, and held until Evaluar returns, including through Revertir's
    // nested pass.
    Evaluando marca(control);
    e.usuario = usuario;
    IVistaFormulario* principal = VistaPrincipal();
    // Pre-notifications, AlPreDesactivar and AlDesactivarControles come from the principal view's
    // handlers, while Terminar and Activar use this view.
    TNotificacionesVista& avisos = principal->Notificaciones();

    // 1. Pre-notification.
    if (e.clase == TClaseControl::Opciones && avisos.AlCambiarOpcion)
        avisos.AlCambiarOpcion(static_cast<RadioGroup*>(control), e.hoja->EventoID(), e.P);
    else if (e.clase == TClaseControl::Casilla && avisos.AlCambiarCasilla)
        avisos.AlCambiarCasilla(control, e.hoja->EventoID());

    // 2 and 3. The governing sets, from the item's actions or its handler.
    e.contenedor->TransaccionPendiente = false;
    // TransaccionPendiente was reset first because AlPreDesactivar may set it through its
    // reference, and AlmacenarSinCapturar opens a transaction when it is set. Only the first line
    // decides: an empty first line hands the sets to the handler.
    const QStringList lineas = e.hoja->Acciones().Textos();
    if (!lineas.isEmpty() && !lineas.first().isEmpty()) {
        e.conAcciones = true;
        // With action lines, each action's option joins opciones1, and opciones2 stays empty.
        e.acciones = LeerAcciones(lineas);
        for (const TAccion& a : e.acciones)
            e.opciones1.Incluir(a.opcion);
    } else if (avisos.AlPreDesactivar) {
        avisos.AlPreDesactivar(control, e.hoja->EventoID(), e.opciones1, e.opciones2, e.desactivar1, e.desactivar2,
                               e.mensaje, e.mostrarMensaje, e.borrarDatos, e.contenedor->TransaccionPendiente);
    }

    // 4 and 5. The decision.
    if (usuario && e.mostrarMensaje && Preguntar(e) &&
        showMessage(e.mensaje, QStringLiteral("Confirmación"), MessageIcon::Question,
                    MessageButton::Yes | MessageButton::No) != MessageButton::Yes) {
        // The refused change is undone and Terminar still runs, so ValorAnterior receives the
        // restored value that Revertir read back.
        Revertir(e);
        Terminar(e);
        return;
    }

    // 6. The change proceeds.
    if (usuario && avisos.AlDesactivarControles)
        avisos.AlDesactivarControles(control, e.hoja->EventoID());
    // A check box whose rules keep the data leaves the governed items exactly as they are.
    if (e.clase != TClaseControl::Casilla || e.borrarDatos)
        Activar(e);
    Terminar(e);
}

// Option groups ask when the value enters the sets from outside, e.g. sets {2}, previous 0, new 2.
// Lookups ask when neither value is in them, and check boxes whenever the new value is. The first
// two also stay silent while the scroll box is busy or missing, while the principal form inserts a
// record, or without a user click.
bool TDependenciaValor::Preguntar(const TEstado& e) const
{
    const TScrollBoxContenedor* scroll = vista_->ContenedorDesplazable();
    const bool ocupado = !scroll || scroll->Ocupado();
    const bool agregandoEnFormulario = e.datos && e.datos->state() == MemDataset::State::Insert &&
                                       VistaPrincipal() == static_cast<IVistaFormulario*>(vista_);
    switch (e.clase) {
    case TClaseControl::Opciones:
        return e.EnAlguna(e.V) && !e.EnAlguna(e.P) && !ocupado && !agregandoEnFormulario &&
               e.contenedor->ClickUsuario;
    case TClaseControl::Lookup:
        return !e.EnAlguna(e.V) && !e.EnAlguna(e.P) && !ocupado && !agregandoEnFormulario &&
               e.contenedor->ClickUsuario;
    case TClaseControl::Casilla: return e.EnAlguna(e.V);
    default: return false;
    }
}

void TDependenciaValor::Revertir(TEstado& e)
{
    switch (e.clase) {
    case TClaseControl::Opciones: {
        // Back to the previous option, which is handled as a change again.
        auto* grupo = static_cast<RadioGroup*>(e.control);
        // Restoring P makes the nested pass see equal values, e.g. both 0 with sets {2}, so it
        // does not ask again.
        grupo->setCurrentIndex(e.P);
        if (e.enlace && !e.enlace->isReadOnly())
            e.enlace->userChanged();
        // The nested user pass applies the restored value's rules, writes it to the field while
        // editing, and stores it in ValorAnterior.
        Evaluar(e.control, true);
        break;
    }
    case TClaseControl::Lookup:
        if (Field* campo = e.enlace ? e.enlace->field() : nullptr) {
            MemDataset& datos = campo->dataset();
            if (!datos.isEditing())
                datos.edit();
            // A lookup is reverted through its field alone, with no nested pass.
            campo->setValue(e.P);
        }
        break;
    case TClaseControl::Casilla: {
        auto* casilla = static_cast<QCheckBox*>(e.control);
        casilla->setChecked(!casilla->isChecked());
        if (e.enlace && !e.enlace->isReadOnly())
            e.enlace->userChanged();
        Evaluar(e.control, true);
        break;
    }
    default: break;
    }
    // What stands now is the value the control was returned to.
    TEstado ahora;
    // If the control no longer applies, V keeps the refused value.
    if (Aplicable(e.control, ahora))
        e.V = ahora.V;
}

void TDependenciaValor::Activar(const TEstado& e)
{
    // The data of the governed items is cleared only in user mode.
    const bool borrar = e.borrarDatos && e.usuario;
    // An option group or check box governs with values that disable; a
    // lookup list with values that enable.
    auto habilitar = [&e](bool enConjunto) { return e.clase == TClaseControl::Lookup ? enConjunto : !enConjunto; };
    if (e.conAcciones) {
        for (const TAccion& a : e.acciones) {
            // Every action's ids take the same state, decided by whether V is among the options of
            // all actions.
            if (a.conIds)
                vista_->ActivarControles(a.ids, habilitar(e.EnOpciones1(e.V)), borrar);
        }
        return;
    }
    // E.g. an option group with opciones1 {2} and desactivar1 {5, 6}: V 2 disables items 5 and 6,
    // and any other V enables them.
    if (!e.desactivar1.Vacio())
        vista_->ActivarControles(e.desactivar1, habilitar(e.EnOpciones1(e.V)), borrar);
    if (!e.desactivar2.Vacio())
        vista_->ActivarControles(e.desactivar2, habilitar(e.opciones2.Contiene(e.V)), borrar);
}

void TDependenciaValor::Terminar(TEstado& e)
{
    if (e.clase == TClaseControl::Opciones) {
        auto* grupo = static_cast<RadioGroup*>(e.control);
        Field* campo = e.enlace ? e.enlace->field() : nullptr;
        // The field receives the group's value for index V, only while its dataset is editing.
        if (e.usuario && e.V != -1 && campo && campo->dataset().isEditing())
            campo->setValue(grupo->valueAt(e.V));
        if (e.usuario && e.contenedor->ClickUsuario && grupo->isEnabled() && grupo->focusPolicy() != Qt::NoFocus)
            grupo->setFocus(Qt::OtherFocusReason);
        // Cleared on every option pass, so a later ask needs a fresh user click.
        e.contenedor->ClickUsuario = false;
    }
    // The value stored here is the P of the next pass.
    e.contenedor->ValorAnterior = e.V;
    if (e.usuario && vista_->Notificaciones().AlModificar)
        vista_->Notificaciones().AlModificar(e.control);
}
