/*
 * Tests the controller's startup duties: the installation integrity check, cfMostrarError, the
 * single-instance lock and the working folder. The Integridad fixture gives each test its own
 * program folder through ProgramFolderGuard and a ScopedScriptedInteraction that records every
 * message shown. The integrity check inspects four entries in a fixed order and keeps going after
 * a fatal one. A missing help file only warns, while each other missing entry shows a fatal
 * message and requests termination. The tests read cfTerminacionSolicitada and the debug log to
 * confirm the outcome.
 */
#include "ArchivosInstalacion.h"
#include "FControlador.h"
#include "FControladorArranque.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Appended to every fatal message. Its leading "." ends the caller's sentence, which warnings get
// as a bare "." instead (see MostrarErrorTexts).
const QString kFatal = ".\nEl programa finalizará su ejecución. La reinstalación de la aplicación puede resolver "
                       "este problema.";
const QString kSinFicha = "No se encontró la Quillane del sistema. La misma se ha movido o borrado";
const QString kSinAddFiles =
    "No se encontró el archivo interno de comprobación del sistema. El mismo se ha movido o borrado";
const QString kSinEdf = "No se encontró el archivo de formulario dinámico de la ficha. El mismo se ha movido o borrado";
const QString kSinAyuda = "No se encontró el archivo de Ayuda del Sistema. El mismo se ha movido o borrado. El programa "
                          "se iniciará de todas formas, pero la ayuda no estará disponible.";

// Lays out the installation in the program folder with the given entries left out.
void instalarSin(const QStringList& faltan)
{
    using namespace ArchivosInstalacion;
    // The system record is a folder, while the other three entries are plain files containing "x".
    if (!faltan.contains(FichaDelSistema))
        QDir().mkpath(cfRutaAplicacion() + FichaDelSistema);
    for (const QString& archivo : {FichaEnBlanco, Formulario, Ayuda}) {
        if (!faltan.contains(archivo))
            writeFile(cfRutaAplicacion() + archivo, "x");
    }
}

class Integridad : public ::testing::Test {
protected:
    // The termination request is read by the tests through cfTerminacionSolicitada, so it is
    // cleared on both sides to keep a fatal result from reaching another test.
    void SetUp() override { cfAnularTerminacion(); }
    void TearDown() override { cfAnularTerminacion(); }

    ProgramFolderGuard carpeta;
    ScopedScriptedInteraction usuario;
};

}  // namespace

// The check order is system record, blank-record archive, dynamic form, then help. The last case
// shows that all four are still reported after the first fatal one.
TEST_F(Integridad, ReportsEveryMissingEntryInCheckOrder)
{
    using namespace ArchivosInstalacion;
    struct Caso {
        QStringList faltan;
        QStringList mensajes;
        bool terminar;
    };
    const Caso casos[] = {
        {{}, {}, false},
        {{Ayuda}, {kSinAyuda}, false},
        {{FichaDelSistema, Formulario}, {kSinFicha + kFatal, kSinEdf + kFatal}, true},
        {{FichaDelSistema, FichaEnBlanco, Formulario, Ayuda},
         {kSinFicha + kFatal, kSinAddFiles + kFatal, kSinEdf + kFatal, kSinAyuda},
         true},
    };
    for (const Caso& caso : casos) {
        // Each case gets a fresh folder and interaction. cfAnularTerminacion is called again
        // because an earlier fatal case left termination requested.
        ProgramFolderGuard instalacion;
        ScopedScriptedInteraction usuarioDelCaso;
        cfAnularTerminacion();
        instalarSin(caso.faltan);
        cfComprobarIntegridad();
        EXPECT_EQ(usuarioDelCaso->messageTexts(), caso.mensajes) << caso.faltan.join(", ").toStdString();
        EXPECT_EQ(cfTerminacionSolicitada(), caso.terminar) << caso.faltan.join(", ").toStdString();
        for (const MessageRequest& m : usuarioDelCaso->messages) {
            // A fatal message carries the caption "Error fatal" and the Error icon; anything else
            // must be "Advertencia" with the Warning icon.
            const bool fatal = m.caption == "Error fatal";
            EXPECT_EQ(m.icon, fatal ? MessageIcon::Error : MessageIcon::Warning);
            EXPECT_TRUE(fatal || m.caption == "Advertencia");
        }
    }
}

TEST_F(Integridad, LogsTheFourChecksInOrderEvenAfterAFatalOne)
{
    instalarSin({ArchivosInstalacion::FichaDelSistema});
    cfComprobarIntegridad();
    // cfUltimasEntradas lists the newest entry first, so prepend restores chronological order. The
    // value 36 is the length of the "FControlador.cfComprobarIntegridad: " prefix being skipped.
    const QStringList ultimas = cfUltimasEntradas(100).split('\n');
    QStringList comprobaciones;
    for (const QString& entrada : ultimas) {
        const int i = entrada.indexOf("FControlador.cfComprobarIntegridad: ");
        if (i >= 0)
            comprobaciones.prepend(entrada.mid(i + 36));
    }
    // The log may also hold lines from earlier tests, so only the last four checks are compared.
    ASSERT_GE(comprobaciones.size(), 4);
    EXPECT_EQ(comprobaciones.mid(comprobaciones.size() - 4),
              (QStringList{"Se está comprobando la existencia de la ficha del sistema",
                           "Se está comprobando la existencia del archivo interno AddFiles",
                           "Se está comprobando la existencia del formulario dinámico EDF",
                           "Se está comprobando la existencia del archivo de Ayuda del Sistema"}));
}

// A file where the system-record folder belongs, and a folder where the form file belongs. Both
// are reported exactly as if they were absent.
TEST_F(Integridad, AnEntryOfTheWrongKindCountsAsMissing)
{
    instalarSin({ArchivosInstalacion::FichaDelSistema, ArchivosInstalacion::Formulario});
    writeFile(carpeta.file(ArchivosInstalacion::FichaDelSistema), "no es una carpeta");
    QDir().mkpath(carpeta.file(ArchivosInstalacion::Formulario));
    cfComprobarIntegridad();
    EXPECT_EQ(usuario->messageTexts(), (QStringList{kSinFicha + kFatal, kSinEdf + kFatal}));
}

TEST_F(Integridad, MostrarErrorTexts)
{
    cfMostrarError("Algo falló", false);
    EXPECT_FALSE(cfTerminacionSolicitada());
    cfMostrarError("Algo grave", true);
    EXPECT_TRUE(cfTerminacionSolicitada());
    ASSERT_EQ(usuario->messages.size(), 2u);
    EXPECT_EQ(usuario->messages[0].text, "Algo falló.");
    EXPECT_EQ(usuario->messages[0].caption, "Advertencia");
    EXPECT_EQ(usuario->messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(usuario->messages[1].text, "Algo grave" + kFatal);
    EXPECT_EQ(usuario->messages[1].caption, "Error fatal");
    EXPECT_EQ(usuario->messages[1].icon, MessageIcon::Error);
}

// The first call finds no running copy and leaves a lock file, possibly hidden, in the program
// folder. Changing XDG_RUNTIME_DIR, the per-user runtime directory, does not hide that lock, so a
// second user's call reports a copy as active.
TEST(InstanciaUnica, TheLockBelongsToTheProgramFolderForEveryUser)
{
    ProgramFolderGuard programa;
    const QString nombre = QStringLiteral("PruebaInstancia");
    const QByteArray runtimeAnterior = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir deUnUsuario, deOtroUsuario;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deUnUsuario.path()));
    EXPECT_FALSE(cfInstanciaActiva(nombre));
    EXPECT_FALSE(QDir(programa.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Another user of the same installation sees the copy that runs.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(deOtroUsuario.path()));
    EXPECT_TRUE(cfInstanciaActiva(nombre));
    qputenv("XDG_RUNTIME_DIR", runtimeAnterior);
}

// QUILLANE_CARPETA_PROGRAMA points the program folder at a path that does not exist.
// errorMessageOf captures the message of the error cfCrearTemporal raises, and the variable is
// restored before the checks.
TEST(Temporales, AMissingProgramFolderIsReportedAndNotCreated)
{
    QTemporaryDir carpeta;
    const QString inexistente = carpeta.filePath("no-existe");
    const QByteArray anterior = qgetenv("QUILLANE_CARPETA_PROGRAMA");
    qputenv("QUILLANE_CARPETA_PROGRAMA", QFile::encodeName(inexistente));
    const QString mensaje = errorMessageOf([] { cfCrearTemporal(); });
    qputenv("QUILLANE_CARPETA_PROGRAMA", anterior);
    EXPECT_TRUE(mensaje.startsWith("No existe la carpeta del programa")) << mensaje.toStdString();
    EXPECT_FALSE(QFileInfo::exists(inexistente));
}

// cfEliminarTemporal removes only the alias folder this copy made and leaves the other copy's
// ql06_ folder in place. Once no other folder remains, the second call removes the working folder
// itself.
TEST(Temporales, ACopyRemovesOnlyTheWorkingFoldersItMade)
{
    ProgramFolderGuard programa;
    cfCrearTemporal();
    writeFile(cfRutaTemporal() + "ql06_DE_OTRA/Docentes.nx1", "x");  // another copy's
    const QString propia = cfRutaTemporal() + cfObtenerAlias();
    writeFile(propia + "/Docentes.nx1", "x");
    cfEliminarTemporal();
    EXPECT_FALSE(QFileInfo::exists(propia));
    EXPECT_TRUE(QFileInfo::exists(cfRutaTemporal() + "ql06_DE_OTRA/Docentes.nx1"));

    QDir(cfRutaTemporal() + "ql06_DE_OTRA").removeRecursively();
    cfEliminarTemporal();
    EXPECT_FALSE(QFileInfo::exists(cfRutaTemporal()));
}
