#pragma once
// Item types (Tipo 0 to 18) and the classes they stand for.

#include "edfItemPunto.h"

// The Tipo of an item for writing: its class tested in a fixed order, first
// match wins (a subclass is tested before its base); any other item is a
// plain group, 11.
int TipoItem(const TItemPuntoComponente& item);

// True when the Tipo names no item class of its own (11 or outside the
// table): the reader makes a plain group of such an item, or refuses it.
bool EsTipoGrupo(int tipo);

// A newly constructed item of the Tipo, without children: a composite
// component still needs CrearCompuesto (the reader calls it before setting
// attributes). Tipo 11 and unknown types give a plain group.
PItem CrearItem(int tipo);

// As CrearItem, and composite components get their children at once.
PItem CrearItemCompleto(int tipo);
