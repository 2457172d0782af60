#pragma once
// "SQLLOG.txt" in the data folder: the warnings of the memory queries, five
// lines each (a rule, date and time, the text, the rule, an empty line).
// A log longer than 512 lines is emptied before the next warning, so it never
// grows without bound.

#include <QString>

namespace RegistroSQL {

inline constexpr int kMaximoLineas = 512;

QString rutaArchivo();  // cfRutaDatos() + "SQLLOG.txt"

// Appends one warning. A log that cannot be written is skipped: the warning
// is shown to the user all the same.
void agregar(const QString& texto);

}  // namespace RegistroSQL
