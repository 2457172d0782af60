/*
 * Computes and checks the integrity code of a record folder. Generation runs through the code
 * without Qt, with its failures turned into the program's exceptions. Checking reads the stored
 * code from the first line of the integrity file, recomputes it from the teacher table file and
 * compares the two with letter case ignored. A missing file, an empty first line or a mismatch is
 * logged and raised as EError, so the check returns only true.
 */
#include "FCheckSum.h"

#include "AdaptadorGeneracion.h"
#include "FControlador.h"
#include "MensajesFicha.h"
#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void registrar(const char* funcion, const QString& texto)
{
    cfRegistrar(QStringLiteral("FControlador.%1: %2").arg(QLatin1String(funcion), texto));
}

// The file of that name in the folder, letter case ignored.
QString rutaEn(const QString& carpeta, const char* archivo)
{
    return QFile::decodeName(rutaEnCarpeta(rutaNativa(carpeta), archivo).c_str());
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
    // The read is bounded at 1024 bytes, so an overlong first line is cut there rather than read
    // whole.
    QByteArray linea = archivo.readLine(1024);
    // A loop rather than a single chop, so a line ending in CR LF loses both bytes.
    while (linea.endsWith('\n') || linea.endsWith('\r'))
        linea.chop(1);
    if (linea.isEmpty()) {
        registrar("cfComprobarCheckSum", QStringLiteral("El archivo de sumatoria de chequeo está vacío: ") + ruta);
        throw EError(kMensajeFichaDaniada);
    }
    return QString::fromLatin1(linea);
}

}  // namespace

QString cfCodigoIntegridad(qint64 tamanioDocentes)
{
    return QString::fromLatin1(codigoIntegridad(tamanioDocentes).c_str());
}

QString cfGenerarCheckSum(const QString& carpeta)
{
    QString codigo;
    conFallosDelPrograma([&] {
        codigo = QString::fromLatin1(generarCheckSum(rutaNativa(carpeta), avisosDelPrograma({})).c_str());
    });
    return codigo;
}

bool cfComprobarCheckSum(const QString& carpeta)
{
    registrar("cfComprobarCheckSum", QStringLiteral("Realizando la comprobación de sumatoria de chequeo"));
    // The integrity file is read first, so its absence is reported before a missing teacher table
    // file is.
    const QString guardado = primeraLinea(rutaEn(carpeta, kArchivoCheckSum));
    const QString docentes = rutaEn(carpeta, kArchivoDocentes);
    if (!QFileInfo(docentes).isFile()) {
        registrar("cfComprobarCheckSum", QStringLiteral("Falta el archivo ") + docentes);
        throw EError(kMensajeFichaDaniada);
    }
    const QString calculado = codigoDeIntegridad(carpeta);
    // Both sides are lowered, so a code stored in lower-case hexadecimal still matches.
    const bool valido = guardado.toLower() == calculado.toLower();
    registrar("cfComprobarCheckSum", QStringLiteral("Resultado de la operación de sumatoria de chequeo: ") +
                                         (valido ? QStringLiteral("Válido") : QStringLiteral("No válido")));
    if (!valido)
        throw EError(QStringLiteral("La comprobación de sumatoria dió negativo"));
    return true;
}
