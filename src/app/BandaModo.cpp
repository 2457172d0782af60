#include "BandaModo.h"

#include "widget_font_family.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Resolved against the band's own font, as the painter resolves it: the
// size hint then measures with the very font the text is drawn in, and the
// two share one font engine instead of loading and hinting its glyphs twice.
QFont fuenteBanda(const QFont& base)
{
    QFont fuente(installedFontFamily(QStringLiteral("Verdana")));
    fuente.setPointSizeF(base.pointSizeF() + 1);
    fuente.setBold(true);
    return fuente.resolve(base);
}

}  // namespace

TBandaModo::TBandaModo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlTitulo"));
    setAccessibleName(QStringLiteral("Ficha abierta"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    MostrarModo(TModoFicha::Sistema, {});
}

void TBandaModo::MostrarModo(TModoFicha modo, const QString& archivo)
{
    if (modo == TModoFicha::Generada) {
        texto_ = QStringLiteral("Ficha generada - ") + QFileInfo(archivo).fileName();
        inicial_ = kVerdeInicial;
        final_ = kVerdeFinal;
    } else {
        texto_ = QStringLiteral("Ficha del Sistema");
        inicial_ = kAzulInicial;
        final_ = kAzulFinal;
    }
    setAccessibleDescription(texto_);
    update();
}

QSize TBandaModo::sizeHint() const
{
    const QFontMetrics medidas(fuenteBanda(font()));
    return {medidas.horizontalAdvance(texto_) + 24, medidas.height() + 12};
}

void TBandaModo::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    QLinearGradient degradado(rect().topLeft(), rect().bottomRight());
    degradado.setColorAt(0, inicial_);
    degradado.setColorAt(1, final_);
    pintor.fillRect(rect(), degradado);

    pintor.setFont(fuenteBanda(font()));
    const QRect texto = rect().adjusted(10, 0, -10, 0);
    const int alineacion = Qt::AlignVCenter | Qt::AlignLeft;
    pintor.setPen(QColor(0, 0, 0, 140));
    pintor.drawText(texto.translated(1, 1), alineacion, texto_);
    pintor.setPen(Qt::white);
    pintor.drawText(texto, alineacion, texto_);
}
