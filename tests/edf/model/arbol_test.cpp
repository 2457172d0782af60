// Observable subjects, the process-wide update counter and the item tree.
#include "edfModelo.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Records who was told, in order.
class Espia : public IObservador {
public:
    // Appends the model it was told about, so a test can compare the whole list to check both who
    // was notified and in what order.
    void Actualizar(TModeloMVP* modelo) override { avisos.append(modelo); }
    QList<TModeloMVP*> avisos;
};

// Returns a new plain composite with no parent, children or observers; every call makes a distinct
// shared object, so tests can compare items by pointer.
PCompuesto Grupo()
{
    return std::make_shared<TItemPuntoCompuesto>();
}

// The line number lets later tests find a child by line, as BuscarPorLinea and HijoPorLinea do.
PItem Cuadro(int linea = 0)
{
    auto item = std::make_shared<THojaCuadro>();
    item->SetLinea(linea);
    return item;
}

}  // namespace

// The count of open updates is shared by all subjects: b opens while a's update is open, so b's
// Terminar only lowers the count from 2 to 1 and notifies no one. Only the Terminar that brings it
// to 0 notifies, and only the observers of that subject, with that subject as the model.
TEST(Sujeto, NestedUpdatesNotifyOnceOnlyTheSubjectThatClosesTheOutermost)
{
    TItemPuntoCompuesto a, b;
    Espia deA, deB;
    a.Sujeto().Adjuntar(&deA);
    b.Sujeto().Adjuntar(&deB);

    a.Sujeto().IniciarCambios();
    b.Sujeto().IniciarCambios();
    b.Sujeto().TerminarCambios();
    EXPECT_TRUE(deB.avisos.isEmpty());
    // One update, a's, is still open after b closes its own.
    EXPECT_EQ(TSujeto::CambiosAbiertos(), 1);
    a.Sujeto().TerminarCambios();

    EXPECT_EQ(deA.avisos, QList<TModeloMVP*>{&a});
    EXPECT_TRUE(deB.avisos.isEmpty());
    EXPECT_EQ(TSujeto::CambiosAbiertos(), 0);
    // Each test detaches its spies before the end so no subject is left holding a pointer to a
    // spy.
    a.Sujeto().Separar(&deA);
    b.Sujeto().Separar(&deB);
}

// TBloqueCambios raises the shared count on construction; leaving the scope without Terminar
// lowers it again without notifying, so the count is back to 0 and the spy hears nothing.
TEST(Sujeto, EndingWithoutNoticeKeepsTheCounterBalancedAndSilent)
{
    TItemPuntoCompuesto a;
    Espia espia;
    a.Sujeto().Adjuntar(&espia);
    {
        TBloqueCambios bloque(a.Sujeto());
        EXPECT_EQ(TSujeto::CambiosAbiertos(), 1);
    }  // left without Terminar: a failed read
    EXPECT_EQ(TSujeto::CambiosAbiertos(), 0);
    EXPECT_TRUE(espia.avisos.isEmpty());
    a.Sujeto().Separar(&espia);
}

// Adjuntar answers the observer's position; attaching one already present answers its old position
// (0) and does not grow the list, which stays at 2. The list is null before the first observer and
// null again once the last one is detached.
TEST(Sujeto, AdjuntarAnswersTheIndexAndTheListGoesWithTheLastObserver)
{
    TItemPuntoCompuesto a;
    Espia uno, dos;
    EXPECT_EQ(a.Sujeto().Observadores(), nullptr);
    EXPECT_EQ(a.Sujeto().Adjuntar(&uno), 0);
    EXPECT_EQ(a.Sujeto().Adjuntar(&dos), 1);
    EXPECT_EQ(a.Sujeto().Adjuntar(&uno), 0);
    EXPECT_EQ(a.Sujeto().Observadores()->size(), 2);
    a.Sujeto().Separar(&uno);
    a.Sujeto().Separar(&dos);
    EXPECT_EQ(a.Sujeto().Observadores(), nullptr);
}

// Agregar outside an update notifies once by itself, giving 1; two Agregar and a Limpiar inside
// one explicit update yield a single notice at Terminar, giving 2.
TEST(Arbol, TreeChangesNotifyOncePerOutermostUpdate)
{
    const PCompuesto raiz = Grupo();
    Espia espia;
    raiz->Sujeto().Adjuntar(&espia);

    raiz->Agregar(Cuadro());
    EXPECT_EQ(espia.avisos.size(), 1);

    raiz->Sujeto().IniciarCambios();
    raiz->Agregar(Cuadro());
    raiz->Agregar(Cuadro());
    raiz->Limpiar(true);
    raiz->Sujeto().TerminarCambios();
    EXPECT_EQ(espia.avisos.size(), 2);

    // Adding a child again changes nothing but still ends with a notice.
    const PItem item = Cuadro();
    // Limpiar emptied the root, so this item is its only child.
    raiz->Agregar(item);
    // The repeated Agregar leaves one child yet notifies again: each call adds one notice, from 2
    // to 4.
    raiz->Agregar(item);
    EXPECT_EQ(raiz->CantidadHijos(), 1);
    EXPECT_EQ(espia.avisos.size(), 4);
    raiz->Sujeto().Separar(&espia);
}

// The item takes the observer list of the parent it joins: under primero, which has none, it gets
// null; under segundo it shares segundo's very list object, so the spy attached to segundo hears
// the item itself.
TEST(Arbol, MovingAnItemLeavesTheFirstParentAndSharesTheSecondsObservers)
{
    const PCompuesto primero = Grupo();
    const PCompuesto segundo = Grupo();
    Espia espia;
    segundo->Sujeto().Adjuntar(&espia);
    const PItem item = Cuadro();

    primero->Agregar(item);
    EXPECT_EQ(item->Padre(), primero);
    EXPECT_EQ(item->Sujeto().Observadores(), nullptr);

    segundo->Agregar(item);
    EXPECT_EQ(primero->CantidadHijos(), 0);
    EXPECT_EQ(item->Padre(), segundo);
    // The same list object: an observer attached later hears the item too.
    EXPECT_EQ(item->Sujeto().Observadores(), segundo->Sujeto().Observadores());
    item->Sujeto().Notificar();
    EXPECT_EQ(espia.avisos.last(), item.get());
    segundo->Sujeto().Separar(&espia);
}

// The list is handed down only at the moment of Agregar and only to the child being added: grupo
// gets raiz's list when it joins, but item joined grupo while grupo had none and keeps null.
TEST(Arbol, ItemsAddedToAGroupBeforeItJoinsKeepTheGroupsListOfThatTime)
{
    const PCompuesto raiz = Grupo();
    Espia espia;
    raiz->Sujeto().Adjuntar(&espia);
    const PCompuesto grupo = Grupo();
    const PItem item = Cuadro();
    grupo->Agregar(item);
    raiz->Agregar(grupo);
    EXPECT_EQ(grupo->Sujeto().Observadores(), raiz->Sujeto().Observadores());
    EXPECT_EQ(item->Sujeto().Observadores(), nullptr);
    raiz->Sujeto().Separar(&espia);
}

// Both modes detach the root's direct children, so grupo loses its parent. Only the recursive mode
// also empties grupo: it keeps its 2 children when recursivo is false.
TEST(Arbol, LimpiarRecursiveOrNot)
{
    for (bool recursivo : {false, true}) {
        const PCompuesto raiz = Grupo();
        const PCompuesto grupo = Grupo();
        grupo->Agregar(Cuadro());
        grupo->Agregar(Cuadro());
        raiz->Agregar(grupo);
        raiz->Agregar(Cuadro());

        raiz->Limpiar(recursivo);
        EXPECT_EQ(raiz->CantidadHijos(), 0);
        EXPECT_EQ(grupo->Padre(), nullptr);
        EXPECT_EQ(grupo->CantidadHijos(), recursivo ? 0 : 2) << "recursivo " << recursivo;
    }
}

TEST(Arbol, InsertarQuitarAndQueries)
{
    const PCompuesto raiz = Grupo();
    const PItem a = Cuadro(5), b = Cuadro(7), c = Cuadro(9);
    raiz->Agregar(a);
    raiz->Agregar(c);
    raiz->Insertar(1, b);
    EXPECT_EQ(raiz->Hijos(), (QList<PItem>{a, b, c}));

    EXPECT_EQ(raiz->BuscarPorLinea(7), b);
    EXPECT_EQ(HijoPorLinea(*raiz, 8), nullptr);

    EXPECT_EQ(HermanoAnterior(*b), a);
    EXPECT_EQ(HermanoAnterior(*a), nullptr);

    // Primero sets a cursor to the first child; each Siguiente moves it one on. With 3 children a
    // fourth step is out of range and throws, as does Hijo(3), an index equal to the count.
    EXPECT_EQ(raiz->Primero(), a);
    EXPECT_EQ(raiz->Siguiente(), b);
    EXPECT_EQ(raiz->Siguiente(), c);
    EXPECT_THROW(raiz->Siguiente(), std::out_of_range);
    EXPECT_THROW(raiz->Hijo(3), std::out_of_range);

    // Quitar clears b's parent, so a detached item has no previous sibling either.
    raiz->Quitar(b);
    EXPECT_EQ(b->Padre(), nullptr);
    EXPECT_EQ(HermanoAnterior(*b), nullptr);
    EXPECT_EQ(raiz->Hijos(), (QList<PItem>{a, c}));
}

// Once the group's only shared pointer goes, Padre answers null, so the child does not keep its
// parent alive.
TEST(Arbol, AChildOutlivingItsParentSeesNoParent)
{
    PItem hijo = Cuadro();
    {
        const PCompuesto grupo = Grupo();
        grupo->Agregar(hijo);
        EXPECT_EQ(hijo->Padre(), grupo);
        // ReemplazarHijo drops the old child from the list but leaves its Padre pointing at the
        // group.
        grupo->ReemplazarHijo(0, Cuadro());  // no effect on the old child's Padre
        EXPECT_EQ(hijo->Padre(), grupo);
    }
    EXPECT_EQ(hijo->Padre(), nullptr);
}

// A plain group has the general defaults (200 by 21, margin 10, alignment 1) but neither the leaf
// properties nor the composite component interface.
TEST(Arbol, NewGroupDefaults)
{
    const PCompuesto grupo = Grupo();
    EXPECT_TRUE(grupo->Indicador());
    EXPECT_EQ(grupo->Linea(), 0);
    EXPECT_EQ(grupo->Ancho(), 200);
    EXPECT_EQ(grupo->Alto(), 21);
    EXPECT_EQ(grupo->Margen(), 10);
    EXPECT_EQ(grupo->Alineacion(), 1);
    EXPECT_FALSE(grupo->AnclaDerecha());
    EXPECT_EQ(dynamic_cast<IItemPuntoHojaPropiedades*>(grupo.get()), nullptr);
    EXPECT_EQ(dynamic_cast<IComponenteCompuesto*>(grupo.get()), nullptr);
}
