#include "CompresorEntradas.h"

#include <QFile>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <chrono>

namespace {

// The archive library's own settings for deflate at the strongest level: a
// raw stream (the entry header carries size and CRC), the largest window
// and the largest memory level.
constexpr int kNivel = 9;
constexpr int kVentana = -MAX_WBITS;
constexpr int kMemoria = MAX_MEM_LEVEL;
constexpr qint64 kBloque = 256 * 1024;

}  // namespace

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

int TCompresorEntradas::agregar(const QString& ruta)
{
    auto entrada = std::make_unique<TEntradaComprimida>();
    entrada->ruta = ruta;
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

void TCompresorEntradas::liberar(int numero)
{
    std::vector<unsigned char>().swap(entradas_[std::size_t(numero)]->datos);
}

void TCompresorEntradas::trabajar()
{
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
        comprimir(*entrada);
        {
            const std::lock_guard<std::mutex> bloqueo(mutex_);
            listas_[std::size_t(numero)] = true;
        }
        terminada_.notify_all();
    }
}

void TCompresorEntradas::comprimir(TEntradaComprimida& entrada)
{
    QFile archivo(entrada.ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        entrada.fallo = archivo.errorString();
        return;
    }
    z_stream flujo{};
    if (deflateInit2(&flujo, kNivel, Z_DEFLATED, kVentana, kMemoria, Z_DEFAULT_STRATEGY) != Z_OK) {
        entrada.fallo = QStringLiteral("deflateInit2");
        return;
    }
    // Compressed data is seldom more than a fifth of a table file.
    entrada.datos.resize(std::size_t(std::max<qint64>(kBloque, archivo.size() / 5)));
    std::vector<unsigned char> leido(kBloque);
    uLong crc = crc32(0, nullptr, 0);
    int resultado = Z_OK;
    bool fin = false;
    while (resultado != Z_STREAM_END && !detener_) {
        if (flujo.avail_in == 0 && !fin) {
            const qint64 n = archivo.read(reinterpret_cast<char*>(leido.data()), kBloque);
            if (n < 0) {
                entrada.fallo = archivo.errorString();
                break;
            }
            fin = n < kBloque;
            crc = crc32(crc, leido.data(), uInt(n));
            entrada.tamanio += std::uint64_t(n);
            flujo.next_in = leido.data();
            flujo.avail_in = uInt(n);
        }
        if (flujo.total_out + kBloque > entrada.datos.size())
            entrada.datos.resize(entrada.datos.size() * 2);
        flujo.next_out = entrada.datos.data() + flujo.total_out;
        flujo.avail_out = uInt(entrada.datos.size() - flujo.total_out);
        resultado = deflate(&flujo, fin ? Z_FINISH : Z_NO_FLUSH);
        if (resultado != Z_OK && resultado != Z_STREAM_END && resultado != Z_BUF_ERROR) {
            entrada.fallo = QStringLiteral("deflate %1").arg(resultado);
            break;
        }
    }
    if (detener_ && entrada.fallo.isEmpty())
        entrada.fallo = QStringLiteral("interrumpida");
    entrada.datos.resize(std::size_t(flujo.total_out));
    entrada.crc = std::uint32_t(crc);
    deflateEnd(&flujo);
}
