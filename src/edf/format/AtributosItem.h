#pragma once
// The attributes of an item line, by item type: which properties an item
// reads from its line and in what order, and which it writes in what order
// (the two orders differ for some types; the reader does not mind the order
// of a line). Every value goes through the item's property setters and
// getters, so their side effects happen in reading order.

#include "AtributosEDF.h"

#include <QStringView>

class TItemPuntoComponente;

namespace AtributosItem {

// The general attributes, then the leaf ones when the item has leaf
// properties. Throws AtributosEDF::EValorInvalido for a value of the wrong
// form.
void LeerGenerales(const AtributosEDF::TLineaAtributos& linea, TItemPuntoComponente& item);
// The advanced attributes of the item's type, in reading order.
void LeerAvanzados(const AtributosEDF::TLineaAtributos& linea, int tipo, TItemPuntoComponente& item);

// General attributes with `Tipo`, leaf ones, advanced ones of the type.
void Escribir(int tipo, TItemPuntoComponente& item, AtributosEDF::TEscritorAtributos& escritor);

}  // namespace AtributosItem
