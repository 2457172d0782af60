#pragma once
// The painting of the missing-information analysis on a built form: required
// single-line edits and memos left empty turn red with white text (their own
// colour is kept in the control's marks, TMarcasControl, and comes back when
// the control is entered or typed into), and the rows of add/modify/delete grids that
// miss a required field join the grid's marked rows, painted red.
// TComponentePresentadorMVP::Resaltar runs it; the functions here serve it
// and whoever repaints the form after a new evaluation.

#include <QList>

class QWidget;
class TPanelContenedor;
class TVistaFormulario;

// Every container the view built, in build order.
QList<TPanelContenedor*> Contenedores(TVistaFormulario& vista);

// Paints one edit or memo as missing. An edit already red keeps the colour
// saved the first time.
void PintarControlFaltante(QWidget& control);

// Gives a painted control its own colour back (nothing when it is not red).
void DevolverColor(QWidget& control);

// Takes the painting off the whole view: red controls get their own colour
// back and every grid forgets its marked rows.
void QuitarResaltado(TVistaFormulario& vista);
