// Leaf items: new-item values, setter side effects, item types.
#include "edfModelo.h"

#include <gtest/gtest.h>

namespace {

// Casts the complete item made for a type to the class the test expects; a wrong class is reported
// along with the type number.
template <class T>
std::shared_ptr<T> Nuevo(int tipo)
{
    auto item = std::dynamic_pointer_cast<T>(CrearItemCompleto(tipo));
    EXPECT_NE(item, nullptr) << "Tipo " << tipo;
    return item;
}

}  // namespace

// Making each type from 0 to 18 and asking TipoItem gives the same number back; only type 11
// counts as a group.
TEST(TiposItem, EveryTypeMakesItsClassAndIsFoundAgain)
{
    for (int tipo = 0; tipo <= 18; ++tipo) {
        const PItem item = CrearItem(tipo);
        EXPECT_EQ(TipoItem(*item), tipo) << "Tipo " << tipo;
        EXPECT_EQ(EsTipoGrupo(tipo), tipo == 11);
    }
}

// A THojaCuadroSeleccion is also a THojaCuadro, and a lookup list is also a dropdown list, yet
// each answers its own type number, so the more derived class has to be tested first.
TEST(TiposItem, SubclassesComeBeforeTheirBases)
{
    THojaCuadroSeleccion seleccion;
    THojaListaDesplegableLookup lookup;
    EXPECT_EQ(TipoItem(seleccion), 17);  // also a THojaCuadro
    EXPECT_EQ(TipoItem(lookup), 16);     // also a THojaListaDesplegable
}

// Type 11 and any number outside 0 to 18, negatives included, make exactly a plain
// TItemPuntoCompuesto, which answers 11 and counts as a group.
TEST(TiposItem, UnknownTypesMakePlainGroups)
{
    for (int tipo : {11, 19, -1, 1000}) {
        const PItem item = CrearItem(tipo);
        EXPECT_EQ(typeid(*item), typeid(TItemPuntoCompuesto)) << "Tipo " << tipo;
        EXPECT_EQ(TipoItem(*item), 11);
        EXPECT_TRUE(EsTipoGrupo(tipo));
    }
}

// Every new item has alignment 1 and an empty name. Only types 14, 15 and 18 anchor right, and
// only type 18 has a margin other than 10, namely 0.
TEST(HojasNuevas, SizesAndPlacementByClass)
{
    struct Caso {
        int tipo, ancho, alto, margen;
        bool anclaDerecha;
    };
    const Caso casos[] = {
        {0, 200, 21, 10, false}, {1, 200, 21, 10, false},  {2, 200, 21, 10, false}, {3, 20, 20, 10, false},
        {4, 90, 26, 10, false},  {5, 300, 100, 10, false}, {6, 400, 21, 10, false}, {7, 400, 21, 10, false},
        {8, 400, 21, 10, false}, {9, 400, 21, 10, false},  {10, 385, 100, 10, false}, {11, 200, 21, 10, false},
        {12, 330, 90, 10, false}, {13, 80, 24, 10, false}, {14, 200, 2, 10, true}, {15, 200, 21, 10, true},
        {16, 200, 21, 10, false}, {17, 200, 21, 10, false}, {18, 200, 30, 0, true},
    };
    for (const Caso& caso : casos) {
        const PItem item = CrearItemCompleto(caso.tipo);
        EXPECT_EQ(item->Ancho(), caso.ancho) << "Tipo " << caso.tipo;
        EXPECT_EQ(item->Alto(), caso.alto) << "Tipo " << caso.tipo;
        EXPECT_EQ(item->Margen(), caso.margen) << "Tipo " << caso.tipo;
        EXPECT_EQ(item->AnclaDerecha(), caso.anclaDerecha) << "Tipo " << caso.tipo;
        EXPECT_EQ(item->Alineacion(), 1) << "Tipo " << caso.tipo;
        EXPECT_EQ(item->Nombre(), QString());
    }
}

TEST(HojasNuevas, LeafValuesOfEveryLeafAndComposite)
{
    for (int tipo = 0; tipo <= 18; ++tipo) {
        // A plain group has no leaf properties; NewGroupDefaults covers this case.
        if (tipo == 11)
            continue;
        const PItem item = CrearItemCompleto(tipo);
        auto* hoja = dynamic_cast<IItemPuntoHojaPropiedades*>(item.get());
        ASSERT_NE(hoja, nullptr) << "Tipo " << tipo;
        EXPECT_EQ(hoja->Fuente(), "Tahoma") << "Tipo " << tipo;
        EXPECT_EQ(hoja->FuenteSize(), 8);
        EXPECT_TRUE(hoja->BordePlano());
        EXPECT_TRUE(hoja->Articulo());
        EXPECT_FALSE(hoja->Negrita() || hoja->Italica() || hoja->Subrayado() || hoja->SoloLectura() ||
                     hoja->Plural() || hoja->IgnorarPlantilla());
        EXPECT_EQ(hoja->Tabla(), QString());
        EXPECT_EQ(hoja->Campo(), QString());
        EXPECT_EQ(hoja->Descripcion(), QString());
        // All four of these integer properties are expected to start at 0.
        EXPECT_EQ(hoja->Longitud() + hoja->EventoID() + hoja->Requerido() + hoja->Referencia(), 0);
        EXPECT_TRUE(hoja->Acciones().Vacia());
    }
}

// Defaults of the properties proper to each leaf class, on items made complete through their type
// number.
TEST(HojasNuevas, AdvancedValues)
{
    EXPECT_EQ(Nuevo<THojaTitulo>(0)->Titulo(), "Título");
    EXPECT_FALSE(Nuevo<THojaTitulo>(0)->EnGrilla());
    EXPECT_FALSE(Nuevo<THojaCuadro>(1)->Autollenado());

    const auto seleccion = Nuevo<THojaCuadroSeleccion>(17);
    EXPECT_TRUE(seleccion->Autollenado());
    EXPECT_TRUE(seleccion->MostrarPunto());
    EXPECT_FALSE(seleccion->Calculado());

    const auto opciones = Nuevo<THojaListaOpciones>(4);
    EXPECT_EQ(opciones->Items(), (QStringList{"Sí", "No"}));
    EXPECT_EQ(opciones->Valores(), (QStringList{"True", "False"}));
    EXPECT_EQ(opciones->Columnas(), 2);

    const auto grilla = Nuevo<THojaGrilla>(5);
    EXPECT_EQ(grilla->Campos(), (QStringList{"idTabla", "DescripcionTabla"}));
    EXPECT_EQ(grilla->Titulos(), (QStringList{"Código", "Descripción"}));
    EXPECT_EQ(grilla->Medidas(), (QStringList{"80", "220"}));
    EXPECT_EQ(grilla->TiposTotales(), (QStringList{"", ""}));
    EXPECT_TRUE(grilla->AutoAjustarColumnas());
    EXPECT_FALSE(grilla->Totales());

    const auto boton = Nuevo<TBoton>(13);
    EXPECT_TRUE(boton->MostrarImagen());
    EXPECT_EQ(boton->Titulo(), QString());
    EXPECT_EQ(boton->BotonTipo(), 0);

    EXPECT_TRUE(Nuevo<THojaListaDesplegableLookup>(16)->PostAlDesactivar());
    EXPECT_TRUE(Nuevo<THojaListaDesplegable>(2)->Items().Vacia());
    EXPECT_FALSE(Nuevo<THojaCasillaVerificacion>(3)->Marcado());
    EXPECT_EQ(Nuevo<THojaContenedora>(15)->Frame(), QString());

    const auto navegador = Nuevo<TNavegadorABM>(18);
    EXPECT_TRUE(navegador->MostrarABM());
    EXPECT_TRUE(navegador->CamposABM().Vacia());
    EXPECT_NE(dynamic_cast<INavegadorABM*>(navegador.get()), nullptr);
}

// SetTabla copies the table name into Descripcion only while Descripcion is empty: the first table
// fills it and the second leaves it as it was.
TEST(Hojas, TablaNamesTheValueOnlyWhileDescripcionIsEmpty)
{
    THojaCuadro cuadro;
    cuadro.SetTabla("ndsDocentes");
    EXPECT_EQ(cuadro.Descripcion(), "ndsDocentes");
    cuadro.SetTabla("ndsTitulos");
    EXPECT_EQ(cuadro.Tabla(), "ndsTitulos");
    EXPECT_EQ(cuadro.Descripcion(), "ndsDocentes");

    // The reader sets Descripcion after Tabla: the line's own value wins.
    THojaCuadro leido;
    leido.SetTabla("ndsDocentes");
    // An empty Descripcion set after Tabla replaces the copied name.
    leido.SetDescripcion(QString());
    EXPECT_EQ(leido.Descripcion(), QString());
}

// A new button answers its reserve list, which holds one empty entry. The first SetTabla puts the
// table name into the list, and a second does not replace it.
TEST(Hojas, ButtonTablaABM)
{
    TBoton nuevo;
    EXPECT_EQ(nuevo.TablaABM(), QStringList{QString()});
    EXPECT_EQ(&nuevo.TablaABM(), &nuevo.ListaReserva());

    TBoton boton;
    boton.SetTabla("ndsCargos");
    boton.SetTabla("ndsOtra");
    EXPECT_EQ(boton.TablaABM(), QStringList{"ndsCargos"});

    // Punto before Tabla: an empty entry that keeps the table name out.
    TBoton primeroPunto;
    // Setting Punto first gives the button a list of its own with one empty entry, and the later
    // SetTabla leaves that entry alone.
    primeroPunto.SetPunto(7);
    primeroPunto.SetTabla("ndsCargos");
    EXPECT_EQ(primeroPunto.Punto(), 7);
    EXPECT_EQ(primeroPunto.TablaABM(), QStringList{QString()});
    EXPECT_NE(&primeroPunto.TablaABM(), &primeroPunto.ListaReserva());

    // A list filled by the caller is the button's own.
    TBoton lleno;
    // A list that was fetched and assigned keeps the caller's entries, while the reserve list
    // keeps its single empty entry.
    lleno.TablaABM();
    lleno.SetPunto(1);
    lleno.TablaABM().Asignar({"a", "b"});
    EXPECT_EQ(lleno.TablaABM(), (QStringList{"a", "b"}));
    EXPECT_EQ(lleno.ListaReserva(), QStringList{QString()});
}

// SetItems copies its argument, so a later append to entradas does not reach the item; Items
// returns the item's own list, so Agregar through it grows the item to 3.
TEST(Hojas, ListSetterCopiesAndListGettersAreTheItemsOwn)
{
    THojaListaDesplegable lista;
    QStringList entradas{"uno", "dos"};
    lista.SetItems(entradas);
    entradas.append("tres");
    EXPECT_EQ(lista.Items(), (QStringList{"uno", "dos"}));
    lista.Items().Agregar("tres");
    EXPECT_EQ(lista.Items().Cantidad(), 3);
}

// The list goes {a} → {a,b} → {z,a,b} → {z,A,b} → {z,A} → {z,A} → {}; each of the six calls, the
// self-assignment included, fires AlCambiar once.
TEST(ListaTexto, ReportsEveryChangeAndChecksIndexes)
{
    TListaTexto lista{"a"};
    int cambios = 0;
    lista.SetAlCambiar([&] { ++cambios; });
    lista.Agregar("b");
    lista.Insertar(0, "z");
    lista.SetTexto(1, "A");
    lista.Eliminar(2);
    lista.Asignar(lista);  // from itself
    lista.Limpiar();
    EXPECT_EQ(cambios, 6);
    // The list is empty, so index 0 is out of range, and so is insertion at 1, past the end.
    EXPECT_THROW(lista[0], std::out_of_range);
    EXPECT_THROW(lista.Insertar(1, "x"), std::out_of_range);
}

// The leaf properties an item answers for are those a dynamic_cast finds,
// for every item class and the children composite components make.
TEST(TiposItem, PropiedadesHojaAreThoseOfTheItemsClass)
{
    // The check covers each item type and the children that composite types make; HojaDe on null
    // answers null.
    for (int tipo = 0; tipo <= 18; ++tipo) {
        const PItem item = CrearItemCompleto(tipo);
        QList<PItem> items{item};
        if (auto* compuesto = dynamic_cast<TItemPuntoCompuesto*>(item.get()))
            items += compuesto->Hijos();
        for (const PItem& cada : items) {
            EXPECT_EQ(cada->PropiedadesHoja(), dynamic_cast<IItemPuntoHojaPropiedades*>(cada.get()))
                << "Tipo " << tipo << ", " << typeid(*cada).name();
        }
    }
    EXPECT_EQ(HojaDe(nullptr), nullptr);
}
