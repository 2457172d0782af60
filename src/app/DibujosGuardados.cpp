#include "DibujosGuardados.h"

#include "ConfiguracionSistema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString Archivo(const QString& recurso, QSize pedido)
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
        .arg(pedido.width())
        .arg(pedido.height());
}

}  // namespace

namespace DibujosGuardados {

QImage Leer(const QString& recurso, QSize pedido)
{
    const QString archivo = Archivo(recurso, pedido);
    QFile entrada(archivo);
    if (archivo.isEmpty() || !entrada.open(QIODevice::ReadOnly))
        return {};
    TCabecera cabecera{};
    if (entrada.read(reinterpret_cast<char*>(cabecera.data()), sizeof cabecera) != sizeof cabecera)
        return {};
    // A kept picture is never larger than what it was drawn for.
    const QSize tamanio{int(cabecera[0]), int(cabecera[1])};
    if (tamanio.isEmpty() || tamanio.width() > pedido.width() || tamanio.height() > pedido.height())
        return {};
    QImage imagen(tamanio, kFormato);
    const qint64 bytes = imagen.sizeInBytes();
    if (imagen.isNull() || imagen.bytesPerLine() != 4 * tamanio.width() ||
        entrada.size() != qint64(sizeof cabecera) + bytes)
        return {};
    if (entrada.read(reinterpret_cast<char*>(imagen.bits()), bytes) != bytes)
        return {};
    return imagen;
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
