// The application's style makes the standard icons only when first drawn:
// what they draw must be what the desktop style's own icons draw.
#include "EstiloIconosDiferidos.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>
#include <memory>

namespace {

QImage Pintado(const QIcon& icono, const QSize& tamanio, QIcon::Mode modo)
{
    QImage imagen(tamanio, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    icono.paint(&pintor, imagen.rect(), Qt::AlignCenter, modo);
    return imagen;
}

}  // namespace

TEST(EstiloIconosDiferidos, DibujaLoMismoQueElEstiloDelEscritorio)
{
    auto* diferido = new TEstiloIconosDiferidos;  // owns its base style
    const std::unique_ptr<QStyle> estilo(diferido);
    QStyle* base = diferido->baseStyle();
    QStyleOption opcionSimple;
    opcionSimple.direction = Qt::RightToLeft;
    const struct {
        QStyle::StandardPixmap icono;
        const QStyleOption* opcion;
    } casos[] = {{QStyle::SP_ToolBarHorizontalExtensionButton, nullptr},
                 {QStyle::SP_ToolBarVerticalExtensionButton, &opcionSimple},
                 {QStyle::SP_FileDialogNewFolder, nullptr},
                 {QStyle::SP_TrashIcon, nullptr},
                 {QStyle::SP_MediaSkipBackward, nullptr},
                 {QStyle::SP_ArrowBack, &opcionSimple},
                 {QStyle::SP_DialogYesButton, nullptr},
                 {QStyle::SP_ComputerIcon, nullptr}};  // made at once
    for (const auto& caso : casos) {
        const QIcon esperado = base->standardIcon(caso.icono, caso.opcion);
        const QIcon icono = estilo->standardIcon(caso.icono, caso.opcion);
        const QIcon copia = icono;  // a copy shares the one made
        SCOPED_TRACE(static_cast<int>(caso.icono));
        EXPECT_FALSE(copia.isNull());
        if (caso.opcion == nullptr && caso.icono != QStyle::SP_ComputerIcon) {  // one per glyph, read once
            EXPECT_EQ(estilo->standardIcon(caso.icono).cacheKey(), icono.cacheKey());
        }
        EXPECT_EQ(icono.availableSizes(), esperado.availableSizes());
        for (const QSize tamanio : {QSize(16, 16), QSize(24, 24), QSize(40, 30)}) {
            EXPECT_EQ(icono.actualSize(tamanio), esperado.actualSize(tamanio));
            for (const QIcon::Mode modo : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                EXPECT_EQ(copia.pixmap(tamanio, modo).toImage(), esperado.pixmap(tamanio, modo).toImage());
                // Fresh icons: what an icon has drawn before may change how
                // Qt scales it next (its pixmap cache).
                TEstiloIconosDiferidos nuevo;
                EXPECT_EQ(Pintado(nuevo.standardIcon(caso.icono, caso.opcion), tamanio, modo),
                          Pintado(base->standardIcon(caso.icono, caso.opcion), tamanio, modo));
            }
        }
    }
}
