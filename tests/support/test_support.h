#pragma once
// Helpers shared by the tests.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// A fresh program folder for one test: QUILLANE_CARPETA_PROGRAMA points at a
// temporary folder for the guard's lifetime.
class ProgramFolderGuard {
public:
    ProgramFolderGuard();
    ~ProgramFolderGuard();
    QString path() const;  // ends with a separator
    QString file(const QString& relative) const { return path() + relative; }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

// Writes bytes to a file, creating its folder.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// The message of the EError that an action raises; empty when it raises none.
QString errorMessageOf(const std::function<void()>& action);

// A full disk, as far as this process is concerned: while the guard lives,
// no file can grow past `bytes` (writes beyond fail with EFBIG).
class DiskFullGuard {
public:
    explicit DiskFullGuard(long long bytes = 0);
    ~DiskFullGuard();
    DiskFullGuard(const DiskFullGuard&) = delete;
    DiskFullGuard& operator=(const DiskFullGuard&) = delete;

private:
    unsigned long long previousSoft_;
    void (*previousHandler_)(int);
};
