/*
 * Reads the command line into TLineaComandos. A first argument of -debug wins and the rest is
 * ignored; otherwise the arguments before the first empty one are joined into the record file's
 * path.
 */
#include "LineaComandos.h"

TLineaComandos InterpretarLineaComandos(const QStringList& argumentos)
{
    TLineaComandos linea;
    if (argumentos.isEmpty())
        return linea;
    if (argumentos.constFirst().toLower() == QLatin1String("-debug")) {
        linea.Depuracion = true;
        return linea;
    }
    QStringList partes;
    for (const QString& argumento : argumentos) {
        if (argumento.isEmpty())
            break;
        partes << argumento;
    }
    linea.ArchivoFicha = partes.join(QLatin1Char(' '));
    return linea;
}
