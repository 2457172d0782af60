#pragma once
// What the printing module (printing_qt.cpp) hands to the program that
// loads it (printing.cpp): one table of functions, found by name.

#include "printing.h"

namespace printing {

struct Module {
    bool (*hasPrinters)();
    bool (*print)(QWidget* parent, const QString& title, const QString& documentName, const QPageLayout* layout,
                  const Paint& paint);
    void (*printToPdf)(const QString& fileName, const QString& documentName, const Paint& paint);
};

inline constexpr const char* kModuleFile = "libquillane-impresora.so";
inline constexpr const char* kModuleEntry = "quillane_printing_module";
using ModuleEntry = const Module* (*)();

}  // namespace printing
