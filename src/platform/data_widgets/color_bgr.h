#pragma once
// Colours of the form definition and the settings are integers laid out as
// $BBGGRR (red in the low byte). These turn them into QColor and back.

#include <QColor>

inline QColor colorFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

inline int bgrFromColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}
