#include "field_binding.h"

#include "data_source.h"
#include "errors.h"

#include <QEvent>
#include <QWidget>

FieldBinding::FieldBinding(QWidget* widget, DataSource* source, QString fieldName, Show show, Read read,
                           bool writeImmediately)
    : QObject(widget), source_(source), fieldName_(std::move(fieldName)), show_(std::move(show)),
      read_(std::move(read)), writeImmediately_(writeImmediately)
{
    if (source_) {
        connect(source_, &DataSource::dataChanged, this, &FieldBinding::onDataChanged);
        connect(source_, &DataSource::activeChanged, this, [this] { refresh(); });
        connect(source_, &DataSource::updateData, this, [this] {
            // A post that was not asked for by the owner (a scroll, another
            // control's post): the owner cannot be told of a refusal here, so
            // the input stays in the widget until the next refresh.
            try {
                commit();
            } catch (const std::exception&) {
            }
        });
    }
    if (!writeImmediately_)
        widget->installEventFilter(this);
    refresh();
}

FieldBinding* FieldBinding::of(const QObject* widget)
{
    // A widget has at most one binding among its direct children (a name
    // for it would cost every bound widget a block of extra object data).
    return widget ? widget->findChild<FieldBinding*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* FieldBinding::widget() const
{
    return static_cast<QWidget*>(parent());
}

Field* FieldBinding::field() const
{
    if (!source_ || !source_->dataset() || !source_->dataset()->isActive())
        return nullptr;
    return source_->dataset()->findField(fieldName_);
}

void FieldBinding::userChanged()
{
    if (showing_)
        return;
    pending_ = true;
    if (writeImmediately_)
        write();
}

void FieldBinding::commit()
{
    if (pending_)
        write();
}

void FieldBinding::write()
{
    Field* f = field();
    if (!f || readOnly_ || writing_) {
        refresh();
        return;
    }
    // The value is taken before the row goes into edit mode, and the row
    // shown again meanwhile is not put back in the widget: entering edit
    // mode would otherwise undo a click that is not stored yet.
    const QVariant value = read_();
    writing_ = true;
    bool editing = false;
    try {
        editing = source_->edit();
        if (editing)
            f->setValue(value);
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
    if (!editing) {
        refresh();
        return;
    }
    pending_ = false;
}

void FieldBinding::refresh()
{
    showing_ = true;
    Field* f = field();
    show_(f ? f->value() : QVariant(), f);
    showing_ = false;
    pending_ = false;
    emit refreshed();
}

void FieldBinding::onDataChanged(Field* changed)
{
    if (writing_)
        return;
    if (changed == nullptr || changed == field())
        refresh();
}

bool FieldBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == parent()) {
        // A refused value is reported by whoever stores the row on leaving.
        try {
            commit();
        } catch (const std::exception&) {
        }
    }
    return QObject::eventFilter(watched, event);
}
