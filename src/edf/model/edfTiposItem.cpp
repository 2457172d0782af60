/*
 * Maps item classes to their numeric types and back. TipoItem tests an item against each class in
 * ordenDeTipos and answers the first type that matches, or the group type when none does.
 * CrearItem builds a bare item of a type. CrearItemCompleto also gives a composite component its
 * fixed children, which CrearItem leaves out.
 */
#include "edfTiposItem.h"

#include "edfCompuestos.h"

#include <array>

namespace {

// True when the item is a T or derives from one, so a subclass also matches the entries of its
// bases.
template <class T>
bool Es(const TItemPuntoComponente& item)
{
    return dynamic_cast<const T*>(&item) != nullptr;
}

struct TipoDeClase {
    bool (*es)(const TItemPuntoComponente&);
    int tipo;
};

// Order matters: a class comes before its bases (17 before 1, 16 before 2).
constexpr std::array<TipoDeClase, 18> ordenDeTipos{{
    {Es<THojaTitulo>, 0},
    {Es<THojaCuadroSeleccion>, 17},
    {Es<THojaCuadro>, 1},
    {Es<THojaCasillaVerificacion>, 3},
    {Es<THojaListaOpciones>, 4},
    {Es<THojaGrilla>, 5},
    {Es<TTituloCuadroCompuesto>, 6},
    {Es<TTituloListaCompuesto>, 7},
    {Es<TTituloCasillaCompuesto>, 8},
    {Es<TTituloOpcionesCompuesto>, 9},
    {Es<TGrillaABMCompuesto>, 10},
    {Es<TGrillaComponentes>, 12},
    {Es<TBoton>, 13},
    {Es<TSeparador>, 14},
    {Es<THojaContenedora>, 15},
    {Es<THojaListaDesplegableLookup>, 16},
    {Es<TNavegadorABM>, 18},
    {Es<THojaListaDesplegable>, 2},
}};

constexpr int tipoGrupo = 11;

}  // namespace

int TipoItem(const TItemPuntoComponente& item)
{
    for (const TipoDeClase& entrada : ordenDeTipos) {
        if (entrada.es(item))
            return entrada.tipo;
    }
    // An item that matches no entry, such as a plain TItemPuntoCompuesto, is a group (11).
    return tipoGrupo;
}

bool EsTipoGrupo(int tipo)
{
    // Any number outside 0..18 counts as a group, and so does 11: -1, 11 and 19 are groups, while
    // 12 is not.
    return tipo < 0 || tipo > 18 || tipo == tipoGrupo;
}

PItem CrearItem(int tipo)
{
    switch (tipo) {
    case 0: return std::make_shared<THojaTitulo>();
    case 1: return std::make_shared<THojaCuadro>();
    case 2: return std::make_shared<THojaListaDesplegable>();
    case 3: return std::make_shared<THojaCasillaVerificacion>();
    case 4: return std::make_shared<THojaListaOpciones>();
    case 5: return std::make_shared<THojaGrilla>();
    case 6: return std::make_shared<TTituloCuadroCompuesto>();
    case 7: return std::make_shared<TTituloListaCompuesto>();
    case 8: return std::make_shared<TTituloCasillaCompuesto>();
    case 9: return std::make_shared<TTituloOpcionesCompuesto>();
    case 10: return std::make_shared<TGrillaABMCompuesto>();
    case 12: return std::make_shared<TGrillaComponentes>();
    case 13: return std::make_shared<TBoton>();
    case 14: return std::make_shared<TSeparador>();
    case 15: return std::make_shared<THojaContenedora>();
    case 16: return std::make_shared<THojaListaDesplegableLookup>();
    case 17: return std::make_shared<THojaCuadroSeleccion>();
    case 18: return std::make_shared<TNavegadorABM>();
    // Type 11, and any number with no case of its own, builds a plain composite, which TipoItem
    // then answers as 11.
    default: return std::make_shared<TItemPuntoCompuesto>();
    }
}

PItem CrearItemCompleto(int tipo)
{
    PItem item = CrearItem(tipo);
    // This runs right after creation and before any attribute is set, as CrearCompuesto requires.
    // Items that are not composite components come back exactly as CrearItem made them.
    if (auto compuesto = dynamic_cast<IComponenteCompuesto*>(item.get()))
        compuesto->CrearCompuesto();
    return item;
}
