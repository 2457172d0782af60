#pragma once
// Files replaced whole (the Qt face of ArchivoAtomico, src/generacion): the new content is written to a temporary file beside
// the file it replaces and takes its name only once every byte has reached the
// disk. A failure at any point leaves the previous file as it was and removes
// the temporary one.
//
// A symbolic link is followed: the file it points to is replaced and the link
// stays. Folders, devices, FIFOs and sockets are never written.
//
// Temporary names carry the writing process's id ("<name>.quillane-<pid>-XXXXXX"),
// so the leftovers of a copy that was killed are recognised and removed the
// next time the same place is written, while those of a running copy stay.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

class ArchivoAtomico;

namespace temporaries {
// Pattern for a temporary file or folder beside `target` (QTemporaryFile and
// QTemporaryDir syntax).
QString patternBeside(const QString& target);
// Removes the temporaries beside `target` whose process has ended.
void removeStale(const QString& target);
// True when the path names one of the temporaries of `target`.
bool isTemporaryOf(const QString& path, const QString& target);
}  // namespace temporaries

// Swaps two folders (or files) of the same file system in one step, so that
// no moment exists in which either name is missing or half-filled. Where the
// file system cannot swap in one step, three renames do it.
bool exchangePaths(const QString& first, const QString& second, QString* error = nullptr);

class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();  // removes the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The file that will be replaced (the link's target for a link).
    QString target() const { return target_; }
    // Creates the temporary file. False (with errorString) when the path
    // cannot be written as a regular file.
    bool open();
    // The temporary file, for writers that need a path of their own (they
    // write and close it before commit).
    QString temporaryPath() const;
    // Every byte or false.
    bool write(const QByteArray& bytes);
    // Flushes, syncs and renames over the target. False leaves the target as
    // it was and the temporary file removed.
    bool commit();
    QString errorString() const;

    // The whole operation on a byte block.
    static bool writeWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

private:
    std::unique_ptr<ArchivoAtomico> file_;
    QString target_;
};
