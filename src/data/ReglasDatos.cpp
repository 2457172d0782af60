/*
 * Holds the record rules that need no database. valoresNuevoRegistro finds the query's definition
 * in the catalogue, takes its "campo=valor" defaults from a static table keyed by query name, and
 * types each value by the field's declared type through valorTipado. The other functions total
 * weekly hours, read the highest degree from a result, format the evaluation summary and tell
 * whether a link belongs to a post.
 */
#include "ReglasDatos.h"

#include "ConsultasCatalogo.h"
#include "NxDatabase.h"

#include <QHash>
#include <QStringList>

namespace {

// "campo=valor": $anio is this year, $hoy is today; anything else is taken
// as it stands and typed like the field.
const QHash<QString, QStringList>& tablaValoresIniciales()
{
    // The postgraduate-link defaults, shared by the two queries that add links, so that new rows
    // in either query start alike.
    static const QStringList kVinculacion = {
        "ResideLugarDictado=false", "VinculacionEstable=true", "CuerpoTutores=false", "Director=false",
        "MiembroComiteAcademico=false", "FechaDesignacion=$hoy", "ServicioHospitalario=false",
        "DirectorHospitalario=false", "SupervisionAlumnosHospitalario=false", "HsDocencia=0", "HsInvestigacion=0",
        "HsGestion=0", "HsDireccionTesis=0", "HsTutor=0", "HsOtrasActividades=0", "SemanasDocencia=0",
        "SemanasInvestigacion=0", "SemanasGestion=0", "SemanasDireccionTesis=0", "SemanasTutor=0",
        "SemanasOtrasActividades=0", "AntiguedadAnios=0", "idDocentes=1"};
    // Shared by the four publication queries that also start Paginas at 0;
    // nxqPublicacionesTrabajosD sets only the year.
    static const QStringList kPublicacion = {"AnioPublicacion=$anio", "Paginas=0"};
    // Keys must match DefinicionConsulta::nombre exactly, because valoresNuevoRegistro looks the
    // defaults up by the definition's name.
    static const QHash<QString, QStringList> tabla = {
        {"nxqTitulosGrado", {"AnioObtencion=$anio", "idTiposTitulo=1"}},
        {"nxqTitulosPosgrado", {"AnioObtencion=$anio", "idTiposTitulo=2"}},
        {"nxqTitulosTerciarios", {"AnioObtencion=$anio", "idTiposTitulo=5"}},
        {"nxqCargosDocentesPasado",
         {"idSituacionesCargoDocente=1", "FechaInicio=$hoy", "FechaFinalizacion=$hoy", "idTiposDesignacion=1",
          "idDisciplinas=1", "idSubdisciplinas=258"}},
        {"nxqCargosDocentesActual",
         {"idSituacionesCargoDocente=1", "HsRelojSemanales=0", "CantSemanasAnuales=0", "AnioInicio=$anio",
          "idTiposDesignacion=1", "idDisciplinas=1", "idSubdisciplinas=258"}},
        {"nxqCargosDocentesGestion",
         {"FechaInicio=$hoy", "FechaFinalizacion=$hoy", "HsRelojSemanales=0", "CantSemanasAnuales=0"}},
        {"nxqCargosDocentesNoAcademicoActual",
         {"FechaInicio=$hoy", "HsRelojSemanales=0", "CantSemanasAnuales=0", "idDisciplinas=1",
          "idSubdisciplinas=258"}},
        {"nxqCargosDocentesNoAcademicoPasado",
         {"FechaInicio=$hoy", "FechaFinalizacion=$hoy", "HsRelojSemanales=0", "CantSemanasAnuales=0",
          "idDisciplinas=1", "idSubdisciplinas=258"}},
        {"nxqCargosDocentesHospitalarioActual", {"AnioInicio=$anio"}},
        {"nxqCargosDocentesActividadesGrado", {"AntiguedadFuncion=0"}},
        {"nxqCargosDocentesActividadesPosgrado", kVinculacion},
        {"nxqVinculacionCarrerasPosgrado", kVinculacion},
        {"nxqCarreraFormacionDocente", {"AnioObtencion=$anio", "DuracionCarrera=0"}},
        {"nxqProyectosInvestigacion",
         {"CaracterParticipacion=Director", "FechaFinalizacion=$hoy", "FechaInicio=$hoy"}},
        {"nxqPublicacionesRevistasConArbitrajeD", kPublicacion},
        {"nxqPublicacionesRevistasSinArbitrajeD", kPublicacion},
        {"nxqPublicacionesLibrosD", kPublicacion},
        {"nxqPublicacionesLibrosCapD", kPublicacion},
        {"nxqPublicacionesTrabajosD", {"AnioPublicacion=$anio"}},
        {"nxqProductosProtegidosD", {"FechaOtorgamiento=$hoy", "FechaSolicitud=$hoy"}},
        {"nxqReunionesCientificas", {"Fecha=$hoy", "idTiposParticipacion=1"}},
        {"nxqExperienciasEvaluacion", {"Fecha=$hoy", "idTiposExperienciaDocente=1"}},
    };
    return tabla;
}

QVariant valorTipado(TipoCampo tipo, const QString& texto, const QDate& hoy)
{
    // $hoy yields the date itself whatever the field's type, so it is checked before any typing.
    if (texto == QLatin1String("$hoy"))
        return hoy;
    // $anio becomes the current year's digits as text, which the switch then types: an integer
    // field gets the number, while a text field keeps the digits as they are.
    const QString valor = texto == QLatin1String("$anio") ? QString::number(hoy.year()) : texto;
    switch (tipo) {
    // toLongLong gives 0 for text that is not a number.
    case TipoCampo::Entero: return valor.toLongLong();
    // Only the exact text "true" is true; "false" and any other text give false.
    case TipoCampo::Booleano: return valor == QLatin1String("true");
    // Expects an ISO text such as "YYYY-MM-DD"; any other text gives an invalid QDate.
    case TipoCampo::Fecha: return QDate::fromString(valor, Qt::ISODate);
    case TipoCampo::Texto: break;
    }
    return valor;
}

}  // namespace

ValoresIniciales valoresNuevoRegistro(const QString& consulta, const QDate& hoy)
{
    ValoresIniciales valores;
    const DefinicionConsulta* definicion = buscarDefinicionConsulta(consulta);
    // An unknown query name gives no defaults rather than an error.
    if (!definicion)
        return valores;
    // A query missing from the table gets an empty list from value(), so the loop never runs and
    // the result is empty.
    for (const QString& item : tablaValoresIniciales().value(definicion->nombre)) {
        // The field is the text before the first '='; section 1 onwards keeps everything after it,
        // including any further '='.
        const QString campo = item.section(QLatin1Char('='), 0, 0);
        const DefinicionCampo* def = definicion->campo(campo);
        // A name that is not a field of the definition is typed as text, so its value stays the
        // raw string, or the date for $hoy.
        const TipoCampo tipo = def ? def->tipo : TipoCampo::Texto;
        // Values come out in the order the table lists them.
        valores.emplace_back(campo, valorTipado(tipo, item.section(QLatin1Char('='), 1), hoy));
    }
    return valores;
}

const std::vector<QString>& columnasHorasSemanales()
{
    static const std::vector<QString> columnas = {"HsDocencia", "HsInvestigacion", "HsGestion",
                                                  "HsDireccionTesis", "HsTutor", "HsOtrasActividades"};
    return columnas;
}

qint64 totalHorasSemanales(const std::vector<QVariant>& horas)
{
    qint64 total = 0;
    // A null hour counts as 0, e.g. {3, null, 2} totals 5; non-numeric text also adds 0 through
    // toLongLong.
    for (const QVariant& h : horas)
        total += h.isNull() ? 0 : h.toLongLong();
    return total;
}

int tituloMaximoDeResultado(const NxResult& resultado)
{
    // No row, a row with no columns or a null first cell all give 0, meaning no degree was found.
    if (resultado.rows.empty() || resultado.rows.front().isEmpty() || resultado.rows.front().first().isNull())
        return 0;
    return resultado.rows.front().first().toInt();
}

QString textoResumenEvaluacion(const QVariant& valor)
{
    // A null summary shows "No"; any other value shows as its text.
    return valor.isNull() ? QStringLiteral("No") : valor.toString();
}

bool vinculacionPerteneceACargo(const QVariant& idCargosDocentes)
{
    // Both null and 0 mean the link has no post, so it may be deleted from the list of all links.
    return !idCargosDocentes.isNull() && idCargosDocentes.toLongLong() != 0;
}
