#pragma once
// The program's own pictures and icons (SVG in the resource file) and the
// title band that the dialogs show across their top.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace Recursos {

inline const QString IconoAplicacion = QStringLiteral(":/quillane/quillane.svg");
inline const QString ImagenSplash = QStringLiteral(":/quillane/splash.svg");
inline const QString IconoError = QStringLiteral(":/quillane/error.svg");
inline const QString IconoConsejo = QStringLiteral(":/quillane/consejo.svg");
inline const QString IconoNovedades = QStringLiteral(":/quillane/novedades.svg");
inline const QString IconoHerramientas = QStringLiteral(":/quillane/herramientas.svg");
// The explorer tree's nodes: the ficha, a point, a sub-point.
inline const QString IconoArbolFicha = QStringLiteral(":/quillane/arbol_ficha.svg");
inline const QString IconoArbolPunto = QStringLiteral(":/quillane/arbol_punto.svg");
inline const QString IconoArbolSubPunto = QStringLiteral(":/quillane/arbol_subpunto.svg");

// The picture drawn at exactly `tamanio` (device-independent pixels).
QPixmap Imagen(const QString& recurso, QSize tamanio);
// The same picture, kept once drawn in the user's cache folder and read
// from there at later starts: for a large picture shown at every start,
// drawing it costs far more than reading its pixels. The cached file is
// named after the picture's contents and size, so a changed picture is
// drawn afresh. An image to draw as it is (QPainter::drawImage): read back,
// it lies over the kept file (DibujosGuardados::Leer).
QImage ImagenGuardada(const QString& recurso, QSize tamanio);
// Only the part `parte` of the picture kept for `tamanio`, to be drawn as
// it is (QPainter::drawImage); null when none is kept (ImagenGuardada keeps
// it unless the cache cannot be written).
QImage ParteGuardada(const QString& recurso, QSize tamanio, const QRect& parte);
QIcon Icono(const QString& recurso);

}  // namespace Recursos

// A white band with a bold title and an icon at its right, across the top
// of a dialog.
class TBandaTitulo : public QWidget {
    Q_OBJECT
public:
    TBandaTitulo(const QString& titulo, const QString& icono, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
