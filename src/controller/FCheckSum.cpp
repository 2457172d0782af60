#include "FCheckSum.h"

#include "FControlador.h"
#include "errors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

void registrar(const char* funcion, const QString& texto)
{
    cfRegistrar(QStringLiteral("FControlador.%1: %2").arg(QLatin1String(funcion), texto));
}

QString rutaEn(const QString& carpeta, const char* archivo)
{
    return QDir(carpeta).filePath(QLatin1String(archivo));
}

QString codigoDeIntegridad(const QString& carpeta)
{
    const qint64 tamanio = cfBytes(rutaEn(carpeta, kArchivoDocentes));
    return QStringLiteral("%1").arg(tamanio, 8, 16, QLatin1Char('0')).toUpper();
}

// The same message as for a missing table file.
const QString kArchivoNoEncontrado =
    QStringLiteral("No se pudo encontrar el archivo especificado. Por favor verifique la información y vuelva a "
                   "intentar la operación");

// The first line of the integrity file, without its line break (files made
// on Windows end their lines with CR LF).
QString primeraLinea(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw EError(kArchivoNoEncontrado);
    QByteArray linea = archivo.readLine(1024);
    while (linea.endsWith('\n') || linea.endsWith('\r'))
        linea.chop(1);
    if (linea.isEmpty())
        throw EError(QStringLiteral("El archivo de sumatoria de chequeo está vacío."));
    return QString::fromLatin1(linea);
}

}  // namespace

QString cfGenerarCheckSum(const QString& carpeta)
{
    registrar("cfGenerarCheckSum", QStringLiteral("Realizando la operación de sumatoria de chequeo"));
    const QString codigo = codigoDeIntegridad(carpeta);
    registrar("cfGenerarCheckSum", QStringLiteral("Resultado de la operación de sumatoria de chequeo: ") + codigo);

    // Written whole or not at all: a record saved after a failed write keeps
    // its previous, still matching, code.
    QSaveFile archivo(rutaEn(carpeta, kArchivoCheckSum));
    const QByteArray contenido = codigo.toLatin1() + "\r\n";
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size() || !archivo.commit())
        throw EError(QStringLiteral("No se pudo guardar el archivo de sumatoria de chequeo en ") + carpeta);
    return codigo;
}

bool cfComprobarCheckSum(const QString& carpeta)
{
    registrar("cfComprobarCheckSum", QStringLiteral("Realizando la comprobación de sumatoria de chequeo"));
    const QString guardado = primeraLinea(rutaEn(carpeta, kArchivoCheckSum));
    const QString calculado = codigoDeIntegridad(carpeta);
    const bool valido = guardado.toLower() == calculado.toLower();
    registrar("cfComprobarCheckSum", QStringLiteral("Resultado de la operación de sumatoria de chequeo: ") +
                                         (valido ? QStringLiteral("Válido") : QStringLiteral("No válido")));
    if (!valido)
        throw EError(QStringLiteral("La comprobación de sumatoria dió negativo"));
    return true;
}
