// The presenter: opening points, moving the view to a point, saving and the
// editing commands.

#include "FControlador.h"
#include "TPanelContenedor.h"
#include "TScrollBoxContenedor.h"
#include "formulario_prueba.h"
#include "test_support.h"
#include "user_interaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

// Three points of ten titles each and a last one without items.
QStringList DefinicionLarga()
{
    // Builds three points of ten items each, thirty items in all, which is the count of registered
    // controls the first test expects after reopening.
    QStringList puntos;
    for (int p = 0; p < 3; ++p) {
        QStringList items;
        for (int i = 0; i < 10; ++i)
            items << Item(0, {{"Titulo", QStringLiteral("Punto %1, título %2").arg(p + 1).arg(i + 1)}, {"Alto", "30"}});
        puntos << Punto(QString::number(p + 1), items);
    }
    // The fourth point, index 3, has no items, and the scrolling test relies on that.
    puntos << Punto("4", {});
    return Definicion(puntos);
}

}  // namespace

TEST(Presentador, AbrirLaFichaEnteraAvisaCadaEtapaEnOrden)
{
    Formulario f;
    std::vector<TAbrirOperacion> etapas;
    // Opening the whole file reports -1 as the point, and each stage is recorded in the order it
    // is reported.
    f.Presentador().AlAbrirPunto() = [&](int punto, TAbrirOperacion operacion) {
        EXPECT_EQ(punto, -1);
        etapas.push_back(operacion);
    };
    bool terminada = false;
    // The finishing callback checks that all seven stages were already reported, so it must run
    // after the last one.
    f.Presentador().AlTerminarApertura() = [&](IComponentePresentadorMVP*) {
        EXPECT_EQ(etapas.size(), 7u);
        terminada = true;
    };
    f.Abrir(DefinicionLarga());
    using O = TAbrirOperacion;
    // Clearing the system is reported twice: once before the properties are read and again before
    // the compound is built.
    EXPECT_EQ(etapas, (std::vector<O>{O::fcoLimpiarSistema, O::fcoLeerPropiedades, O::fcoLimpiarSistema,
                                      O::fcoCrearCompuesto, O::fcoInicializar, O::fcoGenerarVista, O::fcoFinalizar}));
    EXPECT_TRUE(terminada);

    // Opening again builds once more, with the same steps.
    etapas.clear();
    // Reopening with -1 reports the same seven stages again, and the count staying at 30 shows
    // that the rebuild replaces the previous controls rather than adding to them.
    f.Presentador().AbrirPunto(-1, -1);
    EXPECT_EQ(etapas.size(), 7u);
    EXPECT_EQ(f.Vista().ControlesRegistrados().Cantidad(), 30);
}

TEST(Presentador, IrAPuntoDesplazaHastaSuPrimerItem)
{
    // At 300 pixels high the view cannot show thirty items of height 30 (900 pixels), so the
    // vertical bar has room to move.
    Formulario f(false, QSize(500, 300));
    f.Abrir(DefinicionLarga());
    // Lets pending events run so the containers have their positions before the bar and their y
    // values are read.
    QApplication::processEvents();
    QScrollBar* barra = f.Vista().ContenedorDesplazable()->verticalScrollBar();
    // The line after the second point's Inicio holds its first item, and that item's container y
    // is the scroll value expected.
    const int lineaPunto2 = f.Presentador().Punto(1)->Inicio() + 1;
    f.Presentador().IrAPunto(1, -1);
    EXPECT_EQ(barra->value(), f.Contenedor(lineaPunto2)->y());
    EXPECT_GT(barra->value(), 0);

    // A point without items leaves the position where it was.
    const int antes = barra->value();
    // Index 3 has no items, so the bar keeps the previous value instead of moving.
    f.Presentador().IrAPunto(3, -1);
    EXPECT_EQ(barra->value(), antes);
    // Point -1 returns the view to the top.
    f.Presentador().IrAPunto(-1, -1);
    EXPECT_EQ(barra->value(), 0);
}

TEST(Presentador, GuardarConLaFichaEnteraAbiertaNoEscribeNada)
{
    Formulario f;
    f.Abrir(DefinicionLarga());
    // The modification time is taken before saving, so an unchanged time together with the 0
    // result shows that nothing was written.
    const QDateTime antes = QFileInfo(f.RutaDefinicion()).lastModified();
    EXPECT_EQ(f.Presentador().Guardar(), 0);
    EXPECT_EQ(QFileInfo(f.RutaDefinicion()).lastModified(), antes);
}

TEST(Presentador, RefrescarEnModoDosReconstruyeTodo)
{
    Formulario f;
    f.Abrir(DefinicionLarga());
    std::vector<int> etapas;
    // Records each construction stage that the refresh reports.
    f.Vista().Notificaciones().AlEtapaConstruccion = [&](int etapa) { etapas.push_back(etapa); };
    QPointer<TPanelContenedor> antes = f.Contenedor(LineaItem(0));
    // QPointer becomes null once the object it tracks is deleted, so a null pointer here shows
    // that mode 2 destroyed the old container and a new one now stands on the same line.
    f.Presentador().RefrescarVista(2);
    EXPECT_EQ(etapas, (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(antes.isNull());
    EXPECT_NE(f.Contenedor(LineaItem(0)), nullptr);

    // Modes 1 and 3 keep the controls.
    antes = f.Contenedor(LineaItem(0));
    // Mode 3 keeps the same container object alive.
    f.Presentador().RefrescarVista(3);
    EXPECT_FALSE(antes.isNull());
}

TEST(Presentador, LosComandosDeEdicionActuanSobreElControlConFoco)
{
    Formulario f;
    // The casts below require Item(1) to become a line edit and Item(3) a check box.
    QStringList items = Item(1);
    items << Item(3);
    f.Abrir(Definicion(Punto("1", items)));
    auto* edit = qobject_cast<QLineEdit*>(f.Control(LineaItem(0)));
    auto* casilla = qobject_cast<QCheckBox*>(f.Control(LineaItem(1)));
    ASSERT_TRUE(edit && casilla);

    // The clipboard is seeded first, so a Copiar that does nothing while no control has the focus
    // can be told apart from one that copies.
    QApplication::clipboard()->setText("previo");
    f.Presentador().Copiar();  // nothing has the focus yet
    EXPECT_EQ(QApplication::clipboard()->text(), "previo");

    edit->setFocus();
    QTest::keyClicks(edit, "texto de prueba");
    f.Presentador().SeleccionarTodo();
    EXPECT_EQ(edit->selectedText(), "texto de prueba");
    f.Presentador().Copiar();
    EXPECT_EQ(QApplication::clipboard()->text(), "texto de prueba");
    // Eliminar removes the selection, which here is the whole text, and Deshacer restores it.
    f.Presentador().Eliminar();
    EXPECT_EQ(edit->text(), "");
    f.Presentador().Deshacer();
    EXPECT_EQ(edit->text(), "texto de prueba");
    // The text restored by the undo is not selected, so it is selected again before Cortar.
    edit->selectAll();
    f.Presentador().Cortar();
    EXPECT_EQ(edit->text(), "");
    f.Presentador().Pegar();
    EXPECT_EQ(edit->text(), "texto de prueba");

    casilla->setFocus();
    // The check box has the focus now, so SeleccionarTodo must leave the line edit without a
    // selection.
    f.Presentador().SeleccionarTodo();  // not a text control: nothing
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST(Presentador, DefinicionNuevaTieneUnPunto)
{
    // The variable is set before the form is built and unset at the end, so it does not carry over
    // into other tests.
    qputenv("QUILLANE_CARPETA_PROGRAMA", QDir::tempPath().toUtf8());
    Formulario f;
    f.Presentador().DefinicionNueva();
    f.Presentador().Analizar();
    EXPECT_EQ(f.Presentador().CantidadPuntos(), 1);
    EXPECT_EQ(f.Presentador().Ficha().Nombre(), "Sin título");
    // Creating and analysing a new definition must leave no temporary file behind in the
    // application folder.
    EXPECT_FALSE(QFile::exists(cfRutaAplicacion() + "$tmp_edform32xml.00fb"));
    qunsetenv("QUILLANE_CARPETA_PROGRAMA");
}
