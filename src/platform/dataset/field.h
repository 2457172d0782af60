#pragma once
// A typed column of a MemDataset, and the access point to that column's value
// in the dataset's current row.
//
// Values are QVariant: a null QVariant is NULL; otherwise Integer holds
// qlonglong, Float double, Text QString, Boolean bool and Date QDate. Every
// assignment converts to the field's type (texts such as "12", "true" or
// "2024-05-01" are accepted) and raises EDatabaseError when it cannot.
//
// A text field's size is the declared maximum length in characters, for the
// controls that edit it; the dataset keeps longer texts unchanged so that the
// store that finally receives them can refuse them instead of losing data.
//
// Computed fields (calculated or lookup) are never stored: their value is
// asked from their calculator each time it is read, on the current row.

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class MemDataset;

enum class FieldType { Integer, Float, Text, Boolean, Date };

enum class FieldKind {
    Data,        // stored in the row
    Calculated,  // computed from the other fields of the row
    Lookup,      // looked up elsewhere from the fields of the row
};

class Field {
public:
    using Calculator = std::function<QVariant(const MemDataset&)>;

    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const QString& name() const { return name_; }
    FieldType type() const { return type_; }
    int size() const { return size_; }
    FieldKind kind() const { return kind_; }
    bool isComputed() const { return kind_ != FieldKind::Data; }
    int index() const { return index_; }
    MemDataset& dataset() const { return *dataset_; }

    // The value in the current row (the edit buffer while editing).
    QVariant value() const;
    // Requires the dataset to be editing or inserting.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }
    bool isNull() const { return value().isNull(); }

    // The value the row had when it was last posted (NULL for a new row).
    QVariant oldValue() const;

    qint64 asInteger() const;  // 0 when NULL
    double asFloat() const;    // 0 when NULL
    bool asBoolean() const;    // false when NULL
    QDate asDate() const;      // invalid when NULL
    QString asString() const;  // "" when NULL; dates as "yyyy-MM-dd"
    void setAsString(const QString& text) { setValue(text); }

    // Called after the field's value changed through setValue.
    std::function<void(Field&)> onChange;

    // Converts a value to a field type; nullopt when it does not convert.
    // NULL and, for non-text types, an empty text give NULL.
    static std::optional<QVariant> convert(FieldType type, const QVariant& value);
    // True when convert would hand the value back unchanged: NULL, or
    // already held as the field type keeps it. Lets bulk loading skip the
    // conversion of values that need none.
    static bool isStoredAs(FieldType type, const QVariant& value);
    static QString toText(const QVariant& value);

private:
    friend class MemDataset;
    Field(MemDataset* dataset, int index, QString name, FieldType type, int size, FieldKind kind,
          Calculator calculator);

    MemDataset* dataset_;
    int index_;
    QString name_;
    FieldType type_;
    int size_;
    FieldKind kind_;
    Calculator calculator_;
};
