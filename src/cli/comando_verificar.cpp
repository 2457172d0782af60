#include "ComandoCli.h"

#include "FichaCli.h"

TComandoCli ComandoVerificar()
{
    return {QStringLiteral("verificar"), QStringLiteral("<archivo.ql06>"),
            QStringLiteral("Comprueba que el archivo sea una ficha válida."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const QString archivo = ArchivoDeArgumentos(argumentos, QStringLiteral("verificar"));
                const TFichaExtraida ficha(archivo);  // fails with the reason
                consola.salida << QStringLiteral("Válido\n");
                return SalidaTerminada;
            }};
}
