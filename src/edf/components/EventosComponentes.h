#pragma once
// The events the form components raise besides those of the view and the
// presenter (EventosFormulario.h). Each is raised only when assigned.

#include "EventosFormulario.h"

#include <functional>

// The handler decides whether point `punto` (and, when `subPunto` is not
// -1, that sub-point of it) is shown.
using TMostrarOcultarPuntosEvento = std::function<void(int punto, int subPunto, bool& mostrar)>;
// The active ficha `punto` of the manager closed (false) or opened (true).
using TAbrirCerrarPuntoEvento = std::function<void(int punto, bool abrir)>;
