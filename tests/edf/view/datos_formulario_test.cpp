// A definition holding every item type over a blank record connected
// through the data module: typing into the controls, leaving them and
// finding the values in the table files.

#include "TPanelContenedor.h"
#include "TPanelNavegador.h"
#include "TvfCelda.h"
#include "data_grid.h"
#include "data_source.h"
#include "date_edit.h"
#include "dmQuillane.h"
#include "formulario_prueba.h"
#include "mem_dataset.h"
#include "radio_group.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

// Types a text as the keyboard would, accented letters included.
void Escribir(QWidget* control, const QString& texto)
{
    // Each character goes separately: ASCII ones as ordinary key clicks, any other as a key event
    // with Qt::Key_unknown that carries the character as its text, so a letter such as the ó in
    // "Gómez" still reaches the control.
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(control, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Every item kind, most of them bound to the teacher's row.
QStringList TodosLosTipos()
{
    // Every item with Tabla d binds to the teacher's row; the tests find the controls by the
    // Descripcion given here, such as "apellido" or "Otra información".
    const QString d = QStringLiteral("ndsDocentes");
    QStringList i;
    i << Item(0, {{"Titulo", "Datos del docente"}, {"Negrita", "1"}, {"Ancho", "500"}});
    // The test RequeridoTresVacioSeRechazaAlSalir expects emptying this box and leaving it to show
    // "Debe especificar el apellido." and keep the row in edit.
    i << Item(1, {{"Tabla", d}, {"Campo", "Apellido"}, {"Descripcion", "apellido"}, {"Requerido", "3"}, {"Articulo", "1"}});
    i << Item(6, {{"Tabla", d}, {"Campo", "Nombre"}, {"Titulo", "Nombre:"}, {"Ancho", "300"}, {"Descripcion", "Nombre"}});
    // With an Alto of 60, well above 30, this item becomes a memo rather than a one-line edit, so
    // the tests reach it as a QPlainTextEdit.
    i << Item(1, {{"Tabla", d}, {"Campo", "OtraInformacion"}, {"Alto", "60"}, {"Ancho", "500"},
                  {"Descripcion", "Otra información"}});
    // Item 2 over a date field becomes a NullableDateEdit, which the tests look up as "Fecha de
    // nacimiento".
    i << Item(2, {{"Tabla", d}, {"Campo", "FechaNacimiento"}, {"Ancho", "150"}, {"Descripcion", "Fecha de nacimiento"}});
    // The lookup list shows Disciplina from ndsDisciplinas but stores idDisciplinas; one Key_Down
    // in the first test lands on the entry whose key is 1.
    i << Item(16, {{"Tabla", d}, {"Campo", "idDisciplinas"}, {"TablaLookup", "ndsDisciplinas"},
                   {"CampoLookup", "Disciplina"}, {"CampoClave", "idDisciplinas"}, {"Descripcion", "Disciplina"}});
    i << Item(3, {{"Tabla", d}, {"Campo", "InvestigacionIncentivos"}, {"Descripcion", "Incentivos"}});
    i << Item(8, {{"Tabla", d}, {"Campo", "InvestigacionCONICET"}, {"Titulo", "CONICET"}, {"Alineacion", "0"},
                  {"Ancho", "120"}});
    // Items and Valores are lists joined by the XML references for carriage return and line feed;
    // button 0 of the group stands for "Femenino".
    i << Item(4, {{"Tabla", d}, {"Campo", "Sexo"}, {"Items", "Femenino&#13;&#10;Masculino"},
                  {"Valores", "Femenino&#13;&#10;Masculino"}, {"Columnas", "2"}, {"Ancho", "250"},
                  {"Descripcion", "Sexo"}});
    i << Item(9, {{"Tabla", d}, {"Campo", "TipoDocumento"}, {"Titulo", "Documento:"}, {"Ancho", "300"},
                  {"Items", "DNI&#13;&#10;Pasaporte"}, {"Valores", "DNI&#13;&#10;Pasaporte"}, {"Columnas", "2"}});
    i << Item(7, {{"Tabla", d}, {"Campo", "Apellido"}, {"Titulo", "Lista:"}, {"Ancho", "300"}});
    i << Item(14, {{"Ancho", "500"}});
    // The grid totals its two columns with Sum and Count; LasFilasMarcadasSePintanDeRojo expects
    // the footers "1001" and "2".
    i << Item(5, {{"Tabla", "ndsInstitucionesUniversitarias"}, {"Ancho", "400"}, {"Alto", "90"},
                  {"Campos", "idInstitucionesUniversitarias&#13;&#10;InstitucionUniversitaria"},
                  {"Titulos", "Código&#13;&#10;Institución"}, {"Medidas", "80&#13;&#10;250"},
                  {"TiposTotales", "Sum&#13;&#10;Count"}, {"Totales", "1"}, {"Descripcion", "Instituciones"}});
    i << Item(10, {{"Tabla", "ndsProvincias"}, {"Ancho", "500"}, {"Alto", "80"},
                   {"Campos", "idProvincias&#13;&#10;Provincia"}, {"Titulos", "Código&#13;&#10;Provincia"}});
    // The last entry of Campos carries the "calc$" prefix, and the cell test finds it as a
    // computed cell named TesisMasterActuales without the prefix.
    i << Item(12, {{"Tabla", d}, {"Ancho", "340"}, {"Alto", "70"}, {"Columnas", "Concluidas&#13;&#10;Actuales"},
                   {"Filas", "&#13;&#10;Doctorado&#13;&#10;Maestría"},
                   {"Campos", "TesisDoctsConcluidas&#13;&#10;TesisDoctsActuales&#13;&#10;TesisMasterConcluidas&#13;"
                              "&#10;calc$TesisMasterActuales"},
                   {"FilasTotal", ""}, {"ColumnasTotal", ""}, {"ColumnaAncho", "90"}, {"FilaAlto", "20"},
                   {"EncabezadoAncho", "90"}, {"EncabezadoAlto", "20"}, {"TituloColumnas", "1"},
                   {"TituloFilas", "1"}});
    i << Item(13, {{"Titulo", "&Ayuda"}, {"BotonTipo", "4"}, {"Ancho", "80"}, {"Alto", "24"}});
    i << Item(15, {{"Frame", "FotoDocente"}, {"Ancho", "200"}, {"Alto", "40"}});
    i << Item(17, {{"Tabla", d}, {"Campo", "Especialidad"}, {"Descripcion", "Especialidad"}, {"Autollenado", "0"}});
    i << Item(18, {{"Tabla", "ndsInstitucionesUniversitarias"}, {"Campo", "InstitucionUniversitaria"},
                   {"Ancho", "600"}, {"Alto", "31"}, {"MostrarABM", "1"}});
    // A second box over the integer field TesisDoctsConcluidas, used to type text the field cannot
    // take.
    i << Item(1, {{"Tabla", d}, {"Campo", "TesisDoctsConcluidas"}, {"Descripcion", "Tesis doctorales"}});
    return i;
}

// Each test opens the whole definition on a fresh form. interaccion is declared before f, so it is
// built first and destroyed last, and it records every message the form shows while alive.
class FormularioCompleto : public ::testing::Test {
protected:
    void SetUp() override { f.Abrir(Definicion(Punto("Datos", TodosLosTipos()))); }

    // Reads the table file in the form's folder rather than the dataset, so a value appears only
    // once the row has really been stored; an empty table gives an empty list, otherwise the first
    // row.
    QVariantList Docente(const QString& columnas)
    {
        const auto filas = LeerTabla(f.Carpeta(), "Docentes", "SELECT " + columnas + " FROM Docentes");
        return filas.empty() ? QVariantList{} : filas.front();
    }
    // A missing control or one of another type records a non-fatal failure naming it, and the
    // pointer, possibly null, is still returned.
    template <class W>
    W* Control(const QString& nombre)
    {
        auto* w = qobject_cast<W*>(f.PorNombre(nombre));
        EXPECT_NE(w, nullptr) << nombre.toStdString();
        return w;
    }
    // Focus elsewhere: the control is left and its row stored.
    void Salir() { f.PorNombre("Incentivos")->setFocus(); }
    // The dataset behind ndsDocentes in the data module, used to see whether the row is still
    // being edited.
    MemDataset& Docentes() { return *f.Modulo()->fuenteDatos("ndsDocentes").dataset(); }

    ScopedScriptedInteraction interaccion;
    Formulario f{true};
};

}  // namespace

// Every control is edited in turn and apellido is focused again at the end, so the last control is
// left and its value stored before the table is read.
TEST_F(FormularioCompleto, LoQueSeEscribeEnCadaControlLlegaALaTabla)
{
    auto* apellido = Control<QLineEdit>("apellido");
    apellido->setFocus();
    apellido->selectAll();
    Escribir(apellido, "Gómez");
    auto* memo = Control<QPlainTextEdit>("Otra información");
    memo->setFocus();
    QTest::keyClicks(memo, "Docente e investigadora");
    auto* disciplina = Control<QComboBox>("Disciplina");
    disciplina->setFocus();
    QTest::keyClick(disciplina, Qt::Key_Down);
    auto* sexo = Control<RadioGroup>("Sexo");
    QTest::mouseClick(sexo->button(0), Qt::LeftButton);
    sexo->button(0)->setFocus();
    auto* fecha = Control<NullableDateEdit>("Fecha de nacimiento");
    fecha->setFocus();
    fecha->setDate(QDate(1970, 5, 17));
    // The signal is emitted by hand so that the date set from code is handled as if the user had
    // edited it.
    emit fecha->dateEdited(fecha->date());
    auto* incentivos = Control<QCheckBox>("Incentivos");
    incentivos->setFocus();
    QTest::keyClick(incentivos, Qt::Key_Space);
    apellido->setFocus();

    EXPECT_EQ(Docente("Apellido, OtraInformacion, FechaNacimiento, Sexo, InvestigacionIncentivos"),
              (QVariantList{"Gómez", "Docente e investigadora", "1970-05-17", "Femenino", 1LL}));
    EXPECT_EQ(Docente("idDisciplinas").value(0).toLongLong(), 1LL);  // the first entry
    EXPECT_TRUE(interaccion->messages.empty());
}

// With Requerido 3 an empty box blocks leaving: the message comes with caption "Información", the
// row stays in edit and the file keeps the stored "Pérez".
TEST_F(FormularioCompleto, RequeridoTresVacioSeRechazaAlSalir)
{
    auto* apellido = Control<QLineEdit>("apellido");
    apellido->setFocus();
    apellido->selectAll();
    QTest::keyClick(apellido, Qt::Key_Delete);
    Salir();
    ASSERT_EQ(interaccion->messageTexts(), QStringList{"Debe especificar el apellido."});
    EXPECT_EQ(interaccion->messages[0].caption, "Información");
    EXPECT_TRUE(Docentes().isEditing());
    EXPECT_EQ(Docente("Apellido").value(0), "Pérez");
    // Focus comes back to the box only once the event loop has run, so the check waits a
    // millisecond first.
    QTest::qWait(1);
    EXPECT_TRUE(apellido->hasFocus());
}

// "muchas" cannot go into the integer field, so leaving the box reports the invalid value.
TEST_F(FormularioCompleto, UnValorQueElCampoNoAceptaSeInforma)
{
    auto* tesis = Control<QLineEdit>("Tesis doctorales");
    tesis->setFocus();
    QTest::keyClicks(tesis, "muchas");
    Salir();
    EXPECT_EQ(interaccion->messageTexts(),
              QStringList{"El valor que está intentando ingresar no es válido. Por favor verifique el tipo de "
                          "información ingresada."});
}

TEST_F(FormularioCompleto, ElCuadroIndicaLosCaracteresRestantes)
{
    auto* apellido = Control<QLineEdit>("apellido");
    // The length limit comes from the field: 35 characters; after the 12 of "Gómez Rivera" the
    // tooltip shows 35 − 12 = 23 remaining.
    EXPECT_EQ(apellido->maxLength(), 35);
    apellido->setFocus();
    apellido->selectAll();
    Escribir(apellido, "Gómez Rivera");  // 12 characters
    EXPECT_EQ(apellido->toolTip(), "Caracteres restantes: 23 de 35");
}

// Inserting 1005 characters at once into a field that takes 1000 shows the warning, cuts the text
// to 1000 and stores exactly those 1000.
TEST_F(FormularioCompleto, ElMemoCortaLoQueExcedeElCampo)
{
    auto* memo = Control<QPlainTextEdit>("Otra información");
    memo->setFocus();
    memo->insertPlainText(QString(1005, u'a'));
    EXPECT_EQ(interaccion->messageTexts(),
              QStringList{"Se ha excedido la cantidad máxima de caracteres disponibles para este cuadro. Por "
                          "favor resuma el texto ingresado."});
    EXPECT_EQ(memo->toPlainText().size(), 1000);
    Salir();
    EXPECT_EQ(Docente("OtraInformacion").value(0).toString().size(), 1000);
}

// An empty date is stored as today's date as soon as the control is left, and the today button
// replaces any earlier date with today.
TEST_F(FormularioCompleto, UnaFechaVaciaTomaLaDeHoyAlSalirYConHoy)
{
    auto* fecha = Control<NullableDateEdit>("Fecha de nacimiento");
    EXPECT_TRUE(fecha->isEmpty());
    fecha->setFocus();
    Salir();
    EXPECT_EQ(Docente("FechaNacimiento").value(0), QDate::currentDate().toString(Qt::ISODate));

    fecha->setDate(QDate(2000, 1, 1));
    QTest::mouseClick(fecha->todayButton(), Qt::LeftButton);
    EXPECT_EQ(fecha->date(), QDate::currentDate());
}

TEST_F(FormularioCompleto, LasFilasMarcadasSePintanDeRojo)
{
    auto* grilla = f.Vista().PanelCompuesto()->findChild<DataGrid*>();
    ASSERT_NE(grilla, nullptr);
    // The two institution rows have codes 1 and 1000, so the sum footer reads 1001 and the count
    // footer 2.
    EXPECT_EQ(grilla->footerText(0), "1001");  // sum of 1 and 1000
    EXPECT_EQ(grilla->footerText(1), "2");     // count
    // Marking "1" must paint only that row red; each pixel is sampled 2 px below the row's top and
    // 40 px into the second column, so it falls inside the cell.
    grilla->markedRows() << "1";
    QTableView* tabla = grilla->table();
    const QImage imagen = tabla->viewport()->grab().toImage();
    const int y1 = tabla->rowViewportPosition(1) + 2;
    const int y0 = tabla->rowViewportPosition(0) + 2;
    EXPECT_EQ(QColor(imagen.pixel(tabla->columnWidth(0) + 40, y1)), QColor(Qt::red));
    EXPECT_NE(QColor(imagen.pixel(tabla->columnWidth(0) + 40, y0)), QColor(Qt::red));
}

// The navigator starts on the first row: Primero is off and Siguiente on. After one step recNo is
// 1 and Ultimo is off, so there are two rows, and the list shows "Otra"; activating entry 0
// returns to row 0.
TEST_F(FormularioCompleto, ElNavegadorRecorreLasFilas)
{
    auto* navegador = f.Vista().PanelCompuesto()->findChild<TPanelNavegador*>();
    ASSERT_NE(navegador, nullptr);
    MemDataset& datos = *navegador->Fuente()->dataset();
    datos.first();
    EXPECT_FALSE(navegador->Primero()->isEnabled());
    EXPECT_TRUE(navegador->Siguiente()->isEnabled());
    QTest::mouseClick(navegador->Siguiente(), Qt::LeftButton);
    EXPECT_EQ(datos.recNo(), 1);
    EXPECT_FALSE(navegador->Ultimo()->isEnabled());
    EXPECT_EQ(navegador->Lista()->currentText(), "Otra");
    navegador->Lista()->setCurrentIndex(0);
    emit navegador->Lista()->activated(0);
    EXPECT_EQ(datos.recNo(), 0);
}

// The two cells are found by field name; the computed one gets the brush colour checked below and
// never opens an edit, while a click on the editable one opens an inner edit named after its
// field.
TEST_F(FormularioCompleto, LasCeldasCalculadasNoAbrenSuEdicion)
{
    QList<TvfCelda*> celdas = f.Vista().PanelCompuesto()->findChildren<TvfCelda*>();
    TvfCelda* calculada = nullptr;
    TvfCelda* editable = nullptr;
    for (TvfCelda* c : celdas) {
        if (c->NombreCampo() == "TesisMasterActuales")
            calculada = c;
        if (c->NombreCampo() == "TesisDoctsConcluidas")
            editable = c;
    }
    ASSERT_TRUE(calculada && editable);
    EXPECT_TRUE(calculada->Calculado());
    EXPECT_EQ(calculada->ColorPincel(), QColor(0xEC, 0xE9, 0xD8));
    // No cell has an edit until it is opened; a computed one never has.
    EXPECT_EQ(editable->CuadroInterno(), nullptr);
    QTest::mouseClick(calculada, Qt::LeftButton);
    EXPECT_EQ(calculada->CuadroInterno(), nullptr);
    QTest::mouseClick(editable, Qt::LeftButton);
    ASSERT_NE(editable->CuadroInterno(), nullptr);
    EXPECT_TRUE(editable->CuadroInterno()->isVisible());
    EXPECT_EQ(editable->CuadroInterno()->accessibleName(), "TesisDoctsConcluidas");
    QTest::keyClicks(editable->CuadroInterno(), "3");
    Salir();
    // The 3 typed into the inner edit is stored when it is left, and the cell then shows it.
    EXPECT_EQ(Docente("TesisDoctsConcluidas").value(0).toLongLong(), 3LL);
    EXPECT_EQ(editable->TextoMostrado(), "3");
}

// Moneda puts "$ " before two decimals; Real rounds to two decimals and drops trailing zeros, so
// 3.456 gives "3.46", 2.10 gives "2.1" and 2.0 gives "2"; numeric formats align right and text
// aligns left.
TEST(FormatoCeldas, MonedaRealEnteroYTexto)
{
    EXPECT_EQ(TextoCelda(12.5, TFormatoCelda::Moneda), "$ 12.50");
    EXPECT_EQ(TextoCelda(3.456, TFormatoCelda::Real), "3.46");
    EXPECT_EQ(TextoCelda(2.10, TFormatoCelda::Real), "2.1");
    EXPECT_EQ(TextoCelda(2.0, TFormatoCelda::Real), "2");
    EXPECT_EQ(TextoCelda(7, TFormatoCelda::Entero), "7");
    EXPECT_EQ(TextoCelda("abc", TFormatoCelda::Texto), "abc");
    EXPECT_TRUE(AlineacionCelda(TFormatoCelda::Moneda) & Qt::AlignRight);
    EXPECT_TRUE(AlineacionCelda(TFormatoCelda::Real) & Qt::AlignRight);
    EXPECT_TRUE(AlineacionCelda(TFormatoCelda::Texto) & Qt::AlignLeft);
}

TEST_F(FormularioCompleto, CapturaDeTodosLosTipos)
{
    // The window is enlarged and the event loop run so the layout and paint are done before the
    // capture is written; Captura returns the path of the file.
    f.Ventana().resize(820, 1100);
    QApplication::processEvents();
    const QString ruta = f.Captura("todos_los_tipos");
    EXPECT_TRUE(QFile::exists(ruta));
}

// Builds the definition from the installation folder over a blank record: at least one control
// must be registered and no message shown.
TEST(FichaInstalada, LaDefinicionDelProgramaSeConstruyeSobreUnaFichaEnBlanco)
{
    ScopedScriptedInteraction interaccion;
    Formulario f(true, QSize(1000, 900));
    f.Presentador().AbrirDefinicion(QStringLiteral(QUILLANE_SOURCE_DIR "/installation/Quillane.edf"));
    f.Presentador().AbrirPunto(-1, -1);
    QApplication::processEvents();
    EXPECT_GT(f.Vista().ControlesRegistrados().Cantidad(), 0);
    EXPECT_TRUE(interaccion->messages.empty());
    f.Captura("Quillane");
}

