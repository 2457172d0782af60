/*
 * Loads the printing module the first time it is needed and forwards printing calls to the table
 * of functions the module returns. module() tries each candidate path in order and keeps the first
 * table an entry point yields, or null, for the rest of the process. moduleOrTell() adds a message
 * to the user when there is no table. hasPrinters and moduleLoaded stay silent, while print and
 * printToPdf tell the user and return false.
 */
#include "printing_module.h"

#include "RutasPrograma.h"
#include "user_interaction.h"

#include <QDir>
#include <QFile>
#include <QLibrary>

namespace printing {

namespace {

// Beside the program in a program folder, in <prefix>/lib/quillane/ when
// installed in <prefix>/bin/.
QStringList moduleCandidates()
{
    const QString folder = QFile::decodeName(rutas_programa::carpetaDelEjecutable().c_str());
    return {folder + QLatin1String(kModuleFile), folder + QStringLiteral("../lib/quillane/") + QLatin1String(kModuleFile)};
}

const Module* module()
{
    // Loaded once and kept for the rest of the process, as a linked
    // library would be.
    static const Module* const loaded = []() -> const Module* {
        for (const QString& candidate : moduleCandidates()) {
            if (!QFile::exists(candidate))
                continue;
            QLibrary library(candidate);
            // A file that exists but cannot be loaded, or lacks the entry point, moves on to the
            // next candidate. The lambda runs only once, so a failure is not retried later in the
            // process.
            if (auto entry = reinterpret_cast<ModuleEntry>(library.resolve(kModuleEntry)))
                return entry();
        }
        return nullptr;
    }();
    return loaded;
}

const Module* moduleOrTell()
{
    const Module* loaded = module();
    if (!loaded)
        showMessage(QStringLiteral("No se puede imprimir: falta el módulo de impresión %1 del programa.")
                        .arg(QDir::toNativeSeparators(moduleFileName())),
                    QStringLiteral("Error"), MessageIcon::Error);
    return loaded;
}

}  // namespace

bool hasPrinters()
{
    const Module* loaded = module();
    return loaded && loaded->hasPrinters();
}

bool print(QWidget* parent, const QString& title, const QString& documentName, const std::optional<QPageLayout>& layout,
           const Paint& paint)
{
    const Module* loaded = moduleOrTell();
    // The optional goes across as a pointer, null when it is empty, because the table's print
    // function takes a pointer.
    return loaded && loaded->print(parent, title, documentName, layout ? &*layout : nullptr, paint);
}

bool printToPdf(const QString& fileName, const QString& documentName, const Paint& paint)
{
    const Module* loaded = moduleOrTell();
    if (!loaded)
        return false;
    loaded->printToPdf(fileName, documentName, paint);
    return true;
}

QString moduleFileName()
{
    // This is always the candidate beside the program, which is the path named in the error
    // message.
    return moduleCandidates().first();
}

bool moduleLoaded()
{
    return module() != nullptr;
}

}  // namespace printing
