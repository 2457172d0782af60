#pragma once
// The rows of a dataset as a read-only table for a grid: one column per
// named field, in the dataset's visible order, with summaries of a column
// for the grid's footer. The model follows its data source: a reload, a
// post, a delete or a filter resets it.

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QVector>

#include "data_source.h"
class MemDataset;

enum class SummaryKind { None, Sum, Min, Max, Count, Average };

// "sum", "min", "max", "cou"(nt), "ave"(rage) by their first three letters,
// any letter case; anything else is None.
SummaryKind summaryKindFromText(const QString& text);

class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString fieldName;
        QString caption;
        SummaryKind summary = SummaryKind::None;
    };

    explicit DatasetTableModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    MemDataset* dataset() const;
    void setColumns(QVector<Column> columns);
    const QVector<Column>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The footer text of a column: its summary over every row, or empty.
    QString summaryText(int column) const;
    QVariant summaryValue(int column) const;
    // The field of a column as the dataset defines it; -1 when absent.
    int fieldIndex(int column) const;

    // How a value is written in a cell or the footer.
    static QString displayText(const QVariant& value);

private:
    void reset();

    QPointer<DataSource> source_;
    QVector<Column> columns_;
};
