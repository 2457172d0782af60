/*
 * Decides which items of a view the data disables, without widgets. ControlGobernante finds the
 * control in each container. ValorDeControl reads the stored value that the control would show,
 * and LeerAcciones or the window's dependency table gives pairs of governed ids and option sets.
 * Habilita turns value and options into enabled or disabled for every governed id.
 * EventosDesactivados runs this over the containers in order, and the last verdict for an id
 * stands.
 */
#include "DependenciasImpresion.h"

#include "ContratoVentanaPrincipal.h"
#include "DatosImpresion.h"
#include "edfModelo.h"

#include <QMap>
#include <optional>

// Every line is checked for an option, and the options of all lines go into one set. Each line
// that names ids gives its own governed set. For example, the lines "xx2|10 11" and "xx3" give
// options {2, 3} and governed sets [{10, 11}].
TReglaAcciones LeerAcciones(const QStringList& lineas)
{
    TReglaAcciones regla;
    // Only the first line decides whether the rule is defined; later empty lines are just skipped.
    if (lineas.isEmpty() || lineas.constFirst().isEmpty())
        return regla;
    regla.definida = true;
    for (const QString& linea : lineas) {
        if (linea.isEmpty())
            continue;
        const QString resto = linea.mid(2);
        const qsizetype barra = resto.indexOf(u'|');
        bool esNumero = false;
        // Without a "|", the whole rest of the line is read as the option.
        const int opcion = resto.left(barra < 0 ? resto.size() : barra).trimmed().toInt(&esNumero);
        // Options and ids outside 0..255, or ones that are not numbers, are dropped without
        // notice.
        if (esNumero && opcion >= 0 && opcion <= 255)
            regla.opciones.insert(opcion);
        QSet<int> ids;
        if (barra >= 0) {
            for (const QString& id : resto.mid(barra + 1).split(u' ', Qt::SkipEmptyParts)) {
                bool valido = false;
                const int valor = id.toInt(&valido);
                if (valido && valor >= 0 && valor <= 255)
                    ids.insert(valor);
            }
        }
        // A line that gives only an option adds nothing to the governed sets.
        if (!ids.isEmpty())
            regla.gobernados.push_back(ids);
    }
    return regla;
}

namespace {

enum class TClaseControl { Opciones, Lookup, Casilla };

// The item whose value decides, together with the kind of rule that applies to it.
struct TControlGobernante {
    TItemPuntoComponente* item;
    TClaseControl clase;
};

// The control of a container that governs others, if any.
std::optional<TControlGobernante> ControlGobernante(const PItem& contenedor)
{
    TItemPuntoComponente* item = contenedor.get();
    // A composite with a title searches its children recursively, and the first child that is a
    // governing control wins.
    if (dynamic_cast<TTituloOpcionesCompuesto*>(item) || dynamic_cast<TTituloCasillaCompuesto*>(item)) {
        // The composite's control is the child beside its title.
        const auto* compuesto = static_cast<TItemPuntoCompuesto*>(item);
        for (const PItem& hijo : compuesto->Hijos()) {
            if (auto control = ControlGobernante(hijo))
                return control;
        }
        return std::nullopt;
    }
    if (dynamic_cast<THojaListaOpciones*>(item))
        return TControlGobernante{item, TClaseControl::Opciones};
    if (dynamic_cast<THojaListaDesplegableLookup*>(item))
        return TControlGobernante{item, TClaseControl::Lookup};
    if (dynamic_cast<THojaCasillaVerificacion*>(item))
        return TControlGobernante{item, TClaseControl::Casilla};
    return std::nullopt;
}

// V of the dependent-value rules; nullopt when the control does not act
// (its data is not there).
std::optional<int> ValorDeControl(const TControlGobernante& control, const TDatosImpresion& datos)
{
    // HojaDe gives the sheet properties that hold the bound table, the field and the EventoID.
    auto* hoja = HojaDe(control.item);
    const QString fuente = hoja->Tabla();
    switch (control.clase) {
    case TClaseControl::Opciones: {
        if (datos.CantidadFilas(fuente) == 0)
            return std::nullopt;
        const QVariant valor = datos.Valor(fuente, hoja->Campo());
        // A null stored value matches no option, so it gets the index -1, as a value not in the
        // list does.
        if (valor.isNull())
            return -1;
        // Flags are compared as the text "True" or "False". The comparison ignores case, so an
        // option value "true" matches.
        const QString texto = valor.typeId() == QMetaType::Bool ? (valor.toBool() ? "True" : "False")
                                                                : valor.toString();
        // V is the index of the first option value that equals the stored text.
        const QStringList valores = dynamic_cast<IHojaListaOpcionesPropiedades*>(control.item)->Valores().Textos();
        for (int i = 0; i < valores.size(); ++i) {
            if (valores[i].compare(texto, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    // For a lookup, V is the stored key itself as an integer, and 0 when it is null.
    case TClaseControl::Lookup: {
        const QString clave = dynamic_cast<IHojaListaDesplegableLookupPropiedades*>(control.item)->CampoClave();
        if (datos.CantidadFilas(fuente) == 0)
            return std::nullopt;
        const QVariant valor = datos.Valor(fuente, clave);
        return valor.isNull() ? 0 : valor.toInt();
    }
    case TClaseControl::Casilla:
        // An unbound check box acts on its design-time Marcado state, even when no data is loaded.
        if (fuente.isEmpty())
            return dynamic_cast<IHojaCasillaPropiedades*>(control.item)->Marcado() ? 1 : 0;
        if (datos.CantidadFilas(fuente) == 0)
            return std::nullopt;
        return datos.Valor(fuente, hoja->Campo()).toBool() ? 1 : 0;
    }
    return std::nullopt;
}

// AHabilitar of the rules for a value against an option set.
bool Habilita(TClaseControl clase, int valor, const QSet<int>& opciones)
{
    // Options and check boxes are enabled unless V is in the set. For example, a box with value 1
    // against options {1} disables its ids.
    if (clase != TClaseControl::Lookup)
        return !opciones.contains(valor);
    // For a lookup, the set {255} alone enables only when V is 1000. Any other set enables when V
    // is in it.
    if (opciones == QSet<int>{255})
        return valor == 1000;
    return opciones.contains(valor);
}

}  // namespace

QSet<int> EventosDesactivados(const std::vector<PItem>& items, const TDatosImpresion& datos)
{
    // QMap keyed by EventoID, so a later control or pair overwrites an earlier verdict on the same
    // id.
    QMap<int, bool> habilitado;  // EventoID -> the last word on it
    for (const PItem& contenedor : items) {
        const auto control = ControlGobernante(contenedor);
        if (!control)
            continue;
        const std::optional<int> valor = ValorDeControl(*control, datos);
        // A control whose data is absent gives no verdict at all, and its ids keep whatever
        // earlier controls said.
        if (!valor)
            continue;
        auto* hoja = HojaDe(control->item);
        const TReglaAcciones acciones = LeerAcciones(hoja->Acciones().Textos());
        std::vector<std::pair<QSet<int>, QSet<int>>> pares;  // (ids, options)
        // Each governed set of the item's own lines is paired with the same full option set of
        // that item.
        if (acciones.definida) {
            for (const QSet<int>& ids : acciones.gobernados)
                pares.emplace_back(ids, acciones.opciones);
        } else {
            // Without rules of its own, the control uses every table entry with its EventoID that
            // governs any ids.
            for (const TDependenciaContrato& dependencia : DependenciasVentanaPrincipal()) {
                if (dependencia.eventoID == hoja->EventoID() && !dependencia.gobernados.isEmpty())
                    pares.emplace_back(dependencia.gobernados, dependencia.opciones);
            }
        }
        for (const auto& [ids, opciones] : pares) {
            const bool habilitar = Habilita(control->clase, *valor, opciones);
            for (int id : ids)
                habilitado[id] = habilitar;
        }
    }
    // Only ids whose final verdict is disabled are returned, so ids that were never governed count
    // as enabled.
    QSet<int> desactivados;
    for (auto it = habilitado.cbegin(); it != habilitado.cend(); ++it) {
        if (!it.value())
            desactivados.insert(it.key());
    }
    return desactivados;
}
