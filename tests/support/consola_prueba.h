#pragma once
// A console command run in process, its two streams caught as text.

#include <QString>
#include <QTextStream>
#include <functional>

struct ResultadoConsola {
    int estado;
    QString salida;
    QString errores;
};

inline ResultadoConsola CapturarConsola(const std::function<int(QTextStream& salida, QTextStream& errores)>& comando)
{
    ResultadoConsola resultado{0, {}, {}};
    {
        QTextStream flujoSalida(&resultado.salida), flujoErrores(&resultado.errores);
        resultado.estado = comando(flujoSalida, flujoErrores);
    }  // the streams flush into the strings as they go
    return resultado;
}
