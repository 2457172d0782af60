/*
 * Defines the tables of a record folder and turns them into SQLite statements; record tables and
 * reference lists each take an integer key "id" plus the table name as their first column.
 * definicionColumna gives each column a CHECK constraint for text length, 0/1 booleans or the date
 * digit pattern, and sentenciasCrearTabla adds the autoincrement key and the indexes.
 * crearCarpetaDeFicha writes one ".nx1" file per table into a folder that holds none of them yet,
 * and removes every file it wrote if one fails. Lookups by table or column name search the same
 * list, which tablasDeFicha builds once.
 */
#include "EsquemaFicha.h"

#include "GeneracionFicha.h"

#include "NxSqlite.h"
#include "errors.h"
#include "same_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr TipoColumna E = TipoColumna::Entero;
constexpr TipoColumna T = TipoColumna::Texto;
constexpr TipoColumna B = TipoColumna::Booleano;
constexpr TipoColumna F = TipoColumna::Fecha;

// A table whose key "id" + name comes before the columns given.
DefinicionTabla conClave(const char* nombre, ClaseTabla clase, std::vector<DefinicionColumna> columnas,
                      QStringList indices)
{
    // Example: "Titulos" gets "idTitulos" as an integer column at index 0, ahead of idDocentes;
    // sentenciasCrearTabla relies on the key being that first column when it skips it.
    const QString nombreTabla = QLatin1String(nombre);
    columnas.insert(columnas.begin(), DefinicionColumna{QStringLiteral("id") + nombreTabla, E});
    return DefinicionTabla{nombreTabla, clase, std::move(columnas), std::move(indices)};
}

std::vector<DefinicionTabla> definiciones()
{
    // Record tables come first and reference lists after, and crearCarpetaDeFicha writes the files
    // in this same order; the names listed last for each table become CREATE INDEX statements on
    // those columns.
    const ClaseTabla ficha = ClaseTabla::Ficha;
    const ClaseTabla referencia = ClaseTabla::Referencia;
    // The third value of a text column is its longest length in characters, used in VARCHAR and
    // enforced by a CHECK; integer, boolean and date columns give none.
    return {
        conClave("Docentes", ficha,
         {{"idCarreras", E}, {"Apellido", T, 35}, {"Nombre", T, 40}, {"TipoDocumento", T, 30},
          {"NumeroDocumento", E}, {"Cuit", T, 13}, {"Sexo", T, 9}, {"FechaNacimiento", F},
          {"idDisciplinas", E}, {"idSubdisciplinas", E}, {"Especialidad", T, 80},
          {"TesisDoctsConcluidas", E}, {"TesisMasterActuales", E}, {"TesisDoctsActuales", E},
          {"TesisMasterConcluidas", E}, {"OtraInformacion", T, 1000}, {"idDomicilios", E},
          {"InvestigacionIncentivos", B}, {"idCategoriasIncentivos", E}, {"InvestigacionCONICET", B},
          {"idCategoriasCONICET", E}, {"InvestigacionOtro", B}, {"OtraDisciplina", T, 80},
          {"OtraSubdisciplina", T, 80}, {"SaludActualInstitucion", T, 100}, {"SaludActualServicio", T, 100},
          {"SaludActualCargo", T, 100}, {"AnioDesignacion", T, 4}, {"DesempenioNoAcademico", B},
          {"idTiposTitulo", E}, {"TesinasTPConcluidas", E}, {"CarreraFormacionDocente", B},
          {"TesinasTPActuales", E}, {"ExperienciaEducacionDistancia", T, 1100}},
         {}),
        conClave("Domicilios", ficha,
         {{"Calle", T, 55}, {"Numero", T, 5}, {"Piso", T, 5}, {"Departamento", T, 5}, {"Localidad", T, 40},
          {"CodigoPostal", T, 8}, {"Telefono", T, 40}, {"Pais", T, 40}, {"Fax", T, 40},
          {"CorreoElectronico", T, 40}, {"idProvincias", E}},
         {}),
        conClave("Titulos", ficha,
         {{"idDocentes", E}, {"idTiposTitulo", E}, {"Titulo", T, 160}, {"idInstitucionesUniversitarias", E},
          {"OtraInstitucion", T, 100}, {"Pais", T, 40}, {"AnioObtencion", T, 4}},
         {"idDocentes"}),
        conClave("CargosDocentes", ficha,
         {{"idDocentes", E}, {"idTiposCargo", E}, {"idInstitucionesUniversitarias", E},
          {"OtraInstitucion", T, 100}, {"Facultad", T, 100}, {"Departamento", T, 100}, {"Catedra", T, 100},
          {"Cargo", T, 50}, {"idSituacionesCargoDocente", E}, {"OtraSituacion", T, 30}, {"FechaInicio", F},
          {"FechaFinalizacion", F}, {"Actual", B}, {"AreaDesempenio", T, 162}, {"HsRelojSemanales", E},
          {"CantSemanasAnuales", E}, {"AnioInicio", E}, {"idDisciplinas", E}, {"idSubdisciplinas", E},
          {"OtraDisciplina", T, 80}, {"OtraSubdisciplina", T, 80}, {"idTiposDesignacion", E},
          {"FuncionesResponsabilidades", T, 1000}, {"Servicio", T, 100}},
         {"idDocentes"}),
        conClave("CargosActividadesGrado", ficha,
         {{"idCargosDocentes", E}, {"idNivelesEducativos", E}, {"ActividadCurricular", T, 100},
          {"Carreras", T, 1600}, {"PlanEstudios", T, 4}, {"AntiguedadFuncion", E}},
         {"idCargosDocentes"}),
        conClave("VinculacionCarrerasPosgrado", ficha,
         {{"idCarreras", E}, {"idDocentes", E}, {"idCargosDocentes", E}, {"Carrera", T, 100},
          {"ResideLugarDictado", B}, {"VinculacionEstable", B}, {"CuerpoTutores", B}, {"Director", B},
          {"MiembroComiteAcademico", B}, {"FechaDesignacion", F}, {"ServicioHospitalario", B},
          {"DirectorHospitalario", B}, {"SupervisionAlumnosHospitalario", B}, {"HsDocencia", E},
          {"HsInvestigacion", E}, {"HsGestion", E}, {"HsDireccionTesis", E}, {"HsTutor", E},
          {"HsOtrasActividades", E}, {"SemanasDocencia", E}, {"SemanasInvestigacion", E},
          {"SemanasGestion", E}, {"SemanasDireccionTesis", E}, {"SemanasTutor", E},
          {"SemanasOtrasActividades", E}, {"DescripcionActividades", T, 1100}, {"AntiguedadAnios", E},
          {"ActividadesCurriculares", T, 1600}, {"ModalidadDictado", B}},
         {"idDocentes", "idCargosDocentes"}),
        conClave("CarreraFormacionDocente", ficha,
         {{"idDocentes", E}, {"idInstitucionesUniversitarias", E}, {"OtraInstitucion", T, 100},
          {"UnidadAcademica", T, 100}, {"Titulo", T, 160}, {"AnioObtencion", T, 4}, {"DuracionCarrera", E}},
         {"idDocentes"}),
        conClave("AntecedentesInvestigacion", ficha,
         {{"idDocentes", E}, {"Institucion", T, 100}, {"Categoria", T, 30}},
         {"idDocentes"}),
        conClave("ProyectosInvestigacion", ficha,
         {{"idDocentes", E}, {"TituloProyecto", T, 150}, {"InstitucionSede", T, 100},
          {"InstitucionFinanciadora", T, 100}, {"InstitucionEvaluadora", T, 100}, {"FechaInicio", F},
          {"FechaFinalizacion", F}, {"CaracterParticipacion", T, 30}, {"Resultados", T, 750}},
         {"idDocentes"}),
        conClave("Publicaciones", ficha,
         {{"idDocentes", E}, {"idTiposPublicacion", E}, {"Autores", T, 200}, {"AnioPublicacion", T, 4},
          {"Publicacion", T, 200}, {"Expuesto", T, 500}, {"Volumen", T, 3}, {"Editores", T, 200},
          {"Editorial", T, 100}, {"LugarImpresion", T, 50}, {"Paginas", T, 9}, {"LugarRealizacion", T, 50},
          {"PalabrasClave", T, 100}},
         {"idDocentes"}),
        conClave("Productos", ficha,
         {{"idDocentes", E}, {"Protegido", B}, {"Producto", T, 200}, {"Titular", T, 100},
          {"FechaSolicitud", F}, {"FechaOtorgamiento", F}, {"Descripcion", T, 500}},
         {"idDocentes"}),
        conClave("ReunionesCientificas", ficha,
         {{"idDocentes", E}, {"ReunionCientifica", T, 200}, {"idTiposParticipacion", E},
          {"OtroTipoParticipacion", T, 80}, {"Evento", T, 300}, {"Lugar", T, 70}, {"Fecha", F}},
         {"idDocentes"}),
        conClave("ExperienciasEvaluacion", ficha,
         {{"idDocentes", E}, {"idTiposExperienciaDocente", E}, {"OtroTipoExperienciaDocente", T, 50},
          {"InstitucionConvocante", T, 100}, {"Lugar", T, 70}, {"Fecha", F}},
         {"idDocentes"}),

        conClave("CategoriasCONICET", referencia, {{"CategoriaCONICET", T, 30}}, {}),
        conClave("CategoriasIncentivos", referencia, {{"CategoriaIncentivos", T, 30}}, {}),
        conClave("Provincias", referencia, {{"Provincia", T, 35}}, {}),
        conClave("TiposExperienciaDocente", referencia, {{"TipoExperienciaDocente", T, 70}}, {}),
        conClave("TiposParticipacion", referencia, {{"TipoParticipacion", T, 50}}, {}),
        conClave("AreasDisciplinarias", referencia, {{"AreaDisciplinaria", T, 80}}, {}),
        conClave("Disciplinas", referencia, {{"Disciplina", T, 80}, {"idAreasDisciplinarias", E}}, {}),
        conClave("Subdisciplinas", referencia, {{"idDisciplinas", E}, {"Subdisciplina", T, 80}}, {"idDisciplinas"}),
        conClave("InstitucionesUniversitarias", referencia, {{"InstitucionUniversitaria", T, 100}}, {}),
        conClave("TiposTitulo", referencia, {{"TipoTitulo", T, 20}}, {}),
        conClave("SituacionesCargoDocente", referencia, {{"SituacionCargoDocente", T, 30}}, {}),
        conClave("TiposDesignacion", referencia, {{"TipoDesignacion", T, 20}}, {}),
        conClave("TiposPublicacion", referencia, {{"TipoPublicacion", T, 30}}, {}),
    };
}

// Every table, column, index and constraint name in the generated SQL goes through
// nxQuoteIdentifier here.
QString q(const QString& identificador)
{
    return QString::fromStdString(nxQuoteIdentifier(identificador));
}

// Column definition with the check that keeps the storage rules.
QString definicionColumna(const DefinicionTabla& tabla, const DefinicionColumna& columna)
{
    const QString& nombre = columna.nombre;
    // The rule text names table and column, so the constraint name alone tells which value broke
    // which rule; SQLite names the constraint when a CHECK fails.
    const QString regla = QStringLiteral("%1.%2").arg(tabla.nombre, nombre);
    switch (columna.tipo) {
    case TipoColumna::Entero:
        return q(nombre) + QStringLiteral(" INTEGER");
    // Example: Docentes.Apellido, text of 35, gives Apellido VARCHAR(35) CONSTRAINT
    // "Docentes.Apellido: a lo sumo 35 caracteres" CHECK (length(Apellido) <= 35), each name
    // quoted by q. Every %1 in the pattern is replaced, so the column name appears in both places.
    case TipoColumna::Texto:
        return QStringLiteral("%1 VARCHAR(%2) CONSTRAINT %3 CHECK (length(%1) <= %2)")
            .arg(q(nombre))
            .arg(columna.longitud)
            .arg(q(QStringLiteral("%1: a lo sumo %2 caracteres").arg(regla).arg(columna.longitud)));
    // In SQLite a NULL passes a CHECK, so none of these checks makes a column required; a boolean
    // is stored as 0 or 1.
    case TipoColumna::Booleano:
        return QStringLiteral("%1 BOOLEAN CONSTRAINT %2 CHECK (%1 IN (0, 1))")
            .arg(q(nombre), q(QStringLiteral("%1: solo 0 o 1").arg(regla)));
    // The GLOB checks only the shape, four, two and two digits joined by hyphens, and not whether
    // month and day are in range.
    case TipoColumna::Fecha:
        return QStringLiteral("%1 DATE CONSTRAINT %2 CHECK (%1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')")
            .arg(q(nombre), q(QStringLiteral("%1: fecha AAAA-MM-DD").arg(regla)));
    }
    // Reached only for a value outside the four TipoColumna cases; the column then gets no
    // declared type and no check.
    return q(nombre);
}

// Writes one table file; answers false (and the reason) on failure.
bool crearArchivoDeTabla(const QString& ruta, const DefinicionTabla& tabla, QString& error)
{
    sqlite3* raw = nullptr;
    // sqlite3_open_v2 can hand back a handle even when it fails, so db owns the handle before rc
    // is checked, and the handle's message, when there is one, is preferred to the generic text
    // for rc.
    const int rc = sqlite3_open_v2(ruta.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
    NxConnectionPtr db(raw);
    if (rc != SQLITE_OK) {
        error = QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return false;
    }
    // A file that fails half made is removed, so it needs no journal while
    // it is written; it is flushed to disk once, complete, at the end.
    QString sql = QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;");
    // One script creates the table and its indexes inside a single transaction, each statement
    // ended by a semicolon for sqlite3_exec; afterwards the connection is set back to the DELETE
    // journal mode.
    for (const QString& sentencia : sentenciasCrearTabla(tabla))
        sql += sentencia + QLatin1Char(';');
    sql += QStringLiteral("COMMIT; PRAGMA journal_mode=DELETE;");
    if (sqlite3_exec(db.get(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db.get()));
        return false;
    }
    // The connection is closed before the file is opened again, so the flush below covers
    // everything it wrote.
    db.reset();
    QFile archivo(ruta);
    // With synchronous=OFF the writes were not flushed, so this single fsync is where the complete
    // file reaches the disk; a failure here counts as a failure of the table.
    if (!archivo.open(QIODevice::ReadWrite) || ::fsync(archivo.handle()) != 0) {
        error = archivo.errorString();
        return false;
    }
    return true;
}

}  // namespace

const std::vector<DefinicionTabla>& tablasDeFicha()
{
    // Built on the first call and kept for the rest of the run; C++ runs this first initialisation
    // only once, even with several threads.
    static const std::vector<DefinicionTabla> tablas = definiciones();
    return tablas;
}

namespace {

// The definition named `nombre`, letter case ignored.
template <class Definicion>
const Definicion* buscarPorNombre(const std::vector<Definicion>& definiciones, QStringView nombre)
{
    // The first match in list order wins.
    for (const Definicion& definicion : definiciones)
        if (sameName(definicion.nombre, nombre))
            return &definicion;
    return nullptr;
}

}  // namespace

const DefinicionTabla* buscarTablaDeFicha(QStringView nombre)
{
    return buscarPorNombre(tablasDeFicha(), nombre);
}

const DefinicionColumna* buscarColumnaDeFicha(QStringView tabla, QStringView columna)
{
    const DefinicionTabla* definicion = buscarTablaDeFicha(tabla);
    // Column names include the key, since conClave put it in the column list.
    return definicion ? buscarPorNombre(definicion->columnas, columna) : nullptr;
}

QStringList sentenciasCrearTabla(const DefinicionTabla& tabla)
{
    const QString& nombre = tabla.nombre;
    // The key line comes from clave(), and the loop starts at 1 to skip the key column that
    // conClave placed first, so the key is not defined twice.
    QStringList columnas{q(tabla.clave()) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (std::size_t i = 1; i < tabla.columnas.size(); ++i)
        columnas << definicionColumna(tabla, tabla.columnas[i]);
    QStringList sentencias{QStringLiteral("CREATE TABLE %1 (%2)").arg(q(nombre), columnas.join(QStringLiteral(", ")))};
    for (const QString& columna : tabla.indices) {
        // Index names join table and column with an underscore, for example Titulos_idDocentes.
        sentencias << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                          .arg(q(nombre + QLatin1Char('_') + columna), q(nombre), q(columna));
    }
    return sentencias;
}

void crearCarpetaDeFicha(const QString& carpeta)
{
    const QDir dir(carpeta);
    // An empty name is refused at once; mkpath also succeeds when the folder already exists.
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
        throw EnxDatabaseError(QStringLiteral("No se puede crear la carpeta de ficha \"%1\".").arg(carpeta),
                               EnxDatabaseError::NoSePuedeAbrir);
    // Every file is checked before any is written, so an existing table file is neither
    // overwritten nor removed by a later failure.
    for (const DefinicionTabla& tabla : tablasDeFicha()) {
        const QString ruta = dir.filePath(tabla.nombre + QStringLiteral(".nx1"));
        if (QFileInfo::exists(ruta))
            throw EnxDatabaseError(
                QStringLiteral("La carpeta \"%1\" ya contiene la tabla %2.").arg(carpeta, tabla.nombre),
                EnxDatabaseError::NoSePuedeAbrir);
    }
    QStringList creados;
    for (const DefinicionTabla& tabla : tablasDeFicha()) {
        const QString ruta = dir.filePath(tabla.nombre + QStringLiteral(".nx1"));
        QString error;
        // The path is added before the file is written, so a file that fails half made is removed
        // with the rest.
        creados << ruta;
        if (!crearArchivoDeTabla(ruta, tabla, error)) {
            // All files written by this call are removed; the folder itself stays.
            for (const QString& creado : creados)
                QFile::remove(creado);
            throw EnxDatabaseError(QStringLiteral("No se pudo crear la tabla %1 en \"%2\" (%3).")
                                       .arg(tabla.nombre, carpeta, error),
                                   EnxDatabaseError::NoSePuedeAbrir);
        }
    }
}

bool esTablaDeFicha(const QString& nombre)
{
    return esNombreDeTablaDeFicha(nombre.toStdString());
}

QStringList filtrarTablasDeFicha(const QStringList& nombres)
{
    QStringList tablas;
    // Keeps the order of nombres, duplicates included.
    for (const QString& nombre : nombres)
        if (esTablaDeFicha(nombre))
            tablas << nombre;
    return tablas;
}
