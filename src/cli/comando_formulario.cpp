/*
 * Defines the formulario command, which passes its arguments to one of two form-definition
 * routines. The link check runs when PideVerificacionEnlaces accepts the arguments; otherwise the
 * reading and rewriting routine runs. Both write to the console's streams.
 */
#include "ComandoCli.h"

#include "ComandoEnlaces.h"
#include "ComandoFormulario.h"

// The work is done by the form-definition libraries, where it is tested.
TComandoCli ComandoFormulario()
{
    return {QStringLiteral("formulario"),
            QStringLiteral("<archivo.edf> [--reescribir <salida.edf>] | <archivo.edf> [--enlaces] [--cobertura]"),
            QStringLiteral("Lee un formulario dinámico y muestra sus puntos, ítems y errores; con --enlaces "
                           "comprueba cada nombre contra el módulo de datos, con --cobertura lista las columnas "
                           "sin control."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const int codigo = PideVerificacionEnlaces(argumentos)
                                       ? EjecutarComandoEnlaces(argumentos, consola.salida, consola.errores)
                                       : EjecutarComandoFormulario(argumentos, consola.salida, consola.errores);
                // The routine's integer is cast without a range check and becomes the command's
                // status.
                return static_cast<TSalidaCli>(codigo);
            }};
}
