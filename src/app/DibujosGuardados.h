#pragma once
// Pictures of the resource file, kept once drawn in the user's cache folder
// and read from there at later starts: drawing an SVG picture costs far
// more than reading its pixels, and the splash and the toolbar's icons are
// drawn at every start. A kept file is named after the picture's contents
// and the size it was drawn for, so a changed picture is drawn afresh; a
// file that does not read back whole is drawn again.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace DibujosGuardados {

// The pixels kept for `recurso` drawn for `pedido` (pixels), or a null
// image when there are none (or the picture is not in the resource file).
// The image is read-only over the kept file mapped into memory: drawing it
// reads the file; a copy of it (QPixmap::fromImage, QImage::copy) is the
// pixels' own.
QImage Leer(const QString& recurso, QSize pedido);

// Only the part `parte` (pixels) of what Leer would read; null when the
// picture is not kept or the part does not lie within it.
QImage LeerParte(const QString& recurso, QSize pedido, const QRect& parte);

// Keeps `imagen`, drawn from `recurso` for `pedido`. A cache that cannot be
// written only means drawing again next time.
void Guardar(const QString& recurso, QSize pedido, const QImage& imagen);

}  // namespace DibujosGuardados
