#pragma once
// Binding the usual widgets to a field of a data source (field_binding.h).
// Each returns the binding, a child of the widget. A single-line edit of a
// text field takes the field's size as its maximum length, so nothing longer
// than the table keeps can be typed.

#include "field_binding.h"

class DataSource;
class LookupListModel;
class NullableDateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class RadioGroup;

FieldBinding* bindLineEdit(QLineEdit* edit, DataSource* source, const QString& field);
FieldBinding* bindPlainTextEdit(QPlainTextEdit* edit, DataSource* source, const QString& field);
FieldBinding* bindCheckBox(QCheckBox* box, DataSource* source, const QString& field);
FieldBinding* bindDateEdit(NullableDateEdit* edit, DataSource* source, const QString& field);
// The field takes the value of the selected button (its `values` entry).
FieldBinding* bindRadioGroup(RadioGroup* group, DataSource* source, const QString& field);
// The combo box lists `list` (keys and texts); the field holds the key.
FieldBinding* bindLookupComboBox(QComboBox* box, LookupListModel* list, DataSource* source, const QString& field);
