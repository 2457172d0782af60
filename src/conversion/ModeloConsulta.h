#pragma once
// A read-only table model over the rows of a memory query, for the grids of
// the conversion's dialogs and wizard pages: one column per field, the
// query's own row order, values as the query holds them. It follows the
// query through its data source (reloads, posts, deletes, filters) and
// reports the query's current row, so that a view can keep its selection on
// it. Row colours come from an optional painter.

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class DataSource;
class MemDataset;

struct TColumnaModelo {
    QString titulo;
    QString campo;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
};

class TModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    TModeloConsulta(DataSource& fuente, std::vector<TColumnaModelo> columnas, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    MemDataset* consulta() const;
    int columnaDeCampo(const QString& campo) const;  // -1 when not shown
    // The value of a field of any row, shown or not.
    QVariant valor(int fila, const QString& campo) const;

    // Colours of a row's cells (foreground, background); invalid for the
    // defaults. Set by grids that paint marks.
    std::function<QVariant(int fila, int rol)> Pintor;

signals:
    // The query moved to another row (-1 when empty).
    void filaActualCambiada(int fila);

private:
    void recargar();

    QPointer<DataSource> fuente_;
    std::vector<TColumnaModelo> columnas_;
};
