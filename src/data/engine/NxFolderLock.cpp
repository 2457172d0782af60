/*
 * Wraps the Qt-free folder lock for the engine: Qt paths are turned into native file names, and a
 * generation failure while locking is rethrown as EnxDatabaseError with its message and engine
 * code.
 */
#include "NxFolderLock.h"

#include "BloqueoCarpeta.h"
#include "FalloGeneracion.h"
#include "errors.h"

#include <QFile>

namespace {

// The path is encoded with QFile::encodeName; lockPath reverses it with decodeName.
std::string nativa(const QString& ruta)
{
    return QFile::encodeName(ruta).toStdString();
}

}  // namespace

QString NxFolderLock::lockPath(const QString& folder)
{
    return QFile::decodeName(BloqueoCarpeta::rutaBloqueo(nativa(folder)).c_str());
}

bool NxFolderLock::isHeld(const QString& folder)
{
    return BloqueoCarpeta::ocupada(nativa(folder));
}

NxFolderLock::NxFolderLock(const QString& folder)
{
    try {
        lock_ = std::make_unique<BloqueoCarpeta>(nativa(folder));
    } catch (const EFalloGeneracion& fallo) {
        throw EnxDatabaseError(QString::fromUtf8(fallo.what()), fallo.codigoMotor());
    }
}

NxFolderLock::~NxFolderLock() = default;
