/*
 * Tests the FControlador helpers: copying with progress and cleanup, recursive deletion, file
 * sizes, the debug log, small text helpers, splitting, aliases and folder paths. Most tests run
 * inside their own ProgramFolderGuard so paths resolve under a scratch folder. The debug log is
 * one shared instance across tests, so the log tests only inspect the newest entries or empty it
 * first. The last test checks that each controller operation writes its own log line.
 */
#include "FControlador.h"
#include "errors.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

// The callback gets the cumulative percentage rounded after each block. The numbers match 500-byte
// blocks: 500/1200 = 41.7 → 42, 1000/1200 = 83.3 → 83, then 100.
TEST(Copiar, ReportsRoundedProgressPerBlock)
{
    ProgramFolderGuard carpeta;
    writeFile(carpeta.file("origen"), QByteArray(1200, 'x'));
    std::vector<int> avances;
    cfCopiar(carpeta.file("origen"), carpeta.file("destino"), [&](int p, const QString& m) {
        EXPECT_EQ(m, "Copiando...");
        avances.push_back(p);
    });
    EXPECT_EQ(avances, (std::vector<int>{42, 83, 100}));
    EXPECT_EQ(readFile(carpeta.file("destino")), QByteArray(1200, 'x'));
}

// With zero bytes no block is copied and no progress is reported, yet the destination is still
// created with size 0.
TEST(Copiar, EmptySourceNeverCallsBack)
{
    ProgramFolderGuard carpeta;
    writeFile(carpeta.file("vacio"), {});
    int llamadas = 0;
    cfCopiar(carpeta.file("vacio"), carpeta.file("copia"), [&](int, const QString&) { ++llamadas; });
    EXPECT_EQ(llamadas, 0);
    EXPECT_TRUE(QFileInfo::exists(carpeta.file("copia")));
    EXPECT_EQ(QFileInfo(carpeta.file("copia")).size(), 0);
}

TEST(Copiar, FailureRemovesDestinationAndAbortsSilently)
{
    ProgramFolderGuard carpeta;
    // A source that cannot be opened throws ESilentAbort and never creates the destination.
    EXPECT_THROW(cfCopiar(carpeta.file("no-existe"), carpeta.file("destino")), ESilentAbort);
    EXPECT_FALSE(QFileInfo::exists(carpeta.file("destino")));

    // A write that fails part-way: the destination was created and goes.
    writeFile(carpeta.file("origen"), QByteArray(2000, 'o'));
    {
        DiskFullGuard discoLleno(600);
        EXPECT_THROW(cfCopiar(carpeta.file("origen"), carpeta.file("destino")), ESilentAbort);
    }
    EXPECT_FALSE(QFileInfo::exists(carpeta.file("destino")));
}

// Names starting with a dot, including "..doble", are removed like any other. With false the
// emptied root is kept; with true it goes as well.
TEST(Eliminar, RemovesEveryEntryDotNamesIncludedAndTheFolder)
{
    ProgramFolderGuard carpeta;
    const QString raiz = carpeta.file("raiz/");
    writeFile(raiz + "sub/a.nx1", "a");
    writeFile(raiz + "sub/.oculto", "b");
    writeFile(raiz + "c.nx1", "c");
    writeFile(raiz + ".config", "x");
    writeFile(raiz + "..doble", "x");
    cfEliminar(raiz, false);
    EXPECT_TRUE(QDir(raiz).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFileInfo::exists(raiz));

    writeFile(raiz + ".config", "x");
    cfEliminar(raiz, true);
    EXPECT_FALSE(QFileInfo::exists(raiz));
}

// The link entry inside the root is deleted without descending into the folder it points to.
TEST(Eliminar, RemovesALinkButNotWhatItPointsTo)
{
    ProgramFolderGuard carpeta;
    writeFile(carpeta.file("fuera/dato"), "x");
    QDir().mkpath(carpeta.file("raiz"));
    ASSERT_TRUE(QFile::link(carpeta.file("fuera"), carpeta.file("raiz/enlace")));
    cfEliminar(carpeta.file("raiz"), true);
    EXPECT_TRUE(QFileInfo::exists(carpeta.file("fuera/dato")));
    EXPECT_FALSE(QFileInfo::exists(carpeta.file("raiz")));
}

TEST(Bytes, SizeOrSpanishErrorWithoutLogLine)
{
    ProgramFolderGuard carpeta;
    writeFile(carpeta.file("f"), QByteArray(321, 'z'));
    EXPECT_EQ(cfBytes(carpeta.file("f")), 321);
    // antes is taken after the successful call, which logs its own line. Only the failing call
    // must leave the log unchanged.
    const QString antes = cfUltimaEntrada();
    try {
        cfBytes(carpeta.file("falta"));
        FAIL();
    } catch (const EError& e) {
        EXPECT_EQ(e.mensaje(), "No se pudo encontrar el archivo especificado. Por favor verifique la "
                               "información y vuelva a intentar la operación");
    }
    EXPECT_EQ(cfUltimaEntrada(), antes);
}

TEST(RegistroDepuracion, KeepsTheLastHundredNewestFirst)
{
    // The log is emptied so the counts start at zero. The connection is dropped before avisos goes
    // out of scope, so later logging cannot touch it.
    TRegistroDepuracion::instancia().vaciar();
    int avisos = 0;
    auto conexion = QObject::connect(&TRegistroDepuracion::instancia(), &TRegistroDepuracion::cambiado,
                                     [&] { ++avisos; });
    for (int i = 1; i <= 150; ++i)
        cfRegistrar(QStringLiteral("entrada %1").arg(i));
    QObject::disconnect(conexion);

    EXPECT_EQ(avisos, 150);
    const QStringList entradas = TRegistroDepuracion::instancia().entradas();
    ASSERT_EQ(entradas.size(), 100);
    // entradas lists oldest first: of 150 entries only 51..150 remain. cfUltimasEntradas(20) lists
    // newest first, from 150 down to 131.
    EXPECT_TRUE(entradas.first().endsWith("] entrada 51"));
    EXPECT_TRUE(entradas.first().startsWith("["));
    const QStringList ultimas = cfUltimasEntradas(20).split('\n');
    ASSERT_EQ(ultimas.size(), 20);
    EXPECT_TRUE(ultimas.first().endsWith("] entrada 150"));
    EXPECT_TRUE(ultimas.last().endsWith("] entrada 131"));
    EXPECT_TRUE(cfUltimaEntrada().endsWith("] entrada 150"));
}

TEST(Textos, SmallHelpers)
{
    // The position is 1-based and case-insensitive, and 0 means not found. In "Mi.Ficha.ql06" the
    // last "." is the 9th character and "Ficha" starts at the 4th.
    EXPECT_EQ(cfUltimaPosicion(".", "Mi.Ficha.ql06"), 9);
    EXPECT_EQ(cfUltimaPosicion("FICHA", "Mi.Ficha.ql06"), 4);
    EXPECT_EQ(cfUltimaPosicion("x", "abc"), 0);
    EXPECT_EQ(cfSiNo(true), "Sí");
    EXPECT_EQ(cfSiNo(false), "No");
    EXPECT_EQ(cfVersionSistema(), "Versión 2.0.0.6 (compilación 29)");
    EXPECT_EQ(cfAnioActual(), QString::number(QDate::currentDate().year()));
}

// Each run of 't' is removed together with any whitespace before it, exactly as the regex does.
// For example, "H'h'mm  \ttt  ss" becomes "H'h'mm  ss" and "tHH t:mm" becomes "HH:mm".
TEST(MomentoActual, TimeFormatLosesItsZoneFieldsLikeThePatternBlanksThenTs)
{
    const QRegularExpression zona(QStringLiteral("\\s*t+"));
    for (const QString& formato : {QStringLiteral("HH:mm:ss t"), QStringLiteral("h:mm:ss AP tttt"),
                                  QStringLiteral("H'h'mm  \ttt  ss"), QStringLiteral("tHH t:mm"), QStringLiteral("HH:mm:ss"),
                                  QStringLiteral("  "), QStringLiteral("t"), QString()})
        EXPECT_EQ(cfFormatoSinZona(formato), QString(formato).remove(zona)) << formato.toStdString();
}

TEST(Separar, Cases)
{
    struct Caso {
        QString texto;
        QStringList items;
    };
    // Leading whitespace, including CR/LF, is trimmed and trailing whitespace kept. Inner and
    // leading empty items are kept, one trailing empty item is dropped, and empty text gives an
    // empty list.
    const Caso casos[] = {
        {"a, b,c", {"a", "b", "c"}},
        {"a,b,", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"uno\r\n,dos", {"uno\r\n", "dos"}},
        {",x", {"", "x"}},
        {" \r\nx", {"x"}},
        {"", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(cfSeparar(c.texto, ','), c.items) << c.texto.toStdString();
}

TEST(Alias, NeverNamesAnExistingWorkingFolder)
{
    ProgramFolderGuard carpeta;
    cfCrearTemporal();
    QStringList vistos;
    for (int i = 0; i < 20; ++i) {
        const QString alias = cfObtenerAlias();
        EXPECT_TRUE(QRegularExpression("^ql06_[0-9A-F]{8}$").match(alias).hasMatch()) << alias.toStdString();
        EXPECT_FALSE(vistos.contains(alias));
        vistos << alias;
        // Each alias is made into a folder, so every later call must produce a name not yet seen.
        QDir().mkpath(cfRutaTemporal() + alias);
    }
}

TEST(Carpetas, ProgramFolderAndTemporaryFolder)
{
    ProgramFolderGuard carpeta;
    // The program path ends in a separator, since "BIN/QuillD.tdb" is appended to it directly. The
    // earlier version counts as installed exactly when that file exists.
    EXPECT_EQ(cfRutaAplicacion(), carpeta.path());
    EXPECT_EQ(cfRutaVersionAnterior(), carpeta.path() + "BIN/QuillD.tdb");
    EXPECT_FALSE(cfVersionAnteriorInstalada());
    writeFile(cfRutaVersionAnterior(), "tdb");
    EXPECT_TRUE(cfVersionAnteriorInstalada());
    cfCrearTemporal();
    writeFile(cfRutaTemporal() + cfObtenerAlias() + "/Docentes.nx1", "x");
    cfEliminarTemporal();
    EXPECT_FALSE(QFileInfo::exists(carpeta.file("Temporales")));
}

TEST(Copiar, AFileThatWasNeverOpenedIsNeverDeleted)
{
    ProgramFolderGuard carpeta;
    writeFile(carpeta.file("destino"), "anterior");
    // Unlike a failure part-way through a write, an existing destination is left untouched when
    // the source cannot be opened.
    EXPECT_THROW(cfCopiar(carpeta.file("no-existe"), carpeta.file("destino")), ESilentAbort);
    EXPECT_EQ(readFile(carpeta.file("destino")), "anterior");
}

TEST(Copiar, OntoItselfLeavesTheFileWhole)
{
    ProgramFolderGuard carpeta;
    writeFile(carpeta.file("ficha.ql06"), QByteArray(700, 'q'));
    // The "./" makes the two paths differ as text while naming the same file, which must keep all
    // 700 bytes.
    cfCopiar(carpeta.file("ficha.ql06"), carpeta.path() + "./ficha.ql06");
    EXPECT_EQ(readFile(carpeta.file("ficha.ql06")), QByteArray(700, 'q'));
}

TEST(RegistroDepuracion, TimesCarryNoTimeZone)
{
    cfRegistrar(QStringLiteral("sin zona"));
    const QString entrada = cfUltimaEntrada();
    const QString zona = QDateTime::currentDateTime().timeZoneAbbreviation();
    EXPECT_FALSE(!zona.isEmpty() && entrada.contains(zona)) << entrada.toStdString();
    // The time must end in digits like "12:34", optionally followed by one more space-separated
    // token, before "] ".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[.*\\d:\\d\\d(\\s?\\S+)?\\] sin zona$")).match(entrada).hasMatch())
        << entrada.toStdString();
}

TEST(RegistroDepuracion, EachControllerOperationWritesItsLine)
{
    ProgramFolderGuard carpeta;
    writeFile(carpeta.file("a.txt"), "abc");
    struct Caso {
        std::function<void()> operacion;
        QString linea;  // the newest entry after the operation, past "] "
    };
    QString alias;
    const std::vector<Caso> casos = {
        {[] { cfCrearTemporal(); }, "FControlador.cfCrearTemporal: Se creará la carpeta Temporal del sistema"},
        {[&] { cfEliminar(carpeta.file("x"), true); }, "FControlador.cfEliminar: Se eliminará la ubicación " + carpeta.file("x")},
        {[&] { cfCopiar(carpeta.file("a.txt"), carpeta.file("b.txt")); },
         "FControlador.cfCopiar: Se copiará el archivo " + carpeta.file("a.txt") + " a la ubicación " + carpeta.file("b.txt")},
        {[&] { cfBytes(carpeta.file("a.txt")); },
         "FControlador.cfBytes: Se obtendrá el tamaño en bytes del archivo " + carpeta.file("a.txt")},
        {[] { cfVersionSistema(); }, "FControlador.cfVersionSistema: Versión 2.0.0.6 (compilación 29)"},
        {[] { cfVersionAnteriorInstalada(); }, "FControlador.cfVersionAnteriorInstalada: Resultado: No"},
    };
    for (const Caso& caso : casos) {
        caso.operacion();
        EXPECT_TRUE(cfUltimaEntrada().endsWith("] " + caso.linea)) << cfUltimaEntrada().toStdString();
    }
    alias = cfObtenerAlias();
    // The alias in the log line is the one the call returned.
    EXPECT_TRUE(cfUltimaEntrada().endsWith("] FControlador.cfObtenerAlias: Se obtuvo el alias generado " + alias));
}
