/*
 * Converts values between the types a dataset stores and whatever callers hand in, and gives a
 * field its current value, posted value and typed accessors. convert() is the single entry: NULL
 * stays NULL, a value already in the field's storage type passes through, text fields take
 * toText(), a blank string becomes NULL for other types, and the per-type helpers return nullopt
 * for anything they cannot read. Field holds no data itself: value() and oldValue() ask the
 * dataset by index, or run the calculator for a computed field, and setValue() hands the change to
 * the dataset.
 */
#include "field.h"

#include "errors.h"
#include "mem_dataset.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    // The C locale is tried first, so "1.5" reads as one and a half whatever the system locale;
    // only text the C locale rejects is tried with the system locale.
    const double c = QLocale::c().toDouble(text, &ok);
    if (ok)
        return c;
    const double local = QLocale::system().toDouble(text, &ok);
    if (ok)
        return local;
    return std::nullopt;
}

std::optional<QVariant> toInteger(const QVariant& v)
{
    double number = 0;
    if (v.typeId() == QMetaType::Bool) {
        number = v.toBool() ? 1 : 0;
    } else if (isNumeric(v)) {
        // Integer types convert exactly through toLongLong; doubles and parsed text are rounded,
        // 2.5 to 3 and -2.5 to -3, since std::round takes halves away from zero.
        if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
            return QVariant(v.toLongLong());
        number = std::round(v.toDouble());
    } else {
        const QString text = v.toString().trimmed();
        bool ok = false;
        // Plain integer text is read exactly first, so "9007199254740993" keeps a last digit that
        // a double would lose.
        const qlonglong whole = text.toLongLong(&ok);
        if (ok)
            return QVariant(whole);
        const auto parsed = parseNumber(text);
        if (!parsed)
            return std::nullopt;
        number = std::round(*parsed);
    }
    // A magnitude beyond about 9.2e18 would not fit in a qlonglong, and NaN or infinity has no
    // integer; both count as unreadable.
    if (!std::isfinite(number) || std::fabs(number) > 9.2e18)
        return std::nullopt;
    return QVariant(static_cast<qlonglong>(number));
}

std::optional<QVariant> toFloat(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return QVariant(v.toBool() ? 1.0 : 0.0);
    if (isNumeric(v))
        return QVariant(v.toDouble());
    const auto parsed = parseNumber(v.toString().trimmed());
    if (!parsed)
        return std::nullopt;
    return QVariant(*parsed);
}

std::optional<QVariant> toBoolean(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v;
    // Any nonzero number is true, so 0.5 gives true.
    if (isNumeric(v))
        return QVariant(v.toDouble() != 0.0);
    // Text is matched after trimming and lower-casing: " True " and "T" give true, while "yes"
    // gives nullopt.
    const QString text = v.toString().trimmed().toLower();
    if (text == u"true" || text == u"t" || text == u"1")
        return QVariant(true);
    if (text == u"false" || text == u"f" || text == u"0")
        return QVariant(false);
    return std::nullopt;
}

int digitsAt(const QString& text, int from, int count)
{
    int number = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        // Returns -1 at the first non-digit; storedDate checks the length first, so the indexes
        // stay in range.
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// A date exactly as the store writes it, "YYYY-MM-DD", read without the
// general parser (a record loads thousands of them); invalid otherwise.
QDate storedDate(const QString& text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    // QDate rejects an impossible day or month, so "2023-02-30" gives an invalid date, the same as
    // malformed text.
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

std::optional<QVariant> toDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<QVariant>(v) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime) {
        const QDate d = v.toDateTime().date();
        return d.isValid() ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
    }
    // Only a real string takes the fast path; other types go straight to the general parse below.
    if (v.typeId() == QMetaType::QString) {
        if (const QDate stored = storedDate(v.toString()); stored.isValid())
            return QVariant(stored);
    }
    const QString text = v.toString().trimmed();
    // Stored dates are ISO; a time part after the date is ignored.
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    // Then the editors' display format, so "15/03/1970" gives 15 March 1970.
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return QVariant(d);
}

}  // namespace

Field::Field(MemDataset* dataset, int index, QString name, FieldType type, int size, FieldKind kind,
             Calculator calculator)
    : dataset_(dataset), index_(index), name_(std::move(name)), type_(type), size_(size), kind_(kind),
      calculator_(std::move(calculator))
{
}

QString Field::toText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // The time part is dropped, so a date-time reads as its date alone.
        return value.toDateTime().date().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

namespace {

int storedTypeId(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return QMetaType::LongLong;
    case FieldType::Float:
        return QMetaType::Double;
    case FieldType::Text:
        return QMetaType::QString;
    case FieldType::Boolean:
        return QMetaType::Bool;
    case FieldType::Date:
        return QMetaType::QDate;
    }
    return QMetaType::UnknownType;
}

}  // namespace

bool Field::isStoredAs(FieldType type, const QVariant& value)
{
    // An invalid QVariant counts as stored for every field type.
    if (!value.isValid())
        return true;
    if (value.typeId() != storedTypeId(type))
        return false;
    // Read in place: toDate() would go through the general conversion.
    return type != FieldType::Date || static_cast<const QDate*>(value.constData())->isValid();
}

std::optional<QVariant> Field::convert(FieldType type, const QVariant& value)
{
    if (value.isNull())
        return QVariant();
    if (isStoredAs(type, value))
        return value;  // already stored as the field keeps it
    if (type == FieldType::Text)
        return QVariant(toText(value));
    // Comes after the Text case, so a blank string in a text field stays as it is, while numeric,
    // boolean and date fields take blank input as NULL.
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QVariant();
    switch (type) {
    case FieldType::Integer:
        return toInteger(value);
    case FieldType::Float:
        return toFloat(value);
    case FieldType::Boolean:
        return toBoolean(value);
    case FieldType::Date:
        return toDate(value);
    case FieldType::Text:
        break;
    }
    return std::nullopt;
}

QVariant Field::value() const
{
    // A computed field without a calculator reads as NULL.
    if (isComputed())
        return calculator_ ? calculator_(*dataset_) : QVariant();
    return dataset_->currentValue(index_);
}

void Field::setValue(const QVariant& value)
{
    dataset_->setFieldValue(*this, value);
}

QVariant Field::oldValue() const
{
    // A computed field has no posted copy, so its current computation stands in for it.
    if (isComputed())
        return value();
    return dataset_->postedValue(index_);
}

qint64 Field::asInteger() const
{
    const auto v = convert(FieldType::Integer, value());
    // The accessors give 0, 0.0, false or an invalid date both for NULL and for values that do not
    // convert; "abc" read through asInteger gives 0.
    return v && !v->isNull() ? v->toLongLong() : 0;
}

double Field::asFloat() const
{
    const auto v = convert(FieldType::Float, value());
    return v && !v->isNull() ? v->toDouble() : 0.0;
}

bool Field::asBoolean() const
{
    const auto v = convert(FieldType::Boolean, value());
    return v && !v->isNull() && v->toBool();
}

QDate Field::asDate() const
{
    const auto v = convert(FieldType::Date, value());
    return v && !v->isNull() ? v->toDate() : QDate();
}

QString Field::asString() const
{
    // Bools come out as "True" or "False" and dates as ISO text.
    return toText(value());
}
