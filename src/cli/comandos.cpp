/*
 * Holds the list of commands, builds the usage text from it and runs one command line. EjecutarCli
 * finds the command by exact name and runs it with the remaining arguments. It turns each kind of
 * thrown error into an exit status and a message on standard error. EjecutarProgramaCli wraps this
 * with the real stdout and stderr and installs the console interaction for the run. It turns
 * success into failure when the output could not be written.
 */
#include "ComandoCli.h"

#include "FControlador.h"
#include "InteraccionConsola.h"
#include "errors.h"
#include "user_interaction.h"

#include <algorithm>
#include <cstdio>

const std::vector<TComandoCli>& ComandosCli()
{
    // Built once, on the first call; this order is both the order of the usage text and the search
    // order.
    static const std::vector<TComandoCli> comandos = {
        ComandoVersion(),
        ComandoAyuda(),
        ComandoFormulario(),
        ComandoNueva(),
        ComandoVerificar(),
        ComandoTablas(),
        ComandoExportar(),
        ComandoImprimir(),
        ComandoOptimizar(),
        ComandoGenerar(),
        ComandoImportar(),
        ComandoConvertir(),
        ComandoTdb(),
        ComandoRequeridos(),
    };
    return comandos;
}

QString UsoCli(const std::vector<TComandoCli>& comandos)
{
    // Synopsis on its own line, description indented below: long synopses
    // stay readable in a narrow terminal.
    QString uso = QStringLiteral("Uso: quillane-cli <orden> [argumentos]\n\nÓrdenes:\n");
    for (const TComandoCli& c : comandos) {
        // trimmed drops the trailing space left by commands without an argument synopsis, such as
        // --ayuda.
        const QString sinopsis = (c.Nombre + QLatin1Char(' ') + c.Argumentos).trimmed();
        uso += QStringLiteral("  %1\n      %2\n").arg(sinopsis, c.Descripcion);
    }
    uso += QStringLiteral("\nEstado de salida: 0 terminado, 1 la operación falló, 2 uso incorrecto, 3 falta información "
                          "requerida (requeridos).\n");
    return uso;
}

int EjecutarCli(const QStringList& argumentos, TConsolaCli& consola, const std::vector<TComandoCli>& comandos)
{
    // With no arguments the program shows help. Names match case-sensitively, so "--Ayuda" is
    // unknown.
    const QString nombre = argumentos.isEmpty() ? QStringLiteral("--ayuda") : argumentos.constFirst();
    const auto comando = std::find_if(comandos.begin(), comandos.end(),
                                      [&](const TComandoCli& c) { return c.Nombre == nombre; });
    if (comando == comandos.end()) {
        consola.errores << QStringLiteral("Orden desconocida: %1\n\n").arg(nombre) << UsoCli(comandos);
        consola.errores.flush();
        return SalidaUsoIncorrecto;
    }
    // Exceptions of any type not caught below leave this function.
    int estado = SalidaFallida;
    try {
        estado = comando->Ejecutar(argumentos.mid(1), consola);
    } catch (const EUsoIncorrecto& e) {
        // A usage error prints its message followed by the full usage text.
        consola.errores << e.mensaje() << "\n\n" << UsoCli(comandos);
        estado = SalidaUsoIncorrecto;
    } catch (const EError& e) {
        consola.errores << cfMensajeParaUsuario(e) << '\n';
        estado = SalidaFallida;
    } catch (const ESilentAbort&) {
        // What went wrong has been told through the console's messages.
        consola.errores << QStringLiteral("La operación no se completó.\n");
        estado = SalidaFallida;
    }
    // Both streams are flushed on every path that returns, errors included.
    consola.salida.flush();
    consola.errores.flush();
    return estado;
}

int EjecutarProgramaCli(const QStringList& argumentos, bool mostrarProgreso, const std::vector<TComandoCli>& comandos)
{
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    // Console messages go to the same error stream as the command's own errors. The interaction is
    // removed before that stream goes out of scope.
    setUserInteraction(std::make_shared<TInteraccionConsola>(errores));
    TConsolaCli consola{salida, errores, mostrarProgreso};
    int estado = EjecutarCli(argumentos, consola, comandos);
    setUserInteraction(nullptr);
    salida.flush();
    // Checks both the stream and the C stdout. A failed write turns success into failure but
    // leaves any other status unchanged.
    if (salida.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        errores << QStringLiteral("No se pudo escribir la salida del programa.\n");
        errores.flush();
        if (estado == SalidaTerminada)
            estado = SalidaFallida;
    }
    return estado;
}
