// Dependent values over the teacher's row: an option group, a lookup list
// and a check box enabling and disabling the items they govern, asking
// before data is lost and clearing it once the user agrees.

#include "TDependenciaValor.h"
#include "data_source.h"
#include "dmQuillane.h"
#include "formulario_prueba.h"
#include "mem_dataset.h"
#include "modal_prueba.h"
#include "radio_group.h"
#include "user_interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

using namespace prueba;

namespace {

// A one-line box over a teacher field, named after the field, whose EventoID lets the handler and
// the Acciones of other items refer to it.
QStringList Cuadro(const QString& campo, int eventoID)
{
    return Item(1, {{"Tabla", "ndsDocentes"}, {"Campo", campo}, {"Descripcion", campo},
                    {"EventoID", QString::number(eventoID)}});
}

// The ids are 10 for the group, 11 for Nombre, 12 for the lookup, 13 for OtraDisciplina, 14 for
// the check box and 15 for Especialidad; "c:1|15" makes option 1 of the check box govern id 15.
QStringList DefinicionDependiente()
{
    const QString d = QStringLiteral("ndsDocentes");
    QStringList i;
    i << Item(4, {{"Tabla", d}, {"Campo", "Sexo"}, {"Items", "Femenino&#13;&#10;Masculino"},
                  {"Valores", "Femenino&#13;&#10;Masculino"}, {"Columnas", "2"}, {"Ancho", "250"},
                  {"Descripcion", "Sexo"}, {"EventoID", "10"}});
    i << Cuadro("Nombre", 11);
    i << Item(16, {{"Tabla", d}, {"Campo", "idDisciplinas"}, {"TablaLookup", "ndsDisciplinas"},
                   {"CampoLookup", "Disciplina"}, {"CampoClave", "idDisciplinas"}, {"Descripcion", "Disciplina"},
                   {"EventoID", "12"}});
    i << Cuadro("OtraDisciplina", 13);
    i << Item(3, {{"Tabla", d}, {"Campo", "InvestigacionIncentivos"}, {"Descripcion", "Incentivos"},
                  {"EventoID", "14"}, {"Acciones", "c:1|15"}});
    i << Cuadro("Especialidad", 15);
    return Definicion(Punto("Datos", i));
}

class ValoresDependientes : public ::testing::Test {
protected:
    // The handlers are set before the form is built, because building already applies the
    // dependencies.
    void Abrir()
    {
        // The main window's handler: option 1 of the group governs the name,
        // the "other" entry of the list its own text.
        f.Vista().Notificaciones().AlPreDesactivar = [](QObject*, int id, TIDs& o1, TIDs&, TIDs& d1, TIDs&,
                                                        QString&, bool&, bool&, bool&) {
            // For the group, checking option 1 disables id 11, Nombre; for the list, option 255
            // disables id 13.
            if (id == 10)
                o1 = {1}, d1 = {11};
            if (id == 12)
                o1 = {255}, d1 = {13};
        };
        // Records the id of each item whose governed controls were disabled; building the form
        // does not call it.
        f.Vista().Notificaciones().AlDesactivarControles = [this](QObject*, int id) { desactivados << id; };
        f.Abrir(DefinicionDependiente());
    }
    MemDataset& Docentes() { return *f.Modulo()->fuenteDatos("ndsDocentes").dataset(); }
    // Only the first column of the first row of the teacher table is returned.
    QVariant Docente(const QString& columna)
    {
        return LeerTabla(f.Carpeta(), "Docentes", "SELECT " + columna + " FROM Docentes").front().front();
    }
    // A complete edit and post on the dataset, used before Abrir so the form opens over stored
    // values.
    void Guardar(const QString& campo, const QVariant& valor)
    {
        Docentes().edit();
        Docentes().setValue(campo, valor);
        Docentes().post();
    }
    QWidget* Control(const QString& nombre) { return f.PorNombre(nombre); }

    ScopedScriptedInteraction interaccion;
    Formulario f{true};
    QList<int> desactivados;
};

}  // namespace

// With No the group stays on option 0 and the name stays as it was; with Yes the question is asked
// again, the name is disabled and cleared, and both changes reach the file only when the group is
// left.
TEST_F(ValoresDependientes, ElGrupoRespondidoNoVuelveASuOpcion)
{
    Guardar("Sexo", "Femenino");
    Guardar("Nombre", "Ana");
    Abrir();
    auto* grupo = qobject_cast<RadioGroup*>(Control("Sexo"));
    QWidget* nombre = Control("Nombre");
    ASSERT_TRUE(grupo && nombre);
    EXPECT_EQ(grupo->currentIndex(), 0);
    EXPECT_TRUE(nombre->isEnabled());

    interaccion->messageAnswers = {MessageButton::No};
    QTest::mouseClick(grupo->button(1), Qt::LeftButton);
    EXPECT_EQ(interaccion->messageTexts(), QStringList{TDependenciaValor::kMensajePredeterminado});
    EXPECT_EQ(interaccion->messages[0].caption, "Confirmación");
    EXPECT_EQ(grupo->currentIndex(), 0);
    EXPECT_TRUE(nombre->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(nombre)->text(), "Ana");
    EXPECT_EQ(Docentes().fieldByName("Sexo").asString(), "Femenino");

    interaccion->messageAnswers = {MessageButton::Yes};
    QTest::mouseClick(grupo->button(1), Qt::LeftButton);
    EXPECT_EQ(interaccion->messages.size(), 2u);
    EXPECT_FALSE(nombre->isEnabled());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(nombre)->text().isEmpty());
    // Stored when the group is left, as any edit.
    Control("Disciplina")->setFocus();
    EXPECT_TRUE(Docente("Nombre").isNull());
    EXPECT_EQ(Docente("Sexo"), "Masculino");
    EXPECT_EQ(desactivados.last(), 10);
}

// With option 1 already stored, building disables Nombre but keeps "Ana" in the control and the
// file, shows no question and does not call AlDesactivarControles.
TEST_F(ValoresDependientes, AlConstruirSeDeshabilitaSinPreguntarNiBorrar)
{
    Guardar("Sexo", "Masculino");
    Guardar("Nombre", "Ana");
    Abrir();
    QWidget* nombre = Control("Nombre");
    EXPECT_FALSE(nombre->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(nombre)->text(), "Ana");
    EXPECT_EQ(Docente("Nombre"), "Ana");
    EXPECT_TRUE(interaccion->messages.empty());
    EXPECT_TRUE(desactivados.isEmpty());
}

TEST_F(ValoresDependientes, LaListaConOtroHabilitaSuTextoYLoBorraAlDejarlo)
{
    Abrir();
    auto* lista = qobject_cast<QComboBox*>(Control("Disciplina"));
    QWidget* otra = Control("OtraDisciplina");
    ASSERT_TRUE(lista && otra);
    EXPECT_FALSE(otra->isEnabled());

    auto elegir = [this, lista](const QString& texto) {
        Control("Nombre")->setFocus();  // entering the list starts the edit
        lista->setFocus();
        const int indice = lista->findText(texto);
        ASSERT_GE(indice, 0) << texto.toStdString();
        lista->setCurrentIndex(indice);
        emit lista->activated(indice);
    };
    // Choosing "Otra" enables its text box; the row is then posted and the text stored directly in
    // the dataset.
    elegir("Otra");
    EXPECT_TRUE(otra->isEnabled());
    Docentes().post();
    Guardar("OtraDisciplina", "Bioinformática");
    EXPECT_EQ(qobject_cast<QLineEdit*>(otra)->text(), "Bioinformática");

    // Leaving "Otra" for "Matemática", whose key is 1, disables and clears the text without
    // asking, and posting stores a null.
    elegir("Matemática");
    EXPECT_FALSE(otra->isEnabled());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(otra)->text().isEmpty());
    Docentes().post();
    EXPECT_TRUE(Docente("OtraDisciplina").isNull());
    EXPECT_EQ(Docente("idDisciplinas").toLongLong(), 1LL);
    EXPECT_TRUE(interaccion->messages.empty());
}

// Each click is aimed 6 px from the left, halfway down, on the box's indicator. No keeps
// Especialidad; Yes checks the box, disables Especialidad and stores a null once the box is left.
TEST_F(ValoresDependientes, LaCasillaConAccionesPreguntaYSeVuelveConNo)
{
    Guardar("Especialidad", "Óptica");
    Abrir();
    auto* casilla = qobject_cast<QCheckBox*>(Control("Incentivos"));
    QWidget* especialidad = Control("Especialidad");
    ASSERT_TRUE(casilla && especialidad);
    EXPECT_TRUE(especialidad->isEnabled());

    interaccion->messageAnswers = {MessageButton::No};
    QTest::mouseClick(casilla, Qt::LeftButton, {}, QPoint(6, casilla->height() / 2));
    EXPECT_FALSE(casilla->isChecked());
    EXPECT_TRUE(especialidad->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(especialidad)->text(), "Óptica");

    interaccion->messageAnswers = {MessageButton::Yes};
    QTest::mouseClick(casilla, Qt::LeftButton, {}, QPoint(6, casilla->height() / 2));
    EXPECT_TRUE(casilla->isChecked());
    EXPECT_FALSE(especialidad->isEnabled());
    Control("Disciplina")->setFocus();
    EXPECT_TRUE(Docente("Especialidad").isNull());
    EXPECT_EQ(Docente("InvestigacionIncentivos").toLongLong(), 1LL);
    EXPECT_EQ(interaccion->messages.size(), 2u);

    // Unchecking enables Especialidad again without a third question.
    QTest::mouseClick(casilla, Qt::LeftButton, {}, QPoint(6, casilla->height() / 2));
    EXPECT_TRUE(especialidad->isEnabled());
    EXPECT_EQ(interaccion->messages.size(), 2u);
}

// The empty entry is skipped, so three of four remain; letters before the number are ignored, ids
// after the bar are split on spaces, and "xxno" gives option -1.
TEST(AccionesDeItem, SeLeenValorEIdentificadores)
{
    const auto acciones = TDependenciaValor::LeerAcciones({"", "ab3|4 5", "xxno|7", "cd300|9"});
    ASSERT_EQ(acciones.size(), 3);
    EXPECT_EQ(acciones[0].opcion, 3);
    EXPECT_TRUE(acciones[0].ids == (TIDs{4, 5}));
    EXPECT_EQ(acciones[1].opcion, -1);
    EXPECT_TRUE(acciones[1].ids == TIDs{7});
    EXPECT_EQ(acciones[2].opcion, 300);
    // Only 3 ends up in the set, so Incluir leaves out both -1 and 300.
    TIDs opciones;
    for (const auto& a : acciones)
        opciones.Incluir(a.opcion);
    EXPECT_TRUE(opciones == TIDs{3});
}
