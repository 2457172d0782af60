/*
 * Draws two folders side by side and, while the timer runs, a sheet moving from the left folder to
 * the right one along an arc. start() and stop() reset frame_ and repaint. Each timer tick
 * advances frame_ modulo kFrames, so the sheet loops, and hiding the widget stops the timer.
 */
#include "widget_copy_animation.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <cmath>

namespace {

void drawFolder(QPainter& painter, const QRectF& box)
{
    QPainterPath tab;
    // The tab covers the top 30% of the box and the body starts at 15%, so the body overlaps the
    // lower half of the tab.
    tab.addRoundedRect(QRectF(box.left(), box.top(), box.width() * 0.45, box.height() * 0.3), 2, 2);
    painter.setPen(QPen(QColor(0x9c, 0x7a, 0x1c), 1));
    painter.setBrush(QColor(0xe8, 0xc1, 0x4a));
    painter.drawPath(tab);
    painter.setBrush(QColor(0xf6, 0xd3, 0x65));
    painter.drawRoundedRect(box.adjusted(0, box.height() * 0.15, 0, 0), 2, 2);
}

void drawSheet(QPainter& painter, const QPointF& centre)
{
    const QRectF sheet(centre.x() - 8, centre.y() - 10, 16, 20);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setPen(QPen(QColor(0x6f, 0x8f, 0xc0), 1));
    for (int line = 0; line < 4; ++line)
        painter.drawLine(QPointF(sheet.left() + 3, sheet.top() + 5 + line * 4),
                         QPointF(sheet.right() - 3, sheet.top() + 5 + line * 4));
}

}  // namespace

CopyAnimation::CopyAnimation(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void CopyAnimation::start()
{
    frame_ = 0;
    timer_.start(kFrameMilliseconds, this);
    update();
}

void CopyAnimation::stop()
{
    timer_.stop();
    frame_ = 0;
    update();
}

void CopyAnimation::timerEvent(QTimerEvent* event)
{
    // Other timers go to the base class, so only timer_ advances frames.
    if (event->timerId() != timer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    frame_ = (frame_ + 1) % kFrames;
    update();
}

void CopyAnimation::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}

void CopyAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal folderWidth = 44;
    const qreal folderHeight = 34;
    const qreal baseline = height() - 6;
    const QRectF from(8, baseline - folderHeight, folderWidth, folderHeight);
    const QRectF to(width() - 8 - folderWidth, baseline - folderHeight, folderWidth, folderHeight);
    drawFolder(painter, from);
    drawFolder(painter, to);
    if (!isRunning())
        return;
    // The sheet follows an arc from the first folder to the second.
    const qreal t = static_cast<qreal>(frame_) / (kFrames - 1);
    const qreal x = from.center().x() + (to.center().x() - from.center().x()) * t;
    // At both ends y is the folder top plus 4; at t = 0.5 the sine is 1 and y becomes 8, which the
    // clamp below raises to 12 so the sheet, reaching 10 pixels above its centre, stays inside the
    // widget.
    const qreal y = from.top() + 4 - std::sin(t * M_PI) * (from.top() - 4);
    drawSheet(painter, QPointF(x, std::max<qreal>(y, 12)));
}
