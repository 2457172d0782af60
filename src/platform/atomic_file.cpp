#include "atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <cstdio>  // renameat2
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString marker(const QString& target)
{
    return QFileInfo(target).fileName() + QStringLiteral(".quillane-");
}

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return true;  // not ours to judge
    // A process of another user answers EPERM: it is alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Follows every link of the path to the file a write should replace. A link
// to nothing yields the path the new file will take.
QString resolvedTarget(const QString& path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    for (int depth = 0; info.isSymLink() && depth < 40; ++depth) {
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            break;
        info = QFileInfo(next);
    }
    return info.absoluteFilePath();
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

QString temporaries::patternBeside(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1Char('/') + marker(target) + QString::number(::getpid()) +
           QStringLiteral("-XXXXXX");
}

bool temporaries::isTemporaryOf(const QString& path, const QString& target)
{
    const QFileInfo info(path);
    return info.absolutePath() == QFileInfo(target).absolutePath() &&
           info.fileName().startsWith(marker(target));
}

void temporaries::removeStale(const QString& target)
{
    const QFileInfo info(target);
    const QString prefix = marker(target);
    QDir folder(info.absolutePath());
    const QFileInfoList entries = folder.entryInfoList({prefix + QLatin1Char('*')},
                                                       QDir::AllEntries | QDir::Hidden | QDir::System |
                                                           QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // "<name>.quillane-<pid>-XXXXXX", possibly with a suffix of the
        // library that wrote through it.
        const QString rest = entry.fileName().mid(prefix.size());
        bool ok = false;
        const qint64 pid = rest.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || processAlive(pid))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

bool exchangePaths(const QString& first, const QString& second, QString* error)
{
    const QByteArray a = QFile::encodeName(first);
    const QByteArray b = QFile::encodeName(second);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        if (error)
            *error = systemError();
        return false;
    }
    const QByteArray aside = QFile::encodeName(QString(temporaries::patternBeside(second)).replace(
        QStringLiteral("XXXXXX"), QStringLiteral("cambio")));
    const bool done = ::rename(b.constData(), aside.constData()) == 0;
    if (done && ::rename(a.constData(), b.constData()) == 0 && ::rename(aside.constData(), a.constData()) == 0)
        return true;
    if (error)
        *error = systemError();
    if (done && !QFileInfo::exists(second))
        ::rename(aside.constData(), b.constData());
    return false;
}

AtomicFile::AtomicFile(const QString& path) : target_(resolvedTarget(path)) {}

AtomicFile::~AtomicFile()
{
    if (file_ && !committed_)
        file_->remove();
}

bool AtomicFile::fail(const QString& reason)
{
    error_ = reason;
    if (file_) {
        file_->close();
        file_->remove();
        file_.reset();
    }
    return false;
}

bool AtomicFile::open()
{
    struct stat state {};
    const QByteArray native = QFile::encodeName(target_);
    if (::stat(native.constData(), &state) == 0 && !S_ISREG(state.st_mode))
        return fail(QStringLiteral("%1 no es un archivo común").arg(target_));
    temporaries::removeStale(target_);

    QTemporaryFile temporary(temporaries::patternBeside(target_));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return fail(QStringLiteral("No se pudo crear un archivo temporal junto a %1: %2")
                        .arg(target_, temporary.errorString()));
    const QString name = temporary.fileName();
    temporary.close();
    file_ = std::make_unique<QFile>(name);
    // Unbuffered: every write reaches the system at once and its failure is
    // seen at once.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(file_->errorString());
    return true;
}

QString AtomicFile::temporaryPath() const
{
    return file_ ? file_->fileName() : QString();
}

bool AtomicFile::write(const QByteArray& bytes)
{
    if (!file_)
        return false;
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = file_->write(data, left);
        if (written <= 0)
            return fail(QStringLiteral("No se pudo escribir %1: %2").arg(target_, file_->errorString()));
        data += written;
        left -= written;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (!file_)
        return false;
    file_->close();
    const QByteArray temporary = QFile::encodeName(file_->fileName());
    const QByteArray native = QFile::encodeName(target_);

    // The content must be on the disk before it takes the target's name, or
    // a power cut could leave an empty file where the old one was.
    const int descriptor = ::open(temporary.constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return fail(systemError());
    struct stat previous {};
    if (::stat(native.constData(), &previous) == 0)
        ::fchmod(descriptor, previous.st_mode & 07777);
    else
        ::fchmod(descriptor, 0666 & ~currentUmask());
    const bool synced = ::fsync(descriptor) == 0;
    const int syncError = errno;
    ::close(descriptor);
    if (!synced) {
        errno = syncError;
        return fail(QStringLiteral("No se pudo asentar en el disco %1: %2").arg(target_, systemError()));
    }
    if (::rename(temporary.constData(), native.constData()) != 0)
        return fail(QStringLiteral("No se pudo reemplazar %1: %2").arg(target_, systemError()));
    committed_ = true;
    return true;
}

bool AtomicFile::writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    AtomicFile file(path);
    const bool done = file.open() && file.write(bytes) && file.commit();
    if (!done && error)
        *error = file.errorString();
    return done;
}
