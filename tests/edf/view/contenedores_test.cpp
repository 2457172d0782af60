// The item containers: most of them draw nothing and are geometry only (no
// widget), their controls lying on the content panel at the container's
// offset; a container that draws hosts its controls in a widget of its own.
// Either way the form behaves the same: placement, hiding, enabling,
// re-layout, focus order.

#include "TManejadorEntrada.h"
#include "TPanelContenedor.h"
#include "data_grid.h"
#include "formulario_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

// Where a control lies on the content panel, whichever widget hosts it.
QRect EnPanel(Formulario& f, QWidget* control)
{
    return QRect(control->mapTo(f.Vista().PanelCompuesto(), QPoint()), control->size());
}

QStringList TresFilas()
{
    QStringList items = Item(1, {{"Margen", "5"}, {"Ancho", "200"}});
    items << Item(3, {{"Titulo", "Casilla"}, {"Alineacion", "0"}, {"Ancho", "120"}});
    items << Item(1, {{"Margen", "8"}, {"Ancho", "150"}});
    return items;
}

}  // namespace

TEST(ContenedoresVista, UnContenedorQueNoDibujaDejaSusControlesEnElPanelASuDesplazamiento)
{
    Formulario f;
    f.Abrir(Definicion(Punto("1", TresFilas())));
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        TPanelContenedor* c = f.Contenedor(LineaItem(n));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Widget(), nullptr);
        QWidget* control = f.Control(LineaItem(n));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), f.Vista().PanelCompuesto());
        EXPECT_EQ(ContenedorDe(control), c);
    }
    // The first box: container at (4, 4), the box at (1, 6) inside it.
    EXPECT_EQ(f.Contenedor(LineaItem(0))->geometry().topLeft(), QPoint(4, 4));
    EXPECT_EQ(f.Control(LineaItem(0))->pos(), QPoint(4 + 1, 4 + 6));
    // The check box continues the row: its container starts one pixel past
    // the first one, and the control sits at its own offset inside.
    TPanelContenedor* segundo = f.Contenedor(LineaItem(1));
    EXPECT_EQ(segundo->x(), 4 + 202 + 1);
    EXPECT_EQ(f.Control(LineaItem(1))->pos(), segundo->geometry().topLeft() + segundo->GeometriaDe(*f.Control(LineaItem(1))).topLeft());
    EXPECT_EQ(f.Control(LineaItem(2))->y(), f.Contenedor(LineaItem(2))->y() + 8 + 1);
}

TEST(ContenedoresVista, OcultarODeshabilitarUnContenedorAlcanzaASusControlesYLuegoDevuelveSuEstado)
{
    Formulario f(true);
    f.Vista().SetSoloLectura(true);
    f.Abrir(Definicion(Punto("1", Item(10, {{"Tabla", "ndsInstitucionesUniversitarias"},
                                             {"Ancho", "400"},
                                             {"Alto", "100"}}))));
    f.Ventana().show();
    TPanelContenedor* c = f.Contenedor(LineaItem(0));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Widget(), nullptr);
    const QList<QPushButton*> botones = c->Controles<QPushButton>();
    ASSERT_EQ(botones.size(), 3);
    auto* grilla = c->Control<DataGrid>();
    ASSERT_NE(grilla, nullptr);
    // Read-only: the modify and delete buttons are hidden on purpose.
    ASSERT_TRUE(botones[0]->isVisible());
    ASSERT_FALSE(botones[1]->isVisible());

    c->hide();
    for (QWidget* control : c->Controles())
        EXPECT_FALSE(control->isVisible()) << control->metaObject()->className();
    c->show();
    EXPECT_TRUE(grilla->isVisible());
    EXPECT_TRUE(botones[0]->isVisible());
    EXPECT_FALSE(botones[1]->isVisible());
    EXPECT_FALSE(botones[2]->isVisible());

    grilla->setEnabled(false);
    c->setEnabled(false);
    for (QWidget* control : c->Controles())
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    c->setEnabled(true);
    EXPECT_TRUE(botones[0]->isEnabled());
    EXPECT_FALSE(grilla->isEnabled());  // disabled on its own before
}

TEST(ContenedoresVista, UnContenedorQuePasaADibujarLlevaSusControlesSinMoverlosEnPantalla)
{
    Formulario f;
    f.Abrir(Definicion(Punto("1", TresFilas())));
    f.Ventana().show();
    QList<QWidget*> controles;
    QList<QRect> antes;
    for (int n = 0; n < 3; ++n) {
        controles << f.Control(LineaItem(n));
        antes << EnPanel(f, controles.last());
    }
    controles[1]->hide();  // hidden on its own: it stays hidden across

    const QColor fondo = f.Vista().PanelCompuesto()->palette().color(QPalette::Window);
    for (int n = 0; n < 3; ++n)
        f.Contenedor(LineaItem(n))->SetColor(Qt::yellow);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        TPanelContenedor* c = f.Contenedor(LineaItem(n));
        ASSERT_NE(c->Widget(), nullptr);
        EXPECT_EQ(controles[n]->parentWidget(), c->Widget());
        EXPECT_EQ(EnPanel(f, controles[n]), antes[n]);
        EXPECT_EQ(c->Widget()->geometry(), c->geometry());
    }
    EXPECT_FALSE(controles[1]->isVisible());
    EXPECT_TRUE(controles[0]->isVisible());

    for (int n = 0; n < 3; ++n)
        f.Contenedor(LineaItem(n))->SetColor(fondo);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(f.Contenedor(LineaItem(n))->Widget(), nullptr);
        EXPECT_EQ(controles[n]->parentWidget(), f.Vista().PanelCompuesto());
        EXPECT_EQ(EnPanel(f, controles[n]), antes[n]);
    }
    EXPECT_FALSE(controles[1]->isVisible());
    EXPECT_TRUE(controles[2]->isVisible());
}

TEST(ContenedoresVista, AlRedimensionarLaVentanaLosControlesSiguenASuContenedor)
{
    Formulario f;
    const QString largo = QStringLiteral("Un título largo que ocupa todo el ancho del formulario y que, cuando la "
                                         "ventana se angosta, pasa a ocupar varias líneas más abajo. ")
                              .repeated(3);
    QStringList items = Item(0, {{"Titulo", largo}, {"AnclaDerecha", "1"}, {"Alto", "21"}});
    items << Item(1, {{"Margen", "5"}, {"Ancho", "200"}});
    f.Abrir(Definicion(Punto("1", items)));
    f.Ventana().show();
    QApplication::processEvents();
    TPanelContenedor* titulo = f.Contenedor(LineaItem(0));
    TPanelContenedor* debajo = f.Contenedor(LineaItem(1));
    QWidget* cuadro = f.Control(LineaItem(1));
    const int anchoAntes = titulo->width();
    const int arribaAntes = debajo->y();
    const QRect local = debajo->GeometriaDe(*cuadro);

    f.Ventana().resize(f.Ventana().width() / 2, f.Ventana().height());
    QApplication::processEvents();

    EXPECT_LT(titulo->width(), anchoAntes);
    EXPECT_EQ(f.Control(LineaItem(0))->width(), titulo->width() - 1 - f.Contenedor(LineaItem(0))->GeometriaDe(*f.Control(LineaItem(0))).x());
    // The narrower title wraps to more lines: the row below moves down,
    // its box with it.
    EXPECT_GT(debajo->y(), arribaAntes);
    EXPECT_EQ(f.Control(LineaItem(1)), cuadro);  // moved, not rebuilt
    EXPECT_EQ(cuadro->geometry(), local.translated(debajo->geometry().topLeft()));
}

TEST(ContenedoresVista, ElTabuladorRecorreLosControlesEnElOrdenDelFormulario)
{
    Formulario f;
    QStringList items = TresFilas();
    items << Item(1, {{"Margen", "5"}, {"Ancho", "100"}, {"Alineacion", "0"}});
    f.Abrir(Definicion(Punto("1", items)));
    f.Ventana().show();
    QApplication::setActiveWindow(&f.Ventana());
    // One container drawing in the middle of the form: the order does not
    // depend on which widget hosts a control.
    f.Contenedor(LineaItem(2))->SetColor(Qt::yellow);
    ASSERT_NE(f.Contenedor(LineaItem(2))->Widget(), nullptr);
    QList<QWidget*> esperados;
    for (int n = 0; n < 4; ++n)
        esperados << f.Control(LineaItem(n));
    esperados.first()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> recorridos{QApplication::focusWidget()};
    for (int n = 1; n < 4; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        recorridos << QApplication::focusWidget();
    }
    EXPECT_EQ(recorridos, esperados);
}
