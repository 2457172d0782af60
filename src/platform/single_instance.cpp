#include "single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

// A lock file held with an exclusive flock(2) on it. The system drops the
// lock when its process ends, however it ends, so a lock left by a crash is
// simply taken over; and taking it writes nothing that must reach the disk
// first (a lock file written and synced at every start costs milliseconds
// before the first window).
class HeldLock {
public:
    HeldLock(QByteArray path, int fd) : path_(std::move(path)), fd_(fd) {}
    HeldLock(HeldLock&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    HeldLock& operator=(HeldLock&&) = delete;
    ~HeldLock()
    {
        if (fd_ < 0)
            return;
        // Removed while still held, so that nobody takes the old file for
        // a free lock.
        ::unlink(path_.constData());
        ::close(fd_);
    }

private:
    QByteArray path_;
    int fd_;
};

// Locks taken by this process; released (and their files removed) when it ends.
std::vector<HeldLock>& heldLocks()
{
    static std::vector<HeldLock> locks;
    return locks;
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

// A file that its owner removes while another process opens it can be
// locked by that process after all; it then tries the new one.
constexpr int kAttempts = 10;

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
    const QByteArray path = QFile::encodeName(lockFilePath(name, folder));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK;
        }
        if (sameFile(fd, path)) {
            // Who holds it, for a person who finds the file. Written over
            // what a crashed copy left, never truncated to nothing first: on
            // some file systems such a file is flushed to the disk when closed.
            const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
            if (::pwrite(fd, owner.constData(), owner.size(), 0) == owner.size()) {
                [[maybe_unused]] const int truncated = ::ftruncate(fd, owner.size());
            }
            heldLocks().emplace_back(path, fd);
            return false;
        }
        ::close(fd);
    }
    return false;
}
