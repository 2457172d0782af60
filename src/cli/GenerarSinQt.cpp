#include "GenerarSinQt.h"

#include "SalidaCli.h"
#include "FalloGeneracion.h"
#include "GeneracionFicha.h"
#include "RutasPrograma.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Destino {
    std::string archivo;
    bool reemplazar = false;
};

// The arguments after "generar", when they are right.
std::optional<Destino> destinoDeArgumentos(int argc, char** argv)
{
    Destino destino;
    for (int i = 2; i < argc; ++i) {
        const std::string argumento = argv[i];
        if (argumento == "--reemplazar")
            destino.reemplazar = true;
        else if (argumento.starts_with("--") || !destino.archivo.empty())
            return std::nullopt;
        else
            destino.archivo = argumento;
    }
    if (destino.archivo.empty())
        return std::nullopt;
    return destino;
}

// The locale numbers are written in, as Qt's system locale takes it; C
// when nothing is set.
std::string localeNumerico()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* valor = std::getenv(variable);
        if (valor && *valor)
            return valor;
    }
    return "C";
}

bool esLocaleC(const std::string& nombre)
{
    return nombre == "C" || nombre == "POSIX" || nombre.starts_with("C.");
}

// Two decimals in the user's number format; a size that rounds to nothing
// shows 0.00 rather than -0.00. Written as the command library writes it
// (cfTextoTamanio) for the C locale and for those the system knows.
std::string textoTamanio(double kilobytes)
{
    double redondeado = std::round(kilobytes * 100.0) / 100.0;
    if (redondeado == 0)
        redondeado = 0;
    char texto[64];
    std::snprintf(texto, sizeof texto, esLocaleC(localeNumerico()) ? "%.2f KB" : "%'.2f KB", redondeado);
    return texto;
}

bool existe(const std::string& ruta)
{
    struct stat datos {};
    return ::stat(ruta.c_str(), &datos) == 0;
}

bool esCarpeta(const std::string& ruta)
{
    struct stat datos {};
    return ::stat(ruta.c_str(), &datos) == 0 && S_ISDIR(datos.st_mode);
}

int fallar(const std::string& mensaje)
{
    std::fprintf(stderr, "%s\n", mensaje.c_str());
    return SalidaFallida;
}

}  // namespace

std::optional<int> generarSinQt(int argc, char** argv)
{
    const std::optional<Destino> destino = destinoDeArgumentos(argc, argv);
    if (!destino)
        return std::nullopt;
    const std::string locale = localeNumerico();
    if (!esLocaleC(locale) && !std::setlocale(LC_NUMERIC, locale.c_str()))
        return std::nullopt;

    using namespace rutas_programa;
    const std::string ejecutable = carpetaDelEjecutable();
    const std::string sistema = rutaDatos(ejecutable, carpetaDeUsuarioXdg) + kFichaDelSistema;
    // The user's system record is made from the blank record on first use.
    if (datosPorUsuario(ejecutable, carpetaDeUsuarioXdg) && !existe(sistema) &&
        existe(rutaAplicacion(ejecutable) + kFichaEnBlanco))
        return std::nullopt;
    if (esCarpeta(sistema) && quedoTrabajoDeUnaCaida(sistema))
        return std::nullopt;

    if (esCarpeta(destino->archivo))
        return fallar(destino->archivo + " es una carpeta.");
    if (existe(destino->archivo) && !destino->reemplazar)
        return fallar("El archivo " + destino->archivo + " ya existe. Use --reemplazar para sobrescribirlo.");

    // Its only connections compact one table each and gain nothing from a
    // lookaside pool, whose setting up touches every page of it.
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    // Progress lines only for a person watching the terminal.
    TAvisosGeneracion avisos;
    if (::isatty(STDERR_FILENO) == 1)
        avisos.progreso = [](int porcentaje, const std::string& mensaje) {
            std::fprintf(stderr, "%3d %% %s\n", porcentaje, mensaje.c_str());
            std::fflush(stderr);
        };
    avisos.mostrarError = [](const std::string& texto) { std::fprintf(stderr, "Error: %s\n", texto.c_str()); };

    std::error_code error;
    const std::string archivo = std::filesystem::absolute(destino->archivo, error).string();
    try {
        generarFichaDeCarpeta(sistema, archivo, avisos);
    } catch (const EFalloGeneracion& fallo) {
        return fallar(fallo.codigoMotor() != 0 ? mensajeDeErrorDelMotor(fallo.codigoMotor()) : fallo.what());
    } catch (const EGeneracionAbandonada&) {
        return fallar("La operación no se completó.");
    }
    struct stat datos {};
    if (::stat(archivo.c_str(), &datos) != 0)
        return fallar("No se pudo encontrar el archivo especificado. Por favor verifique la información y vuelva a "
                      "intentar la operación");
    std::printf("Ficha generada: %s (%s)\n", destino->archivo.c_str(), textoTamanio(double(datos.st_size) / 1024.0).c_str());
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fallar("No se pudo escribir la salida del programa.");
    return SalidaTerminada;
}
