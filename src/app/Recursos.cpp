#include "Recursos.h"

#include "ConfiguracionSistema.h"
#include "IconoSvg.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QResource>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr QImage::Format kFormatoGuardado = QImage::Format_ARGB32_Premultiplied;

qreal EscalaPantalla()
{
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

QImage Dibujar(const QString& recurso, QSize pixeles)
{
    QImageReader lector(recurso);
    lector.setScaledSize(pixeles);
    return lector.read();
}

// The cache file of the picture at that size in pixels; empty when the
// picture is not in the resource file.
QString ArchivoGuardado(const QString& recurso, QSize pixeles)
{
    const QResource origen(recurso);
    if (!origen.isValid())
        return {};
    const QByteArray huella =
        QCryptographicHash::hash(origen.uncompressedData(), QCryptographicHash::Sha1).toHex().left(16);
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (carpeta.isEmpty())
        return {};
    return QStringLiteral("%1/%2/%3/imagenes/%4-%5x%6.argb")
        .arg(carpeta, ConfiguracionSistema::Organizacion, ConfiguracionSistema::Aplicacion, QString::fromLatin1(huella))
        .arg(pixeles.width())
        .arg(pixeles.height());
}

// The pixels as they were kept, or a null image when there are none of the
// right size.
QImage LeerGuardada(const QString& archivo, QSize pixeles)
{
    QFile entrada(archivo);
    QImage imagen(pixeles, kFormatoGuardado);
    if (imagen.isNull() || !entrada.open(QIODevice::ReadOnly) || entrada.size() != imagen.sizeInBytes())
        return {};
    if (entrada.read(reinterpret_cast<char*>(imagen.bits()), imagen.sizeInBytes()) != imagen.sizeInBytes())
        return {};
    return imagen;
}

void Guardar(const QString& archivo, const QImage& imagen)
{
    // A cache that cannot be written only means drawing again next time.
    if (!QDir().mkpath(QFileInfo(archivo).absolutePath()))
        return;
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly))
        return;
    salida.write(reinterpret_cast<const char*>(imagen.constBits()), imagen.sizeInBytes());
    salida.commit();
}

QPixmap ComoPixmap(QImage imagen, QSize tamanio, qreal escala)
{
    QPixmap resultado = QPixmap::fromImage(std::move(imagen));
    if (resultado.isNull()) {  // the SVG reader is missing: an empty picture of the right size
        resultado = QPixmap(tamanio * escala);
        resultado.fill(Qt::transparent);
    }
    resultado.setDevicePixelRatio(escala);
    return resultado;
}

}  // namespace

namespace Recursos {

QPixmap ImagenGuardada(const QString& recurso, QSize tamanio)
{
    const qreal escala = EscalaPantalla();
    const QSize pixeles = tamanio * escala;
    const QString archivo = ArchivoGuardado(recurso, pixeles);
    if (archivo.isEmpty())
        return Imagen(recurso, tamanio);
    QImage imagen = LeerGuardada(archivo, pixeles);
    if (imagen.isNull()) {
        imagen = Dibujar(recurso, pixeles).convertToFormat(kFormatoGuardado);
        if (imagen.size() == pixeles)
            Guardar(archivo, imagen);
    }
    return ComoPixmap(std::move(imagen), tamanio, escala);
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
    pintor.setPen(QColor(0xa0, 0xa0, 0xa0));
    pintor.drawLine(rect().bottomLeft(), rect().bottomRight());
}
