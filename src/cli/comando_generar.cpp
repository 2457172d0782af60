#include "ComandoCli.h"

#include "FGeneracion.h"
#include "FOptimizacion.h"
#include "FichaCli.h"
#include "dmQuillane.h"

#include <QFileInfo>

TComandoCli ComandoGenerar()
{
    return {QStringLiteral("generar"), QStringLiteral("<destino.ql06> [--reemplazar]"),
            QStringLiteral("Genera un archivo de ficha desde la Ficha del Sistema y lo optimiza."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const TDestinoCli destino = DestinoDeArgumentos(argumentos, QStringLiteral("generar"));
                ComprobarDestino(destino);
                const TProgreso progreso = ProgresoDeConsola(consola);
                // The system record as the program shows it: connected, with
                // every query open.
                TdmQuillane modulo;
                modulo.ConectarFichaSistema();
                modulo.AbrirConsultas();
                const QString archivo = QFileInfo(destino.archivo).absoluteFilePath();
                cfGenerarFicha(modulo, archivo, progreso);
                modulo.Desconectar();
                TTamaniosFicha tamanios;
                cfOptimizarFicha(archivo, tamanios, progreso);
                consola.salida << QStringLiteral("Ficha generada: %1 (%2)\n")
                                      .arg(destino.archivo, cfTextoTamanio(tamanios.Actual));
                return SalidaTerminada;
            }};
}
