// The conversion wizard driven offscreen as a teacher would: file mode from an
// old file to a new record file beside it, first-use mode with and without a
// previous version, the Next and Back rules, the review marks and the
// closing rules. Every page is saved as a picture under the build folder.
#include "ConfiguracionSistema.h"
#include "FContenedor.h"
#include "NxDatabase.h"
#include "ObjetosPrograma.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "ficha_anterior.h"
#include "frmAsistenteConvertirFicha.h"
#include "settings_store.h"
#include "dialogos_prueba.h"
#include "prueba_conversion.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

using namespace prueba_conversion;

using A = TfrmAsistenteConvertirFicha;

// Pictures go to a capturas folder beside the program folder, under tests. The path is fixed at
// build time from QUILLANE_PROGRAM_DIR, so each run writes over the pictures of the run before.
const QString kCapturas = QStringLiteral(QUILLANE_PROGRAM_DIR "/../tests/capturas/");

// Gives the first column of the first row, or a null QVariant when the query returned no rows, so
// a missing row shows up as isNull() instead of an out-of-range access.
QVariant primero(const NxResult& r)
{
    return r.rows.empty() ? QVariant() : r.rows.front().value(0);
}

// Polls every 10 ms while QTest::qWait lets Qt process events, for up to 20 seconds by default.
// The last call checks again, so a condition that turns true during the final wait still counts;
// false means it was still false at the deadline.
bool esperar(const std::function<bool()>& condicion, int milisegundos = 20000)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion() && reloj.elapsed() < milisegundos)
        QTest::qWait(10);
    return condicion();
}

// Looks up the button by object name anywhere under the window. On a missing name the ASSERT
// reports the name and returns from this helper, so the click is skipped.
void pulsar(QWidget& ventana, const char* boton)
{
    auto* b = ventana.findChild<QAbstractButton*>(QString::fromUtf8(boton));
    ASSERT_NE(b, nullptr) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Accepts a review dialog whose sub-discipline is "other": its text is typed
// in the sub-discipline dialog first.
void aceptarConSubdisciplina(QDialog& revision)
{
    // The handler is set up before the clicks, because the sub-discipline dialog opens from the
    // review dialog's button below; the typed text fills the "other" field before accepting.
    cuandoAbra("frmSeleccionarSubdisciplina", [](QDialog& s) {
        QTest::keyClicks(s.findChild<QLineEdit*>("edtOtra"), "Didactica");
        pulsar(s, "btnAceptar");
    });
    pulsar(revision, "btnSubdisciplina");
    pulsar(revision, "btnAceptar");
}

// Each test gets its own program folder with the blank record unpacked as its system record, a
// settings file inside that folder, and the module connected and queries open on that record.
class Asistente : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The blank record is copied out of the build's program folder and unpacked into "Ficha
        // del Sistema", so tests write only into their own folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLANE_PROGRAM_DIR "/AddFiles.ZireZuzuz"),
                                programa.file("AddFiles.ZireZuzuz")));
        cfDescomprimir(programa.file("AddFiles.ZireZuzuz"), sistema());
        objetos = std::make_unique<TObjetosPrograma>(
            TFabricaAyudaEmergente{}, std::make_unique<SettingsStore>(programa.file("ajustes.ini"), "ZireZuzuz"));
        modulo.Conectar(sistema());
        modulo.AbrirConsultas();
        // The program-ending link only sets a flag, so a test can see that the wizard asked to end
        // the program while the test process keeps running.
        enlaces.TerminarPrograma = [this] { terminado = true; };
    }
    void TearDown() override { setUserInteraction(nullptr); }

    QString sistema() const { return programa.file("Ficha del Sistema"); }
    TnxMemQuery& q(const char* nombre) { return modulo.consulta(QString::fromUtf8(nombre)); }
    // Handlers registered for "frmAsistenteConvertirFicha" receive the wizard itself, which is
    // what makes this cast valid; use it only in those handlers.
    static A& asistente(QDialog& d) { return static_cast<A&>(d); }
    // grab() renders the dialog into a pixmap even offscreen; the folder is created first so
    // saving the first picture has somewhere to go.
    void capturar(QDialog& d, const QString& nombre)
    {
        QDir().mkpath(kCapturas);
        d.grab().save(kCapturas + "asistente-" + nombre + ".png");
    }
    // Next on the welcome page of file mode, then the conversion.
    void convertirArchivo(QDialog& d)
    {
        capturar(d, "PaginaBienvenida");
        pulsar(d, "btnSiguiente");
        ASSERT_EQ(asistente(d).PaginaActual(), A::Pagina1Conv);
        capturar(d, "Pagina1Conv");
        // The conversion runs after Pagina1Conv shows, so the helper waits up to 20 seconds for
        // Pagina2Conv instead of checking it at once.
        ASSERT_TRUE(esperar([&] { return asistente(d).PaginaActual() == A::Pagina2Conv; }));
    }

    // Declared first, so it is destroyed last, after the module and objects that use files inside
    // its folder.
    ProgramFolderGuard programa;
    ScopedScriptedInteraction usuario;
    std::unique_ptr<TObjetosPrograma> objetos;
    TdmQuillane modulo;
    TEnlacesAsistente enlaces;
    bool terminado = false;
};

TEST_F(Asistente, FileModeReviewsEveryPostLinksTheDegreeAndWritesTheNewFile)
{
    // The old name has two dots; the final message names a.b.ql06, so only the last suffix is
    // replaced.
    const QString anterior = programa.file("viejas/a.b.tdb");
    QDir().mkpath(programa.file("viejas"));
    FichaAnterior::completa().guardar(anterior);
    cuandoAbra("frmAsistenteConvertirFicha", [&](QDialog& d) {
        A& a = asistente(d);
        convertirArchivo(d);
        capturar(d, "Pagina2Conv");
        // Back is disabled right after the conversion: the wizard cannot return to the pages
        // before it.
        EXPECT_FALSE(d.findChild<QPushButton*>("btnAnterior")->isEnabled());

        pulsar(d, "btnSiguiente");
        ASSERT_EQ(a.PaginaActual(), A::Pagina0Rev);
        // Next with nothing reviewed keeps the page and shows a message, read here as the last
        // scripted message text.
        pulsar(d, "btnSiguiente");  // nothing reviewed yet
        EXPECT_EQ(usuario->messageTexts().last(), "Por favor revise todos los cargos docentes actuales para continuar.");
        cuandoAbra("frmRevisarCargosDocentesActual", [](QDialog& r) {
            auto* anio = r.findChild<QLineEdit*>("edtAnioInicio");
            // Selecting everything first makes the typed 1999 replace the default year instead of
            // being added to it; the file check at the end expects AnioInicio 1999 for the current
            // post of type 1.
            anio->selectAll();  // the current year by default
            QTest::keyClicks(anio, "1999");
            pulsar(r, "btnAceptar");
        });
        pulsar(d, "btnRevisarCargosDocentesActual");
        cuandoAbra("frmRevisarCargosDocentesPasado", [](QDialog& r) { aceptarConSubdisciplina(r); });
        pulsar(d, "btnRevisarCargosDocentesPasado");
        capturar(d, "Pagina0Rev");
        pulsar(d, "btnSiguiente");
        ASSERT_EQ(a.PaginaActual(), A::Pagina1Rev);
        cuandoAbra("frmRevisarCargosDocentesGestion", [](QDialog& r) { pulsar(r, "btnAceptar"); });
        pulsar(d, "btnRevisarCargosDocentesGestion");
        capturar(d, "Pagina1Rev");
        pulsar(d, "btnSiguiente");
        ASSERT_EQ(a.PaginaActual(), A::Pagina2Rev);
        cuandoAbra("frmRevisarCargosDocentesNoAcademicoActual", [](QDialog& r) { pulsar(r, "btnAceptar"); });
        pulsar(d, "btnRevisarCargosDocentesNoAcademicoActual");
        cuandoAbra("frmRevisarCargosDocentesNoAcademicoPasado", [](QDialog& r) { aceptarConSubdisciplina(r); });
        pulsar(d, "btnRevisarCargosDocentesNoAcademicoPasado");
        capturar(d, "Pagina2Rev");
        pulsar(d, "btnSiguiente");
        ASSERT_EQ(a.PaginaActual(), A::Pagina3Rev);
        capturar(d, "Pagina3Rev");
        // Back from Pagina3Rev goes to Pagina2Rev, the panel actually shown on the way, not a
        // fixed earlier index.
        pulsar(d, "btnAnterior");  // Back follows the panels decided on the way
        EXPECT_EQ(a.PaginaActual(), A::Pagina2Rev);
        pulsar(d, "btnSiguiente");
        // The first Next goes from Pagina2Rev to Pagina3Rev, this one from Pagina3Rev to
        // Pagina4Rev.
        pulsar(d, "btnSiguiente");
        ASSERT_EQ(a.PaginaActual(), A::Pagina4Rev);
        capturar(d, "Pagina4Rev");

        // Cancelling the name dialog leaves the wizard on Pagina4Rev; only the second try, with a
        // degree typed and accepted, moves on.
        cuandoAbra("frmDenominacion", [](QDialog& r) { pulsar(r, "btnCancelar"); });
        pulsar(d, "btnSiguiente");
        EXPECT_EQ(a.PaginaActual(), A::Pagina4Rev);
        cuandoAbra("frmDenominacion", [](QDialog& r) {
            QTest::keyClicks(r.findChild<QLineEdit*>("edtCarrera"), "Doctorado en Matematica");
            pulsar(r, "btnAceptar");
        });
        pulsar(d, "btnSiguiente");
        ASSERT_EQ(a.PaginaActual(), A::Pagina5Rev);
        capturar(d, "Pagina5Rev");
        // Next before linking is refused with a message. btnVincular makes the link that the new
        // file later holds in VinculacionCarrerasPosgrado.
        pulsar(d, "btnSiguiente");
        EXPECT_EQ(usuario->messageTexts().last(), "Debe vincular la carrera de Posgrado a un cargo para continuar.");
        pulsar(d, "btnVincular");
        EXPECT_TRUE(usuario->messageTexts().last().startsWith("La información relativa a la carrera de Posgrado se ha"));
        pulsar(d, "btnSiguiente");
        ASSERT_EQ(a.PaginaActual(), A::Pagina6Rev);
        auto* resumen = d.findChild<QTextEdit*>("reResumen");
        EXPECT_TRUE(resumen->toPlainText().startsWith("Por favor revise la siguiente información.\n"));
        EXPECT_TRUE(resumen->toPlainText().contains("\n7.1. Pertenencia a sistemas"));
        // After every review above, the summary holds no "!".
        EXPECT_FALSE(resumen->toPlainText().contains("!"));
        capturar(d, "Pagina6Rev");
        pulsar(d, "btnAnterior");
        EXPECT_EQ(a.PaginaActual(), A::Pagina5Rev);
        pulsar(d, "btnSiguiente");
        // Going back and forward again rebuilds the summary instead of adding to it: the heading
        // appears exactly once.
        EXPECT_EQ(resumen->toPlainText().count("Por favor revise la siguiente información."), 1);
        pulsar(d, "btnSiguiente");
        ASSERT_EQ(a.PaginaActual(), A::PaginaFinalizar);
        capturar(d, "PaginaFinalizar");
        pulsar(d, "btnFinalizar");
    });
    // The wizard is driven by the handler above; the call returns true once Finalizar is pressed.
    EXPECT_TRUE(EjecutarAsistenteArchivo(modulo, anterior, enlaces));
    EXPECT_EQ(usuario->messageTexts().last(),
              "Se ha generado exitosamente la ficha a.b.ql06 en la misma carpeta en que estaba ubicada la ficha anterior.");
    // The module is back on the record it had, and the new file holds the link.
    EXPECT_EQ(QDir(modulo.Carpeta()).absolutePath(), QDir(sistema()).absolutePath());
    // The new record file is unpacked into a fresh folder and read with NxDatabase directly,
    // without going through the module.
    const QString extraida = programa.file("extraida");
    cfDescomprimir(programa.file("viejas/a.b.ql06"), extraida);
    NxDatabase db;
    db.setFolder(extraida);
    db.connect();
    EXPECT_FALSE(primero(db.execute("SELECT idCargosDocentes FROM VinculacionCarrerasPosgrado")).isNull());
    EXPECT_EQ(primero(db.execute("SELECT AnioInicio FROM CargosDocentes WHERE Actual = 1 AND idTiposCargo = 1")).toInt(),
              1999);
    db.disconnect();
}

// With no old file under BIN, Next on the welcome page leads to the final page; Finalizar clears
// the first-use setting and does not end the program.
TEST_F(Asistente, FirstUseWithoutAPreviousVersionGoesStraightToTheEnd)
{
    cuandoAbra("frmAsistenteConvertirFicha", [&](QDialog& d) {
        capturar(d, "PaginaBienvenida-primer-uso");
        pulsar(d, "btnSiguiente");
        EXPECT_EQ(asistente(d).PaginaActual(), A::PaginaFinalizar);
        pulsar(d, "btnFinalizar");
    });
    EXPECT_TRUE(EjecutarAsistente(modulo, enlaces));
    EXPECT_FALSE(ConfiguracionSistema::PrimerUso.Leer(cfConfiguracion()));
    EXPECT_FALSE(terminado);
}

TEST_F(Asistente, FirstUseWithoutConversionKeepsTheOldFileAndRefusesASecondCopy)
{
    // BIN/QuillD.tdb under the program folder is the previous version the first-use wizard finds;
    // with it in place, Next leads to Pagina0Conv.
    QDir().mkpath(programa.file("BIN"));
    FichaAnterior::completa().guardar(programa.file("BIN/QuillD.tdb"));
    const auto noConvertir = [&](QDialog& d) {
        pulsar(d, "btnSiguiente");
        ASSERT_EQ(asistente(d).PaginaActual(), A::Pagina0Conv);
        capturar(d, "Pagina0Conv");
        pulsar(d, "rbNoConvertir");
        // Choosing not to convert shows that option in bold.
        EXPECT_TRUE(d.findChild<QRadioButton*>("rbNoConvertir")->font().bold());
        pulsar(d, "btnSiguiente");
    };
    cuandoAbra("frmAsistenteConvertirFicha", [&](QDialog& d) {
        noConvertir(d);
        EXPECT_EQ(asistente(d).PaginaActual(), A::PaginaFinalizar);
        pulsar(d, "btnFinalizar");
    });
    EXPECT_TRUE(EjecutarAsistente(modulo, enlaces));
    // Not converting copies the old file byte for byte into "Ficha 2002", and the record keeps an
    // empty surname.
    EXPECT_EQ(readFile(programa.file("Ficha 2002/QuillD.tdb")), readFile(programa.file("BIN/QuillD.tdb")));
    EXPECT_EQ(q("nxqDocentes").value("Apellido").toString(), "");

    // A second run finds the folder: the page stays; closing there ends the program.
    usuario->messageAnswers = {MessageButton::Ok, MessageButton::No, MessageButton::Yes};
    // The answers are used in order: Ok for the error message when the folder is found, No for the
    // first close question so the wizard stays visible, Yes for the second so it closes and the
    // program-ending link fires.
    cuandoAbra("frmAsistenteConvertirFicha", [&](QDialog& d) {
        noConvertir(d);
        EXPECT_EQ(asistente(d).PaginaActual(), A::Pagina0Conv);
        EXPECT_EQ(usuario->messages.back().caption, "Error");
        d.close();
        EXPECT_TRUE(d.isVisible());  // No
        d.close();                   // Yes
    });
    // This run returns false. The flag is waited for for up to one second instead of being checked
    // at once.
    EXPECT_FALSE(EjecutarAsistente(modulo, enlaces));
    EXPECT_TRUE(esperar([&] { return terminado; }, 1000));
}

TEST_F(Asistente, ProjectsBeyondThreeAreRefusedAndWithoutCurrentPostsTheLinkIsSkipped)
{
    FichaAnterior ficha;
    // Four projects, one more than the three the wizard accepts.
    for (int i = 1; i <= 4; ++i)
        ficha.agregar("ProyectosInvestigacion", {{"TITPROY", QString("Proyecto %1").arg(i)}});
    const QString anterior = programa.file("QuillD.tdb");
    ficha.guardar(anterior);
    // Answers are used in order as messages appear; the Yes pushed just before the run answers the
    // close question.
    usuario->messageAnswers = {MessageButton::Ok, MessageButton::Yes};
    cuandoAbra("frmAsistenteConvertirFicha", [&](QDialog& d) {
        A& a = asistente(d);
        convertirArchivo(d);
        pulsar(d, "btnSiguiente");
        // With no posts in the old record, the post pages are skipped and Next after the
        // conversion lands on Pagina3Rev.
        ASSERT_EQ(a.PaginaActual(), A::Pagina3Rev);  // no posts: straight to the projects
        pulsar(d, "btnSiguiente");
        EXPECT_EQ(a.PaginaActual(), A::Pagina3Rev);
        EXPECT_EQ(usuario->messageTexts().last(), "Por favor elimine los proyectos excedentes. Deberá conservar tres "
                                                   "proyectos o menos para continuar.");
        pulsar(d, "btnEliminarProyecto");
        // One click removes one project, four becoming three; Next then passes straight to
        // Pagina6Rev.
        EXPECT_EQ(q("nxqProyectosInvestigacion").recordCount(), 3);
        pulsar(d, "btnSiguiente");
        EXPECT_EQ(a.PaginaActual(), A::Pagina6Rev);
        pulsar(d, "btnAnterior");
        EXPECT_EQ(a.PaginaActual(), A::Pagina3Rev);
        d.close();  // a review page: asks, and Yes still writes the file
    });
    usuario->messageAnswers.push_back(MessageButton::Yes);
    // Closing from a review page makes the call return false, yet the Yes answer still writes
    // QuillD.ql06.
    EXPECT_FALSE(EjecutarAsistenteArchivo(modulo, anterior, enlaces));
    EXPECT_TRUE(QFileInfo::exists(programa.file("QuillD.ql06")));
}

TEST_F(Asistente, ClosingBeforeTheConversionGivesTheRecordBackAndWritesNothing)
{
    const QString anterior = programa.file("QuillD.tdb");
    FichaAnterior::completa().guardar(anterior);
    cuandoAbra("frmAsistenteConvertirFicha", [&](QDialog& d) {
        pulsar(d, "btnSiguiente");
        // After the first Next the module works on a folder other than the system record.
        EXPECT_NE(QDir(modulo.Carpeta()).absolutePath(), QDir(sistema()).absolutePath());
        d.close();
    });
    EXPECT_FALSE(EjecutarAsistenteArchivo(modulo, anterior, enlaces));
    EXPECT_EQ(QDir(modulo.Carpeta()).absolutePath(), QDir(sistema()).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(programa.file("QuillD.ql06")));
    // Closing early leaves nothing in the temporary folder.
    EXPECT_TRUE(QDir(cfRutaTemporal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Asistente, AnEmptyOldRecordGoesFromTheConversionToTheSummary)
{
    const QString anterior = programa.file("vacia.tdb");
    // A default FichaAnterior is empty: Next after the conversion goes straight to the summary,
    // and Back from there returns to Pagina2Conv.
    FichaAnterior().guardar(anterior);
    cuandoAbra("frmAsistenteConvertirFicha", [&](QDialog& d) {
        convertirArchivo(d);
        pulsar(d, "btnSiguiente");
        EXPECT_EQ(asistente(d).PaginaActual(), A::Pagina6Rev);
        pulsar(d, "btnAnterior");
        EXPECT_EQ(asistente(d).PaginaActual(), A::Pagina2Conv);
        pulsar(d, "btnSiguiente");
        pulsar(d, "btnSiguiente");
        pulsar(d, "btnFinalizar");
    });
    EXPECT_TRUE(EjecutarAsistenteArchivo(modulo, anterior, enlaces));
}

TEST_F(Asistente, AFailedConversionClosesTheWizardAndGivesTheRecordBack)
{
    FichaAnterior ficha = FichaAnterior::completa();
    // Without the TitulosGrado table the conversion fails; the wizard then closes itself, so the
    // handler only waits for it to hide.
    ficha.quitarTabla("TitulosGrado");
    const QString anterior = programa.file("rota.tdb");
    ficha.guardar(anterior);
    int reaperturas = 0;
    // Reabrir counts its calls; after the failure the test expects at least one, together with the
    // module back on the system record.
    enlaces.Reabrir = [&] { ++reaperturas; };
    cuandoAbra("frmAsistenteConvertirFicha", [&](QDialog& d) {
        pulsar(d, "btnSiguiente");
        EXPECT_TRUE(esperar([&] { return !d.isVisible(); }));
    });
    EXPECT_FALSE(EjecutarAsistenteArchivo(modulo, anterior, enlaces));
    EXPECT_TRUE(usuario->messageTexts().contains("No se pudo importar la ficha. Es posible que esté corrupta. Ante "
                                                 "cualquier duda, contáctese con el Soporte Técnico para mayor "
                                                 "información."));
    EXPECT_EQ(QDir(modulo.Carpeta()).absolutePath(), QDir(sistema()).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(programa.file("rota.ql06")));
    EXPECT_GE(reaperturas, 1);
}

}  // namespace
