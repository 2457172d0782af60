#pragma once
// A form definition read as the engine reads it, point by point: every item
// that gets a container of its own (plain groups are flattened, the children
// of composite components stay inside their composite), with its line and
// the view it is shown in.
//
// Views: the visible points and sub-points are built together into the main
// view of the ficha; a hidden top-level point is shown on its own, in the
// modal window that a grid or a button opens with its number (the 0-based
// index of the point in the file).

#include "edfItemPunto.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TItemLeido {
    PItem item;
    int tipo = 0;
    int linea = 0;     // as shown to the user: position + 1
    int punto = 0;     // index of the top-level point
    int subPunto = -1; // index of the sub-point, -1 for the point's own items
    int vista = -1;    // -1: the main view; otherwise the hidden point's index
};

struct TPuntoLeido {
    QString nombre;
    QString titulo;
    bool visible = false;
    int linea = 0;     // of its <Punto line, as shown to the user
    std::vector<TPuntoLeido> subPuntos;  // in file order
};

struct TFormularioLeido {
    QString tituloFicha;              // of the <Ficha line
    std::vector<TPuntoLeido> puntos;  // top-level points, in file order
    std::vector<TItemLeido> items;    // in file order
    int lineaFicha = 2;               // of the <Ficha line
    QStringList errores;              // the engine's messages; nothing else is valid then
};

// Loads and reads the file. The engine's messages (missing file, a line that
// cannot be read) end up in `errores`.
TFormularioLeido LeerFormulario(const QString& archivo);
