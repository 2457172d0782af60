/*
 * Defines optimizar: it compacts the tables of the given record file, with progress on the
 * console. It then prints the size before, the size after and the estimated optimization, all
 * taken from the sizes that cfOptimizarFicha fills.
 */
#include "ComandoCli.h"

#include "FOptimizacion.h"
#include "FichaCli.h"

TComandoCli ComandoOptimizar()
{
    return {QStringLiteral("optimizar"), QStringLiteral("<archivo.ql06>"),
            QStringLiteral("Compacta cada tabla de la ficha y muestra los tamaños."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const QString archivo = ArchivoDeArgumentos(argumentos, QStringLiteral("optimizar"));
                TTamaniosFicha tamanios;
                cfOptimizarFicha(archivo, tamanios, ProgresoDeConsola(consola));
                consola.salida << QStringLiteral("Tamaño anterior: %1\n").arg(cfTextoTamanio(tamanios.Anterior))
                               << QStringLiteral("Tamaño actual: %1\n").arg(cfTextoTamanio(tamanios.Actual))
                               << QStringLiteral("Optimización estimada: %1\n")
                                      .arg(cfTextoOptimizacion(tamanios.OptimizacionEstimada()));
                return SalidaTerminada;
            }};
}
