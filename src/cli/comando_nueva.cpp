/*
 * Defines nueva: after checking the destination, it extracts the installed blank record and
 * compresses its .nx1 files into the destination as a new record file.
 */
#include "ComandoCli.h"

#include "ArchivosInstalacion.h"
#include "FContenedor.h"
#include "FichaCli.h"

TComandoCli ComandoNueva()
{
    return {QStringLiteral("nueva"), QStringLiteral("<destino.ql06> [--reemplazar]"),
            QStringLiteral("Crea un archivo de ficha en blanco."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const TDestinoCli destino = DestinoDeArgumentos(argumentos, QStringLiteral("nueva"));
                ComprobarDestino(destino);
                // The blank record is checked before it becomes a record file.
                const TFichaExtraida enBlanco(cfRutaAplicacion() + ArchivosInstalacion::FichaEnBlanco);
                // The destination is passed as given here, not made absolute as in convertir and
                // generar.
                cfComprimir(enBlanco.Carpeta() + QStringLiteral("/*.nx1"), destino.archivo);
                consola.salida << QStringLiteral("Ficha en blanco creada: %1\n").arg(destino.archivo);
                return SalidaTerminada;
            }};
}
