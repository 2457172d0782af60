// quillane-cli. `generar`, the command run over and over by scripts, runs
// here without Qt (loading Qt costs more than generating a small record);
// every other command lives in the command library beside the program
// (ordenes.cpp), loaded only for them.

#include "SalidaCli.h"
#include "GenerarSinQt.h"
#include "RutasPrograma.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kBibliotecaOrdenes = "libquillane-cli-ordenes.so";

// Beside the program in a program folder, in <prefix>/lib/quillane/ when
// installed in <prefix>/bin/.
std::string rutaBibliotecaOrdenes()
{
    const std::string ejecutable = rutas_programa::carpetaDelEjecutable();
    const std::string junto = ejecutable + kBibliotecaOrdenes;
    if (::access(junto.c_str(), R_OK) == 0)
        return junto;
    return ejecutable + "../lib/quillane/" + kBibliotecaOrdenes;
}

int ejecutarOrdenes(int argc, char** argv)
{
    const std::string ruta = rutaBibliotecaOrdenes();
    // Kept for the rest of the process, as a linked library would be.
    void* biblioteca = ::dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
    using TOrdenes = int (*)(int*, char**);
    auto ordenes = biblioteca ? reinterpret_cast<TOrdenes>(::dlsym(biblioteca, "quillane_cli_ordenes")) : nullptr;
    if (!ordenes) {
        std::fprintf(stderr, "No se puede cargar la biblioteca %s (%s).\n", ruta.c_str(), ::dlerror());
        return SalidaFallida;
    }
    return ordenes(&argc, argv);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "generar") == 0) {
        if (const std::optional<int> estado = generarSinQt(argc, argv))
            return *estado;
    }
    return ejecutarOrdenes(argc, argv);
}
