#include "DibujosGuardados.h"

#include "ConfiguracionSistema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QResource>
#include <QSaveFile>
#include <QStandardPaths>

#include <array>
#include <cstring>

namespace {

constexpr QImage::Format kFormato = QImage::Format_ARGB32_Premultiplied;

// A kept file: the width and height (two 32-bit numbers in the machine's
// order), then the rows of pixels with nothing between them.
using TCabecera = std::array<quint32, 2>;

// What names the picture's contents: a picture is drawn afresh once it
// changes. Worked out once per picture for the whole run.
QString Huella(const QString& recurso)
{
    static QHash<QString, QString> huellas;
    if (const auto hecha = huellas.constFind(recurso); hecha != huellas.cend())
        return *hecha;
    const QResource origen(recurso);
    const QString huella = origen.isValid() ? QString::fromLatin1(QCryptographicHash::hash(origen.uncompressedData(),
                                                                                       QCryptographicHash::Sha1)
                                                                          .toHex()
                                                                          .left(16))
                                            : QString();
    huellas.insert(recurso, huella);
    return huella;
}

QString Archivo(const QString& recurso, QSize pedido)
{
    const QString huella = Huella(recurso);
    if (huella.isEmpty())
        return {};
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (carpeta.isEmpty())
        return {};
    return QStringLiteral("%1/%2/%3/imagenes/%4-%5x%6.argb")
        .arg(carpeta, ConfiguracionSistema::Organizacion, ConfiguracionSistema::Aplicacion, huella)
        .arg(pedido.width())
        .arg(pedido.height());
}

// The kept file opened and its size read: the rows of pixels come next.
QSize Abrir(QFile& entrada, QSize pedido)
{
    TCabecera cabecera{};
    if (entrada.fileName().isEmpty() || !entrada.open(QIODevice::ReadOnly) ||
        entrada.read(reinterpret_cast<char*>(cabecera.data()), sizeof cabecera) != sizeof cabecera)
        return {};
    // A kept picture is never larger than what it was drawn for.
    const QSize tamanio{int(cabecera[0]), int(cabecera[1])};
    if (tamanio.isEmpty() || tamanio.width() > pedido.width() || tamanio.height() > pedido.height() ||
        entrada.size() != qint64(sizeof cabecera) + qint64(tamanio.width()) * tamanio.height() * 4)
        return {};
    return tamanio;
}

// The part `parte` of the file's picture, `ancho` pixels wide, copied from
// the file mapped into memory.
QImage LeerRectangulo(QFile& entrada, int ancho, const QRect& parte)
{
    QImage imagen(parte.size(), kFormato);
    const qint64 bytesFila = 4 * qint64(parte.width());
    if (imagen.isNull() || imagen.bytesPerLine() != bytesFila)
        return {};
    const uchar* const pixeles = entrada.map(0, entrada.size());
    if (!pixeles)
        return {};
    for (int y = 0; y < parte.height(); ++y) {
        const qint64 desde = qint64(sizeof(TCabecera)) + 4 * (qint64(parte.top() + y) * ancho + parte.left());
        std::memcpy(imagen.scanLine(y), pixeles + desde, bytesFila);
    }
    entrada.unmap(const_cast<uchar*>(pixeles));
    return imagen;
}

}  // namespace

namespace DibujosGuardados {

QImage Leer(const QString& recurso, QSize pedido)
{
    QFile entrada(Archivo(recurso, pedido));
    const QSize tamanio = Abrir(entrada, pedido);
    return tamanio.isEmpty() ? QImage() : LeerRectangulo(entrada, tamanio.width(), QRect(QPoint(), tamanio));
}

QImage LeerParte(const QString& recurso, QSize pedido, const QRect& parte)
{
    QFile entrada(Archivo(recurso, pedido));
    const QSize tamanio = Abrir(entrada, pedido);
    if (tamanio.isEmpty() || parte.isEmpty() || !QRect(QPoint(), tamanio).contains(parte))
        return {};
    return LeerRectangulo(entrada, tamanio.width(), parte);
}

void Guardar(const QString& recurso, QSize pedido, const QImage& imagen)
{
    const QString archivo = Archivo(recurso, pedido);
    const QImage pixeles = imagen.convertToFormat(kFormato);
    if (archivo.isEmpty() || pixeles.isNull() || pixeles.bytesPerLine() != 4 * pixeles.width())
        return;
    if (!QDir().mkpath(QFileInfo(archivo).absolutePath()))
        return;
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly))
        return;
    const TCabecera cabecera{quint32(pixeles.width()), quint32(pixeles.height())};
    salida.write(reinterpret_cast<const char*>(cabecera.data()), sizeof cabecera);
    salida.write(reinterpret_cast<const char*>(pixeles.constBits()), pixeles.sizeInBytes());
    salida.commit();
}

}  // namespace DibujosGuardados
