/*
 * Connects the generation code that runs without Qt to the program's own channels: paths converted
 * to the system's encoding, callbacks that report progress, log lines and errors the program's
 * way, and failures rethrown as the program's exceptions.
 */
#include "AdaptadorGeneracion.h"

#include "FalloGeneracion.h"
#include "errors.h"
#include "user_interaction.h"

#include <QFile>

std::string rutaNativa(const QString& ruta)
{
    return QFile::encodeName(ruta).toStdString();
}

TAvisosGeneracion avisosDelPrograma(const TProgreso& progreso)
{
    TAvisosGeneracion avisos;
    // The progress object is captured by value, so the callback can run after this function has
    // returned.
    avisos.progreso = [progreso](int porcentaje, const std::string& mensaje) {
        cfInformarProgreso(porcentaje, QString::fromUtf8(mensaje), progreso);
    };
    avisos.registrar = [](const std::string& linea) { cfRegistrar(QString::fromUtf8(linea)); };
    avisos.mostrarError = [](const std::string& texto) {
        showMessage(QString::fromUtf8(texto), QStringLiteral("Error"), MessageIcon::Error);
    };
    avisos.alEsperar = [] { cfProcesarMensajes(); };
    return avisos;
}

void conFallosDelPrograma(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (const EFalloGeneracion& fallo) {
        // A nonzero engine code marks a database failure; a zero code makes it a plain error.
        if (fallo.codigoMotor() != 0)
            throw EnxDatabaseError(QString::fromUtf8(fallo.what()), fallo.codigoMotor());
        throw EError(QString::fromUtf8(fallo.what()));
    } catch (const EGeneracionAbandonada&) {
        throw ESilentAbort();
    }
}
