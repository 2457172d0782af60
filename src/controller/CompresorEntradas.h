#pragma once
// Deflate (strongest level, raw stream as a ZIP entry holds it) of the files
// of one archive on worker threads, so that a record file is compressed on
// every core while its entries are still written one after the other: the
// archive writer takes each entry's compressed bytes, CRC and size once
// ready. The bytes are those the archive library itself makes at that level.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct TEntradaComprimida {
    QString ruta;
    std::vector<unsigned char> datos;  // raw deflate stream
    std::uint64_t tamanio = 0;         // bytes before compression
    std::uint32_t crc = 0;
    QString fallo;                     // why it could not be compressed
};

class TCompresorEntradas {
public:
    // `hilos` workers (at least one); the entries come through agregar().
    explicit TCompresorEntradas(int hilos);
    ~TCompresorEntradas();  // stops the workers, unfinished work abandoned
    TCompresorEntradas(const TCompresorEntradas&) = delete;
    TCompresorEntradas& operator=(const TCompresorEntradas&) = delete;

    // Queues the file (complete on disk from here on); answers its number.
    int agregar(const QString& ruta);
    // True once entry `numero` is done (compressed or failed), waiting at
    // most `milisegundos`.
    bool esperar(int numero, int milisegundos);
    // The finished entry; valid while the compressor lives.
    const TEntradaComprimida& entrada(int numero) const { return *entradas_[std::size_t(numero)]; }
    // Releases the compressed bytes of an entry already written.
    void liberar(int numero);

    // The number of workers that suits this machine.
    static int hilosAdecuados();

private:
    void trabajar();
    void comprimir(TEntradaComprimida& entrada);

    std::mutex mutex_;
    std::condition_variable hayTrabajo_;
    std::condition_variable terminada_;
    std::vector<std::unique_ptr<TEntradaComprimida>> entradas_;
    std::vector<bool> listas_;
    std::deque<int> pendientes_;
    std::atomic<bool> detener_{false};
    std::vector<std::thread> hilos_;  // last: started once the rest is built
};
