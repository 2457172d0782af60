#pragma once
// Deflate (strongest level, raw stream as a ZIP entry holds it) of the files
// of one archive on worker threads, so that a record file is compressed on
// every core while its entries are still written one after the other: the
// archive writer takes each entry's compressed bytes, CRC and size once
// ready. The bytes are those the archive library itself makes at that level.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The content of an entry made on the worker that compresses it: handed to
// `usar` while it lasts (a failure is an EError, whose message becomes the
// entry's `fallo`). Paths and messages are UTF-8.
using TUsarContenido = std::function<void(const char* bytes, std::size_t largo)>;
using TPrepararContenido = std::function<void(const TUsarContenido& usar)>;

struct TEntradaComprimida {
    std::string ruta;
    TPrepararContenido preparar;       // when set, the content (else the file's)
    // No file of that name holds the content (it is made in memory): the
    // entry is described as a file written when it was queued.
    bool sinArchivo = false;
    std::int64_t encolada = 0;         // seconds since the epoch
    std::unique_ptr<unsigned char[]> datos;  // raw deflate stream,
    std::size_t largo = 0;                   // of this many bytes
    std::uint64_t tamanio = 0;         // bytes before compression
    std::uint32_t crc = 0;
    std::string fallo;                 // why it could not be compressed
};

class TCompresorEntradas {
public:
    // `hilos` workers (at least one); the entries come through agregar().
    explicit TCompresorEntradas(int hilos);
    ~TCompresorEntradas();  // stops the workers, unfinished work abandoned
    TCompresorEntradas(const TCompresorEntradas&) = delete;
    TCompresorEntradas& operator=(const TCompresorEntradas&) = delete;

    // Queues the file (complete on disk from here on), or the content
    // `preparar` makes (of no file on disk when `sinArchivo`); answers its
    // number.
    int agregar(const std::string& ruta, TPrepararContenido preparar = {}, bool sinArchivo = false);
    // True once entry `numero` is done (compressed or failed), waiting at
    // most `milisegundos`.
    bool esperar(int numero, int milisegundos);
    // The finished entry; valid while the compressor lives.
    const TEntradaComprimida& entrada(int numero) const { return *entradas_[std::size_t(numero)]; }

    // The number of workers that suits this machine.
    static int hilosAdecuados();

private:
    void trabajar();
    class Deflador;
    void comprimir(TEntradaComprimida& entrada, Deflador& deflador, unsigned char* leido);
    void comprimirContenido(TEntradaComprimida& entrada, Deflador& deflador);
    void comprimirBytes(TEntradaComprimida& entrada, Deflador& deflador, const char* bytes, std::size_t largo);

    std::mutex mutex_;
    std::condition_variable hayTrabajo_;
    std::condition_variable terminada_;
    std::vector<std::unique_ptr<TEntradaComprimida>> entradas_;
    std::vector<bool> listas_;
    std::deque<int> pendientes_;
    std::atomic<bool> detener_{false};
    std::vector<std::thread> hilos_;  // last: started once the rest is built
};
