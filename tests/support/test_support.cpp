#include "test_support.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString errorMessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EError& e) {
        return e.mensaje();
    }
    return {};
}
