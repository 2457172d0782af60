// The start-up with its windows: the splash lists every step and goes once
// the main window has painted itself; "-debug" opens the debug-log window;
// the news window belongs to the first run of a build.

#include "ArchivosInstalacion.h"
#include "ArranqueAplicacion.h"
#include "FControladorArranque.h"
#include "frmDebug.h"
#include "frmSplash.h"
#include "test_support.h"
#include "user_interaction.h"
#include "ventanas_prueba.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

using namespace ventanas_prueba;

namespace {

// The real windows of start-up; the record itself is left out.
class TArranqueSinFicha : public TArranqueAplicacion {
public:
    using TArranqueAplicacion::TArranqueAplicacion;
    using TArranqueAplicacion::AvisosFicha;
    // Set by the loop step: true when the splash became hidden within five seconds of the loop
    // starting, after the main window's first paint.
    bool splashOcultoTrasPintar = false;

protected:
    // The data steps do nothing, so the windows run without any record.
    void CrearModuloDatos() override {}
    void ConectarFichaSistema() override {}
    void AbrirConsultas() override {}
    int EjecutarBucleMensajes() override
    {
        // qWaitFor processes events while it polls, which lets the main window paint and the
        // splash hide; it returns false if five seconds pass first.
        splashOcultoTrasPintar = QTest::qWaitFor([this] { return Splash() && !Splash()->isVisible(); }, 5000);
        return 0;
    }
};

class ArranqueVentanas : public ::testing::Test, protected ConConfiguracion {
protected:
    // Every test starts from a complete installation, so start-up goes through all of its steps.
    void SetUp() override
    {
        cfAnularTerminacion();
        QDir().mkpath(carpeta.file(ArchivosInstalacion::FichaDelSistema));
        for (const QString& archivo :
             {ArchivosInstalacion::FichaEnBlanco, ArchivosInstalacion::Formulario, ArchivosInstalacion::Ayuda})
            writeFile(carpeta.file(archivo), "x");
    }
    void TearDown() override { cfAnularTerminacion(); }

    // Each call gives a new random name, so every start-up's lock stays apart from a running
    // program and from other tests.
    QString nombre() const
    {
        return QStringLiteral("QuillanePruebaVentanas-%1").arg(QRandomGenerator::global()->generate());
    }

    ProgramFolderGuard carpeta;
    ScopedScriptedInteraction usuario;
};

}  // namespace

TEST_F(ArranqueVentanas, TheSplashListsEveryStepAndGoesAfterTheFirstPaint)
{
    bool novedades = false;
    // The handler notes whether the modal window that opened was the news window, then presses its
    // close button so Ejecutar can go on.
    alAbrirseModal([&novedades](QWidget& ventana) {
        novedades = ventana.objectName() == "frmNovedades";
        pulsar(ventana, "btnCerrar");
    });
    TArranqueSinFicha arranque({"-DEBUG"}, nombre());
    EXPECT_EQ(arranque.Ejecutar(), 0);

    EXPECT_TRUE(novedades);
    ASSERT_NE(arranque.Splash(), nullptr);
    EXPECT_EQ(arranque.Splash()->Estado(), "Inicializando la aplicación...\n"
                                           "Comprobando integridad del sistema...\n"
                                           "Conectando a la ficha del sistema...\n"
                                           "Accediendo a la información de la ficha...\n"
                                           "Inicializando el entorno...\n"
                                           "Creando el formulario...\n"
                                           "Finalizando...\n");
    EXPECT_TRUE(arranque.splashOcultoTrasPintar);
    ASSERT_NE(arranque.Debug(), nullptr);
    EXPECT_TRUE(arranque.Debug()->isVisible());
}

TEST_F(ArranqueVentanas, WithoutDebugNoDebugWindowAndNoNewsOnTheNextRun)
{
    // With the news flag already false, no news window opens, so this test installs no handler and
    // expects no message.
    ConfiguracionSistema::PrimerUsoCompilacion.Escribir(configuracion(), false);
    TArranqueSinFicha arranque({}, nombre());
    EXPECT_EQ(arranque.Ejecutar(), 0);
    EXPECT_EQ(arranque.Debug(), nullptr);
    EXPECT_TRUE(usuario->messages.empty());
}

TEST_F(ArranqueVentanas, TheRecordFlowsShowTheirTipsInTheTipWindow)
{
    TArranqueSinFicha arranque({}, nombre());
    // AvisosFicha is public here through the using-declaration in TArranqueSinFicha; AyudaRapida
    // is the callable the record flows use to show a tip.
    const TAvisosFicha avisos = arranque.AvisosFicha();
    ASSERT_TRUE(avisos.AyudaRapida);
    QString titulo;
    alAbrirseModal([&titulo](QWidget& ventana) {
        titulo = ventana.findChild<QLabel*>("lblTituloConsejo")->text();
        ventana.findChild<QCheckBox*>("chkNoMostrar")->click();
        pulsar(ventana, "btnCerrar");
    });
    // Clicking the check box before closing must write false under this tip's key, which the last
    // line reads back from the settings.
    avisos.AyudaRapida(QStringLiteral("CerrarFicha"), QStringLiteral("Cerrar fichas generadas"), QStringLiteral("Texto"));
    EXPECT_EQ(titulo, "Cerrar fichas generadas");
    EXPECT_FALSE(ConfiguracionSistema::MostrarAyudaRapida("CerrarFicha").Leer(configuracion()));
}
