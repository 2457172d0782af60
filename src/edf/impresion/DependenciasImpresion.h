#pragma once
// Which items of a view the stored data disables: the dependent-value rules
// as the view applies them once its controls are attached (no question, no
// data cleared), worked out from the form model and the data instead of
// from widgets, so that a record prints the same with or without a window.
//
// A governing control is an option group (type 4, or the options of a
// type 9), a lookup list (type 16) or a check box (type 3, or the box of a
// type 8). Its governing sets come from its item's Acciones lines, or else
// from the main window's table of dependent items (by EventoID); the items
// whose EventoID is in a set are enabled or disabled by the control's value.
// Controls are evaluated in item order and a later one has the last word.

#include "edfItemPunto.h"

#include <QSet>
#include <vector>

class TDatosImpresion;

// The EventoIDs of the items that the data leaves disabled, among `items`
// (the containers of one view, in order).
QSet<int> EventosDesactivados(const std::vector<PItem>& items, const TDatosImpresion& datos);

// The option set and the governed ids of an item's Acciones lines: each
// non-empty line is two characters that are skipped, an option value up to
// "|", then EventoIDs separated by blanks. Empty when the first line is
// empty (the window's table decides then).
struct TReglaAcciones {
    QSet<int> opciones;
    std::vector<QSet<int>> gobernados;  // one per line that names any
    bool definida = false;
};
TReglaAcciones LeerAcciones(const QStringList& lineas);
