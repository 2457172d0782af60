#pragma once
// Files replaced whole, without Qt: the new content is written to a
// temporary file beside the file it replaces and takes its name only once
// every byte has reached the disk. A failure at any point leaves the
// previous file as it was and removes the temporary one. Paths are UTF-8.
//
// A symbolic link is followed: the file it points to is replaced and the link
// stays. Folders, devices, FIFOs and sockets are never written.
//
// Temporary names carry the writing process's id ("<name>.quillane-<pid>-XXXXXX"),
// so the leftovers of a copy that was killed are recognised and removed the
// next time the same place is written, while those of a running copy stay.

#include <cstddef>
#include <string>

namespace temporales {
// The absolute folder of a path and its last part, as the program names them.
std::string carpetaDe(const std::string& ruta);
std::string nombreDe(const std::string& ruta);
// Pattern (ending in "XXXXXX") for a temporary file or folder beside `destino`.
std::string patronJunto(const std::string& destino);
// Removes the temporaries beside `destino` whose process has ended.
void eliminarAbandonados(const std::string& destino);
// True when the path names one of the temporaries of `destino`.
bool esTemporalDe(const std::string& ruta, const std::string& destino);
}  // namespace temporales

class ArchivoAtomico {
public:
    explicit ArchivoAtomico(const std::string& ruta);
    ~ArchivoAtomico();  // removes the temporary file unless confirmed
    ArchivoAtomico(const ArchivoAtomico&) = delete;
    ArchivoAtomico& operator=(const ArchivoAtomico&) = delete;

    // The file that will be replaced (the link's target for a link).
    const std::string& destino() const { return destino_; }
    // Creates the temporary file. False (with error()) when the path cannot
    // be written as a regular file.
    bool abrir();
    // The temporary file, for writers that need a path of their own (they
    // write and close it before confirmar).
    const std::string& rutaTemporal() const { return temporal_; }
    // Every byte or false.
    bool escribir(const char* bytes, std::size_t largo);
    // Syncs and renames over the destination. False leaves the destination
    // as it was and the temporary file removed.
    bool confirmar();
    const std::string& error() const { return error_; }

private:
    bool fallar(const std::string& razon);

    std::string destino_;
    std::string temporal_;
    std::string error_;
    int descriptor_ = -1;
    bool confirmado_ = false;
};
