#pragma once
// Plain text drawn as QPainter::drawText(rect, Qt::AlignLeft | Qt::AlignTop |
// Qt::TextWordWrap, text) draws it, pixel for pixel, with each line of the
// text laid out once and kept: a text drawn again and again, or one that
// grows by lines (the splash's list of steps, drawn twice for its shadow),
// lays out only its new lines.

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

class QPainter;
class QRect;

class TLineasCompuestas {
public:
    // False for what only drawText handles: tabs, carriage returns, length
    // variants, right-to-left text, decorated fonts.
    static bool Admite(const QString& texto, const QFont& fuente, Qt::LayoutDirection direccion);

    // In the painter's font and pen; the text must be admitted.
    void Pintar(QPainter& pintor, const QRect& area, const QString& texto);

private:
    QTextLayout& compuesta(const QString& linea, const QFont& fuente, qreal ancho);

    QFont fuente_;
    qreal ancho_ = -1;
    std::unordered_map<QString, std::unique_ptr<QTextLayout>> lineas_;
};
