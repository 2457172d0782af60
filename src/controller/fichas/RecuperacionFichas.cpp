/*
 * Finds the working folders that earlier runs left under the temporary path, asks the user about
 * each one, and then reopens it through TFlujosFicha or deletes it along with what lies beside it.
 * Buscar builds the candidate list by reading each folder's origin note and skipping folders that
 * a running copy locks. Ofrecer walks that list newest first and stops at the first recovery that
 * succeeds. Descartar checks the lock again before deleting, because time passes between the
 * search and the user's answer. OfrecerRecuperacion is the start-up entry point, and it builds the
 * object on the caller's flows.
 */
#include "RecuperacionFichas.h"

#include "FControlador.h"
#include "FlujosFicha.h"
#include "NxFolderLock.h"
#include "user_interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace {

// Prefixes each log line with the class and the operation, for example
// "TRecuperacionFichas.Descartar: ...", so that recovery entries can be told apart in the log.
void registrar(const char* operacion, const QString& texto)
{
    cfRegistrar(QStringLiteral("TRecuperacionFichas.%1: %2").arg(QLatin1String(operacion), texto));
}

// Returns the record-file path written in a note. The result is empty when the note is missing,
// cannot be opened or is over 16384 bytes, and callers treat empty as "not a record opened from a
// file".
QString LeerNota(const QString& nota)
{
    QFile archivo(nota);
    // A note is one path; anything much longer is not one of ours.
    if (archivo.size() > 16384 || !archivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(archivo.readAll()).trimmed();
}

}  // namespace

std::vector<TFichaRecuperable> TRecuperacionFichas::Buscar()
{
    std::vector<TFichaRecuperable> fichas;
    const QDir temporales(cfRutaTemporal());
    // Hidden is included so that folders marked hidden are still found, and only directory names
    // starting with ql06_ are considered.
    const QFileInfoList carpetas =
        temporales.entryInfoList({QStringLiteral("ql06_*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& carpeta : carpetas) {
        // A folder reached through a link is skipped, so it is neither offered nor later removed
        // through that link.
        if (carpeta.isSymLink())
            continue;
        const QString ruta = carpeta.absoluteFilePath();
        const QString archivo = LeerNota(cfNotaDeOrigen(ruta));
        if (archivo.isEmpty() || NxFolderLock::isHeld(ruta))
            continue;  // not a record opened from a file, or a live copy's
        fichas.push_back({ruta, archivo, carpeta.lastModified()});
    }
    // Sorted by modification time in descending order, so the most recently changed folder is
    // offered first.
    std::sort(fichas.begin(), fichas.end(),
              [](const TFichaRecuperable& a, const TFichaRecuperable& b) { return a.modificada > b.modificada; });
    return fichas;
}

void TRecuperacionFichas::Descartar(const TFichaRecuperable& ficha)
{
    registrar("Descartar", QStringLiteral("Se descartan los cambios de %1 en %2").arg(ficha.archivo, ficha.carpeta));
    if (NxFolderLock::isHeld(ficha.carpeta))
        return;  // taken by a copy that started meanwhile
    cfEliminar(ficha.carpeta, true);
    // What lies beside the folder under its name goes with it: the note,
    // the lock file and the engine's files that its run left.
    const QFileInfo carpeta(ficha.carpeta);
    // The pattern is the folder name plus a dot and anything after it. For a folder ql06_ab it
    // matches ql06_ab.x but not ql06_abc, so a neighbouring folder's files are left alone.
    for (const QFileInfo& companero : carpeta.dir().entryInfoList({carpeta.fileName() + QStringLiteral(".*")},
                                                                 QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(companero.absoluteFilePath());
}

bool TRecuperacionFichas::Ofrecer()
{
    for (const TFichaRecuperable& ficha : Buscar()) {
        const QString nombre = QFileInfo(ficha.archivo).fileName();
        const MessageButton respuesta = showMessage(
            QStringLiteral("Se encontraron cambios sin guardar de %1, de una sesión que no terminó normalmente "
                           "(%2).\r\n\r\n¿Desea recuperarlos? Sí abre la ficha con esos cambios; No los descarta; "
                           "Cancelar los conserva hasta el próximo inicio.")
                .arg(nombre, QLocale().toString(ficha.modificada, QLocale::ShortFormat)),
            QStringLiteral("Confirmación"), MessageIcon::Question,
            MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Yes);
        // Cancel leaves the folder untouched for the next start. A recovery that fails does not
        // stop the loop, so the next folder is offered.
        if (respuesta == MessageButton::No) {
            Descartar(ficha);
        } else if (respuesta == MessageButton::Yes) {
            registrar("Ofrecer", QStringLiteral("Se recupera %1 desde %2").arg(ficha.archivo, ficha.carpeta));
            // Only one record is open at a time: the others wait.
            if (flujos_.Recuperar(ficha.carpeta, ficha.archivo))
                return true;
        }
    }
    return false;
}

bool OfrecerRecuperacion(TFlujosFicha* flujos, const QString& archivoLineaComandos)
{
    // With no flows, or with a file named on the command line, nothing is offered and the answer
    // is false.
    if (!flujos || !archivoLineaComandos.isEmpty())
        return false;
    return TRecuperacionFichas(*flujos).Ofrecer();
}
