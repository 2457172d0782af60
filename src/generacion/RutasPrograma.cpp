/*
 * Decides where the program's own files and its data live. Either folder can be forced by an
 * environment variable. Otherwise the program folder is the executable's folder, or
 * <prefix>/share/quillane/ when only that holds the form definition. Data go to the program folder
 * when it is not an installed tree and is writable, and otherwise to a per-user folder the caller
 * supplies.
 */
#include "RutasPrograma.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string conSeparador(std::string carpeta)
{
    // Adds '/' only when it is missing, so an empty string becomes "/".
    if (carpeta.empty() || carpeta.back() != '/')
        carpeta += '/';
    return carpeta;
}

std::string variable(const char* nombre)
{
    const char* valor = std::getenv(nombre);
    // An unset variable reads as empty, the same as one set to nothing.
    return valor ? valor : "";
}

std::string carpetaForzada(const char* nombre)
{
    const std::string forzada = variable(nombre);
    // An override is made absolute against the current directory and normalized; it is not checked
    // for existence.
    return forzada.empty() ? std::string() : conSeparador(rutas_programa::rutaAbsolutaLimpia(forzada));
}

bool existe(const std::string& ruta)
{
    std::error_code error;
    return fs::exists(ruta, error);
}

// <prefix>/share/quillane/ of an installed program whose executable lies in
// <prefix>/bin/, when it holds the form definition; empty otherwise. Found
// relative to the executable, so a tree installed under DESTDIR or moved
// elsewhere still finds its files.
std::string carpetaInstalada(const std::string& ejecutable)
{
    // The form definition beside the executable marks a portable folder, which wins over any share
    // folder.
    if (existe(ejecutable + rutas_programa::kFormulario))
        return {};  // a portable folder
    // For "/opt/q/bin/" this gives "/opt/q/share/quillane/".
    const std::string compartida =
        conSeparador(rutas_programa::rutaAbsolutaLimpia(ejecutable + "../share/quillane"));
    return existe(compartida + rutas_programa::kFormulario) ? compartida : std::string();
}

}  // namespace

namespace rutas_programa {

std::string rutaAbsolutaLimpia(const std::string& ruta)
{
    std::error_code error;
    fs::path absoluta = fs::absolute(ruta, error).lexically_normal();
    // Drops the trailing separator, so "/a/b/" gives "/a/b", while the root "/" has no relative
    // path and stays.
    if (absoluta.has_relative_path() && absoluta.filename().empty())
        absoluta = absoluta.parent_path();
    return absoluta.string();
}

std::string carpetaDelEjecutable()
{
    std::error_code error;
    // If the link cannot be resolved the path is empty, and the result is "/".
    const fs::path ejecutable = fs::canonical("/proc/self/exe", error);
    return conSeparador(ejecutable.parent_path().string());
}

std::string rutaAplicacion(const std::string& ejecutable)
{
    if (const std::string forzada = carpetaForzada("QUILLANE_CARPETA_PROGRAMA"); !forzada.empty())
        return forzada;
    if (const std::string instalada = carpetaInstalada(ejecutable); !instalada.empty())
        return instalada;
    return ejecutable;
}

std::string rutaDatos(const std::string& ejecutable, const std::function<std::string()>& carpetaDeUsuario)
{
    if (const std::string forzada = carpetaForzada("QUILLANE_CARPETA_DATOS"); !forzada.empty())
        return forzada;
    // A forced program folder never counts as installed, so it is treated like a portable one.
    const bool instalado = variable("QUILLANE_CARPETA_PROGRAMA").empty() && !carpetaInstalada(ejecutable).empty();
    const std::string programa = rutaAplicacion(ejecutable);
    // access checks write permission with the process's real user and group IDs.
    if (!instalado && ::access(programa.c_str(), W_OK) == 0)
        return programa;
    return conSeparador(carpetaDeUsuario());
}

std::string carpetaDeUsuarioXdg()
{
    std::string base = variable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored; with HOME unset the base becomes "/.local/share".
    if (base.empty() || base.front() != '/')
        base = variable("HOME") + "/.local/share";
    return conSeparador(rutaAbsolutaLimpia(base + '/' + kOrganizacion + '/' + kAplicacion));
}

bool datosPorUsuario(const std::string& ejecutable, const std::function<std::string()>& carpetaDeUsuario)
{
    // Both paths are cleaned so that a trailing '/' alone does not make the same folder compare
    // unequal.
    return rutaAbsolutaLimpia(rutaDatos(ejecutable, carpetaDeUsuario)) != rutaAbsolutaLimpia(rutaAplicacion(ejecutable));
}

}  // namespace rutas_programa
