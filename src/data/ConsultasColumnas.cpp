/*
 * Builds, on first use, a lookup from a table and column name to that column's type and text size,
 * parsed from one compact text line per record table. leerTablas splits each line at its first
 * colon into the table name and a comma-separated list of "column code" items, decodes each code
 * into a TipoCampo and a size, and keys the entry by the lower-cased "tabla.columna".
 * buscarColumnaTabla keeps the parsed hash in a function-local static and answers every lookup
 * from it.
 */
#include "ConsultasColumnas.h"

#include <QHash>
#include <vector>

namespace {

// One line per table: "Tabla: columna tipo, ..."; I integer, B Boolean,
// D date, Tn text of n characters.
const char* const kTablas[] = {
    "Docentes: idDocentes I, idCarreras I, Apellido T35, Nombre T40, TipoDocumento T30, NumeroDocumento I, "
    "Cuit T13, Sexo T9, FechaNacimiento D, idDisciplinas I, idSubdisciplinas I, Especialidad T80, "
    "TesisDoctsConcluidas I, TesisMasterActuales I, TesisDoctsActuales I, TesisMasterConcluidas I, "
    "OtraInformacion T1000, idDomicilios I, InvestigacionIncentivos B, idCategoriasIncentivos I, "
    "InvestigacionCONICET B, idCategoriasCONICET I, InvestigacionOtro B, OtraDisciplina T80, "
    "OtraSubdisciplina T80, SaludActualInstitucion T100, SaludActualServicio T100, SaludActualCargo T100, "
    "AnioDesignacion T4, DesempenioNoAcademico B, idTiposTitulo I, TesinasTPConcluidas I, "
    "CarreraFormacionDocente B, TesinasTPActuales I, ExperienciaEducacionDistancia T1100",
    "Domicilios: idDomicilios I, Calle T55, Numero T5, Piso T5, Departamento T5, Localidad T40, "
    "CodigoPostal T8, Telefono T40, Pais T40, Fax T40, CorreoElectronico T40, idProvincias I",
    "Titulos: idTitulos I, idDocentes I, idTiposTitulo I, Titulo T160, idInstitucionesUniversitarias I, "
    "OtraInstitucion T100, Pais T40, AnioObtencion T4",
    "CargosDocentes: idCargosDocentes I, idDocentes I, idTiposCargo I, idInstitucionesUniversitarias I, "
    "OtraInstitucion T100, Facultad T100, Departamento T100, Catedra T100, Cargo T50, "
    "idSituacionesCargoDocente I, OtraSituacion T30, FechaInicio D, FechaFinalizacion D, Actual B, "
    "AreaDesempenio T162, HsRelojSemanales I, CantSemanasAnuales I, AnioInicio I, idDisciplinas I, "
    "idSubdisciplinas I, OtraDisciplina T80, OtraSubdisciplina T80, idTiposDesignacion I, "
    "FuncionesResponsabilidades T1000, Servicio T100",
    "CargosActividadesGrado: idCargosActividadesGrado I, idCargosDocentes I, idNivelesEducativos I, "
    "ActividadCurricular T100, Carreras T1600, PlanEstudios T4, AntiguedadFuncion I",
    "VinculacionCarrerasPosgrado: idVinculacionCarrerasPosgrado I, idCarreras I, idDocentes I, "
    "idCargosDocentes I, Carrera T100, ResideLugarDictado B, VinculacionEstable B, CuerpoTutores B, Director B, "
    "MiembroComiteAcademico B, FechaDesignacion D, ServicioHospitalario B, DirectorHospitalario B, "
    "SupervisionAlumnosHospitalario B, HsDocencia I, HsInvestigacion I, HsGestion I, HsDireccionTesis I, "
    "HsTutor I, HsOtrasActividades I, SemanasDocencia I, SemanasInvestigacion I, SemanasGestion I, "
    "SemanasDireccionTesis I, SemanasTutor I, SemanasOtrasActividades I, DescripcionActividades T1100, "
    "AntiguedadAnios I, ActividadesCurriculares T1600, ModalidadDictado B",
    "CarreraFormacionDocente: idCarreraFormacionDocente I, idDocentes I, idInstitucionesUniversitarias I, "
    "OtraInstitucion T100, UnidadAcademica T100, Titulo T160, AnioObtencion T4, DuracionCarrera I",
    "AntecedentesInvestigacion: idAntecedentesInvestigacion I, idDocentes I, Institucion T100, Categoria T30",
    "ProyectosInvestigacion: idProyectosInvestigacion I, idDocentes I, TituloProyecto T150, InstitucionSede T100, "
    "InstitucionFinanciadora T100, InstitucionEvaluadora T100, FechaInicio D, FechaFinalizacion D, "
    "CaracterParticipacion T30, Resultados T750",
    "Publicaciones: idPublicaciones I, idDocentes I, idTiposPublicacion I, Autores T200, AnioPublicacion T4, "
    "Publicacion T200, Expuesto T500, Volumen T3, Editores T200, Editorial T100, LugarImpresion T50, Paginas T9, "
    "LugarRealizacion T50, PalabrasClave T100",
    "Productos: idProductos I, idDocentes I, Protegido B, Producto T200, Titular T100, FechaSolicitud D, "
    "FechaOtorgamiento D, Descripcion T500",
    "ReunionesCientificas: idReunionesCientificas I, idDocentes I, ReunionCientifica T200, idTiposParticipacion I, "
    "OtroTipoParticipacion T80, Evento T300, Lugar T70, Fecha D",
    "ExperienciasEvaluacion: idExperienciasEvaluacion I, idDocentes I, idTiposExperienciaDocente I, "
    "OtroTipoExperienciaDocente T50, InstitucionConvocante T100, Lugar T70, Fecha D",
    "CategoriasCONICET: idCategoriasCONICET I, CategoriaCONICET T30",
    "CategoriasIncentivos: idCategoriasIncentivos I, CategoriaIncentivos T30",
    "Provincias: idProvincias I, Provincia T35",
    "TiposExperienciaDocente: idTiposExperienciaDocente I, TipoExperienciaDocente T70",
    "TiposParticipacion: idTiposParticipacion I, TipoParticipacion T50",
    "AreasDisciplinarias: idAreasDisciplinarias I, AreaDisciplinaria T80",
    "Disciplinas: idDisciplinas I, Disciplina T80, idAreasDisciplinarias I",
    "Subdisciplinas: idSubdisciplinas I, idDisciplinas I, Subdisciplina T80",
    "InstitucionesUniversitarias: idInstitucionesUniversitarias I, InstitucionUniversitaria T100",
    "TiposTitulo: idTiposTitulo I, TipoTitulo T20",
    "SituacionesCargoDocente: idSituacionesCargoDocente I, SituacionCargoDocente T30",
    "TiposDesignacion: idTiposDesignacion I, TipoDesignacion T20",
    "TiposPublicacion: idTiposPublicacion I, TipoPublicacion T30",
};

// Lower-casing both parts makes lookups ignore letter case: ("Docentes", "idDocentes") and
// ("docentes", "IDDOCENTES") both give "docentes.iddocentes".
QString clave(const QString& tabla, const QString& columna)
{
    return tabla.toLower() + QLatin1Char('.') + columna.toLower();
}

// Parses every line of kTablas into one hash of columns keyed by clave; it runs once, from the
// static in buscarColumnaTabla.
QHash<QString, ColumnaTabla> leerTablas()
{
    QHash<QString, ColumnaTabla> columnas;
    for (const char* linea : kTablas) {
        const QString texto = QString::fromLatin1(linea);
        // Section 0 is the text before the first colon, e.g. "Provincias" from "Provincias:
        // idProvincias I, Provincia T35".
        const QString tabla = texto.section(QLatin1Char(':'), 0, 0).trimmed();
        // Section 1 onwards is everything after the first colon; splitting it at commas gives one
        // item per column, such as " Provincia T35".
        for (const QString& item : texto.section(QLatin1Char(':'), 1).split(QLatin1Char(','))) {
            // Each item is a column name, one space and a code, so once trimmed, partes[0] is the
            // column and partes[1] its code, e.g. ["Provincia", "T35"].
            const QStringList partes = item.trimmed().split(QLatin1Char(' '));
            // Starts as an integer of size 0, which is what the code 'I' keeps, since it reaches
            // only the default branch.
            ColumnaTabla c{tabla, partes[0], TipoCampo::Entero, 0};
            // Only the code's first letter picks the type; any digits after it matter only for
            // texts.
            switch (partes[1][0].toLatin1()) {
            case 'B': c.tipo = TipoCampo::Booleano; break;
            case 'D': c.tipo = TipoCampo::Fecha; break;
            case 'T':
                c.tipo = TipoCampo::Texto;
                // The digits after 'T' are the size in characters: "T35" gives mid(1) "35", so 35.
                c.tamanio = partes[1].mid(1).toInt();
                break;
            default: break;
            }
            // QHash::insert replaces an existing entry, so a table and column listed twice keeps
            // the last definition read.
            columnas.insert(clave(tabla, c.columna), c);
        }
    }
    return columnas;
}

}  // namespace

// The returned pointer points into the static hash, which is never changed after it is built, so
// it stays usable for the rest of the program.
const ColumnaTabla* buscarColumnaTabla(const QString& tabla, const QString& columna)
{
    // A function-local static is initialised once, on the first call, and C++ guarantees that
    // initialisation is not run twice even when threads call at the same time.
    static const QHash<QString, ColumnaTabla> columnas = leerTablas();
    const auto it = columnas.constFind(clave(tabla, columna));
    // An unknown table or column gives null, not a default column.
    return it == columnas.constEnd() ? nullptr : &it.value();
}
