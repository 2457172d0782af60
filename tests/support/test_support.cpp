/*
 * Test helpers that point QUILLANE_CARPETA_PROGRAMA at a temporary folder, write and read files,
 * capture an EError message, and cap file size to imitate a full disk. Both guards change
 * process-wide state in their constructors and put it back in their destructors, so the change
 * lasts exactly as long as the guard's scope.
 */
#include "test_support.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include <csignal>
#include <sys/resource.h>

// Both the old value and whether it was set at all are recorded before overwriting, so the
// destructor can tell an unset variable from an empty one.
ProgramFolderGuard::ProgramFolderGuard()
    : previous_(qgetenv("QUILLANE_CARPETA_PROGRAMA")), hadPrevious_(qEnvironmentVariableIsSet("QUILLANE_CARPETA_PROGRAMA"))
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    qputenv("QUILLANE_CARPETA_PROGRAMA", dir_.path().toUtf8());
}

ProgramFolderGuard::~ProgramFolderGuard()
{
    if (hadPrevious_)
        qputenv("QUILLANE_CARPETA_PROGRAMA", previous_);
    else
        qunsetenv("QUILLANE_CARPETA_PROGRAMA");
}

QString ProgramFolderGuard::path() const
{
    return dir_.path() + QLatin1Char('/');
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString errorMessageOf(const std::function<void()>& action)
{
    // Only EError is caught; any other exception passes through to the caller.
    try {
        action();
    } catch (const EError& e) {
        return e.mensaje();
    }
    return {};
}

DiskFullGuard::DiskFullGuard(long long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    previousSoft_ = limit.rlim_cur;
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it
    // makes the write fail with EFBIG instead. Only the soft limit is lowered, so the destructor
    // can raise it again.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

DiskFullGuard::~DiskFullGuard()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(previousSoft_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler_);
}
