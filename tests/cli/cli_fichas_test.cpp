// The record commands of quillane-cli, end to end on a temporary program
// folder made from the build's blank-record archive.

#include "cli_prueba.h"
#include "ficha_instalada.h"

#include "FControlador.h"
#include "FGeneracion.h"
#include "FOptimizacion.h"
#include "InteraccionConsola.h"
#include "NxFolderLock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

using namespace ficha_instalada;

namespace {

using Resultado = ResultadoConsola;

// Each test runs in the C locale, so sizes print with a decimal point; the system locale is
// restored after each test.
class Cli : public ProgramaInstalado {
protected:
    void SetUp() override
    {
        ProgramaInstalado::SetUp();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Runs a command as the program does, with the console's seam.
    Resultado ejecutar(const QStringList& argumentos, bool progreso = false)
    {
        // The command runs inside this process; `progreso` decides whether progress lines go to
        // the error stream, as they would for a watched terminal.
        return EjecutarCliPrueba(argumentos, progreso);
    }

    // No working folder is left behind by any command.
    void esperarTemporalesVacio()
    {
        // When the check fails, the listing of leftover entries is printed to name them.
        EXPECT_TRUE(QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
    }
};

}  // namespace

TEST_F(Cli, NewVerifyAndTables)
{
    const QString nueva = programa.file("nueva.ql06");
    // Exit status 0 is success, 1 a failed operation and 2 a wrong command line, as the cases in
    // this file show.
    const Resultado creada = ejecutar({"nueva", nueva});
    ASSERT_EQ(creada.estado, 0) << creada.errores.toStdString();

    const Resultado verificada = ejecutar({"verificar", nueva});
    EXPECT_EQ(verificada.estado, 0);
    EXPECT_EQ(verificada.salida, "Válido\n");

    const Resultado tablas = ejecutar({"tablas", nueva});
    ASSERT_EQ(tablas.estado, 0) << tablas.errores.toStdString();
    // `tablas` prints one "name\tcount" line per table: 26 tables, one teacher row, 24 provinces
    // and no titles.
    const QStringList lineas = tablas.salida.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lineas.size(), 26);
    EXPECT_TRUE(lineas.contains("Docentes\t1"));
    EXPECT_TRUE(lineas.contains("Provincias\t24"));
    EXPECT_TRUE(lineas.contains("Titulos\t0"));

    // An existing destination is replaced only when asked to.
    const Resultado repetida = ejecutar({"nueva", nueva});
    EXPECT_EQ(repetida.estado, 1);
    EXPECT_TRUE(repetida.errores.contains("ya existe")) << repetida.errores.toStdString();
    EXPECT_EQ(ejecutar({"nueva", nueva, "--reemplazar"}).estado, 0);
    esperarTemporalesVacio();
}

TEST_F(Cli, WritingThroughALinkKeepsTheLinkAndDevicesAreRefused)
{
    const QString real = programa.file("real.ql06");
    const QString enlace = programa.file("enlace.ql06");
    ASSERT_EQ(ejecutar({"nueva", real}).estado, 0);
    // The link target is relative, so it resolves from the link's own folder.
    ASSERT_EQ(symlink("real.ql06", QFile::encodeName(enlace).constData()), 0);

    // Replacing and optimising through the link must write the real file and leave the link in
    // place; the real file then still verifies.
    const Resultado nueva = ejecutar({"nueva", enlace, "--reemplazar"});
    EXPECT_EQ(nueva.estado, 0) << nueva.errores.toStdString();
    const Resultado optimizada = ejecutar({"optimizar", enlace});
    EXPECT_EQ(optimizada.estado, 0) << optimizada.errores.toStdString();
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
    EXPECT_EQ(ejecutar({"verificar", real}).estado, 0);

    const QString fifo = programa.file("fifo.ql06");
    // A FIFO destination is refused with status 1. It does not become a regular file, and no
    // hidden "*quillane-*" temporary is left in the program folder.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Resultado haciaFifo = ejecutar({"nueva", fifo, "--reemplazar"});
    EXPECT_EQ(haciaFifo.estado, 1);
    EXPECT_FALSE(haciaFifo.errores.isEmpty());
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_EQ(QDir(programa.path()).entryList({"*quillane-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    esperarTemporalesVacio();
}

TEST_F(Cli, VerifyRefusesWhatIsNotAValidRecord)
{
    const char* kDaniada =
        "El archivo seleccionado parece dañado. Verifique que su disco local disponga de espacio libre y de ser "
        "necesario contáctese con el Soporte Técnico.";
    // Each case builds a bad file at the given path and carries the exact stderr text expected for
    // it.
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> crear;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {"text file", [](const QString& r) { writeFile(r, "texto"); },
         "El archivo \"caso-0.ql06\" está dañado o no es un archivo de ficha de Quillane: su contenido no puede "
         "extraerse. Volver a intentar la operación no lo resolverá.\n"},
        {"integrity code that does not match",
         [](const QString& r) {
             // The blank record is unpacked, its integrity file is overwritten with a code that
             // does not match, and the .nx1 files are packed again.
             QTemporaryDir carpeta;
             cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
             writeFile(carpeta.path() + "/CheckSum.nx1", "0000ABCD\r\n");
             cfComprimir(carpeta.path() + "/*.nx1", r);
         },
         "La comprobación de sumatoria dió negativo\n"},
        {"table file that is not a table", [](const QString& r) { crearArchivoConTablaDaniada(r); },
         QString(kDaniada) + "\n"},
        {"a table missing",
         [](const QString& r) {
             QTemporaryDir carpeta;
             cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
             QFile::remove(carpeta.path() + "/Provincias.nx1");
             cfComprimir(carpeta.path() + "/*.nx1", r);
         },
         QString(kDaniada) + "\n"},
        {"integrity file missing",
         [](const QString& r) {
             QTemporaryDir carpeta;
             cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
             QFile::remove(carpeta.path() + "/CheckSum.nx1");
             cfComprimir(carpeta.path() + "/*.nx1", r);
         },
         QString(kDaniada) + "\n"},
        {"missing file", [](const QString&) {},
         "No se pudo encontrar el archivo especificado. Por favor verifique la información y vuelva a intentar la "
         "operación\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The case's index, taken from the pointer difference, numbers the file, which is why the
        // first message names "caso-0.ql06".
        const QString ruta = programa.file(QString("caso-%1.ql06").arg(&caso - casos.data()));
        caso.crear(ruta);
        const Resultado r = ejecutar({"verificar", ruta});
        EXPECT_EQ(r.estado, 1);
        EXPECT_TRUE(r.salida.isEmpty());
        EXPECT_EQ(r.errores, caso.mensaje);
    }
    // A missing path and an extra path are both command-line errors, with status 2.
    EXPECT_EQ(ejecutar({"verificar"}).estado, 2);
    EXPECT_EQ(ejecutar({"verificar", "a.ql06", "b.ql06"}).estado, 2);
    esperarTemporalesVacio();
}

TEST_F(Cli, ExportWritesTablesAndQueriesAsJsonOrCsv)
{
    QTemporaryDir carpeta;
    cfDescomprimir(fichaEnBlancoConstruida(), carpeta.path());
    {
        // The teacher row is edited directly to put a comma, quotes, a date and a flag into the
        // export.
        NxDatabase db;
        db.setFolder(carpeta.path());
        db.connect();
        db.execute("UPDATE Docentes SET Apellido = 'Núñez, \"Ana\"', FechaNacimiento = '1970-05-02', "
                   "InvestigacionCONICET = 1 WHERE idDocentes = 1");
        db.disconnect();
    }
    // The checksum is regenerated after the edit so the modified record passes the integrity
    // check, which a mismatch fails, as the verify cases show.
    cfGenerarCheckSum(carpeta.path());
    const QString ruta = programa.file("exportar.ql06");
    cfComprimir(carpeta.path() + "/*.nx1", ruta);

    const Resultado json = ejecutar({"exportar", ruta});
    ASSERT_EQ(json.estado, 0) << json.errores.toStdString();
    QJsonParseError error;
    // The default output is one JSON object holding "tablas" and "consultas", each mapping names
    // to arrays of rows.
    const QJsonObject documento = QJsonDocument::fromJson(json.salida.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonObject tablas = documento["tablas"].toObject();
    const QJsonObject consultas = documento["consultas"].toObject();
    EXPECT_EQ(tablas.size(), 26);
    EXPECT_EQ(tablas["Provincias"].toArray().size(), 24);
    // The same row is checked in the table and in the nxqDocentes query: flags come out as
    // booleans, empty fields as null, and dates as text.
    for (const QJsonObject& docente :
         {tablas["Docentes"].toArray().at(0).toObject(), consultas["nxqDocentes"].toArray().at(0).toObject()}) {
        EXPECT_EQ(docente["idDocentes"], QJsonValue(1));
        EXPECT_EQ(docente["Apellido"], QJsonValue("Núñez, \"Ana\""));
        EXPECT_EQ(docente["FechaNacimiento"], QJsonValue("1970-05-02"));
        EXPECT_EQ(docente["InvestigacionCONICET"], QJsonValue(true));
        EXPECT_EQ(docente["InvestigacionOtro"], QJsonValue(false));
        EXPECT_TRUE(docente["Nombre"].isNull());
    }
    EXPECT_TRUE(consultas["nxqProvincias"].isArray());

    const QString salida = programa.file("csv");
    // CSV output goes to the --salida folder, with one file per table and per query, CRLF rows,
    // and quotes doubled inside quoted fields.
    const Resultado csv = ejecutar({"exportar", ruta, "--formato", "csv", "--salida", salida});
    ASSERT_EQ(csv.estado, 0) << csv.errores.toStdString();
    const QStringList archivos = QDir(salida).entryList({"*.csv"});
    EXPECT_EQ(archivos.size(), 26 + consultas.size());
    const QStringList docentes = QString::fromUtf8(readFile(salida + "/Docentes.csv")).split("\r\n");
    EXPECT_TRUE(docentes[0].startsWith("idDocentes,idCarreras,Apellido,Nombre,"));
    EXPECT_TRUE(docentes[1].startsWith("1,,\"Núñez, \"\"Ana\"\"\",,"));
    EXPECT_TRUE(docentes[1].contains(",1970-05-02,"));

    // CSV without an output folder, an unknown format, an output folder without CSV, and --formato
    // with no value are all usage errors.
    for (const QStringList& mal : {QStringList{"exportar", ruta, "--formato", "csv"},
                                   QStringList{"exportar", ruta, "--formato", "xml"},
                                   QStringList{"exportar", ruta, "--salida", salida},
                                   QStringList{"exportar", ruta, "--formato"}}) {
        EXPECT_EQ(ejecutar(mal).estado, 2) << mal.join(' ').toStdString();
    }
    esperarTemporalesVacio();
}

TEST_F(Cli, OptimiseReportsTheSizesWithTwoDecimals)
{
    const QString ruta = programa.file("optimizar.ql06");
    crearArchivoFicha(ruta, "Optimizada");
    const Resultado r = ejecutar({"optimizar", ruta});
    ASSERT_EQ(r.estado, 0) << r.errores.toStdString();
    // The pattern requires two decimals and allows a negative estimated gain.
    const QRegularExpression forma(
        "^Tamaño anterior: \\d+\\.\\d\\d KB\nTamaño actual: \\d+\\.\\d\\d KB\n"
        "Optimización estimada: -?\\d+\\.\\d\\d % datos/tiempo\n$");
    EXPECT_TRUE(forma.match(r.salida).hasMatch()) << r.salida.toStdString();
    EXPECT_TRUE(r.errores.isEmpty());

    // Progress lines only for a watched terminal.
    const Resultado visto = ejecutar({"optimizar", ruta}, true);
    // With progress on, the lines go to stderr, and the percentage is right-aligned in three
    // characters.
    EXPECT_TRUE(visto.errores.startsWith("  0 % Obteniendo estructura de la ficha...\n")) << visto.errores.toStdString();
    EXPECT_TRUE(visto.errores.contains(" 96 % Optimizando segmento 25 de 26...\n"));
    EXPECT_EQ(ejecutar({"verificar", ruta}).estado, 0);
}

TEST_F(Cli, GenerateFromTheSystemRecordAndImportBack)
{
    const QString generada = programa.file("generada.ql06");
    // `generar` copies the system record into a new file, so the file's teacher surname is
    // "Sistema".
    const Resultado r = ejecutar({"generar", generada});
    ASSERT_EQ(r.estado, 0) << r.errores.toStdString();
    EXPECT_EQ(ejecutar({"verificar", generada}).salida, "Válido\n");
    const Resultado json = ejecutar({"exportar", generada});
    EXPECT_TRUE(json.salida.contains("\"Apellido\": \"Sistema\""));

    const QString otra = programa.file("otra.ql06");
    crearArchivoFicha(otra, "Otra");
    // `importar` replaces the system record and keeps a backup holding the previous content;
    // generating again afterwards shows "Otra".
    const Resultado importada = ejecutar({"importar", otra});
    ASSERT_EQ(importada.estado, 0) << importada.errores.toStdString();
    EXPECT_TRUE(QFileInfo::exists(respaldo()));
    EXPECT_TRUE(ejecutar({"exportar", respaldo()}).salida.contains("\"Apellido\": \"Sistema\""));
    // The destination already exists and --reemplazar is not given, so the command fails with
    // status 1.
    EXPECT_EQ(ejecutar({"generar", generada}).estado, 1);  // exists
    ASSERT_EQ(ejecutar({"generar", generada, "--reemplazar"}).estado, 0);
    EXPECT_TRUE(ejecutar({"exportar", generada}).salida.contains("\"Apellido\": \"Otra\""));

    // A file that is not a record: E1 through the console, system record kept.
    const QString texto = programa.file("texto.ql06");
    writeFile(texto, "texto");
    // A failed import leaves the system record as it was, so generating again still shows "Otra".
    const Resultado fallida = ejecutar({"importar", texto});
    EXPECT_EQ(fallida.estado, 1);
    EXPECT_TRUE(fallida.errores.startsWith("Error: El archivo seleccionado no es válido o no pudo ser leído."))
        << fallida.errores.toStdString();
    ASSERT_EQ(ejecutar({"generar", generada, "--reemplazar"}).estado, 0);
    EXPECT_TRUE(ejecutar({"exportar", generada}).salida.contains("\"Apellido\": \"Otra\""));
    esperarTemporalesVacio();
}

TEST_F(Cli, TheProgramRunsTheCommandsOnTheProgramFolderOfItsEnvironment)
{
    QProcess programa_;
    programa_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());  // carries the program folder
    const QString generada = programa.file("proceso.ql06");
    programa_.start(QUILLANE_PROGRAM_DIR "/quillane-cli", {"generar", generada});
    ASSERT_TRUE(programa_.waitForFinished(60000));
    EXPECT_EQ(programa_.exitCode(), 0) << programa_.readAllStandardError().toStdString();
    // The process's stderr is not a terminal, so a successful run writes nothing there.
    EXPECT_TRUE(programa_.readAllStandardError().isEmpty());  // not a terminal: no progress lines

    programa_.start(QUILLANE_PROGRAM_DIR "/quillane-cli", {"verificar", generada});
    ASSERT_TRUE(programa_.waitForFinished(60000));
    EXPECT_EQ(programa_.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(programa_.readAllStandardOutput()), "Válido\n");
}

namespace {

// quillane-cli run as a process on the test's program folder, in the C
// locale; its two streams as text.
Resultado ejecutarPrograma(const QStringList& argumentos)
{
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();  // carries the program folder
    // LC_ALL=C matches the in-process C locale, so sizes print identically in both runs.
    entorno.insert("LC_ALL", "C");
    proceso.setProcessEnvironment(entorno);
    proceso.start(QUILLANE_PROGRAM_DIR "/quillane-cli", argumentos);
    EXPECT_TRUE(proceso.waitForFinished(60000));
    return {proceso.exitCode(), QString::fromUtf8(proceso.readAllStandardOutput()),
            QString::fromUtf8(proceso.readAllStandardError())};
}

}  // namespace

// The program runs `generar` itself, without loading Qt, through the
// generation the window program runs: the same record file, entry by entry.
TEST_F(Cli, TheProgramGeneratesWithoutQtTheFileOfTheProgramsOwnGeneration)
{
    // The binary's bytes must not contain "libQt6", which shows the program does not load Qt 6
    // libraries.
    EXPECT_FALSE(readFile(QUILLANE_PROGRAM_DIR "/quillane-cli").contains("libQt6"));

    const QString generada = programa.file("sin-qt.ql06");
    const Resultado r = ejecutarPrograma({"generar", generada});
    ASSERT_EQ(r.estado, 0) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.isEmpty());
    // The success line gives the path and the size text from cfTextoTamanio of the file's bytes
    // divided by 1024.
    EXPECT_EQ(r.salida, QStringLiteral("Ficha generada: %1 (%2)\n")
                            .arg(generada, cfTextoTamanio(double(QFileInfo(generada).size()) / 1024.0)));
    EXPECT_EQ(ejecutar({"verificar", generada}).salida, "Válido\n");

    const QString conQt = programa.file("con-qt.ql06");
    // The same system record is generated through the Qt code path, and the two files are compared
    // entry by entry.
    cfGenerarFichaOptimizadaDeCarpeta(sistema(), conQt);
    esperarMismasEntradas(generada, conQt);
    esperarTemporalesVacio();
}

// Every failure of `generar` reads as the command library's: the same exit
// status and the same messages, whichever process runs it.
TEST_F(Cli, TheProgramsGenerationFailsAsTheCommandLibrarys)
{
    const QString existente = programa.file("existente.ql06");
    writeFile(existente, "anterior");
    const QString carpeta = programa.file("carpeta.ql06");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString sistemaAparte = programa.file("Ficha aparte");
    struct Caso {
        const char* nombre;
        QStringList argumentos;
        std::function<void()> preparar;
        std::function<void()> deshacer;
    };
    // The lock is declared before the cases so their lambdas can take and release it by reference.
    std::unique_ptr<NxFolderLock> bloqueo;
    const std::vector<Caso> casos = {
        {"destination is a folder", {"generar", carpeta, "--reemplazar"}, {}, {}},
        {"destination exists", {"generar", existente}, {}, {}},
        {"system record missing",
         {"generar", programa.file("nueva.ql06")},
         [&] { ASSERT_TRUE(QDir().rename(sistema(), sistemaAparte)); },
         [&] { ASSERT_TRUE(QDir().rename(sistemaAparte, sistema())); }},
        {"system record locked by the program",
         {"generar", existente, "--reemplazar"},
         [&] { bloqueo = std::make_unique<NxFolderLock>(sistema()); },
         [&] { bloqueo.reset(); }},
    };
    // Each case is prepared, run both in-process and as a separate program, and undone before any
    // check, so a failed expectation cannot leave the system record renamed or locked.
    for (const Caso& caso : casos) {
        if (caso.preparar)
            caso.preparar();
        const Resultado enProceso = ejecutar(caso.argumentos);
        const Resultado programa_ = ejecutarPrograma(caso.argumentos);
        if (caso.deshacer)
            caso.deshacer();
        EXPECT_EQ(enProceso.estado, 1) << caso.nombre;
        EXPECT_EQ(programa_.estado, enProceso.estado) << caso.nombre;
        EXPECT_EQ(programa_.salida, enProceso.salida) << caso.nombre;
        EXPECT_EQ(programa_.errores, enProceso.errores) << caso.nombre;
        EXPECT_FALSE(programa_.errores.isEmpty()) << caso.nombre;
    }
    // No failing case touched the existing file or created nueva.ql06.
    EXPECT_EQ(readFile(existente), "anterior");
    EXPECT_FALSE(QFileInfo::exists(programa.file("nueva.ql06")));
    esperarTemporalesVacio();
}
