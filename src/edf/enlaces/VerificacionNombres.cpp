/*
 * Checks every item of a read form definition against the data module, and collects the results as
 * line-numbered problems. A `TVerificador` walks the items in order and resolves each item's
 * `Tabla` once. It hands that query to the checks for the item's type, which look up fields,
 * further data sources and opened points. Field checks run only against a source that was found. A
 * missing or unknown source is reported once and never repeated for each of its fields.
 */
#include "VerificacionNombres.h"

#include "FuentesDatos.h"
#include "edfModelo.h"

namespace {

// Item types whose control shows and edits one field.
bool EsControlDeDatos(int tipo)
{
    switch (tipo) {
    // Types 16 and 17 are also dispatched to the lookup and selection checks below, on top of the
    // Tabla/Campo requirement.
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 9: case 16: case 17:
        return true;
    default:
        return false;
    }
}

class TVerificador {
public:
    // The form is held by reference and must outlive the verifier.
    explicit TVerificador(const TFormularioLeido& formulario) : formulario_(formulario) {}

    TProblemas Verificar()
    {
        for (const TItemLeido& leido : formulario_.items)
            VerificarItem(leido);
        // Moves the problems out, so each verifier yields its list once; a second call would
        // return an empty list.
        return std::move(problemas_);
    }

private:
    void Problema(int linea, const QString& texto) { problemas_.push_back({linea, texto}); }

    // The query of a data source named by an attribute; reports a name that
    // names none. An empty name answers null without a problem.
    const DefinicionConsulta* Fuente(int linea, const QString& atributo, const QString& nombre)
    {
        if (nombre.isEmpty())
            return nullptr;
        const DefinicionConsulta* consulta = BuscarFuenteDatos(nombre);
        if (!consulta)
            Problema(linea, QStringLiteral("%1 \"%2\" no es una fuente de datos del módulo de datos.").arg(atributo, nombre));
        return consulta;
    }

    // Silent when the source is null or the field is empty, so an unknown `Tabla` does not also
    // flag every field bound to it.
    void Campo(int linea, const QString& atributo, const QString& campo, const DefinicionConsulta* consulta)
    {
        if (consulta && !campo.isEmpty() && !TieneCampo(*consulta, campo))
            Problema(linea, QStringLiteral("%1 \"%2\" no es un campo de %3.").arg(atributo, campo, consulta->fuenteDatos));
    }

    // A point opened by its number; `modal` when it must be hidden (it is
    // shown in a window of its own to add or modify a row).
    void Punto(int linea, int punto, bool modal)
    {
        const int cantidad = static_cast<int>(formulario_.puntos.size());
        // Valid points are 0 to size−1. With no points at all, every number fails and the message
        // reads "0 a -1".
        if (punto < 0 || punto >= cantidad) {
            Problema(linea, QStringLiteral("Punto %1 no existe: la definición tiene los puntos 0 a %2.").arg(punto).arg(cantidad - 1));
            return;
        }
        if (modal && formulario_.puntos[punto].visible)
            Problema(linea, QStringLiteral("Punto %1 (\"%2\") se abre como ventana modal pero es visible (Visible 1).")
                                .arg(punto)
                                .arg(formulario_.puntos[punto].nombre));
    }

    void VerificarItem(const TItemLeido& leido)
    {
        const int linea = leido.linea;
        auto* hoja = HojaDe(leido.item.get());
        // An item without a bound sheet carries no names, so it gets no checks, not even the
        // title's point.
        if (!hoja)
            return;
        const DefinicionConsulta* tabla = Fuente(linea, QStringLiteral("Tabla"), hoja->Tabla());
        if (EsControlDeDatos(leido.tipo)) {
            // A data control needs both names; one report covers either missing, and a present
            // `Campo` is still checked when `Tabla` resolved.
            if (hoja->Tabla().isEmpty() || hoja->Campo().isEmpty())
                Problema(linea, QStringLiteral("El control no está enlazado: le falta Tabla o Campo."));
            Campo(linea, QStringLiteral("Campo"), hoja->Campo(), tabla);
        } else if (!hoja->Campo().isEmpty() && leido.tipo != 0 && leido.tipo != 12 && leido.tipo != 13 &&
                   leido.tipo != 14) {
            // Titles and buttons do not show their Campo; the cells of a
            // table of components are checked through its Campos.
            Campo(linea, QStringLiteral("Campo"), hoja->Campo(), tabla);
        }

        // Point 0 is treated as "opens nothing" here, so a title can never be checked for opening
        // point 0.
        if (auto* titulo = dynamic_cast<IHojaTituloPropiedades*>(leido.item.get()); titulo && titulo->Punto() != 0)
            Punto(linea, titulo->Punto(), false);

        // Each case casts the item to its type's interface by reference. A type number paired with
        // an item lacking that interface throws `std::bad_cast`.
        switch (leido.tipo) {
        case 5: case 10: VerificarGrilla(leido, tabla); break;
        case 12: VerificarTablaComponentes(leido, tabla); break;
        case 13: VerificarBoton(leido); break;
        case 16: VerificarLookup(leido); break;
        case 17: VerificarSeleccion(leido, tabla); break;
        default: break;
        }
    }

    void VerificarGrilla(const TItemLeido& leido, const DefinicionConsulta* tabla)
    {
        const int linea = leido.linea;
        auto& grilla = dynamic_cast<IHojaGrillaPropiedades&>(*leido.item);
        if (dynamic_cast<IItemPuntoHojaPropiedades&>(*leido.item).Tabla().isEmpty())
            Problema(linea, QStringLiteral("La grilla no tiene Tabla."));
        for (const QString& campo : grilla.Campos().Textos())
            Campo(linea, QStringLiteral("Campos:"), campo, tabla);
        const qsizetype columnas = grilla.Campos().Cantidad();
        // All three lists describe the same columns. For example, 3 Campos, 2 Titulos and 3
        // Medidas are reported together in one problem.
        if (grilla.Titulos().Cantidad() != columnas || grilla.Medidas().Cantidad() != columnas)
            Problema(linea, QStringLiteral("La grilla tiene %1 Campos, %2 Titulos y %3 Medidas.")
                                .arg(columnas)
                                .arg(grilla.Titulos().Cantidad())
                                .arg(grilla.Medidas().Cantidad()));
        if (leido.tipo != 10)
            return;

        auto& abm = dynamic_cast<IGrillaABMPropiedades&>(*leido.item);
        const QStringList fuentes = abm.TablaABM().Textos();
        // Only the first `TablaABM` line must be non-empty. Later lines are resolved but may be
        // blank without a problem of their own.
        if (fuentes.isEmpty() || fuentes.first().isEmpty()) {
            Problema(linea, QStringLiteral("La grilla ABM no tiene TablaABM."));
        } else {
            for (const QString& fuente : fuentes)
                Fuente(linea, QStringLiteral("TablaABM:"), fuente);
            // Compared case-insensitively, and only when the grid's own `Tabla` resolved.
            if (tabla && fuentes.first().compare(tabla->fuenteDatos, Qt::CaseInsensitive) != 0)
                Problema(linea, QStringLiteral("La grilla muestra %1 pero agrega y modifica filas de %2 (TablaABM).")
                                    .arg(tabla->fuenteDatos, fuentes.first()));
        }
        // The point is checked only when a button would open it, and then it must exist and be
        // hidden.
        if (abm.BotonAgregar() || abm.BotonModificar())
            Punto(linea, abm.Punto(), true);
    }

    void VerificarTablaComponentes(const TItemLeido& leido, const DefinicionConsulta* tabla)
    {
        if (dynamic_cast<IItemPuntoHojaPropiedades&>(*leido.item).Tabla().isEmpty())
            Problema(leido.linea, QStringLiteral("La tabla de componentes no tiene Tabla."));
        // Each entry is reduced by `CampoDeCelda` before lookup, so only its field part is matched
        // against the table.
        for (const QString& entrada : dynamic_cast<IGrillaComponentesPropiedades&>(*leido.item).Campos().Textos())
            Campo(leido.linea, QStringLiteral("Campos:"), CampoDeCelda(entrada), tabla);
    }

    void VerificarBoton(const TItemLeido& leido)
    {
        auto& boton = dynamic_cast<IBotonPropiedades&>(*leido.item);
        const int tipoBoton = boton.BotonTipo();
        // Button types outside 1–3 name no data source or point and are skipped.
        if (tipoBoton < 1 || tipoBoton > 3)
            return;
        for (const QString& fuente : boton.TablaABM().Textos())
            Fuente(leido.linea, QStringLiteral("TablaABM:"), fuente);
        // Type 3 resolves its `TablaABM` but opens no point.
        if (tipoBoton != 3)
            Punto(leido.linea, boton.Punto(), true);
    }

    void VerificarLookup(const TItemLeido& leido)
    {
        auto& lista = dynamic_cast<IHojaListaDesplegableLookupPropiedades&>(*leido.item);
        // One report covers any of the three being absent. The field checks below then quietly
        // skip whatever the lookup source cannot confirm.
        if (lista.TablaLookup().isEmpty() || lista.CampoLookup().isEmpty() || lista.CampoClave().isEmpty())
            Problema(leido.linea, QStringLiteral("La lista no tiene TablaLookup, CampoLookup o CampoClave."));
        const DefinicionConsulta* lookup = Fuente(leido.linea, QStringLiteral("TablaLookup"), lista.TablaLookup());
        Campo(leido.linea, QStringLiteral("CampoLookup"), lista.CampoLookup(), lookup);
        Campo(leido.linea, QStringLiteral("CampoClave"), lista.CampoClave(), lookup);
    }

    void VerificarSeleccion(const TItemLeido& leido, const DefinicionConsulta* tabla)
    {
        auto& cuadro = dynamic_cast<IHojaCuadroSeleccionPropiedades&>(*leido.item);
        const DefinicionConsulta* seleccion =
            Fuente(leido.linea, QStringLiteral("TablaSeleccion"), cuadro.TablaSeleccion());
        // `CampoSeleccion` must exist in both the item's own table and the selection source, so it
        // is checked twice.
        Campo(leido.linea, QStringLiteral("CampoSeleccion"), cuadro.CampoSeleccion(), tabla);
        Campo(leido.linea, QStringLiteral("CampoSeleccion"), cuadro.CampoSeleccion(), seleccion);
        Campo(leido.linea, QStringLiteral("CampoOtro"), cuadro.CampoOtro(), tabla);
        Campo(leido.linea, QStringLiteral("CampoAsignar"), cuadro.CampoAsignar(), seleccion);
        // A point shown from a selection box is not modal, so it may be visible; it only has to
        // exist.
        if (cuadro.MostrarPunto())
            Punto(leido.linea, cuadro.Punto(), false);
    }

    const TFormularioLeido& formulario_;
    TProblemas problemas_;
};

}  // namespace

// Builds a fresh verifier per call, so problems never carry over between forms.
TProblemas VerificarNombres(const TFormularioLeido& formulario)
{
    return TVerificador(formulario).Verificar();
}
