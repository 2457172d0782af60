/*
 * Presents the rows of a data source's dataset as a flat list model: each row gives a display text
 * from the list field, and a key from the key field under Qt::UserRole. Nothing is cached. Every
 * call looks the field up by name and reads the dataset directly, so a missing or closed dataset
 * gives zero rows and empty values. The model resets whenever the source's data may differ as a
 * whole, and shared() hands out one model per source and field pair.
 */
#include "lookup_list_model.h"

#include "data_source.h"
#include "mem_dataset.h"

LookupListModel::LookupListModel(DataSource* source, QString keyField, QString listField, QObject* parent)
    : QAbstractListModel(parent), source_(source), keyField_(std::move(keyField)), listField_(std::move(listField))
{
    if (source_) {
        auto reset = [this] {
            beginResetModel();
            endResetModel();
        };
        connect(source_, &DataSource::activeChanged, this, reset);
        // Only notifications with no field reset the list, such as an open, load or scroll; an
        // edit of one field in the current row leaves it as it is.
        connect(source_, &DataSource::dataChanged, this, [reset](Field* field) {
            if (!field)
                reset();
        });
    }
}

LookupListModel* LookupListModel::shared(DataSource* source, const QString& keyField, const QString& listField,
                                         QObject* owner)
{
    if (!source)
        return new LookupListModel(nullptr, keyField, listField, owner);
    // Searched among direct children only, which is where the call below parents new lists, so a
    // second call with the same two names returns the first list.
    for (auto* list : source->findChildren<LookupListModel*>(Qt::FindDirectChildrenOnly)) {
        if (list->keyField_ == keyField && list->listField_ == listField)
            return list;
    }
    return new LookupListModel(source, keyField, listField, source);
}

int LookupListModel::fieldIndex(const QString& name) const
{
    MemDataset* d = source_ ? source_->dataset() : nullptr;
    // Gives -1 without an active dataset or without a field of that name; keyAt, textAt and
    // rowOfKey then return empty values or -1.
    if (!d || !d->isActive())
        return -1;
    Field* f = d->findField(name);
    return f ? f->index() : -1;
}

int LookupListModel::rowCount(const QModelIndex& parent) const
{
    MemDataset* d = source_ ? source_->dataset() : nullptr;
    return parent.isValid() || !d || !d->isActive() ? 0 : d->recordCount();
}

QVariant LookupListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return textAt(index.row());
    if (role == Qt::UserRole)
        return keyAt(index.row());
    return {};
}

QVariant LookupListModel::keyAt(int row) const
{
    const int f = fieldIndex(keyField_);
    // rowCount() is 0 while the dataset is inactive, so the row bounds reject every row then.
    return f < 0 || row < 0 || row >= rowCount() ? QVariant() : source_->dataset()->valueAt(row, f);
}

QString LookupListModel::textAt(int row) const
{
    const int f = fieldIndex(listField_);
    return f < 0 || row < 0 || row >= rowCount() ? QString() : source_->dataset()->valueAt(row, f).toString();
}

int LookupListModel::rowOfKey(const QVariant& key) const
{
    const int f = fieldIndex(keyField_);
    if (f < 0 || key.isNull())
        return -1;
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r) {
        const QVariant v = source_->dataset()->valueAt(r, f);
        // Keys are compared as text, so an integer key 7 matches a stored "7"; a NULL stored value
        // never matches, and the first matching row wins.
        if (!v.isNull() && v.toString() == key.toString())
            return r;
    }
    return -1;
}
