#pragma once
// A read-only grid over a dataset: a table view of DatasetTableModel, an
// optional footer row with the column summaries, rows listed in a marked-row
// list painted red with white text, and the dataset's cursor following the
// selected row (and the other way round).

#include "dataset_table_model.h"

#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

class QTableView;

// Paints the rows whose index (decimal text, 0-based in the dataset's
// visible order) is in the list with a red brush and a white font.
class MarkedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    MarkedRowDelegate(const QStringList* marked, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QStringList* marked_;
};

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // The table view, with the model in it.
    QTableView* table() const
    {
        attachModel();
        return table_;
    }
    // The same table for its looks only (header, names, fonts), without
    // handing it the model yet.
    QTableView* tableWidget() const
    {
        ensureTable();
        return table_;
    }
    // Looks the table takes whenever it is made.
    void setStretchLastColumn(bool stretch);
    void setTableName(const QString& name);
    // Paints the rows again (the marked ones changed); a table not made yet
    // will paint them as they are.
    void updateRows();
    DatasetTableModel* model() const { return model_; }
    void setDataSource(DataSource* source);
    void setColumns(const QVector<DatasetTableModel::Column>& columns, const QList<int>& widths);

    bool isFooterVisible() const { return footerVisible_; }
    void setFooterVisible(bool visible);
    QString footerText(int column) const { return model_->summaryText(column); }

    // Record indexes (decimal text) of the rows painted red; filled in place.
    QStringList& markedRows() { return marked_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    class Footer;
    class Table;
    void layOut();
    void followDataset();
    // The table is made, and takes the model, when the grid is first
    // painted, focused or asked for: a long form holds many grids that are
    // never scrolled into view, and a table view costs its two headers,
    // scroll bars and viewports (some 30 KB), a model inside it the header
    // sections, selection model and some forty connections.
    void ensureTable() const;
    void attachModel() const;

    QTableView* table_;
    DatasetTableModel* model_;
    Footer* footer_;
    QStringList marked_;
    QList<int> widths_;  // column widths the table takes with the model
    QString tableName_;
    bool stretchLastColumn_ = false;
    bool footerVisible_ = false;
    bool following_ = false;
    mutable bool attached_ = false;
};
