#pragma once
// Generation of a record file from the folder the data module is bound to
// (the system record).

#include "FControlador.h"

#include <QString>

class TdmQuillane;

// Disconnects the module, writes the folder's integrity code, compresses
// its table files into the record file and restores the module's previous
// connection and queries. Reports 0, 30, 50, 60 and 100 through the
// progress callback. When the code or the archive cannot be written the
// callback gets 60, the previous connection comes back, and the failure
// goes on to the caller; the record file is then left as it was.
bool cfGenerarFicha(TdmQuillane& modulo, const QString& archivo, const TProgreso& progreso = {});

// Generation and the optimisation of the generated file (cfGenerarFicha,
// then cfOptimizarFicha) in one pass that makes the same file: each table
// compacted in memory (the system record's files are only read, and no
// working folder is written), the integrity code made from the compacted
// teacher table, and every entry
// compressed once (deflate 9, on every core); the module's connection and
// queries come back once. Reports 0 (disconnecting), 30 (integrity code),
// 30 to 50 (segment i of n, as each table is done), 50 (writing), 60
// (restoring), 100 (finished) and 100 again ("Guardando y eliminando
// archivos temporales...", the last step the window always showed). On a failure the callback gets 60, the previous
// connection comes back, the record file is left as it was and the failure
// goes on to the caller (a table that cannot be compacted is first reported
// to the user, then ends the operation silently, as the optimisation does).
void cfGenerarFichaOptimizada(TdmQuillane& modulo, const QString& archivo, const TProgreso& progreso = {});

// The same generation for a system record folder that no data module has
// open (quillane-cli): the folder is locked against the program for the
// whole operation (EnxDatabaseError 10018 when the program has it), and
// what a crash left half done in its table files is undone first, as
// connecting it would. The same file and progress steps.
void cfGenerarFichaOptimizadaDeCarpeta(const QString& carpeta, const QString& archivo, const TProgreso& progreso = {});
