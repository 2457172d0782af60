#pragma once
// What the command line asks of the program: the debug-log window, or a
// record file to open at start-up. The two cannot be combined.

#include <QString>
#include <QStringList>

struct TLineaComandos {
    bool Depuracion = false;  // first argument "-debug", any letter case
    QString ArchivoFicha;     // empty when none is named
};

// `argumentos` without the program's own name. The arguments from the first
// up to the first empty one are joined with single blanks, so that a path
// with blanks given without quotes is whole again.
TLineaComandos InterpretarLineaComandos(const QStringList& argumentos);
