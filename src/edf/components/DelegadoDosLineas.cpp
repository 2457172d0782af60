/*
 * Draws and sizes tree cells whose text wraps to at most kLineasMaximas lines. Lineas breaks the
 * text with QTextLayout and elides whatever does not fit in the last allowed line. sizeHint and
 * paint both call Lineas with the width left for text, so the row height reserved matches the
 * number of lines drawn. The style still paints background, selection, focus and icon, and paint
 * draws only the text lines over them.
 */
#include "DelegadoDosLineas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTreeView>

namespace {

// Taken off both sides of the text width in AnchoTexto and of the text area in paint.
constexpr int kMargenTexto = 3;  // each side, as the style leaves it

}  // namespace

QStringList TDelegadoDosLineas::Lineas(const QString& texto, const QFont& fuente, int ancho)
{
    QStringList lineas;
    // Empty text or no width gives one line holding the text as it is, so sizeHint still reserves
    // one line.
    if (texto.isEmpty() || ancho <= 0)
        return {texto};
    QTextLayout disposicion(texto, fuente);
    QTextOption opcion;
    // Breaks at word boundaries, and inside a word only when that word alone is wider than the
    // line.
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposicion.setTextOption(opcion);
    disposicion.beginLayout();
    for (QTextLine linea = disposicion.createLine(); linea.isValid(); linea = disposicion.createLine()) {
        linea.setLineWidth(ancho);
        // With two lines allowed, this is true once one line is stored, so the second line takes
        // everything left. simplified() turns newlines and runs of spaces into single spaces
        // before eliding.
        if (lineas.size() == kLineasMaximas - 1) {
            // The last line allowed takes the rest, cut with an ellipsis.
            const QString resto = texto.mid(linea.textStart()).simplified();
            lineas << QFontMetrics(fuente).elidedText(resto, Qt::ElideRight, ancho);
            break;
        }
        // trimmed() drops the spaces left at the break.
        lineas << texto.mid(linea.textStart(), linea.textLength()).trimmed();
    }
    // Reached after the break as well, so the layout is always closed.
    disposicion.endLayout();
    return lineas;
}

int TDelegadoDosLineas::AnchoTexto(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    // Without a tree view as parent, the width given in the option is used.
    int ancho = opcion.rect.width();
    if (auto* vista = qobject_cast<const QTreeView*>(parent())) {
        ancho = vista->columnWidth(indice.column());
        if (indice.column() == 0) {
            int nivel = 0;
            for (QModelIndex p = indice.parent(); p.isValid(); p = p.parent())
                ++nivel;
            // Example: indentation 20, an item with two ancestors and a decorated root lose 20 ×
            // (2 + 1) = 60 pixels.
            ancho -= vista->indentation() * (nivel + (vista->rootIsDecorated() ? 1 : 0));
        }
    }
    // The icon takes its width plus a margin on each side.
    if (!opcion.icon.isNull() || indice.data(Qt::DecorationRole).isValid())
        ancho -= opcion.decorationSize.width() + 2 * kMargenTexto;
    return ancho - 2 * kMargenTexto;
}

QSize TDelegadoDosLineas::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    QStyleOptionViewItem o = opcion;
    initStyleOption(&o, indice);
    // The style's own hint supplies the width and a minimum height.
    const QSize base = QStyledItemDelegate::sizeHint(opcion, indice);
    const int lineas = static_cast<int>(Lineas(o.text, o.font, AnchoTexto(o, indice)).size());
    const int alto = lineas * QFontMetrics(o.font).lineSpacing() + 2 * kMargenTexto;
    // Example: two lines at a line spacing of 16 give 2 × 16 + 6 = 38, unless the style's height
    // or the icon's height plus 4 is larger.
    return {base.width(), std::max({base.height(), alto, o.decorationSize.height() + 4})};
}

void TDelegadoDosLineas::paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const
{
    QStyleOptionViewItem o = opcion;
    initStyleOption(&o, indice);
    QStyle* estilo = o.widget ? o.widget->style() : QApplication::style();
    const QRect area = estilo->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget)
                           .adjusted(kMargenTexto, 0, -kMargenTexto, 0);
    const QString texto = o.text;
    // The style draws background, selection, focus and icon; the text is ours.
    o.text.clear();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, pintor, o.widget);

    const QStringList lineas = Lineas(texto, o.font, area.width());
    const int altoLinea = QFontMetrics(o.font).lineSpacing();
    const int alto = static_cast<int>(lineas.size()) * altoLinea;
    const bool elegido = o.state & QStyle::State_Selected;
    pintor->save();
    pintor->setFont(o.font);
    // Selected rows use the highlighted text colour so the text stays readable on the selection.
    pintor->setPen(o.palette.color(QPalette::Normal, elegido ? QPalette::HighlightedText : QPalette::Text));
    // The block of lines is centred vertically, and it starts at the top when it is taller than
    // the area.
    int y = area.top() + std::max(0, (area.height() - alto) / 2);
    for (const QString& linea : lineas) {
        pintor->drawText(QRect(area.left(), y, area.width(), altoLinea), Qt::AlignLeft | Qt::AlignVCenter, linea);
        y += altoLinea;
    }
    pintor->restore();
}
