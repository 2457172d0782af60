#include "data_grid.h"

#include "data_source.h"
#include "mem_dataset.h"

#include <QFocusEvent>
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
        if (!grid_->table_)
            return;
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

// The grid's table: taking the focus hands it the model first, so that the
// keys typed into it move over rows.
class DataGrid::Table : public QTableView {
public:
    explicit Table(DataGrid* grid) : QTableView(grid), grid_(grid) {}

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        grid_->attachModel();
        QTableView::focusInEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        grid_->attachModel();  // normally done already, when the grid was painted
        QTableView::paintEvent(event);
    }

private:
    DataGrid* grid_;
};

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), table_(nullptr), model_(new DatasetTableModel(this)), footer_(nullptr)
{
    // Until it has its table the grid takes the focus itself, at the table's
    // place in the Tab order, and hands it on.
    setFocusPolicy(Qt::StrongFocus);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (footer_)
            footer_->update();
        followDataset();
    });
}

void DataGrid::ensureTable() const
{
    if (table_)
        return;
    auto* self = const_cast<DataGrid*>(this);
    auto* table = new Table(self);
    self->table_ = table;
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    table->horizontalHeader()->setStretchLastSection(stretchLastColumn_);
    table->setTextElideMode(Qt::ElideRight);
    table->setWordWrap(false);
    table->setAccessibleName(tableName_);
    if (footer_)
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    // The table goes where the grid stood in the Tab order; with the proxy
    // set, Tab and Shift+Tab pass over the grid to its table.
    // (The policy first: a widget with a proxy hands its policy to it.)
    QWidget::setTabOrder(self, table);
    self->setFocusPolicy(Qt::NoFocus);
    self->setFocusProxy(table);
    self->layOut();
    // Made under a hidden grid, it shows with it; under a shown one, now.
    if (isVisible())
        table->show();
}

void DataGrid::setStretchLastColumn(bool stretch)
{
    stretchLastColumn_ = stretch;
    if (table_)
        table_->horizontalHeader()->setStretchLastSection(stretch);
}

void DataGrid::setTableName(const QString& name)
{
    tableName_ = name;
    if (table_ && table_->accessibleName() != name)
        table_->setAccessibleName(name);
}

void DataGrid::updateRows()
{
    if (table_)
        table_->viewport()->update();
}

void DataGrid::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    ensureTable();
    table_->setFocus(event->reason());
}

void DataGrid::attachModel() const
{
    if (attached_)
        return;
    ensureTable();
    attached_ = true;
    auto* self = const_cast<DataGrid*>(this);
    table_->setItemDelegate(new MarkedRowDelegate(&marked_, self));
    // Rows as high as the grid's font (set by now) needs.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setModel(model_);
    for (int c = 0; c < widths_.size() && c < model_->columnCount(); ++c)
        table_->setColumnWidth(c, widths_[c]);
    // The header and viewport take their places now, not at the next
    // round of the event loop: this may be the grid's first paint.
    table_->doItemsLayout();
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, self,
            [self](const QModelIndex& current) {
                MemDataset* d = self->model_->dataset();
                if (self->following_ || !d || !d->isActive() || !current.isValid() || d->recNo() == current.row())
                    return;
                d->moveTo(current.row());
            });
    self->followDataset();
}

void DataGrid::paintEvent(QPaintEvent* event)
{
    // The grid is painted before its children: its table is made now, and
    // paints with its model in this same pass.
    attachModel();
    QWidget::paintEvent(event);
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
    widths_ = widths;
    if (attached_) {
        for (int c = 0; c < widths.size() && c < columns.size(); ++c)
            table_->setColumnWidth(c, widths[c]);
    }
    if (footer_)
        footer_->update();
}

void DataGrid::setFooterVisible(bool visible)
{
    footerVisible_ = visible;
    // The footer is made the first time it is shown: most grids have none.
    if (visible && !footer_) {
        footer_ = new Footer(this);
        if (table_)
            connect(table_->horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    }
    if (footer_)
        footer_->setVisible(visible);
    layOut();
}

void DataGrid::followDataset()
{
    MemDataset* d = model_->dataset();
    if (!attached_)
        return;  // the table follows when it takes the model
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
    if (table_)
        table_->setGeometry(0, 0, width(), std::max(0, height() - footerHeight));
    if (footer_)
        footer_->setGeometry(0, height() - footerHeight, width(), footerHeight);
}
