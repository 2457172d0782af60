/*
 * Paints a push button's caption wrapped over several lines when it does not fit on one line
 * beside its glyph; when it fits, the stock QPushButton painting is used unchanged.
 */
#include "TBotonAjustado.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void TBotonAjustado::paintEvent(QPaintEvent* event)
{
    QStyleOptionButton opcion;
    initStyleOption(&opcion);
    const int anchoGlifo = icon().isNull() ? 0 : iconSize().width() + 4;
    const QString visible = QString(text()).remove(u'&');
    // E.g. an 80 px caption beside a 16 px glyph (20 px with its gap) needs 80 + 20 + 12 = 112 px,
    // so a 110 px wide button takes the wrapped path below.
    if (fontMetrics().horizontalAdvance(visible) + anchoGlifo + 12 <= width()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter pintor(this);
    const QString texto = opcion.text;
    // Text and icon are cleared so that drawControl paints only the button's bevel; both are then
    // drawn by hand inside the inset area.
    opcion.text.clear();
    opcion.icon = QIcon();
    pintor.drawControl(QStyle::CE_PushButton, opcion);
    QRect area = rect().adjusted(4, 2, -4, -2);
    const int banderas = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    auto cabe = [&](const QRect& r) { return fontMetrics().boundingRect(r, banderas, texto).height() <= r.height(); };
    // The glyph gives way when the caption would not fit beside it.
    if (anchoGlifo > 0 && cabe(area.adjusted(anchoGlifo, 0, 0, 0))) {
        const QSize glifo = iconSize();
        icon().paint(&pintor, QRect(QPoint(area.left(), area.center().y() - glifo.height() / 2), glifo),
                     Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        area.setLeft(area.left() + anchoGlifo);
    }
    pintor.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    pintor.drawText(area, banderas, texto);
}
