#pragma once
// The lock that keeps one process at a time on a record folder: an
// exclusive flock on "<folder>.lock" beside it, held from construction to
// destruction. NxFolderLock is its face for the Qt program.

#include <string>

class BloqueoCarpeta {
public:
    // Raises EFalloGeneracion with the engine's code 10018 when another
    // process holds the folder or the lock file cannot be made.
    explicit BloqueoCarpeta(const std::string& carpeta);
    // Removes the lock file and releases it.
    ~BloqueoCarpeta();
    BloqueoCarpeta(const BloqueoCarpeta&) = delete;
    BloqueoCarpeta& operator=(const BloqueoCarpeta&) = delete;

    // Whether a live process holds the folder's lock now. A lock file left
    // by a process that ended is not held.
    static bool ocupada(const std::string& carpeta);
    // The lock file of a folder, held or not.
    static std::string rutaBloqueo(const std::string& carpeta);

private:
    std::string ruta_;
    int descriptor_ = -1;
};
