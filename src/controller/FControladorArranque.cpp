#include "FControladorArranque.h"

#include "ArchivosInstalacion.h"
#include "FCheckSum.h"
#include "FContenedor.h"
#include "FControlador.h"
#include "atomic_file.h"
#include "errors.h"
#include "single_instance.h"
#include "user_interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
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

bool existeCarpetaDeDatos(const QString& nombre)
{
    return QFileInfo(cfRutaDatos() + nombre).isDir();
}

bool existeArchivo(const QString& nombre)
{
    return QFileInfo(cfRutaAplicacion() + nombre).isFile();
}

}  // namespace

bool cfInstanciaActiva(const QString& nombre)
{
    // The lock lies beside the system record and "Temporales" it guards: in a
    // portable folder two users never run two copies on its one record; an
    // installed program gives each user a record of their own.
    if (cfDatosPorUsuario())
        QDir().mkpath(cfRutaDatos());
    return SingleInstance::heldElsewhere(QLatin1Char('.') + nombre, cfRutaDatos());
}

void cfComprobarIntegridad()
{
    using namespace ArchivosInstalacion;
    const TComprobacion comprobaciones[] = {
        {"Se está comprobando la existencia de la ficha del sistema",
         [] { return existeCarpetaDeDatos(FichaDelSistema); },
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

void cfPrepararFichaDelSistema()
{
    using namespace ArchivosInstalacion;
    const QString sistema = cfRutaDatos() + FichaDelSistema;
    const QString enBlanco = cfRutaAplicacion() + FichaEnBlanco;
    // A portable folder brings its own system record; a missing one there is
    // an installation fault the check reports.
    if (!cfDatosPorUsuario() || QFileInfo::exists(sistema) || !QFileInfo::exists(enBlanco))
        return;
    cfRegistrar(QStringLiteral("FControlador.cfPrepararFichaDelSistema: Se creará la ficha del sistema en ") +
                sistema);
    QDir().mkpath(cfRutaDatos());
    // Made in a folder of its own and renamed when whole: a run stopped
    // half-way leaves no system record that looks complete.
    temporaries::removeStale(sistema);
    QTemporaryDir nueva(temporaries::patternBeside(sistema));
    if (!nueva.isValid())
        throw EError(QStringLiteral("No se pudo crear la ficha del sistema en ") + QDir::toNativeSeparators(sistema));
    cfDescomprimir(enBlanco, nueva.path());
    if (!cfComprobarCheckSum(nueva.path()))
        throw EError(QStringLiteral("El archivo interno de la ficha en blanco está dañado"));
    if (!QDir().rename(nueva.path(), sistema))
        throw EError(QStringLiteral("No se pudo crear la ficha del sistema en ") + QDir::toNativeSeparators(sistema));
    nueva.setAutoRemove(false);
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
