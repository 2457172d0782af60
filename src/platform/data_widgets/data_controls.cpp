/*
 * Builds one FieldBinding per widget from two lambdas: show writes a field value into the widget,
 * and read turns the widget's state back into a QVariant. A widget signal reporting the user's
 * change is connected to userChanged. The last constructor argument is false for the two text
 * editors and true for the others. Null values show as an empty or unset widget. An empty or unset
 * date edit, radio group or combo box reads back as a null QVariant.
 */
#include "data_controls.h"

#include "data_source.h"
#include "date_edit.h"
#include "lookup_list_model.h"
#include "mem_dataset.h"
#include "radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

FieldBinding* bindLineEdit(QLineEdit* edit, DataSource* source, const QString& field)
{
    auto show = [edit](const QVariant& value, Field* f) {
        // A size of 0 or less sets no limit; a text field of size 20 gets setMaxLength(20), which
        // stops typing at 20 characters.
        if (f && f->type() == FieldType::Text && f->size() > 0)
            edit->setMaxLength(f->size());
        // Date fields show as a two-digit day, two-digit month and four-digit year separated by
        // slashes; every other type goes through Field::toText.
        const QString text = f && f->type() == FieldType::Date
                                 ? value.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                 : Field::toText(value);
        // Setting the same text again still resets the cursor and tells
        // every listener; a form refreshes hundreds of edits at a time.
        if (text != edit->text() || edit->isModified())
            edit->setText(text);
    };
    // The raw text is returned as typed, date fields included.
    auto read = [edit]() -> QVariant { return edit->text(); };
    auto* binding = new FieldBinding(edit, source, field, show, read, false);
    QObject::connect(edit, &QLineEdit::textEdited, binding, &FieldBinding::userChanged);
    return binding;
}

FieldBinding* bindPlainTextEdit(QPlainTextEdit* edit, DataSource* source, const QString& field)
{
    auto show = [edit](const QVariant& value, Field*) {
        const QString text = Field::toText(value);
        // textChanged also fires on setPlainText, so the text is set only when it differs;
        // otherwise every refresh would reach userChanged.
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
    };
    auto read = [edit]() -> QVariant { return edit->toPlainText(); };
    auto* binding = new FieldBinding(edit, source, field, show, read, false);
    QObject::connect(edit, &QPlainTextEdit::textChanged, binding, &FieldBinding::userChanged);
    return binding;
}

FieldBinding* bindCheckBox(QCheckBox* box, DataSource* source, const QString& field)
{
    // A null value unchecks the box, the same as false.
    auto show = [box](const QVariant& value, Field*) { box->setChecked(!value.isNull() && value.toBool()); };
    auto read = [box]() -> QVariant { return box->isChecked(); };
    auto* binding = new FieldBinding(box, source, field, show, read, true);
    // clicked fires after the box has toggled, so a read-only binding undoes the click by showing
    // the field's value again.
    QObject::connect(box, &QCheckBox::clicked, binding, [binding, box] {
        if (binding->isReadOnly()) {
            binding->refresh();
            return;
        }
        binding->userChanged();
        Q_UNUSED(box);
    });
    return binding;
}

FieldBinding* bindDateEdit(NullableDateEdit* edit, DataSource* source, const QString& field)
{
    auto show = [edit](const QVariant& value, Field*) { edit->setDate(value.toDate()); };
    // An emptied date edit reads as a null QVariant rather than an invalid date.
    auto read = [edit]() -> QVariant { return edit->isEmpty() ? QVariant() : QVariant(edit->date()); };
    auto* binding = new FieldBinding(edit, source, field, show, read, true);
    QObject::connect(edit, &NullableDateEdit::dateEdited, binding, &FieldBinding::userChanged);
    return binding;
}

FieldBinding* bindRadioGroup(RadioGroup* group, DataSource* source, const QString& field)
{
    auto show = [group](const QVariant& value, Field*) {
        if (value.isNull())
            group->setCurrentIndex(-1);
        else
            group->setCurrentValue(value.typeId() == QMetaType::Bool ? (value.toBool() ? "True" : "False")
                                                                     : value.toString());
    };
    auto read = [group]() -> QVariant {
        // With no button selected (index -1) the field reads as null.
        return group->currentIndex() < 0 ? QVariant() : QVariant(group->currentValue());
    };
    auto* binding = new FieldBinding(group, source, field, show, read, true);
    QObject::connect(group, &RadioGroup::indexEdited, binding, &FieldBinding::userChanged);
    return binding;
}

FieldBinding* bindLookupComboBox(QComboBox* box, LookupListModel* list, DataSource* source, const QString& field)
{
    box->setModel(list);
    // The list may be shared with other boxes and outlive this one, or go first.
    auto show = [box, list = QPointer(list)](const QVariant& value, Field*) {
        // If the list has been destroyed, the box shows no selection (index -1).
        box->setCurrentIndex(list ? list->rowOfKey(value) : -1);
    };
    auto read = [box, list = QPointer(list)]() -> QVariant {
        return list ? list->keyAt(box->currentIndex()) : QVariant();
    };
    auto* binding = new FieldBinding(box, source, field, show, read, true);
    // activated fires only on a user's choice, not on the setCurrentIndex calls made by show.
    QObject::connect(box, &QComboBox::activated, binding, &FieldBinding::userChanged);
    // The list reloads after the field was shown: show the key again.
    QObject::connect(list, &QAbstractItemModel::modelReset, binding, &FieldBinding::refresh);
    return binding;
}
