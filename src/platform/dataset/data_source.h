#pragma once
// The link between a dataset and whatever shows or follows it: data-aware
// controls, grids, the form engine and detail datasets. A control binds to a
// DataSource, never to the dataset itself, and learns of changes through the
// signals below (they are held back while the dataset's controls are
// disabled; opening and closing always come through).

#include "mem_dataset.h"

#include <QObject>
#include <QPointer>

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    MemDataset* dataset() const { return dataset_; }
    void setDataset(MemDataset* dataset);

    // A disabled source passes nothing on.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // With automatic edit on, edit() puts a browsing dataset in Edit state.
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
    // For controls about to change a value: true when the dataset is (now)
    // editing or inserting.
    bool edit();

    MemDataset::State state() const;

signals:
    // Every notification, for observers that want them all (detail datasets).
    void notified(DataNotification what, Field* field);
    void activeChanged(bool active);
    void stateChanged();
    // The current row changed: field is the one field that changed, or
    // nullptr when the whole row may differ (scroll, load, post, cancel).
    void dataChanged(Field* field);
    // About to post: controls write their pending input into the fields.
    void updateData();

private:
    friend class MemDataset;
    void deliver(DataNotification what, Field* field);

    QPointer<MemDataset> dataset_;
    bool enabled_ = true;
    bool autoEdit_ = true;
};
