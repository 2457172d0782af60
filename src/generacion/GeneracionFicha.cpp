#include "GeneracionFicha.h"

#include "ArchivoAtomico.h"
#include "BloqueoCarpeta.h"
#include "EscritorZip.h"
#include "FalloGeneracion.h"
#include "zip_library.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kArchivoCheckSum = "CheckSum.nx1";
constexpr const char* kArchivoDocentes = "Docentes.nx1";

std::string minusculas(std::string texto)
{
    std::transform(texto.begin(), texto.end(), texto.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return texto;
}

bool igualesSinMayusculas(const std::string& a, const std::string& b)
{
    return minusculas(a) == minusculas(b);
}

bool terminaSinMayusculas(const std::string& texto, const std::string& final)
{
    return texto.size() >= final.size() && igualesSinMayusculas(texto.substr(texto.size() - final.size()), final);
}

void registrar(const TAvisosGeneracion& avisos, const std::string& linea)
{
    if (avisos.registrar)
        avisos.registrar(linea);
}

void informar(const TAvisosGeneracion& avisos, int porcentaje, const std::string& mensaje)
{
    if (avisos.progreso)
        avisos.progreso(porcentaje, mensaje);
}

void registrarGeneracion(const TAvisosGeneracion& avisos, const std::string& texto)
{
    registrar(avisos, "FControlador.cfGenerarFicha: " + texto);
}

// The names of the folder's regular files, hidden ones included.
std::vector<std::string> archivosDe(const std::string& carpeta, bool ocultos)
{
    std::vector<std::string> nombres;
    std::error_code error;
    for (fs::directory_iterator it(carpeta, error), fin; !error && it != fin; it.increment(error)) {
        std::error_code ignorado;
        const std::string nombre = it->path().filename().string();
        if ((ocultos || !nombre.starts_with('.')) && it->is_regular_file(ignorado))
            nombres.push_back(nombre);
    }
    return nombres;
}

// The name without its last suffix ("Docentes" of "Docentes.nx1").
std::string nombreBase(const std::string& nombre)
{
    const std::size_t punto = nombre.rfind('.');
    return punto == std::string::npos ? nombre : nombre.substr(0, punto);
}

bool contenidoIgual(const std::string& ruta, const std::string& contenido)
{
    std::ifstream archivo(ruta, std::ios::binary);
    if (!archivo)
        return false;
    const std::string presente((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
    return presente == contenido;
}

using TUsarCompactada = std::function<void(const char* bytes, std::size_t largo)>;

struct CerrarConexion {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// A table file compacted in memory: the bytes VACUUM leaves in it (the same
// a compaction of a copy on disk gives) handed to `usar` while they last;
// the file itself is only read.
void compactarEnMemoria(const std::string& ruta, const TUsarCompactada& usar)
{
    const std::string tabla = nombreBase(fs::path(ruta).filename().string());
    const auto fallo = [&](const std::string& razon) {
        return EFalloGeneracion("No se pudo compactar la tabla \"" + tabla + "\" (" + razon + ").");
    };
    std::ifstream archivo(ruta, std::ios::binary | std::ios::ate);
    if (!archivo)
        throw fallo(std::strerror(errno));
    const auto tamanio = std::int64_t(archivo.tellg());
    archivo.seekg(0);
    auto* bytes = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(std::max<std::int64_t>(tamanio, 1))));
    if (!bytes)
        throw fallo("sin memoria");
    if (!archivo.read(bytes, tamanio)) {
        sqlite3_free(bytes);
        throw fallo("no se pudo leer");
    }
    // A file another program left in WAL mode, its WAL gone (what a crash
    // leaves is undone before generation), reads as the rollback-journal
    // file that connecting the folder makes of it.
    if (tamanio >= 100 && bytes[18] == 2 && bytes[19] == 2)
        bytes[18] = bytes[19] = 1;
    sqlite3* crudo = nullptr;
    sqlite3_open_v2(":memory:", &crudo, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::unique_ptr<sqlite3, CerrarConexion> db(crudo);
    if (!crudo) {
        sqlite3_free(bytes);
        throw fallo("sin memoria");
    }
    // A connection that runs one statement gains nothing from a lookaside
    // pool, and setting one up touches every page of it.
    sqlite3_db_config(crudo, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 0, 0);
    // The connection owns the bytes from here on, failure or not.
    int rc = sqlite3_deserialize(crudo, "main", reinterpret_cast<unsigned char*>(bytes), tamanio, tamanio,
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc == SQLITE_OK)
        // No rollback journal: the copy is thrown away on any failure, so
        // copying the compacted pages back over it needs none.
        rc = sqlite3_exec(crudo, "PRAGMA temp_store=MEMORY; PRAGMA journal_mode=OFF; VACUUM", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw fallo(sqlite3_errmsg(crudo));
    sqlite3_int64 largo = 0;
    const unsigned char* compactada = sqlite3_serialize(crudo, "main", &largo, SQLITE_SERIALIZE_NOCOPY);
    if (!compactada)
        throw fallo(sqlite3_errmsg(crudo));
    usar(reinterpret_cast<const char*>(compactada), std::size_t(largo));
}

[[noreturn]] void informarFalloDeCompactacion(const TAvisosGeneracion& avisos, const std::string& mensaje)
{
    registrarGeneracion(avisos, "Error: " + mensaje);
    if (avisos.mostrarError)
        avisos.mostrarError("No se pudo finalizar la operación. Es posible que parte del archivo sea inválido. Si el "
                            "problema persiste, contáctese con el Soporte Técnico para solicitar la reparación "
                            "del archivo.");
    throw EGeneracionAbandonada();
}

// An entry whose content is made in memory now and handed out as it is.
TEntradaZip entradaEnMemoria(const std::string& ruta, std::shared_ptr<const std::string> bytes)
{
    const auto entregar = [bytes](const TUsarContenido& usar) { usar(bytes->data(), bytes->size()); };
    return TEntradaZip{ruta, entregar, {}, true};
}

}  // namespace

std::string rutaEnCarpeta(const std::string& carpeta, const std::string& nombre)
{
    const std::string ruta = (fs::path(carpeta) / nombre).string();
    std::error_code error;
    if (!fs::exists(ruta, error)) {
        for (const std::string& presente : archivosDe(carpeta, true)) {
            if (igualesSinMayusculas(presente, nombre))
                return (fs::path(carpeta) / presente).string();
        }
    }
    return ruta;
}

std::string codigoIntegridad(std::int64_t tamanioDocentes)
{
    char codigo[32];
    std::snprintf(codigo, sizeof codigo, "%08" PRIX64, std::uint64_t(tamanioDocentes));
    return codigo;
}

std::string generarCheckSum(const std::string& carpeta, const TAvisosGeneracion& avisos)
{
    const auto registrarCheckSum = [&](const std::string& texto) {
        registrar(avisos, "FControlador.cfGenerarCheckSum: " + texto);
    };
    registrarCheckSum("Realizando la operación de sumatoria de chequeo");
    const std::string docentes = rutaEnCarpeta(carpeta, kArchivoDocentes);
    struct stat datos {};
    if (::stat(docentes.c_str(), &datos) != 0 || S_ISDIR(datos.st_mode))
        throw EFalloGeneracion("No se pudo encontrar el archivo especificado. Por favor verifique la información y "
                               "vuelva a intentar la operación");
    registrar(avisos, "FControlador.cfBytes: Se obtendrá el tamaño en bytes del archivo " + docentes);
    const std::string codigo = codigoIntegridad(std::int64_t(datos.st_size));
    registrarCheckSum("Resultado de la operación de sumatoria de chequeo: " + codigo);

    // Written whole or not at all: a record saved after a failed write keeps
    // its previous, still matching, code. A file that already holds it
    // stays as it is.
    const std::string ruta = rutaEnCarpeta(carpeta, kArchivoCheckSum);
    const std::string contenido = codigo + "\r\n";
    if (contenidoIgual(ruta, contenido))
        return codigo;
    ArchivoAtomico archivo(ruta);
    if (!archivo.abrir() || !archivo.escribir(contenido.data(), contenido.size()) || !archivo.confirmar()) {
        registrarCheckSum("Error: " + archivo.error());
        throw EFalloGeneracion("No se pudo guardar el archivo de sumatoria de chequeo en " + carpeta);
    }
    return codigo;
}

bool esNombreDeTablaDeFicha(const std::string& nombre)
{
    return !nombre.starts_with('_') && !igualesSinMayusculas(nombre, "CheckSum");
}

bool quedoTrabajoDeUnaCaida(const std::string& carpeta)
{
    for (const std::string& nombre : archivosDe(carpeta, true)) {
        if (terminaSinMayusculas(nombre, "-journal") || terminaSinMayusculas(nombre, "-wal"))
            return true;
    }
    const std::string prefijo = temporales::nombreDe(carpeta) + ".nxdb-mj";
    for (const std::string& nombre : archivosDe(temporales::carpetaDe(carpeta), true)) {
        if (nombre.starts_with(prefijo))
            return true;
    }
    return false;
}

void generarFichaCompactada(const std::string& origen, const std::string& archivo, const TAvisosGeneracion& avisos)
{
    // The archive's order: every table file by name, letter case ignored.
    std::vector<std::string> nombres;
    for (const std::string& nombre : archivosDe(origen, false)) {
        if (terminaSinMayusculas(nombre, ".nx1"))
            nombres.push_back(nombre);
    }
    std::sort(nombres.begin(), nombres.end(),
              [](const std::string& a, const std::string& b) { return minusculas(a) < minusculas(b); });
    int n = 0;
    for (const std::string& nombre : nombres)
        n += esNombreDeTablaDeFicha(nombreBase(nombre)) ? 1 : 0;

    int informadas = 0;
    const auto informarTabla = [&](const std::string& tabla) {
        const int i = informadas++;
        const int porcentaje = 30 + (n > 1 ? int(std::lround(double(i) * 20.0 / double(n - 1))) : 20);
        informar(avisos, porcentaje,
                 "Optimizando segmento " + std::to_string(i + 1) + " de " + std::to_string(n) + "...");
        registrarGeneracion(avisos, "Se está compactando la tabla " + tabla);
    };

    std::vector<TEntradaZip> entradas;
    std::shared_ptr<std::string> docentes;
    std::optional<std::size_t> checkSum;
    for (const std::string& nombre : nombres) {
        const std::string ruta = (fs::path(origen) / nombre).string();
        const std::string tabla = nombreBase(nombre);
        if (esNombreDeTablaDeFicha(tabla) && igualesSinMayusculas(tabla, "Docentes")) {
            // Compacted here first, for the integrity code of it.
            docentes = std::make_shared<std::string>();
            try {
                compactarEnMemoria(ruta, [&](const char* bytes, std::size_t largo) { docentes->assign(bytes, largo); });
            } catch (const EFalloGeneracion& e) {
                informarFalloDeCompactacion(avisos, e.what());
            }
            informarTabla(tabla);
            entradas.push_back(entradaEnMemoria(ruta, docentes));
        } else if (esNombreDeTablaDeFicha(tabla)) {
            entradas.push_back({ruta, [ruta](const TUsarContenido& usar) { compactarEnMemoria(ruta, usar); },
                                [&avisos, &informarTabla, tabla](const std::string& fallo) {
                                    if (!fallo.empty())
                                        informarFalloDeCompactacion(avisos, fallo);
                                    informarTabla(tabla);
                                }});
        } else if (igualesSinMayusculas(nombre, kArchivoCheckSum)) {
            checkSum = entradas.size();  // its content once the teacher table is compacted
            entradas.push_back({ruta, {}, {}});
        } else {
            entradas.push_back({ruta, {}, {}});
        }
    }
    // The code of the compacted teacher table, as a new integrity file.
    if (!docentes)
        throw EFalloGeneracion("Falta la tabla de docentes en " + origen);
    if (checkSum)
        entradas[*checkSum] = entradaEnMemoria(
            entradas[*checkSum].ruta,
            std::make_shared<const std::string>(codigoIntegridad(std::int64_t(docentes->size())) + "\r\n"));
    registrar(avisos, "FControlador.cfComprimir: Se comprimirán " + std::to_string(entradas.size()) +
                          " archivos en el archivo " + archivo);
    try {
        escribirArchivoZip(entradas, archivo, avisos.alEsperar);
    } catch (const EFalloZip& fallo) {
        registrar(avisos, std::string("FControlador.cfComprimir: Error: ") + fallo.what());
        throw EFalloGeneracion(kMensajeErrorCompresion);
    }
    informar(avisos, 50, "Generando la Ficha del Sistema...");
}

void generarFichaDeCarpeta(const std::string& carpeta, const std::string& archivo, const TAvisosGeneracion& avisos)
{
    informar(avisos, 0, "Desconectando la ficha actual...");
    // The archive library (with the libraries it needs) is loaded while the
    // tables are compacted, not after.
    const std::jthread cargarZip(preloadZipLibrary);
    std::error_code error;
    if (!fs::is_directory(carpeta, error))
        throw EFalloGeneracion("No se puede conectar a la carpeta \"" + carpeta + "\": no existe.",
                               EFalloGeneracion::NoSePuedeAbrir);
    // Nothing else reads or writes the table files while they are read.
    const BloqueoCarpeta bloqueo(carpeta);
    informar(avisos, 30, "Generando el código de integridad...");
    generarCheckSum(carpeta, avisos);
    generarFichaCompactada(carpeta, archivo, avisos);
    informar(avisos, 60, "Restaurando al estado anterior...");
    informar(avisos, 100, "Operación finalizada.");
    informar(avisos, 100, "Guardando y eliminando archivos temporales...");
}
