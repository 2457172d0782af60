#include "FGeneracion.h"

#include "FCheckSum.h"
#include "FContenedor.h"
#include "dmQuillane.h"

bool cfGenerarFicha(TdmQuillane& modulo, const QString& archivo, const TProgreso& progreso)
{
    const QString restaurando = QStringLiteral("Restaurando al estado anterior...");
    try {
        cfInformarProgreso(0, QStringLiteral("Desconectando la ficha actual..."), progreso);
        cfRegistrar(QStringLiteral("FControlador.cfGenerarFicha: Se está desconectando al módulo de la Ficha del Sistema"));
        modulo.CapturarEstadoActual();
        modulo.Desconectar();
        // The table files are closed from here on.
        const QString carpeta = modulo.Carpeta();

        cfInformarProgreso(30, QStringLiteral("Generando el código de integridad..."), progreso);
        cfGenerarCheckSum(carpeta);

        cfInformarProgreso(50, QStringLiteral("Generando la Ficha del Sistema..."), progreso);
        cfComprimir(carpeta + QStringLiteral("/*.nx1"), archivo);
    } catch (...) {
        cfInformarProgreso(60, restaurando, progreso);
        modulo.RestaurarEstadoCapturado();
        throw;
    }
    cfInformarProgreso(60, restaurando, progreso);
    modulo.RestaurarEstadoCapturado();

    cfInformarProgreso(100, QStringLiteral("Operación finalizada."), progreso);
    return true;
}
