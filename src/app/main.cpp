#include "FControlador.h"
#include "widget_interaction.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUserInteraction(std::make_shared<WidgetInteraction>());
    showMessage(cfVersionSistema(), QStringLiteral("Quillane"), MessageIcon::Information);
    return 0;
}
