/*
 * Defines generar: it builds a record file from the System Record folder and optimizes it. The
 * destination is parsed and checked first and the System Record prepared. The folder is then
 * turned into an optimized file at the absolute destination path, and the file's size is reported.
 */
#include "ComandoCli.h"

#include "ArchivosInstalacion.h"
#include "FControladorArranque.h"
#include "FGeneracion.h"
#include "FOptimizacion.h"
#include "FichaCli.h"

#include <QFileInfo>

TComandoCli ComandoGenerar()
{
    return {QStringLiteral("generar"), QStringLiteral("<destino.ql06> [--reemplazar]"),
            QStringLiteral("Genera un archivo de ficha desde la Ficha del Sistema y lo optimiza."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const TDestinoCli destino = DestinoDeArgumentos(argumentos, QStringLiteral("generar"));
                ComprobarDestino(destino);
                const TProgreso progreso = ProgresoDeConsola(consola);
                // The system record is read straight from its folder, locked
                // against the program meanwhile: nothing here shows its
                // queries, so no data module connects it.
                cfPrepararFichaDelSistema();
                // The absolute path is used to generate and measure the file, while the message
                // shows the path as given.
                const QString archivo = QFileInfo(destino.archivo).absoluteFilePath();
                cfGenerarFichaOptimizadaDeCarpeta(cfRutaDatos() + ArchivosInstalacion::FichaDelSistema, archivo,
                                                  progreso);
                consola.salida << QStringLiteral("Ficha generada: %1 (%2)\n")
                                      .arg(destino.archivo, cfTextoTamanio(double(cfBytes(archivo)) / 1024.0));
                return SalidaTerminada;
            }};
}
