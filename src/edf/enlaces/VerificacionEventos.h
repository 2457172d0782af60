#pragma once
// The identifiers of a form definition: EventoIDs that name one item in the
// view they are shown in, and the contract with the main window: its
// selection buttons on the points that edit their queries, its controlling
// items of the right kind with the items they govern beside them, and its
// limited modal points opened by the grids of their tables.
//
// Identifiers of governed items (those the main window's table or an
// `Acciones` line names) may be shared: every item that carries one is
// enabled and disabled together.

#include "FormularioLeido.h"
#include "ProblemaEnlace.h"

TProblemas VerificarEventos(const TFormularioLeido& formulario);
