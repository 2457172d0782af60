#include "ComandoCli.h"
#include "InteraccionConsola.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv)
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    // Printing lays text out with the system's fonts, which only a GUI
    // application offers; the offscreen platform needs no display.
    std::unique_ptr<QCoreApplication> aplicacion;
    if (NecesitaGui(argumentos)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        aplicacion = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        aplicacion = std::make_unique<QCoreApplication>(argc, argv);
    }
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
