/*
 * Reads and writes the attributes of one item line. Each attribute is a pair of closures built
 * from an attribute name and a getter and setter on one property interface. The pairs are kept as
 * static descriptors and grouped, on the first call, into a general order, a leaf order and
 * per-type advanced orders, with separate reading and writing orders. The reading functions run
 * the read closures against a line through a per-call cache of interface casts. Escribir runs the
 * write closures and puts `Tipo` right after the first general attribute.
 */
#include "AtributosItem.h"

#include "edfModelo.h"

#include <QVarLengthArray>

#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

namespace AtributosItem {
namespace {

using AtributosEDF::TEscritorAtributos;
using AtributosEDF::TLineaAtributos;

// The item seen through the interface that carries the attribute. The type
// tables below only name interfaces the type's class implements.
template <class I>
I& Como(TItemPuntoComponente& item)
{
    // A cross-cast from the item to the attribute's interface. When the item does not implement
    // it, a bad entry in the tables below throws logic_error instead of dereferencing null.
    auto* interfaz = dynamic_cast<I*>(&item);
    if (!interfaz)
        throw std::logic_error("item lacks the interface of its attribute");
    return *interfaz;
}

// The item being read, seen through each interface once: a cross-cast costs
// more than reading most values, and an item line has forty-odd of them on
// two or three interfaces.
class TItemLeido {
public:
    // Lives for one LeerGenerales or LeerAvanzados call only, so the cached pointers never outlast
    // the item they were taken from.
    explicit TItemLeido(TItemPuntoComponente& item)
        : item_(item)
    {
    }

    template <class I>
    I& Como()
    {
        // A linear scan, because a line touches only two or three interfaces. Entries match by tag
        // address, so two different interface types never share an entry.
        for (const TVista& vista : vistas_) {
            if (vista.interfaz == Etiqueta<I>())
                return *static_cast<I*>(vista.puntero);
        }
        // A cache miss casts once and records the result. If the cast throws, nothing is recorded.
        I& interfaz = AtributosItem::Como<I>(item_);
        vistas_.push_back({Etiqueta<I>(), &interfaz});
        return interfaz;
    }

private:
    struct TVista {
        const void* interfaz;
        void* puntero;
    };

    // An address of its own for each interface.
    template <class I>
    static const void* Etiqueta()
    {
        // Each instantiation of this template has its own static, so the address identifies I. The
        // value of the char is never read.
        static const char etiqueta = 0;
        return &etiqueta;
    }

    TItemPuntoComponente& item_;
    // An inline capacity of four covers the usual two or three interfaces without a heap
    // allocation. A fifth interface spills to the heap.
    QVarLengthArray<TVista, 4> vistas_;
};

// One attribute: how its value goes from a line into the item and back.
struct TAtributo {
    // Reading goes through the cached view, while writing takes the plain item and casts again on
    // every attribute.
    std::function<void(TItemLeido&, const TLineaAtributos&)> leer;
    std::function<void(TItemPuntoComponente&, TEscritorAtributos&)> escribir;
};

template <class I>
TAtributo Texto(const char16_t* nombre, QString (I::*get)() const, void (I::*set)(const QString&))
{
    // The closures capture the name pointer and the member pointers by value. The name must
    // therefore outlive the descriptor, which holds for the u"" literals used below.
    return {[=](TItemLeido& item, const TLineaAtributos& linea) {
                (item.Como<I>().*set)(AtributosEDF::LeerTexto(linea, nombre));
            },
            [=](TItemPuntoComponente& item, TEscritorAtributos& escritor) {
                escritor.Texto(nombre, (Como<I>(item).*get)());
            }};
}

template <class I>
TAtributo Entero(const char16_t* nombre, int (I::*get)() const, void (I::*set)(int))
{
    return {[=](TItemLeido& item, const TLineaAtributos& linea) {
                (item.Como<I>().*set)(AtributosEDF::LeerEntero(linea, nombre));
            },
            [=](TItemPuntoComponente& item, TEscritorAtributos& escritor) {
                escritor.Entero(nombre, (Como<I>(item).*get)());
            }};
}

// Kept modulo 256 (Alineacion, Requerido, BotonTipo).
template <class I>
TAtributo EnteroCorto(const char16_t* nombre, quint8 (I::*get)() const, void (I::*set)(quint8))
{
    // A quint8 getter result is promoted to int, so the short value is written as an ordinary
    // integer.
    return {[=](TItemLeido& item, const TLineaAtributos& linea) {
                (item.Como<I>().*set)(AtributosEDF::LeerEnteroCorto(linea, nombre));
            },
            [=](TItemPuntoComponente& item, TEscritorAtributos& escritor) {
                escritor.Entero(nombre, (Como<I>(item).*get)());
            }};
}

// siFalta: the value of a line without the attribute.
template <class I>
TAtributo Booleano(const char16_t* nombre, bool (I::*get)() const, void (I::*set)(bool), bool siFalta = false)
{
    // siFalta is handed to LeerBooleano. For example, the ABM buttons below pass true, so a line
    // without BotonAgregar still sets it to true.
    return {[=](TItemLeido& item, const TLineaAtributos& linea) {
                (item.Como<I>().*set)(AtributosEDF::LeerBooleano(linea, nombre, siFalta));
            },
            [=](TItemPuntoComponente& item, TEscritorAtributos& escritor) {
                escritor.Booleano(nombre, (Como<I>(item).*get)());
            }};
}

// The entries are copied into the item's own list.
template <class I>
TAtributo Lista(const char16_t* nombre, TListaTexto& (I::*get)())
{
    // The getter returns the item's list by reference. Reading replaces its contents through
    // Asignar, and writing sends its Textos().
    return {[=](TItemLeido& item, const TLineaAtributos& linea) {
                (item.Como<I>().*get)().Asignar(AtributosEDF::LeerLista(linea, nombre));
            },
            [=](TItemPuntoComponente& item, TEscritorAtributos& escritor) {
                escritor.Lista(nombre, (Como<I>(item).*get)().Textos());
            }};
}

using TOrden = std::vector<const TAtributo*>;

// One descriptor can sit in several orders, as titulo does in types 0 and 6 to 9. The orders hold
// pointers to the static descriptors in Formato, so they stay valid for the program's lifetime.
struct TFormato {
    TOrden generales;  // reading order; `Tipo` is written after the first
    TOrden hoja;
    // Indexed by Tipo, 0 to 18. Slots that Formato never fills (3, 11, 14) stay empty, so those
    // types have no advanced attributes.
    std::array<TOrden, 19> lectura;    // advanced attributes by Tipo
    std::array<TOrden, 19> escritura;
};

// The descriptors and the table are function-local statics, so the first call builds them once and
// every later call returns the same table.
const TFormato& Formato()
{
    using IG = IItemPuntoPropiedades;
    using IH = IItemPuntoHojaPropiedades;
    using ITit = IHojaTituloPropiedades;
    using ICua = IHojaCuadroPropiedades;
    using ILis = IHojaListaPropiedades;
    using IOpc = IHojaListaOpcionesPropiedades;
    using IGri = IHojaGrillaPropiedades;
    using IABM = IGrillaABMPropiedades;
    using ICmp = IGrillaComponentesPropiedades;
    using IBot = IBotonPropiedades;
    using ICon = IHojaContenedoraPropiedades;
    using ILoo = IHojaListaDesplegableLookupPropiedades;
    using ISel = IHojaCuadroSeleccionPropiedades;
    using INav = INavegadorABMPropiedades;

    // General.
    static const TAtributo nombre = Texto(u"Nombre", &IG::Nombre, &IG::SetNombre);
    static const TAtributo ancho = Entero(u"Ancho", &IG::Ancho, &IG::SetAncho);
    static const TAtributo alto = Entero(u"Alto", &IG::Alto, &IG::SetAlto);
    static const TAtributo margen = Entero(u"Margen", &IG::Margen, &IG::SetMargen);
    static const TAtributo anclaDerecha = Booleano(u"AnclaDerecha", &IG::AnclaDerecha, &IG::SetAnclaDerecha);
    static const TAtributo alineacion = EnteroCorto(u"Alineacion", &IG::Alineacion, &IG::SetAlineacion);

    // Leaf.
    static const TAtributo fuente = Texto(u"Fuente", &IH::Fuente, &IH::SetFuente);
    static const TAtributo fuenteSize = Entero(u"FuenteSize", &IH::FuenteSize, &IH::SetFuenteSize);
    static const TAtributo negrita = Booleano(u"Negrita", &IH::Negrita, &IH::SetNegrita);
    static const TAtributo italica = Booleano(u"Italica", &IH::Italica, &IH::SetItalica);
    static const TAtributo subrayado = Booleano(u"Subrayado", &IH::Subrayado, &IH::SetSubrayado);
    static const TAtributo bordePlano = Booleano(u"BordePlano", &IH::BordePlano, &IH::SetBordePlano);
    static const TAtributo tabla = Texto(u"Tabla", &IH::Tabla, &IH::SetTabla);
    static const TAtributo campo = Texto(u"Campo", &IH::Campo, &IH::SetCampo);
    static const TAtributo longitud = Entero(u"Longitud", &IH::Longitud, &IH::SetLongitud);
    static const TAtributo eventoID = Entero(u"EventoID", &IH::EventoID, &IH::SetEventoID);
    static const TAtributo soloLectura = Booleano(u"SoloLectura", &IH::SoloLectura, &IH::SetSoloLectura);
    static const TAtributo requerido = EnteroCorto(u"Requerido", &IH::Requerido, &IH::SetRequerido);
    static const TAtributo referencia = Entero(u"Referencia", &IH::Referencia, &IH::SetReferencia);
    static const TAtributo descripcion = Texto(u"Descripcion", &IH::Descripcion, &IH::SetDescripcion);
    static const TAtributo articulo = Booleano(u"Articulo", &IH::Articulo, &IH::SetArticulo);
    static const TAtributo plural = Booleano(u"Plural", &IH::Plural, &IH::SetPlural);
    static const TAtributo acciones = Lista(u"Acciones", &IH::Acciones);
    static const TAtributo ignorarPlantilla =
        Booleano(u"IgnorarPlantilla", &IH::IgnorarPlantilla, &IH::SetIgnorarPlantilla);

    // Titles (0, 6 to 9).
    static const TAtributo titulo = Texto(u"Titulo", &ITit::Titulo, &ITit::SetTitulo);
    // "Punto" gets one descriptor per interface (titles, ABM grids, buttons, selection boxes). The
    // same name is thus read through whichever interface the item's type implements.
    static const TAtributo puntoTitulo = Entero(u"Punto", &ITit::Punto, &ITit::SetPunto);
    // Text boxes (1, 6, 17).
    static const TAtributo autollenado = Booleano(u"Autollenado", &ICua::Autollenado, &ICua::SetAutollenado);
    static const TAtributo calculado = Booleano(u"Calculado", &ICua::Calculado, &ICua::SetCalculado);
    // Drop-down lists (2, 7).
    static const TAtributo items = Lista(u"Items", &ILis::Items);
    // Option buttons (4, 9).
    static const TAtributo itemsOpciones = Lista(u"Items", &IOpc::Items);
    static const TAtributo valores = Lista(u"Valores", &IOpc::Valores);
    static const TAtributo columnasOpciones = Entero(u"Columnas", &IOpc::Columnas, &IOpc::SetColumnas);
    // Grids (5, 10).
    static const TAtributo campos = Lista(u"Campos", &IGri::Campos);
    static const TAtributo titulos = Lista(u"Titulos", &IGri::Titulos);
    static const TAtributo medidas = Lista(u"Medidas", &IGri::Medidas);
    static const TAtributo autoAjustar =
        Booleano(u"AutoAjustarColumnas", &IGri::AutoAjustarColumnas, &IGri::SetAutoAjustarColumnas);
    static const TAtributo totales = Booleano(u"Totales", &IGri::Totales, &IGri::SetTotales);
    static const TAtributo tiposTotales = Lista(u"TiposTotales", &IGri::TiposTotales);
    // Add/modify/delete grids (10): the buttons show unless the line says otherwise.
    static const TAtributo puntoABM = Entero(u"Punto", &IABM::Punto, &IABM::SetPunto);
    static const TAtributo tablaABM = Lista(u"TablaABM", &IABM::TablaABM);
    // A default of true: only an explicit false on the line hides the button.
    static const TAtributo botonModificar =
        Booleano(u"BotonModificar", &IABM::BotonModificar, &IABM::SetBotonModificar, true);
    static const TAtributo botonAgregar = Booleano(u"BotonAgregar", &IABM::BotonAgregar, &IABM::SetBotonAgregar, true);
    static const TAtributo botonEliminar =
        Booleano(u"BotonEliminar", &IABM::BotonEliminar, &IABM::SetBotonEliminar, true);
    static const TAtributo edicion = Booleano(u"Edicion", &IABM::Edicion, &IABM::SetEdicion);
    static const TAtributo transaccion = Booleano(u"Transaccion", &IABM::Transaccion, &IABM::SetTransaccion);
    // Tables of components (12).
    static const TAtributo columnas = Lista(u"Columnas", &ICmp::Columnas);
    static const TAtributo filas = Lista(u"Filas", &ICmp::Filas);
    static const TAtributo camposTabla = Lista(u"Campos", &ICmp::Campos);
    static const TAtributo columnaAncho = Entero(u"ColumnaAncho", &ICmp::ColumnaAncho, &ICmp::SetColumnaAncho);
    static const TAtributo filaAlto = Entero(u"FilaAlto", &ICmp::FilaAlto, &ICmp::SetFilaAlto);
    static const TAtributo tituloColumnas =
        Entero(u"TituloColumnas", &ICmp::TituloColumnas, &ICmp::SetTituloColumnas);
    static const TAtributo tituloFilas = Entero(u"TituloFilas", &ICmp::TituloFilas, &ICmp::SetTituloFilas);
    static const TAtributo encabezadoAncho =
        Entero(u"EncabezadoAncho", &ICmp::EncabezadoAncho, &ICmp::SetEncabezadoAncho);
    static const TAtributo encabezadoAlto =
        Entero(u"EncabezadoAlto", &ICmp::EncabezadoAlto, &ICmp::SetEncabezadoAlto);
    static const TAtributo filasTotal = Lista(u"FilasTotal", &ICmp::FilasTotal);
    static const TAtributo columnasTotal = Lista(u"ColumnasTotal", &ICmp::ColumnasTotal);
    static const TAtributo filasCalculadas = Lista(u"FilasCalculadas", &ICmp::FilasCalculadas);
    static const TAtributo columnasCalculadas = Lista(u"ColumnasCalculadas", &ICmp::ColumnasCalculadas);
    // Buttons (13): the image shows unless the line says otherwise.
    static const TAtributo tituloBoton = Texto(u"Titulo", &IBot::Titulo, &IBot::SetTitulo);
    static const TAtributo botonTipo = EnteroCorto(u"BotonTipo", &IBot::BotonTipo, &IBot::SetBotonTipo);
    static const TAtributo puntoBoton = Entero(u"Punto", &IBot::Punto, &IBot::SetPunto);
    static const TAtributo tablaABMBoton = Lista(u"TablaABM", &IBot::TablaABM);
    static const TAtributo mostrarImagen =
        Booleano(u"MostrarImagen", &IBot::MostrarImagen, &IBot::SetMostrarImagen, true);
    // Containers (15).
    static const TAtributo frame = Texto(u"Frame", &ICon::Frame, &ICon::SetFrame);
    // Lookup lists (16).
    static const TAtributo tablaLookup = Texto(u"TablaLookup", &ILoo::TablaLookup, &ILoo::SetTablaLookup);
    static const TAtributo campoLookup = Texto(u"CampoLookup", &ILoo::CampoLookup, &ILoo::SetCampoLookup);
    static const TAtributo campoClave = Texto(u"CampoClave", &ILoo::CampoClave, &ILoo::SetCampoClave);
    static const TAtributo postAlDesactivar =
        Booleano(u"PostAlDesactivar", &ILoo::PostAlDesactivar, &ILoo::SetPostAlDesactivar);
    // Selection boxes (17).
    static const TAtributo campoSeleccion =
        Texto(u"CampoSeleccion", &ISel::CampoSeleccion, &ISel::SetCampoSeleccion);
    static const TAtributo tablaSeleccion =
        Texto(u"TablaSeleccion", &ISel::TablaSeleccion, &ISel::SetTablaSeleccion);
    static const TAtributo puntoSeleccion = Entero(u"Punto", &ISel::Punto, &ISel::SetPunto);
    static const TAtributo mostrarPunto = Booleano(u"MostrarPunto", &ISel::MostrarPunto, &ISel::SetMostrarPunto);
    static const TAtributo campoOtro = Texto(u"CampoOtro", &ISel::CampoOtro, &ISel::SetCampoOtro);
    static const TAtributo campoAsignar = Texto(u"CampoAsignar", &ISel::CampoAsignar, &ISel::SetCampoAsignar);
    // Navigation bars (18).
    static const TAtributo camposABM = Lista(u"CamposABM", &INav::CamposABM);
    static const TAtributo descripcionABM = Lista(u"DescripcionABM", &INav::DescripcionABM);
    static const TAtributo mostrarABM = Booleano(u"MostrarABM", &INav::MostrarABM, &INav::SetMostrarABM);

    // Built by a lambda that is run immediately, so the orders are filled once, after all the
    // descriptors above exist.
    static const TFormato formato = [&] {
        TFormato f;
        f.generales = {&nombre, &ancho, &alto, &margen, &anclaDerecha, &alineacion};
        f.hoja = {&fuente,      &fuenteSize, &negrita,   &italica,     &subrayado, &bordePlano,
                  &tabla,       &campo,      &longitud,  &eventoID,    &soloLectura, &requerido,
                  &referencia,  &descripcion, &articulo, &plural,      &acciones,  &ignorarPlantilla};

        // The grid writing order. It is shared by type 5 and is the prefix of nothing else; type
        // 10 writes its own order.
        const TOrden grilla = {&campos, &titulos, &medidas, &autoAjustar, &totales, &tiposTotales};
        // Type 17 also reads Autollenado and Calculado from the text-box interface, so such an
        // item must implement both interfaces or Como throws.
        const TOrden seleccion = {&autollenado,    &calculado, &campoSeleccion, &tablaSeleccion,
                                  &puntoSeleccion, &mostrarPunto, &campoOtro,   &campoAsignar};
        // Where reading and writing share one order.
        auto ambos = [&f](int tipo, TOrden orden) {
            f.lectura[tipo] = orden;
            f.escritura[tipo] = std::move(orden);
        };
        ambos(0, {&titulo, &puntoTitulo});
        ambos(1, {&autollenado, &calculado});
        ambos(2, {&items});
        ambos(4, {&itemsOpciones, &valores, &columnasOpciones});
        // Type 5 reads TiposTotales before Totales but writes Totales first. Since values pass
        // through the setters, only the order of those setter calls differs.
        f.lectura[5] = {&campos, &titulos, &medidas, &autoAjustar, &tiposTotales, &totales};
        f.escritura[5] = grilla;
        ambos(6, {&titulo, &puntoTitulo, &autollenado, &calculado});
        ambos(7, {&titulo, &puntoTitulo, &items});
        ambos(8, {&titulo, &puntoTitulo});
        ambos(9, {&titulo, &puntoTitulo, &itemsOpciones, &valores, &columnasOpciones});
        // Type 10 reads all of type 5's grid order first, then the seven ABM attributes, in a
        // different order from the one it writes.
        f.lectura[10] = f.lectura[5];
        f.lectura[10].insert(f.lectura[10].end(), {&puntoABM, &tablaABM, &botonModificar, &botonAgregar,
                                                   &botonEliminar, &edicion, &transaccion});
        // Writing interleaves the ABM attributes with the grid ones. For example, Transaccion and
        // Edicion come before Totales here.
        f.escritura[10] = {&campos,         &titulos,     &medidas, &autoAjustar,  &puntoABM,
                           &tablaABM,       &botonModificar, &transaccion, &edicion, &totales,
                           &tiposTotales,   &botonAgregar, &botonEliminar};
        // Type 12 reads Filas before Columnas and FilaAlto last. Writing below puts Columnas first
        // and FilaAlto right after ColumnaAncho.
        f.lectura[12] = {&filas,          &columnas,       &camposTabla, &columnaAncho,  &tituloColumnas,
                         &tituloFilas,    &encabezadoAlto, &encabezadoAncho, &filasTotal, &columnasTotal,
                         &filasCalculadas, &columnasCalculadas, &filaAlto};
        f.escritura[12] = {&columnas,       &filas,          &camposTabla,    &columnaAncho, &filaAlto,
                           &tituloColumnas, &tituloFilas,    &encabezadoAncho, &encabezadoAlto, &filasTotal,
                           &columnasTotal,  &filasCalculadas, &columnasCalculadas};
        ambos(13, {&tituloBoton, &botonTipo, &puntoBoton, &tablaABMBoton, &mostrarImagen});
        ambos(15, {&frame});
        ambos(16, {&tablaLookup, &campoLookup, &campoClave, &postAlDesactivar});
        // The selection order, holding the two text-box attributes and then the six selection-box
        // ones, serves for both reading and writing.
        ambos(17, seleccion);
        ambos(18, {&camposABM, &descripcionABM, &mostrarABM});
        return f;
    }();
    return formato;
}

// Whether the leaf attributes apply depends only on the item having leaf properties, not on its
// type.
bool TieneHoja(TItemPuntoComponente& item)
{
    return item.PropiedadesHoja() != nullptr;
}

// A tipo outside 0 to 18, whether negative or 19 and up, gets the empty static order. Nothing
// advanced is then read or written, and the table is never indexed out of range.
const TOrden& Avanzados(const std::array<TOrden, 19>& tabla, int tipo)
{
    static const TOrden ninguno;
    return tipo >= 0 && tipo < static_cast<int>(tabla.size()) ? tabla[static_cast<std::size_t>(tipo)] : ninguno;
}

}  // namespace

// The general and leaf attributes share one cast cache. Each attribute is set in table order
// whatever order the line lists them in.
void LeerGenerales(const TLineaAtributos& linea, TItemPuntoComponente& item)
{
    const TFormato& formato = Formato();
    TItemLeido leido(item);
    for (const TAtributo* atributo : formato.generales)
        atributo->leer(leido, linea);
    if (TieneHoja(item)) {
        for (const TAtributo* atributo : formato.hoja)
            atributo->leer(leido, linea);
    }
}

// Uses the reading table. A type with no entry, or one out of range, leaves the item untouched.
void LeerAvanzados(const TLineaAtributos& linea, int tipo, TItemPuntoComponente& item)
{
    TItemLeido leido(item);
    for (const TAtributo* atributo : Avanzados(Formato().lectura, tipo))
        atributo->leer(leido, linea);
}

// The `Tipo` value is written just after the first general attribute. For example, the output runs
// Nombre, Tipo, Ancho, Alto and so on, then the leaf attributes when there are any, then the
// type's advanced ones.
void Escribir(int tipo, TItemPuntoComponente& item, TEscritorAtributos& escritor)
{
    const TFormato& formato = Formato();
    bool primero = true;
    for (const TAtributo* atributo : formato.generales) {
        atributo->escribir(item, escritor);
        // Only the first pass through the loop writes `Tipo`. The flag is cleared after each pass,
        // so it is written exactly once as long as the general order is not empty.
        if (primero)
            escritor.Entero(u"Tipo", tipo);
        primero = false;
    }
    if (TieneHoja(item)) {
        for (const TAtributo* atributo : formato.hoja)
            atributo->escribir(item, escritor);
    }
    // Uses the writing table, which for types 5, 10 and 12 differs from the reading order used by
    // LeerAvanzados.
    for (const TAtributo* atributo : Avanzados(formato.escritura, tipo))
        atributo->escribir(item, escritor);
}

}  // namespace AtributosItem
