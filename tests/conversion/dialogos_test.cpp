// The selection, review and view dialogs driven as a user would, on a blank
// record of the build: what they refuse, what they post, what they leave in
// the lists. Every dialog is also saved as a picture under the build folder.
#include "FContenedor.h"
#include "NxDatabase.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "frmRevisar.h"
#include "frmSeleccionar.h"
#include "dialogos_prueba.h"
#include "prueba_conversion.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using namespace prueba_conversion;

// Pictures go to tests/capturas, beside the program folder that QUILLANE_PROGRAM_DIR gives at
// build time.
const QString kCapturas = QStringLiteral(QUILLANE_PROGRAM_DIR "/../tests/capturas/");

// Creates the folder when it is missing, then saves the widget as it is drawn, as name.png.
void capturar(QWidget& ventana, const QString& nombre)
{
    QDir().mkpath(kCapturas);
    ventana.grab().save(kCapturas + nombre + QStringLiteral(".png"));
}

template <typename T>
T* hijo(QWidget& ventana, const char* nombre)
{
    // Finds a child by type and object name, failing the current test when there is none but still
    // returning null.
    T* encontrado = ventana.findChild<T*>(QString::fromUtf8(nombre));
    EXPECT_NE(encontrado, nullptr) << nombre;
    return encontrado;
}

void pulsar(QWidget& ventana, const char* boton)
{
    // QTest clicks at the centre of the button found by name.
    QTest::mouseClick(hijo<QAbstractButton>(ventana, boton), Qt::LeftButton);
}

class Dialogos : public FichaEnBlanco {
protected:
    int id(const char* consulta, const char* campo) { return q(consulta).value(QString::fromUtf8(campo)).toInt(); }
    // Runs SQL directly on the module's database, not through the queries, and returns the first
    // column of the first row, or an invalid QVariant when there is no row. The tests use it to
    // prove that a dialog posted to the table.
    QVariant enTabla(const QString& sql)
    {
        const NxResult r = modulo->baseDatos().execute(sql);
        return r.rows.empty() ? QVariant() : r.rows.front().value(0);
    }

    // A current post as the conversion leaves it: no start year, no hours.
    void cargoActual(int disciplina = 1, const QString& otra = {})
    {
        // Defaults to discipline 1 and sub-discipline 258, and leaves AnioInicio and
        // HsRelojSemanales null so that the review dialog must ask for them.
        TnxMemQuery& c = q("nxqCargosDocentesActual");
        c.append();
        c.setValue("idInstitucionesUniversitarias", 1);
        c.setValue("Cargo", "Profesora Adjunta");
        c.setValue("idDisciplinas", disciplina);
        c.setValue("OtraDisciplina", otra);
        c.setValue("idSubdisciplinas", 258);
        c.setValue("AnioInicio", QVariant());
        c.setValue("HsRelojSemanales", QVariant());
        c.post();
    }

    // As a member, it covers every dialog the tests open, and its recorded messages and scripted
    // answers are what the tests read and set.
    ScopedScriptedInteraction usuario;
};

TEST_F(Dialogos, InstitutionNotInTheListShowsTheFirstInstitution)
{
    // The handler must be registered before the call that opens the modal dialog, because its
    // timer fires inside that dialog's event loop.
    cuandoAbra("frmSeleccionarInstitucion", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Seleccionar institución universitaria");
        // Given an id that is not in the list, the dialog shows the first institution, id 1, with
        // the other box unchecked.
        EXPECT_EQ(id("nxqInstitucionesUniversitarias", "idInstitucionesUniversitarias"), 1);
        EXPECT_FALSE(hijo<QCheckBox>(d, "chkOtra")->isChecked());
        capturar(d, "frmSeleccionarInstitucion");
        pulsar(d, "btnAceptar");
    });
    QString texto = "escrito antes";
    // Accepting returns true, but the text passed in is left as it was, because the other entry
    // was not chosen.
    EXPECT_TRUE(SeleccionarInstitucion(*modulo, 99999, texto));
    EXPECT_EQ(texto, "escrito antes");
    EXPECT_EQ(id("nxqInstitucionesUniversitarias", "idInstitucionesUniversitarias"), 1);
}

TEST_F(Dialogos, TheOtherEntryNeedsItsTextBeforeItIsAccepted)
{
    cuandoAbra("frmSeleccionarDisciplina", [&](QDialog& d) {
        auto* casilla = hijo<QCheckBox>(d, "chkOtra");
        // Checking the box selects the other entry: the list moves to id 1000 and is disabled, and
        // the box turns bold.
        QTest::mouseClick(casilla, Qt::LeftButton, {}, QPoint(5, casilla->height() / 2));
        EXPECT_TRUE(casilla->isChecked());
        EXPECT_TRUE(casilla->font().bold());
        EXPECT_EQ(id("nxqDisciplinas", "idDisciplinas"), 1000);
        EXPECT_FALSE(hijo<QTableView>(d, "grdLista")->isEnabled());
        pulsar(d, "btnAceptar");
        // Accepting with an empty text keeps the dialog open and shows one message.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(usuario->messageTexts().value(0), "Por favor ingrese una nueva disciplina para poder aceptar los cambios.");
        QTest::keyClicks(hijo<QLineEdit>(d, "edtOtra"), "Didactica");
        capturar(d, "frmSeleccionarDisciplina-otra");
        pulsar(d, "btnAceptar");
    });
    QString texto;
    EXPECT_TRUE(SeleccionarDisciplina(*modulo, 1, texto));
    EXPECT_EQ(texto, "Didactica");
    EXPECT_EQ(id("nxqDisciplinas", "idDisciplinas"), 1000);
}

TEST_F(Dialogos, SearchFollowsTheListsOwnOrderAndEnterStaysInTheDialog)
{
    TnxMemQuery& lista = q("nxqDisciplinas");
    int esperada = -1;
    // The expected id is the first Ciencias row in the list's own order, found before the dialog
    // opens.
    for (int fila = 0; fila < lista.recordCount() && esperada < 0; ++fila)
        if (lista.valueAt(fila, lista.fieldByName("Disciplina").index()).toString().startsWith("Ciencias"))
            esperada = lista.valueAt(fila, lista.fieldByName("idDisciplinas").index()).toInt();
    cuandoAbra("frmSeleccionarDisciplina", [&](QDialog& d) {
        auto* buscarPor = hijo<QComboBox>(d, "cmbBuscarPor");
        EXPECT_EQ(buscarPor->currentText(), "Disciplina");
        QTest::keyClick(buscarPor, Qt::Key_Down);  // discarded
        EXPECT_EQ(buscarPor->currentText(), "Disciplina");
        auto* buscar = hijo<QLineEdit>(d, "edtBuscar");
        QTest::keyClicks(buscar, "cien");
        // Return in the search box runs the search and does not accept the dialog.
        QTest::keyClick(buscar, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(id("nxqDisciplinas", "idDisciplinas"), esperada);
        capturar(d, "frmSeleccionarDisciplina");
        buscar->clear();
        QTest::keyClicks(buscar, "zzz");
        pulsar(d, "btnBuscar");
        EXPECT_EQ(usuario->messageTexts().value(0), "No se encontraron coincidencias con su criterio de búsqueda.");
        // A failed search leaves the list at the row the last match found.
        EXPECT_EQ(id("nxqDisciplinas", "idDisciplinas"), esperada);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QString texto;
    // Escape closes the dialog, so the selection returns false.
    EXPECT_FALSE(SeleccionarDisciplina(*modulo, 1, texto));
}

TEST_F(Dialogos, SubdisciplinesOfTheOtherDisciplineAloneDisableTheBox)
{
    TnxMemQuery& lista = q("nxqSubdisciplinas");
    // The filter keeps only the sub-disciplines of discipline 1000, which is a single row.
    lista.setFilter("idDisciplinas = 1000 or idDisciplinas = 1000");
    lista.setFiltered(true);
    ASSERT_EQ(lista.recordCount(), 1);
    cuandoAbra("frmSeleccionarSubdisciplina", [&](QDialog& d) {
        // When only the other discipline's sub-disciplines are listed, the other box is disabled.
        EXPECT_FALSE(hijo<QCheckBox>(d, "chkOtra")->isEnabled());
        capturar(d, "frmSeleccionarSubdisciplina");
        pulsar(d, "btnCancelar");
    });
    QString texto;
    EXPECT_FALSE(SeleccionarSubdisciplina(*modulo, 1000, texto));
    lista.setFiltered(false);
}

TEST_F(Dialogos, ACurrentPostIsCheckedInOrderThenMarkedAndPosted)
{
    cargoActual();
    cuandoAbra("frmRevisarCargosDocentesActual", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Revisar situación actual");
        capturar(d, "frmRevisarCargosDocentesActual");
        pulsar(d, "btnAceptar");
        // Checks run in order: the start year first, then the weekly hours. Each failure shows one
        // message and keeps the dialog open.
        EXPECT_EQ(usuario->messageTexts().value(0), "Debe ingresar el año de inicio del cargo.");
        QTest::keyClicks(hijo<QLineEdit>(d, "edtAnioInicio"), "1999");
        pulsar(d, "btnAceptar");
        EXPECT_EQ(usuario->messageTexts().value(1), "Debe ingresar la dedicación en horas reloj semanales.");
        EXPECT_TRUE(d.isVisible());
        QTest::keyClicks(hijo<QLineEdit>(d, "edtHsRelojSemanales"), "12");
        // The second designation button sets idTiposDesignacion to 2, which is checked in the
        // table below.
        pulsar(d, "rbDesignacion2");
        pulsar(d, "btnAceptar");
    });
    // AbrirDialogoRevision returns true on accept. The row is then marked REVISADO and its values
    // reach the CargosDocentes row that has Actual = 1.
    EXPECT_TRUE(AbrirDialogoRevision<TfrmRevisarCargosDocentesActual>(*modulo));
    EXPECT_TRUE(q("nxqCargosDocentesActual").value("REVISADO").toBool());
    EXPECT_EQ(enTabla("SELECT AnioInicio FROM CargosDocentes WHERE Actual = 1").toInt(), 1999);
    EXPECT_EQ(enTabla("SELECT HsRelojSemanales FROM CargosDocentes WHERE Actual = 1").toInt(), 12);
    EXPECT_EQ(enTabla("SELECT idTiposDesignacion FROM CargosDocentes WHERE Actual = 1").toInt(), 2);
}

TEST_F(Dialogos, TheOtherDisciplineWithoutItsTextIsRefused)
{
    // The current post has discipline 1000 with an empty other text, which the test gives to both
    // the current and the past post.
    cargoActual(1000, "");
    TnxMemQuery& cargos = q("nxqCargosDocentesPasado");
    cargos.append();
    cargos.setValue("idDisciplinas", 1000);
    cargos.setValue("idSubdisciplinas", 258);
    cargos.post();
    cuandoAbra("frmRevisarCargosDocentesPasado", [&](QDialog& d) {
        capturar(d, "frmRevisarCargosDocentesPasado");
        pulsar(d, "btnAceptar");
        EXPECT_EQ(usuario->messageTexts().value(0), "Debe ingresar la disciplina.");
        EXPECT_TRUE(d.isVisible());
        pulsar(d, "btnCancelar");
    });
    // Cancel returns false and leaves the query out of edit state.
    EXPECT_FALSE(AbrirDialogoRevision<TfrmRevisarCargosDocentesPasado>(*modulo));
    EXPECT_FALSE(q("nxqCargosDocentesPasado").isEditing());
}

TEST_F(Dialogos, CancellingAChangedRowAsksAndNoKeepsTheChanges)
{
    TnxMemQuery& gestion = q("nxqCargosDocentesGestion");
    gestion.append();
    gestion.setValue("Cargo", "Secretaria");
    gestion.setValue("HsRelojSemanales", 2);
    gestion.post();
    // Answers are used in order: No for the first confirmation and Yes for the second.
    usuario->messageAnswers = {MessageButton::No, MessageButton::Yes};
    cuandoAbra("frmRevisarCargosDocentesGestion", [&](QDialog& d) {
        capturar(d, "frmRevisarCargosDocentesGestion");
        auto* horas = hijo<QLineEdit>(d, "edtHsRelojSemanales");
        horas->selectAll();
        QTest::keyClicks(horas, "7");
        // Closing by the window button asks for confirmation, and the No answer keeps the dialog
        // open with the edited 7 still in the row.
        d.close();  // the window's close button
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(usuario->messages.back().caption, "Confirmación");
        EXPECT_EQ(usuario->messages.back().text, "¿Está seguro que desea cancelar los cambios?");
        EXPECT_EQ(gestion.value("HsRelojSemanales").toInt(), 7);
        // Cancel asks again, and the Yes answer discards the edit, so the row goes back to 2 after
        // two messages in all.
        pulsar(d, "btnCancelar");
    });
    EXPECT_FALSE(AbrirDialogoRevision<TfrmRevisarCargosDocentesGestion>(*modulo));
    EXPECT_EQ(gestion.value("HsRelojSemanales").toInt(), 2);
    EXPECT_FALSE(gestion.isEditing());
    EXPECT_EQ(usuario->messages.size(), 2u);
}

TEST_F(Dialogos, ANewDisciplineTakesTheFirstSubdisciplineOfItsOwnAndOfTheOther)
{
    TnxMemQuery& noAcademico = q("nxqCargosDocentesNoAcademicoActual");
    noAcademico.append();
    noAcademico.setValue("Institucion", "Ministerio");
    noAcademico.setValue("HsRelojSemanales", 3);
    noAcademico.setValue("idDisciplinas", 1);
    noAcademico.setValue("idSubdisciplinas", 258);
    noAcademico.post();
    int elegida = 0;
    cuandoAbra("frmRevisarCargosDocentesNoAcademicoActual", [&](QDialog& d) {
        // The nested handler is registered inside the review dialog, so it catches the selection
        // dialog that btnDisciplina opens from there.
        cuandoAbra("frmSeleccionarDisciplina", [&](QDialog& s) {
            QTest::keyClicks(hijo<QLineEdit>(s, "edtBuscar"), "ciencias");
            pulsar(s, "btnBuscar");
            elegida = id("nxqDisciplinas", "idDisciplinas");
            pulsar(s, "btnAceptar");
        });
        pulsar(d, "btnDisciplina");
        capturar(d, "frmRevisarCargosDocentesNoAcademicoActual");
        pulsar(d, "btnAceptar");
    });
    EXPECT_TRUE(AbrirDialogoRevision<TfrmRevisarCargosDocentesNoAcademicoActual>(*modulo));
    EXPECT_EQ(noAcademico.value("idDisciplinas").toInt(), elegida);
    // The first row, in the list's own order, of that discipline or of 1000.
    TnxMemQuery& sub = q("nxqSubdisciplinas");
    EXPECT_FALSE(sub.isFiltered());
    int primera = 0;
    // The loop stops at the first match because primera becomes non-zero.
    for (int fila = 0; fila < sub.recordCount() && !primera; ++fila) {
        const int disciplina = sub.valueAt(fila, sub.fieldByName("idDisciplinas").index()).toInt();
        if (disciplina == elegida || disciplina == 1000)
            primera = sub.valueAt(fila, sub.fieldByName("idSubdisciplinas").index()).toInt();
    }
    EXPECT_EQ(noAcademico.value("idSubdisciplinas").toInt(), primera);
}

TEST_F(Dialogos, ViewDialogsLeaveTheirQueryWritableHoweverTheyClose)
{
    TnxMemQuery& proyectos = q("nxqProyectosInvestigacion");
    proyectos.append();
    proyectos.setValue("TituloProyecto", "Álgebras de Lie");
    proyectos.setValue("CaracterParticipacion", "Director");
    proyectos.setValue("Resultados", "Dos artículos publicados en revistas con referato.");
    proyectos.post();
    cuandoAbra("frmRevisarProyectosInvestigacion", [&](QDialog& d) {
        // While a view dialog is open, its query refuses edit, which shows as a non-empty error
        // message.
        EXPECT_FALSE(errorMessageOf([&] { proyectos.edit(); }).isEmpty());
        capturar(d, "frmRevisarProyectosInvestigacion");
        d.close();
    });
    EXPECT_FALSE(AbrirDialogoRevision<TfrmRevisarProyectosInvestigacion>(*modulo));
    // After the dialog closes, edit works again, and cancel ends that edit.
    EXPECT_TRUE(errorMessageOf([&] { proyectos.edit(); }).isEmpty());
    proyectos.cancel();

    cargoActual();
    TnxMemQuery& vinculacion = q("nxqVinculacionCarrerasPosgrado");
    vinculacion.append();
    vinculacion.setValue("ResideLugarDictado", true);
    vinculacion.setValue("VinculacionEstable", false);
    vinculacion.setValue("DescripcionActividades", "Dicta el seminario de tesis.");
    vinculacion.post();
    // Both handlers run at once, and each one stops only when a dialog with its own name is open,
    // so the order in which the dialogs open does not matter.
    for (const char* nombre : {"frmRevisarVinculacionPosgrado", "frmRevisarCargosDocentesActualVinculacion"})
        cuandoAbra(nombre, [nombre](QDialog& d) {
            capturar(d, nombre);
            pulsar(d, "btnCerrar");
        });
    // Closing a view dialog returns false.
    EXPECT_FALSE(AbrirDialogoRevision<TfrmRevisarVinculacionPosgrado>(*modulo));
    EXPECT_FALSE(AbrirDialogoRevision<TfrmRevisarCargosDocentesActualVinculacion>(*modulo));
}

TEST_F(Dialogos, TheDegreeNameOnAnEmptyLinkStartsARowAndPostsIt)
{
    // The link query starts empty, so accepting the name dialog must append a row and post it for
    // the name to reach the table.
    ASSERT_TRUE(q("nxqVinculacionCarrerasPosgrado").isEmpty());
    cuandoAbra("frmDenominacion", [&](QDialog& d) {
        QTest::keyClicks(hijo<QLineEdit>(d, "edtCarrera"), "Doctorado en Filosofia");
        capturar(d, "frmDenominacion");
        pulsar(d, "btnAceptar");
    });
    EXPECT_TRUE(AbrirDialogoRevision<TfrmDenominacion>(*modulo));
    EXPECT_EQ(enTabla("SELECT Carrera FROM VinculacionCarrerasPosgrado").toString(), "Doctorado en Filosofia");
}

}  // namespace
