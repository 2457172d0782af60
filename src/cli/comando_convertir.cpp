/*
 * Converts a 2002 .tdb record into a record file without the wizard's review. The arguments give a
 * source path and a destination, and the destination defaults to a name derived from the source.
 * The destination is checked and the source opened once, so a bad source fails before any work.
 * Then a working folder extracted from the blank record is connected, the old record is imported
 * into it and the rows of each query are counted. The folder is then disconnected, checksummed and
 * compressed into the destination, and the counts are printed for each target query.
 */
#include "ComandoCli.h"

#include "ArchivosInstalacion.h"
#include "FCheckSum.h"
#include "FContenedor.h"
#include "FichaCli.h"
#include "dmFichaTDB.h"
#include "dmQuillane.h"
#include "errors.h"

#include <QFileInfo>

namespace {

struct TOpcionesConvertir {
    QString anterior;
    TDestinoCli destino;
};

// Positional arguments fill the source and then the destination. --reemplazar may appear anywhere,
// while any other option or a third positional is a usage error. Example: "a.tdb --reemplazar
// b.ql06" gives anterior a.tdb, archivo b.ql06 and reemplazar true.
TOpcionesConvertir leerOpciones(const QStringList& argumentos)
{
    TOpcionesConvertir opciones;
    for (const QString& argumento : argumentos) {
        if (argumento == QLatin1String("--reemplazar"))
            opciones.destino.reemplazar = true;
        else if (argumento.startsWith(QLatin1String("--")))
            throw EUsoIncorrecto(QStringLiteral("convertir: argumento no válido: %1").arg(argumento));
        else if (opciones.anterior.isEmpty())
            opciones.anterior = argumento;
        else if (opciones.destino.archivo.isEmpty())
            opciones.destino.archivo = argumento;
        else
            throw EUsoIncorrecto(QStringLiteral("convertir: argumento no válido: %1").arg(argumento));
    }
    if (opciones.anterior.isEmpty())
        throw EUsoIncorrecto(QStringLiteral("convertir necesita la ficha anterior (.tdb)."));
    // Without a destination, its name comes from the source through
    // TdmFichaTDB::ArchivoConvertido.
    if (opciones.destino.archivo.isEmpty())
        opciones.destino.archivo = TdmFichaTDB::ArchivoConvertido(opciones.anterior);
    return opciones;
}

}  // namespace

TComandoCli ComandoConvertir()
{
    return {QStringLiteral("convertir"), QStringLiteral("<anterior.tdb> [destino.ql06] [--reemplazar]"),
            QStringLiteral("Convierte una ficha de 2002 en un archivo de ficha, sin la revisión del asistente."),
            [](const QStringList& argumentos, TConsolaCli& consola) {
                const TOpcionesConvertir opciones = leerOpciones(argumentos);
                ComprobarDestino(opciones.destino);
                // A file that cannot be read is refused with its own reason
                // before anything is prepared.
                TinyDbFile::open(opciones.anterior);
                const TProgreso progreso = ProgresoDeConsola(consola);

                // A fresh working folder made from the blank record.
                const TFichaExtraida ficha(cfRutaAplicacion() + ArchivosInstalacion::FichaEnBlanco);
                TdmQuillane modulo;
                modulo.Conectar(ficha.Carpeta());
                modulo.AbrirConsultas();
                cfImportarFichaAnterior(modulo, opciones.anterior, ficha.Carpeta(), progreso);

                // The counts are taken while the module is still connected.
                QMap<QString, qsizetype> filas;
                for (const auto& [nombre, lista] : LeerConsultasDeLaFicha(modulo))
                    filas[nombre] = lista.size();
                modulo.Desconectar();
                cfGenerarCheckSum(ficha.Carpeta());
                // Only the folder's .nx1 files go into the destination, and its path is made
                // absolute for the compressor.
                cfComprimir(ficha.Carpeta() + QStringLiteral("/*.nx1"),
                            QFileInfo(opciones.destino.archivo).absoluteFilePath());
                // Only the target queries are printed. A target query that was never counted
                // prints 0, the default that QMap::value returns.
                for (const QString& consulta : TdmFichaTDB::ConsultasDestino())
                    consola.salida << QStringLiteral("%1\t%2\n").arg(consulta).arg(filas.value(consulta));
                consola.salida << QStringLiteral("Ficha convertida: %1\n").arg(opciones.destino.archivo);
                return SalidaTerminada;
            }};
}
