/*
 * Reads an old record file and writes its data into the record that a TdmQuillane module holds.
 * The module keeps one TTablaTDB for each name in TablasAnteriores. AsignarArchivo clears them and
 * points them at a path, AbrirTablas opens the file once and then each table, and CerrarTablas
 * drops every table and the file. The lookup functions turn the old free text into ids of the new
 * lists, either from fixed tables or from the destination's memory queries.
 * cfImportarFichaAnterior runs Convertir on a module that lives only for that call and turns any
 * std::exception into a logged message and an abort.
 */
#include "dmFichaTDB.h"

#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "errors.h"
#include "user_interaction.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Added in front of each old table name to form its component name; Tabla adds it when it is
// missing and AsignarArchivo strips it again.
const QString kPrefijoComponente = QStringLiteral("TYT");
const QString kRegistro = QStringLiteral("dmFichaTDB.");

// First row of a list whose text column starts with the text, letter case
// ignored; 1000 ("other") when none does. An empty text matches the first row.
int porPrefijo(TnxMemQuery& lista, const QString& columnaTexto, const QString& columnaId, const QString& texto)
{
    // The list is opened on the first lookup, so a closed query is read before it is scanned.
    if (!lista.isActive())
        lista.open();
    const int columna = lista.fieldByName(columnaTexto).index();
    const int id = lista.fieldByName(columnaId).index();
    // Rows are scanned in query order and the first prefix match wins; an empty list always falls
    // through to 1000.
    for (int fila = 0; fila < lista.recordCount(); ++fila)
        if (lista.valueAt(fila, columna).toString().startsWith(texto, Qt::CaseInsensitive))
            return lista.valueAt(fila, id).toInt();
    return 1000;
}

// The first of the words that the text contains, in the order given.
int primeraCoincidencia(const QString& texto, std::initializer_list<std::pair<const char*, int>> palabras, int siNo)
{
    // The order matters because matching is by substring: "doctor y magister" gives 4 in
    // ObtenerTipoTitulo because "doctor" is checked before "magíster".
    for (const auto& [palabra, valor] : palabras)
        if (texto.contains(QString::fromUtf8(palabra)))
            return valor;
    return siNo;
}

// Compares the whole text exactly and with letter case; callers lower-case it first.
int porIgualdad(const QString& texto, std::initializer_list<std::pair<const char*, int>> textos, int siNo)
{
    for (const auto& [candidato, valor] : textos)
        if (texto == QString::fromUtf8(candidato))
            return valor;
    return siNo;
}

}  // namespace

// Only ASCII capitals move down by 32, so "CÓRDOBA" becomes "cÓrdoba". That result does not equal
// "córdoba" in ObtenerProvincia, which then returns 1.
QString MinusculasAZ(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return resultado;
}

// ------------------------------------------------------------ the module

const QStringList& TdmFichaTDB::TablasAnteriores()
{
    // Built once on the first call; the constructor creates the components in this order, and
    // AbrirTablas opens them in the same order.
    static const QStringList tablas = {
        "QDocentes", "TitulosGrado", "TitulosPosgrado", "CargosAcadActualidad", "CargosAcadPasado",
        "CargosAcadGestion", "CargosNoAcadActualidad", "CargosNoAcadPasado", "AdscripcionesOrganismos",
        "ProyectosInvestigacion", "PublicacionesRevistasCAZK", "PublicacionesRevistasSAZK",
        "PublicacionesTrabajosZK", "PublicacionesLibrosCapZK", "PublicacionesLibrosZK", "ProductosNPZK",
        "ProductosPZK", "ReunionesCientificas", "ExperienciasEvaluacion", "Disciplinas", "Subdisciplinas",
    };
    return tablas;
}

const QStringList& TdmFichaTDB::ConsultasDestino()
{
    static const QStringList consultas = {
        "nxqDocentes", "nxqTitulosGrado", "nxqTitulosPosgrado", "nxqCargosDocentesActual",
        "nxqCargosDocentesActividadesGrado", "nxqCargosDocentesPasado", "nxqCargosDocentesGestion",
        "nxqCargosDocentesNoAcademicoActual", "nxqCargosDocentesHospitalarioActual",
        "nxqCargosDocentesNoAcademicoPasado", "nxqAntecedentesInvestigacion", "nxqProyectosInvestigacion",
        "nxqPublicacionesRevistasConArbitrajeD", "nxqPublicacionesRevistasSinArbitrajeD", "nxqPublicacionesTrabajosD",
        "nxqPublicacionesLibrosCapD", "nxqPublicacionesLibrosD", "nxqProductosNoProtegidosD",
        "nxqProductosProtegidosD", "nxqReunionesCientificas", "nxqExperienciasEvaluacion",
        "nxqVinculacionCarrerasPosgrado",
    };
    return consultas;
}

// "a.b.tdb" keeps "a.b." and gets "ql06". For "c:\x.y\ficha" the last point lies in a folder, so
// punto <= barra and ".ql06" is appended. An empty path gives ".ql06".
QString TdmFichaTDB::ArchivoConvertido(const QString& anterior)
{
    // Only a point of the file's own name counts, not one of its folders.
    const qsizetype barra = std::max(anterior.lastIndexOf(QLatin1Char('/')), anterior.lastIndexOf(QLatin1Char('\\')));
    const qsizetype punto = anterior.lastIndexOf(QLatin1Char('.'));
    if (punto <= barra)
        return anterior + QStringLiteral(".ql06");
    return anterior.left(punto + 1) + QStringLiteral("ql06");
}

TdmFichaTDB::TdmFichaTDB(TdmQuillane& destino, QObject* parent) : QObject(parent), destino_(destino)
{
    setObjectName(QStringLiteral("dmFichaTDB"));
    for (const QString& tabla : TablasAnteriores())
        tablas_.push_back(std::make_unique<TTablaTDB>(kPrefijoComponente + tabla));
}

TdmFichaTDB::~TdmFichaTDB() = default;

// Both "QDocentes" and "TYTQDocentes" find the same component. The prefix test is case-sensitive,
// so "tytQDocentes" gets a second prefix, matches nothing and throws.
TTablaTDB& TdmFichaTDB::Tabla(const QString& nombre)
{
    const QString componente = nombre.startsWith(kPrefijoComponente) ? nombre : kPrefijoComponente + nombre;
    for (const auto& tabla : tablas_)
        if (tabla->Nombre.compare(componente, Qt::CaseInsensitive) == 0)
            return *tabla;
    throw EError(QStringLiteral("El módulo de la ficha anterior no tiene la tabla %1.").arg(nombre));
}

void TdmFichaTDB::AsignarArchivo(const QString& archivo)
{
    // Data of the previous file is dropped before the path changes; the new file is only opened by
    // AbrirTablas.
    for (const auto& tabla : tablas_)
        tabla->Datos.reset();
    archivo_.reset();
    rutaArchivo_ = archivo;
    // The table name at run time is the component name without "TYT".
    for (const auto& tabla : tablas_)
        tabla->NombreTabla = tabla->Nombre.mid(kPrefijoComponente.size());
}

void TdmFichaTDB::AbrirTablas()
{
    // The file is opened once and reused until CerrarTablas or AsignarArchivo resets it.
    if (!archivo_)
        archivo_ = TinyDbFile::open(rutaArchivo_);
    // Tables that are already active are skipped, so a master that another table opened earlier is
    // not read again.
    const auto abrir = [this](TTablaTDB& tabla) {
        if (!tabla.Activa())
            tabla.Datos = archivo_->table(tabla.NombreTabla);
    };
    for (const auto& tabla : tablas_) {
        if (tabla->Activa())
            continue;
        // A master is opened before the table that names it; an unknown master name throws through
        // Tabla.
        if (!tabla->Maestro.isEmpty()) {
            cfRegistrar(kRegistro + QStringLiteral("AbrirTablas: Abriendo la tabla maestra ") + tabla->Maestro);
            abrir(Tabla(tabla->Maestro));
        }
        cfRegistrar(kRegistro + QStringLiteral("AbrirTablas: Abriendo la tabla ") + tabla->Nombre);
        abrir(*tabla);
    }
}

void TdmFichaTDB::CerrarTablas()
{
    cfRegistrar(kRegistro + QStringLiteral("CerrarTablas: Cerrando todas las tablas"));
    for (const auto& tabla : tablas_)
        tabla->Datos.reset();
    archivo_.reset();
}

// ------------------------------------------------------------ lookups

int TdmFichaTDB::ObtenerProvincia(const QString& texto)
{
    // Index i maps to id i + 2, so "catamarca" gives 2 and "ciudad de buenos aires" gives 24. The
    // text must equal an entry after MinusculasAZ.
    static const std::array<const char*, 23> provincias = {
        "catamarca", "chaco", "chubut", "córdoba", "corrientes", "entre ríos", "formosa", "jujuy",
        "la pampa", "la rioja", "mendoza", "misiones", "neuquén", "río negro", "salta", "san juan",
        "san luis", "santa cruz", "santa fe", "santiago del estero", "tierra del fuego", "tucumán",
        "ciudad de buenos aires",
    };
    const QString buscada = MinusculasAZ(texto);
    for (std::size_t i = 0; i < provincias.size(); ++i)
        if (buscada == QString::fromUtf8(provincias[i]))
            return static_cast<int>(i) + 2;
    return 1;  // Buenos Aires province and anything unknown
}

// The match is exact and case-sensitive; "interino" or an empty text falls to 1.
int TdmFichaTDB::ObtenerSituacionCargo(const QString& texto)
{
    if (texto == QLatin1String("Interino"))
        return 2;
    if (texto == QLatin1String("Contratado"))
        return 3;
    if (texto == QLatin1String("Otro"))
        return 1000;
    return 1;
}

int TdmFichaTDB::ObtenerTipoTitulo(const QString& texto)
{
    // The text is lower-cased and searched by substring. "Dr. en Química" hits "dr." and gives 4,
    // while "Lic. en Física" hits no word and gives 2.
    return primeraCoincidencia(texto.toLower(),
                               {{"doctor", 4}, {"magíster", 3}, {"magister", 3}, {"master", 3}, {"dr.", 4},
                                {"mag.", 3}, {"doct", 4}, {"dra.", 4}, {"phd.", 4}, {"maest", 3}, {"m.a.", 3}},
                               2);
}

int TdmFichaTDB::ObtenerCategoriaCONICET(const QString& texto)
{
    // "Investigador Adjunto" contains "adjunt" and gives 4; a text with none of these words gives
    // 5.
    return primeraCoincidencia(texto.toLower(),
                               {{"superior", 1}, {"principal", 2}, {"pcipal", 2}, {"independiente", 3},
                                {"adjunt", 4}, {"apoyo", 6}, {"indep", 3}, {"adj", 4}, {"sup.", 1}},
                               5);
}

int TdmFichaTDB::ObtenerTipoExperiencia(const QString& texto)
{
    // The whole lower-cased text must equal an entry; any other text gives 1.
    return porIgualdad(texto.toLower(),
                       {{"tesis", 2},
                        {"comité editorial (arbitraje, arbitraje internacional)", 3},
                        {"evaluación de proyectos", 4},
                        {"becas", 5},
                        {"evaluación institucional", 6},
                        {"evaluación de carreras de grado y/o de posgrado", 7},
                        {"acreditación", 8},
                        {"otros", 1000}},
                       1);
}

// Returns the id of the first institution whose name starts with the text, or 1000 when none does.
int TdmFichaTDB::ObtenerInstitucion(const QString& texto) const
{
    return porPrefijo(destino_.consulta(QStringLiteral("nxqInstitucionesUniversitarias")),
                      QStringLiteral("InstitucionUniversitaria"), QStringLiteral("idInstitucionesUniversitarias"),
                      texto);
}

int TdmFichaTDB::ObtenerDisciplina(const QString& texto) const
{
    return porPrefijo(destino_.consulta(QStringLiteral("nxqDisciplinas")), QStringLiteral("Disciplina"),
                      QStringLiteral("idDisciplinas"), texto);
}

int TdmFichaTDB::ObtenerTipoParticipacion(const QString& texto) const
{
    // The rows of the list are tried first, by case-insensitive equality; the fixed table is used
    // only when no row matches.
    const QString buscado = texto.toLower();
    TnxMemQuery& tipos = destino_.consulta(QStringLiteral("nxqTiposParticipacion"));
    if (!tipos.isActive())
        tipos.open();
    const int columna = tipos.fieldByName(QStringLiteral("TipoParticipacion")).index();
    const int id = tipos.fieldByName(QStringLiteral("idTiposParticipacion")).index();
    for (int fila = 0; fila < tipos.recordCount(); ++fila)
        if (tipos.valueAt(fila, columna).toString().compare(buscado, Qt::CaseInsensitive) == 0)
            return tipos.valueAt(fila, id).toInt();
    return porIgualdad(buscado,
                       {{"exposición", 2},
                        {"panelista", 3},
                        {"conferencista invitado", 4},
                        {"moderación", 5},
                        {"redacción de memorias", 6},
                        {"evaluación y selección de trabajos", 7},
                        {"organización y coordinación", 8},
                        {"dirección", 9},
                        {"otra", 1000}},
                       1);
}

// Only the first separator of this order that occurs is passed to cfSeparar. In "a, b-c" that is
// ',' even though '-' also occurs. A text with none of them gives an empty list, not a one-item
// list.
QStringList TdmFichaTDB::SepararActividades(const QString& actividades)
{
    for (const QChar separador : {QChar(u','), QChar(u'-'), QChar(u'\r'), QChar(u'/'), QChar(u';')})
        if (actividades.contains(separador))
            return cfSeparar(actividades, separador);
    return {};
}

qint64 TdmFichaTDB::HorasSemanales(qint64 horas, qint64 semanas)
{
    // Zero weeks gives 0 instead of dividing by zero.
    if (semanas == 0)
        return 0;
    // Nearest integer with halves to the even neighbour (the default rounding
    // mode of the floating-point unit, as the old program used).
    return static_cast<qint64>(std::nearbyint(static_cast<double>(horas) / static_cast<double>(semanas)));
}

// ------------------------------------------------------------ import

void cfImportarFichaAnterior(TdmQuillane& modulo, const QString& archivo, const QString& carpeta,
                             const TProgreso& progreso)
{
    cfRegistrar(QStringLiteral("dmFichaTDB.cfImportarFichaAnterior: %1 en %2").arg(archivo, carpeta));
    // The module is a local, so its tables and file are freed when this function returns or
    // throws.
    TdmFichaTDB anterior(modulo);
    try {
        anterior.Convertir(archivo, progreso);
    } catch (const std::exception& e) {
        // EError supplies its own message, and other standard exceptions use what(); anything not
        // derived from std::exception is not caught here.
        const EError* error = dynamic_cast<const EError*>(&e);
        cfRegistrar(QStringLiteral("dmFichaTDB.cfImportarFichaAnterior: ") +
                    (error ? error->mensaje() : QString::fromUtf8(e.what())));
        showMessage(QStringLiteral("No se pudo importar la ficha. Es posible que esté corrupta. Ante cualquier "
                                   "duda, contáctese con el Soporte Técnico para mayor información."),
                    QStringLiteral("Error"), MessageIcon::Error);
        // The user has already seen the message, so the failure goes on as ESilentAbort.
        throw ESilentAbort();
    }
}
