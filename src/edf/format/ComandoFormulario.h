#pragma once
// The command-line check of a form definition:
//
//   formulario ARCHIVO.edf [--reescribir SALIDA.edf]
//
// Reads the file as the form engine does and reports the ficha, one line per
// point and sub-point (number, name, title, first line, line count, items)
// and every item that cannot be read, worded as the engine words it. Each
// point and sub-point is read on its own, with only its own items (as the
// missing-information analysis reads them), so an item is counted and
// reported once.
//
// With --reescribir every point and sub-point is read into a model and its
// item lines are written back by the writer, then every point line and the
// ficha line are rewritten, and the result goes to SALIDA.edf: hand-written
// lines come out with every attribute in the writer's order. Nothing is
// written when the file has errors.
//
// Answers 0 on success, 1 when the file is refused or an item fails, 2 for
// wrong arguments.

#include <QStringList>
#include <QTextStream>

// argumentos: what follows the command's name.
int EjecutarComandoFormulario(const QStringList& argumentos, QTextStream& salida, QTextStream& error);
