/*
 * Converts each Qt path to local 8-bit bytes with QFile::encodeName, hands it to the temporales
 * functions or to an ArchivoAtomico, and turns their std::string answers back with decodeName. An
 * AtomicFile owns one ArchivoAtomico for its whole life, and open, write and commit are forwarded
 * to it in that order. errorString reads back the last error that object kept. exchangePaths calls
 * the system's rename functions directly.
 */
#include "atomic_file.h"

#include "ArchivoAtomico.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>  // renameat2
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

QString temporaries::patternBeside(const QString& target)
{
    return QFile::decodeName(::temporales::patronJunto(QFile::encodeName(target).toStdString()).c_str());
}

bool temporaries::isTemporaryOf(const QString& path, const QString& target)
{
    return ::temporales::esTemporalDe(QFile::encodeName(path).toStdString(), QFile::encodeName(target).toStdString());
}

void temporaries::removeStale(const QString& target)
{
    ::temporales::eliminarAbandonados(QFile::encodeName(target).toStdString());
}

bool exchangePaths(const QString& first, const QString& second, QString* error)
{
    const QByteArray a = QFile::encodeName(first);
    const QByteArray b = QFile::encodeName(second);
    // RENAME_EXCHANGE swaps both names in one call. Only EINVAL, ENOSYS or ENOTSUP, the errors
    // given where the kernel or file system lacks the swap, lead to the three-rename fallback; any
    // other error is returned.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        if (error)
            *error = systemError();
        return false;
    }
    // The aside name is the pattern beside second with its XXXXXX placeholder replaced by a fixed
    // text, so it lies in second's folder where a plain rename reaches it.
    const QByteArray aside = QFile::encodeName(QString(temporaries::patternBeside(second)).replace(
        QStringLiteral("XXXXXX"), QStringLiteral("cambio")));
    const bool done = ::rename(b.constData(), aside.constData()) == 0;
    if (done && ::rename(a.constData(), b.constData()) == 0 && ::rename(aside.constData(), a.constData()) == 0)
        return true;
    if (error)
        *error = systemError();
    // The error was taken from errno above, before this rename can change it. If second was moved
    // aside but a later step failed and second's name is now free, the aside copy is moved back.
    if (done && !QFileInfo::exists(second))
        ::rename(aside.constData(), b.constData());
    return false;
}

AtomicFile::AtomicFile(const QString& path)
    : file_(std::make_unique<ArchivoAtomico>(QFile::encodeName(path).toStdString())),
      target_(QFile::decodeName(file_->destino().c_str()))
{
}

AtomicFile::~AtomicFile() = default;

bool AtomicFile::open()
{
    return file_->abrir();
}

QString AtomicFile::temporaryPath() const
{
    return QFile::decodeName(file_->rutaTemporal().c_str());
}

bool AtomicFile::write(const QByteArray& bytes)
{
    return file_->escribir(bytes.constData(), std::size_t(bytes.size()));
}

bool AtomicFile::commit()
{
    return file_->confirmar();
}

QString AtomicFile::errorString() const
{
    return QString::fromLocal8Bit(file_->error().c_str());
}

bool AtomicFile::writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    AtomicFile file(path);
    // The && chain stops at the first step that fails, and errorString is read before file leaves
    // scope.
    const bool done = file.open() && file.write(bytes) && file.commit();
    if (!done && error)
        *error = file.errorString();
    return done;
}
