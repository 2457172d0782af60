/*
 * Ties one dataset to its observers: the dataset reports each change through deliver(), which fans
 * it out as notified() plus one specific signal, and controls call edit() before writing a value.
 */
#include "data_source.h"

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    // Detaches the dataset from this source before it goes.
    setDataset(nullptr);
}

void DataSource::setDataset(MemDataset* dataset)
{
    if (dataset_ == dataset)
        return;
    if (dataset_)
        dataset_->detach(this);
    dataset_ = dataset;
    if (dataset_)
        dataset_->attach(this);
    // Every change of dataset, including to nullptr, is reported as an open or close, so bound
    // controls reread the row.
    deliver(DataNotification::ActiveChanged, nullptr);
}

bool DataSource::edit()
{
    if (!dataset_ || !dataset_->isActive())
        return false;
    // With autoEdit off, a browsing dataset stays browsing and edit() returns false, so controls
    // do not write.
    if (!dataset_->isEditing() && autoEdit_)
        dataset_->edit();
    return dataset_->isEditing();
}

MemDataset::State DataSource::state() const
{
    return dataset_ ? dataset_->state() : MemDataset::State::Inactive;
}

void DataSource::deliver(DataNotification what, Field* field)
{
    // A disabled source emits nothing at all, whatever the notification.
    if (!enabled_)
        return;
    emit notified(what, field);
    switch (what) {
    case DataNotification::ActiveChanged:
        emit activeChanged(dataset_ && dataset_->isActive());
        emit dataChanged(nullptr);
        break;
    case DataNotification::StateChanged:
        emit stateChanged();
        break;
    case DataNotification::DatasetChanged:
    case DataNotification::Scrolled:
        emit dataChanged(nullptr);
        break;
    case DataNotification::FieldChanged:
        emit dataChanged(field);
        break;
    case DataNotification::UpdateData:
        emit updateData();
        break;
    }
}
