// The panels of single-line edits are drawn once for each height and look,
// then copied with their middle column repeated: they must come out as
// Fusion draws them whole.
#include "EstiloMarcosGuardados.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The panel as `estilo` draws it over an opaque form background, placed
// off the image's corner as a form places its controls.
QImage Panel(const QStyle& estilo, const QStyleOptionFrame& opcion, const QWidget& widget)
{
    QImage imagen(opcion.rect.size() + QSize(7, 5), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(QColor(0xEC, 0xE9, 0xD8));
    QPainter pintor(&imagen);
    pintor.translate(3, 2);
    estilo.drawPrimitive(QStyle::PE_PanelLineEdit, &opcion, &pintor, &widget);
    return imagen;
}

}  // namespace

TEST(EstiloMarcosGuardados, ElPanelCopiadoEsElQueFusionDibujaEntero)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_TRUE(fusion);
    TEstiloMarcosGuardados guardados(QStyleFactory::create(QStringLiteral("fusion")));
    QLineEdit edicion;
    QPalette deshabilitada = edicion.palette();
    deshabilitada.setCurrentColorGroup(QPalette::Disabled);
    QPalette amarilla = edicion.palette();
    amarilla.setColor(QPalette::Base, QColor(255, 255, 192));

    const QStyle::State habilitada = QStyle::State_Enabled | QStyle::State_Sunken;
    const struct {
        QStyle::State estado;
        const QPalette* paleta;
        int lineWidth;
    } looks[] = {{habilitada, nullptr, 1},
                 {habilitada | QStyle::State_HasFocus, nullptr, 1},
                 {habilitada | QStyle::State_ReadOnly, &amarilla, 1},
                 {QStyle::State_Sunken, &deshabilitada, 1},
                 {habilitada, nullptr, 0}};
    for (const auto& look : looks) {
        for (const int alto : {16, 19, 21, 25, 40}) {
            for (const int ancho : {13, 14, 20, 57, 120, 401}) {
                QStyleOptionFrame opcion;
                opcion.initFrom(&edicion);
                opcion.state = look.estado;
                if (look.paleta)
                    opcion.palette = *look.paleta;
                opcion.lineWidth = look.lineWidth;
                opcion.rect = QRect(0, 0, ancho, alto);
                SCOPED_TRACE(QStringLiteral("%1x%2 estado %3").arg(ancho).arg(alto).arg(look.estado).toStdString());
                // Twice: drawn the first time, copied the next.
                EXPECT_EQ(Panel(guardados, opcion, edicion), Panel(*fusion, opcion, edicion));
                EXPECT_EQ(Panel(guardados, opcion, edicion), Panel(*fusion, opcion, edicion));
            }
        }
    }
}

TEST(EstiloMarcosGuardados, LosPanelesQueNoSeRepitenSeDibujanComoSiempre)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    TEstiloMarcosGuardados guardados(QStyleFactory::create(QStringLiteral("fusion")));
    QLineEdit edicion;
    QStyleOptionFrame opcion;
    opcion.initFrom(&edicion);
    opcion.lineWidth = 1;
    // Too narrow to have a middle, and a textured base.
    for (const int ancho : {4, 12}) {
        opcion.rect = QRect(0, 0, ancho, 21);
        EXPECT_EQ(Panel(guardados, opcion, edicion), Panel(*fusion, opcion, edicion));
    }
    opcion.rect = QRect(0, 0, 90, 21);
    // On a device that keeps strokes (a printer, a PDF, a picture) the
    // panel is stroked as Fusion strokes it, not copied as pixels.
    auto grabado = [&](const QStyle& estilo) {
        QPicture imagen;
        QPainter pintor(&imagen);
        estilo.drawPrimitive(QStyle::PE_PanelLineEdit, &opcion, &pintor, &edicion);
        pintor.end();
        return QByteArray(imagen.data(), static_cast<qsizetype>(imagen.size()));
    };
    EXPECT_EQ(grabado(guardados), grabado(*fusion));
    opcion.palette.setBrush(QPalette::Base, QBrush(Qt::white, Qt::Dense4Pattern));
    EXPECT_EQ(Panel(guardados, opcion, edicion), Panel(*fusion, opcion, edicion));
}
