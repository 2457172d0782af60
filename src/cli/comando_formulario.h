#pragma once
// quillane-cli formulario ARCHIVO.edf [--reescribir SALIDA.edf]

#include <QStringList>
#include <QTextStream>

// argumentos: what follows the word "formulario".
int comandoFormulario(const QStringList& argumentos, QTextStream& salida, QTextStream& error);
