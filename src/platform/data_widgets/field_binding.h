#pragma once
// The binding of one widget to one field of a data source: the widget shows
// the field's value in the current row, follows scrolling, reloads and
// cancels, and writes what the user entered back into the field.
//
// Two ways of writing back. Widgets whose every change is a whole value
// (check box, date, radio group, lookup list) write at once, putting the
// dataset into edit state through the data source. Text widgets keep what
// is typed as pending input and write it on commit(): when the widget loses
// the focus, when the dataset is about to post (DataSource::updateData) or
// when their owner asks; so a half-typed number never reaches a numeric
// field, and a value the field refuses raises at a point the owner handles.
//
// The binding is a child of its widget and dies with it. The data source
// does not hold a connection per binding: one hub per source (a child of
// the source) holds the source's bindings in the order they were made and
// passes each notification on to them, so a form with hundreds of controls
// over one row costs the source three connections, not three per control.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "data_source.h"
class BindingHub;
class Field;
class QWidget;

class FieldBinding : public QObject {
    Q_OBJECT
public:
    using Show = std::function<void(const QVariant& value, Field* field)>;
    using Read = std::function<QVariant()>;

    FieldBinding(QWidget* widget, DataSource* source, QString fieldName, Show show, Read read,
                 bool writeImmediately);
    ~FieldBinding() override;

    // The binding of a widget; nullptr when it has none.
    static FieldBinding* of(const QObject* widget);

    QWidget* widget() const;
    DataSource* dataSource() const { return source_; }
    QString fieldName() const { return fieldName_; }
    // The bound field of an active dataset; nullptr otherwise.
    Field* field() const;

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // True while the widget holds input not yet written into the field.
    bool hasPendingInput() const { return pending_; }
    // True while the widget is being given the field's value.
    bool isShowing() const { return showing_; }
    // The widget reports a change made by the user.
    void userChanged();
    // Writes pending input into the field; raises what the field raises
    // (EDatabaseError for a value it cannot take), keeping the input pending.
    void commit();
    // Shows the field's current value, dropping pending input.
    void refresh();

signals:
    // The shown value changed because the data changed.
    void refreshed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class BindingHub;
    void onDataChanged(Field* field);
    void onUpdateData();
    void write();

    QPointer<DataSource> source_;
    QPointer<BindingHub> hub_;
    QString fieldName_;
    Show show_;
    Read read_;
    bool writeImmediately_;
    bool readOnly_ = false;
    bool pending_ = false;
    bool showing_ = false;
    bool writing_ = false;
};
