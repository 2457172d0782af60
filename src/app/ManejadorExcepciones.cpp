/*
 * Routes failures to the debug log and to the user. ManejarExcepcion drops null failures and
 * ESilentAbort, logs the failure's message and hides the splash window. It then calls decidir,
 * which picks by class what the user sees: the error window (through ventanaError() or
 * MostrarVentanaError), a message box, or nothing. EjecutarComando runs a command under this
 * handler and reports whether the command finished.
 */
#include "ManejadorExcepciones.h"

#include "FControlador.h"
#include "errors.h"
#include "frmError.h"
#include "frmSplash.h"
#include "user_interaction.h"

namespace {

TMostrarVentanaError& ventanaError()
{
    // A function-local static, made on first use, holds the replacement window set by
    // EstablecerVentanaError. It stays empty until one is set.
    static TMostrarVentanaError mostrar;
    return mostrar;
}

void registrar(const QString& mensaje)
{
    cfRegistrar(QStringLiteral("frmPrincipal.appEventosException: ") + mensaje);
}

void mostrarVentana(const QString& descripcion, const QString& tipo)
{
    // An empty replacement falls back to MostrarVentanaError. Either way, the answer of whether
    // the user chose to go on is dropped here.
    if (ventanaError())
        ventanaError()(descripcion, tipo);
    else
        MostrarVentanaError(descripcion, tipo);
}

QString mensajeDe(const std::exception_ptr& error)
{
    // Rethrowing is how the stored exception's type is read back. EError gives its own message,
    // other standard exceptions give their what() text in the local 8-bit encoding, and anything
    // else gives a fixed text.
    try {
        std::rethrow_exception(error);
    } catch (const EError& e) {
        return e.mensaje();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Excepción desconocida");
    }
}

QString descripcionDeMotor(const EnxDatabaseError& error)
{
    switch (error.codigo()) {
    case EnxDatabaseError::ClaveDuplicada:
        return QStringLiteral("Error de integridad. El valor que se está intentando guardar ya existe y no puede ser "
                              "duplicado.");
    case EnxDatabaseError::NoSePuedeAbrir:
        return QStringLiteral("No se pudo conectar la base a la ruta especificada. Se recomienda reiniciar la "
                              "aplicación para reintentar la operación.");
    case EnxDatabaseError::TablaInvalida:
        return QStringLiteral("La tabla que se está intentando abrir no existe o ya no es válida. La operación será "
                              "cancelada.");
    // Codes without their own text are logged as unrecognised and show the engine's own message.
    default:
        registrar(QStringLiteral("La excepción EnxDatabaseError no se ha reconocido. Mostrando la información "
                                 "original"));
        return error.mensaje();
    }
}

// Decides by class, in this order; a subclass matches its base.
void decidir(const std::exception_ptr& error)
{
    // The first clause whose class matches wins, so reordering them changes what a failure of a
    // derived class shows.
    try {
        std::rethrow_exception(error);
    } catch (const EMapiError&) {
        // Failures of this class are only logged, and nothing is shown.
        registrar(QStringLiteral("La excepción es del tipo EMapiError. La misma será ignorada por el sistema"));
    } catch (const EnxDatabaseError& e) {
        registrar(QStringLiteral("La excepción es del tipo EnxDatabaseError. Intentando reconocerla"));
        mostrarVentana(descripcionDeMotor(e), QStringLiteral("Error de base de datos."));
    } catch (const EDatabaseError&) {
        registrar(QStringLiteral("La excepción es del tipo EDatabaseError. Mostrando el mensaje genérico"));
        showMessage(QStringLiteral("La información no pudo ser almacenada. Por favor verifique que corresponda el "
                                   "tipo de información ingresado."),
                    QStringLiteral("Información"), MessageIcon::Information);
    } catch (const EAccessViolation&) {
        registrar(QStringLiteral("La excepción es del tipo EAccessViolation. Mostrando el mensaje genérico"));
        mostrarVentana(QStringLiteral("Error general de acceso a memoria protegida. Se recomienda guardar los "
                                      "cambios realizados y reiniciar la aplicación."),
                       QStringLiteral("Error de protección general."));
    } catch (const EEDFError& e) {
        registrar(QStringLiteral("La excepción es del tipo EEDFError. Capturando información adicional"));
        // The extra code and development details go only to the log, while the window shows just
        // the message.
        registrar(QStringLiteral("Código de error: %1").arg(e.Codigo));
        registrar(QStringLiteral("Información de desarrollo: ") + e.Informacion);
        mostrarVentana(e.mensaje(), QStringLiteral("Error del controlador de formularios."));
    } catch (...) {
        // Any other failure stays in the debug log only.
    }
}

bool esAbortoSilencioso(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ESilentAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void EstablecerVentanaError(TMostrarVentanaError mostrar)
{
    ventanaError() = std::move(mostrar);
}

void ManejarExcepcion(std::exception_ptr error) noexcept
{
    // Both checks come before any logging, so a silent abort leaves no trace in the debug log.
    if (!error || esAbortoSilencioso(error))
        return;
    try {
        registrar(QStringLiteral("Se ha detectado una excepción. Intentando capturarla"));
        registrar(QStringLiteral("Se registra la excepción original: ") + mensajeDe(error));
        // The splash window is hidden before decidir shows anything to the user.
        if (TfrmSplash* splash = TfrmSplash::Actual())
            splash->hide();
        decidir(error);
    } catch (...) {
        // Telling the user failed in turn (the window or message could not
        // be shown); the debug log holds what happened.
        try {
            // current_exception() here is the failure raised while telling the user, not the
            // original one. A failure while logging it is swallowed, so nothing leaves this
            // noexcept function.
            registrar(QStringLiteral("No se pudo informar la excepción: ") + mensajeDe(std::current_exception()));
        } catch (...) {
        }
    }
}

bool EjecutarComando(const std::function<void()>& comando) noexcept
{
    try {
        comando();
        return true;
    } catch (...) {
        // The handler never throws, so false comes back only after the failure has been logged and
        // handled.
        ManejarExcepcion(std::current_exception());
        return false;
    }
}
