/*
 * Defines importar: it imports a record file into the System Record, keeping a backup. The file
 * must exist as a regular file. The System Record is then connected with its queries open, and the
 * import runs through TFlujosFicha using the file's absolute path.
 */
#include "ComandoCli.h"

#include "FControlador.h"
#include "FichaCli.h"
#include "FlujosFicha.h"
#include "dmQuillane.h"
#include "errors.h"

#include <QFileInfo>

TComandoCli ComandoImportar()
{
    return {QStringLiteral("importar"), QStringLiteral("<archivo.ql06>"),
            QStringLiteral("Importa la ficha en la Ficha del Sistema, con copia de seguridad."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const QString archivo = ArchivoDeArgumentos(argumentos, QStringLiteral("importar"));
                // isFile is false for folders and for missing paths alike, and both get the same
                // message.
                if (!QFileInfo(archivo).isFile())
                    throw EError(QStringLiteral("No se pudo encontrar el archivo especificado. Por favor verifique "
                                                "la información y vuelva a intentar la operación"));
                TdmQuillane modulo;
                modulo.ConectarFichaSistema();
                modulo.AbrirConsultas();
                TFlujosFicha flujos(modulo);
                // Failures are told through the console and end silently.
                if (!flujos.ImportarArchivo(QFileInfo(archivo).absoluteFilePath()))
                    throw EError(QStringLiteral("La ficha no fue importada."));
                modulo.Desconectar();
                // The printed backup path is built from cfRutaDatos and a fixed name, not read
                // back from the import.
                consola.salida << QStringLiteral("Ficha importada en la Ficha del Sistema. Copia de seguridad: %1\n")
                                      .arg(cfRutaDatos() + QStringLiteral("Ficha del Sistema-Backup.ql06"));
                return SalidaTerminada;
            }};
}
