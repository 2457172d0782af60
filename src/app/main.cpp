#include "AplicacionQuillane.h"
#include "ArranqueAplicacion.h"
#include "ObjetosPrograma.h"
#include "widget_balloon_hint.h"
#include "widget_interaction.h"

int main(int argc, char** argv)
{
    TAplicacionQuillane aplicacion(argc, argv);
    CargarTraduccionesQt(aplicacion);
    setUserInteraction(std::make_shared<WidgetInteraction>());
    const TObjetosPrograma objetos([] { return std::make_unique<BalloonHint>(); });
    TArranqueAplicacion arranque(QApplication::arguments().mid(1));
    return arranque.Ejecutar();
}
