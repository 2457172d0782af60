#include "FContenedor.h"

#include "CompresorEntradas.h"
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

const QString kErrorCompresion =
    QStringLiteral("La operación de compresión no pudo ser completada. Por favor vuelva a intentarla.");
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

struct CerrarSinEscribir {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ArchivoZip = std::unique_ptr<zip_t, CerrarSinEscribir>;

struct CerrarEntrada {
    void operator()(zip_file_t* entrada) const { zip_fclose(entrada); }
};
using EntradaZip = std::unique_ptr<zip_file_t, CerrarEntrada>;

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

// An entry whose deflated bytes come from the compressor: the archive
// library copies them as they are, with their size and CRC.
struct FuenteComprimida {
    TCompresorEntradas* compresor;
    int numero;
    struct stat datos {};
    std::size_t leidos = 0;
    bool esperada = false;
    zip_error_t error{};
};

// The permissions a new file does not get.
mode_t mascaraDePermisos()
{
    static const mode_t mascara = [] {
        const mode_t actual = ::umask(0);
        ::umask(actual);
        return actual;
    }();
    return mascara;
}

// Waits (keeping the window painted) for the entry's compression.
bool esperarComprimida(FuenteComprimida& f)
{
    if (f.esperada)
        return true;
    while (!f.compresor->esperar(f.numero, 50))
        cfProcesarMensajes();
    const TEntradaComprimida& entrada = f.compresor->entrada(f.numero);
    if (!entrada.fallo.isEmpty()) {
        zip_error_set(&f.error, ZIP_ER_READ, 0);
        return false;
    }
    if (entrada.sinArchivo) {
        f.datos.st_mode = S_IFREG | (0666 & ~mascaraDePermisos());
        f.datos.st_mtime = time_t(entrada.encolada);
    } else if (::stat(QFile::encodeName(entrada.ruta).constData(), &f.datos) != 0) {
        zip_error_set(&f.error, ZIP_ER_READ, 0);
        return false;
    }
    f.esperada = true;
    return true;
}

zip_int64_t leerFuenteComprimida(void* datos, void* destino, zip_uint64_t largo, zip_source_cmd_t orden)
{
    auto* f = static_cast<FuenteComprimida*>(datos);
    switch (orden) {
    case ZIP_SOURCE_OPEN:
        f->leidos = 0;
        return esperarComprimida(*f) ? 0 : -1;
    case ZIP_SOURCE_READ: {
        const TEntradaComprimida& entrada = f->compresor->entrada(f->numero);
        const std::size_t n = std::min<std::size_t>(std::size_t(largo), entrada.largo - f->leidos);
        std::memcpy(destino, entrada.datos.get() + f->leidos, n);
        f->leidos += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (!esperarComprimida(*f))
            return -1;
        auto* estado = ZIP_SOURCE_GET_ARGS(zip_stat_t, destino, largo, &f->error);
        if (!estado)
            return -1;
        const TEntradaComprimida& entrada = f->compresor->entrada(f->numero);
        zip_stat_init(estado);
        estado->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        estado->size = entrada.tamanio;
        estado->comp_size = entrada.largo;
        estado->comp_method = ZIP_CM_DEFLATE;
        estado->crc = entrada.crc;
        estado->mtime = f->datos.st_mtime;
        return sizeof(*estado);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        // As the library describes a file it deflates itself at the
        // strongest level: a Unix regular file, "maximum compression".
        if (!esperarComprimida(*f))
            return -1;
        auto* atributos = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, destino, largo, &f->error);
        if (!atributos)
            return -1;
        zip_file_attributes_init(atributos);
        atributos->valid = ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES |
                           ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        atributos->host_system = ZIP_OPSYS_UNIX;
        atributos->external_file_attributes = zip_uint32_t(f->datos.st_mode) << 16;
        atributos->general_purpose_bit_flags = 0x02;
        atributos->general_purpose_bit_mask = 0x06;
        return sizeof(*atributos);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f->error, destino, largo);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&f->error);
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        zip_error_set(&f->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

void agregarEntrada(zip_t* zip, TCompresorEntradas& compresor, int numero)
{
    const QString ruta = compresor.entrada(numero).ruta;
    auto* datos = new FuenteComprimida{&compresor, numero};
    zip_error_init(&datos->error);
    zip_source_t* origen = zip_source_function(zip, &leerFuenteComprimida, datos);
    if (!origen) {
        delete datos;
        fallar(ruta + QStringLiteral(": ") + errorDeZip(zip));
    }
    const zip_int64_t indice =
        zip_file_add(zip, QFileInfo(ruta).fileName().toUtf8().constData(), origen, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (indice < 0) {
        zip_source_free(origen);
        fallar(ruta + QStringLiteral(": ") + errorDeZip(zip));
    }
}

struct LiberarFuente {
    void operator()(zip_source_t* fuente) const { zip_source_free(fuente); }
};
using FuenteZip = std::unique_ptr<zip_source_t, LiberarFuente>;

FuenteZip nuevaFuenteEnMemoria()
{
    zip_error_t error;
    zip_error_init(&error);
    FuenteZip fuente(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!fuente) {
        const QString razon = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        fallar(razon);
    }
    return fuente;
}

// Every byte of an archive written into a memory source.
QByteArray contenidoDeFuente(zip_source_t* fuente)
{
    zip_stat_t datos;
    zip_stat_init(&datos);
    if (zip_source_stat(fuente, &datos) < 0 || !(datos.valid & ZIP_STAT_SIZE) || zip_source_open(fuente) < 0)
        fallar(QString::fromLocal8Bit(zip_error_strerror(zip_source_error(fuente))));
    QByteArray bytes(qsizetype(datos.size), Qt::Uninitialized);
    const zip_int64_t leidos = zip_source_read(fuente, bytes.data(), datos.size);
    zip_source_close(fuente);
    if (leidos != zip_int64_t(datos.size))
        fallar(QString::fromLocal8Bit(zip_error_strerror(zip_source_error(fuente))));
    return bytes;
}

// Files are compressed on every core (a prepared entry's content made
// there first), then written one after the other as the archive takes them.
void escribirArchivo(const QFileInfoList& archivos, const QString& archivoDestino,
                     const std::vector<TEntradaPreparada>* preparadas = nullptr)
{
    const QFileInfo destino(archivoDestino);
    if (!destino.absoluteDir().exists())
        fallar(QStringLiteral("No existe la carpeta de ") + archivoDestino);
    if (destino.exists() && !destino.isWritable())
        fallar(QStringLiteral("No se puede reemplazar ") + archivoDestino);

    // The archive is built under a temporary name beside the record file (the
    // file a link points to) and takes its name only when complete and on the
    // disk: the previous record survives any failure.
    AtomicFile nuevo(archivoDestino);
    if (!nuevo.open())
        fallar(nuevo.errorString());

    // Every entry in the archive's order: the files, then the prepared ones.
    std::vector<TEntradaPreparada> todas;
    for (const QFileInfo& archivo : archivos)
        todas.push_back({archivo.filePath(), {}, {}});
    if (preparadas)
        todas.insert(todas.end(), preparadas->begin(), preparadas->end());
    // The largest files are compressed first, so that the cores finish
    // together instead of one of them taking a large table last.
    std::vector<std::size_t> orden(todas.size());
    std::vector<qint64> tamanios(todas.size(), 0);
    for (std::size_t i = 0; i < todas.size(); ++i) {
        orden[i] = i;
        if (!todas[i].sinArchivo)
            tamanios[i] = QFileInfo(todas[i].ruta).size();
    }
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) { return tamanios[a] > tamanios[b]; });
    TCompresorEntradas compresor(TCompresorEntradas::hilosAdecuados());
    std::vector<int> numeros(todas.size());
    for (const std::size_t i : orden)
        numeros[i] = compresor.agregar(todas[i].ruta, todas[i].preparar, todas[i].sinArchivo);
    if (preparadas) {
        // Each entry's end seen here, in order, where a failure may still
        // stop everything before the archive is written.
        for (std::size_t i = 0; i < preparadas->size(); ++i) {
            const int numero = numeros[archivos.size() + i];
            while (!compresor.esperar(numero, 50))
                cfProcesarMensajes();
            const TEntradaPreparada& entrada = (*preparadas)[i];
            const QString fallo = compresor.entrada(numero).fallo;
            if (entrada.alTerminar)
                entrada.alTerminar(fallo);
            else if (!fallo.isEmpty())
                fallar(entrada.ruta + QStringLiteral(": ") + fallo);
        }
    }

    // The archive is laid out in memory (it holds the deflated bytes, a
    // fraction of the record) and written to the temporary file in one go:
    // the library's own temporary file beside it, and the random name it
    // draws for it, are not needed.
    FuenteZip memoria(nuevaFuenteEnMemoria());
    zip_error_t error;
    zip_error_init(&error);
    zip_source_keep(memoria.get());  // read back once the archive is closed
    ArchivoZip zip(zip_open_from_source(memoria.get(), ZIP_TRUNCATE, &error));
    if (!zip) {
        zip_source_free(memoria.get());  // the reference the archive did not take
        const QString razon = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        fallar(razon);
    }
    for (const int numero : numeros)
        agregarEntrada(zip.get(), compresor, numero);
    if (zip_close(zip.get()) < 0) {
        QString razon = errorDeZip(zip.get());
        for (const int numero : numeros) {
            const TEntradaComprimida& entrada = compresor.entrada(numero);
            if (!entrada.fallo.isEmpty())
                razon += QStringLiteral("; %1: %2").arg(entrada.ruta, entrada.fallo);
        }
        fallar(razon);
    }
    zip.release();  // zip_close freed it
    if (!nuevo.write(contenidoDeFuente(memoria.get())) || !nuevo.commit())
        fallar(nuevo.errorString());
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
