#pragma once
// quillane-cli run in process as the program runs it: the console's message
// seam for the run, the two streams caught as text.

#include "ComandoCli.h"
#include "InteraccionConsola.h"
#include "consola_prueba.h"
#include "user_interaction.h"

#include <memory>

inline ResultadoConsola EjecutarCliPrueba(const QStringList& argumentos, bool progreso = false,
                                          const std::vector<TComandoCli>& comandos = ComandosCli())
{
    return CapturarConsola([&](QTextStream& salida, QTextStream& errores) {
        setUserInteraction(std::make_shared<TInteraccionConsola>(errores));
        TConsolaCli consola{salida, errores, progreso};
        const int estado = EjecutarCli(argumentos, consola, comandos);
        setUserInteraction(nullptr);
        return estado;
    });
}
