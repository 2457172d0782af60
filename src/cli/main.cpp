#include "ComandoCli.h"
#include "FControlador.h"
#include "InteraccionConsola.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    // No command needs more than Qt's core: printing, which lays text out
    // with the system's fonts, runs in a program of its own.
    QCoreApplication aplicacion(argc, argv);
    // Nothing here shows the debug log.
    TRegistroDepuracion::instancia().activar(false);
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    setUserInteraction(std::make_shared<TInteraccionConsola>(errores));
    TConsolaCli consola{salida, errores, ::isatty(STDERR_FILENO) == 1};
    int estado = EjecutarCli(QCoreApplication::arguments().mid(1), consola);
    setUserInteraction(nullptr);
    // Output that never reached its file (a full disk, a closed pipe) is a
    // failure, whatever the command said.
    salida.flush();
    if (salida.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        errores << QStringLiteral("No se pudo escribir la salida del programa.\n");
        errores.flush();
        if (estado == SalidaTerminada)
            estado = SalidaFallida;
    }
    return estado;
}
