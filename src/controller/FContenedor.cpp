#include "FContenedor.h"

#include "EscritorZip.h"
#include "FalloGeneracion.h"
#include "PunterosZip.h"
#include "FControlador.h"
#include "atomic_file.h"
#include "errors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

const QString kErrorCompresion = QString::fromUtf8(kMensajeErrorCompresion);
const QString kErrorDescompresion =
    QStringLiteral("La operación de descompresión no pudo ser completada. Por favor vuelva a intentarla.");

// The reason of a failure, for the debug log; the user sees the general
// message of the operation, or, when the archive itself is at fault (and
// trying again cannot help), that the file is damaged.
struct FalloContenedor {
    QString razon;
    bool archivoDaniado = false;
};

[[noreturn]] void fallar(const QString& razon)
{
    throw FalloContenedor{razon, false};
}

[[noreturn]] void fallarDaniado(const QString& razon)
{
    throw FalloContenedor{razon, true};
}

QString mensajeArchivoDaniado(const QString& archivo)
{
    return QStringLiteral("El archivo \"%1\" está dañado o no es un archivo de ficha de Quillane: su contenido no "
                          "puede extraerse. Volver a intentar la operación no lo resolverá.")
        .arg(QFileInfo(archivo).fileName());
}

void registrar(const char* funcion, const QString& texto)
{
    cfRegistrar(QStringLiteral("FControlador.%1: %2").arg(QLatin1String(funcion), texto));
}

QString errorDeZip(zip_t* zip)
{
    return QString::fromLocal8Bit(zip_strerror(zip));
}

QString errorDeApertura(int codigo)
{
    zip_error_t error;
    zip_error_init_with_code(&error, codigo);
    const QString texto = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return texto;
}

QString nombreLocal(const QString& ruta)
{
    return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
}

// ---------------------------------------------------------------- writing

// The files named by a mask "folder/pattern". "*.*" means every file, as it
// does in the masks of the record folders made on Windows.
QFileInfoList archivosDeLaMascara(const QString& mascara, const QString& archivoDestino)
{
    const qsizetype corte = std::max(mascara.lastIndexOf(QLatin1Char('/')), mascara.lastIndexOf(QLatin1Char('\\')));
    const QString carpeta = corte < 0 ? QStringLiteral(".") : mascara.left(corte);
    QString patron = mascara.mid(corte + 1);
    if (patron == QLatin1String("*.*"))
        patron = QStringLiteral("*");

    QDir dir(carpeta.isEmpty() ? QStringLiteral("/") : carpeta);
    if (!dir.exists())
        fallar(QStringLiteral("No existe la carpeta ") + carpeta);
    const QString destino = nombreLocal(archivoDestino);
    QFileInfoList archivos;
    QSet<QString> nombres;
    for (const QFileInfo& archivo : dir.entryInfoList({patron}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (nombreLocal(archivo.filePath()) == destino)
            continue;
        // Table names ignore letter case: two such files could not both be
        // read back from the archive.
        if (nombres.contains(archivo.fileName().toLower()))
            fallar(QStringLiteral("Nombres que solo difieren en mayúsculas: ") + archivo.fileName());
        nombres.insert(archivo.fileName().toLower());
        archivos << archivo;
    }
    if (archivos.isEmpty())
        fallar(QStringLiteral("Ningún archivo coincide con ") + mascara);
    return archivos;
}

// Files are compressed on every core (a prepared entry's content made
// there first), then written one after the other as the archive takes them.
void escribirArchivo(const QFileInfoList& archivos, const QString& archivoDestino,
                     const std::vector<TEntradaPreparada>* preparadas = nullptr)
{
    // Every entry in the archive's order: the files, then the prepared ones.
    std::vector<TEntradaZip> todas;
    for (const QFileInfo& archivo : archivos)
        todas.push_back({QFile::encodeName(archivo.filePath()).toStdString(), {}, {}});
    if (preparadas) {
        for (const TEntradaPreparada& entrada : *preparadas) {
            std::function<void(const std::string&)> alTerminar;
            if (entrada.alTerminar)
                alTerminar = [&entrada](const std::string& fallo) { entrada.alTerminar(QString::fromUtf8(fallo)); };
            todas.push_back({QFile::encodeName(entrada.ruta).toStdString(), entrada.preparar, alTerminar,
                             entrada.sinArchivo});
        }
    }
    try {
        escribirArchivoZip(todas, QFile::encodeName(archivoDestino).toStdString(), [] { cfProcesarMensajes(); });
    } catch (const EFalloZip& fallo) {
        fallar(QString::fromUtf8(fallo.what()));
    }
}

// ---------------------------------------------------------------- reading

struct Entrada {
    zip_uint64_t indice;
    QString nombre;
    qint64 tamanio;
    time_t modificado;
};

// A name that can only land in the destination folder itself: no folder
// part in either separator (archives made on Windows use backslashes), no
// drive, not "." or "..".
bool nombreSeguro(const QString& nombre)
{
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        return false;
    for (const QChar c : nombre) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// Links, folders and devices are refused: only plain files belong in a
// record, and a link could lead writes or reads outside the destination.
bool esArchivoComun(zip_t* zip, zip_uint64_t indice)
{
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(zip, indice, 0, &sistema, &atributos) < 0)
        return false;
    if (sistema == ZIP_OPSYS_UNIX) {
        const zip_uint32_t tipo = (atributos >> 16) & S_IFMT;
        return tipo == 0 || tipo == S_IFREG;
    }
    constexpr zip_uint32_t kAtributoCarpetaDos = 0x10;
    return (atributos & kAtributoCarpetaDos) == 0;
}

std::vector<Entrada> leerDirectorio(zip_t* zip)
{
    using namespace limites_contenedor;
    const zip_int64_t cantidad = zip_get_num_entries(zip, 0);
    if (cantidad < 0 || cantidad > kMaximoEntradas)
        fallarDaniado(QStringLiteral("El archivo tiene %1 entradas").arg(cantidad));

    std::vector<Entrada> entradas;
    QSet<QString> nombres;
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(cantidad); ++i) {
        zip_stat_t datos;
        if (zip_stat_index(zip, i, 0, &datos) < 0)
            fallarDaniado(errorDeZip(zip));
        const QString nombre = QString::fromUtf8(datos.name);
        if (!nombreSeguro(nombre))
            fallarDaniado(QStringLiteral("Nombre de entrada no permitido: ") + nombre);
        if (!esArchivoComun(zip, i))
            fallarDaniado(QStringLiteral("La entrada no es un archivo común: ") + nombre);
        // Table names ignore letter case, so two entries that differ only
        // in case would be the same table.
        if (nombres.contains(nombre.toLower()))
            fallarDaniado(QStringLiteral("Entrada repetida: ") + nombre);
        nombres.insert(nombre.toLower());
        if ((datos.valid & ZIP_STAT_ENCRYPTION_METHOD) && datos.encryption_method != ZIP_EM_NONE)
            fallarDaniado(QStringLiteral("Entrada cifrada: ") + nombre);
        if (!(datos.valid & ZIP_STAT_SIZE) || datos.size > static_cast<zip_uint64_t>(kMaximoBytesPorEntrada))
            fallarDaniado(QStringLiteral("Tamaño de entrada fuera de los límites: ") + nombre);
        total += static_cast<qint64>(datos.size);
        if (total > kMaximoBytesTotales)
            fallarDaniado(QStringLiteral("El contenido del archivo excede los límites"));
        const time_t modificado = (datos.valid & ZIP_STAT_MTIME) ? datos.mtime : 0;
        entradas.push_back({i, nombre, static_cast<qint64>(datos.size), modificado});
    }
    return entradas;
}

// Copies one entry out, reading to its end so that libzip checks the CRC,
// and never more bytes than the directory declared.
void extraerEntrada(zip_t* zip, const Entrada& entrada, const QString& ruta)
{
    EntradaZip origen(zip_fopen_index(zip, entrada.indice, 0));
    if (!origen)
        fallarDaniado(entrada.nombre + QStringLiteral(": ") + errorDeZip(zip));
    QFile salida(ruta);
    if (!salida.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fallar(QStringLiteral("No se pudo crear ") + ruta);

    std::vector<char> bloque(64 * 1024);
    qint64 escritos = 0;
    for (;;) {
        const zip_int64_t leidos = zip_fread(origen.get(), bloque.data(), bloque.size());
        if (leidos < 0)
            fallarDaniado(entrada.nombre + QStringLiteral(": ") + QString::fromLocal8Bit(zip_file_strerror(origen.get())));
        if (leidos == 0)
            break;
        escritos += leidos;
        if (escritos > entrada.tamanio)
            fallarDaniado(entrada.nombre + QStringLiteral(": más datos que los declarados"));
        if (salida.write(bloque.data(), leidos) != leidos)
            fallar(QStringLiteral("No se pudo escribir ") + ruta);
        cfProcesarMensajes();
    }
    if (escritos != entrada.tamanio)
        fallarDaniado(entrada.nombre + QStringLiteral(": menos datos que los declarados"));
    if (entrada.modificado > 0)
        salida.setFileTime(QDateTime::fromSecsSinceEpoch(entrada.modificado), QFileDevice::FileModificationTime);
    if (!salida.flush())
        fallar(QStringLiteral("No se pudo escribir ") + ruta);
}

// Moves the verified files into the destination. Each rename replaces a
// file of the same name whatever its permissions; a folder in the way is
// found before anything moves.
void moverADestino(const QString& preparacion, const std::vector<Entrada>& entradas, const QString& destino)
{
    const QDir dirDestino(destino);
    for (const Entrada& entrada : entradas) {
        if (QFileInfo(dirDestino.filePath(entrada.nombre)).isDir())
            fallar(QStringLiteral("Una carpeta ocupa el lugar de ") + entrada.nombre);
    }
    const QDir dirPreparacion(preparacion);
    for (const Entrada& entrada : entradas) {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(dirPreparacion.filePath(entrada.nombre)).constData(),
                                QFile::encodeName(dirDestino.filePath(entrada.nombre)).constData(), error);
        if (error)
            fallar(entrada.nombre + QStringLiteral(": ") + QString::fromLocal8Bit(error.message().c_str()));
    }
}

void extraerArchivo(const QString& archivo, const QString& carpetaDestino)
{
    // libzip's stricter consistency checks are left off: they refuse archives
    // that other ZIP writers produce; the checks below and the CRC suffice.
    int codigo = 0;
    ArchivoZip zip(zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &codigo));
    if (!zip) {
        // A file that could not be read is a failed operation; one that was
        // read and is no archive is damaged.
        if (codigo == ZIP_ER_OPEN || codigo == ZIP_ER_READ || codigo == ZIP_ER_MEMORY || codigo == ZIP_ER_NOENT)
            fallar(errorDeApertura(codigo));
        fallarDaniado(errorDeApertura(codigo));
    }
    const std::vector<Entrada> entradas = leerDirectorio(zip.get());

    const QString destino = nombreLocal(carpetaDestino);
    if (!QDir().mkpath(destino))
        fallar(QStringLiteral("No se pudo crear la carpeta ") + destino);

    // Everything is extracted and verified beside the destination first, so
    // a damaged archive leaves no partial content behind.
    // Its name tells a later run whether the copy that made it still runs.
    temporaries::removeStale(destino);
    QTemporaryDir preparacion(temporaries::patternBeside(destino));
    if (!preparacion.isValid())
        fallar(QStringLiteral("No se pudo crear una carpeta temporal junto a ") + destino);
    for (const Entrada& entrada : entradas)
        extraerEntrada(zip.get(), entrada, preparacion.filePath(entrada.nombre));
    moverADestino(preparacion.path(), entradas, destino);
}

}  // namespace

void cfComprimir(const QString& mascara, const QString& archivo)
{
    registrar("cfComprimir", QStringLiteral("Se comprimirá el origen %1 en el archivo %2").arg(mascara, archivo));
    try {
        escribirArchivo(archivosDeLaMascara(mascara, archivo), archivo);
    } catch (const FalloContenedor& fallo) {
        registrar("cfComprimir", QStringLiteral("Error: ") + fallo.razon);
        throw EError(kErrorCompresion);
    }
}

void cfComprimirPreparado(const std::vector<TEntradaPreparada>& entradas, const QString& archivo)
{
    registrar("cfComprimir", QStringLiteral("Se comprimirán %1 archivos en el archivo %2").arg(entradas.size()).arg(archivo));
    try {
        escribirArchivo({}, archivo, &entradas);
    } catch (const FalloContenedor& f) {
        registrar("cfComprimir", QStringLiteral("Error: ") + f.razon);
        throw EError(kErrorCompresion);
    }
}

void cfDescomprimir(const QString& archivo, const QString& destino)
{
    registrar("cfDescomprimir",
              QStringLiteral("Se descomprimirá el archivo %1 en el destino %2").arg(archivo, destino));
    cfCrearTemporal();
    try {
        extraerArchivo(archivo, destino);
    } catch (const FalloContenedor& fallo) {
        registrar("cfDescomprimir", QStringLiteral("Error: ") + fallo.razon);
        throw EError(fallo.archivoDaniado ? mensajeArchivoDaniado(archivo) : kErrorDescompresion);
    }
}
