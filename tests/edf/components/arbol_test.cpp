// The explorer tree: which points it lists, where focusing a node scrolls
// the form, which double clicks open a point, and the user's own handler.

#include "TPanelContenedor.h"
#include "TPresentadorMVP.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "escena_componentes.h"
#include "formulario_prueba.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace prueba;

namespace {

// Points 0 to 4; point 2 is hidden, with a visible sub-point; point 1 has
// a hidden and a visible sub-point; point 3 has two visible sub-points.
QStringList DefinicionArbol()
{
    const auto sub = [](const QString& nombre, bool visible = true) {
        // Every sub-point has ten title items; only its visibility varies.
        return PuntoCon(nombre, Titulos(nombre, 10), visible);
    };
    // Point 0 has three titles, the others ten.
    return Definicion(PuntoCon("0", Titulos("Cero", 3)) +
                      PuntoCon("1", Titulos("Uno", 10), true, sub("1.1", false) + sub("1.2")) +
                      PuntoCon("2", Titulos("Dos", 10), false, sub("2.1")) +
                      PuntoCon("3", Titulos("Tres", 10), true, sub("3.1") + sub("3.2")) +
                      PuntoCon("4", Titulos("Cuatro", 10)));
}

// One tree node as the test compares it: the column 0 text, the node's number and its image index.
struct Nodo {
    QString punto;
    quint32 numero;
    int imagen;
    bool operator==(const Nodo&) const = default;
};

// Walks the nodes depth first, parent before children, in the order the tree holds them.
std::vector<Nodo> Nodos(const QTreeWidget& arbol)
{
    std::vector<Nodo> nodos;
    std::function<void(QTreeWidgetItem*)> recorrer = [&](QTreeWidgetItem* nodo) {
        nodos.push_back({nodo->text(0), TArbolEDF::Numero(nodo), TArbolEDF::Imagen(nodo)});
        for (int i = 0; i < nodo->childCount(); ++i)
            recorrer(nodo->child(i));
    };
    for (int i = 0; i < arbol.topLevelItemCount(); ++i)
        recorrer(arbol.topLevelItem(i));
    return nodos;
}

// Finds the first node with that text at any depth, or null when none matches.
QTreeWidgetItem* NodoDe(const QTreeWidget& arbol, const QString& punto)
{
    const QList<QTreeWidgetItem*> hallados = arbol.findItems(punto, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return hallados.value(0);
}

void DobleClic(TArbolEDF& arbol, QTreeWidgetItem* nodo)
{
    // The node is scrolled into view first so that its rect lies inside the viewport. A single
    // click precedes the double click.
    arbol.scrollToItem(nodo);
    const QPoint centro = arbol.visualItemRect(nodo).center();
    QTest::mouseClick(arbol.viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(arbol.viewport(), Qt::LeftButton, {}, centro);
}

}  // namespace

TEST(ArbolEDF, ListaLosPuntosYSubpuntosVisiblesSinElPuntoCero)
{
    Escena e;
    e.Abrir(DefinicionArbol());
    // Point numbers are the point index plus one; a sub-point adds its index plus one times 65536
    // (so "1.2" is 2 + 2 × 65536). The root is 0. Images are 0 for the root, 1 for points and 2
    // for sub-points. Point 0, hidden point 2 with its sub-point 2.1, and hidden 1.1 are absent.
    const std::vector<Nodo> esperados{
        {"Prueba", 0, 0},
        {"1", 2, 1},
        {"1.2", 2 + 2 * 65536, 2},
        {"3", 4, 1},
        {"3.1", 4 + 1 * 65536, 2},
        {"3.2", 4 + 2 * 65536, 2},
        {"4", 5, 1},
    };
    EXPECT_EQ(Nodos(*e.arbol), esperados);

    QTreeWidgetItem* raiz = e.arbol->topLevelItem(0);
    EXPECT_EQ(raiz->text(1), "Prueba");  // the ficha's summary
    EXPECT_EQ(NodoDe(*e.arbol, "3")->text(1), "3");  // a point's title
    EXPECT_TRUE(raiz->isExpanded());
    EXPECT_FALSE(NodoDe(*e.arbol, "3")->isExpanded());
    EXPECT_TRUE(raiz->font(0).bold());
    EXPECT_FALSE(raiz->font(1).bold());
    EXPECT_EQ(e.arbol->headerItem()->text(0), "Punto");
    EXPECT_EQ(e.arbol->headerItem()->text(1), "Descripción");
    // The first column's width is the viewport width divided by 2.5, rounded.
    EXPECT_EQ(e.arbol->header()->sectionSize(0), qRound(e.arbol->viewport()->width() / 2.5));

    // Inactive: empty; active again: rebuilt.
    e.arbol->SetActivo(false);
    EXPECT_EQ(e.arbol->topLevelItemCount(), 0);
    e.arbol->SetActivo(true);
    EXPECT_EQ(Nodos(*e.arbol), esperados);
}

TEST(ArbolEDF, SinFichaActivaQuedaVacio)
{
    Escena e;
    e.Escribir(DefinicionArbol());
    e.edificador->SetArchivo(QStringLiteral("Prueba.edf"));
    e.edificador->SetActivo(true);  // loaded, but no ficha is active
    ASSERT_EQ(e.administrador->FichaActiva(), -1);
    // Neither a rebuild nor a toggle fills the tree while no ficha is active.
    e.arbol->Reconstruir();
    e.arbol->SetActivo(false);
    e.arbol->SetActivo(true);
    EXPECT_EQ(e.arbol->topLevelItemCount(), 0);

    // A manager that goes leaves the tree inactive and without manager.
    delete e.administrador;
    e.administrador = nullptr;
    // Clearing the manager in the template is what the tree follows: it drops its own manager and
    // becomes inactive.
    e.plantilla->SetAdministrador(nullptr);
    EXPECT_EQ(e.arbol->Administrador(), nullptr);
    EXPECT_FALSE(e.arbol->Activo());
}

TEST(ArbolEDF, EnfocarUnNodoDesplazaElFormularioYLuegoLlamaAlManejadorDelUsuario)
{
    Escena e;
    e.Abrir(DefinicionArbol());
    TComponentePresentadorMVP& p = e.edificador->Presentador();
    TVistaFormulario& vista = e.edificador->Vista();
    QScrollBar* barra = vista.ContenedorDesplazable()->verticalScrollBar();
    // Finds the container registered under the point's or sub-point's start line plus one, and
    // returns its recorded top, or -1 if none is registered.
    const auto alturaDe = [&](int punto, int subPunto) {
        auto destino = p.Punto(punto);
        if (subPunto >= 0)
            destino = destino->SubPunto(subPunto);
        QObject* contenedor = vista.ControlesRegistrados().Buscar(QString::number(destino->Inicio() + 1));
        return contenedor ? GeometriaRegistrada(contenedor).y() : -1;
    };
    QStringList llamadas;
    // The handler records the previous and current nodes together with the scroll value at call
    // time, which shows whether the scroll already happened.
    e.arbol->OnFocusedNodeChanged = [&](QTreeWidgetItem* anterior, QTreeWidgetItem* actual) {
        llamadas << QStringLiteral("%1>%2 en %3")
                        .arg(anterior ? anterior->text(0) : "-", actual ? actual->text(0) : "-")
                        .arg(barra->value());
    };

    e.arbol->setCurrentItem(NodoDe(*e.arbol, "3.1"));
    const int subPunto = alturaDe(3, 0);
    EXPECT_GT(subPunto, 0);
    // The form scrolls to the container's top, clamped to the bar's maximum.
    EXPECT_EQ(barra->value(), std::min(subPunto, barra->maximum()));
    e.arbol->setCurrentItem(NodoDe(*e.arbol, "1"));
    EXPECT_EQ(barra->value(), std::min(alturaDe(1, -1), barra->maximum()));
    EXPECT_GT(barra->value(), 0);
    e.arbol->setCurrentItem(e.arbol->topLevelItem(0));
    // Focusing the root scrolls back to the top.
    EXPECT_EQ(barra->value(), 0);

    // The user's handler ran after the scroll, with the same nodes.
    EXPECT_EQ(llamadas, (QStringList{QStringLiteral("->3.1 en %1").arg(std::min(subPunto, barra->maximum())),
                                     QStringLiteral("3.1>1 en %1").arg(std::min(alturaDe(1, -1), barra->maximum())),
                                     "1>Prueba en 0"}));

}

TEST(ArbolEDF, DobleClicAbrePuntosPeroNoLaFichaNiLosSubpuntos)
{
    Escena e;
    e.Abrir(DefinicionArbol());
    DobleClic(*e.arbol, e.arbol->topLevelItem(0));
    DobleClic(*e.arbol, NodoDe(*e.arbol, "3.2"));
    // Neither the root nor a sub-point opens anything. A point records its index, 3.
    EXPECT_TRUE(e.arbol->abiertos.isEmpty());
    DobleClic(*e.arbol, NodoDe(*e.arbol, "3"));
    EXPECT_EQ(e.arbol->abiertos, QList<int>{3});

    // Off its window, the form opens nothing either.
    e.edificador->SetVisible(false);
    DobleClic(*e.arbol, NodoDe(*e.arbol, "4"));
    EXPECT_EQ(e.arbol->abiertos, QList<int>{3});
}

TEST(ArbolEDF, UnPuntoOcultadoPorElManejadorNoSeLista)
{
    Escena e;
    // Hiding point 3 itself (subPunto -1) also removes its sub-points from the tree, while point 4
    // is still listed.
    e.edificador->AlMostrarOcultarPuntos = [](int punto, int subPunto, bool& mostrar) {
        if (punto == 3 && subPunto == -1)
            mostrar = false;
    };
    e.Abrir(DefinicionArbol());
    EXPECT_EQ(NodoDe(*e.arbol, "3"), nullptr);
    EXPECT_EQ(NodoDe(*e.arbol, "3.1"), nullptr);
    EXPECT_NE(NodoDe(*e.arbol, "4"), nullptr);
}
