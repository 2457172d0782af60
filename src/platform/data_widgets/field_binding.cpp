#include "field_binding.h"

#include "data_source.h"
#include "errors.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

// The bindings over one data source, in the order they were made. The hub
// listens to the source once and passes each notification on, as the
// bindings' own connections would: a binding made during a notification
// hears the next one, a binding deleted during one is skipped.
class BindingHub : public QObject {
public:
    explicit BindingHub(DataSource* source) : QObject(source)
    {
        connect(source, &DataSource::dataChanged, this,
                [this](Field* field) { forEach([field](FieldBinding& b) { b.onDataChanged(field); }); });
        connect(source, &DataSource::activeChanged, this,
                [this] { forEach([](FieldBinding& b) { b.refresh(); }); });
        connect(source, &DataSource::updateData, this,
                [this] { forEach([](FieldBinding& b) { b.onUpdateData(); }); });
    }

    static BindingHub* of(DataSource* source)
    {
        for (QObject* child : source->children()) {
            if (auto* hub = dynamic_cast<BindingHub*>(child))
                return hub;
        }
        return new BindingHub(source);
    }

    void add(FieldBinding* binding) { bindings_.push_back(binding); }

    void remove(FieldBinding* binding)
    {
        const auto at = std::find(bindings_.begin(), bindings_.end(), binding);
        if (at == bindings_.end())
            return;
        if (walking_ > 0) {
            *at = nullptr;  // dropped when the walk ends
            holes_ = true;
        } else {
            bindings_.erase(at);
        }
    }

private:
    template <class Action>
    void forEach(Action action)
    {
        struct Walk {
            BindingHub& hub;
            explicit Walk(BindingHub& h) : hub(h) { ++hub.walking_; }
            ~Walk()
            {
                if (--hub.walking_ == 0 && hub.holes_) {
                    std::erase(hub.bindings_, nullptr);
                    hub.holes_ = false;
                }
            }
        } walk(*this);
        const size_t count = bindings_.size();
        for (size_t i = 0; i < count; ++i) {
            if (FieldBinding* binding = bindings_[i])
                action(*binding);
        }
    }

    std::vector<FieldBinding*> bindings_;
    int walking_ = 0;
    bool holes_ = false;
};

FieldBinding::FieldBinding(QWidget* widget, DataSource* source, QString fieldName, Show show, Read read,
                           bool writeImmediately)
    : QObject(widget), source_(source), fieldName_(std::move(fieldName)), show_(std::move(show)),
      read_(std::move(read)), writeImmediately_(writeImmediately)
{
    if (source_) {
        hub_ = BindingHub::of(source_);
        hub_->add(this);
    }
    if (!writeImmediately_)
        widget->installEventFilter(this);
    refresh();
}

FieldBinding::~FieldBinding()
{
    if (hub_)
        hub_->remove(this);
}

void FieldBinding::onUpdateData()
{
    // A post that was not asked for by the owner (a scroll, another
    // control's post): the owner cannot be told of a refusal here, so the
    // input stays in the widget until the next refresh.
    try {
        commit();
    } catch (const std::exception&) {
    }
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
