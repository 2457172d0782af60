/*
 * Prints a widget as it looks on screen. With a printer installed it goes through printing::print.
 * Otherwise the user is asked for a PDF path, and the output goes to a temporary file in the same
 * folder. Both paths draw through Pintar, which scales the widget by one factor so it fits the
 * printable area. The PDF is renamed into place only after a successful print, so a failed print
 * leaves any file already at the chosen path untouched.
 */
#include "ImpresionVentana.h"

#include "printing.h"
#include "user_interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryFile>
#include <QWidget>

namespace {

// The same factor is used on both axes, the smaller of the two ratios, so the whole widget fits
// and keeps its shape. For example, an 800x600 widget on a 4000x6000 pixel area scales by min(5,
// 10) = 5.
void Pintar(QWidget& ventana, QPagedPaintDevice& impresora)
{
    QPainter pintor(&impresora);
    const QRectF pagina = impresora.pageLayout().paintRectPixels(impresora.logicalDpiX());
    const QSizeF tamano = ventana.size();
    const double escala = std::min(pagina.width() / tamano.width(), pagina.height() / tamano.height());
    pintor.scale(escala, escala);
    // Only DrawChildren is passed, so the widget's own window background is not drawn.
    ventana.render(&pintor, QPoint(), QRegion(), QWidget::DrawChildren);
}

// No printer: a PDF file, written aside and put in place once complete.
bool ImprimirEnPdf(QWidget& ventana)
{
    FileDialogRequest pedido;
    pedido.kind = FileDialogRequest::Kind::Save;
    pedido.title = QStringLiteral("Guardar como documento PDF");
    pedido.filter = QStringLiteral("Documento PDF|*.pdf");
    pedido.defaultSuffix = QStringLiteral("pdf");
    pedido.fileName = ventana.windowTitle() + QStringLiteral(".pdf");
    pedido.mustExist = false;
    // An empty path means the user cancelled, and the function returns false with no message.
    const QString ruta = userInteraction().fileDialog(pedido);
    if (ruta.isEmpty())
        return false;
    QString temporal;
    {
        // XXXXXX becomes a unique name beside the target, so the final rename stays within the
        // target's folder.
        QTemporaryFile archivo(QFileInfo(ruta).absolutePath() + QStringLiteral("/XXXXXX.pdf.tmp"));
        // Auto-remove is off so the file survives this scope. Only its name is kept.
        archivo.setAutoRemove(false);
        if (!archivo.open()) {
            showMessage(QStringLiteral("No se pudo crear el archivo %1.").arg(QDir::toNativeSeparators(ruta)),
                        QStringLiteral("Error"), MessageIcon::Error);
            return false;
        }
        temporal = archivo.fileName();
    }
    if (!printing::printToPdf(temporal, ventana.windowTitle(),
                              [&ventana](QPagedPaintDevice& impresora) { Pintar(ventana, impresora); })) {
        QFile::remove(temporal);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so any file already at the path is
    // removed first.
    QFile::remove(ruta);
    if (!QFile::rename(temporal, ruta)) {
        QFile::remove(temporal);
        showMessage(QStringLiteral("No se pudo crear el archivo %1.").arg(QDir::toNativeSeparators(ruta)),
                    QStringLiteral("Error"), MessageIcon::Error);
        return false;
    }
    return true;
}

}  // namespace

bool ImprimirVentana(QWidget& ventana)
{
    if (!printing::hasPrinters())
        return ImprimirEnPdf(ventana);
    return printing::print(&ventana, QString(), ventana.windowTitle(), std::nullopt,
                           [&ventana](QPagedPaintDevice& impresora) { Pintar(ventana, impresora); });
}
