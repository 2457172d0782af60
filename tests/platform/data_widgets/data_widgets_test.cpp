// The data-aware widgets over an in-memory dataset.

#include "data_controls.h"
#include "data_grid.h"
#include "data_source.h"
#include "date_edit.h"
#include "lookup_list_model.h"
#include "mem_dataset.h"
#include "errors.h"
#include "radio_group.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QHeaderView>
#include <QTableView>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// People with a name (10 characters), an age, a birth date and a country key.
struct Personas {
    Personas()
    {
        // The length of 10 given here becomes the line edit's maxLength.
        datos.addField("Nombre", FieldType::Text, 10);
        datos.addField("Edad", FieldType::Integer);
        datos.addField("Nacimiento", FieldType::Date);
        datos.addField("Activo", FieldType::Boolean);
        datos.addField("idPais", FieldType::Integer);
        datos.addField("Sexo", FieldType::Text, 9);
        datos.open();
        // Ana has every field set, Luis has a null date and sex, and Eva has only a name; several
        // tests below rely on these nulls.
        datos.appendRow({"Ana", 30, QDate(1994, 3, 1), true, 2, "Femenino"});
        datos.appendRow({"Luis", 41, QVariant(), false, 1, QVariant()});
        datos.appendRow({"Eva", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        // The cursor is placed on Ana before any binding reads the current row.
        datos.first();
        fuente.setDataset(&datos);
        paises.addField("idPais", FieldType::Integer);
        paises.addField("Pais", FieldType::Text, 20);
        paises.open();
        paises.appendRow({1, "Argentina"});
        paises.appendRow({2, "Chile"});
        fuentePaises.setDataset(&paises);
    }
    MemDataset datos;
    DataSource fuente;
    MemDataset paises;
    DataSource fuentePaises;
};

}  // namespace

TEST(EnlaceCampo, ElCuadroMuestraLaFilaActualYEscribeAlConfirmar)
{
    Personas p;
    QLineEdit edit;
    // Binding fills the edit from the current row at once.
    FieldBinding* enlace = bindLineEdit(&edit, &p.fuente, "Nombre");
    EXPECT_EQ(edit.text(), "Ana");
    EXPECT_EQ(edit.maxLength(), 10);
    // Moving the dataset cursor refreshes the edit without any call on the binding.
    p.datos.next();
    EXPECT_EQ(edit.text(), "Luis");

    QTest::keyClicks(&edit, "ito");
    EXPECT_TRUE(enlace->hasPendingInput());
    EXPECT_EQ(p.datos.value("Nombre"), "Luis");  // pending until committed
    // Typed text stays in the edit until commit writes it to the field; post then stores the row.
    enlace->commit();
    EXPECT_EQ(p.datos.value("Nombre"), "Luisito");
    p.datos.post();
    EXPECT_EQ(edit.text(), "Luisito");

    // A value the field refuses stays pending and raises.
    QLineEdit edad;
    FieldBinding* enlaceEdad = bindLineEdit(&edad, &p.fuente, "Edad");
    // The integer field refuses "x", so commit throws and the input is kept pending; cancel
    // discards the edit and shows the stored 41.
    QTest::keyClicks(&edad, "x");
    EXPECT_THROW(enlaceEdad->commit(), EDatabaseError);
    EXPECT_TRUE(enlaceEdad->hasPendingInput());
    p.datos.cancel();
    EXPECT_EQ(edad.text(), "41");
}

TEST(EnlaceCampo, LosControlesDeValorEnteroEscribenEnSeguida)
{
    Personas p;
    QCheckBox casilla;
    bindCheckBox(&casilla, &p.fuente, "Activo");
    EXPECT_TRUE(casilla.isChecked());
    // A check box writes on the click itself, without a commit, and puts the dataset into editing.
    casilla.click();
    EXPECT_EQ(p.datos.value("Activo"), false);
    EXPECT_TRUE(p.datos.isEditing());
    p.datos.post();

    RadioGroup grupo;
    // The values match the stored text, so Ana's "Femenino" gives index 0.
    grupo.setItems({"Femenino", "Masculino"}, {"Femenino", "Masculino"});
    bindRadioGroup(&grupo, &p.fuente, "Sexo");
    EXPECT_EQ(grupo.currentIndex(), 0);
    grupo.button(1)->click();
    EXPECT_EQ(p.datos.value("Sexo"), "Masculino");
    p.datos.post();
    p.datos.next();
    // Luis has a null sex, so no button is checked.
    EXPECT_EQ(grupo.currentIndex(), -1);

    NullableDateEdit fecha;
    bindDateEdit(&fecha, &p.fuente, "Nacimiento");
    EXPECT_TRUE(fecha.isEmpty());
    // The today button writes the current date; cancel brings back the null, and the box shows
    // empty again.
    fecha.todayButton()->click();
    EXPECT_EQ(p.datos.value("Nacimiento"), QDate::currentDate());
    p.datos.cancel();
    EXPECT_TRUE(fecha.isEmpty());
}

// One button checked at a time; clicks and arrow keys report the index
// (not while read-only), and the group can be left with none checked.
TEST(GrupoOpciones, UnaOpcionALaVezYSePuedeVaciar)
{
    RadioGroup grupo;
    grupo.setItems({"A", "B", "C"}, {"a", "b", "c"});
    QList<int> editados;
    QObject::connect(&grupo, &RadioGroup::indexEdited, [&](int i) { editados.append(i); });
    grupo.show();
    grupo.activateWindow();
    // The window must be active for an arrow key to move the focus and checked button.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grupo));  // arrow keys move the focus
    EXPECT_EQ(grupo.currentIndex(), -1);
    grupo.button(1)->click();
    EXPECT_EQ(grupo.currentIndex(), 1);
    // Setting the index from code unchecks the previous button and does not emit indexEdited.
    grupo.setCurrentIndex(2);
    EXPECT_FALSE(grupo.button(1)->isChecked());
    EXPECT_EQ(grupo.currentValue(), "c");
    grupo.button(2)->setFocus();
    QTest::keyClick(grupo.button(2), Qt::Key_Up);
    EXPECT_EQ(grupo.currentIndex(), 1);
    grupo.setCurrentIndex(-1);
    EXPECT_EQ(grupo.currentIndex(), -1);
    grupo.button(0)->click();
    EXPECT_EQ(grupo.currentIndex(), 0);
    grupo.setReadOnly(true);
    grupo.button(2)->click();
    // Only the click on B, the Up key onto B and the click on A are reported; setCurrentIndex and
    // the click made while read-only add nothing.
    EXPECT_EQ(editados, (QList<int>{1, 1, 0}));
}

// Typing a whole date gives that date, with or without the separators, into
// an empty box or over a date; into a read-only box it gives nothing.
TEST(CuadroFecha, UnaFechaEscritaEnElCuadroVacioEsLaEscrita)
{
    struct Caso {
        QDate inicial;
        const char* escrito;
        bool soloLectura;
        QDate esperada;
    };
    // The cases cover a date with separators, one without, a single-digit day and month, typing
    // over an existing date, and a read-only box that must stay empty.
    const Caso casos[] = {
        {QDate(), "15/03/1970", false, QDate(1970, 3, 15)},
        {QDate(), "01121999", false, QDate(1999, 12, 1)},
        {QDate(), "1/3/1970", false, QDate(1970, 3, 1)},
        {QDate(2001, 5, 20), "07/11/1985", false, QDate(1985, 11, 7)},
        {QDate(), "15/03/1970", true, QDate()},
    };
    for (const Caso& caso : casos) {
        NullableDateEdit fecha;
        fecha.setDate(caso.inicial);
        fecha.setReadOnly(caso.soloLectura);
        QDate editada;
        QObject::connect(&fecha, &NullableDateEdit::dateEdited, [&](const QDate& d) { editada = d; });
        fecha.show();
        // The FocusIn is sent with the Tab reason, as if the editor were reached by Tab, before
        // the keys are typed.
        QFocusEvent llegadaConTab(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(fecha.editor(), &llegadaConTab);
        QTest::keyClicks(fecha.editor(), QString::fromLatin1(caso.escrito));
        EXPECT_EQ(fecha.date(), caso.esperada) << caso.escrito;
        // The dateEdited signal must carry the same date; in the read-only case both stay invalid.
        EXPECT_EQ(editada, caso.esperada) << caso.escrito;
    }
}

TEST(EnlaceCampo, SoloLecturaDevuelveElValorDelCampo)
{
    Personas p;
    QCheckBox casilla;
    FieldBinding* enlace = bindCheckBox(&casilla, &p.fuente, "Activo");
    // In read-only mode the click toggles the box, but the binding puts back the field's true
    // value and the dataset never enters editing.
    enlace->setReadOnly(true);
    casilla.click();
    EXPECT_TRUE(casilla.isChecked());
    EXPECT_FALSE(p.datos.isEditing());
}

TEST(ListaBusqueda, ClaveYTextoMostrado)
{
    Personas p;
    LookupListModel modelo(&p.fuentePaises, "idPais", "Pais");
    EXPECT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(modelo.rowOfKey(2), 1);
    // A null key matches no row.
    EXPECT_EQ(modelo.rowOfKey(QVariant()), -1);
    EXPECT_EQ(modelo.textAt(0), "Argentina");

    QComboBox combo;
    // Ana's key 2 shows Chile; Up moves to Argentina and writes its key 1 to the row.
    bindLookupComboBox(&combo, &modelo, &p.fuente, "idPais");
    EXPECT_EQ(combo.currentText(), "Chile");
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(p.datos.value("idPais"), 1);
}

// Every box over the same lookup dataset and fields shows one list, which
// lives with the dataset's source; a box whose list went first shows nothing.
TEST(ListaBusqueda, LosCuadrosSobreLaMismaListaLaComparten)
{
    Personas p;
    auto paises = std::make_unique<DataSource>();
    paises->setDataset(&p.paises);
    // The shared list is owned by the lookup source, so it lives as long as that source does.
    LookupListModel* lista = LookupListModel::shared(paises.get(), "idPais", "Pais", nullptr);
    EXPECT_EQ(lista->parent(), paises.get());
    EXPECT_EQ(LookupListModel::shared(paises.get(), "idPais", "Pais", nullptr), lista);
    // A different key field yields a separate list.
    EXPECT_NE(LookupListModel::shared(paises.get(), "Pais", "Pais", nullptr), lista);
    QComboBox sinFuente;
    // Without a source, the list is empty and is owned by the widget passed instead.
    LookupListModel* vacia = LookupListModel::shared(nullptr, "idPais", "Pais", &sinFuente);
    EXPECT_EQ(vacia->parent(), &sinFuente);
    EXPECT_EQ(vacia->rowCount(), 0);

    QComboBox uno, otro;
    bindLookupComboBox(&uno, lista, &p.fuente, "idPais");
    bindLookupComboBox(&otro, lista, &p.fuente, "idPais");
    EXPECT_EQ(uno.model(), otro.model());
    EXPECT_EQ(otro.currentText(), "Chile");
    uno.setFocus();
    QTest::keyClick(&uno, Qt::Key_Up);
    EXPECT_EQ(p.datos.value("idPais"), 1);
    // Because both boxes share one model, the second box follows the value written through the
    // first.
    EXPECT_EQ(otro.currentText(), "Argentina");
    p.datos.cancel();

    // Destroying the source deletes the list it owns, so after the row changes both boxes show no
    // selection.
    paises.reset();
    p.datos.next();
    EXPECT_EQ(uno.currentIndex(), -1);
    EXPECT_EQ(otro.currentIndex(), -1);
}

TEST(ModeloTabla, ResumenesDelPie)
{
    Personas p;
    DatasetTableModel modelo;
    modelo.setDataSource(&p.fuente);
    // Eva's null age is skipped by the age summaries: the sum is 30 + 41 = 71, the minimum 30, the
    // maximum 41 and the average 71 / 2 = 35.5, while the name count is 3.
    modelo.setColumns({{"Nombre", "Nombre", SummaryKind::Count},
                       {"Edad", "Edad", SummaryKind::Sum},
                       {"Edad", "Mín", SummaryKind::Min},
                       {"Edad", "Máx", SummaryKind::Max},
                       {"Edad", "Prom", SummaryKind::Average}});
    EXPECT_EQ(modelo.rowCount(), 3);
    EXPECT_EQ(modelo.summaryText(0), "3");
    EXPECT_EQ(modelo.summaryText(1), "71");
    EXPECT_EQ(modelo.summaryText(2), "30");
    EXPECT_EQ(modelo.summaryText(3), "41");
    EXPECT_DOUBLE_EQ(modelo.summaryValue(4).toDouble(), 35.5);
    // Names are matched regardless of letter case, and an unknown name gives None.
    EXPECT_EQ(summaryKindFromText("Count"), SummaryKind::Count);
    EXPECT_EQ(summaryKindFromText("AVERAGE"), SummaryKind::Average);
    EXPECT_EQ(summaryKindFromText("otro"), SummaryKind::None);
    // The integer age column is aligned to the right.
    EXPECT_EQ(modelo.data(modelo.index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);

    // With the filter, Juan (9) and Eva (null age) drop out, leaving Ana and Luis.
    p.datos.appendRow({"Juan", 9, QVariant(), QVariant(), QVariant(), QVariant()});
    p.datos.setFilter("Edad > 10");
    p.datos.setFiltered(true);
    EXPECT_EQ(modelo.rowCount(), 2);
}

TEST(GrillaDatos, LaFilaElegidaMueveElCursor)
{
    Personas p;
    DataGrid grilla;
    grilla.setDataSource(&p.fuente);
    grilla.setColumns({{"Nombre", "Nombre"}}, {100});
    // Selecting the third row moves the cursor to recNo 2, and moving the cursor back to the first
    // row moves the table's current row to 0.
    grilla.table()->selectRow(2);
    EXPECT_EQ(p.datos.recNo(), 2);
    p.datos.first();
    EXPECT_EQ(grilla.table()->currentIndex().row(), 0);
}

// The bindings over one source are told through one hub: each follows the
// row, one deleted (even while the others are being told) is no longer
// told, and the source may go first.
TEST(EnlaceCampo, VariosControlesSobreUnaFuente)
{
    Personas p;
    auto fuente = std::make_unique<DataSource>();
    fuente->setDataset(&p.datos);
    QLineEdit nombre;
    auto edad = std::make_unique<QLineEdit>();
    auto borrada = std::make_unique<QLineEdit>();
    FieldBinding* enlace = bindLineEdit(&nombre, fuente.get(), "Nombre");
    bindLineEdit(edad.get(), fuente.get(), "Edad");
    bindLineEdit(borrada.get(), fuente.get(), "Nombre");
    // The first binding's refresh deletes the third edit while the bindings are being told, and
    // its binding must not be told afterwards.
    QObject::connect(enlace, &FieldBinding::refreshed, [&] { borrada.reset(); });
    p.datos.next();
    // The third edit was deleted during the move.
    EXPECT_FALSE(borrada);
    EXPECT_EQ(nombre.text(), "Luis");
    EXPECT_EQ(edad->text(), "41");
    // The age edit is deleted between moves, and the next move must not touch it.
    edad.reset();
    p.datos.next();
    EXPECT_EQ(nombre.text(), "Eva");
    QTest::keyClicks(&nombre, "na");
    p.datos.edit();
    // Post first writes the pending "na" into the field, giving "Evana".
    p.datos.post();  // the pending input is written before the post
    EXPECT_EQ(p.datos.value("Nombre"), "Evana");
    // When the source goes first, the binding drops both its field and its source.
    fuente.reset();
    EXPECT_EQ(enlace->field(), nullptr);
    EXPECT_EQ(enlace->dataSource(), nullptr);
}

// A grid's table takes the model when the grid is first painted or the
// table focused, with the columns and widths it was given.
TEST(GrillaDatos, LaTablaTomaElModeloAlPintarseOEnfocarse)
{
    Personas p;
    QWidget ventana;
    ventana.resize(400, 200);
    DataGrid pintada(&ventana);
    DataGrid enfocada(&ventana);
    pintada.setGeometry(0, 0, 300, 100);
    // The window is 200 pixels high, so at y 300 this grid is never painted.
    enfocada.setGeometry(0, 300, 300, 100);  // outside the window: never painted
    for (DataGrid* grilla : {&pintada, &enfocada}) {
        grilla->setDataSource(&p.fuente);
        grilla->setColumns({{"Nombre", "Nombre"}, {"Edad", "Edad"}}, {120, 50});
    }
    ventana.show();
    // Showing alone does not attach the model; grab() paints the visible grid.
    EXPECT_EQ(pintada.tableWidget()->model(), nullptr);
    ventana.grab();
    EXPECT_EQ(pintada.tableWidget()->model(), pintada.model());
    EXPECT_EQ(pintada.tableWidget()->columnWidth(0), 120);
    EXPECT_EQ(pintada.tableWidget()->currentIndex().row(), 0);  // follows the cursor
    EXPECT_GT(pintada.tableWidget()->horizontalHeader()->height(), 0);
    EXPECT_NE(enfocada.tableWidget()->model(), enfocada.model());

    // The window is made active so that setFocus takes effect.
    QApplication::setActiveWindow(&ventana);
    enfocada.setFocus();
    EXPECT_EQ(enfocada.tableWidget()->model(), enfocada.model());
    EXPECT_EQ(enfocada.tableWidget()->columnWidth(1), 50);
}

// A grid never painted nor focused makes no table; Tab reaches its table at
// the grid's place in the Tab order all the same, and leaves it for the next
// control, both ways.
TEST(GrillaDatos, SinPintarseNoHaceSuTablaYElTabuladorLaAlcanzaEnSuLugar)
{
    Personas p;
    QWidget ventana;
    ventana.resize(400, 200);
    auto* antes = new QLineEdit(&ventana);
    auto* grilla = new DataGrid(&ventana);
    auto* despues = new QLineEdit(&ventana);
    antes->setGeometry(0, 0, 100, 20);
    // At y 300 the grid lies outside the 200-pixel window, so it is never painted.
    grilla->setGeometry(0, 300, 300, 100);  // outside the window: never painted
    despues->setGeometry(0, 30, 100, 20);
    grilla->setDataSource(&p.fuente);
    grilla->setColumns({{"Nombre", "Nombre"}, {"Edad", "Edad"}}, {120, 50});
    grilla->setStretchLastColumn(true);
    grilla->setTableName(QStringLiteral("personas"));
    auto* pintada = new DataGrid(&ventana);
    pintada->setGeometry(110, 0, 280, 120);
    pintada->setDataSource(&p.fuente);
    pintada->setColumns({{"Nombre", "Nombre"}}, {120});
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    QCoreApplication::processEvents();
    // No paint and no focus means no table was created.
    EXPECT_EQ(grilla->findChild<QTableView*>(), nullptr);
    // The grid painted on screen made its table in that same paint.
    ASSERT_NE(pintada->findChild<QTableView*>(), nullptr);
    // The screen's pixels in the painted grid's rectangle must match the grid's own rendering, so
    // the table created during that paint appears in the same paint.
    const QImage enPantalla = ventana.screen()->grabWindow(ventana.winId()).toImage().copy(pintada->geometry());
    EXPECT_EQ(enPantalla.convertToFormat(QImage::Format_RGB32),
              pintada->grab().toImage().convertToFormat(QImage::Format_RGB32));

    antes->setFocus();
    // Tab from the edit before the grid creates the table and focuses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTableView* tabla = grilla->findChild<QTableView*>();
    ASSERT_NE(tabla, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), tabla);
    EXPECT_TRUE(tabla->isVisible());
    EXPECT_EQ(tabla->model(), grilla->model());
    EXPECT_EQ(tabla->accessibleName(), "personas");
    EXPECT_TRUE(tabla->horizontalHeader()->stretchLastSection());
    // The table fills the whole 300 by 100 area of the grid.
    EXPECT_EQ(tabla->geometry(), QRect(0, 0, 300, 100));
    // Tab inside a table moves over its cells: the chain says where it goes
    // from the table.
    const auto siguienteConTab = [](QWidget* w, bool adelante) {
        do
            w = adelante ? w->nextInFocusChain() : w->previousInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || w->focusProxy());
        return w;
    };
    EXPECT_EQ(siguienteConTab(tabla, true), despues);
    EXPECT_EQ(siguienteConTab(despues, false), tabla);
    EXPECT_EQ(siguienteConTab(tabla, false), antes);
    despues->setFocus();
    // Backtab from the following edit returns to the table.
    QTest::keyClick(despues, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), tabla);
}
