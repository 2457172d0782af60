#pragma once
// An icon drawn from an SVG file, read once, when it is first drawn or
// measured, and drawn at each size as Qt's own SVG icon engine draws it
// (the picture scaled into the size with its proportions kept; the other
// modes made by the style from it). Qt's engine reads the whole file when
// the icon is made, to check it, and again at every size it draws. An icon
// of the resource file, once drawn at a size, is kept in the user's cache
// folder (DibujosGuardados) and read from there at later starts.

#include <QIcon>
#include <QString>

QIcon IconoSvg(const QString& archivo);
