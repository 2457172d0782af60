/*
 * Shared pieces of the record commands: parsing a single file or a destination with --reemplazar,
 * refusing a destination that is a folder or already exists, printing progress lines, and
 * extracting a record into a temporary folder. Wrong arguments throw EUsoIncorrecto; failures on
 * disk or in the record throw EError.
 */
#include "FichaCli.h"

#include "FCheckSum.h"
#include "FContenedor.h"
#include "errors.h"

#include <QFileInfo>

QString ArchivoDeArgumentos(const QStringList& argumentos, const QString& orden)
{
    // Exactly one argument, and it must not start with "--".
    if (argumentos.size() != 1 || argumentos.constFirst().startsWith(QLatin1String("--")))
        throw EUsoIncorrecto(QStringLiteral("%1 necesita exactamente un archivo.").arg(orden));
    return argumentos.constFirst();
}

TDestinoCli DestinoDeArgumentos(const QStringList& argumentos, const QString& orden)
{
    TDestinoCli destino;
    // The flag may come before or after the file; a second file or any other option is wrong
    // usage.
    for (const QString& argumento : argumentos) {
        if (argumento == QLatin1String("--reemplazar"))
            destino.reemplazar = true;
        else if (argumento.startsWith(QLatin1String("--")) || !destino.archivo.isEmpty())
            throw EUsoIncorrecto(QStringLiteral("%1: argumento no válido: %2").arg(orden, argumento));
        else
            destino.archivo = argumento;
    }
    if (destino.archivo.isEmpty())
        throw EUsoIncorrecto(QStringLiteral("%1 necesita el archivo de destino.").arg(orden));
    return destino;
}

void ComprobarDestino(const TDestinoCli& destino)
{
    const QFileInfo info(destino.archivo);
    // Checked first, so a folder is refused even with --reemplazar.
    if (info.isDir())
        throw EError(QStringLiteral("%1 es una carpeta.").arg(destino.archivo));
    if (info.exists() && !destino.reemplazar)
        throw EError(QStringLiteral("El archivo %1 ya existe. Use --reemplazar para sobrescribirlo.")
                         .arg(destino.archivo));
}

TProgreso ProgresoDeConsola(TConsolaCli& consola)
{
    if (!consola.mostrarProgreso)
        return {};
    // The function keeps a reference to the console, which must outlive it; 7 and "Copiando" print
    // as "  7 % Copiando".
    return [&consola](int porcentaje, const QString& mensaje) {
        consola.errores << QStringLiteral("%1 % %2\n").arg(porcentaje, 3).arg(mensaje);
        consola.errores.flush();
    };
}

TFichaExtraida::TFichaExtraida(const QString& archivo)
{
    if (!QFileInfo(archivo).isFile())
        throw EError(QStringLiteral("No se pudo encontrar el archivo especificado. Por favor verifique la información "
                                    "y vuelva a intentar la operación"));
    cfCrearTemporal();
    carpeta_ = cfRutaTemporal() + cfObtenerAlias();
    // If extraction or the checksum check throws, the folder is removed here, since no destructor
    // runs for a constructor that throws.
    try {
        cfDescomprimir(archivo, carpeta_);
        cfComprobarCheckSum(carpeta_);
    } catch (...) {
        cfEliminar(carpeta_, true);
        throw;
    }
}

TFichaExtraida::~TFichaExtraida()
{
    cfEliminar(carpeta_, true);
}
