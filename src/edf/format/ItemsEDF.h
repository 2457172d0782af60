#pragma once
// Items of a point: reading `<Item` lines into the model and writing the
// model's items back as lines. Each item is two lines, its `<Item` line and
// `</Item>`; a plain group encloses the two-line items it holds.

#include "LineasEDF.h"

#include <QString>
#include <QStringList>
#include <vector>

class IModeloMVP;
class TItemPuntoComponente;
class TItemPuntoCompuesto;

// Position of the line of the last item that could not be read, -1 when
// there is none. One value for the whole process, whatever document read it.
inline int LineaErrorEDF = -1;

namespace ItemsEDF {

// Reads the items that start at the given positions into a new plain group
// and adds the group to the model root. An item that cannot be read is
// reported to the user with its line number, LineaErrorEDF is set, and the
// read aborts (ESilentAbort) without touching the model; any other failure
// propagates as it is.
void LeerItemsEnModelo(const TLineasEDF& lineas, const std::vector<int>& posiciones, IModeloMVP& modelo);

// Reads one item at the position into the composite; answers the position
// from which the caller goes on.
int LeerItem(const TLineasEDF& lineas, int posicion, TItemPuntoCompuesto& padre);

// The item lines of the model root's items in the writer's form; plain
// groups are flattened and the children of composite components are not
// written (they are recreated when the file is read).
QStringList LineasDeItems(IModeloMVP& modelo);

// The `<Item ... >` line of one item, every attribute in the writer's order.
QString LineaItem(TItemPuntoComponente& item);

}  // namespace ItemsEDF
