#pragma once
// Colours kept as integers in the Windows layout $BBGGRR (red in the low
// byte), as the settings store and the form definition hold them.

#include <QColor>

inline QColor colorFromColorRef(int colorRef)
{
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

inline int colorRefFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}
