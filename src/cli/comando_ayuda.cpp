/*
 * Defines the --ayuda command: it ignores its arguments, writes the usage text to standard output
 * and ends successfully.
 */
#include "ComandoCli.h"

TComandoCli ComandoAyuda()
{
    return {QStringLiteral("--ayuda"), {}, QStringLiteral("Muestra esta ayuda."),
            [](const QStringList&, TConsolaCli& consola) {
                consola.salida << UsoCli();
                return SalidaTerminada;
            }};
}
