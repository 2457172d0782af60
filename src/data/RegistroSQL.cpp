/*
 * Appends warning blocks, each opened by the current moment from cfMomentoActual, to SQLLOG.txt in
 * the data folder, first counting the log's lines and starting the file over once they pass
 * kMaximoLineas.
 */
#include "RegistroSQL.h"

#include "FControlador.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

namespace RegistroSQL {

QString rutaArchivo()
{
    return cfRutaDatos() + QStringLiteral("SQLLOG.txt");
}

namespace {

int contarLineas(QFile& archivo)
{
    int lineas = 0;
    while (!archivo.atEnd()) {
        archivo.readLine();
        ++lineas;
    }
    return lineas;
}

}  // namespace

void agregar(const QString& texto)
{
    QFile archivo(rutaArchivo());
    bool vaciar = false;
    if (archivo.open(QIODevice::ReadOnly)) {
        // The count is taken before writing: a 513-line log is truncated so the new block starts
        // the file, while a 512-line log is appended to and reaches 517 lines.
        vaciar = contarLineas(archivo) > kMaximoLineas;
        archivo.close();
    }
    const QIODevice::OpenMode modo =
        QIODevice::WriteOnly | QIODevice::Text | (vaciar ? QIODevice::Truncate : QIODevice::Append);
    // When the file cannot be opened for writing, the warning is dropped and no error is raised.
    if (!archivo.open(modo))
        return;
    const QString regla(33, u'-');
    const QString bloque = regla + u'\n' + cfMomentoActual() + u'\n' + texto + u'\n' + regla + u'\n' + u'\n';
    archivo.write(bloque.toUtf8());
}

}  // namespace RegistroSQL
