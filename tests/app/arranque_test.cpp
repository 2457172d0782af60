/*
 * Tests the start-up sequence of TArranque by overriding its visible steps so that each one
 * appends a line to one shared list, then comparing that list with the expected order. The fixture
 * builds a program folder holding the installation files, leaving out any a test names. It also
 * sets up a settings file in a temporary folder, a scripted user interaction that records every
 * message, and a random instance name so the single-instance lock never meets a running program.
 * The later tests use TArranqueConModulo, which keeps the real data module and record flows and
 * records what it sees instead of running the event loop.
 */
#include "Arranque.h"

#include "ArchivosInstalacion.h"
#include "ConfiguracionSistema.h"
#include "FControlador.h"
#include "FControladorArranque.h"
#include "FContenedor.h"
#include "ObjetosPrograma.h"
#include "FlujosFicha.h"
#include "dmQuillane.h"
#include "mem_dataset.h"
#include "single_instance.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One list of what happened, in order: splash lines, hooks and messages.
using TSucesos = QStringList;

// Writes each message's caption into the shared list before handing the request to
// ScriptedInteraction, so messages take their place among the start-up steps in the order they
// happened.
class TInteraccionRegistrada : public ScriptedInteraction {
public:
    explicit TInteraccionRegistrada(TSucesos& sucesos) : sucesos_(sucesos) {}
    MessageButton message(const MessageRequest& request) override
    {
        sucesos_ << "mensaje:" + request.caption;
        return ScriptedInteraction::message(request);
    }

private:
    // Refers to the fixture's list, which lives as long as the test that owns both objects.
    TSucesos& sucesos_;
};

// Turns the splash, debug window, data module, connection, queries, news and event loop into list
// entries. CrearVentanaPrincipal still builds the real main window once it has logged.
class TArranqueDePrueba : public TArranque {
public:
    TArranqueDePrueba(QStringList argumentos, QString nombre, TSucesos& sucesos)
        : TArranque(std::move(argumentos), std::move(nombre)), sucesos_(sucesos)
    {
    }

protected:
    void MostrarSplash() override { sucesos_ << "splash"; }
    void AgregarEstado(const QString& estado) override { sucesos_ << "estado:" + estado; }
    void MostrarDebug() override { sucesos_ << "debug"; }
    void CrearModuloDatos() override { sucesos_ << "modulo"; }
    void ConectarFichaSistema() override { sucesos_ << "conectar"; }
    void AbrirConsultas() override { sucesos_ << "consultas"; }
    void MostrarNovedades() override { sucesos_ << "novedades"; }
    // Logs whether the folder cfRutaTemporal names exists when the window is made, so a test can
    // see that it was created before this step.
    void CrearVentanaPrincipal() override
    {
        // The working folder exists while the window lives.
        sucesos_ << (QFileInfo(cfRutaTemporal()).isDir() ? "ventana" : "ventana sin carpeta temporal");
        TArranque::CrearVentanaPrincipal();
    }
    // Returns 0 at once instead of running a loop, so Ejecutar finishes right after the window
    // step.
    int EjecutarBucleMensajes() override
    {
        sucesos_ << "bucle";
        return 0;
    }

private:
    TSucesos& sucesos_;
};

class Arranque : public ::testing::Test {
protected:
    // cfAnularTerminacion is called at both ends of every test. The recording interaction is
    // installed as the global one until TearDown clears it.
    void SetUp() override
    {
        cfAnularTerminacion();
        interaccion = std::make_shared<TInteraccionRegistrada>(sucesos);
        setUserInteraction(interaccion);
    }
    void TearDown() override
    {
        setUserInteraction(nullptr);
        cfAnularTerminacion();
    }

    // Lays out the installation, minus any names in faltan: the system record as a folder, and the
    // blank record, form and help as files holding "x". Example: instalarSin({Ayuda}) makes the
    // folder and two files but no help file.
    void instalarSin(const QStringList& faltan)
    {
        using namespace ArchivosInstalacion;
        if (!faltan.contains(FichaDelSistema))
            QDir().mkpath(carpeta.file(FichaDelSistema));
        for (const QString& archivo : {FichaEnBlanco, Formulario, Ayuda}) {
            if (!faltan.contains(archivo))
                writeFile(carpeta.file(archivo), "x");
        }
    }

    // Each call builds a fresh start-up with the fixture's single instance name, so a second call
    // in the same test meets the lock the first one holds.
    TArranqueDePrueba arranque(const QStringList& argumentos = {})
    {
        return TArranqueDePrueba(argumentos, nombreInstancia, sucesos);
    }

    ProgramFolderGuard carpeta;
    QTemporaryDir dirConfiguracion;
    // Settings are kept in a file inside the temporary folder, so no test reads or writes the
    // user's own configuration.
    TObjetosPrograma objetos{{}, std::make_unique<SettingsStore>(dirConfiguracion.filePath("Quillane.conf"),
                                                                 ConfiguracionSistema::Grupo)};
    // Never the real name: a running Quillane must not meet the tests.
    const QString nombreInstancia =
        QStringLiteral("QuillanePruebaArranque-%1").arg(QRandomGenerator::global()->generate());
    TSucesos sucesos;
    std::shared_ptr<TInteraccionRegistrada> interaccion;
};

}  // namespace

TEST_F(Arranque, CompleteInstallationRunsEveryStepInOrder)
{
    instalarSin({});
    TArranqueDePrueba primero = arranque();
    EXPECT_EQ(primero.Ejecutar(), 0);
    // Each step after the splash follows its own status line: "modulo" after the first,
    // "novedades" after the integrity check, and so on up to the window and the loop.
    EXPECT_EQ(sucesos, (TSucesos{"splash", "estado:Inicializando la aplicación", "modulo",
                                 "estado:Comprobando integridad del sistema", "novedades",
                                 "estado:Conectando a la ficha del sistema", "conectar",
                                 "estado:Accediendo a la información de la ficha", "consultas",
                                 "estado:Inicializando el entorno", "ventana", "bucle"}));
    EXPECT_FALSE(QFileInfo::exists(carpeta.file("Temporales")));  // removed when the window closed
    EXPECT_EQ(primero.ArchivoAyuda(), carpeta.file("Quillane2006.hlp"));

    QMainWindow* ventana = primero.VentanaPrincipal();
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->objectName(), "frmPrincipal");
    EXPECT_EQ(ventana->windowTitle(), "Quillane");
    EXPECT_TRUE(ventana->isVisible());

    // The news window belongs to the first run of this build only.
    EXPECT_FALSE(ConfiguracionSistema::PrimerUsoCompilacion.Leer(cfConfiguracion()));
    sucesos.clear();
    TArranqueDePrueba segundo = arranque();
    // Only Preparar runs on the second object, so none of its later steps are reached.
    ASSERT_EQ(segundo.Preparar(), TArranque::TPreparacion::OtraInstancia);  // the first still holds the lock
}

TEST_F(Arranque, NewsWindowOnlyOnTheFirstRunOfThisBuild)
{
    instalarSin({});
    ConfiguracionSistema::PrimerUsoCompilacion.Escribir(cfConfiguracion(), false);
    EXPECT_EQ(arranque().Ejecutar(), 0);
    EXPECT_FALSE(sucesos.contains("novedades"));
    EXPECT_TRUE(sucesos.contains("ventana"));
}

TEST_F(Arranque, AMissingProgramFolderIsToldAndNotCreated)
{
    const QString inexistente = carpeta.file("no-existe");
    // The environment variable points the program folder at a path that does not exist. It is
    // restored before any assertion can return early, so later tests see the fixture's folder
    // again.
    qputenv("QUILLANE_CARPETA_PROGRAMA", QFile::encodeName(inexistente));
    const int estado = arranque().Ejecutar();
    qputenv("QUILLANE_CARPETA_PROGRAMA", QFile::encodeName(carpeta.path()));
    EXPECT_EQ(estado, 1);
    ASSERT_EQ(interaccion->messages.size(), 1u);
    EXPECT_TRUE(interaccion->messages[0].text.startsWith("No existe la carpeta del programa"))
        << interaccion->messages[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(inexistente));
}

TEST_F(Arranque, AnotherCopyGetsOnlyTheInformationMessage)
{
    instalarSin({});
    // The lock file is the instance name with a leading dot, inside the program folder. Holding it
    // here makes the start-up find another copy running; tryLock(0) fails at once if the file is
    // already taken.
    QLockFile otraCopia(SingleInstance::lockFilePath("." + nombreInstancia, carpeta.path()));
    ASSERT_TRUE(otraCopia.tryLock(0));

    EXPECT_EQ(arranque().Ejecutar(), 0);
    // The message is the only entry, so neither the splash nor any step ran before the lock was
    // checked.
    EXPECT_EQ(sucesos, TSucesos{"mensaje:Información"});
    ASSERT_EQ(interaccion->messages.size(), 1u);
    EXPECT_EQ(interaccion->messages[0].text, "Existe una instancia de Quillane ejecutándose. No puede iniciarse más "
                                             "de una vez en un mismo equipo.");
    EXPECT_EQ(interaccion->messages[0].icon, MessageIcon::Information);
    EXPECT_FALSE(QFileInfo::exists(carpeta.file("Temporales")));  // nothing touched
}

TEST_F(Arranque, FatalFaultsAreToldInOrderAndNothingIsOpened)
{
    // Two fatal faults are set up, and both must be reported, in the order they are checked,
    // before start-up gives up with status 1.
    instalarSin({ArchivosInstalacion::FichaDelSistema, ArchivosInstalacion::Formulario});
    TArranqueDePrueba a = arranque();
    EXPECT_EQ(a.Ejecutar(), 1);
    EXPECT_EQ(sucesos, (TSucesos{"splash", "estado:Inicializando la aplicación", "modulo",
                                 "estado:Comprobando integridad del sistema", "mensaje:Error fatal",
                                 "mensaje:Error fatal"}));
    EXPECT_TRUE(interaccion->messages[0].text.startsWith("No se encontró la Quillane del sistema."));
    EXPECT_TRUE(interaccion->messages[1].text.startsWith("No se encontró el archivo de formulario dinámico"));
    EXPECT_EQ(a.VentanaPrincipal(), nullptr);
    EXPECT_TRUE(ConfiguracionSistema::PrimerUsoCompilacion.Leer(cfConfiguracion()));  // not written
}

TEST_F(Arranque, MissingHelpWarnsWhileCheckingAndStartUpGoesOn)
{
    instalarSin({ArchivosInstalacion::Ayuda});
    EXPECT_EQ(arranque().Ejecutar(), 0);
    // The warning must come straight after the integrity-check status line, which places the help
    // check within that step. indexOf returns -1 when the message is missing, and ASSERT_GT
    // rejects that.
    const int aviso = sucesos.indexOf("mensaje:Advertencia");
    ASSERT_GT(aviso, 0);
    EXPECT_EQ(sucesos[aviso - 1], "estado:Comprobando integridad del sistema");
    EXPECT_TRUE(sucesos.contains("ventana"));
}

TEST_F(Arranque, DebugInAnyCaseShowsTheDebugWindowAndNamesNoFile)
{
    instalarSin({});
    // With -DEBUG present, the record file named after it is not taken as the file to open.
    TArranqueDePrueba a = arranque({"-DEBUG", "ficha.ql06"});
    ASSERT_EQ(a.Preparar(), TArranque::TPreparacion::Lista);
    EXPECT_TRUE(sucesos.contains("debug"));
    EXPECT_TRUE(a.LineaComandos().ArchivoFicha.isEmpty());
}

namespace {

// Start-up with the real data module; only the window and the loop are
// left out.
class TArranqueConModulo : public TArranque {
public:
    using TArranque::TArranque;

protected:
    // Opens the record named on the command line at the point where a real start-up would make its
    // window, so the record flows exist by the time the loop step runs.
    void CrearVentanaPrincipal() override { AbrirFichaDeLineaComandos(); }
    // Captures the record's mode, and the record count of the nxqDocentes query when it is open,
    // as they stand at the moment the loop would start.
    int EjecutarBucleMensajes() override
    {
        if (Flujos())
            modoDuranteLaEjecucion = Flujos()->Ficha().Modo;
        if (const auto* docentes = ModuloDatos()->findChild<MemDataset*>(QStringLiteral("nxqDocentes")))
            docentesDuranteLaEjecucion = docentes->isActive() ? docentes->recordCount() : -1;
        return 0;
    }

public:
    TModoFicha modoDuranteLaEjecucion = TModoFicha::Sistema;
    int docentesDuranteLaEjecucion = -1;  // -1: the query was not open
};

}  // namespace

TEST_F(Arranque, SystemRecordIsConnectedWithItsQueriesOpen)
{
    instalarSin({ArchivosInstalacion::FichaDelSistema});
    // The archive in QUILLANE_PROGRAM_DIR is unpacked into the system record folder, giving the
    // real data module tables to connect to.
    cfDescomprimir(QStringLiteral(QUILLANE_PROGRAM_DIR "/AddFiles.ZireZuzuz"),
                   carpeta.file(ArchivosInstalacion::FichaDelSistema));
    TArranqueConModulo a({}, nombreInstancia);
    EXPECT_EQ(a.Ejecutar(), 0);
    ASSERT_NE(a.ModuloDatos(), nullptr);
    EXPECT_EQ(a.docentesDuranteLaEjecucion, 1);
    EXPECT_EQ(a.modoDuranteLaEjecucion, TModoFicha::Sistema);
}

TEST_F(Arranque, ADamagedSystemRecordIsToldAndNoWindowIsMade)
{
    instalarSin({});
    // A table file holding plain text makes the real data module fail while connecting; the last
    // message must be the error about it.
    writeFile(carpeta.file(ArchivosInstalacion::FichaDelSistema) + "/Docentes.nx1", "no es una tabla");
    TArranqueConModulo a({}, nombreInstancia);
    EXPECT_EQ(a.Ejecutar(), 1);
    ASSERT_FALSE(interaccion->messages.empty());
    EXPECT_EQ(interaccion->messages.back().caption, "Error");
    EXPECT_EQ(interaccion->messages.back().icon, MessageIcon::Error);
}

TEST_F(Arranque, ARecordFileNamedOnTheCommandLineIsOpenedAndWorkingFoldersGoAtTheEnd)
{
    instalarSin({ArchivosInstalacion::FichaDelSistema});
    const QString enBlanco = QStringLiteral(QUILLANE_PROGRAM_DIR "/AddFiles.ZireZuzuz");
    cfDescomprimir(enBlanco, carpeta.file(ArchivosInstalacion::FichaDelSistema));
    QDir().mkpath(carpeta.file("Mis fichas"));
    ASSERT_TRUE(QFile::copy(enBlanco, carpeta.file("Mis fichas/ficha.ql06")));

    // An unquoted path with a blank arrives as two arguments.
    TArranqueConModulo a({carpeta.file("Mis"), "fichas/ficha.ql06"}, nombreInstancia);
    // The two arguments are joined again with a blank, as the expected path under "Mis fichas"
    // shows.
    EXPECT_EQ(a.Ejecutar(), 0);
    // Generada rather than Sistema shows that the named file, not the system record, is the one
    // the flows hold.
    EXPECT_EQ(a.modoDuranteLaEjecucion, TModoFicha::Generada);
    EXPECT_EQ(a.Flujos()->Ficha().ArchivoFicha, carpeta.file("Mis fichas/ficha.ql06"));
    EXPECT_FALSE(QFileInfo::exists(carpeta.file("Temporales")));
}
