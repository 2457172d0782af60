#pragma once
// Finding the point or sub-point of the document whose lines hold an item,
// for commands that start from an item shown on the form (the explorer tree,
// the missing-information analysis).

#include <memory>

class IArchivoEDF;
class TPunto;

// The point or sub-point whose line range holds `linea`; none when no point
// does. A point marked `SiempreActivado` answers for its sub-points too. The
// first top-level point whose range (opened 4 lines early, for the lines the
// presenter counts before a point's items) holds the line decides: later
// points are not searched, and when none of its sub-points holds the line
// the point itself is the answer.
std::shared_ptr<TPunto> PuntoQueContieneLinea(const IArchivoEDF& documento, int linea);
