#include "BloqueoCarpeta.h"

#include "ArchivoAtomico.h"
#include "FalloGeneracion.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that its owner removes while another process opens it can be
// locked by that process after all; it then tries the new one.
constexpr int kIntentos = 10;

bool mismoArchivo(int descriptor, const std::string& ruta)
{
    struct stat tomado {};
    struct stat nombrado {};
    return ::fstat(descriptor, &tomado) == 0 && ::stat(ruta.c_str(), &nombrado) == 0 &&
           tomado.st_dev == nombrado.st_dev && tomado.st_ino == nombrado.st_ino;
}

}  // namespace

std::string BloqueoCarpeta::rutaBloqueo(const std::string& carpeta)
{
    return temporales::carpetaDe(carpeta) + '/' + temporales::nombreDe(carpeta) + ".lock";
}

bool BloqueoCarpeta::ocupada(const std::string& carpeta)
{
    const int descriptor = ::open(rutaBloqueo(carpeta).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;  // no lock file: nobody holds the folder
    // Asking for a shared lock does not disturb the holder: it fails only
    // while someone holds the exclusive one.
    const bool tomada = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);  // releases the shared lock when it was taken
    return tomada;
}

BloqueoCarpeta::BloqueoCarpeta(const std::string& carpeta) : ruta_(rutaBloqueo(carpeta))
{
    for (int intento = 0; intento < kIntentos; ++intento) {
        const int descriptor = ::open(ruta_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor < 0)
            break;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            if (error == EWOULDBLOCK)
                throw EFalloGeneracion("La carpeta \"" + carpeta + "\" está en uso por otro programa.",
                                       EFalloGeneracion::NoSePuedeAbrir);
            break;
        }
        if (mismoArchivo(descriptor, ruta_)) {
            descriptor_ = descriptor;
            // Who holds it, for a person who finds the file. A new lock
            // file is empty and is not truncated: on some file systems a
            // file truncated to nothing is flushed to the disk when it is
            // closed.
            const std::string duenio = std::to_string(::getpid()) + '\n';
            struct stat tomado {};
            const bool vacio = ::fstat(descriptor_, &tomado) == 0 && tomado.st_size == 0;
            if (vacio || ::ftruncate(descriptor_, 0) == 0) {
                [[maybe_unused]] const auto escritos = ::write(descriptor_, duenio.data(), duenio.size());
            }
            return;
        }
        ::close(descriptor);
    }
    throw EFalloGeneracion("No se puede bloquear la carpeta \"" + carpeta + "\" para su uso.",
                           EFalloGeneracion::NoSePuedeAbrir);
}

BloqueoCarpeta::~BloqueoCarpeta()
{
    // Removed while still held, so that nobody takes the old file for a
    // free lock.
    ::unlink(ruta_.c_str());
    ::close(descriptor_);
}
