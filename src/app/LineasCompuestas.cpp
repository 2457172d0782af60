/*
 * TLineasCompuestas lays out plain text split at line ends, keeping one QTextLayout for each
 * distinct line in lineas_, keyed by the line's text. Disponer places the layouts' lines down the
 * area and returns the height reached. Alto only measures with it, while Pintar draws with it. The
 * cache holds for one font and width: a change in either empties it, and after each call only the
 * lines of the latest text remain.
 */
#include "LineasCompuestas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

bool TLineasCompuestas::Admite(const QString& texto, const QFont& fuente, Qt::LayoutDirection direccion)
{
    if (direccion != Qt::LeftToRight || fuente.underline() || fuente.overline() || fuente.strikeOut())
        return false;
    return std::none_of(texto.begin(), texto.end(), [](QChar c) {
        return c == u'\t' || c == u'\r' || c == u'\x9c' || c.direction() == QChar::DirR ||
               c.direction() == QChar::DirAL;
    });
}

QTextLayout& TLineasCompuestas::compuesta(const QString& linea, const QFont& fuente, qreal ancho)
{
    // operator[] inserts an empty pointer for a line not seen yet, so a layout is built only on a
    // miss.
    std::unique_ptr<QTextLayout>& compuesta = lineas_[linea];
    if (!compuesta) {
        compuesta = std::make_unique<QTextLayout>(linea, fuente);
        QTextOption opcion;
        opcion.setTextDirection(Qt::LeftToRight);
        opcion.setAlignment(Qt::AlignLeft);
        compuesta->setTextOption(opcion);
        compuesta->setCacheEnabled(true);
        compuesta->beginLayout();
        // Lines are created until the text runs out, each broken at the area's width.
        for (QTextLine renglon = compuesta->createLine(); renglon.isValid(); renglon = compuesta->createLine())
            renglon.setLineWidth(ancho);
        compuesta->endLayout();
    }
    return *compuesta;
}

qreal TLineasCompuestas::Disponer(const QFont& fuente, const QRect& area, const QString& texto,
                                  std::vector<TRenglon>& renglones)
{
    // A negative area width is clamped to zero before it reaches the cache check and the layouts.
    const qreal ancho = std::max<qreal>(0, area.width());
    if (fuente != fuente_ || ancho != ancho_) {
        lineas_.clear();
        fuente_ = fuente;
        ancho_ = ancho;
    }
    if (texto.isEmpty())
        return 0;

    // The text's lines, each broken to the width, follow one another as in
    // one layout: each starts on a whole pixel, a leading below the last;
    // lines stop once one reaches the bottom of the area.
    QStringList partes = texto.split(QLatin1Char('\n'));
    // For example, "a\nb\n" splits into "a", "b" and "", and lays out two lines. A lone "\n"
    // becomes a single empty line.
    if (partes.size() > 1 && partes.last().isEmpty())
        partes.removeLast();  // a final line end starts no line
    const qreal interlineado = QFontMetricsF(fuente).leading();
    // Starts one leading above zero, so the first line lands at y 0 once the leading is added.
    qreal alto = -interlineado;
    for (const QString& parte : partes) {
        const QTextLayout& disposicion = compuesta(parte, fuente, ancho);
        // The first line is always placed, even in an area with no height. After that, placing
        // stops once the height reaches the bottom, so the last line placed may reach past it.
        for (int i = 0; i < disposicion.lineCount() && (renglones.empty() || alto < area.height()); ++i) {
            const QTextLine linea = disposicion.lineAt(i);
            alto = std::ceil(alto + interlineado);
            renglones.push_back({linea, alto});  // a line may stand twice in the text: its place is kept apart
            alto += linea.ascent() + linea.descent();
        }
        if (alto >= area.height())
            break;
    }
    // Only the lines of this text are kept.
    for (auto it = lineas_.begin(); it != lineas_.end();)
        it = partes.contains(it->first) ? std::next(it) : lineas_.erase(it);
    return alto;
}

int TLineasCompuestas::Alto(const QFont& fuente, const QRect& area, const QString& texto)
{
    std::vector<TRenglon> renglones;
    // Rounded up, so a height of 27.2 gives 28.
    return int(std::ceil(Disponer(fuente, area, texto, renglones)));
}

void TLineasCompuestas::Pintar(QPainter& pintor, const QRect& area, const QString& texto, const QRect& visible)
{
    std::vector<TRenglon> renglones;
    const qreal alto = Disponer(pintor.font(), area, texto, renglones);
    if (renglones.empty())
        return;
    qreal anchoNatural = 0;
    for (const TRenglon& renglon : renglones)
        anchoNatural = std::max(anchoNatural, renglon.linea.naturalTextWidth());

    // Clipping is set only when the widest line's natural width or the total height goes past the
    // area. Otherwise the painter's state is not saved at all.
    const bool recortar = !QRectF(area).contains(QRectF(area.x(), area.y(), anchoNatural, alto));
    if (recortar) {
        pintor.save();
        pintor.setClipRect(area, Qt::IntersectClip);
    }
    for (const TRenglon& renglon : renglones) {
        const QPointF origen(area.x(), area.y() + renglon.y);
        // A glyph may reach a pixel past its line's box.
        const QRectF caja(origen, QSizeF(renglon.linea.naturalTextWidth(), renglon.linea.height()));
        // A line is skipped when its box, grown by two pixels on each side, misses the visible
        // rect. An invalid rect means every line is drawn.
        if (visible.isValid() && !caja.adjusted(-2, -2, 2, 2).intersects(visible))
            continue;
        renglon.linea.draw(&pintor, origen);
    }
    if (recortar)
        pintor.restore();
}
