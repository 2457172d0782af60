#include "ComandoCli.h"

#include "ComandoFormulario.h"

// The work is done by the form-definition library, where it is tested.
TComandoCli ComandoFormulario()
{
    return {QStringLiteral("formulario"), QStringLiteral("<archivo.edf> [--reescribir <salida.edf>]"),
            QStringLiteral("Lee un formulario dinámico y muestra sus puntos, ítems y errores."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                return static_cast<TSalidaCli>(
                    EjecutarComandoFormulario(argumentos, consola.salida, consola.errores));
            }};
}
