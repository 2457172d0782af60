#include "data_grid.h"

#include "data_source.h"
#include "mem_dataset.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

MarkedRowDelegate::MarkedRowDelegate(const QStringList* marked, QObject* parent)
    : QStyledItemDelegate(parent), marked_(marked)
{
}

void MarkedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!marked_->contains(QString::number(index.row()))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem marked(option);
    initStyleOption(&marked, index);
    painter->fillRect(option.rect, Qt::red);
    marked.backgroundBrush = QBrush(Qt::red);
    marked.palette.setColor(QPalette::Text, Qt::white);
    marked.palette.setColor(QPalette::HighlightedText, Qt::white);
    marked.palette.setColor(QPalette::Highlight, Qt::red);
    QStyledItemDelegate::paint(painter, marked, index);
}

// The footer: one summary per column, drawn under the column it sums.
class DataGrid::Footer : public QWidget {
public:
    explicit Footer(DataGrid* grid) : QWidget(grid), grid_(grid) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xEC, 0xE9, 0xD8));
        p.setPen(QColor(0xAC, 0xA8, 0x99));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::WindowText));
        QHeaderView* header = grid_->table_->horizontalHeader();
        const int x0 = grid_->table_->verticalHeader()->isVisible() ? grid_->table_->verticalHeader()->width() : 0;
        for (int c = 0; c < grid_->model_->columnCount(); ++c) {
            const QString text = grid_->model_->summaryText(c);
            if (text.isEmpty())
                continue;
            const int x = x0 + header->sectionViewportPosition(c) + grid_->table_->frameWidth();
            p.drawText(QRect(x + 3, 0, header->sectionSize(c) - 6, height()), Qt::AlignRight | Qt::AlignVCenter,
                       text);
        }
    }

private:
    DataGrid* grid_;
};

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), table_(new QTableView(this)), model_(new DatasetTableModel(this)), footer_(nullptr)
{
    table_->setModel(model_);
    table_->setItemDelegate(new MarkedRowDelegate(&marked_, this));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    table_->setTextElideMode(Qt::ElideRight);
    table_->setWordWrap(false);
    setFocusProxy(table_);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (footer_)
            footer_->update();
        followDataset();
    });
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                MemDataset* d = model_->dataset();
                if (following_ || !d || !d->isActive() || !current.isValid() || d->recNo() == current.row())
                    return;
                d->moveTo(current.row());
            });
}

void DataGrid::setDataSource(DataSource* source)
{
    if (model_->dataSource())
        model_->dataSource()->disconnect(this);
    model_->setDataSource(source);
    if (source)
        connect(source, &DataSource::dataChanged, this, [this](Field*) { followDataset(); });
}

void DataGrid::setColumns(const QVector<DatasetTableModel::Column>& columns, const QList<int>& widths)
{
    model_->setColumns(columns);
    for (int c = 0; c < widths.size() && c < columns.size(); ++c)
        table_->setColumnWidth(c, widths[c]);
    if (footer_)
        footer_->update();
}

void DataGrid::setFooterVisible(bool visible)
{
    footerVisible_ = visible;
    // The footer is made the first time it is shown: most grids have none.
    if (visible && !footer_) {
        footer_ = new Footer(this);
        connect(table_->horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    }
    if (footer_)
        footer_->setVisible(visible);
    layOut();
}

void DataGrid::followDataset()
{
    MemDataset* d = model_->dataset();
    if (!d || !d->isActive() || d->recNo() < 0)
        return;
    following_ = true;
    table_->selectRow(d->recNo());
    following_ = false;
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void DataGrid::layOut()
{
    const int footerHeight = footerVisible_ ? fontMetrics().height() + 6 : 0;
    table_->setGeometry(0, 0, width(), std::max(0, height() - footerHeight));
    if (footer_)
        footer_->setGeometry(0, height() - footerHeight, width(), footerHeight);
}
