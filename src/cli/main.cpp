#include "FControlador.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << cfVersionSistema() << '\n';
    return 0;
}
