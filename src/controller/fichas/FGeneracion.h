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
