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
                // The system record must connect (present, valid, not in use
                // by the program); nothing here shows its queries, so none is
                // opened, before or after.
                TdmQuillane modulo;
                modulo.ConectarFichaSistema();
                modulo.Desconectar();
                const QString archivo = QFileInfo(destino.archivo).absoluteFilePath();
                cfGenerarFichaOptimizada(modulo, archivo, progreso);
                consola.salida << QStringLiteral("Ficha generada: %1 (%2)\n")
                                      .arg(destino.archivo, cfTextoTamanio(double(cfBytes(archivo)) / 1024.0));
                return SalidaTerminada;
            }};
}
