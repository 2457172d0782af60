// The layout rules of the view, pixel for pixel, and the control each item
// gets.

#include "EstiloControles.h"
#include "TPanelContenedor.h"
#include "data_grid.h"
#include "date_edit.h"
#include "edfModelo.h"
#include "errors.h"
#include "formulario_prueba.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QComboBox>
#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

// The Tahoma 8 font whose pixel height sets the height of a one-line edit in the rule below.
QFont FuenteTahoma8()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    return f;
}

// What the window shows on screen (its backing store), against what
// rendering the window now gives.
bool PantallaIgualAlRender(QWidget& ventana)
{
    // Pending paints are processed first, and both images are converted to RGB32 because the
    // screen grab and the render may come in different formats.
    QApplication::processEvents();
    const QImage pantalla = QGuiApplication::primaryScreen()->grabWindow(ventana.winId()).toImage();
    const QImage render = ventana.grab().toImage();
    return pantalla.convertToFormat(QImage::Format_RGB32) == render.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(DisposicionVista, UnaConstruccionNuevaLlegaEnteraALaPantalla)
{
    // The controls of a new build do not each ask for their repaint: the
    // panel is repainted once. Whatever the window shows must still be
    // the whole form, on the first build and on a later one.
    Formulario f;
    // Each row has five items: a title, a date, a check box and a button that continue the row
    // with Alineacion 0, then a 2 px separator.
    auto items = [](const QString& titulo, int filas) {
        QStringList lineas;
        for (int i = 0; i < filas; ++i) {
            lineas << Item(0, {{"Titulo", titulo + QString::number(i)}, {"Alto", "21"}})
                   << Item(2, {{"Alineacion", "0"}, {"Ancho", "150"}})
                   << Item(3, {{"Alineacion", "0"}, {"Ancho", "20"}})
                   << Item(13, {{"Titulo", "Aceptar"}, {"Alineacion", "0"}, {"Ancho", "90"}, {"Alto", "25"}})
                   << Item(14, {{"Alto", "2"}});
        }
        return lineas;
    };
    f.Abrir(Definicion(Punto("1", items(QStringLiteral("Primera "), 30))));
    EXPECT_TRUE(PantallaIgualAlRender(f.Ventana()));
    f.Abrir(Definicion(Punto("1", items(QStringLiteral("Segunda "), 5))));
    EXPECT_TRUE(PantallaIgualAlRender(f.Ventana()));
}

TEST(DisposicionVista, PrimerCuadroDeUnaFichaSeColocaSegunLasReglas)
{
    Formulario f;
    f.Abrir(Definicion(Punto("1", Item(1, {{"Margen", "5"}, {"Ancho", "200"}}))));
    TPanelContenedor* c = f.Contenedor(LineaItem(0));
    ASSERT_NE(c, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(f.Control(LineaItem(0)));
    ASSERT_NE(edit, nullptr);
    // The edit is twice the font's pixel height minus one.
    const int alto = 2 * AltoPixelesFuente(FuenteTahoma8()) - 1;
    // The container sits at (4, 4) and is 202 wide, Ancho plus 2, and Margen + edit height + 3
    // tall; the edit starts at x 1 and y Margen + 1, that is 6.
    EXPECT_EQ(c->geometry(), QRect(4, 4, 202, 5 + alto + 3));
    EXPECT_EQ(c->GeometriaDe(*edit), QRect(1, 6, 200, alto));
}

TEST(DisposicionVista, UnItemQueContinuaLaFilaEmpiezaUnPixelALaDerechaYLaFilaTomaElMasAlto)
{
    Formulario f;
    QStringList items = Item(0, {{"Titulo", "Nombre"}, {"Alto", "60"}, {"Margen", "10"}});
    items << Item(0, {{"Titulo", "X"}, {"Alineacion", "0"}, {"Alto", "21"}, {"Margen", "2"}, {"Ancho", "100"}});
    items << Item(0, {{"Titulo", "Y"}, {"Alineacion", "1"}, {"Alto", "21"}, {"Margen", "3"}});
    // Title adjustment is off so that the sizes below follow Alto and Margen alone.
    f.Vista().SetAjustarTitulos(false);
    f.Abrir(Definicion(Punto("1", items)));
    const QRect primero = f.Contenedor(LineaItem(0))->geometry();
    const QRect segundo = f.Contenedor(LineaItem(1))->geometry();
    // With no Ancho the width is still 202, and the height is Alto 60 + Margen 10 + 2 = 72.
    EXPECT_EQ(primero, QRect(4, 4, 202, 60 + 10 + 2));
    // Continuing a row: one pixel past the right edge, same top, the
    // previous sibling's Margen above its Alto.
    EXPECT_EQ(segundo, QRect(4 + 202 + 1, 4, 100 + 2 + 2, 10 + 21 + 2));
    // The next row starts below the tallest container of the row.
    EXPECT_EQ(f.Contenedor(LineaItem(2))->geometry().top(), primero.bottom() + 1);
}

// An edit item with Alto 30 is a one-line edit, and one with 31 is a memo.
TEST(DisposicionVista, ElAltoDeUnCuadroEligeEntreEdicionDeUnaLineaYMemo)
{
    Formulario f;
    QStringList items = Item(1, {{"Alto", "30"}});
    items << Item(1, {{"Alto", "31"}});
    f.Abrir(Definicion(Punto("1", items)));
    EXPECT_NE(qobject_cast<QLineEdit*>(f.Control(LineaItem(0))), nullptr);
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(f.Control(LineaItem(1))), nullptr);

    // Re-laying out after Alto went from 30 to 31 makes a memo of it.
    f.Contenedor(LineaItem(0))->Item()->SetAlto(31);
    f.Presentador().RefrescarVista(3);
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(f.Control(LineaItem(0))), nullptr);
    EXPECT_EQ(f.Contenedor(LineaItem(0))->Controles<QLineEdit>().size(), 0);
}

// Item 2 over a date field is a date edit, over a missing field it gets no control, and over a
// missing table it stays a plain combo box.
TEST(DisposicionVista, UnaListaSobreUnaFechaEsUnEditorDeFechaYSobreUnCampoInexistenteNoTieneControl)
{
    Formulario f(true);
    QStringList items = Item(2, {{"Tabla", "ndsDocentes"}, {"Campo", "FechaNacimiento"}});
    items << Item(2, {{"Tabla", "ndsDocentes"}, {"Campo", "NoExiste"}});
    items << Item(2, {{"Tabla", "ndsNoExiste"}, {"Campo", "Apellido"}});
    f.Abrir(Definicion(Punto("1", items)));
    EXPECT_NE(qobject_cast<NullableDateEdit*>(f.Control(LineaItem(0))), nullptr);
    EXPECT_EQ(f.Control(LineaItem(1)), nullptr);
    EXPECT_NE(qobject_cast<QComboBox*>(f.Control(LineaItem(2))), nullptr);
}

TEST(DisposicionVista, GrillaABMSinBotonAgregarOcultaElAgregarYSubeElModificar)
{
    Formulario f(true);
    f.Abrir(Definicion(Punto("1", Item(10, {{"Tabla", "ndsInstitucionesUniversitarias"},
                                             {"Ancho", "400"},
                                             {"Alto", "100"},
                                             {"BotonAgregar", "0"}}))));
    // With BotonAgregar 0 the add child is titled "OCULTAR" and only two buttons remain.
    auto* abm = dynamic_cast<TGrillaABMCompuesto*>(f.Contenedor(LineaItem(0))->Item().get());
    ASSERT_NE(abm, nullptr);
    EXPECT_EQ(dynamic_cast<TBoton&>(*abm->Hijo(1)).Titulo(), "OCULTAR");
    const QList<QPushButton*> botones =
        f.Contenedor(LineaItem(0))->Controles<QPushButton>();
    ASSERT_EQ(botones.size(), 2);
    auto* grilla = f.Contenedor(LineaItem(0))->Control<DataGrid>();
    ASSERT_NE(grilla, nullptr);
    EXPECT_EQ(botones[0]->text(), "&Modificar");
    // "&Modificar" moves up to the grid's top, 5 px past its right edge, and the next button sits
    // 5 px below it.
    EXPECT_EQ(botones[0]->y(), grilla->y());
    EXPECT_EQ(botones[0]->x(), grilla->geometry().right() + 1 + 5);
    EXPECT_EQ(botones[1]->y(), botones[0]->geometry().bottom() + 1 + 5);
}

// In read-only mode the only visible button offers to show the current row; the other two are
// hidden and the grid is 30 px narrower than child 0.
TEST(DisposicionVista, EnSoloLecturaLaGrillaABMOfreceVerLaFilaActual)
{
    Formulario f(true);
    f.Vista().SetSoloLectura(true);
    f.Abrir(Definicion(Punto("1", Item(10, {{"Tabla", "ndsInstitucionesUniversitarias"},
                                             {"Ancho", "400"},
                                             {"Alto", "100"}}))));
    TPanelContenedor* c = f.Contenedor(LineaItem(0));
    const QList<QPushButton*> botones = c->Controles<QPushButton>();
    ASSERT_EQ(botones.size(), 3);
    auto* grilla = c->Control<DataGrid>();
    auto* abm = dynamic_cast<TGrillaABMCompuesto*>(c->Item().get());
    EXPECT_EQ(botones[0]->text(), "&Ver formulario de la fila actual");
    EXPECT_TRUE(botones[0]->isEnabled());
    EXPECT_EQ(grilla->width(), abm->Hijo(0)->Ancho() - 30);
    EXPECT_FALSE(botones[1]->isVisible());
    EXPECT_FALSE(botones[2]->isVisible());
}

TEST(DisposicionVista, UnPuntoSiempreActivadoQuedaEditableEnUnaVistaDeSoloLectura)
{
    Formulario f;
    f.Vista().SetSoloLectura(true);
    // The second point's extra attribute would repeat SiempreActivado after the default "0", so
    // the pair is replaced by a single "1".
    QStringList puntos = Punto("1", Item(1));
    puntos << Punto("2", Item(1), QStringLiteral(" SiempreActivado=\"1\""));
    puntos.replaceInStrings(QStringLiteral("SiempreActivado=\"0\" SiempreActivado=\"1\""),
                            QStringLiteral("SiempreActivado=\"1\""));
    f.Abrir(Definicion(puntos));
    // Control 3 is the edit of the first point and control 7 that of the second; only the one
    // marked SiempreActivado stays editable.
    auto* soloLectura = qobject_cast<QLineEdit*>(f.Control(3));
    auto* editable = qobject_cast<QLineEdit*>(f.Control(7));
    ASSERT_TRUE(soloLectura && editable);
    EXPECT_TRUE(soloLectura->isReadOnly());
    EXPECT_FALSE(editable->isReadOnly());
}

TEST(DisposicionVista, UnTituloConPorcentajeSeMuestraComoEnlace)
{
    Formulario f;
    // A leading % turns the title into a link: the sign is dropped, the text is underlined and the
    // cursor becomes a pointing hand.
    f.Abrir(Definicion(Punto("1", Item(0, {{"Titulo", "%Ver el punto 2"}, {"Punto", "1"}}))));
    auto* etiqueta = qobject_cast<QLabel*>(f.Control(LineaItem(0)));
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->text(), "Ver el punto 2");
    EXPECT_TRUE(etiqueta->font().underline());
    EXPECT_EQ(etiqueta->cursor().shape(), Qt::PointingHandCursor);
}

TEST(DisposicionVista, SoloLecturaIgualNoReconstruye)
{
    Formulario f;
    f.Abrir(Definicion(Punto("1", Item(1))));
    int construcciones = 0;
    // Stage 0 counts each start of a build: setting the read-only flag to its current value builds
    // nothing, and changing it rebuilds once.
    f.Vista().Notificaciones().AlEtapaConstruccion = [&](int etapa) { construcciones += etapa == 0; };
    f.Vista().SetSoloLectura(false);
    EXPECT_EQ(construcciones, 0);
    f.Vista().SetSoloLectura(true);
    EXPECT_EQ(construcciones, 1);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(f.Control(LineaItem(0)))->isReadOnly());
}

// A first item cannot continue a row, so the build throws EEDFError with the general creation
// message and leaves no registered control and no occupied scroll container.
TEST(DisposicionVista, UnPrimerItemQueContinuaUnaFilaHaceFallarLaConstruccionSinDejarNadaALaVista)
{
    Formulario f;
    QStringList items = Item(1, {{"Alineacion", "0"}});
    items << Item(1);
    try {
        f.Abrir(Definicion(Punto("1", items)));
        FAIL() << "la construcción debía fallar";
    } catch (const EEDFError& error) {
        EXPECT_EQ(error.mensaje(), "Falló la creación del formulario. Por favor reintente la operación. Si el "
                                   "problema persiste, comuníquese con el administrador.");
    }
    EXPECT_EQ(f.Vista().ControlesRegistrados().Cantidad(), 0);
    EXPECT_FALSE(f.Vista().ContenedorDesplazable()->Ocupado());
}

// A frame name not registered with the view leaves a container that shows a placeholder.
TEST(DisposicionVista, UnContenedorDeMarcoNoRegistradoMuestraSuNombre)
{
    Formulario f;
    QStringList items = Item(0);
    items << Item(15, {{"Frame", "FotoDocente"}});
    f.Abrir(Definicion(Punto("1", items)));
    TPanelContenedor* c = f.Contenedor(LineaItem(1));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->MarcadorLugar());
}
