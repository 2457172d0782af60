// The command library of quillane-cli: every command with Qt's core, loaded
// by the program (principal.cpp) for all but a plain `generar`.
#include "ComandoCli.h"
#include "FControlador.h"

#include <QCoreApplication>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int quillane_cli_ordenes(int* argc, char** argv)
{
    // No command needs more than Qt's core: printing, which lays text out
    // with the system's fonts, runs in a program of its own.
    QCoreApplication aplicacion(*argc, argv);
    // Nothing here shows the debug log.
    TRegistroDepuracion::instancia().activar(false);
    return EjecutarProgramaCli(QCoreApplication::arguments().mid(1), ::isatty(STDERR_FILENO) == 1);
}
