// Lines laid out once must draw what QPainter::drawText draws for the same
// text, area and font, pixel for pixel, also when drawn again from the kept
// lines and when the text grows.
#include "LineasCompuestas.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// These are the drawText flags that the kept lines are held to: left and top aligned, with the
// text wrapped at word boundaries.
constexpr int kBanderas = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QImage Lienzo()
{
    // The canvas is a fixed, opaque dark green, so both images start the same. Any pixel the two
    // ways of drawing put differently, antialiased edges included, then shows up in the
    // comparison.
    QImage imagen(260, 90, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::darkGreen);
    return imagen;
}

QImage ConDrawText(const QFont& fuente, const QRect& area, const QString& texto)
{
    QImage imagen = Lienzo();
    QPainter pintor(&imagen);
    pintor.setFont(fuente);
    pintor.setPen(Qt::white);
    pintor.drawText(area, kBanderas, texto);
    return imagen;
}

// The lines are taken by reference, so a second call on the same object draws from what the first
// call kept.
QImage ConLineas(TLineasCompuestas& lineas, const QFont& fuente, const QRect& area, const QString& texto)
{
    QImage imagen = Lienzo();
    QPainter pintor(&imagen);
    pintor.setFont(fuente);
    pintor.setPen(Qt::white);
    lineas.Pintar(pintor, area, texto);
    return imagen;
}

}  // namespace

TEST(LineasCompuestas, DibujanLoMismoQueDrawText)
{
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    QFont grande;
    grande.setPointSize(13);
    const QString largo = QStringLiteral("Una línea tan larga que no cabe en el ancho del área y se parte en varias");
    const struct {
        QString texto;
        QRect area;
    } casos[] = {
        {QStringLiteral("Inicializando la aplicación..."), QRect(4, 3, 240, 80)},
        {QStringLiteral("Uno...\nDos...\nTres...\n"), QRect(4, 3, 240, 80)},
        {QStringLiteral("Uno...\n\nTres &y más"), QRect(0, 0, 250, 80)},
        {largo + QStringLiteral("\nOtra...\n"), QRect(12, 5, 150, 80)},
        {largo + QLatin1Char('\n') + largo + QLatin1Char('\n') + largo, QRect(2, 2, 120, 40)},  // beyond the bottom
        {QStringLiteral("A\nB\nA\nB\nC\nD\nE\nF\n"), QRect(3, 1, 100, 52)},  // repeated lines
        {QStringLiteral("\n"), QRect(3, 1, 100, 52)},
    };
    for (const QFont& fuente : {verdana, grande}) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.texto.toStdString() + " " + fuente.toString().toStdString());
            // Each case must be one Admite accepts, so the comparison below only covers text the
            // kept lines are meant to draw.
            ASSERT_TRUE(TLineasCompuestas::Admite(caso.texto, fuente, Qt::LeftToRight));
            const QImage esperada = ConDrawText(fuente, caso.area, caso.texto);
            TLineasCompuestas lineas;
            EXPECT_EQ(ConLineas(lineas, fuente, caso.area, caso.texto), esperada);
            EXPECT_EQ(ConLineas(lineas, fuente, caso.area, caso.texto), esperada);  // from the kept lines
        }
    }

    // A list that grows a line at a time, as the splash's does.
    TLineasCompuestas lineas;
    QString lista;
    // The same TLineasCompuestas and the same area are used on every pass, so each drawing starts
    // from lines kept for a text one line shorter.
    for (int i = 0; i < 9; ++i) {
        lista += QStringLiteral("Paso %1 de la lista...\n").arg(i);
        const QRect area(12, 0, 200, 85);
        // The << i names the pass whose images differed.
        EXPECT_EQ(ConLineas(lineas, verdana, area, lista), ConDrawText(verdana, area, lista)) << i;
    }
}

// The plain font and left-to-right direction are accepted for "Listo", so each refusal below comes
// from the one thing changed: the direction, the underline, or the text.
TEST(LineasCompuestas, DejanADrawTextLoQueSoloEsteResuelve)
{
    const QFont normal;
    QFont subrayada;
    subrayada.setUnderline(true);
    EXPECT_TRUE(TLineasCompuestas::Admite(QStringLiteral("Listo"), normal, Qt::LeftToRight));
    EXPECT_FALSE(TLineasCompuestas::Admite(QStringLiteral("Listo"), normal, Qt::RightToLeft));
    EXPECT_FALSE(TLineasCompuestas::Admite(QStringLiteral("Listo"), subrayada, Qt::LeftToRight));
    // The literal is split after \x9c because a hex escape keeps taking hex digits, and the c of
    // "corto" would otherwise join it.
    for (const QString& texto : {QStringLiteral("a\tb"), QStringLiteral("a\r\nb"), QStringLiteral("largo\x9c" "corto"),
                                 QString::fromUtf8("שלום")})
        EXPECT_FALSE(TLineasCompuestas::Admite(texto, normal, Qt::LeftToRight)) << texto.toStdString();
}
