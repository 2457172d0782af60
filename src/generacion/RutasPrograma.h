#pragma once
// The program folder and the data folder, without Qt (cfRutaAplicacion and
// cfRutaDatos are their Qt face). Every folder ends with a separator.
//
// The program folder is the one QUILLANE_CARPETA_PROGRAMA names, else
// <prefix>/share/quillane/ of a program installed in <prefix>/bin/, else
// the executable's own folder (a portable folder). The data folder is the
// one QUILLANE_CARPETA_DATOS names, else the program folder when the
// program is not installed and its folder can be written, else the user's
// folder of application data.

#include <functional>
#include <string>

namespace rutas_programa {

inline constexpr const char* kOrganizacion = "sisTRELUX";
inline constexpr const char* kAplicacion = "Quillane";
inline constexpr const char* kFormulario = "Quillane.edf";             // marks a program folder
inline constexpr const char* kFichaDelSistema = "Ficha del Sistema";   // in the data folder
inline constexpr const char* kFichaEnBlanco = "AddFiles.ZireZuzuz";    // in the program folder

// An absolute path without "." or ".." parts, doubled separators or a
// trailing separator (links are not followed).
std::string rutaAbsolutaLimpia(const std::string& ruta);

// The folder of the running executable.
std::string carpetaDelEjecutable();

// `ejecutable` is the executable's folder (carpetaDelEjecutable).
std::string rutaAplicacion(const std::string& ejecutable);
// `carpetaDeUsuario` answers the user's folder of application data for
// this program, asked only when it is the one.
std::string rutaDatos(const std::string& ejecutable, const std::function<std::string()>& carpetaDeUsuario);

// The user's folder of application data for this program, as the desktop's
// rules place it ($XDG_DATA_HOME, else ~/.local/share).
std::string carpetaDeUsuarioXdg();

// Whether the data folder is the user's and not the program folder.
bool datosPorUsuario(const std::string& ejecutable, const std::function<std::string()>& carpetaDeUsuario);

}  // namespace rutas_programa
