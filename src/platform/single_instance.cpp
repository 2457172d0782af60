#include "single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>
#include <vector>

namespace {

// Locks taken by this process; released (and their files removed) when it ends.
std::vector<std::unique_ptr<QLockFile>>& heldLocks()
{
    static std::vector<std::unique_ptr<QLockFile>> locks;
    return locks;
}

}  // namespace

QString SingleInstance::lockFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    return folder;
}

QString SingleInstance::lockFilePath(const QString& name)
{
    return lockFilePath(name, lockFolder());
}

QString SingleInstance::lockFilePath(const QString& name, const QString& folder)
{
    // The name is ours, but a separator in it must never leave the folder.
    QString safeName = name;
    safeName.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + safeName + QStringLiteral(".lock");
}

bool SingleInstance::heldElsewhere(const QString& name)
{
    return heldElsewhere(name, lockFolder());
}

bool SingleInstance::heldElsewhere(const QString& name, const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(lockFilePath(name, folder));
    // A running copy holds its lock for as long as it runs, however long
    // that is: only a lock whose process is gone counts as stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        heldLocks().push_back(std::move(lock));
        return false;
    }
    return lock->error() == QLockFile::LockFailedError;
}
