#include "AplicacionQuillane.h"
#include "ArranqueAplicacion.h"
#include "ObjetosPrograma.h"
#include "event_loop.h"
#include "startup_heap.h"
#include "widget_balloon_hint.h"
#include "widget_interaction.h"

#include <cstdio>
#include <cstdlib>

namespace {

// What start-up leaves on the heap by the main window's first paint with
// the shipped form over the system record: about 5.1 MB. Pages made present
// and never used count as memory in use, so this errs on the low side.
constexpr std::size_t kMontonArranque = 4608 * 1024;

}  // namespace

int main(int argc, char** argv)
{
    PrefaultStartupHeap(kMontonArranque);
    preferPlainEventLoop();
    TAplicacionQuillane aplicacion(argc, argv);
    forgetPlainEventLoopChoice();
    CargarTraduccionesQt(aplicacion);
    setUserInteraction(std::make_shared<WidgetInteraction>());
    const TObjetosPrograma objetos([] { return std::make_unique<BalloonHint>(); });
    TArranqueAplicacion arranque(QApplication::arguments().mid(1));
    const int estado = arranque.Ejecutar();
    if (qEnvironmentVariableIsSet(TArranqueAplicacion::kVariableSalirTrasPintar)) {
        // The start-up benchmark ends the program at its first paint, after
        // the record has been closed and the working folder removed: taking
        // the whole form's windows apart again is no part of starting up.
        std::fflush(nullptr);
        std::_Exit(estado);
    }
    return estado;
}
