/*
 * Shows a message in a tooltip-style QLabel placed below the centre of the given widget's bottom
 * edge, and lets the label close itself after kVisibleMilliseconds.
 */
#include "widget_balloon_hint.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

BalloonHint::BalloonHint(QObject* parent) : QObject(parent) {}

BalloonHint::~BalloonHint()
{
    hide();
}

void BalloonHint::show(const QString& message, QObject* control)
{
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget)
        return;
    hide();
    // With no parent the label is a top-level window; WA_DeleteOnClose destroys it on close and
    // popup_ then reads null.
    popup_ = new QLabel(message, nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    popup_->setAttribute(Qt::WA_DeleteOnClose);
    popup_->setWordWrap(true);
    popup_->setMaximumWidth(kMaximumWidth);
    popup_->setFont(QFont(QStringLiteral("Tahoma")));
    popup_->setStyleSheet(QStringLiteral(
        "QLabel { background: #ffffe1; color: black; border: 1px solid #767676; border-radius: 8px; padding: 6px; }"));
    popup_->adjustSize();
    popup_->move(widget->mapToGlobal(QPoint(widget->width() / 2, widget->height())));
    popup_->show();
    // Tied to popup_, so the close is dropped if the label is already gone.
    QTimer::singleShot(kVisibleMilliseconds, popup_, &QWidget::close);
}

void BalloonHint::hide()
{
    if (popup_)
        popup_->close();
}
