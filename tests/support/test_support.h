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
