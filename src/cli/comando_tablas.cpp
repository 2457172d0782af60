/*
 * Defines tablas: it extracts and connects a record file and prints each table's name and row
 * count. Each table goes on its own tab-separated line, in the order ObtenerTablas gives.
 */
#include "ComandoCli.h"

#include "FichaCli.h"
#include "NxDatabase.h"
#include "NxSqlite.h"
#include "dmQuillane.h"

TComandoCli ComandoTablas()
{
    return {QStringLiteral("tablas"), QStringLiteral("<archivo.ql06>"),
            QStringLiteral("Lista las tablas de la ficha con su cantidad de filas."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const QString archivo = ArchivoDeArgumentos(argumentos, QStringLiteral("tablas"));
                const TFichaExtraida ficha(archivo);
                TdmQuillane modulo;
                modulo.Conectar(ficha.Carpeta());
                QStringList tablas;
                modulo.ObtenerTablas(tablas);
                for (const QString& tabla : tablas) {
                    // The names come from the file's entries: quoted, never
                    // read as SQL.
                    const NxResult filas = modulo.baseDatos().execute(
                        QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromStdString(nxQuoteIdentifier(tabla))));
                    // COUNT(*) always yields one row with one column, so the first cell is present
                    // even for an empty table.
                    consola.salida << tabla << '\t' << filas.rows.at(0).at(0).toLongLong() << '\n';
                }
                modulo.Desconectar();
                return SalidaTerminada;
            }};
}
