// The printing module: Qt's print support behind the table of functions
// the program loads (printing_module.h).

#include "printing_module.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

bool hasPrinters()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool print(QWidget* parent, const QString& title, const QString& documentName, const QPageLayout* layout,
           const printing::Paint& paint)
{
    // The dialog can still change the printer and the page settings on this object before paint
    // runs on it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    if (layout)
        printer.setPageLayout(*layout);
    QPrintDialog dialog(&printer, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // Any result but acceptance, a closed dialog included, returns false without painting.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    paint(printer);
    return true;
}

void printToPdf(const QString& fileName, const QString& documentName, const printing::Paint& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setDocName(documentName);
    paint(printer);
}

constexpr printing::Module kModule{hasPrinters, print, printToPdf};

}  // namespace

// extern "C" keeps the name unmangled, so QLibrary::resolve finds it under kModuleEntry. It
// returns the address of the one static table, which stays valid while the library is loaded.
extern "C" Q_DECL_EXPORT const printing::Module* quillane_printing_module()
{
    return &kModule;
}
