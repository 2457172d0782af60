/*
 * Holds one process-wide waiting routine, called with true when a TCursorEspera is built and false
 * when destroyed.
 */
#include "CursorEspera.h"

namespace {

std::function<void(bool)>& indicador()
{
    // A function-local static, so it is built on first use.
    static std::function<void(bool)> instancia;
    return instancia;
}

}  // namespace

void EstablecerIndicadorEspera(std::function<void(bool)> nuevo)
{
    indicador() = std::move(nuevo);
}

TCursorEspera::TCursorEspera()
{
    if (indicador())
        indicador()(true);
}

TCursorEspera::~TCursorEspera()
{
    if (indicador())
        indicador()(false);
}
