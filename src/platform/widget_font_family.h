#pragma once
// The family a font asked for by name is drawn in.
//
// The program's windows and the form ask for "Tahoma" and "Verdana" by name.
// Where the system lacks such a family, Qt asks fontconfig for its
// substitutes once for every style it is drawn in (a sort of every font on
// the system each time) before it falls back on the first of them. Asking
// for that first substitute by its own name gives the same faces, and the
// fonts of all styles and sizes then share Qt's font engines from the start.

#include <QString>

// `requested` when the system has it, otherwise the family Qt draws it in;
// remembered for the rest of the run. GUI thread only.
QString installedFontFamily(const QString& requested);
