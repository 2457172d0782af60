#include "FControladorArranque.h"

#include "ArchivosInstalacion.h"
#include "FControlador.h"
#include "single_instance.h"
#include "user_interaction.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <functional>

namespace {

bool terminacionSolicitada = false;

struct TComprobacion {
    const char* registro;               // what the debug log says is being checked
    std::function<bool()> superada;
    const char* mensaje;                // what the user is told when it fails
    bool fatal;
};

bool existeCarpeta(const QString& nombre)
{
    return QFileInfo(cfRutaAplicacion() + nombre).isDir();
}

bool existeArchivo(const QString& nombre)
{
    return QFileInfo(cfRutaAplicacion() + nombre).isFile();
}

}  // namespace

bool cfInstanciaActiva(const QString& nombre)
{
    // The system record and "Temporales" belong to the program folder, not
    // to a user: the lock lies there, so two users of one installation
    // never run two copies on the same record.
    return SingleInstance::heldElsewhere(QLatin1Char('.') + nombre, cfRutaAplicacion());
}

void cfComprobarIntegridad()
{
    using namespace ArchivosInstalacion;
    const TComprobacion comprobaciones[] = {
        {"Se está comprobando la existencia de la ficha del sistema", [] { return existeCarpeta(FichaDelSistema); },
         "No se encontró la Quillane del sistema. La misma se ha movido o borrado", true},
        {"Se está comprobando la existencia del archivo interno AddFiles", [] { return existeArchivo(FichaEnBlanco); },
         "No se encontró el archivo interno de comprobación del sistema. El mismo se ha movido o borrado", true},
        {"Se está comprobando la existencia del formulario dinámico EDF", [] { return existeArchivo(Formulario); },
         "No se encontró el archivo de formulario dinámico de la ficha. El mismo se ha movido o borrado", true},
        {"Se está comprobando la existencia del archivo de Ayuda del Sistema", [] { return existeArchivo(Ayuda); },
         "No se encontró el archivo de Ayuda del Sistema. El mismo se ha movido o borrado. El programa se iniciará "
         "de todas formas, pero la ayuda no estará disponible",
         false},
    };
    for (const TComprobacion& c : comprobaciones) {
        cfRegistrar(QStringLiteral("FControlador.cfComprobarIntegridad: ") + QString::fromUtf8(c.registro));
        if (!c.superada())
            cfMostrarError(QString::fromUtf8(c.mensaje), c.fatal);
    }
}

void cfMostrarError(const QString& mensaje, bool fatal)
{
    if (!fatal) {
        showMessage(mensaje + QLatin1Char('.'), QStringLiteral("Advertencia"), MessageIcon::Warning);
        return;
    }
    showMessage(mensaje + QStringLiteral(".\nEl programa finalizará su ejecución. La reinstalación de la aplicación "
                                         "puede resolver este problema."),
                QStringLiteral("Error fatal"), MessageIcon::Error);
    cfSolicitarTerminacion();
    cfProcesarMensajes();
}

bool cfTerminacionSolicitada()
{
    return terminacionSolicitada;
}

void cfSolicitarTerminacion()
{
    terminacionSolicitada = true;
    // Ends a running message loop with a failure status; before one runs,
    // start-up reads the flag instead.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(1);
}

void cfAnularTerminacion()
{
    terminacionSolicitada = false;
}
