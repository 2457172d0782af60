/*
 * Replaces a file whole: the constructor follows links to the file to replace, and abrir refuses
 * anything but a regular file, sweeps temporaries left by ended processes and creates a unique
 * temporary beside the destination. escribir appends to it, and confirmar gives it the
 * destination's permissions, syncs it and renames it over the destination. Every failure goes
 * through fallar, which records the message, closes the descriptor and unlinks the temporary. The
 * destructor also unlinks it unless confirmar succeeded. Temporary names carry the process id, so
 * a later sweep can tell leftovers of ended processes from those of running ones.
 */
#include "ArchivoAtomico.h"

#include "RutasPrograma.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The prefix shared by all temporaries of a destination: "/r/datos.zip" gives
// "datos.zip.quillane-".
std::string marca(const std::string& destino)
{
    return temporales::nombreDe(destino) + ".quillane-";
}

// Signal 0 sends nothing. Only ESRCH counts as ended, so any other failure keeps the temporary.
bool procesoVivo(long long pid)
{
    if (pid <= 0)
        return true;  // not ours to judge
    // A process of another user answers EPERM: it is alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

fs::path limpia(const fs::path& ruta)
{
    return rutas_programa::rutaAbsolutaLimpia(ruta.string());
}

// Follows every link of the path to the file a write should replace. A link
// to nothing yields the path the new file will take.
std::string destinoResuelto(const std::string& ruta)
{
    fs::path actual = limpia(ruta);
    // The limit ends a loop of links. After 40 hops, the last path reached is returned.
    for (int profundidad = 0; profundidad < 40; ++profundidad) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(actual, error)))
            break;
        fs::path siguiente = fs::read_symlink(actual, error);
        if (error || siguiente.empty())
            break;
        // A relative target is taken from the link's folder: link /a/b pointing to ../c becomes /c
        // once cleaned.
        actual = limpia(siguiente.is_absolute() ? siguiente : actual.parent_path() / siguiente);
    }
    return actual.string();
}

mode_t mascaraActual()
{
    // The mask can only be read by setting it, so it is restored at once.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return mascara;
}

std::string errorDelSistema()
{
    return std::strerror(errno);
}

}  // namespace

std::string temporales::carpetaDe(const std::string& ruta)
{
    return limpia(ruta).parent_path().string();
}

std::string temporales::nombreDe(const std::string& ruta)
{
    return limpia(ruta).filename().string();
}

std::string temporales::patronJunto(const std::string& destino)
{
    // For example "/r/datos.zip.quillane-1234-XXXXXX"; mkostemp replaces the six X's.
    return carpetaDe(destino) + '/' + marca(destino) + std::to_string(::getpid()) + "-XXXXXX";
}

bool temporales::esTemporalDe(const std::string& ruta, const std::string& destino)
{
    return carpetaDe(ruta) == carpetaDe(destino) && nombreDe(ruta).starts_with(marca(destino));
}

void temporales::eliminarAbandonados(const std::string& destino)
{
    const std::string prefijo = marca(destino);
    std::error_code error;
    std::vector<fs::path> abandonados;
    // A listing error ends the scan quietly. Removal waits until the scan is over, so the folder
    // is not changed while it is read.
    for (fs::directory_iterator it(carpetaDe(destino), error), fin; !error && it != fin; it.increment(error)) {
        const std::string nombre = it->path().filename().string();
        if (!nombre.starts_with(prefijo))
            continue;
        // "<name>.quillane-<pid>-XXXXXX", possibly with a suffix of the
        // library that wrote through it.
        const std::string resto = nombre.substr(prefijo.size());
        const std::size_t guion = resto.find('-');
        const std::string numero = resto.substr(0, guion);
        char* fin_ = nullptr;
        // "datos.zip.quillane-1234-ab12CD" gives resto "1234-ab12CD" and pid 1234. A part that is
        // empty or not all digits is skipped.
        const long long pid = std::strtoll(numero.c_str(), &fin_, 10);
        if (numero.empty() || *fin_ != '\0' || procesoVivo(pid))
            continue;
        abandonados.push_back(it->path());
    }
    for (const fs::path& ruta : abandonados) {
        std::error_code ignorado;
        // symlink_status keeps a link from being followed, so a link is removed rather than its
        // target. A folder is removed with its contents.
        if (fs::is_directory(fs::symlink_status(ruta, ignorado)))
            fs::remove_all(ruta, ignorado);
        else
            fs::remove(ruta, ignorado);
    }
}

ArchivoAtomico::ArchivoAtomico(const std::string& ruta) : destino_(destinoResuelto(ruta)) {}

ArchivoAtomico::~ArchivoAtomico()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    if (!temporal_.empty() && !confirmado_)
        ::unlink(temporal_.c_str());
}

bool ArchivoAtomico::fallar(const std::string& razon)
{
    error_ = razon;
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!temporal_.empty())
        ::unlink(temporal_.c_str());
    temporal_.clear();
    return false;
}

bool ArchivoAtomico::abrir()
{
    struct stat estado {};
    // A missing destination passes: the file will be created.
    if (::stat(destino_.c_str(), &estado) == 0 && !S_ISREG(estado.st_mode))
        return fallar(destino_ + " no es un archivo común");
    temporales::eliminarAbandonados(destino_);

    std::string patron = temporales::patronJunto(destino_);
    descriptor_ = ::mkostemp(patron.data(), O_CLOEXEC);
    if (descriptor_ < 0)
        return fallar("No se pudo crear un archivo temporal junto a " + destino_ + ": " + errorDelSistema());
    temporal_ = patron;
    return true;
}

bool ArchivoAtomico::escribir(const char* bytes, std::size_t largo)
{
    if (descriptor_ < 0)
        return false;
    while (largo > 0) {
        const ssize_t escritos = ::write(descriptor_, bytes, largo);
        if (escritos < 0 && errno == EINTR)
            continue;
        // A write of zero bytes fails too, so the loop cannot spin forever.
        if (escritos <= 0)
            return fallar("No se pudo escribir " + destino_ + ": " + errorDelSistema());
        bytes += escritos;
        largo -= std::size_t(escritos);
    }
    return true;
}

bool ArchivoAtomico::confirmar()
{
    if (temporal_.empty())
        return false;
    if (descriptor_ >= 0)
        ::close(descriptor_);
    // Opened again: a writer may have written the temporary file through a
    // handle of its own.
    descriptor_ = ::open(temporal_.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor_ < 0)
        return fallar(errorDelSistema());
    // The content must be on the disk before it takes the destination's
    // name, or a power cut could leave an empty file where the old one was.
    struct stat anterior {};
    // mkostemp creates the file with mode 0600. It takes the old file's bits instead, or for a new
    // file 0666 minus the umask, as an ordinary creation would.
    if (::stat(destino_.c_str(), &anterior) == 0)
        ::fchmod(descriptor_, anterior.st_mode & 07777);
    else
        ::fchmod(descriptor_, 0666 & ~mascaraActual());
    const bool asentado = ::fsync(descriptor_) == 0;
    // Saved because close may change errno before the message is built.
    const int errorAsiento = errno;
    ::close(descriptor_);
    descriptor_ = -1;
    if (!asentado) {
        errno = errorAsiento;
        return fallar("No se pudo asentar en el disco " + destino_ + ": " + errorDelSistema());
    }
    // Both names are in the same folder, so the rename replaces the destination in one step.
    if (::rename(temporal_.c_str(), destino_.c_str()) != 0)
        return fallar("No se pudo reemplazar " + destino_ + ": " + errorDelSistema());
    confirmado_ = true;
    return true;
}
