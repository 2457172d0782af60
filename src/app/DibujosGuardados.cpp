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
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A kept file mapped into memory, read-only, for as long as an image made
// over it lives: its pages are made present from the page cache in one
// call and drawn from there, with no copy (a copy would take a page fault
// for every 4 KB of new memory).
struct TMapeo {
    void* base;
    std::size_t largo;
};

void Desmapear(void* info)
{
    std::unique_ptr<TMapeo> mapeo(static_cast<TMapeo*>(info));
    munmap(mapeo->base, mapeo->largo);
}

// The part `parte` (the whole picture when none is given) of the picture
// kept in `archivo`, drawn for `pedido`; null when there is none that reads
// back whole.
QImage Mapear(const QString& archivo, QSize pedido, const std::optional<QRect>& parte)
{
    if (archivo.isEmpty())
        return {};
    const int descriptor = open(QFile::encodeName(archivo).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat estado {};
    void* base = MAP_FAILED;
    if (fstat(descriptor, &estado) == 0 && estado.st_size >= qint64(sizeof(TCabecera)))
        base = mmap(nullptr, std::size_t(estado.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    close(descriptor);
    if (base == MAP_FAILED)
        return {};
    auto mapeo = std::make_unique<TMapeo>(TMapeo{base, std::size_t(estado.st_size)});
    TCabecera cabecera{};
    std::memcpy(cabecera.data(), base, sizeof cabecera);
    // A kept picture is never larger than what it was drawn for.
    const QSize tamanio{int(cabecera[0]), int(cabecera[1])};
    const QRect area = parte.value_or(QRect(QPoint(), tamanio));
    if (tamanio.isEmpty() || tamanio.width() > pedido.width() || tamanio.height() > pedido.height() ||
        estado.st_size != qint64(sizeof cabecera) + qint64(tamanio.width()) * tamanio.height() * 4 ||
        area.isEmpty() || !QRect(QPoint(), tamanio).contains(area)) {
        Desmapear(mapeo.release());
        return {};
    }
    const qsizetype bytesFila = 4 * qsizetype(tamanio.width());
    const auto* pixeles = static_cast<const uchar*>(base) + sizeof cabecera + area.top() * bytesFila + 4 * area.left();
    QImage imagen(pixeles, area.width(), area.height(), bytesFila, kFormato, Desmapear, mapeo.get());
    if (imagen.isNull()) {
        Desmapear(mapeo.release());
        return {};
    }
    mapeo.release();  // the image gives it back
    return imagen;
}

}  // namespace

namespace DibujosGuardados {

QImage Leer(const QString& recurso, QSize pedido)
{
    return Mapear(Archivo(recurso, pedido), pedido, std::nullopt);
}

QImage LeerParte(const QString& recurso, QSize pedido, const QRect& parte)
{
    return Mapear(Archivo(recurso, pedido), pedido, parte);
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
