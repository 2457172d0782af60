/*
 * A read-only Qt table model that reads every cell straight from the data source's current memory
 * dataset instead of caching rows. The data source's notifications drive it: activation or dataset
 * changes reset the model, scrolling re-emits the current row, and field or state changes repaint
 * every cell. Columns are fixed at construction, and each one maps to a field looked up by name.
 * The optional Pintor callback supplies row colours, and CheckStateRole turns Boolean fields into
 * check boxes.
 */
#include "ModeloConsulta.h"

#include "data_source.h"
#include "mem_dataset.h"

#include <QDate>

TModeloConsulta::TModeloConsulta(DataSource& fuente, std::vector<TColumnaModelo> columnas, QObject* parent)
    : QAbstractTableModel(parent), fuente_(&fuente), columnas_(std::move(columnas))
{
    // Run once before connecting, so a view attached right away already sees the dataset's current
    // rows and current row.
    recargar();
    // The lambda uses this model as its context, so the connection ends when the model is
    // destroyed.
    connect(&fuente, &DataSource::notified, this, [this](DataNotification que, Field*) {
        switch (que) {
        case DataNotification::ActiveChanged:
        case DataNotification::DatasetChanged:
            recargar();
            break;
        case DataNotification::Scrolled:
            emit filaActualCambiada(consulta() ? consulta()->recNo() : -1);
            break;
        case DataNotification::FieldChanged:
        case DataNotification::StateChanged:
            // With zero rows, index(rowCount() - 1, ...) would build an invalid index, so an empty
            // table signals nothing.
            if (rowCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
            break;
        default:
            break;
        }
    });
}

MemDataset* TModeloConsulta::consulta() const
{
    // fuente_ is a QPointer, so once the data source is destroyed this returns nullptr and the
    // model reports no rows.
    return fuente_ ? fuente_->dataset() : nullptr;
}

void TModeloConsulta::recargar()
{
    // Nothing changes between begin and end because no data is cached. The reset only makes views
    // ask rowCount and data again.
    beginResetModel();
    endResetModel();
    emit filaActualCambiada(consulta() && consulta()->isActive() ? consulta()->recNo() : -1);
}

int TModeloConsulta::rowCount(const QModelIndex& parent) const
{
    const MemDataset* q = consulta();
    // The model is flat: any valid parent has no children. A missing or inactive dataset also
    // gives zero rows.
    return parent.isValid() || !q || !q->isActive() ? 0 : q->recordCount();
}

int TModeloConsulta::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnas_.size());
}

int TModeloConsulta::columnaDeCampo(const QString& campo) const
{
    // The first column whose field matches, ignoring case, wins.
    for (std::size_t i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QVariant TModeloConsulta::valor(int fila, const QString& campo) const
{
    MemDataset* q = consulta();
    const Field* f = q ? q->findField(campo) : nullptr;
    if (!f || fila < 0 || fila >= rowCount())
        return {};
    // The row being edited shows its pending values.
    if (fila == q->recNo() && q->isEditing())
        return f->value();
    // Outside the edited row, computed fields return an invalid value, because only stored values
    // are read by row and field index.
    return f->isComputed() ? QVariant() : q->valueAt(fila, f->index());
}

QVariant TModeloConsulta::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return {};
    const TColumnaModelo& columna = columnas_[static_cast<std::size_t>(index.column())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columna.alineacion);
    // Colours come only from Pintor when it is set. Otherwise the view's defaults apply.
    if ((role == Qt::ForegroundRole || role == Qt::BackgroundRole) && Pintor)
        return Pintor(index.row(), role);
    if (role == Qt::CheckStateRole) {
        // A Boolean column shows a check box (the review mark).
        const Field* f = consulta() ? consulta()->findField(columna.campo) : nullptr;
        if (!f || f->type() != FieldType::Boolean)
            return {};
        return valor(index.row(), columna.campo).toBool() ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::EditRole)
        return {};
    const QVariant v = valor(index.row(), columna.campo);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // A Boolean is already shown by its check box, so its text is left empty for display, tooltip
    // and edit roles.
    if (v.typeId() == QMetaType::Bool)
        return {};
    return v;
}

QVariant TModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return columnas_[static_cast<std::size_t>(section)].titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}
