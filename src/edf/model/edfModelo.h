#pragma once
// The form model: observable model objects, the item tree, leaf items and
// composite items, as read from and written to the EDF form definition.
//
// Conventions of this library (stable; new things are added, never renamed):
// - Names are the engine's Spanish names. A property X is a getter X() and a
//   setter SetX(valor). Texts are QString; small integers (Alineacion,
//   Requerido, BotonTipo) quint8; other numbers int; flags bool.
// - A list property's getter returns the item's own TListaTexto by
//   reference; callers fill or read it in place (Asignar copies entries in).
// - Interfaces are abstract classes (I...). What an item "implements" is
//   asked with dynamic_cast, on an interface (IItemPuntoHojaPropiedades,
//   IComponenteCompuesto ...) or on a class (THojaTitulo ...).
// - Items are shared with std::shared_ptr (PItem). A composite owns its
//   children; a child's Padre is a weak link. Items that take children must
//   be owned by a shared_ptr (CrearItem, std::make_shared).
// - Observers are not owned by subjects; they must Separar before dying.
// - Index errors (Hijo, Siguiente, a TListaTexto index) throw
//   std::out_of_range.

#include "edfCompuestos.h"
#include "edfHojas.h"
#include "edfItemPunto.h"
#include "edfListaTexto.h"
#include "edfModeloMVP.h"
#include "edfPropiedades.h"
#include "edfTiposItem.h"
