#include "Arranque.h"
#include "ObjetosPrograma.h"
#include "widget_balloon_hint.h"
#include "widget_interaction.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    setUserInteraction(std::make_shared<WidgetInteraction>());
    const TObjetosPrograma objetos([] { return std::make_unique<BalloonHint>(); });
    TArranque arranque(QApplication::arguments().mid(1));
    return arranque.Ejecutar();
}
