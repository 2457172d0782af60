#pragma once
// The integrity code of a record folder: the size of the teacher table file
// "Docentes.nx1" as 8 upper-case hexadecimal digits, kept as the first line
// of "CheckSum.nx1". It travels inside every record file, so its form must
// never change; it only catches damaged or mismatched folders (the archive's
// CRC checks catch changed bytes).

#include <QString>
#include <QtGlobal>

inline constexpr const char* kArchivoCheckSum = "CheckSum.nx1";
inline constexpr const char* kArchivoDocentes = "Docentes.nx1";

// The code of a teacher table file of that many bytes.
QString cfCodigoIntegridad(qint64 tamanioDocentes);

// Computes the code of the folder, writes it into its "CheckSum.nx1"
// (replacing any previous one; a file that already holds it is left as it
// is) and returns it. Fails with EError when "Docentes.nx1" is missing or
// the file cannot be written.
QString cfGenerarCheckSum(const QString& carpeta);

// True when the stored code matches the folder's "Docentes.nx1" (letter case
// ignored). A mismatch, a missing or empty integrity file or a missing
// "Docentes.nx1" raise EError; callers treat any error as a failed check.
bool cfComprobarCheckSum(const QString& carpeta);
