#pragma once
// Printing on the system's printers. Qt's print support (some 300 KB of
// library, and the relocations of it) lives in a module of the program,
// libquillane-impresora.so, loaded with the first printing instead of at
// every start. Whoever prints paints on the QPagedPaintDevice handed over.

#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QWidget;

namespace printing {

using Paint = std::function<void(QPagedPaintDevice&)>;

// Whether the system has a printer to print on; false when the printing
// module cannot be loaded.
bool hasPrinters();

// The print dialog, over `parent` and titled `title` when one is given, for
// the document `documentName` on a page laid out as `layout` when one is
// given; when the user accepts, `paint` paints on the printer chosen. False
// when the user cancels, or when the printing module cannot be loaded (the
// user is told).
bool print(QWidget* parent, const QString& title, const QString& documentName, const std::optional<QPageLayout>& layout,
           const Paint& paint);

// What print would send to a printer, into the PDF file `fileName` at the
// printer's high resolution. False when the printing module cannot be
// loaded (the user is told).
bool printToPdf(const QString& fileName, const QString& documentName, const Paint& paint);

// The file name of the module, and whether it could be loaded.
QString moduleFileName();
bool moduleLoaded();

}  // namespace printing
