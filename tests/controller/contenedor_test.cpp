/*
 * Tests cfComprimir and cfDescomprimir. cfComprimir packs the files of a folder that match a mask
 * into a ZIP archive. cfDescomprimir unpacks such an archive into a destination folder. The tests
 * build record folders, inspect the results with libzip and compare the output byte for byte with
 * an archive libzip writes itself. They also feed the extractor archives built by zipCrudo, whose
 * names, file types, sizes or entry counts must be refused. Failure tests check the exact user
 * message, the logged reason, and that no partial or temporary files remain. They use a
 * process-wide write limit, the id of a process that has already ended, and byte edits located
 * with inicioDeDatos.
 */
#include "FCheckSum.h"
#include "FContenedor.h"
#include "FControlador.h"
#include "errors.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// These are the messages for an operation that failed but may work if tried again. archivoDaniado
// gives the message for an archive whose content is refused.
const QString kErrorCompresion =
    "La operación de compresión no pudo ser completada. Por favor vuelva a intentarla.";
const QString kErrorDescompresion =
    "La operación de descompresión no pudo ser completada. Por favor vuelva a intentarla.";

// A file that will never extract, whatever the user tries.
QString archivoDaniado(const QString& nombre)
{
    return QStringLiteral("El archivo \"%1\" está dañado o no es un archivo de ficha de Quillane: su contenido no "
                          "puede extraerse. Volver a intentar la operación no lo resolverá.")
        .arg(nombre);
}

// A record folder: two tables, a matching integrity file and a file that
// the "*.nx1" mask leaves out.
QString fichaDePrueba(const ProgramFolderGuard& programa, const QString& nombre = "ficha")
{
    // Docentes.nx1 cycles through the alphabet, so it compresses well. The checksum is generated
    // last, so it matches the tables as written.
    const QString carpeta = programa.file(nombre + "/");
    QByteArray docentes;
    for (int i = 0; i < 4096; ++i)
        docentes += char('a' + i % 26);
    writeFile(carpeta + "Docentes.nx1", docentes);
    writeFile(carpeta + "Titulos.nx1", QByteArray(20000, 't'));
    writeFile(carpeta + "notas.txt", "no es una tabla");
    cfGenerarCheckSum(carpeta);
    return carpeta;
}

// Lists files and folders, hidden ones included, sorted by name, so any leftover entry shows up in
// the equality checks.
QStringList contenido(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Returns the entry names sorted, each marked "(sin deflate)" unless it was deflated, so one
// comparison checks both names and compression method. An archive libzip cannot open yields a
// single marker name.
QStringList entradasDelArchivo(const QString& archivo)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {"<no es zip>"};
    QStringList nombres;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t datos;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &datos);
        nombres << QString::fromUtf8(datos.name) + (datos.comp_method == ZIP_CM_DEFLATE ? "" : "(sin deflate)");
    }
    zip_discard(zip);
    nombres.sort();
    return nombres;
}

// ---- archives written byte by byte, for what libzip refuses to write

quint32 crc32De(const QByteArray& datos)
{
    // Bitwise CRC-32 as ZIP uses it: start from all ones, and for each byte XOR it in and then
    // shift eight times. The shift XORs the reflected polynomial whenever the low bit was set; 0u
    // - (crc & 1u) is all ones in that case and zero otherwise. The result is inverted at the end.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : datos) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// modoUnix defaults to a regular file with mode 644. tamanioDeclarado left at all ones means the
// real size. Any other value is written as the uncompressed size, while the stored bytes stay the
// real data.
struct EntradaCruda {
    QByteArray nombre;
    QByteArray datos;
    quint32 modoUnix = 0100644;
    quint64 tamanioDeclarado = ~quint64(0);  // the real size unless set
};

// Each integer is converted to little-endian in its by-value parameter before its bytes are
// appended, so the output is the same on any host.
class Escritor {
public:
    void u16(quint16 v) { bytes_.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); }
    void u32(quint32 v) { bytes_.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); }
    void u64(quint64 v) { bytes_.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 8); }
    void bytes(const QByteArray& b) { bytes_ += b; }
    qsizetype size() const { return bytes_.size(); }
    QByteArray bytes_;
};

// Stored (uncompressed) entries with a Unix "made by" field; a declared size
// past 4 GiB goes into a Zip64 extra field in both headers.
QByteArray zipCrudo(const std::vector<EntradaCruda>& entradas)
{
    // Local headers and their data go to zip, and the matching central records go to central.
    // Central is then appended and followed by the end record.
    Escritor zip;
    Escritor central;
    for (const EntradaCruda& e : entradas) {
        const quint64 declarado = e.tamanioDeclarado == ~quint64(0) ? quint64(e.datos.size()) : e.tamanioDeclarado;
        // Sizes from 0xFFFFFFFF upward do not fit the 32-bit fields, which then hold all ones and
        // defer to Zip64. For example, 10'000'000'000 takes this path and 4096 does not.
        const bool zip64 = declarado > 0xFFFFFFFEu;
        Escritor extra;
        // Zip64 extra field: tag 1 with 16 bytes of data, holding the uncompressed size and then
        // the compressed size.
        if (zip64) {
            extra.u16(0x0001);
            extra.u16(16);
            extra.u64(declarado);
            extra.u64(quint64(e.datos.size()));
        }
        const quint32 tamanio32 = zip64 ? 0xFFFFFFFFu : quint32(declarado);
        const quint32 comprimido32 = zip64 ? 0xFFFFFFFFu : quint32(e.datos.size());
        // The offset is taken before the local header is written, so the central record can point
        // at it.
        const quint32 desplazamiento = quint32(zip.size());
        const quint32 crc = crc32De(e.datos);
        // Version 4.5 is needed for Zip64, and 2.0 otherwise.
        const quint16 version = zip64 ? 45 : 20;

        zip.u32(0x04034b50);
        zip.u16(version);
        zip.u16(0);  // flags
        zip.u16(0);  // stored
        zip.u16(0);  // time
        zip.u16(0x21);  // 1980-01-01
        zip.u32(crc);
        zip.u32(comprimido32);
        zip.u32(tamanio32);
        zip.u16(quint16(e.nombre.size()));
        zip.u16(quint16(extra.size()));
        zip.bytes(e.nombre);
        zip.bytes(extra.bytes_);
        zip.bytes(e.datos);

        central.u32(0x02014b50);
        // High byte 3 marks the creator as Unix, which tells readers that the upper half of the
        // external attributes holds the file mode.
        central.u16(quint16(0x0300 | version));  // made on Unix
        central.u16(version);
        central.u16(0);
        central.u16(0);
        central.u16(0);
        central.u16(0x21);
        central.u32(crc);
        central.u32(comprimido32);
        central.u32(tamanio32);
        central.u16(quint16(e.nombre.size()));
        central.u16(quint16(extra.size()));
        central.u16(0);  // comment
        central.u16(0);  // disk
        central.u16(0);  // internal attributes
        // Putting the mode here is what turns an entry into a symlink (0120777) or a directory
        // (040755) for the refusal cases.
        central.u32(e.modoUnix << 16);
        central.u32(desplazamiento);
        central.bytes(e.nombre);
        central.bytes(extra.bytes_);
    }
    const quint32 inicioCentral = quint32(zip.size());
    zip.bytes(central.bytes_);
    // End record: disk numbers zero, entry counts for this disk and in total, directory size and
    // offset, and no comment. The 16-bit counts hold the 1025 entries of the too-many case.
    zip.u32(0x06054b50);
    zip.u16(0);
    zip.u16(0);
    zip.u16(quint16(entradas.size()));
    zip.u16(quint16(entradas.size()));
    zip.u32(quint32(central.size()));
    zip.u32(inicioCentral);
    zip.u16(0);
    return zip.bytes_;
}

// Where the data of an entry starts in an archive written without data
// descriptors, found by walking the local headers.
qsizetype inicioDeDatos(const QByteArray& zip, const QByteArray& nombre, quint32* comprimido)
{
    // Offsets 18, 26 and 28 of the 30-byte local header hold the compressed size, the name length
    // and the extra length. Skipping ahead by the compressed size works only when no data
    // descriptor follows the data. Returns -1 when the name is not found or another signature is
    // met.
    qsizetype pos = 0;
    while (pos + 30 <= zip.size() && qFromLittleEndian<quint32>(zip.constData() + pos) == 0x04034b50) {
        const quint32 tamanio = qFromLittleEndian<quint32>(zip.constData() + pos + 18);
        const quint16 largoNombre = qFromLittleEndian<quint16>(zip.constData() + pos + 26);
        const quint16 largoExtra = qFromLittleEndian<quint16>(zip.constData() + pos + 28);
        const qsizetype datos = pos + 30 + largoNombre + largoExtra;
        if (zip.mid(pos + 30, largoNombre) == nombre) {
            *comprimido = tamanio;
            return datos;
        }
        pos = datos + tamanio;
    }
    return -1;
}

// Makes every file write of the process past `bytes` fail (EFBIG), as a full
// disk would, for the guard's lifetime.
class LimiteDeEscritura {
public:
    // SIGXFSZ would end the process by default, so it is ignored, and an oversized write then
    // fails with EFBIG. Only the soft limit changes.
    explicit LimiteDeEscritura(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &anterior_);
        senial_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = anterior_;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    // Puts the limit and the signal handling back as the constructor found them.
    ~LimiteDeEscritura()
    {
        setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, senial_);
    }

private:
    rlimit anterior_{};
    void (*senial_)(int);
};

// The fixed seed gives the same, practically incompressible bytes on every run.
QByteArray bytesAlAzar(qsizetype cantidad)
{
    QByteArray datos(cantidad, Qt::Uninitialized);
    QRandomGenerator generador(42);
    for (char& c : datos)
        c = char(generador.generate() & 0xFF);
    return datos;
}

}  // namespace

// ---------------------------------------------------------------- writing

TEST(Comprimir, RoundTripKeepsEveryTableAtTheArchiveRoot)
{
    ProgramFolderGuard programa;
    const QString ficha = fichaDePrueba(programa);
    const QString archivo = programa.file("Mi ficha.ql06");

    // The *.nx1 mask leaves notas.txt out, and the entries are stored by bare name, without the
    // ficha/ folder.
    cfComprimir(ficha + "*.nx1", archivo);
    EXPECT_TRUE(cfUltimaEntrada().endsWith("FControlador.cfComprimir: Se comprimirá el origen " + ficha +
                                           "*.nx1 en el archivo " + archivo));
    EXPECT_EQ(entradasDelArchivo(archivo), (QStringList{"CheckSum.nx1", "Docentes.nx1", "Titulos.nx1"}));
    // 4096 alphabet bytes plus 20000 't' bytes can only fall below 2000 bytes if the entries were
    // deflated.
    EXPECT_LT(QFileInfo(archivo).size(), 2000) << "deflated";

    const QString destino = programa.file("Temporales/ql06_0001");
    cfDescomprimir(archivo, destino);
    EXPECT_TRUE(cfUltimasEntradas(3).contains("FControlador.cfDescomprimir: Se descomprimirá el archivo " + archivo +
                                              " en el destino " + destino));
    EXPECT_EQ(contenido(destino), (QStringList{"CheckSum.nx1", "Docentes.nx1", "Titulos.nx1"}));
    for (const char* tabla : {"CheckSum.nx1", "Docentes.nx1", "Titulos.nx1"})
        EXPECT_EQ(readFile(destino + "/" + tabla), readFile(ficha + tabla)) << tabla;
    EXPECT_TRUE(cfComprobarCheckSum(destino));
    // The program folder may hold only the archive, the record folder and Temporales. No temporary
    // archive or staging folder may remain.
    EXPECT_EQ(contenido(programa.path()), (QStringList{"Mi ficha.ql06", "Temporales", "ficha"})) << "no leftovers";
}

TEST(Comprimir, StarDotStarTakesEveryFileAndSavingAgainReplacesTheArchive)
{
    ProgramFolderGuard programa;
    const QString ficha = fichaDePrueba(programa);
    const QString archivo = programa.file("ficha.ql06");
    // The *.* mask matches every file, including notas.txt.
    cfComprimir(ficha + "*.*", archivo);
    EXPECT_EQ(entradasDelArchivo(archivo),
              (QStringList{"CheckSum.nx1", "Docentes.nx1", "Titulos.nx1", "notas.txt"}));

    QFile::remove(ficha + "Titulos.nx1");
    // Saving twice after deleting Titulos.nx1 shows that the archive is replaced, not added to.
    cfComprimir(ficha + "*.nx1", archivo);
    cfComprimir(ficha + "*.nx1", archivo);
    EXPECT_EQ(entradasDelArchivo(archivo), (QStringList{"CheckSum.nx1", "Docentes.nx1"}));
}

TEST(Comprimir, FailuresRaiseTheCompressionMessage)
{
    ProgramFolderGuard programa;
    const QString ficha = fichaDePrueba(programa);
    // A missing source folder, a mask with no match and a target in a missing folder all give the
    // same message. None of them leaves an archive behind.
    EXPECT_EQ(errorMessageOf([&] { cfComprimir(programa.file("falta/*.nx1"), programa.file("a.ql06")); }),
              kErrorCompresion);
    EXPECT_EQ(errorMessageOf([&] { cfComprimir(ficha + "*.xyz", programa.file("b.ql06")); }), kErrorCompresion)
        << "nothing to compress";
    EXPECT_EQ(errorMessageOf([&] { cfComprimir(ficha + "*.nx1", programa.file("no/existe/c.ql06")); }),
              kErrorCompresion);
    EXPECT_FALSE(QFileInfo::exists(programa.file("a.ql06")));
    EXPECT_FALSE(QFileInfo::exists(programa.file("b.ql06")));
}

TEST(Comprimir, AWriteFailingHalfWayLeavesThePreviousRecordFileIntact)
{
    ProgramFolderGuard programa;
    const QString ficha = fichaDePrueba(programa);
    const QString archivo = programa.file("ficha.ql06");
    cfComprimir(ficha + "*.nx1", archivo);
    const QByteArray anterior = readFile(archivo);

    // A table that does not compress makes the new archive far larger than
    // what the "disk" lets through.
    writeFile(ficha + "Titulos.nx1", bytesAlAzar(512 * 1024));
    {
        // 128 KiB lets the write start but not finish, since the random table alone is 512 KiB.
        LimiteDeEscritura limite(128 * 1024);
        EXPECT_EQ(errorMessageOf([&] { cfComprimir(ficha + "*.nx1", archivo); }), kErrorCompresion);
    }
    // The earlier archive must be unchanged byte for byte, so the failed save cannot have written
    // over it in place.
    EXPECT_EQ(readFile(archivo), anterior);
    EXPECT_EQ(contenido(programa.path()), (QStringList{"ficha", "ficha.ql06"})) << "no temporary file left";

    const QString destino = programa.file("Temporales/abierta");
    cfDescomprimir(archivo, destino);
    EXPECT_TRUE(cfComprobarCheckSum(destino));
    // The restored Titulos.nx1 holds the old 20000 't' bytes, not the random table.
    EXPECT_EQ(readFile(destino + "/Titulos.nx1"), QByteArray(20000, 't'));
}

// The archive the ZIP library writes itself for the same files, each entry
// deflated at the strongest level.
void archivoDeReferencia(const QString& carpeta, const QStringList& nombres, const QString& archivo)
{
    int error = 0;
    // Each file is added under its bare name, flagged UTF-8 and deflated at level 9. An ASSERT
    // here returns only from this helper, so the caller's byte comparison then fails.
    zip_t* zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(zip);
    for (const QString& nombre : nombres) {
        zip_source_t* origen = zip_source_file(zip, QFile::encodeName(carpeta + nombre).constData(), 0, -1);
        const zip_int64_t indice = zip_file_add(zip, nombre.toUtf8().constData(), origen, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(indice, 0);
        zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, 9);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

TEST(Comprimir, EntriesCompressedOnEveryCoreAreTheBytesOfTheLibraryAtTheStrongestLevel)
{
    ProgramFolderGuard programa;
    const QString ficha = fichaDePrueba(programa);
    // Larger than one block of reading, half of it compressible, and an
    // empty file.
    QByteArray grande = bytesAlAzar(300 * 1024);
    // Every even byte becomes part of a letter pattern, so half of the 300 KiB compresses and the
    // rest stays random.
    for (qsizetype i = 0; i < grande.size(); i += 2)
        grande[i] = char('a' + (i / 7) % 26);
    writeFile(ficha + "Publicaciones.nx1", grande);
    writeFile(ficha + "Vacia.nx1", QByteArray());
    const QString archivo = programa.file("ficha.ql06");
    cfComprimir(ficha + "*.nx1", archivo);

    const QString referencia = programa.file("referencia.zip");
    // The names are listed in sorted order. Another order would change the archive bytes even if
    // the entries were the same.
    archivoDeReferencia(ficha, {"CheckSum.nx1", "Docentes.nx1", "Publicaciones.nx1", "Titulos.nx1", "Vacia.nx1"},
                        referencia);
    // Same entries, sizes, CRCs, flags, attributes and deflated bytes.
    EXPECT_TRUE(readFile(archivo) == readFile(referencia));

    const QString destino = programa.file("Temporales/abierta");
    cfDescomprimir(archivo, destino);
    EXPECT_EQ(readFile(destino + "/Publicaciones.nx1"), grande);
    EXPECT_TRUE(readFile(destino + "/Vacia.nx1").isEmpty());
}

// ---------------------------------------------------------------- reading

TEST(Descomprimir, OpensArchivesOfOtherZipTools)
{
    // Uses the external zip tool: -j drops folder paths, -9 compresses hardest and -q silences
    // output. The test is skipped when zip is not on the PATH.
    const QString zip = QStandardPaths::findExecutable("zip");
    if (zip.isEmpty())
        GTEST_SKIP() << "zip not installed";
    ProgramFolderGuard programa;
    const QString ficha = fichaDePrueba(programa);
    const QString archivo = programa.file("otra.ql06");
    QProcess proceso;
    proceso.start(zip, {"-q", "-9", "-j", archivo, ficha + "Docentes.nx1", ficha + "CheckSum.nx1"});
    ASSERT_TRUE(proceso.waitForFinished());
    ASSERT_EQ(proceso.exitCode(), 0);

    cfDescomprimir(archivo, programa.file("abierta"));
    EXPECT_TRUE(cfComprobarCheckSum(programa.file("abierta")));
}


TEST(Descomprimir, ReplacesExistingFilesAndKeepsOthers)
{
    ProgramFolderGuard programa;
    const QString ficha = fichaDePrueba(programa);
    const QString archivo = programa.file("ficha.ql06");
    cfComprimir(ficha + "*.nx1", archivo);

    const QString destino = programa.file("Ficha del Sistema/");
    writeFile(destino + "Docentes.nx1", "viejo");
    // The old Docentes.nx1 is made read-only, and extraction must still replace it.
    QFile::setPermissions(destino + "Docentes.nx1", QFile::ReadOwner | QFile::ReadUser);
    writeFile(destino + "Otra.nx1", "otra");
    cfDescomprimir(archivo, destino);
    EXPECT_EQ(readFile(destino + "Docentes.nx1"), readFile(ficha + "Docentes.nx1"));
    // Files that are not in the archive are kept.
    EXPECT_EQ(readFile(destino + "Otra.nx1"), "otra");
    EXPECT_TRUE(QFileInfo(programa.file("Temporales")).isDir());
    EXPECT_EQ(contenido(programa.path()), (QStringList{"Ficha del Sistema", "Temporales", "ficha", "ficha.ql06"}));
}

TEST(Descomprimir, ChangedBytesAreCaughtByTheArchiveCrc)
{
    ProgramFolderGuard programa;
    const QString ficha = fichaDePrueba(programa);

    // Stored: the flipped byte decodes cleanly, only the CRC tells.
    const QByteArray docentes = readFile(ficha + "Docentes.nx1");
    QByteArray almacenado = zipCrudo({{"Docentes.nx1", docentes}, {"CheckSum.nx1", readFile(ficha + "CheckSum.nx1")}});
    // Deflated, as written by the program.
    cfComprimir(ficha + "*.nx1", programa.file("ficha.ql06"));
    QByteArray comprimido = readFile(programa.file("ficha.ql06"));

    // The middle byte of Docentes.nx1's data is flipped in each archive, at an offset found by
    // walking the local headers. Either way, the extraction must be refused.
    for (QByteArray* zip : {&almacenado, &comprimido}) {
        quint32 largo = 0;
        const qsizetype inicio = inicioDeDatos(*zip, "Docentes.nx1", &largo);
        ASSERT_GT(inicio, 0);
        ASSERT_GT(largo, 8u);
        (*zip)[inicio + largo / 2] = char((*zip)[inicio + largo / 2] ^ 0x01);
        writeFile(programa.file("danado.ql06"), *zip);

        const QString destino = programa.file("destino/");
        writeFile(destino + "Docentes.nx1", "previo");
        EXPECT_EQ(errorMessageOf([&] { cfDescomprimir(programa.file("danado.ql06"), destino); }),
                  archivoDaniado("danado.ql06"));
        // A refusal leaves the destination as it was: the earlier Docentes.nx1 still holds
        // "previo" and nothing is added.
        EXPECT_EQ(contenido(destino), QStringList{"Docentes.nx1"});
        EXPECT_EQ(readFile(destino + "Docentes.nx1"), "previo");
    }
}

TEST(Descomprimir, HostileArchivesAreRefusedAndNothingIsWritten)
{
    ProgramFolderGuard programa;
    const QString fuera = programa.file("fuera/x.nx1");
    const QByteArray valida = "datos de la tabla";
    // bytes is for inputs that are not ZIP archives. razon is searched for in the last log entry;
    // an empty razon checks only the log prefix.
    struct Caso {
        const char* nombre;
        std::vector<EntradaCruda> entradas;
        QByteArray bytes;  // used instead of the entries when set
        QString razon;     // why it is refused, as the debug log tells
    };
    // The name cases cover parent steps, absolute paths, subfolders with either slash, a drive
    // prefix and a bare "..". Duplicates match regardless of letter case. The size cases claim 10
    // GB through Zip64, or one byte past kMaximoBytesPorEntrada, while storing only eight bytes.
    const std::vector<Caso> casos = {
        {"parent", {{"Docentes.nx1", valida}, {"../x.nx1", "x"}}, {}, "Nombre de entrada no permitido"},
        {"absolute", {{"Docentes.nx1", valida}, {fuera.toUtf8(), "x"}}, {}, "Nombre de entrada no permitido"},
        {"folder", {{"Docentes.nx1", valida}, {"dir/x.nx1", "x"}}, {}, "Nombre de entrada no permitido"},
        {"backslash parent", {{"Docentes.nx1", valida}, {"..\\x.nx1", "x"}}, {}, "Nombre de entrada no permitido"},
        {"backslash folder", {{"Docentes.nx1", valida}, {"dir\\x.nx1", "x"}}, {}, "Nombre de entrada no permitido"},
        {"drive", {{"Docentes.nx1", valida}, {"C:x.nx1", "x"}}, {}, "Nombre de entrada no permitido"},
        {"dot dot alone", {{"Docentes.nx1", valida}, {"..", "x"}}, {}, "Nombre de entrada no permitido"},
        {"symlink",
         {{"Docentes.nx1", valida}, {"x.nx1", fuera.toUtf8(), 0120777}},
         {},
         "La entrada no es un archivo común"},
        {"directory", {{"Docentes.nx1", valida}, {"x.nx1", "", 040755}}, {}, "La entrada no es un archivo común"},
        {"duplicate", {{"Docentes.nx1", valida}, {"Docentes.nx1", "otra"}}, {}, "Entrada repetida"},
        {"duplicate in other case", {{"Docentes.nx1", valida}, {"DOCENTES.NX1", "otra"}}, {}, "Entrada repetida"},
        {"claims 10 GB",
         {{"Docentes.nx1", valida}, {"x.nx1", "pequenio", 0100644, 10'000'000'000ull}},
         {},
         "Tamaño de entrada fuera de los límites"},
        {"claims past the per-entry limit",
         {{"Docentes.nx1", valida},
          {"x.nx1", "pequenio", 0100644, quint64(limites_contenedor::kMaximoBytesPorEntrada) + 1}},
         {}, "Tamaño de entrada fuera de los límites"},
        {"not a zip", {}, "Esto es un archivo de texto.", ""},
        {"empty file", {}, QByteArray(), ""},
    };
    // Builds one entry more than kMaximoEntradas. The expected log reason reports 1025 entries.
    std::vector<EntradaCruda> demasiadas;
    for (int i = 0; i <= limites_contenedor::kMaximoEntradas; ++i)
        demasiadas.push_back({QByteArray("t") + QByteArray::number(i) + ".nx1", "x"});

    // Every archive is extracted into a folder already holding Previa.nx1. A refusal must leave
    // that folder, Temporales and the program root exactly as listed, and log its reason as the
    // last entry.
    auto probar = [&](const char* nombre, const QByteArray& bytes, const QString& razon) {
        SCOPED_TRACE(nombre);
        const QString archivo = programa.file("hostil.ql06");
        writeFile(archivo, bytes);
        const QString destino = programa.file("Temporales/abierta/");
        writeFile(destino + "Previa.nx1", "previa");
        EXPECT_EQ(errorMessageOf([&] { cfDescomprimir(archivo, destino); }), archivoDaniado("hostil.ql06"));
        EXPECT_EQ(contenido(destino), QStringList{"Previa.nx1"});
        EXPECT_EQ(contenido(programa.file("Temporales")), QStringList{"abierta"});
        EXPECT_EQ(contenido(programa.path()), (QStringList{"Temporales", "hostil.ql06"}));
        EXPECT_TRUE(cfUltimaEntrada().contains(QStringLiteral("FControlador.cfDescomprimir: Error: ") + razon))
            << qPrintable(cfUltimaEntrada());
    };
    for (const Caso& caso : casos)
        probar(caso.nombre, caso.entradas.empty() ? caso.bytes : zipCrudo(caso.entradas), caso.razon);
    probar("too many entries", zipCrudo(demasiadas), "El archivo tiene 1025 entradas");

    // A sound archive that cannot be placed is a failed operation: trying
    // again once the way is clear can work.
    const QString sana = programa.file("sana-ocupada.ql06");
    writeFile(sana, zipCrudo({{"Docentes.nx1", valida}}));
    // A folder named Docentes.nx1 blocks a sound entry. That gives the retry message, not the
    // damaged-archive one, as does a missing archive.
    QDir().mkpath(programa.file("ocupada/Docentes.nx1"));
    EXPECT_EQ(errorMessageOf([&] { cfDescomprimir(sana, programa.file("ocupada")); }), kErrorDescompresion);
    EXPECT_EQ(errorMessageOf([&] { cfDescomprimir(programa.file("no-existe.ql06"), programa.file("x")); }),
              kErrorDescompresion);

    // The same builder, given sound entries, makes an archive that opens.
    const QString archivo = programa.file("sana.ql06");
    writeFile(archivo, zipCrudo({{"Docentes.nx1", valida}, {"x.nx1", "x"}}));
    cfDescomprimir(archivo, programa.file("sana"));
    EXPECT_EQ(readFile(programa.file("sana/Docentes.nx1")), valida);
}

TEST(Descomprimir, LeftoversOfAStoppedExtractionGoTheNextTime)
{
    ProgramFolderGuard programa;
    const QString ficha = fichaDePrueba(programa);
    cfComprimir(ficha + "*.nx1", programa.file("ficha.ql06"));
    // The child exits at once and is reaped, leaving a process id that no longer runs. A folder
    // tagged with that id beside the destination imitates what a stopped extraction leaves behind.
    const pid_t terminado = fork();
    if (terminado == 0)
        _exit(0);
    waitpid(terminado, nullptr, 0);
    const QString destino = programa.file("Temporales/abierta");
    const QString resto = destino + QStringLiteral(".quillane-%1-AbC123").arg(terminado);
    writeFile(resto + "/Docentes.nx1", "a medias");
    cfDescomprimir(programa.file("ficha.ql06"), destino);
    // Only abierta remains, so the extraction removed the leftover tagged with the ended process's
    // id.
    EXPECT_EQ(contenido(programa.file("Temporales")), QStringList{"abierta"});
}
