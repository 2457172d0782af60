// The generation and optimisation windows over real record files, and the
// support report's engine lines.

#include "../controller/ficha_instalada.h"

#include "FControlador.h"
#include "FOptimizacion.h"
#include "InformeSoporte.h"
#include "frmGeneracion.h"
#include "frmOptimizacion.h"
#include "user_interaction.h"
#include "ventanas_prueba.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace ficha_instalada;
using namespace ventanas_prueba;

namespace {

// Each test starts on an installed program folder, with a temporary working folder, the system
// record connected and its queries open.
class VentanasFichas : public ProgramaInstalado {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the program folder exists before the temporary folder and
        // the connection are made.
        ProgramaInstalado::SetUp();
        cfCrearTemporal();
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
    }

    // Runs the generation window to its end; its progress is sampled as it goes.
    TfrmGeneracion* generar(const QString& archivo, QStringList& estados)
    {
        ventana = std::make_unique<TfrmGeneracion>(modulo, archivo, enlace);
        // Setting both waits to zero lets exec() run through without pauses.
        ventana->setEsperas(0, 0);
        auto* estado = ventana->findChild<QLabel*>("lblEstado");
        // The status label is read once before exec() and once after it ends, which gives the
        // first and last states shown.
        estados << estado->text();
        capturar(*ventana, QStringLiteral("frmGeneracion"));
        ventana->exec();
        estados << estado->text();
        return ventana.get();
    }

    TdmQuillane modulo;
    ScopedScriptedInteraction usuario;
    QStringList pasos;
    // The link's two callbacks record "desactivar" and "reactivar", so tests can check that the
    // caller's form was disabled and then re-enabled exactly once, in that order.
    TEnlaceFormulario enlace{[this] { pasos << "desactivar"; }, [this] { pasos << "reactivar"; }};
    // The window is held by the fixture so the pointer returned by generar stays valid after the
    // call.
    std::unique_ptr<TfrmGeneracion> ventana;
};

}  // namespace

TEST_F(VentanasFichas, TheGenerationWindowGeneratesOptimisesAndCloses)
{
    const QString archivo = programa.file("generada.ql06");
    QStringList estados;
    TfrmGeneracion* generacion = generar(archivo, estados);
    EXPECT_EQ(generacion->windowTitle(), "Generando Ficha...");
    EXPECT_EQ(estados.first(), "Esperando al controlador de generación...");
    EXPECT_EQ(estados.last(), "Guardando y eliminando archivos temporales...");
    EXPECT_EQ(generacion->findChild<QProgressBar*>("pbProgreso")->value(), 100);
    EXPECT_TRUE(generacion->Generada());
    EXPECT_FALSE(generacion->Fallo());
    // When generation finishes, the window has closed itself and the progress bar stands at 100.
    EXPECT_FALSE(generacion->isVisible());
    EXPECT_EQ(pasos, (QStringList{"desactivar", "reactivar"}));

    // The file is a valid record of the system's teacher, and the system
    // record is connected again.
    EXPECT_TRUE(QFileInfo(archivo).isFile());
    // The generated file holds exactly one CheckSum.nx1 entry.
    EXPECT_EQ(contenidoDeArchivo(archivo).count("CheckSum.nx1"), 1u);
    EXPECT_TRUE(modulo.Conectado());
    EXPECT_EQ(apellido(modulo), "Sistema");
}

TEST_F(VentanasFichas, AGenerationFailureClosesTheWindowAndGoesToTheCaller)
{
    // A destination inside a folder that does not exist makes generation fail. The failure
    // surfaces as an exception, yet the link still gets both calls and the system record stays
    // connected.
    const QString archivo = programa.file("no existe/generada.ql06");
    EXPECT_THROW(MostrarGeneracion(modulo, archivo, enlace), std::exception);
    EXPECT_EQ(pasos, (QStringList{"desactivar", "reactivar"}));
    EXPECT_TRUE(modulo.Conectado());
    EXPECT_FALSE(QFileInfo::exists(archivo));
}

TEST_F(VentanasFichas, GenerationAsksItsFirstQuestionBeforeTheTarget)
{
    // Declined (the teacher chose to see what is missing): no target asked.
    bool respuesta = false;
    // AntesDeGenerar is asked first; when it returns false, GenerarFicha stops before any file
    // dialog opens.
    enlace.AntesDeGenerar = [&] { return respuesta; };
    EXPECT_FALSE(GenerarFicha(modulo, enlace));
    EXPECT_TRUE(usuario->dialogs.empty());
    // Accepted: the target is asked next (and cancelled here).
    respuesta = true;
    // When it returns true, exactly one file dialog follows. Nothing is generated, so neither link
    // callback runs.
    EXPECT_FALSE(GenerarFicha(modulo, enlace));
    EXPECT_EQ(usuario->dialogs.size(), 1u);
    EXPECT_TRUE(pasos.isEmpty());
}

TEST_F(VentanasFichas, TheOptimisationWindowCompactsTheChosenFileAndReports)
{
    const QString archivo = programa.file("ficha.ql06");
    crearArchivoFicha(archivo, QStringLiteral("Optimizada"));
    // The scripted file dialog returns this path when Examinar is pressed.
    usuario->fileAnswers = {archivo};
    bool aceptarAlAbrir = true;
    QString textoCerrar;
    bool resultadosVisibles = false;
    QString anterior;
    alAbrirseModal([&](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), "Comprimir y optimizar");
        auto* aceptar = ventana.findChild<QPushButton*>("btnAceptar");
        // Aceptar's state is saved before any file is chosen and checked after the modal ends.
        aceptarAlAbrir = aceptar->isEnabled();
        capturar(ventana, QStringLiteral("frmOptimizacion"));
        ventana.findChild<QToolButton*>("btnExaminar")->click();
        EXPECT_EQ(ventana.findChild<QLineEdit*>("edtUbicacion")->text(), archivo);
        EXPECT_TRUE(aceptar->isEnabled());
        // Aceptar runs the compaction before returning. Afterwards the results group is visible,
        // Cancelar reads "&Cerrar" and Aceptar is disabled.
        aceptar->click();
        resultadosVisibles = ventana.findChild<QGroupBox*>("grpResultados")->isVisible();
        anterior = ventana.findChild<QLabel*>("lblTamanioAnterior")->text();
        auto* cerrar = ventana.findChild<QPushButton*>("btnCancelar");
        textoCerrar = cerrar->text();
        EXPECT_TRUE(cerrar->isEnabled());
        EXPECT_FALSE(aceptar->isEnabled());
        capturar(ventana, QStringLiteral("frmOptimizacion-resultados"));
        cerrar->click();
    });
    MostrarOptimizacion();

    EXPECT_FALSE(aceptarAlAbrir);  // no file chosen yet
    EXPECT_TRUE(resultadosVisibles);
    EXPECT_EQ(textoCerrar, "&Cerrar");
    EXPECT_TRUE(anterior.endsWith(" KB"));
    ASSERT_EQ(usuario->messages.size(), 1u);
    EXPECT_EQ(usuario->messages[0].caption, "Información");
    EXPECT_TRUE(usuario->messages[0].text.startsWith("La operación de compresión y optimización ha finalizado."));
    // The compacted file still holds exactly one Docentes.nx1 entry.
    EXPECT_EQ(contenidoDeArchivo(archivo).count("Docentes.nx1"), 1u);
}

TEST_F(VentanasFichas, APathThatIsGoneDisablesAceptar)
{
    const QString archivo = programa.file("se-va.ql06");
    crearArchivoFicha(archivo, QStringLiteral("Ida"));
    usuario->fileAnswers = {archivo};
    TfrmOptimizacion ventana;
    auto* aceptar = ventana.findChild<QPushButton*>("btnAceptar");
    ventana.findChild<QToolButton*>("btnExaminar")->click();
    EXPECT_TRUE(aceptar->isEnabled());
    // The file is removed between choosing it and accepting.
    QFile::remove(archivo);
    aceptar->click();  // finds the file gone and does nothing
    EXPECT_FALSE(aceptar->isEnabled());
    EXPECT_TRUE(usuario->messages.empty());
    EXPECT_FALSE(ventana.Fallo());
}

TEST_F(VentanasFichas, TheReportTellsTheEngineState)
{
    // The report reads engine state from the module given here. The module is unset right
    // afterwards so the report keeps no pointer to the fixture's module.
    EstablecerModuloInforme(&modulo);
    const QString texto = cfInformacionSistema();
    EstablecerModuloInforme(nullptr);
    EXPECT_TRUE(texto.contains("\r\nCursores activos: "));
    EXPECT_TRUE(texto.contains("\r\nTransacción activa: No\r\n"));
    // The report ends with the heading for the checker's entries followed by a line of 53 dashes
    // and CRLF.
    EXPECT_TRUE(texto.endsWith("A continuación se transcriben las últimas entradas del comprobador interno del "
                               "sistema.\r\n" +
                               QString(53, '-') + "\r\n"));
}
