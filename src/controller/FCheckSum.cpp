#include "FCheckSum.h"

#include "FControlador.h"
#include "MensajesFicha.h"
#include "atomic_file.h"
#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void registrar(const char* funcion, const QString& texto)
{
    cfRegistrar(QStringLiteral("FControlador.%1: %2").arg(QLatin1String(funcion), texto));
}

// The file of that name in the folder. Table names ignore letter case, so a
// record zipped as "DOCENTES.NX1" holds its teacher table all the same.
QString rutaEn(const QString& carpeta, const char* archivo)
{
    const QDir dir(carpeta);
    const QString nombre = QLatin1String(archivo);
    if (!QFileInfo::exists(dir.filePath(nombre))) {
        for (const QString& presente : dir.entryList(QDir::Files | QDir::Hidden)) {
            if (presente.compare(nombre, Qt::CaseInsensitive) == 0)
                return dir.filePath(presente);
        }
    }
    return dir.filePath(nombre);
}

QString codigoDeIntegridad(const QString& carpeta)
{
    return cfCodigoIntegridad(cfBytes(rutaEn(carpeta, kArchivoDocentes)));
}

// The first line of the integrity file, without its line break (files made
// on Windows end their lines with CR LF). A record without it, or with an
// empty one, is damaged.
QString primeraLinea(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        registrar("cfComprobarCheckSum", QStringLiteral("Falta el archivo ") + ruta);
        throw EError(kMensajeFichaDaniada);
    }
    QByteArray linea = archivo.readLine(1024);
    while (linea.endsWith('\n') || linea.endsWith('\r'))
        linea.chop(1);
    if (linea.isEmpty()) {
        registrar("cfComprobarCheckSum", QStringLiteral("El archivo de sumatoria de chequeo está vacío: ") + ruta);
        throw EError(kMensajeFichaDaniada);
    }
    return QString::fromLatin1(linea);
}

bool contenidoIgual(const QString& ruta, const QByteArray& contenido)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) && archivo.size() == contenido.size() && archivo.readAll() == contenido;
}

}  // namespace

QString cfCodigoIntegridad(qint64 tamanioDocentes)
{
    return QStringLiteral("%1").arg(tamanioDocentes, 8, 16, QLatin1Char('0')).toUpper();
}

QString cfGenerarCheckSum(const QString& carpeta)
{
    registrar("cfGenerarCheckSum", QStringLiteral("Realizando la operación de sumatoria de chequeo"));
    const QString codigo = codigoDeIntegridad(carpeta);
    registrar("cfGenerarCheckSum", QStringLiteral("Resultado de la operación de sumatoria de chequeo: ") + codigo);

    // Written whole or not at all: a record saved after a failed write keeps
    // its previous, still matching, code. A file that already holds it
    // stays as it is.
    const QString ruta = rutaEn(carpeta, kArchivoCheckSum);
    const QByteArray contenido = codigo.toLatin1() + "\r\n";
    if (contenidoIgual(ruta, contenido))
        return codigo;
    QString razon;
    if (!AtomicFile::writeWhole(ruta, contenido, &razon)) {
        registrar("cfGenerarCheckSum", QStringLiteral("Error: ") + razon);
        throw EError(QStringLiteral("No se pudo guardar el archivo de sumatoria de chequeo en ") + carpeta);
    }
    return codigo;
}

bool cfComprobarCheckSum(const QString& carpeta)
{
    registrar("cfComprobarCheckSum", QStringLiteral("Realizando la comprobación de sumatoria de chequeo"));
    const QString guardado = primeraLinea(rutaEn(carpeta, kArchivoCheckSum));
    const QString docentes = rutaEn(carpeta, kArchivoDocentes);
    if (!QFileInfo(docentes).isFile()) {
        registrar("cfComprobarCheckSum", QStringLiteral("Falta el archivo ") + docentes);
        throw EError(kMensajeFichaDaniada);
    }
    const QString calculado = codigoDeIntegridad(carpeta);
    const bool valido = guardado.toLower() == calculado.toLower();
    registrar("cfComprobarCheckSum", QStringLiteral("Resultado de la operación de sumatoria de chequeo: ") +
                                         (valido ? QStringLiteral("Válido") : QStringLiteral("No válido")));
    if (!valido)
        throw EError(QStringLiteral("La comprobación de sumatoria dió negativo"));
    return true;
}
