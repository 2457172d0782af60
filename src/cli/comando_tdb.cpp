/*
 * Defines tdb, a support dump of a 2002 .tdb file. It first prints whether the file's binary
 * fields are zlib-compressed. Then, for each table, it prints the name, the live and deleted row
 * counts, and every field with its type name.
 */
#include "ComandoCli.h"

#include "FichaCli.h"
#include "tinydb_file.h"

TComandoCli ComandoTdb()
{
    return {QStringLiteral("tdb"), QStringLiteral("<anterior.tdb>"),
            QStringLiteral("Muestra las tablas, los campos y las filas de una ficha de 2002 (para soporte)."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const TinyDbFile archivo = TinyDbFile::open(ArchivoDeArgumentos(argumentos, QStringLiteral("tdb")));
                consola.salida << QStringLiteral("Compresión de campos binarios: %1\n")
                                      .arg(archivo.blobsCompressed() ? QStringLiteral("zlib") : QStringLiteral("no"));
                for (const QString& nombre : archivo.tableNames()) {
                    // Each table is fetched by name as the list is walked.
                    const TinyDbTable tabla = archivo.table(nombre);
                    consola.salida << QStringLiteral("%1\t%2 filas\t%3 borradas\n")
                                          .arg(nombre)
                                          .arg(tabla.rowCount())
                                          .arg(tabla.deletedCount());
                    // Fields follow their table's line, indented by two spaces.
                    for (const TinyDbField& campo : tabla.fields())
                        consola.salida << QStringLiteral("  %1\t%2\n").arg(campo.name, campo.typeName());
                }
                return SalidaTerminada;
            }};
}
