// quillane-imprimir: what `quillane-cli imprimir` starts. Its arguments are
// those of the command; it writes the command's output and ends with its
// exit status.
#include "ComandosImpresion.h"
#include "InteraccionConsola.h"
#include "user_interaction.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    // Printing lays text out with the system's fonts, which only a GUI
    // application offers; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    setUserInteraction(std::make_shared<TInteraccionConsola>(errores));
    TConsolaCli consola{salida, errores, false};
    int estado = EjecutarCli(QStringList{QStringLiteral("imprimir")} + QCoreApplication::arguments().mid(1), consola,
                             ComandosImpresion());
    setUserInteraction(nullptr);
    salida.flush();
    if (salida.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        errores << QStringLiteral("No se pudo escribir la salida del programa.\n");
        errores.flush();
        if (estado == SalidaTerminada)
            estado = SalidaFallida;
    }
    return estado;
}
