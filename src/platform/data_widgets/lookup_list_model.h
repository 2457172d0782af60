#pragma once
// The rows of a lookup dataset as a list of shown texts, each standing for
// a key: what a lookup combo box offers and how it finds the entry of a key.

#include <QAbstractListModel>
#include <QPointer>
#include <QString>

#include "data_source.h"

class LookupListModel : public QAbstractListModel {
    Q_OBJECT
public:
    LookupListModel(DataSource* source, QString keyField, QString listField, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    QVariant keyAt(int row) const;
    QString textAt(int row) const;
    // The row whose key equals the value; -1 when none (or NULL).
    int rowOfKey(const QVariant& key) const;

private:
    int fieldIndex(const QString& name) const;

    QPointer<DataSource> source_;
    QString keyField_;
    QString listField_;
};
