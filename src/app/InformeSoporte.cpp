/*
 * Builds the support report and hands it to the mail program. cfInformacionSistema gathers the
 * version, year, screen and engine values line by line, reaching the engine through the data
 * module given to EstablecerModuloInforme. EnviarInformeSoporte appends the last debug-log entries
 * and sends everything to the address read from the options. When no program objects exist, it
 * uses the default address instead.
 */
#include "InformeSoporte.h"

#include "FControlador.h"
#include "NxDatabase.h"
#include "ObjetosPrograma.h"
#include "dmQuillane.h"
#include "errors.h"
#include "user_interaction.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <functional>

namespace {

// A guarded pointer that becomes null when the module is destroyed, so motor() throws instead of
// reaching a deleted module.
QPointer<const TdmQuillane> moduloInforme;

// A rule of 53 dashes that frames the report's blocks.
const QString kSeparador = QString(53, QLatin1Char('-'));
const QString kFinLinea = QStringLiteral("\r\n");

const QScreen& pantalla()
{
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    // Throwing here, like throwing in motor(), is what stops the gathering loop in
    // cfInformacionSistema at that line.
    if (!pantalla)
        throw EError(QStringLiteral("No hay pantalla."));
    return *pantalla;
}

NxDatabase& motor()
{
    if (!moduloInforme)
        throw EError(QStringLiteral("No hay módulo de datos."));
    return moduloInforme->baseDatos();
}

}  // namespace

void EstablecerModuloInforme(const TdmQuillane* modulo)
{
    moduloInforme = modulo;
}

QString cfInformacionSistema()
{
    QString texto;
    const auto linea = [&texto](const QString& contenido) { texto += contenido + kFinLinea; };
    linea(kSeparador);
    linea(QStringLiteral("La siguiente información muestra el estado general del sistema en el momento de enviar "
                         "este correo electrónico."));
    linea(QStringLiteral("El equipo técnico la utilizará como ayuda para identificar el problema."));
    linea(kSeparador);

    // Each value is read when its line is written; the first that cannot be
    // read ends the text.
    const std::function<QString()> valores[] = {
        [] { return QStringLiteral("Versión del sistema: ") + cfVersionSistema(); },
        [] { return QStringLiteral("Año del equipo: ") + cfAnioActual(); },
        [] {
            const QSize tamanio = pantalla().size();
            return QStringLiteral("Resolución de pantalla: %1x%2").arg(tamanio.width()).arg(tamanio.height());
        },
        [] { return QStringLiteral("Píxeles por pulgada: %1").arg(qRound(pantalla().logicalDotsPerInch())); },
        [] { return QStringLiteral("Cursores activos: %1").arg(motor().openCursorCount()); },
        [] { return QStringLiteral("Transacción activa: ") + cfSiNo(motor().inTransaction()); },
        [] { return kSeparador; },
        [] {
            return QStringLiteral("A continuación se transcriben las últimas entradas del comprobador interno del "
                                  "sistema.");
        },
        [] { return kSeparador; },
    };
    // Any exception from a value ends the loop, and the lines written before it stay in the text.
    // Without a data module, the text therefore stops after the pixel-density line, since the
    // cursor line is the first to call motor().
    try {
        for (const auto& valor : valores)
            linea(valor());
    } catch (...) {
        // What was gathered so far is still worth sending.
    }
    return texto;
}

QString DireccionSoporte()
{
    if (TObjetosPrograma* objetos = TObjetosPrograma::Actuales())
        return ConfiguracionSistema::CorreoSoporte.Leer(objetos->Configuracion());
    return ConfiguracionSistema::CorreoSoporte.PorDefecto;
}

void EnviarInformeSoporte()
{
    MailRequest correo;
    correo.subject = QStringLiteral("Soporte técnico");
    correo.toName = QStringLiteral("TRELUX - Soporte Técnico");
    correo.toAddress = DireccionSoporte();
    // The body starts with three line ends, so the report begins below empty lines, followed by
    // the system text and then the last 20 debug-log entries.
    correo.body = QStringLiteral("\r\n\r\n\r\n") + cfInformacionSistema() + cfUltimasEntradas(20);
    if (userInteraction().sendMail(correo))
        return;
    showMessage(QStringLiteral("El mensaje no ha sido enviado, posiblemente por haber cancelado el envío o un error "
                               "general. Si desea escribir manualmente al soporte técnico, la dirección es %1.")
                    .arg(correo.toAddress),
                QStringLiteral("Información"), MessageIcon::Information);
    // ManejarExcepcion returns at once for ESilentAbort, so the surrounding command stops after
    // this message without any further window or log entry.
    throw ESilentAbort();
}
