// Our SVG icons read their picture once, and keep what they drew in the
// user's cache folder, yet must draw what Qt's own SVG icon engine draws
// from the same file: every size, mode and state.
#include "IconoSvg.h"
#include "Recursos.h"
#include "cache_prueba.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage Pintado(const QIcon& icono, const QSize& tamanio, QIcon::Mode modo, QIcon::State estado)
{
    QImage imagen(tamanio, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    icono.paint(&pintor, imagen.rect(), Qt::AlignCenter, modo, estado);
    return imagen;
}

}  // namespace

TEST(IconoSvg, DibujaLoMismoQueElMotorSvgDeQt)
{
    const TCacheDePrueba cache;
    QStringList archivos = {Recursos::IconoAplicacion, Recursos::IconoArbolFicha, Recursos::IconoArbolSubPunto};
    for (const QString& comando : QDir(QStringLiteral(":/quillane/comandos")).entryList({QStringLiteral("*.svg")}))
        archivos << QStringLiteral(":/quillane/comandos/") + comando;
    ASSERT_GT(archivos.size(), 20);
    // The second time round each icon is read from what the first kept.
    for (const char* vuelta : {"dibujado", "leído de la caché"})
    for (const QString& archivo : archivos) {
        SCOPED_TRACE(archivo.toStdString() + ", " + vuelta);
        const QIcon esperado(archivo);
        const QIcon icono = IconoSvg(archivo);
        const QIcon copia = icono;
        ASSERT_FALSE(esperado.isNull());  // the SVG plugin is there
        EXPECT_FALSE(copia.isNull());
        EXPECT_EQ(icono.availableSizes(), esperado.availableSizes());  // a window icon's sizes come from here
        for (const QSize tamanio : {QSize(16, 16), QSize(24, 24), QSize(48, 30)}) {
            EXPECT_EQ(icono.actualSize(tamanio), esperado.actualSize(tamanio));
            for (const QIcon::Mode modo : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                for (const QIcon::State estado : {QIcon::Off, QIcon::On}) {
                    EXPECT_EQ(copia.pixmap(tamanio, modo, estado).toImage(),
                              esperado.pixmap(tamanio, modo, estado).toImage());
                    EXPECT_EQ(Pintado(icono, tamanio, modo, estado), Pintado(esperado, tamanio, modo, estado));
                }
            }
        }
    }
    EXPECT_TRUE(IconoSvg(QStringLiteral(":/quillane/no-existe.svg")).isNull());
}

TEST(IconoSvg, AKeptIconThatDoesNotReadBackWholeIsDrawnAgain)
{
    const TCacheDePrueba cache;
    const QString archivo = Recursos::IconoArbolPunto;
    const QImage esperada = QIcon(archivo).pixmap(QSize(24, 24)).toImage();
    EXPECT_EQ(IconoSvg(archivo).pixmap(QSize(24, 24)).toImage(), esperada);
    QDirIterator guardados(cache.Ruta(), QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(guardados.hasNext()) << "the icon was kept";
    const QString guardado = guardados.next();
    const qint64 largo = QFileInfo(guardado).size();
    for (const QByteArray& danado : {QByteArray("corto"), QByteArray(largo, '\xff')}) {
        {
            QFile archivoDanado(guardado);
            ASSERT_TRUE(archivoDanado.open(QIODevice::WriteOnly | QIODevice::Truncate));
            archivoDanado.write(danado);
        }
        EXPECT_EQ(IconoSvg(archivo).pixmap(QSize(24, 24)).toImage(), esperada);
        EXPECT_EQ(QFileInfo(guardado).size(), largo) << "drawn afresh and kept again";
    }
}
