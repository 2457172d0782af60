/*
 * Turns the program's SVG resources into pictures sized for the screen's device-pixel ratio.
 * Imagen draws each time. ImagenGuardada first asks the DibujosGuardados cache for pixels of the
 * exact size, and draws and stores them only on a miss. ParteGuardada reads back one rectangle of
 * a stored picture. When drawing yields nothing, a transparent picture of the requested size takes
 * its place, so layouts keep their space.
 */
#include "Recursos.h"

#include "DibujosGuardados.h"
#include "IconoSvg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

namespace {

qreal EscalaPantalla()
{
    // With no application object yet, pictures are drawn at scale 1.
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

QImage Dibujar(const QString& recurso, QSize pixeles)
{
    QImageReader lector(recurso);
    lector.setScaledSize(pixeles);
    return lector.read();
}

QPixmap ComoPixmap(QImage imagen, QSize tamanio, qreal escala)
{
    QPixmap resultado = QPixmap::fromImage(std::move(imagen));
    if (resultado.isNull()) {  // the SVG reader is missing: an empty picture of the right size
        resultado = QPixmap(tamanio * escala);
        resultado.fill(Qt::transparent);
    }
    // The ratio makes the pixmap paint at tamanio in logical units: 96 x 96 pixels at ratio 2 show
    // as 48 x 48.
    resultado.setDevicePixelRatio(escala);
    return resultado;
}

}  // namespace

namespace Recursos {

QImage ImagenGuardada(const QString& recurso, QSize tamanio)
{
    const qreal escala = EscalaPantalla();
    // Every size below is in device pixels: 200 x 120 at ratio 1.5 asks for 300 x 180.
    const QSize pixeles = tamanio * escala;
    QImage imagen = DibujosGuardados::Leer(recurso, pixeles);
    // Any other size, including the null image of a cache miss, counts as not kept.
    if (imagen.size() != pixeles) {
        imagen = Dibujar(recurso, pixeles).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (imagen.size() == pixeles) {
            // Only a drawing of the exact size is stored, so the empty fallback never enters the
            // cache.
            DibujosGuardados::Guardar(recurso, pixeles, imagen);
        } else {  // the SVG reader is missing: an empty picture of the right size
            imagen = QImage(pixeles, QImage::Format_ARGB32_Premultiplied);
            imagen.fill(Qt::transparent);
        }
    }
    imagen.setDevicePixelRatio(escala);
    return imagen;
}

QImage ParteGuardada(const QString& recurso, QSize tamanio, const QRect& parte)
{
    const qreal escala = EscalaPantalla();
    // The rectangle is scaled like the picture: (10, 20, 40 x 30) at ratio 2 becomes (20, 40, 80 x
    // 60) in the stored pixels.
    const QRect pixeles(parte.topLeft() * escala, parte.size() * escala);
    QImage imagen = DibujosGuardados::LeerParte(recurso, tamanio * escala, pixeles);
    imagen.setDevicePixelRatio(escala);
    return imagen;
}

QPixmap Imagen(const QString& recurso, QSize tamanio)
{
    const qreal escala = EscalaPantalla();
    return ComoPixmap(Dibujar(recurso, tamanio * escala), tamanio, escala);
}

QIcon Icono(const QString& recurso)
{
    return IconoSvg(recurso);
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
    // A grey line along the bottom edge separates the band from the dialog body.
    pintor.setPen(QColor(0xa0, 0xa0, 0xa0));
    pintor.drawLine(rect().bottomLeft(), rect().bottomRight());
}
