#pragma once
// The lock that keeps other processes away from a connected record folder:
// the file "<folder>.lock" beside the folder (never inside it: the folder's
// files are compressed as they are), held with an exclusive flock(2). The
// system drops the lock when its process ends, however it ends, so a lock
// left by a crash is simply taken over.

#include <QString>

#include <memory>

class BloqueoCarpeta;  // the lock itself, without Qt (src/generacion)

class NxFolderLock {
public:
    // Raises EnxDatabaseError 10018 when another user holds the folder or
    // the lock file cannot be made.
    explicit NxFolderLock(const QString& folder);
    // Removes the lock file and releases it.
    ~NxFolderLock();
    NxFolderLock(const NxFolderLock&) = delete;

    // Whether a live process holds the folder's lock now. A lock file left
    // by a process that ended is not held.
    static bool isHeld(const QString& folder);
    // The lock file of a folder, held or not.
    static QString lockPath(const QString& folder);

    NxFolderLock& operator=(const NxFolderLock&) = delete;

private:
    std::unique_ptr<BloqueoCarpeta> lock_;
};
