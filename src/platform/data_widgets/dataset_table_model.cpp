/*
 * Presents the MemDataset reached through a DataSource as a flat table. Rows are the dataset's
 * records while it is active, and columns are the Column entries. Each column is mapped by field
 * name to a field index on every lookup. An activeChanged signal, or a dataChanged with a null
 * field, resets the whole model; a dataChanged naming one field does not. Cells, tooltips and
 * footer summaries all format through displayText, and a summary scans every row each time it is
 * asked.
 */
#include "dataset_table_model.h"

#include "data_source.h"
#include "mem_dataset.h"

#include <QDate>
#include <QLocale>

SummaryKind summaryKindFromText(const QString& text)
{
    // Only the first three letters count, lowercased: "Summary", "SUM" and "sumatoria" all give
    // Sum, and text shorter than three letters gives None.
    const QString key = text.left(3).toLower();
    if (key == u"sum")
        return SummaryKind::Sum;
    if (key == u"min")
        return SummaryKind::Min;
    if (key == u"max")
        return SummaryKind::Max;
    if (key == u"cou")
        return SummaryKind::Count;
    if (key == u"ave")
        return SummaryKind::Average;
    return SummaryKind::None;
}

DatasetTableModel::DatasetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetTableModel::setDataSource(DataSource* source)
{
    // Disconnecting first keeps the previous source from resetting this model after the switch.
    if (source_)
        source_->disconnect(this);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::activeChanged, this, &DatasetTableModel::reset);
        connect(source_, &DataSource::dataChanged, this, [this](Field* field) {
            if (!field)
                reset();
        });
    }
    // The reset also runs when source is null, so attached views drop the old rows.
    reset();
}

MemDataset* DatasetTableModel::dataset() const
{
    return source_ ? source_->dataset() : nullptr;
}

void DatasetTableModel::setColumns(QVector<Column> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

void DatasetTableModel::reset()
{
    // An empty reset makes every view ask rowCount and data again from the dataset.
    beginResetModel();
    endResetModel();
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const
{
    MemDataset* d = dataset();
    // A missing source or an inactive dataset gives zero rows, and child indexes have none, as in
    // any flat table.
    return parent.isValid() || !d || !d->isActive() ? 0 : d->recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int DatasetTableModel::fieldIndex(int column) const
{
    MemDataset* d = dataset();
    if (!d || column < 0 || column >= columns_.size())
        return -1;
    // The field is found by name on each call, so a column whose field the dataset lacks gives -1,
    // and then blank cells and no summary.
    Field* f = d->findField(columns_[column].fieldName);
    return f ? f->index() : -1;
}

QString DatasetTableModel::displayText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    // Doubles use the current locale with two decimals; for example, 1234.5 reads 1,234.50 under
    // an English locale.
    case QMetaType::Double: return QLocale().toString(value.toDouble(), 'f', 2);
    default: return value.toString();
    }
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int f = fieldIndex(index.column());
    if (f < 0)
        return {};
    // The view's row number is passed straight to valueAt as the record position, matching
    // rowCount's use of recordCount.
    const QVariant value = dataset()->valueAt(index.row(), f);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return displayText(value);
    if (role == Qt::TextAlignmentRole) {
        const FieldType type = dataset()->field(f).type();
        // Integer and float fields align right; every other type aligns left.
        const bool numeric = type == FieldType::Integer || type == FieldType::Float;
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant DatasetTableModel::summaryValue(int column) const
{
    const int f = fieldIndex(column);
    if (f < 0)
        return {};
    const SummaryKind kind = columns_[column].summary;
    if (kind == SummaryKind::None)
        return {};
    // rowCount() uses the root parent, so it is 0 for an inactive dataset, and the summary then
    // has a count of 0.
    const int rows = rowCount();
    int count = 0;
    double sum = 0;
    QVariant lowest, highest;
    for (int r = 0; r < rows; ++r) {
        const QVariant v = dataset()->valueAt(r, f);
        // Null cells are skipped for every kind, so Count counts non-null values and Average
        // divides by them: for 2, null and 4, count is 2, sum is 6 and the average is 3.
        if (v.isNull())
            continue;
        ++count;
        // A value that cannot convert to double adds nothing to the sum, yet still counts and
        // still takes part in Min and Max.
        if (v.canConvert<double>())
            sum += v.toDouble();
        // QVariant::compare orders values of comparable types; an unordered result leaves lowest
        // and highest as they were.
        if (lowest.isNull() || QVariant::compare(v, lowest) == QPartialOrdering::Less)
            lowest = v;
        if (highest.isNull() || QVariant::compare(v, highest) == QPartialOrdering::Greater)
            highest = v;
    }
    switch (kind) {
    case SummaryKind::Sum: return sum;
    case SummaryKind::Min: return lowest;
    case SummaryKind::Max: return highest;
    case SummaryKind::Count: return count;
    // With no non-null rows, Average is null and the footer text is empty.
    case SummaryKind::Average: return count ? QVariant(sum / count) : QVariant();
    case SummaryKind::None: break;
    }
    return {};
}

QString DatasetTableModel::summaryText(int column) const
{
    const QVariant value = summaryValue(column);
    // Every double summary, averages and double minimums included, comes here: 6.0 prints as 6,
    // while 2.5 goes to displayText and gets two locale decimals.
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Whole sums read as whole numbers.
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
    }
    return displayText(value);
}
