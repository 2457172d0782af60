// Builds the installation's record files at build time:
//
//   quillane-instalacion ficha-en-blanco <carpeta de datos> <archivo>
//       writes the blank-record archive: every table of the record, the
//       reference rows of <carpeta de datos>/<Tabla>.tsv, the single teacher
//       with its address, and the integrity code.
//   quillane-instalacion ficha-del-sistema <archivo> <carpeta>
//       extracts the blank-record archive into the system record folder, but
//       only when that folder does not exist: a rebuild must never touch a
//       record the teacher may already have filled in.

#include "EsquemaFicha.h"
#include "FCheckSum.h"
#include "FContenedor.h"
#include "NxDatabase.h"
#include "errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

struct EGenerador : EError {
    using EError::EError;
};

// One reference table source: a header of column names, then one row per
// line, fields separated by tabs (format in datos/README.md).
struct FuenteTabla {
    QStringList columnas;
    QList<QStringList> filas;
};

FuenteTabla leerFuente(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw EGenerador(QStringLiteral("No se pudo leer %1").arg(ruta));
    QStringList lineas = QString::fromUtf8(archivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lineas.isEmpty())
        throw EGenerador(QStringLiteral("%1 no tiene encabezado").arg(ruta));
    FuenteTabla fuente;
    fuente.columnas = lineas.takeFirst().split(QLatin1Char('\t'));
    for (const QString& linea : lineas) {
        const QStringList campos = linea.split(QLatin1Char('\t'));
        if (campos.size() != fuente.columnas.size())
            throw EGenerador(QStringLiteral("%1: la fila \"%2\" no tiene %3 campos").arg(ruta, linea).arg(fuente.columnas.size()));
        fuente.filas << campos;
    }
    return fuente;
}

QVariant valorDeCampo(const DefinicionColumna& columna, const QString& texto, const QString& origen)
{
    if (columna.tipo != TipoColumna::Entero)
        return texto;
    bool valido = false;
    const int valor = texto.toInt(&valido);
    if (!valido)
        throw EGenerador(QStringLiteral("%1: \"%2\" no es un entero (%3)").arg(origen, texto, columna.nombre));
    return valor;
}

void cargarReferencia(NxDatabase& db, const DefinicionTabla& tabla, const QString& ruta)
{
    const FuenteTabla fuente = leerFuente(ruta);
    QStringList parametros;
    std::vector<const DefinicionColumna*> columnas;
    for (const QString& nombre : fuente.columnas) {
        const DefinicionColumna* columna = buscarColumnaDeFicha(tabla.nombre, nombre);
        if (!columna)
            throw EGenerador(QStringLiteral("%1: la tabla %2 no tiene la columna %3").arg(ruta, tabla.nombre, nombre));
        columnas.push_back(columna);
        parametros << QLatin1Char(':') + nombre;
    }
    const QString insercion = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(tabla.nombre, fuente.columnas.join(QStringLiteral(", ")),
                                       parametros.join(QStringLiteral(", ")));
    for (const QStringList& fila : fuente.filas) {
        QVariantMap valores;
        for (std::size_t i = 0; i < columnas.size(); ++i)
            valores.insert(columnas[i]->nombre, valorDeCampo(*columnas[i], fila[int(i)], ruta));
        db.execute(insercion, valores);
    }
}

// The record has exactly one teacher and one address; the program only
// ever updates them. The teacher's yes/no answers start as "no".
void agregarDocente(NxDatabase& db)
{
    db.execute(QStringLiteral("INSERT INTO Domicilios (idDomicilios) VALUES (1)"));
    db.execute(QStringLiteral(
        "INSERT INTO Docentes (idDocentes, idDomicilios, idTiposTitulo, InvestigacionIncentivos, "
        "InvestigacionCONICET, InvestigacionOtro, DesempenioNoAcademico, CarreraFormacionDocente) "
        "VALUES (1, 1, 0, 0, 0, 0, 0, 0)"));
}

void generarFichaEnBlanco(const QString& carpetaDatos, const QString& archivo)
{
    QTemporaryDir trabajo;
    if (!trabajo.isValid())
        throw EGenerador(QStringLiteral("No se pudo crear una carpeta temporal"));
    const QString carpeta = trabajo.filePath(QStringLiteral("ficha"));
    crearCarpetaDeFicha(carpeta);

    const QStringList fuentes = QDir(carpetaDatos).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    if (fuentes.isEmpty())
        throw EGenerador(QStringLiteral("No hay datos de referencia en %1").arg(carpetaDatos));
    {
        NxDatabase db;
        db.setFolder(carpeta);
        db.connect();
        db.startTransaction();
        for (const QString& fuente : fuentes) {
            const QString nombre = QFileInfo(fuente).completeBaseName();
            const DefinicionTabla* tabla = buscarTablaDeFicha(nombre);
            if (!tabla || tabla->clase != ClaseTabla::Referencia)
                throw EGenerador(QStringLiteral("%1 no es una tabla de referencia").arg(fuente));
            cargarReferencia(db, *tabla, QDir(carpetaDatos).filePath(fuente));
        }
        agregarDocente(db);
        db.commit();
        db.disconnect();
    }
    cfGenerarCheckSum(carpeta);
    cfComprimir(carpeta + QStringLiteral("/*.nx1"), archivo);
}

void extraerFichaDelSistema(const QString& archivo, const QString& carpeta)
{
    if (QFileInfo::exists(carpeta))
        return;
    // Extracted beside the target and renamed into place, so an interrupted
    // build never leaves a half-filled system record that a later build
    // would then keep.
    const QString preparacion = carpeta + QStringLiteral(".nueva");
    QDir(preparacion).removeRecursively();
    cfDescomprimir(archivo, preparacion);
    cfComprobarCheckSum(preparacion);
    if (!QDir().rename(preparacion, carpeta))
        throw EGenerador(QStringLiteral("No se pudo crear %1").arg(carpeta));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QTextStream errores(stderr);
    const QStringList argumentos = QCoreApplication::arguments().mid(1);
    try {
        if (argumentos.size() == 3 && argumentos[0] == QLatin1String("ficha-en-blanco")) {
            generarFichaEnBlanco(argumentos[1], argumentos[2]);
            return 0;
        }
        if (argumentos.size() == 3 && argumentos[0] == QLatin1String("ficha-del-sistema")) {
            extraerFichaDelSistema(argumentos[1], argumentos[2]);
            return 0;
        }
        errores << "Uso: quillane-instalacion ficha-en-blanco <carpeta de datos> <archivo>\n"
                   "     quillane-instalacion ficha-del-sistema <archivo> <carpeta>\n";
        return 2;
    } catch (const EError& e) {
        errores << e.mensaje() << '\n';
        return 1;
    }
}
