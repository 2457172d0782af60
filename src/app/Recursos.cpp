#include "Recursos.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

namespace Recursos {

QPixmap Imagen(const QString& recurso, QSize tamanio)
{
    const qreal escala = qApp ? qApp->devicePixelRatio() : 1.0;
    QImageReader lector(recurso);
    lector.setScaledSize(tamanio * escala);
    QPixmap imagen = QPixmap::fromImage(lector.read());
    if (imagen.isNull()) {  // the SVG reader is missing: an empty picture of the right size
        imagen = QPixmap(tamanio * escala);
        imagen.fill(Qt::transparent);
    }
    imagen.setDevicePixelRatio(escala);
    return imagen;
}

QIcon Icono(const QString& recurso)
{
    // The SVG icon engine draws each size when it is first asked for: a
    // window icon or a tree's node costs nothing until it is painted.
    return QIcon(recurso);
}

}  // namespace Recursos

TBandaTitulo::TBandaTitulo(const QString& titulo, const QString& icono, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlTitulo"));
    auto* disposicion = new QHBoxLayout(this);
    disposicion->setContentsMargins(12, 8, 12, 8);
    auto* etiqueta = new QLabel(titulo, this);
    etiqueta->setObjectName(QStringLiteral("lblTitulo"));
    QFont fuente = etiqueta->font();
    fuente.setBold(true);
    fuente.setPointSizeF(fuente.pointSizeF() + 1);
    etiqueta->setFont(fuente);
    // The band is always white: its text stays dark on any desktop theme.
    QPalette colores = etiqueta->palette();
    colores.setColor(QPalette::WindowText, Qt::black);
    etiqueta->setPalette(colores);
    etiqueta->setWordWrap(true);
    disposicion->addWidget(etiqueta, 1);
    auto* imagen = new QLabel(this);
    imagen->setPixmap(Recursos::Imagen(icono, QSize(32, 32)));
    disposicion->addWidget(imagen);
}

void TBandaTitulo::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), Qt::white);
    pintor.setPen(QColor(0xa0, 0xa0, 0xa0));
    pintor.drawLine(rect().bottomLeft(), rect().bottomRight());
}
