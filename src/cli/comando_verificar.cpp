#include "ComandoCli.h"

#include "EsquemaFicha.h"
#include "FichaCli.h"
#include "MensajesFicha.h"
#include "NxDatabase.h"
#include "NxSqlite.h"
#include "dmQuillane.h"
#include "errors.h"

namespace {

// A record whose integrity code matches may still be damaged: a table file
// that is not a table, or a table that is missing. Every table of the
// record is connected and read to its end.
void leerCadaTabla(const QString& carpeta)
{
    TdmQuillane modulo;
    modulo.Conectar(carpeta);
    QStringList tablas;
    modulo.ObtenerTablas(tablas);
    for (const DefinicionTabla& definicion : tablasDeFicha()) {
        if (!tablas.contains(definicion.nombre, Qt::CaseInsensitive))
            throw EError(QStringLiteral("Falta la tabla ") + definicion.nombre);
    }
    for (const QString& tabla : tablas) {
        // The names come from the file's entries: quoted, never read as SQL.
        modulo.baseDatos().execute(
            QStringLiteral("SELECT * FROM %1").arg(QString::fromStdString(nxQuoteIdentifier(tabla))));
    }
    modulo.Desconectar();
}

}  // namespace

TComandoCli ComandoVerificar()
{
    return {QStringLiteral("verificar"), QStringLiteral("<archivo.ql06>"),
            QStringLiteral("Comprueba que el archivo sea una ficha válida."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const QString archivo = ArchivoDeArgumentos(argumentos, QStringLiteral("verificar"));
                const TFichaExtraida ficha(archivo);  // fails with the reason
                try {
                    leerCadaTabla(ficha.Carpeta());
                } catch (const std::exception& e) {
                    cfRegistrar(QStringLiteral("quillane-cli.verificar: ") + QString::fromUtf8(e.what()));
                    throw EError(kMensajeFichaDaniada);
                }
                consola.salida << QStringLiteral("Válido\n");
                return SalidaTerminada;
            }};
}
