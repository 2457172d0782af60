#include "NxFolderLock.h"

#include "errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that its owner removes while another process opens it can be
// locked by that process after all; it then tries the new one.
constexpr int kAttempts = 10;

bool sameFile(int fd, const QByteArray& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

}  // namespace

QString NxFolderLock::lockPath(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QStringLiteral(".lock");
}

bool NxFolderLock::isHeld(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(lockPath(folder)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;  // no lock file: nobody holds the folder
    // Asking for a shared lock does not disturb the holder: it fails only
    // while someone holds the exclusive one.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // releases the shared lock when it was taken
    return held;
}

NxFolderLock::NxFolderLock(const QString& folder)
    : path_(lockPath(folder))
{
    const QByteArray path = QFile::encodeName(path_);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            break;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                throw EnxDatabaseError(QStringLiteral("La carpeta \"%1\" está en uso por otro programa.").arg(folder),
                                       EnxDatabaseError::NoSePuedeAbrir);
            break;
        }
        if (sameFile(fd, path)) {
            fd_ = fd;
            // Who holds it, for a person who finds the file.
            // A new lock file is empty and is not truncated: on some file
            // systems a file truncated to nothing is flushed to the disk
            // when it is closed.
            const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
            struct stat held {};
            const bool empty = ::fstat(fd_, &held) == 0 && held.st_size == 0;
            if (empty || ::ftruncate(fd_, 0) == 0) {
                [[maybe_unused]] const auto written = ::write(fd_, owner.constData(), owner.size());
            }
            return;
        }
        ::close(fd);
    }
    throw EnxDatabaseError(QStringLiteral("No se puede bloquear la carpeta \"%1\" para su uso.").arg(folder),
                           EnxDatabaseError::NoSePuedeAbrir);
}

NxFolderLock::~NxFolderLock()
{
    // Removed while still held, so that nobody takes the old file for a
    // free lock.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}
