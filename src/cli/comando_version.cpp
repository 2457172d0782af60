/*
 * Defines --version, which prints the system version and takes no arguments.
 */
#include "ComandoCli.h"

#include "FControlador.h"

TComandoCli ComandoVersion()
{
    return {QStringLiteral("--version"), {}, QStringLiteral("Muestra la versión del sistema."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                // Any argument, as in "--version x", is a usage error.
                if (!argumentos.isEmpty())
                    throw EUsoIncorrecto(QStringLiteral("--version no admite argumentos."));
                consola.salida << cfVersionSistema() << '\n';
                return SalidaTerminada;
            }};
}
