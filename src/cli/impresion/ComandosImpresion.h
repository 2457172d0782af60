#pragma once
// The printing program that `quillane-cli imprimir` starts: the command
// itself, run in the process that has the GUI application.

#include "ComandoCli.h"

// `imprimir` as the printing program runs it, in this process.
TComandoCli ComandoImprimirEnProceso();

// The command table of the printing program: `imprimir` alone.
const std::vector<TComandoCli>& ComandosImpresion();
