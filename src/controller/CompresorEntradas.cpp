#include "CompresorEntradas.h"

#include "errors.h"

#include <QFile>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>

namespace {

// The archive library's own settings for deflate at the strongest level: a
// raw stream (the entry header carries size and CRC), the largest window
// and the largest memory level.
constexpr int kNivel = 9;
constexpr int kVentana = -MAX_WBITS;
constexpr int kMemoria = MAX_MEM_LEVEL;
constexpr qint64 kBloque = 256 * 1024;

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
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

int TCompresorEntradas::agregar(const QString& ruta, TPrepararContenido preparar, bool sinArchivo)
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
    QFile archivo(entrada.ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        entrada.fallo = archivo.errorString();
        return;
    }
    z_stream* estado = deflador.nuevo();
    if (!estado) {
        entrada.fallo = QStringLiteral("deflateInit2");
        return;
    }
    z_stream& flujo = *estado;
    // Room for the whole result of a small file, else for a fifth of it
    // (table files seldom compress worse), grown as needed; left
    // uninitialised, so that room never written costs nothing.
    const auto tamanio = uLong(std::max<qint64>(0, archivo.size()));
    std::size_t capacidad = std::max<std::size_t>(tamanio < kBloque * 4 ? deflateBound(&flujo, tamanio) : tamanio / 5,
                                                  4096);
    entrada.datos = std::make_unique_for_overwrite<unsigned char[]>(capacidad);
    uLong crc = crc32(0, nullptr, 0);
    int resultado = Z_OK;
    bool fin = false;
    while (resultado != Z_STREAM_END && !detener_) {
        if (flujo.avail_in == 0 && !fin) {
            const qint64 n = archivo.read(reinterpret_cast<char*>(leido), kBloque);
            if (n < 0) {
                entrada.fallo = archivo.errorString();
                break;
            }
            fin = n < kBloque;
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
            entrada.fallo = QStringLiteral("deflate %1").arg(resultado);
            break;
        }
    }
    if (detener_ && entrada.fallo.isEmpty())
        entrada.fallo = QStringLiteral("interrumpida");
    entrada.largo = std::size_t(flujo.total_out);
    entrada.crc = std::uint32_t(crc);
}

void TCompresorEntradas::comprimirContenido(TEntradaComprimida& entrada, Deflador& deflador)
{
    try {
        entrada.preparar([&](const char* bytes, std::size_t largo) { comprimirBytes(entrada, deflador, bytes, largo); });
    } catch (const EError& e) {
        entrada.fallo = e.mensaje();
    } catch (const std::exception& e) {
        entrada.fallo = QString::fromLocal8Bit(e.what());
    }
}

void TCompresorEntradas::comprimirBytes(TEntradaComprimida& entrada, Deflador& deflador, const char* bytes,
                                        std::size_t largo)
{
    const auto* datos = reinterpret_cast<const Bytef*>(bytes);
    const auto tamanio = uLong(largo);
    z_stream* estado = deflador.nuevo();
    if (!estado) {
        entrada.fallo = QStringLiteral("deflateInit2");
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
        entrada.fallo = QStringLiteral("deflate");
    entrada.largo = std::size_t(flujo.total_out);
    entrada.tamanio = tamanio;
    entrada.crc = std::uint32_t(crc32(crc32(0, nullptr, 0), datos, uInt(tamanio)));
}
