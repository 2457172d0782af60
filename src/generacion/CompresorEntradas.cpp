#include "CompresorEntradas.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The archive library's own settings for deflate at the strongest level: a
// raw stream (the entry header carries size and CRC), the largest window
// and the largest memory level.
constexpr int kNivel = 9;
constexpr int kVentana = -MAX_WBITS;
constexpr int kMemoria = MAX_MEM_LEVEL;
constexpr std::size_t kBloque = 256 * 1024;

// A file read from start to end, closed when done.
class ArchivoLeido {
public:
    explicit ArchivoLeido(const std::string& ruta) : descriptor_(::open(ruta.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ArchivoLeido()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    ArchivoLeido(const ArchivoLeido&) = delete;
    ArchivoLeido& operator=(const ArchivoLeido&) = delete;

    bool abierto() const { return descriptor_ >= 0; }
    std::size_t tamanio() const
    {
        struct stat datos {};
        return ::fstat(descriptor_, &datos) == 0 ? std::size_t(datos.st_size) : 0;
    }
    // Fills the block unless the file ends first; -1 on a failure (errno).
    ssize_t leer(unsigned char* bloque, std::size_t largo) const
    {
        std::size_t leidos = 0;
        while (leidos < largo) {
            const ssize_t n = ::read(descriptor_, bloque + leidos, largo - leidos);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            leidos += std::size_t(n);
        }
        return ssize_t(leidos);
    }

private:
    int descriptor_;
};

}  // namespace

// A worker's deflate state, reset for every entry: a reset state deflates
// exactly as a new one does, without allocating (and the system zeroing)
// its half megabyte again.
class TCompresorEntradas::Deflador {
public:
    Deflador() : listo_(deflateInit2(&flujo_, kNivel, Z_DEFLATED, kVentana, kMemoria, Z_DEFAULT_STRATEGY) == Z_OK) {}
    ~Deflador()
    {
        if (listo_)
            deflateEnd(&flujo_);
    }
    Deflador(const Deflador&) = delete;
    Deflador& operator=(const Deflador&) = delete;

    // The state, as a new one; null when it could not be made.
    z_stream* nuevo()
    {
        if (!listo_)
            return nullptr;
        if (usado_)
            listo_ = deflateReset(&flujo_) == Z_OK;
        usado_ = true;
        // Nothing of the previous entry, also one that failed half-way.
        flujo_.next_in = nullptr;
        flujo_.avail_in = 0;
        flujo_.next_out = nullptr;
        flujo_.avail_out = 0;
        return listo_ ? &flujo_ : nullptr;
    }

private:
    z_stream flujo_{};
    bool listo_;
    bool usado_ = false;
};

TCompresorEntradas::TCompresorEntradas(int hilos)
{
    for (int i = 0; i < std::max(1, hilos); ++i)
        hilos_.emplace_back([this] { trabajar(); });
}

TCompresorEntradas::~TCompresorEntradas()
{
    {
        const std::lock_guard<std::mutex> bloqueo(mutex_);
        detener_ = true;
    }
    hayTrabajo_.notify_all();
    for (std::thread& hilo : hilos_)
        hilo.join();
}

int TCompresorEntradas::hilosAdecuados()
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

int TCompresorEntradas::agregar(const std::string& ruta, TPrepararContenido preparar, bool sinArchivo)
{
    auto entrada = std::make_unique<TEntradaComprimida>();
    entrada->ruta = ruta;
    entrada->preparar = std::move(preparar);
    entrada->sinArchivo = sinArchivo;
    entrada->encolada = std::int64_t(std::time(nullptr));
    int numero = 0;
    {
        const std::lock_guard<std::mutex> bloqueo(mutex_);
        numero = int(entradas_.size());
        entradas_.push_back(std::move(entrada));
        listas_.push_back(false);
        pendientes_.push_back(numero);
    }
    hayTrabajo_.notify_one();
    return numero;
}

bool TCompresorEntradas::esperar(int numero, int milisegundos)
{
    std::unique_lock<std::mutex> bloqueo(mutex_);
    return terminada_.wait_for(bloqueo, std::chrono::milliseconds(milisegundos),
                               [&] { return bool(listas_[std::size_t(numero)]); });
}

void TCompresorEntradas::trabajar()
{
    // Each worker reads files through a block of its own, made (not zeroed)
    // when a file first needs it: entries prepared in memory never do, and
    // every page first touched costs a fault.
    std::unique_ptr<unsigned char[]> leido;
    Deflador deflador;
    for (;;) {
        TEntradaComprimida* entrada = nullptr;
        int numero = 0;
        {
            std::unique_lock<std::mutex> bloqueo(mutex_);
            hayTrabajo_.wait(bloqueo, [&] { return detener_ || !pendientes_.empty(); });
            if (detener_)
                return;
            numero = pendientes_.front();
            pendientes_.pop_front();
            entrada = entradas_[std::size_t(numero)].get();
        }
        if (entrada->preparar)
            comprimirContenido(*entrada, deflador);
        else {
            if (!leido)
                leido = std::make_unique_for_overwrite<unsigned char[]>(std::size_t(kBloque));
            comprimir(*entrada, deflador, leido.get());
        }
        {
            const std::lock_guard<std::mutex> bloqueo(mutex_);
            listas_[std::size_t(numero)] = true;
        }
        terminada_.notify_all();
    }
}

void TCompresorEntradas::comprimir(TEntradaComprimida& entrada, Deflador& deflador, unsigned char* leido)
{
    const ArchivoLeido archivo(entrada.ruta);
    if (!archivo.abierto()) {
        entrada.fallo = std::strerror(errno);
        return;
    }
    z_stream* estado = deflador.nuevo();
    if (!estado) {
        entrada.fallo = "deflateInit2";
        return;
    }
    z_stream& flujo = *estado;
    // Room for the whole result of a small file, else for a fifth of it
    // (table files seldom compress worse), grown as needed; left
    // uninitialised, so that room never written costs nothing.
    const auto tamanio = uLong(archivo.tamanio());
    std::size_t capacidad = std::max<std::size_t>(tamanio < kBloque * 4 ? deflateBound(&flujo, tamanio) : tamanio / 5,
                                                  4096);
    entrada.datos = std::make_unique_for_overwrite<unsigned char[]>(capacidad);
    uLong crc = crc32(0, nullptr, 0);
    int resultado = Z_OK;
    bool fin = false;
    while (resultado != Z_STREAM_END && !detener_) {
        if (flujo.avail_in == 0 && !fin) {
            const ssize_t n = archivo.leer(leido, kBloque);
            if (n < 0) {
                entrada.fallo = std::strerror(errno);
                break;
            }
            fin = std::size_t(n) < kBloque;
            crc = crc32(crc, leido, uInt(n));
            entrada.tamanio += std::uint64_t(n);
            flujo.next_in = leido;
            flujo.avail_in = uInt(n);
        }
        if (flujo.total_out == capacidad) {
            auto mayor = std::make_unique_for_overwrite<unsigned char[]>(capacidad * 2);
            std::memcpy(mayor.get(), entrada.datos.get(), capacidad);
            entrada.datos = std::move(mayor);
            capacidad *= 2;
        }
        flujo.next_out = entrada.datos.get() + flujo.total_out;
        flujo.avail_out = uInt(std::min<std::size_t>(capacidad - flujo.total_out, kBloque));
        resultado = deflate(&flujo, fin ? Z_FINISH : Z_NO_FLUSH);
        if (resultado != Z_OK && resultado != Z_STREAM_END && resultado != Z_BUF_ERROR) {
            entrada.fallo = "deflate " + std::to_string(resultado);
            break;
        }
    }
    if (detener_ && entrada.fallo.empty())
        entrada.fallo = "interrumpida";
    entrada.largo = std::size_t(flujo.total_out);
    entrada.crc = std::uint32_t(crc);
}

void TCompresorEntradas::comprimirContenido(TEntradaComprimida& entrada, Deflador& deflador)
{
    try {
        entrada.preparar([&](const char* bytes, std::size_t largo) { comprimirBytes(entrada, deflador, bytes, largo); });
    } catch (const std::exception& e) {
        // The program's failures carry their message, UTF-8, as what().
        entrada.fallo = e.what();
    }
}

void TCompresorEntradas::comprimirBytes(TEntradaComprimida& entrada, Deflador& deflador, const char* bytes,
                                        std::size_t largo)
{
    const auto* datos = reinterpret_cast<const Bytef*>(bytes);
    const auto tamanio = uLong(largo);
    z_stream* estado = deflador.nuevo();
    if (!estado) {
        entrada.fallo = "deflateInit2";
        return;
    }
    z_stream& flujo = *estado;
    // The whole result fits: one call, no growing; room never written
    // costs nothing.
    const uLong capacidad = deflateBound(&flujo, tamanio);
    entrada.datos = std::make_unique_for_overwrite<unsigned char[]>(capacidad);
    flujo.next_in = const_cast<Bytef*>(datos);
    flujo.avail_in = uInt(tamanio);
    flujo.next_out = entrada.datos.get();
    flujo.avail_out = uInt(capacidad);
    if (deflate(&flujo, Z_FINISH) != Z_STREAM_END)
        entrada.fallo = "deflate";
    entrada.largo = std::size_t(flujo.total_out);
    entrada.tamanio = tamanio;
    entrada.crc = std::uint32_t(crc32(crc32(0, nullptr, 0), datos, uInt(tamanio)));
}
