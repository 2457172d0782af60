#include "PaginasImpresion.h"

#include "DocumentoFicha.h"
#include "atomic_file.h"
#include "errors.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

// The document is laid out at the resolution of a screen, so that the
// spacing it states in pixels looks on paper as it does on screen; pages are
// painted scaled up to the device's resolution, text staying text.
constexpr double kDpiDocumento = 96.0;

// A device of that resolution for the layout's font metrics. It outlives
// every document laid out on it.
QPaintDevice* DispositivoDeDisposicion()
{
    static QImage imagen = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int puntosPorMetro = static_cast<int>(kDpiDocumento / 0.0254 + 0.5);
        i.setDotsPerMeterX(puntosPorMetro);
        i.setDotsPerMeterY(puntosPorMetro);
        return i;
    }();
    return &imagen;
}

// Header and footer are painted in the document's units: a size in pixels
// of those units, 8 points.
QFont FuenteMarginal()
{
    QFont fuente(QStringLiteral("DejaVu Sans"));
    fuente.setPixelSize(qRound(8 * kDpiDocumento / 72.0));
    return fuente;
}

}  // namespace

int PintarFichaImpresa(TFichaImpresa& ficha, QPagedPaintDevice& dispositivo)
{
    QTextDocument& documento = *ficha.documento;
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw EError(QStringLiteral("No se pudo comenzar la impresión de la ficha."));

    const double escala = dispositivo.logicalDpiY() / kDpiDocumento;
    const QRect area = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiY());
    const double ancho = area.width() / escala;
    const double alto = area.height() / escala;

    documento.documentLayout()->setPaintDevice(DispositivoDeDisposicion());
    const QFontMetricsF medidas(FuenteMarginal(), DispositivoDeDisposicion());
    const double encabezado = medidas.height() + 8;  // the line, then a gap before the text
    const double pie = medidas.height() + 6;
    const double altoCuerpo = alto - encabezado - pie;
    documento.setPageSize(QSizeF(ancho, altoCuerpo));
    const int paginas = documento.pageCount();

    const QString fecha = ficha.fecha.toString(QStringLiteral("dd/MM/yyyy"));
    const QString izquierda = ficha.docente.isEmpty() ? ficha.titulo : ficha.titulo + QStringLiteral(" — ") + ficha.docente;
    for (int pagina = 0; pagina < paginas; ++pagina) {
        if (pagina > 0 && !dispositivo.newPage())
            throw EError(QStringLiteral("No se pudo continuar la impresión de la ficha."));
        pintor.save();
        pintor.scale(escala, escala);

        pintor.setFont(FuenteMarginal());
        pintor.setPen(QColor(0x44, 0x44, 0x44));
        const QRectF lineaEncabezado(0, 0, ancho, medidas.height());
        pintor.drawText(lineaEncabezado, Qt::AlignLeft | Qt::AlignVCenter,
                        medidas.elidedText(izquierda, Qt::ElideRight, ancho * 0.75));
        pintor.drawText(lineaEncabezado, Qt::AlignRight | Qt::AlignVCenter, fecha);
        pintor.setPen(QPen(QColor(0x88, 0x88, 0x88), 0.8));
        pintor.drawLine(QPointF(0, medidas.height() + 2), QPointF(ancho, medidas.height() + 2));
        pintor.setPen(QColor(0x44, 0x44, 0x44));
        pintor.drawText(QRectF(0, alto - medidas.height(), ancho, medidas.height()), Qt::AlignCenter,
                        QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(paginas));

        // The body: this page's slice of the document.
        const QRectF corte(0, pagina * altoCuerpo, ancho, altoCuerpo);
        pintor.translate(0, encabezado - corte.top());
        pintor.setClipRect(corte);
        QAbstractTextDocumentLayout::PaintContext contexto;
        // A line that starts (or ends) exactly on the cut belongs to one
        // page only; half a pixel keeps it out of the other one, where it
        // would be clipped away but still be text of the page.
        contexto.clip = corte.adjusted(0, 0.5, 0, -0.5);
        contexto.palette.setColor(QPalette::Text, Qt::black);
        documento.documentLayout()->draw(&pintor, contexto);
        pintor.restore();
    }
    if (!pintor.end())
        throw EError(QStringLiteral("No se pudo terminar la impresión de la ficha."));
    return paginas;
}

int EscribirPdfFichaImpresa(TFichaImpresa& ficha, const QString& archivo)
{
    QBuffer contenido;
    contenido.open(QIODevice::WriteOnly);
    int paginas = 0;
    {
        QPdfWriter pdf(&contenido);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 12, 15, 12),
                                      QPageLayout::Millimeter));
        pdf.setResolution(300);
        pdf.setTitle(ficha.docente.isEmpty() ? ficha.titulo : ficha.titulo + QStringLiteral(" — ") + ficha.docente);
        pdf.setCreator(QStringLiteral("Quillane"));
        paginas = PintarFichaImpresa(ficha, pdf);
    }
    QString error;
    if (contenido.data().isEmpty() || !AtomicFile::writeWhole(archivo, contenido.data(), &error))
        throw EError(QStringLiteral("No se pudo escribir el archivo %1. %2").arg(archivo, error).trimmed());
    return paginas;
}
