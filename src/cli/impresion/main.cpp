// quillane-imprimir: what `quillane-cli imprimir` starts. Its arguments are
// those of the command; it writes the command's output and ends with its
// exit status.
#include "ComandoCli.h"
#include "ComandosImpresion.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Printing lays text out with the system's fonts, which only a GUI
    // application offers; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    return EjecutarProgramaCli(QStringList{QStringLiteral("imprimir")} + QCoreApplication::arguments().mid(1), false,
                               ComandosImpresion());
}
