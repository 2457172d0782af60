#include "ComandoCli.h"
#include "InteraccionConsola.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    setUserInteraction(std::make_shared<TInteraccionConsola>(errores));
    TConsolaCli consola{salida, errores, ::isatty(STDERR_FILENO) == 1};
    const int estado = EjecutarCli(QCoreApplication::arguments().mid(1), consola);
    setUserInteraction(nullptr);
    return estado;
}
