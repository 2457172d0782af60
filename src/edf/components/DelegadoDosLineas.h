#pragma once
// Cells of the explorer tree: the text wraps to at most two lines, the row
// grows to fit them, and text that does not fit ends in an ellipsis.

#include <QStyledItemDelegate>

class TDelegadoDosLineas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kLineasMaximas = 2;

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;

    // The lines `texto` takes at `ancho` pixels in `fuente`, the last one
    // elided when more would be needed.
    static QStringList Lineas(const QString& texto, const QFont& fuente, int ancho);

private:
    // Width left for the text of the cell.
    int AnchoTexto(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const;
};
