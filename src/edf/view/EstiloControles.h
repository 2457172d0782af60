#pragma once
// Fonts, colours and names the view gives its controls.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class IItemPuntoHojaPropiedades;
class QWidget;
class TItemPuntoComponente;

// The template's font (name, size, colour) when the template is active and
// the item does not ignore it, else the item's own font in window text;
// bold, italic and underline from the item. A size of 0 reads as 8.
QFont FuenteDeItem(TItemPuntoComponente& item, QColor* color = nullptr, bool siemprePlantilla = false);
// The same for a caller that holds the item's leaf properties already (null
// when the item has none): laying a form out asks for every item's font.
QFont FuenteDeHoja(IItemPuntoHojaPropiedades* hoja, QColor* color = nullptr, bool siemprePlantilla = false);
// Gives the control the font unless it already shows it (inherited from
// its container): an explicit font costs every control a font-change pass,
// and a list box builds its whole popup to follow it.
void PonerFuente(QWidget& control, const QFont& fuente);
// Gives the control the colour in one role (all groups) unless it already
// shows it: a palette of its own is a copy per control.
void PonerColor(QWidget& control, QPalette::ColorRole rol, const QColor& color);
// Base colour of an edit, its colour while disabled, and dark text; the
// control keeps its inherited palette when that already has them (the
// form's palette carries white and the usual disabled colour), since a
// palette of its own costs every control a copy and a change pass.
void ColorearControl(QWidget& control, const QColor& base, const QColor& deshabilitado);
// The base colour of a data control while disabled.
QColor ColorBaseDeshabilitada();
// The name a screen reader speaks: a real Descripcion, else the caption of
// the title that labels the item, else the field name.
QString NombreAccesible(TItemPuntoComponente& item);
// Gives the control its accessible name unless it has it already (each
// change is an accessibility event).
void PonerNombreAccesible(QWidget& control, const QString& nombre);
// The font's pixel height, as the layout rules count it.
int AltoPixelesFuente(const QFont& fuente);
