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

    // The list of `source` over these two fields that every combo box over
    // them shares (a list per combo box costs its signal connections a
    // second time): a child of the source, living as long as it. Without a
    // source, a list of no rows owned by `owner`.
    static LookupListModel* shared(DataSource* source, const QString& keyField, const QString& listField,
                                   QObject* owner);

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
