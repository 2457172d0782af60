#include "EscritorZip.h"

#include "ArchivoAtomico.h"
#include "PunterosZip.h"

#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

[[noreturn]] void fallar(const std::string& razon)
{
    throw EFalloZip(razon);
}

// An entry whose deflated bytes come from the compressor: the archive
// library copies them as they are, with their size and CRC.
struct FuenteComprimida {
    TCompresorEntradas* compresor;
    int numero;
    const std::function<void()>* alEsperar;
    struct stat datos {};
    std::size_t leidos = 0;
    bool esperada = false;
    zip_error_t error{};
};

// The permissions a new file does not get.
mode_t mascaraDePermisos()
{
    static const mode_t mascara = [] {
        const mode_t actual = ::umask(0);
        ::umask(actual);
        return actual;
    }();
    return mascara;
}

void esperar(TCompresorEntradas& compresor, int numero, const std::function<void()>& alEsperar)
{
    while (!compresor.esperar(numero, 50)) {
        if (alEsperar)
            alEsperar();
    }
}

bool esperarComprimida(FuenteComprimida& f)
{
    if (f.esperada)
        return true;
    esperar(*f.compresor, f.numero, *f.alEsperar);
    const TEntradaComprimida& entrada = f.compresor->entrada(f.numero);
    if (!entrada.fallo.empty()) {
        zip_error_set(&f.error, ZIP_ER_READ, 0);
        return false;
    }
    if (entrada.sinArchivo) {
        f.datos.st_mode = S_IFREG | (0666 & ~mascaraDePermisos());
        f.datos.st_mtime = time_t(entrada.encolada);
    } else if (::stat(entrada.ruta.c_str(), &f.datos) != 0) {
        zip_error_set(&f.error, ZIP_ER_READ, 0);
        return false;
    }
    f.esperada = true;
    return true;
}

zip_int64_t leerFuenteComprimida(void* datos, void* destino, zip_uint64_t largo, zip_source_cmd_t orden)
{
    auto* f = static_cast<FuenteComprimida*>(datos);
    switch (orden) {
    case ZIP_SOURCE_OPEN:
        f->leidos = 0;
        return esperarComprimida(*f) ? 0 : -1;
    case ZIP_SOURCE_READ: {
        const TEntradaComprimida& entrada = f->compresor->entrada(f->numero);
        const std::size_t n = std::min<std::size_t>(std::size_t(largo), entrada.largo - f->leidos);
        std::memcpy(destino, entrada.datos.get() + f->leidos, n);
        f->leidos += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (!esperarComprimida(*f))
            return -1;
        auto* estado = ZIP_SOURCE_GET_ARGS(zip_stat_t, destino, largo, &f->error);
        if (!estado)
            return -1;
        const TEntradaComprimida& entrada = f->compresor->entrada(f->numero);
        zip_stat_init(estado);
        estado->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        estado->size = entrada.tamanio;
        estado->comp_size = entrada.largo;
        estado->comp_method = ZIP_CM_DEFLATE;
        estado->crc = entrada.crc;
        estado->mtime = f->datos.st_mtime;
        return sizeof(*estado);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        // As the library describes a file it deflates itself at the
        // strongest level: a Unix regular file, "maximum compression".
        if (!esperarComprimida(*f))
            return -1;
        auto* atributos = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, destino, largo, &f->error);
        if (!atributos)
            return -1;
        zip_file_attributes_init(atributos);
        atributos->valid = ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES |
                           ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        atributos->host_system = ZIP_OPSYS_UNIX;
        atributos->external_file_attributes = zip_uint32_t(f->datos.st_mode) << 16;
        atributos->general_purpose_bit_flags = 0x02;
        atributos->general_purpose_bit_mask = 0x06;
        return sizeof(*atributos);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f->error, destino, largo);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&f->error);
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        zip_error_set(&f->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

void agregarEntrada(zip_t* zip, TCompresorEntradas& compresor, int numero, const std::function<void()>& alEsperar)
{
    const std::string ruta = compresor.entrada(numero).ruta;
    auto* datos = new FuenteComprimida{&compresor, numero, &alEsperar};
    zip_error_init(&datos->error);
    zip_source_t* origen = zip_source_function(zip, &leerFuenteComprimida, datos);
    if (!origen) {
        delete datos;
        fallar(ruta + ": " + zip_strerror(zip));
    }
    const std::string nombre = std::filesystem::path(ruta).filename().string();
    if (zip_file_add(zip, nombre.c_str(), origen, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(origen);
        fallar(ruta + ": " + zip_strerror(zip));
    }
}

FuenteZip nuevaFuenteEnMemoria()
{
    zip_error_t error;
    zip_error_init(&error);
    FuenteZip fuente(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!fuente) {
        const std::string razon = zip_error_strerror(&error);
        zip_error_fini(&error);
        fallar(razon);
    }
    return fuente;
}

// Every byte of an archive written into a memory source.
std::string contenidoDeFuente(zip_source_t* fuente)
{
    zip_stat_t datos;
    zip_stat_init(&datos);
    if (zip_source_stat(fuente, &datos) < 0 || !(datos.valid & ZIP_STAT_SIZE) || zip_source_open(fuente) < 0)
        fallar(zip_error_strerror(zip_source_error(fuente)));
    std::string bytes(std::size_t(datos.size), '\0');
    const zip_int64_t leidos = zip_source_read(fuente, bytes.data(), datos.size);
    zip_source_close(fuente);
    if (leidos != zip_int64_t(datos.size))
        fallar(zip_error_strerror(zip_source_error(fuente)));
    return bytes;
}

std::uint64_t tamanioDe(const std::string& ruta)
{
    struct stat datos {};
    return ::stat(ruta.c_str(), &datos) == 0 ? std::uint64_t(datos.st_size) : 0;
}

}  // namespace

void escribirArchivoZip(const std::vector<TEntradaZip>& entradas, const std::string& archivoDestino,
                        const std::function<void()>& alEsperar)
{
    std::error_code error;
    if (!std::filesystem::is_directory(temporales::carpetaDe(archivoDestino), error))
        fallar("No existe la carpeta de " + archivoDestino);
    if (::access(archivoDestino.c_str(), F_OK) == 0 && ::access(archivoDestino.c_str(), W_OK) != 0)
        fallar("No se puede reemplazar " + archivoDestino);

    // The archive is built under a temporary name beside the record file (the
    // file a link points to) and takes its name only when complete and on the
    // disk: the previous record survives any failure.
    ArchivoAtomico nuevo(archivoDestino);
    if (!nuevo.abrir())
        fallar(nuevo.error());

    // The largest files are compressed first, so that the cores finish
    // together instead of one of them taking a large table last.
    std::vector<std::size_t> orden(entradas.size());
    std::vector<std::uint64_t> tamanios(entradas.size(), 0);
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        orden[i] = i;
        if (!entradas[i].sinArchivo)
            tamanios[i] = tamanioDe(entradas[i].ruta);
    }
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) { return tamanios[a] > tamanios[b]; });
    TCompresorEntradas compresor(TCompresorEntradas::hilosAdecuados());
    std::vector<int> numeros(entradas.size());
    for (const std::size_t i : orden)
        numeros[i] = compresor.agregar(entradas[i].ruta, entradas[i].preparar, entradas[i].sinArchivo);
    // Each entry's end seen here, in order, where a failure may still stop
    // everything before the archive is written.
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        esperar(compresor, numeros[i], alEsperar);
        const std::string fallo = compresor.entrada(numeros[i]).fallo;
        if (entradas[i].alTerminar)
            entradas[i].alTerminar(fallo);
        else if (!fallo.empty())
            fallar(entradas[i].ruta + ": " + fallo);
    }

    // The archive is laid out in memory (it holds the deflated bytes, a
    // fraction of the record) and written to the temporary file in one go:
    // the library's own temporary file beside it, and the random name it
    // draws for it, are not needed.
    FuenteZip memoria(nuevaFuenteEnMemoria());
    zip_error_t errorZip;
    zip_error_init(&errorZip);
    zip_source_keep(memoria.get());  // read back once the archive is closed
    ArchivoZip zip(zip_open_from_source(memoria.get(), ZIP_TRUNCATE, &errorZip));
    if (!zip) {
        zip_source_free(memoria.get());  // the reference the archive did not take
        const std::string razon = zip_error_strerror(&errorZip);
        zip_error_fini(&errorZip);
        fallar(razon);
    }
    for (const int numero : numeros)
        agregarEntrada(zip.get(), compresor, numero, alEsperar);
    if (zip_close(zip.get()) < 0)
        fallar(zip_strerror(zip.get()));
    zip.release();  // zip_close freed it
    const std::string bytes = contenidoDeFuente(memoria.get());
    if (!nuevo.escribir(bytes.data(), bytes.size()) || !nuevo.confirmar())
        fallar(nuevo.error());
}
