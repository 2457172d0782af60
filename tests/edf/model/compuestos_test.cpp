// Composite components: children, delegation of properties, the grid
// composite's layout and TablaABM, the table of components.
#include "edfModelo.h"

#include <gtest/gtest.h>
#include <climits>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// CrearCompuesto builds the children; without it a composite has none, which later tests rely on
// to check the childless cases.
template <class T>
std::shared_ptr<T> Nuevo()
{
    auto item = std::make_shared<T>();
    item->CrearCompuesto();
    return item;
}

// Counts notices only, without recording which model sent them.
class Espia : public IObservador {
public:
    void Actualizar(TModeloMVP*) override { ++avisos; }
    int avisos = 0;
};

// A reference dynamic_cast throws std::bad_cast when the item has no leaf properties, so a child
// of the wrong class fails the test with an exception.
IItemPuntoHojaPropiedades& Hoja(const PItem& item)
{
    return dynamic_cast<IItemPuntoHojaPropiedades&>(*item);
}

}  // namespace

// Each case maps a composite type to its children's types in order: types 6 to 9 make a title (0)
// followed by their own control (1 to 4), and type 10 makes a grid (5) and three buttons (13).
// Every child's Padre is the composite itself.
TEST(Compuestos, ChildrenCreatedByEachComposite)
{
    struct Caso {
        int tipo;
        std::vector<int> tiposHijos;
    };
    const Caso casos[] = {
        {6, {0, 1}}, {7, {0, 2}}, {8, {0, 3}}, {9, {0, 4}}, {10, {5, 13, 13, 13}},
    };
    for (const Caso& caso : casos) {
        const PItem item = CrearItemCompleto(caso.tipo);
        auto& compuesto = dynamic_cast<TItemPuntoCompuesto&>(*item);
        std::vector<int> tipos;
        for (const PItem& hijo : compuesto.Hijos()) {
            tipos.push_back(TipoItem(*hijo));
            EXPECT_EQ(hijo->Padre().get(), &compuesto);
        }
        EXPECT_EQ(tipos, caso.tiposHijos) << "Tipo " << caso.tipo;
    }
    // The control of a titled composite stands beside its title.
    EXPECT_EQ(Nuevo<TTituloCuadroCompuesto>()->Hijo(1)->Alineacion(), 0);
}

// The same leaf setters are tried on every composite type, 6 to 10 and 12; each value must reach
// every child.
TEST(Compuestos, LeafAttributesReachEveryChildAndAreReadFromTheFirst)
{
    for (int tipo : {6, 7, 8, 9, 10, 12}) {
        const PItem item = CrearItemCompleto(tipo);
        auto& compuesto = dynamic_cast<TComponenteCompuesto&>(*item);
        compuesto.SetFuente("Arial");
        compuesto.SetFuenteSize(11);
        compuesto.SetNegrita(true);
        compuesto.SetSubrayado(true);
        compuesto.SetRequerido(3);
        compuesto.SetTabla("ndsDocentes");
        compuesto.SetCampo("Nombre");
        compuesto.SetDescripcion("nombre");
        compuesto.SetEventoID(42);
        compuesto.SetBordePlano(false);
        compuesto.Acciones().Agregar("accion");

        // At least two children are needed for the loop to test more than one and for Hijo(1)
        // below to exist.
        ASSERT_GT(compuesto.CantidadHijos(), 1) << "Tipo " << tipo;
        for (const PItem& hijo : compuesto.Hijos()) {
            const auto& hoja = Hoja(hijo);
            EXPECT_EQ(hoja.Fuente(), "Arial") << "Tipo " << tipo;
            EXPECT_EQ(hoja.FuenteSize(), 11);
            EXPECT_TRUE(hoja.Negrita() && hoja.Subrayado());
            EXPECT_EQ(hoja.Requerido(), 3);
            EXPECT_EQ(hoja.Tabla(), "ndsDocentes");
            EXPECT_EQ(hoja.Campo(), "Nombre");
            EXPECT_EQ(hoja.Descripcion(), "nombre");
            EXPECT_EQ(hoja.EventoID(), 42);
            EXPECT_FALSE(hoja.BordePlano());
        }
        // Besides passing the table name to its children, the composite keeps it as its own
        // TablaPropia.
        EXPECT_EQ(compuesto.TablaPropia(), "ndsDocentes");

        // Getters answer child 0's values; the table of components keeps
        // those of its line apart from its cells.
        Hoja(compuesto.Hijo(1)).SetFuente("Verdana");
        // Only child 1 changed, and the getter reads child 0, so the composite still answers
        // Arial.
        EXPECT_EQ(compuesto.Fuente(), "Arial") << "Tipo " << tipo;
        // For types other than 12 the composite's Acciones is child 0's list object itself; type
        // 12 answers its own values even after child 0 is changed.
        if (tipo != 12) {
            EXPECT_EQ(&compuesto.Acciones(), &Hoja(compuesto.Hijo(0)).Acciones());
        } else {
            Hoja(compuesto.Hijo(0)).SetFuente("Verdana");
            EXPECT_EQ(compuesto.Fuente(), "Arial");
            EXPECT_EQ(compuesto.Acciones().Textos(), QStringList{"accion"});
        }
    }
}

// Made without CrearCompuesto, the composite has no children: the setter has nowhere to store, so
// the getters answer empty, zero or false.
TEST(Compuestos, WithoutChildrenLeafGettersAnswerEmptyValues)
{
    TTituloCuadroCompuesto compuesto;
    compuesto.SetFuente("Arial");
    EXPECT_EQ(compuesto.Fuente(), QString());
    EXPECT_EQ(compuesto.FuenteSize(), 0);
    EXPECT_FALSE(compuesto.BordePlano());
    EXPECT_TRUE(compuesto.Acciones().Vacia());
    EXPECT_EQ(compuesto.Titulo(), QString());
    EXPECT_FALSE(compuesto.Autollenado());
}

// Setters go through the children held at call time: a replacement child and an appended one both
// get the new description.
TEST(Compuestos, SettersReachTheChildrenTheCompositeHasNow)
{
    const auto compuesto = Nuevo<TTituloCuadroCompuesto>();
    compuesto->SetDescripcion("antes");
    const PItem nuevo = std::make_shared<THojaCuadro>();
    compuesto->ReemplazarHijo(1, nuevo);
    const PItem agregado = std::make_shared<THojaCuadro>();
    compuesto->Agregar(agregado);
    compuesto->SetDescripcion("despues");
    for (const PItem& hijo : {compuesto->Hijo(0), nuevo, agregado})
        EXPECT_EQ(Hoja(hijo).Descripcion(), "despues");

    // A child taken out is no longer reached.
    compuesto->Quitar(agregado);
    compuesto->SetDescripcion("sin el");
    EXPECT_EQ(Hoja(agregado).Descripcion(), "despues");
    EXPECT_EQ(Hoja(nuevo).Descripcion(), "sin el");
}

// Width and name stay with the composite: child 0 keeps the default width 200 and child 1 an empty
// name. Height and line, by contrast, are copied to both children.
TEST(Compuestos, GeneralAttributesAreTheCompositesOwn)
{
    const auto compuesto = Nuevo<TTituloCuadroCompuesto>();
    compuesto->SetAncho(500);
    compuesto->SetNombre("txtNombre");
    EXPECT_EQ(compuesto->Hijo(0)->Ancho(), 200);
    EXPECT_EQ(compuesto->Hijo(1)->Nombre(), QString());

    compuesto->SetAlto(40);
    EXPECT_EQ(compuesto->Alto(), 40);
    EXPECT_EQ(compuesto->Hijo(0)->Alto(), 40);
    EXPECT_EQ(compuesto->Hijo(1)->Alto(), 40);

    compuesto->SetLinea(17);
    EXPECT_EQ(compuesto->Hijo(0)->Linea(), 17);
    EXPECT_EQ(compuesto->Hijo(1)->Linea(), 17);
}

// SetTitulo lands on the title child and SetAutollenado on the control child, from which the
// composite reads Autollenado back.
TEST(Compuestos, TitledCompositesDelegateToTitleAndControl)
{
    const auto cuadro = Nuevo<TTituloCuadroCompuesto>();
    cuadro->SetTitulo("Nombre");
    cuadro->SetPunto(3);
    cuadro->SetAutollenado(true);
    EXPECT_EQ(std::dynamic_pointer_cast<THojaTitulo>(cuadro->Hijo(0))->Titulo(), "Nombre");
    EXPECT_EQ(cuadro->Punto(), 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<THojaCuadro>(cuadro->Hijo(1))->Autollenado());
    EXPECT_TRUE(cuadro->Autollenado());

    const auto lista = Nuevo<TTituloListaCompuesto>();
    lista->SetItems({"a", "b"});
    EXPECT_EQ(std::dynamic_pointer_cast<THojaListaDesplegable>(lista->Hijo(1))->Items(), (QStringList{"a", "b"}));

    const auto opciones = Nuevo<TTituloOpcionesCompuesto>();
    opciones->SetColumnas(3);
    EXPECT_EQ(opciones->Columnas(), 3);
    // The options control starts with the default Sí and No items of a new options leaf.
    EXPECT_EQ(opciones->Items(), (QStringList{"Sí", "No"}));

    // Reading the option properties before the children exist is an error.
    TTituloOpcionesCompuesto sinHijos;
    EXPECT_THROW(sinHijos.Columnas(), std::out_of_range);
    sinHijos.SetColumnas(4);  // does nothing
}

// Child 0 is the grid and children 1 to 3 the add, modify and delete buttons, whose BotonTipo
// equals their position; each button is 80 wide, 24 high, margin 5, alignment 2.
TEST(GrillaABM, ChildrenLayout)
{
    const auto grilla = Nuevo<TGrillaABMCompuesto>();
    const QString titulos[] = {"&Agregar", "&Modificar", "&Eliminar"};
    for (int i = 1; i <= 3; ++i) {
        auto boton = std::dynamic_pointer_cast<TBoton>(grilla->Hijo(i));
        EXPECT_EQ(boton->Titulo(), titulos[i - 1]);
        EXPECT_EQ(boton->BotonTipo(), i);
        EXPECT_EQ(boton->Alto(), 24);
        EXPECT_EQ(boton->Ancho(), 80);
        EXPECT_EQ(boton->Margen(), 5);
        EXPECT_EQ(boton->Alineacion(), 2);
    }
    EXPECT_TRUE(grilla->BotonAgregar() && grilla->BotonModificar() && grilla->BotonEliminar());
    EXPECT_FALSE(grilla->Edicion() || grilla->Transaccion());
    EXPECT_EQ(grilla->Campos(), (QStringList{"idTabla", "DescripcionTabla"}));
}

// The grid takes the composite's width less one button's width plus its margin, 80 + 5 = 85: 500
// gives 415. Height goes only to the grid; the buttons keep 24.
TEST(GrillaABM, WidthLeavesRoomForTheButtonsAndHeightIsTheGrids)
{
    const auto grilla = Nuevo<TGrillaABMCompuesto>();
    grilla->SetAncho(500);
    EXPECT_EQ(grilla->Ancho(), 500);
    EXPECT_EQ(grilla->Hijo(0)->Ancho(), 415);

    grilla->SetAlto(150);
    EXPECT_EQ(grilla->Alto(), 150);
    EXPECT_EQ(grilla->Hijo(0)->Alto(), 150);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(grilla->Hijo(i)->Alto(), 24);

    // A new font lays the grid out again from the composite's width.
    grilla->Hijo(0)->SetAncho(1);
    grilla->SetNegrita(true);
    EXPECT_EQ(grilla->Hijo(0)->Ancho(), 415);

    // Before the children exist nothing happens, not even storing.
    TGrillaABMCompuesto vacia;
    vacia.SetAncho(500);
    vacia.SetAlto(150);
    EXPECT_EQ(vacia.Ancho(), 385);
    EXPECT_EQ(vacia.Alto(), 100);
}

// A list assigned through the composite's TablaABM is copied to each of the three buttons.
TEST(GrillaABM, TablaABMFilledThroughTheCompositeReachesAllThreeButtons)
{
    // As the reader does: Tabla first (leaf attributes), then TablaABM.
    const auto grilla = Nuevo<TGrillaABMCompuesto>();
    grilla->SetTabla("ndsCargos");
    grilla->TablaABM().Asignar({"ndsCargos", "ndsDetalle"});
    for (int i = 1; i <= 3; ++i) {
        auto& boton = dynamic_cast<IBotonPropiedades&>(*grilla->Hijo(i));
        EXPECT_EQ(boton.TablaABM(), (QStringList{"ndsCargos", "ndsDetalle"})) << "boton " << i;
    }

    // Also on a new composite whose buttons have no list of their own yet.
    const auto nueva = Nuevo<TGrillaABMCompuesto>();
    nueva->TablaABM().Asignar({"ndsA"});
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(dynamic_cast<IBotonPropiedades&>(*nueva->Hijo(i)).TablaABM(), QStringList{"ndsA"});
}

TEST(GrillaABM, PuntoReachesEveryButton)
{
    const auto grilla = Nuevo<TGrillaABMCompuesto>();
    grilla->SetPunto(12);
    EXPECT_EQ(grilla->Punto(), 12);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(dynamic_cast<IBotonPropiedades&>(*grilla->Hijo(i)).Punto(), 12);
}

// Calling TablaABM sets up the copying from the composite to its buttons; after the composite is
// destroyed, changing a button's list must still work and reach nothing, and the button has no
// parent.
TEST(GrillaABM, TheButtonListListenerDoesNotOutliveTheComposite)
{
    PItem boton;
    {
        const auto grilla = Nuevo<TGrillaABMCompuesto>();
        grilla->TablaABM();
        boton = grilla->Hijo(1);
    }
    dynamic_cast<IBotonPropiedades&>(*boton).TablaABM().Agregar("x");  // no composite to copy to
    EXPECT_EQ(boton->Padre(), nullptr);
}

// Reconstruir sends one notice. With the construction values it lays out 4 by 4 cells in row
// order: row 0 and column 0 are titles, 4 + 3 = 7, and the remaining 9 are boxes. Boxes in the
// last row or column are totals: 3 in row 3 plus 2 in column 3 give 5.
TEST(GrillaComponentes, RebuildWithConstructionValues)
{
    const auto tabla = std::make_shared<TGrillaComponentes>();
    Espia espia;
    tabla->Sujeto().Adjuntar(&espia);
    tabla->Reconstruir();
    EXPECT_EQ(espia.avisos, 1);
    tabla->Sujeto().Separar(&espia);

    ASSERT_EQ(tabla->CantidadHijos(), 16);
    int titulos = 0, totales = 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const PItem celda = tabla->Hijo(r * 4 + c);
            EXPECT_EQ(celda->Alineacion(), c == 0 ? 1 : 0);
            EXPECT_EQ(celda->Ancho(), 80);
            EXPECT_EQ(celda->Alto(), 20);
            if (auto titulo = std::dynamic_pointer_cast<THojaTitulo>(celda)) {
                ++titulos;
                EXPECT_TRUE(titulo->EnGrilla());
            } else {
                auto cuadro = std::dynamic_pointer_cast<THojaCuadro>(celda);
                ASSERT_NE(cuadro, nullptr);
                EXPECT_EQ(cuadro->Autollenado(), r == 3 || c == 3) << r << "," << c;
                totales += cuadro->Autollenado();
            }
        }
    }
    EXPECT_EQ(titulos, 7);
    EXPECT_EQ(totales, 5);
    EXPECT_EQ(tabla->Campos().Cantidad(), 13);
    EXPECT_EQ(tabla->Columnas(), (QStringList{"Columna1", "Columna2", "Total"}));
    // Only the first cell carries the margin 10; all the others have margin 0.
    EXPECT_EQ(tabla->Hijo(0)->Margen(), 10);
    EXPECT_EQ(tabla->Hijo(1)->Margen(), 0);
}

// Three rows including the heading row and two columns plus the heading column give 3 × 3 = 9
// cells. Data cells take fields in row order: cell 4 (1,1) is h1 and cell 8 (2,2) is a2. Row "2"
// is calculated, so cell 8 is Calculado; with the totals cleared, no cell is Autollenado.
TEST(GrillaComponentes, CellsTakeTheirCaptionsFieldsAndSizes)
{
    const auto tabla = Nuevo<TGrillaComponentes>();
    tabla->Filas().Asignar({"", "Docencia", "Investigación"});
    tabla->Columnas().Asignar({"Horas", "Alumnos"});
    tabla->Campos().Asignar({"h1", "a1", "h2", "a2"});
    tabla->SetEncabezadoAncho(150);
    tabla->SetEncabezadoAlto(30);
    tabla->SetColumnaAncho(60);
    tabla->SetFilaAlto(22);
    tabla->FilasTotal().Limpiar();
    tabla->ColumnasTotal().Limpiar();
    tabla->FilasCalculadas().Asignar({"2"});
    tabla->SetTabla("ndsCargas");
    tabla->SetLinea(40);
    tabla->Reconstruir();

    ASSERT_EQ(tabla->CantidadHijos(), 9);  // 3 rows x 3 columns
    auto titulo = [&](int i) { return std::dynamic_pointer_cast<THojaTitulo>(tabla->Hijo(i))->Titulo(); };
    EXPECT_EQ(titulo(1), "Horas");
    EXPECT_EQ(titulo(2), "Alumnos");
    EXPECT_EQ(titulo(3), "Docencia");
    EXPECT_EQ(titulo(6), "Investigación");
    const auto dato = std::dynamic_pointer_cast<THojaCuadro>(tabla->Hijo(8));
    EXPECT_EQ(dato->Campo(), "a2");
    EXPECT_EQ(dato->Tabla(), "ndsCargas");
    EXPECT_TRUE(dato->Calculado());
    EXPECT_FALSE(dato->Autollenado());
    EXPECT_EQ(Hoja(tabla->Hijo(4)).Campo(), "h1");
    // Column 0 takes the heading width 150 and row 0 the heading height 30; the data cells take
    // the column width 60 and row height 22.
    EXPECT_EQ(tabla->Hijo(0)->Ancho(), 150);
    EXPECT_EQ(tabla->Hijo(0)->Alto(), 30);
    EXPECT_EQ(tabla->Hijo(4)->Ancho(), 60);
    EXPECT_EQ(tabla->Hijo(4)->Alto(), 22);
    EXPECT_EQ(tabla->Hijo(3)->Ancho(), 150);
    // Every cell carries the table's line.
    for (const PItem& celda : tabla->Hijos())
        EXPECT_EQ(celda->Linea(), 40);
    // Its own size does not reach the cells.
    tabla->SetAlto(300);
    tabla->SetAncho(300);
    EXPECT_EQ(tabla->Hijo(4)->Alto(), 22);
    EXPECT_EQ(tabla->Hijo(4)->Ancho(), 60);
}

// Leaf values set before Reconstruir survive the rebuild: the table still answers them and the new
// cells carry them, as cell 15 does with EventoID 9.
TEST(GrillaComponentes, ARebuildKeepsTheLeafValuesSetOnTheTable)
{
    // The reader sets leaf attributes on the cells of the first build, then
    // rebuilds: what a table line says must survive to be written again.
    const auto tabla = Nuevo<TGrillaComponentes>();
    tabla->SetTabla("ndsCargas");
    tabla->SetDescripcion(QString());
    tabla->SetFuente("Arial");
    tabla->SetEventoID(9);
    tabla->SetRequerido(1);
    tabla->SetCampo("Total");
    tabla->SetBordePlano(false);
    tabla->Reconstruir();

    EXPECT_EQ(tabla->CantidadHijos(), 16);
    EXPECT_EQ(tabla->Fuente(), "Arial");
    EXPECT_EQ(tabla->EventoID(), 9);
    EXPECT_EQ(tabla->Requerido(), 1);
    EXPECT_EQ(tabla->Descripcion(), QString());
    EXPECT_EQ(tabla->Campo(), "Total");
    EXPECT_FALSE(tabla->BordePlano());
    EXPECT_EQ(tabla->Tabla(), "ndsCargas");
    EXPECT_EQ(Hoja(tabla->Hijo(15)).EventoID(), 9);
    // Campo is the exception: the table answers "Total", but a data cell takes its field from
    // Campos instead.
    EXPECT_EQ(Hoja(tabla->Hijo(15)).Campo(), QString());  // data cells: their own field
    // The rebuild closes the update it opened.
    EXPECT_EQ(TSujeto::CambiosAbiertos(), 0);
}

// Each pair sets the title columns and title rows. Huge counts, or INT_MIN, make Reconstruir throw
// length_error with no update left open, Campos grown past none of its 13 entries and the column
// names untouched.
TEST(GrillaComponentes, TitleCountsBeyondAnyScreenAreRefusedSmallNegativeOnesAreBuilt)
{
    for (const auto& [tc, tf] : {std::pair{100000, 100000}, {100000, 1}, {1, -100000}, {INT_MIN, INT_MIN}}) {
        SCOPED_TRACE(std::to_string(tc) + "," + std::to_string(tf));
        const auto tabla = Nuevo<TGrillaComponentes>();
        tabla->SetTituloColumnas(tc);
        tabla->SetTituloFilas(tf);
        EXPECT_THROW(tabla->Reconstruir(), std::length_error);
        EXPECT_EQ(TSujeto::CambiosAbiertos(), 0);
        EXPECT_LE(tabla->Campos().Cantidad(), 13);
        EXPECT_EQ(tabla->Columnas(), (QStringList{"Columna1", "Columna2", "Total"}));
    }

    // No title row or column: every cell is a data cell, the fields counted
    // from the title counts as they stand.
    const auto tabla = Nuevo<TGrillaComponentes>();
    tabla->Campos().Asignar({"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"});
    tabla->SetTituloColumnas(-1);
    tabla->SetTituloFilas(-1);
    tabla->Reconstruir();
    ASSERT_EQ(tabla->CantidadHijos(), 16);
    for (const PItem& celda : tabla->Hijos())
        EXPECT_NE(std::dynamic_pointer_cast<THojaCuadro>(celda), nullptr);
    // Per the formula, cell 0 takes the field at index 5 × (0 + 1) + (0 + 1) = 6, which is c6.
    EXPECT_EQ(Hoja(tabla->Hijo(0)).Campo(), "c6");  // 5 x (0 + 1) + (0 + 1)
    // Campos grows from the 9 entries assigned to 31.
    EXPECT_EQ(tabla->Campos().Cantidad(), 31);
}
