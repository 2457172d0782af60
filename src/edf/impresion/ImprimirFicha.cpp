/*
 * Carries out the print command: it builds the printed record from the form definition and the
 * data module, then sends it through the print dialog or, when there are no printers, saves it as
 * a PDF whose name the user picks. Every EError from building, writing or painting goes to
 * InformarFallo, which logs it, shows a message and throws ESilentAbort. So the caller gets either
 * a bool back, false when the file dialog is dismissed, or that exception. The busy cursor lives
 * only in the scopes where the work is done.
 */
#include "ImprimirFicha.h"

#include "DatosImpresion.h"
#include "DocumentoFicha.h"
#include "FControlador.h"
#include "PaginasImpresion.h"
#include "errors.h"
#include "printing.h"
#include "user_interaction.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The busy cursor while the document is built and painted.
class TCursorOcupado {
public:
    TCursorOcupado() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorOcupado() { QGuiApplication::restoreOverrideCursor(); }
    // Copying is deleted so that each override set by the constructor is matched by exactly one
    // restore.
    TCursorOcupado(const TCursorOcupado&) = delete;
    TCursorOcupado& operator=(const TCursorOcupado&) = delete;
};

// Being noreturn lets each catch block end here, so the code after it never runs with an empty
// ficha.
[[noreturn]] void InformarFallo(const QString& motivo)
{
    cfRegistrar(QStringLiteral("frmPrincipal.ImprimirFicha: ") + motivo);
    showMessage(QStringLiteral("No se pudo imprimir la ficha. %1").arg(motivo), QStringLiteral("Error"),
                MessageIcon::Error);
    throw ESilentAbort();
}

QString NombrePdfSugerido(const TFichaImpresa& ficha)
{
    QString nombre = ficha.docente.isEmpty() ? QStringLiteral("Ficha") : QStringLiteral("Ficha ") + ficha.docente;
    // Removes characters that file names cannot take, plus commas; "Ficha Apellido, Nombres"
    // becomes "Ficha Apellido Nombres.pdf", and simplified() squeezes the spaces the removal
    // leaves.
    nombre.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|,]")), QString());
    return nombre.simplified() + QStringLiteral(".pdf");
}

}  // namespace

bool ImprimirFicha(QWidget* padre, const TdmQuillane& modulo)
{
    return ImprimirFicha(padre, modulo, cfRutaAplicacion() + QStringLiteral("Quillane.edf"));
}

bool ImprimirFicha(QWidget* padre, const TdmQuillane& modulo, const QString& definicion)
{
    const TDatosImpresion datos(modulo);
    TFichaImpresa ficha;
    try {
        // The cursor is scoped inside the try, so it is restored before InformarFallo opens its
        // message box.
        TCursorOcupado cursor;
        ficha = ConstruirFichaImpresa(definicion, datos);
    } catch (const EError& e) {
        InformarFallo(e.mensaje());
    }

    if (!printing::hasPrinters()) {
        // No printer: the record goes into a PDF file the user names.
        FileDialogRequest pedido;
        pedido.kind = FileDialogRequest::Kind::Save;
        pedido.title = QStringLiteral("Guardar la ficha impresa como PDF");
        pedido.filter = QStringLiteral("Documento PDF|*.pdf|Todos los archivos|*.*");
        pedido.defaultSuffix = QStringLiteral("pdf");
        pedido.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        pedido.fileName = NombrePdfSugerido(ficha);
        pedido.mustExist = false;
        const QString archivo = userInteraction().fileDialog(pedido);
        // An empty name means the dialog was dismissed; nothing is written.
        if (archivo.isEmpty())
            return false;
        try {
            TCursorOcupado cursor;
            EscribirPdfFichaImpresa(ficha, archivo);
        } catch (const EError& e) {
            InformarFallo(e.mensaje());
        }
        return true;
    }

    // A4 portrait with 15 mm side margins and 12 mm top and bottom margins, the same page
    // EscribirPdfFichaImpresa uses.
    const QPageLayout pagina(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 12, 15, 12),
                             QPageLayout::Millimeter);
    return printing::print(padre, QStringLiteral("Imprimir ficha"), ficha.titulo, pagina,
                           [&ficha](QPagedPaintDevice& impresora) {
                               // Painting failures get the same report and the same ESilentAbort
                               // as building failures.
                               try {
                                   TCursorOcupado cursor;
                                   PintarFichaImpresa(ficha, impresora);
                               } catch (const EError& e) {
                                   InformarFallo(e.mensaje());
                               }
                           });
}
