#include "ComandoCli.h"

#include "errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// Printing needs Qt's GUI module (fonts, the PDF writer): it runs in the
// program installed beside this one, so that no other command loads it.
const QString kProgramaImpresion = QStringLiteral("quillane-imprimir");

TSalidaCli imprimirEnOtroProceso(const QStringList& argumentos, TConsolaCli& consola)
{
    const QString programa = QDir(QCoreApplication::applicationDirPath()).filePath(kProgramaImpresion);
    if (!QFileInfo(programa).isExecutable())
        throw EError(QStringLiteral("No se encontró el programa de impresión %1. Verifique la instalación.")
                         .arg(QDir::toNativeSeparators(programa)));
    QProcess proceso;
    proceso.start(programa, argumentos);
    if (!proceso.waitForFinished(-1) && proceso.state() != QProcess::NotRunning)
        proceso.kill();
    // What it wrote reaches this program's streams, whatever happened.
    consola.salida << QString::fromLocal8Bit(proceso.readAllStandardOutput());
    consola.errores << QString::fromLocal8Bit(proceso.readAllStandardError());
    if (proceso.error() == QProcess::FailedToStart)
        throw EError(QStringLiteral("No se pudo iniciar el programa de impresión %1 (%2).")
                         .arg(QDir::toNativeSeparators(programa), proceso.errorString()));
    if (proceso.exitStatus() != QProcess::NormalExit)
        throw EError(QStringLiteral("El programa de impresión terminó de forma inesperada."));
    return TSalidaCli(proceso.exitCode());
}

}  // namespace

TComandoCli ComandoImprimir()
{
    return {QStringLiteral("imprimir"), QStringLiteral("<archivo.ql06> <salida.pdf> [--reemplazar]"),
            QStringLiteral("Escribe la ficha impresa, con sus puntos, preguntas y listas, en un PDF."),
            imprimirEnOtroProceso};
}
