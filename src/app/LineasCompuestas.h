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
#include <vector>

class QPainter;
class QRect;

class TLineasCompuestas {
public:
    // False for what only drawText handles: tabs, carriage returns, length
    // variants, right-to-left text, decorated fonts.
    static bool Admite(const QString& texto, const QFont& fuente, Qt::LayoutDirection direccion);

    // In the painter's font and pen; the text must be admitted. With
    // `visible`, only the lines that may touch it are drawn (the painter
    // clips the rest of them anyway).
    void Pintar(QPainter& pintor, const QRect& area, const QString& texto, const QRect& visible = QRect());

    // How far down `area` the text reaches when drawn in `fuente`: where a
    // line added below it would start.
    int Alto(const QFont& fuente, const QRect& area, const QString& texto);

private:
    struct TRenglon {
        QTextLine linea;
        qreal y;
    };
    // The text's lines in place, and the height they take.
    qreal Disponer(const QFont& fuente, const QRect& area, const QString& texto, std::vector<TRenglon>& renglones);
    QTextLayout& compuesta(const QString& linea, const QFont& fuente, qreal ancho);

    QFont fuente_;
    qreal ancho_ = -1;
    std::unordered_map<QString, std::unique_ptr<QTextLayout>> lineas_;
};
