#pragma once
// The panel of a single-line edit, drawn once for each height and look and
// then copied.
//
// Fusion strokes that frame as an antialiased rounded rectangle, some two
// hundred thousand instructions each time, and the form shows dozens of
// edits at every paint and scroll. Along its straight middle the panel is
// the same in every column, so one drawing a little wider than its two ends
// gives them and a stretch of middle copied across as often as needed: the
// same pixels as drawing it whole. Other styles, the edit with the focus,
// panels drawn on a printer or PDF, and panels drawn with a transform,
// opacity, a textured base or a fractional pixel ratio are drawn as usual.

#include <QHash>
#include <QPixmap>
#include <QProxyStyle>

class QStyleOptionFrame;

class TEstiloMarcosGuardados : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* pintor,
                       const QWidget* widget = nullptr) const override;

private:
    bool SePuedeGuardar(const QStyleOptionFrame& opcion, const QPainter& pintor) const;
    // The panel drawn with both ends and a stretch of its middle.
    const QPixmap& Panel(const QStyleOptionFrame& opcion, const QWidget* widget) const;

    mutable QHash<QByteArray, QPixmap> paneles_;
};
