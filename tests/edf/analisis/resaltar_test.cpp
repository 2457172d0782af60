// The analysis on a form on screen: red edits and memos, marked grid rows,
// the report panel, its jumps to the missing control, the re-evaluation
// after edits and the question before generating. Also a picture of the
// real form painted beside its report.

#include "InformacionRequerida.h"
#include "NxDatabase.h"
#include "PresentadorResaltar.h"
#include "TMarcasControl.h"
#include "TPanelContenedor.h"
#include "TnxMemQuery.h"
#include "analisis_prueba.h"
#include "dmQuillane.h"
#include "FContenedor.h"
#include "data_grid.h"
#include "user_interaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLayout>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace analisis_prueba;

namespace {

const QColor kRojo(255, 0, 0);

// Processes events until the condition holds or three seconds pass.
bool EsperarHasta(const std::function<bool()>& condicion)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion() && reloj.elapsed() < 3000)
        QTest::qWait(10);
    return condicion();
}

QStringList Concatenar(std::initializer_list<QStringList> partes)
{
    QStringList todo;
    for (const QStringList& p : partes)
        todo << p;
    return todo;
}

// Teacher without a first name or other information, three degrees of which
// the second has no title; the form shows the teacher, and the degrees in a
// grid whose modal point (hidden point 1) requires the title.
class FormularioRequerido : public ::testing::Test {
protected:
    void SetUp() override
    {
        NxDatabase& db = f.Modulo()->baseDatos();
        db.execute(QStringLiteral("UPDATE Docentes SET Nombre = NULL"));
        for (const char* titulo : {"'A'", "NULL", "'B'"})
            db.execute(QStringLiteral("INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo, Pais) "
                                      "VALUES (1, 1, %1, 'AR')")
                           .arg(titulo));
        f.Modulo()->CerrarConsultas();
        f.Modulo()->AbrirConsultas();
        f.Abrir(prueba::Definicion(Concatenar({
            Punto("1", Concatenar({
                           Requerido(1, "ndsDocentes", "Apellido", "apellido"),
                           Requerido(1, "ndsDocentes", "Nombre", "nombre"),
                           Requerido(1, "ndsDocentes", "OtraInformacion", "otra información", 0, 0, {{"Alto", "46"}}),
                           prueba::Item(10, {{"Tabla", "ndsTitulosGrado"}, {"Ancho", "400"}, {"Alto", "100"},
                                             {"Campos", "Titulo&#13;&#10;Pais"}, {"Punto", "1"}}),
                       })),
            Punto("", Requerido(1, "ndsTitulosGrado", "Titulo", "título"), false, "título de grado"),
        })));
    }

    QWidget* Control(int item) const { return f.Control(prueba::LineaItem(item)); }
    DataGrid* Grilla() const { return f.Contenedor(prueba::LineaItem(3))->Control<DataGrid>(); }

    prueba::Formulario f{true, QSize(700, 500)};
};

}  // namespace

TEST_F(FormularioRequerido, EmptyRequiredEditsTurnRedAndGridRowsAreMarked)
{
    auto* apellido = qobject_cast<QLineEdit*>(Control(0));
    auto* nombre = qobject_cast<QLineEdit*>(Control(1));
    auto* memo = qobject_cast<QPlainTextEdit*>(Control(2));
    ASSERT_TRUE(apellido && nombre && memo);
    const QColor propio = nombre->palette().color(QPalette::Base);
    ASSERT_NE(propio, kRojo);

    TArbolRequeridos arbol;
    arbol.Evaluar(f.Presentador(), f.RutaDefinicion());
    EXPECT_EQ(arbol.Analisis().Cantidad(), 4);
    EXPECT_EQ(nombre->palette().color(QPalette::Base), kRojo);
    EXPECT_EQ(nombre->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(memo->palette().color(QPalette::Base), kRojo);
    EXPECT_NE(apellido->palette().color(QPalette::Base), kRojo);
    EXPECT_EQ(Grilla()->markedRows(), QStringList({"1"}));

    // Painted again: the colour saved the first time stays, rows once.
    arbol.Evaluar(f.Presentador(), f.RutaDefinicion());
    EXPECT_EQ(ColorRecordado(nombre), propio);
    EXPECT_EQ(Grilla()->markedRows(), QStringList({"1"}));
    f.Captura(QStringLiteral("requeridos_resaltado"));

    // Entering the edit gives it its own colour back.
    nombre->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(nombre->palette().color(QPalette::Base), propio);

    QuitarResaltado(f.Vista());
    EXPECT_NE(memo->palette().color(QPalette::Base), kRojo);
    EXPECT_TRUE(Grilla()->markedRows().isEmpty());
}

TEST_F(FormularioRequerido, TheReportPanelTakesTheTeacherToWhatIsMissing)
{
    // Beside the form, in its window, as the main window shows it.
    auto& panel = *new TPanelRequeridos(&f.Ventana());
    f.Ventana().layout()->addWidget(&panel);
    int reconstrucciones = 0;
    TInformacionRequerida comando(&panel, {[this] { return &f.Presentador(); }, [this] { return f.RutaDefinicion(); },
                                           [this, &reconstrucciones] {
                                               ++reconstrucciones;
                                               f.Presentador().AbrirPunto(-1, -1);
                                           },
                                           {}});
    comando.SetEspera(10);
    comando.SetMarcado(true);
    EXPECT_EQ(reconstrucciones, 1);
    EXPECT_FALSE(panel.isHidden());
    QStringList textos;
    for (int i = 0; i < panel.Lista()->count(); ++i)
        textos << panel.Lista()->item(i)->text();
    EXPECT_EQ(textos, QStringList({"Prueba", "1 - Completar el nombre.", "1 - Completar la otra información.",
                                   "Título de grado (Detalle 2): Completar el título."}));
    EXPECT_EQ(panel.Faltantes(), 3);

    // A line of the point itself focuses its control; a line of a modal
    // point selects the grid's row.
    int punto = -2, fila = -2;
    QObject::connect(&panel, &TPanelRequeridos::lineaActivada, [&](int p, int, int, int r) {
        punto = p;
        fila = r;
    });
    panel.Activar(1);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Control(1));
    EXPECT_EQ(punto, 0);
    EXPECT_EQ(fila, -1);
    panel.Activar(3);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Grilla()->table());
    EXPECT_EQ(Grilla()->table()->currentIndex().row(), 1);
    EXPECT_EQ(fila, 1);

    // The teacher types the name: shortly after, the line is gone.
    Control(1)->setFocus();
    QTest::keyClicks(Control(1), QStringLiteral("Ana"));
    QTest::keyClick(Control(1), Qt::Key_Tab);
    EXPECT_TRUE(EsperarHasta([&] { return panel.Faltantes() == 2; })) << panel.Faltantes();
    EXPECT_TRUE(panel.Lista()->findItems(QStringLiteral("1 - Completar el nombre."), Qt::MatchExactly).isEmpty());

    comando.SetMarcado(false);
    EXPECT_EQ(reconstrucciones, 2);
    EXPECT_TRUE(panel.isHidden());
}

TEST_F(FormularioRequerido, GenerationAsksWhenInformationIsMissing)
{
    auto& panel = *new TPanelRequeridos(&f.Ventana());
    f.Ventana().layout()->addWidget(&panel);
    bool marcadoPorLaPregunta = false;
    TInformacionRequerida comando(&panel, {[this] { return &f.Presentador(); }, [this] { return f.RutaDefinicion(); },
                                           [this] { f.Presentador().AbrirPunto(-1, -1); },
                                           [&](bool marcado) { marcadoPorLaPregunta = marcado; }});
    ScopedScriptedInteraction respuestas;
    respuestas->messageAnswers = {MessageButton::No, MessageButton::Cancel, MessageButton::Yes};
    EXPECT_TRUE(comando.ConfirmarGeneracion());   // generate anyway
    EXPECT_FALSE(comando.ConfirmarGeneracion());  // cancelled
    EXPECT_FALSE(comando.Marcado());
    EXPECT_FALSE(comando.ConfirmarGeneracion());  // show them
    EXPECT_TRUE(comando.Marcado());
    EXPECT_TRUE(marcadoPorLaPregunta);
    ASSERT_EQ(respuestas->messages.size(), 3u);
    EXPECT_TRUE(respuestas->messages[0].text.startsWith("A la ficha le falta completar 3 datos requeridos."))
        << respuestas->messages[0].text.toStdString();
    EXPECT_EQ(respuestas->messages[0].caption, "Confirmación");
}

// The real form over a blank record, painted, with its report beside it.
TEST(InformacionRequerida, RealFormPaintedBesideItsReport)
{
    QTemporaryDir carpeta;
    cfDescomprimir(QStringLiteral(QUILLANE_PROGRAM_DIR "/AddFiles.ZireZuzuz"), carpeta.path());
    TdmQuillane modulo;
    modulo.Conectar(carpeta.path());
    modulo.AbrirConsultas();

    QWidget ventana;
    ventana.resize(1200, 700);
    auto* disposicion = new QHBoxLayout(&ventana);
    disposicion->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget(&ventana);
    auto* disposicionArea = new QVBoxLayout(area);
    disposicionArea->setContentsMargins(0, 0, 0, 0);
    auto vista = std::make_shared<TVistaFormulario>(area);
    disposicionArea->addWidget(vista->PanelFinal());
    auto* panel = new TPanelRequeridos(&ventana);
    panel->setFixedWidth(340);
    disposicion->addWidget(area, 1);
    disposicion->addWidget(panel);
    TComponentePresentadorMVP presentador(std::make_shared<TItemPuntoCompuesto>(), vista);
    presentador.Modulos().append(&modulo);
    ventana.show();

    const QString definicion = QStringLiteral(QUILLANE_SOURCE_DIR "/installation/Quillane.edf");
    TInformacionRequerida comando(panel, {[&] { return &presentador; }, [&] { return definicion; },
                                          [&] {
                                              presentador.AbrirDefinicion(definicion);
                                              presentador.AbrirPunto(-1, -1);
                                          },
                                          {}});
    QProgressBar barra(&ventana);
    comando.Arbol().SetProgreso(&barra);
    comando.SetMarcado(true);
    QApplication::processEvents();
    EXPECT_GT(panel->Faltantes(), 10);
    // The walk went over every point and left the bar hidden.
    EXPECT_EQ(barra.maximum(), comando.Arbol().Analisis().Presentador().CantidadPuntos() - 1);
    EXPECT_EQ(barra.value(), barra.maximum());
    EXPECT_TRUE(barra.isHidden());
    EXPECT_TRUE(panel->Informe().front().texto.startsWith("!!Ficha docente - "));
    // A resize lays the form out again; the painting comes back.
    ventana.resize(1180, 700);
    QApplication::processEvents();
    QApplication::processEvents();

    int rojos = 0;
    for (QLineEdit* edit : vista->PanelCompuesto()->findChildren<QLineEdit*>())
        rojos += edit->palette().color(QPalette::Base) == kRojo;
    EXPECT_GT(rojos, 10);

    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/capturas"));
    EXPECT_TRUE(ventana.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/capturas/requeridos.png")));
    presentador.SoltarVista();
}
