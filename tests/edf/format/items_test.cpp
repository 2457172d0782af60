// Items of a point: reading item lines into the model, item errors with their
// line numbers, plain groups, and the writer's form of every item type.
#include "ItemsEDF.h"
#include "ModoAnalisis.h"
#include "TArchivoEDF.h"

#include "edfModelo.h"
#include "errors.h"
#include "user_interaction.h"

#include <gtest/gtest.h>

namespace {

const QString kDeclaracion = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
// Expected as the last message of every failed read, after any message naming the item line; the
// file name in it matches the path that Preparar sets.
const QString kMensajeArchivo = QStringLiteral(
    "El archivo Prueba.edf no pudo ser procesado correctamente. Es posible que esté corrompido o que su "
    "versión sea distinta a la de esta aplicación.");

// Counts model notifications, so the tests can require that a successful read notifies exactly
// once and a failed read never does.
class ObservadorContador : public IObservador {
public:
    void Actualizar(TModeloMVP*) override { ++avisos; }
    int avisos = 0;
};

// A document over lines given in memory, one point (or more) read into a
// model root that an observer watches.
class ItemsDePunto : public ::testing::Test {
protected:
    // The observer is registered by address. Detaching it in the destructor body runs before any
    // member is destroyed, so both the root and the observer are still alive when it is removed.
    ItemsDePunto() { raiz->Sujeto().Adjuntar(&observador); }
    ~ItemsDePunto() override { raiz->Sujeto().Separar(&observador); }

    // Lays out the document as declaration (index 0), Ficha (index 1), the body from index 2, then
    // the closing Ficha. Item line numbers are these zero-based indexes. The lines are analysed
    // before the model is attached.
    void Preparar(const QStringList& cuerpo)
    {
        documento.SetArchivo(QStringLiteral("/carpeta/Prueba.edf"));
        documento.Lineas() = QStringList{kDeclaracion, "<Ficha Nombre=\"F\">"} + cuerpo + QStringList{"</Ficha>"};
        documento.Analizar();
        documento.SetModelo(raiz);
    }

    // The items of the one group a read adds.
    const QList<PItem>& Leidos() const
    {
        // A read appends one group to the root, so the last child is the one just read. The
        // static_cast assumes that group is a TItemPuntoCompuesto.
        return static_cast<TItemPuntoCompuesto&>(*raiz->Hijo(raiz->CantidadHijos() - 1)).Hijos();
    }

    // A reference dynamic_cast throws std::bad_cast on a wrong type, so a mismatch fails the test
    // instead of reading through a bad cast.
    template <class T>
    T& Leido(qsizetype indice) const
    {
        return dynamic_cast<T&>(*Leidos().at(indice));
    }

    // Collects the messages shown during a test, so they can be compared through messages and
    // messageTexts.
    ScopedScriptedInteraction mensajes;
    TArchivoEDF documento;
    // Created before the constructor body runs, so it exists when the observer is attached.
    PCompuesto raiz = std::make_shared<TItemPuntoCompuesto>();
    ObservadorContador observador;
};

// The attributes are appended right after "<Item", so callers start them with a space.
QStringList Item(const QString& atributos)
{
    return {"<Item" + atributos + ">", "</Item>"};
}

// Wraps the content in an opening and a closing Punto line. Calls nest to build sub-points.
QStringList Punto(const QString& atributos, const QStringList& contenido)
{
    return QStringList{"<Punto" + atributos + ">"} + contenido + QStringList{"</Punto>"};
}

TEST_F(ItemsDePunto, ReadsEveryItemOfAPointIntoOneNewGroupAndNotifiesOnce)
{
    Preparar(Punto(R"( Nombre="1" Visible="1")",
                   Item(R"( Nombre="a" Tipo="0" Titulo="Hola")") + QStringList{" <Item Tipo=\"1\">", ""} +
                       Item(R"( Tipo="1" Nombre="b")")));
    documento.MostrarPunto(0, -1);

    ASSERT_EQ(raiz->CantidadHijos(), 1);
    ASSERT_EQ(Leidos().size(), 2);  // the indented line is no item
    EXPECT_EQ(Leido<THojaTitulo>(0).Titulo(), u"Hola");
    EXPECT_EQ(Leido<THojaTitulo>(0).Linea(), 3);
    EXPECT_EQ(Leido<THojaCuadro>(1).Nombre(), u"b");
    EXPECT_EQ(Leido<THojaCuadro>(1).Linea(), 7);
    EXPECT_EQ(observador.avisos, 1);
    // No change batch may be left open after the read.
    EXPECT_EQ(TSujeto::CambiosAbiertos(), 0);
    EXPECT_EQ(documento.LineaError(), -1);
    EXPECT_TRUE(mensajes->messages.empty());
}

// A new THojaCuadro writes Ancho 200, Alto 21, Margen 10, Alineacion 1, Fuente Tahoma, BordePlano
// 1 and Articulo 1 (see the LineaItem test). Read from a line that omits them, the same fields
// come back as 0, empty or false.
TEST_F(ItemsDePunto, AbsentAttributesReadAsTheLinesDefaultsNotTheNewItemValues)
{
    Preparar(Punto(R"( Visible="1")", Item(R"( Tipo="1")") + Item(R"( Tipo="10")") + Item(R"( Tipo="13")") +
                                          Item(R"( Tipo="5" TiposTotales="sum")") + Item(R"( Tipo="17")") +
                                          Item(R"( Tipo="1" Tabla="Docentes")") + Item(R"( Requerido="2")")));
    documento.MostrarPunto(0, -1);

    auto& cuadro = Leido<THojaCuadro>(0);
    EXPECT_EQ(cuadro.Ancho(), 0);
    EXPECT_EQ(cuadro.Alto(), 0);
    EXPECT_EQ(cuadro.Margen(), 0);
    EXPECT_EQ(cuadro.Alineacion(), 0);
    EXPECT_EQ(cuadro.Fuente(), u"");
    EXPECT_FALSE(cuadro.BordePlano());
    EXPECT_FALSE(cuadro.Articulo());

    // For Tipo 10, the three button flags read as true when the line omits them.
    auto& abm = Leido<TGrillaABMCompuesto>(1);
    EXPECT_TRUE(abm.BotonModificar());
    EXPECT_TRUE(abm.BotonAgregar());
    EXPECT_TRUE(abm.BotonEliminar());
    EXPECT_TRUE(Leido<TBoton>(2).MostrarImagen());
    // A line giving TiposTotales without Totales reads Totales as false and keeps a one-entry
    // list.
    EXPECT_FALSE(Leido<THojaGrilla>(3).Totales());
    EXPECT_EQ(Leido<THojaGrilla>(3).TiposTotales(), QStringList{"sum"});
    // A new selection box writes Autollenado and MostrarPunto as 1, but omitted from the line both
    // read as false.
    EXPECT_FALSE(Leido<THojaCuadroSeleccion>(4).Autollenado());
    EXPECT_FALSE(Leido<THojaCuadroSeleccion>(4).MostrarPunto());
    // Descripcion is read after Tabla: the line's own value wins.
    EXPECT_EQ(Leido<THojaCuadro>(5).Descripcion(), u"");
    // No Tipo: a title; Requerido 2 is kept as it is.
    EXPECT_EQ(Leido<THojaTitulo>(6).Requerido(), 2);
}

// Tipo 6 builds a title and a box, Tipo 10 a grid with buttons, Tipo 12 a table of components.
// Each child takes the parent line's attributes.
TEST_F(ItemsDePunto, CompositesPassTheirAttributesToTheirChildren)
{
    Preparar(Punto(R"( Visible="1")",
                   Item(R"( Tipo="6" Titulo="Nombre" Autollenado="1" Fuente="Arial")") +
                       Item(R"( Tipo="10" Tabla="Cargos" TablaABM="Cargos&#13;&#10;Horas")") + Item(R"( Tipo="12")")));
    documento.MostrarPunto(0, -1);

    auto& titulado = Leido<TTituloCuadroCompuesto>(0);
    ASSERT_EQ(titulado.CantidadHijos(), 2);
    EXPECT_EQ(dynamic_cast<THojaTitulo&>(*titulado.Hijo(0)).Titulo(), u"Nombre");
    EXPECT_TRUE(dynamic_cast<THojaCuadro&>(*titulado.Hijo(1)).Autollenado());
    EXPECT_EQ(dynamic_cast<THojaCuadro&>(*titulado.Hijo(1)).Fuente(), u"Arial");
    // The child carries the line of the Item that built it (3), since it has no line of its own.
    EXPECT_EQ(titulado.Hijo(1)->Linea(), 3);

    auto& abm = Leido<TGrillaABMCompuesto>(1);
    // Children 1 to 3 are checked as buttons. Each splits the CR LF entity pair in TablaABM into
    // two tables.
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(dynamic_cast<TBoton&>(*abm.Hijo(b)).TablaABM(), (QStringList{"Cargos", "Horas"})) << b;

    // The table of components is rebuilt from its (absent) lists.
    EXPECT_EQ(Leido<TGrillaComponentes>(2).CantidadHijos(), 0);

    // Written back: the composites' own lines only.
    EXPECT_EQ(ItemsEDF::LineasDeItems(*raiz).size(), 6);
}

TEST_F(ItemsDePunto, ItemErrorsNameTheirLineAndLeaveTheModelAlone)
{
    // linea goes at index 5 and siguiente at index 6.
    struct Caso {
        QString linea;
        QString siguiente;
        QString mensaje;  // empty: only the file message
    };
    const QString general = QStringLiteral("Error de formato EDF. No se pudo leer una propiedad general del componente.");
    const QString avanzada = QStringLiteral("Error de formato EDF. No se pudo leer una propiedad avanzada del componente.");
    const QString tipo = QStringLiteral("Error de formato EDF. No existe el tipo de componente especificado.");
    // Non-numeric general or advanced values, oversized TituloFilas and TituloColumnas, and
    // unknown types each give their own message. A non-numeric Tipo and an unclosed group give
    // only the file message and no error line.
    const Caso casos[] = {
        {R"(<Item Tipo="1" Ancho="12a">)", "</Item>", general},
        {R"(<Item Tipo="1" FuenteSize="x">)", "</Item>", general},
        {R"(<Item Tipo="4" Columnas="dos">)", "</Item>", avanzada},
        {R"(<Item Tipo="12" TituloFilas="-">)", "</Item>", avanzada},
        {R"(<Item Tipo="12" TituloFilas="100000" TituloColumnas="100000">)", "</Item>", avanzada},
        {R"(<Item Tipo="11">)", "</Item>", tipo},
        {R"(<Item Tipo="40">)", "</Item>", tipo},
        {R"(<Item Tipo="uno">)", "</Item>", QString()},
        {R"(<Item Tipo="11">)", R"(<Item Tipo="0">)", QString()},  // a group never closed
    };
    // Each case starts again from a fresh message list, a zero notification count and a
    // re-analysed document.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linea.toStdString());
        mensajes->messages.clear();
        observador.avisos = 0;
        Preparar(Punto(R"( Visible="1")", Item(R"( Tipo="0")") + QStringList{caso.linea, caso.siguiente}));
        // Index -1 reads every visible point; this Punto is marked Visible.
        documento.SetPuntoActual(-1);

        // The read shows its messages and then ends by throwing ESilentAbort.
        EXPECT_THROW(documento.LeerPunto(raiz), ESilentAbort);
        QStringList esperados;
        if (!caso.mensaje.isEmpty())
            esperados << caso.mensaje + QStringLiteral("\r\n\r\nEn línea: 6");
        esperados << kMensajeArchivo;
        EXPECT_EQ(mensajes->messageTexts(), esperados);
        EXPECT_EQ(documento.LineaError(), caso.mensaje.isEmpty() ? -1 : 5);
        EXPECT_EQ(raiz->CantidadHijos(), 0);
        EXPECT_EQ(observador.avisos, 0);
        EXPECT_EQ(TSujeto::CambiosAbiertos(), 0);
    }
}

// The Tipo 11 line and its closing line enclose a and b, so the point reads two items: the group
// and c.
TEST_F(ItemsDePunto, PlainGroupsHoldTheirItemsAndAreFlattenedOnSaving)
{
    Preparar(Punto(R"( Nombre="1" Visible="1")",
                   QStringList{R"(<Item Tipo="11" Nombre="g">)"} + Item(R"( Tipo="0" Nombre="a")") +
                       Item(R"( Tipo="3" Nombre="b")") + QStringList{"</Item>"} + Item(R"( Tipo="14" Nombre="c")")));
    documento.MostrarPunto(0, -1);
    ASSERT_EQ(Leidos().size(), 2);
    auto& grupo = Leido<TItemPuntoCompuesto>(0);
    EXPECT_EQ(TipoItem(grupo), 11);
    EXPECT_EQ(grupo.Nombre(), u"g");
    ASSERT_EQ(grupo.CantidadHijos(), 2);
    EXPECT_EQ(grupo.Hijo(1)->Nombre(), u"b");
    EXPECT_EQ(Leido<TSeparador>(1).Nombre(), u"c");

    // With this mode on, reading point 0 leaves out its sub-points (see WhichLinesAPointReads).
    TModoAnalisisTemporal modo(true);
    documento.GuardarPunto();
    documento.Analizar();
    // Point lines after saving: Punto, three items at two lines each, and the closing Punto, which
    // is 8. The group's own two lines are gone.
    EXPECT_EQ(documento.Puntos(0)->Lineas(), 8);
    // Indexes 3 to 8 are the six item lines that follow the Punto at index 2.
    const QStringList lineas = documento.Lineas().mid(3, 6);
    for (int i = 0; i < 6; i += 2) {
        // i / 2 picks the name: 0 gives a, 2 gives b, 4 gives c. Nombre is written before Tipo.
        EXPECT_TRUE(lineas[i].startsWith(QStringLiteral("<Item Nombre=\"%1\" Tipo=").arg(QString("abc")[i / 2]))) << i;
        EXPECT_EQ(lineas[i + 1], u"</Item>");
    }
}

TEST_F(ItemsDePunto, WhichLinesAPointReads)
{
    Preparar(Punto(R"( Nombre="1" Visible="1")", Item(R"( Nombre="p1")") +
                                                    Punto(R"( Nombre="1.1")", Item(R"( Nombre="s1")")) +
                                                    Punto(R"( Nombre="1.2" Visible="1")", Item(R"( Nombre="s2")"))) +
             Punto(R"( Nombre="2")", Item(R"( Nombre="p2")")) +
             Punto(R"( Nombre="3" Visible="1")", Item(R"( Nombre="p3")")));
    // Each call empties the root first, so Leidos sees only this read's group.
    auto nombres = [this](int punto, int subPunto) {
        documento.SetPuntoActual(punto);
        documento.SetSubPuntoActual(subPunto);
        raiz->Limpiar(true);
        documento.LeerPunto(raiz);
        QStringList resultado;
        for (const PItem& item : Leidos())
            resultado << item->Nombre();
        return resultado;
    };
    // An explicit point reads all its sub-points, including the invisible 1.1.
    EXPECT_EQ(nombres(0, -1), (QStringList{"p1", "s1", "s2"}));
    // Sub-point 0 alone gives only s1.
    EXPECT_EQ(nombres(0, 0), QStringList{"s1"});
    EXPECT_EQ(nombres(-1, 0), (QStringList{"p1", "s2", "p3"}));  // visible points and sub-points only
    TModoAnalisisTemporal modo(true);
    // In this mode an explicit index reads only the point's own items. It also reads point 2,
    // which is not Visible.
    EXPECT_EQ(nombres(0, -1), QStringList{"p1"});
    EXPECT_EQ(nombres(1, -1), QStringList{"p2"});
}

// Before saving: point 0 spans 2..13, sub-points 1.1 at 5 and 1.2 at 9, point 1 at 14.
TEST_F(ItemsDePunto, SavingAPointWithSubPointsOrASubPointMovesWhatFollows)
{
    Preparar(Punto(R"( Nombre="1" Visible="1")", Item(R"( Tipo="0" Nombre="p1")") +
                                                    Punto(R"( Nombre="1.1")", Item(R"( Tipo="0" Nombre="s1")")) +
                                                    Punto(R"( Nombre="1.2")", Item(R"( Tipo="0" Nombre="s2")"))) +
             Punto(R"( Nombre="2")", Item(R"( Tipo="0" Nombre="p2")")));
    TModoAnalisisTemporal modo(true);

    // The point's own items grow by one: its sub-points move down two lines.
    documento.MostrarPunto(0, -1);
    auto& propios = static_cast<TItemPuntoCompuesto&>(*raiz->Hijo(raiz->CantidadHijos() - 1));
    // p1b is written right after p1 (at 3..4), so its line lands at index 5.
    auto nuevo = CrearItem(14);
    nuevo->SetNombre(QStringLiteral("p1b"));
    propios.Agregar(nuevo);
    documento.GuardarPunto();
    const auto punto = documento.Puntos(0);
    // 12 lines plus the two of p1b. The sub-points move from 5 and 9 to 7 and 11.
    EXPECT_EQ(punto->Lineas(), 14);
    EXPECT_EQ(punto->SubPunto(0)->Inicio(), 7);
    EXPECT_EQ(punto->SubPunto(1)->Inicio(), 11);
    EXPECT_TRUE(documento.Lineas()[5].startsWith(u"<Item Nombre=\"p1b\" Tipo=\"14\""));
    EXPECT_TRUE(documento.Lineas()[7].startsWith(u"<Punto Nombre=\"1.1\""));
    documento.Analizar();
    EXPECT_EQ(documento.Puntos(0)->Lineas(), 14);
    EXPECT_EQ(documento.Puntos(0)->SubPunto(1)->Inicio(), 11);

    // A sub-point loses its item: its block shrinks to its two lines.
    raiz->Limpiar(true);
    documento.MostrarPunto(0, 1);
    static_cast<TItemPuntoCompuesto&>(*raiz->Hijo(0)).Limpiar(true);
    documento.GuardarPunto();
    // Only its Punto and closing Punto lines remain. The point drops from 14 to 12 lines, and
    // point 1 moves from 16 to 14.
    EXPECT_EQ(documento.Puntos(0)->SubPunto(1)->Lineas(), 2);
    documento.Analizar();
    EXPECT_EQ(documento.Puntos(0)->Lineas(), 12);
    EXPECT_EQ(documento.Lineas().mid(11, 3),
              (QStringList{documento.Lineas()[11], "</Punto>", "</Punto>"}));
    EXPECT_TRUE(documento.Lineas()[11].startsWith(u"<Punto Nombre=\"1.2\""));
    EXPECT_EQ(documento.Puntos(1)->Inicio(), 14);
}

// Without a declaration, point 1 starts at index 1 and point 2 at index 5. The save inserts the
// declaration at index 0, which must push both starts down by one, to 2 and 6.
TEST_F(ItemsDePunto, SavingALinesListWithoutTheDeclarationAddsItAndKeepsPositionsTrue)
{
    documento.SetArchivo(QStringLiteral("/carpeta/Prueba.edf"));
    documento.Lineas() = QStringList{"<Ficha Nombre=\"F\">"} + Punto(R"( Nombre="1")", Item(R"( Tipo="0")")) +
                         Punto(R"( Nombre="2")", Item(R"( Tipo="0")")) + QStringList{"</Ficha>"};
    // The format check is turned off before analysing this declaration-less list.
    documento.SetVerificarFormato(false);
    documento.Analizar();
    documento.SetModelo(raiz);
    TModoAnalisisTemporal modo(true);
    documento.MostrarPunto(0, -1);
    documento.GuardarPunto();
    EXPECT_EQ(documento.Lineas().first(), kDeclaracion);
    EXPECT_EQ(documento.Puntos(0)->Inicio(), 2);
    EXPECT_EQ(documento.Puntos(1)->Inicio(), 6);
    EXPECT_TRUE(documento.Lineas()[6].startsWith(u"<Punto Nombre=\"2\""));
    // The header rewrite that follows a save hits the point's own line.
    documento.EscribirEncabezados();
    // Resumen appears on index 2, the shifted line of point 1, so the rewrite uses the updated
    // starts.
    EXPECT_TRUE(documento.Lineas()[2].startsWith(u"<Punto Nombre=\"1\" Resumen="));
    EXPECT_TRUE(documento.Lineas()[6].startsWith(u"<Punto Nombre=\"2\""));
}

// Hands out the given root as its model, so a read through the presenter lands in that root.
class PresentadorDePrueba : public IPresentadorModelo {
public:
    explicit PresentadorDePrueba(PCompuesto raiz) : raiz_(std::move(raiz)) {}
    std::shared_ptr<IModeloMVP> Modelo() const override { return raiz_; }

private:
    PCompuesto raiz_;
};

// Neither point is Visible, so point 1 is read by its explicit index.
TEST_F(ItemsDePunto, ReadingIntoAPresenterAnalysesAndRestoresTheCurrentPoint)
{
    Preparar(Punto(R"( Nombre="1")", Item(R"( Nombre="a")")) + Punto(R"( Nombre="2")", Item(R"( Nombre="b")")));
    documento.SetPuntoActual(0);
    documento.SetSubPuntoActual(-1);
    auto otra = std::make_shared<TItemPuntoCompuesto>();
    PresentadorDePrueba presentador(otra);
    documento.LeerPuntoEn(presentador, 1);
    // Reading point 1 through the presenter leaves the current point at 0.
    EXPECT_EQ(documento.PuntoActual(), 0);
    ASSERT_EQ(otra->CantidadHijos(), 1);
    EXPECT_EQ(static_cast<TItemPuntoCompuesto&>(*otra->Hijo(0)).Hijo(0)->Nombre(), u"b");
}

// The expected text fixes both the attribute order and the values a newly built box writes.
TEST(LineaItem, NewItemsAreWrittenWithEveryAttributeInTheWritersOrder)
{
    THojaCuadro cuadro;
    EXPECT_EQ(ItemsEDF::LineaItem(cuadro),
              R"(<Item Nombre="" Tipo="1" Ancho="200" Alto="21" Margen="10" AnclaDerecha="0" Alineacion="1" )"
              R"(Fuente="Tahoma" FuenteSize="8" Negrita="0" Italica="0" Subrayado="0" BordePlano="1" Tabla="" )"
              R"(Campo="" Longitud="0" EventoID="0" SoloLectura="0" Requerido="0" Referencia="0" Descripcion="" )"
              R"(Articulo="1" Plural="0" Acciones="" IgnorarPlantilla="0" Autollenado="0" Calculado="0">)");

    THojaCuadroSeleccion seleccion;
    const QString linea = ItemsEDF::LineaItem(seleccion);
    EXPECT_TRUE(linea.contains(u" Tipo=\"17\""));
    EXPECT_TRUE(linea.endsWith(u"IgnorarPlantilla=\"0\" Autollenado=\"1\" Calculado=\"0\" CampoSeleccion=\"\" "
                               u"TablaSeleccion=\"\" Punto=\"0\" MostrarPunto=\"1\" CampoOtro=\"\" CampoAsignar=\"\">"));

    // A button without tables writes one empty entry: an empty value.
    TBoton boton;
    EXPECT_TRUE(ItemsEDF::LineaItem(boton).endsWith(
        u"Titulo=\"\" BotonTipo=\"0\" Punto=\"0\" TablaABM=\"\" MostrarImagen=\"1\">"));

    auto grilla = std::make_shared<THojaGrilla>();
    EXPECT_TRUE(ItemsEDF::LineaItem(*grilla).endsWith(
        u"Campos=\"idTabla&#13;&#10;DescripcionTabla\" Titulos=\"Código&#13;&#10;Descripción\" "
        u"Medidas=\"80&#13;&#10;220\" AutoAjustarColumnas=\"1\" Totales=\"0\" TiposTotales=\"&#13;&#10;\">"));
}

// Attributes given in any order and omitted ones are written back in the writer's fixed order.
// Omitted ones are written with the values the reader gives them.
TEST(LineaItem, AttributesInAnotherOrderComeBackInTheWritersOrder)
{
    ScopedScriptedInteraction mensajes;
    const QStringList lineas{
        R"(<Item Calculado="1" Punto="4" TablaABM="A" Alineacion="2" Tipo="10" BotonAgregar="0" Nombre="x" Edicion="1">)",
        "</Item>"};
    auto grupo = std::make_shared<TItemPuntoCompuesto>();
    // LeerItem returns 1 for this two-line item read from index 0.
    EXPECT_EQ(ItemsEDF::LeerItem(lineas, 0, *grupo), 1);
    EXPECT_EQ(ItemsEDF::LineaItem(*grupo->Hijo(0)),
              R"(<Item Nombre="x" Tipo="10" Ancho="0" Alto="0" Margen="0" AnclaDerecha="0" Alineacion="2" )"
              R"(Fuente="" FuenteSize="0" Negrita="0" Italica="0" Subrayado="0" BordePlano="0" Tabla="" )"
              R"(Campo="" Longitud="0" EventoID="0" SoloLectura="0" Requerido="0" Referencia="0" Descripcion="" )"
              R"(Articulo="0" Plural="0" Acciones="" IgnorarPlantilla="0" Campos="" Titulos="" Medidas="" )"
              R"(AutoAjustarColumnas="0" Punto="4" TablaABM="A" BotonModificar="1" Transaccion="0" Edicion="1" )"
              R"(Totales="0" TiposTotales="" BotonAgregar="0" BotonEliminar="1">)");
}

// Names that end like "key=" must not be taken for a following attribute. If they were, Ancho 120
// or the type would be misread.
TEST(LineaItem, AValueEndingLikeAKeyReadsBackAsWritten)
{
    ScopedScriptedInteraction mensajes;
    // Each name is written, read back and written again; it must produce the same line.
    for (const QString& nombre : {QStringLiteral("x Tipo="), QStringLiteral("a Ancho="), QStringLiteral("=")}) {
        SCOPED_TRACE(nombre.toStdString());
        THojaCuadro cuadro;
        cuadro.SetNombre(nombre);
        cuadro.SetAncho(120);
        const QStringList lineas{ItemsEDF::LineaItem(cuadro), "</Item>"};
        auto grupo = std::make_shared<TItemPuntoCompuesto>();
        ItemsEDF::LeerItem(lineas, 0, *grupo);
        ASSERT_NE(std::dynamic_pointer_cast<THojaCuadro>(grupo->Hijo(0)), nullptr) << lineas[0].toStdString();
        EXPECT_EQ(grupo->Hijo(0)->Nombre(), nombre);
        EXPECT_EQ(grupo->Hijo(0)->Ancho(), 120);
        EXPECT_EQ(ItemsEDF::LineaItem(*grupo->Hijo(0)), lineas[0]);
    }
    // Values that cannot form a key keep their bytes.
    THojaCuadro cuadro;
    cuadro.SetNombre(QStringLiteral("a=b"));
    EXPECT_TRUE(ItemsEDF::LineaItem(cuadro).startsWith(u"<Item Nombre=\"a=b\" Tipo=\"1\""));
}

// Table cells are rebuilt on reading. Tabla and EventoID reach every cell, while BordePlano and
// Requerido come back as the rebuild's own values, and title cells keep an empty Campo.
TEST(LineaItem, ATableOfComponentsKeepsItsLineAndBuildsItsCellsAsNew)
{
    ScopedScriptedInteraction mensajes;
    // Leaf values that differ from those a rebuild gives its cells.
    auto tabla = std::dynamic_pointer_cast<TGrillaComponentes>(CrearItem(12));
    // Builds the cells, so the written line is that of a complete table.
    tabla->CrearCompuesto();
    tabla->SetRequerido(1);
    tabla->SetBordePlano(false);
    tabla->SetCampo(QStringLiteral("Total"));
    tabla->SetFuente(QStringLiteral("Arial"));
    tabla->SetNegrita(true);
    tabla->SetTabla(QStringLiteral("ndsCargas"));
    tabla->SetEventoID(4);
    const QStringList lineas{ItemsEDF::LineaItem(*tabla), "</Item>"};
    ASSERT_TRUE(lineas[0].contains(u" BordePlano=\"0\" ")) << lineas[0].toStdString();

    auto grupo = std::make_shared<TItemPuntoCompuesto>();
    ItemsEDF::LeerItem(lineas, 0, *grupo);
    auto& leida = dynamic_cast<TGrillaComponentes&>(*grupo->Hijo(0));
    EXPECT_EQ(ItemsEDF::LineaItem(leida), lineas[0]);
    // The rebuilt table has 16 cells.
    ASSERT_EQ(leida.CantidadHijos(), 16);
    for (const PItem& celda : leida.Hijos()) {
        const auto& hoja = dynamic_cast<IItemPuntoHojaPropiedades&>(*celda);
        EXPECT_TRUE(hoja.BordePlano());
        EXPECT_EQ(hoja.Requerido(), 0);
        EXPECT_EQ(hoja.Tabla(), "ndsCargas");
        EXPECT_EQ(hoja.EventoID(), 4);
        if (std::dynamic_pointer_cast<THojaTitulo>(celda)) {
            EXPECT_EQ(hoja.Campo(), QString());
        }
    }
}

}  // namespace
