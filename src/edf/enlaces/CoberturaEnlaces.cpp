/*
 * Builds a map from each lower-cased data source to the lower-cased fields that an editable
 * control or a main-window selection writes. It then walks every query in the catalog, merges the
 * fields its UPDATE and INSERT write, and reports each written field that is neither kept by the
 * system nor in that map. Keys and fields are lowered both on insertion and on lookup, so matches
 * ignore case. The table of system-kept columns is built once, on first call, and returned by
 * reference.
 */
#include "CoberturaEnlaces.h"

#include "ContratoVentanaPrincipal.h"
#include "FuentesDatos.h"
#include "edfModelo.h"

#include <QHash>
#include <QSet>

namespace {

using TEnlazados = QHash<QString, QSet<QString>>;  // data source -> fields, in lower case

void Enlazar(TEnlazados& enlazados, const QString& fuente, const QString& campo)
{
    // Empty source or field names are dropped, so an item without a table or field never counts as
    // binding anything.
    if (!fuente.isEmpty() && !campo.isEmpty())
        enlazados[fuente.toLower()].insert(campo.toLower());
}

// A text box the teacher cannot type into (filled in or calculated).
bool CuadroSinEdicion(const TItemPuntoComponente& item)
{
    // An item that is not a text box gives null here and counts as editable.
    const auto* cuadro = dynamic_cast<const IHojaCuadroPropiedades*>(&item);
    return cuadro && (cuadro->Autollenado() || cuadro->Calculado());
}

void EnlazarItem(const TItemLeido& leido, TEnlazados& enlazados)
{
    auto* hoja = HojaDe(leido.item.get());
    // Items that HojaDe does not resolve, and read-only ones, bind nothing.
    if (!hoja || hoja->SoloLectura())
        return;
    const QString fuente = hoja->Tabla();
    switch (leido.tipo) {
    case 1: case 6:
        if (!CuadroSinEdicion(*leido.item))
            Enlazar(enlazados, fuente, hoja->Campo());
        break;
    case 2: case 3: case 4: case 7: case 8: case 9: case 16:
        Enlazar(enlazados, fuente, hoja->Campo());
        break;
    case 17: {
        // Filled through its selection, even when the box itself is read-only.
        auto& cuadro = dynamic_cast<IHojaCuadroSeleccionPropiedades&>(*leido.item);
        Enlazar(enlazados, fuente, hoja->Campo());
        Enlazar(enlazados, fuente, cuadro.CampoSeleccion());
        Enlazar(enlazados, fuente, cuadro.CampoOtro());
        break;
    }
    case 12:
        // An entry containing '$' is skipped whole rather than reduced to the field after its
        // prefix.
        for (const QString& entrada : dynamic_cast<IGrillaComponentesPropiedades&>(*leido.item).Campos().Textos())
            if (!entrada.contains(QLatin1Char('$')))  // "calc$" and "total$" cells are not typed into
                Enlazar(enlazados, fuente, entrada);
        break;
    default:
        break;
    }
}

void EnlazarSelecciones(const TFormularioLeido& formulario, TEnlazados& enlazados)
{
    // Gathers the EventoIDs of every BotonTipo 0 button. A contract button binds its columns only
    // when its identifier is among these and its query is in the catalog.
    QSet<int> botones;
    for (const TItemLeido& leido : formulario.items)
        if (const auto* boton = dynamic_cast<const IBotonPropiedades*>(leido.item.get()); boton && boton->BotonTipo() == 0)
            botones.insert(dynamic_cast<const IItemPuntoHojaPropiedades&>(*leido.item).EventoID());
    for (const TBotonContrato& contrato : BotonesVentanaPrincipal()) {
        const DefinicionConsulta* consulta = buscarDefinicionConsulta(contrato.consulta);
        if (!consulta || !botones.contains(contrato.eventoID))
            continue;
        // For example, contract 17 (Disciplina on nxqDocentes) binds idDisciplinas, OtraDisciplina
        // and idSubdisciplinas in that query's data source.
        for (const QString& campo : ColumnasDeSeleccion(contrato.seleccion))
            Enlazar(enlazados, consulta->fuenteDatos, campo);
    }
}

// A field is kept by the system when it is the identity field, one of the master fields, a
// calculated field of the query, or a listed system column for this query or for all queries;
// every comparison ignores case.
bool GuardaElSistema(const DefinicionConsulta& consulta, const QString& campo)
{
    if (campo.compare(consulta.campoIdentidad, Qt::CaseInsensitive) == 0)
        return true;
    // A camposMaestro of "idA; idB" gives "idA" and " idB", and each is trimmed before comparing.
    for (const QString& maestro : consulta.camposMaestro.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (campo.compare(maestro.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    if (const DefinicionCampo* definicion = consulta.campo(campo); definicion && definicion->calculado)
        return true;
    for (const TColumnaDelSistema& columna : ColumnasQueGuardaElSistema())
        if ((columna.consulta.isEmpty() || columna.consulta == consulta.nombre) &&
            columna.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

const std::vector<TColumnaDelSistema>& ColumnasQueGuardaElSistema()
{
    // An entry with an empty consulta applies to every query; motivo is text for people and
    // GuardaElSistema does not read it.
    static const std::vector<TColumnaDelSistema> columnas = {
        {{}, QStringLiteral("idCarreras"),
         QStringLiteral("referencia de carrera sin lista que la respalde; se guarda sin cambios")},
        {{}, QStringLiteral("idTiposCargo"), QStringLiteral("la clase de cargo la fija la lista en la que se agrega la fila")},
        {QStringLiteral("nxqDocentes"), QStringLiteral("idTiposTitulo"),
         QStringLiteral("título máximo: lo calcula el módulo de datos a partir de los títulos")},
        {QStringLiteral("nxqDocentes"), QStringLiteral("idDomicilios"), QStringLiteral("enlace con la fila del domicilio")},
        {QStringLiteral("nxqDocentes"), QStringLiteral("SaludActualInstitucion"),
         QStringLiteral("la actividad hospitalaria se carga como lista de cargos (6.1), donde la convierte la ficha anterior")},
        {QStringLiteral("nxqDocentes"), QStringLiteral("SaludActualServicio"), QStringLiteral("como SaludActualInstitucion")},
        {QStringLiteral("nxqDocentes"), QStringLiteral("SaludActualCargo"), QStringLiteral("como SaludActualInstitucion")},
        {QStringLiteral("nxqDocentes"), QStringLiteral("AnioDesignacion"), QStringLiteral("como SaludActualInstitucion")},
        {QStringLiteral("nxqCargosDocentesActual"), QStringLiteral("FechaInicio"),
         QStringLiteral("un cargo actual registra su año de inicio (AnioInicio); las fechas son de los cargos "
                        "anteriores y de gestión")},
        {QStringLiteral("nxqCargosDocentesActual"), QStringLiteral("FechaFinalizacion"),
         QStringLiteral("un cargo actual no ha terminado")},
        {QStringLiteral("nxqVinculacionCarrerasPosgrado"), QStringLiteral("idDocentes"),
         QStringLiteral("el docente de la ficha: lo pone el valor inicial de la fila")},
        {QStringLiteral("nxqVinculacionCarrerasPosgrado"), QStringLiteral("idCargosDocentes"),
         QStringLiteral("la vinculación con un cargo se agrega desde el cargo (4.1) o la hace el asistente de conversión")},
        {QStringLiteral("nxqCargosDocentesActividadesPosgrado"), QStringLiteral("idDocentes"),
         QStringLiteral("el docente de la ficha: lo pone el valor inicial de la fila")},
    };
    return columnas;
}

std::vector<TColumnaSinControl> ColumnasSinControl(const TFormularioLeido& formulario)
{
    TEnlazados enlazados;
    for (const TItemLeido& leido : formulario.items)
        EnlazarItem(leido, enlazados);
    EnlazarSelecciones(formulario, enlazados);

    std::vector<TColumnaSinControl> faltantes;
    for (const DefinicionConsulta& consulta : catalogoConsultas()) {
        // UPDATE fields come first, then the INSERT-only fields in their order, so each field is
        // checked once.
        QStringList escritos = consulta.camposEscritos(consulta.sqlUpdate);
        for (const QString& campo : consulta.camposEscritos(consulta.sqlInsert))
            if (!escritos.contains(campo))
                escritos << campo;
        // A query whose data source no control binds gets an empty set, so all of its written
        // fields that are not system-kept are reported.
        const QSet<QString> propios = enlazados.value(consulta.fuenteDatos.toLower());
        for (const QString& campo : escritos)
            if (!GuardaElSistema(consulta, campo) && !propios.contains(campo.toLower()))
                faltantes.push_back({consulta.nombre, campo});
    }
    return faltantes;
}
