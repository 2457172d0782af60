/*
 * Puts the form panel in the main window and turns failures while opening a ficha into a message
 * to the user.
 */
#include "VentanaFicha.h"

#include "ObjetosPrograma.h"
#include "PanelFicha.h"
#include "dmQuillane.h"
#include "errors.h"
#include "user_interaction.h"

TVentanaFicha::TVentanaFicha(TdmQuillane* modulo, QWidget* parent) : QMainWindow(parent), modulo_(modulo)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Quillane"));
    panel_ = new TPanelFicha(this);
    setCentralWidget(panel_);
    panel_->AplicarAspecto(cfConfiguracion());
}

TVentanaFicha::~TVentanaFicha() = default;

void TVentanaFicha::AbrirFicha(const QString& rutaDefinicion)
{
    QList<QObject*> modulos;
    // With no data module, the manager receives an empty list.
    if (modulo_)
        modulos.append(modulo_);
    try {
        panel_->AbrirFicha(rutaDefinicion, modulos);
    } catch (const ESilentAbort&) {
    } catch (const EError& error) {
        // An ESilentAbort is swallowed with no message; exceptions that are neither it nor an
        // EError leave this method.
        showMessage(error.mensaje(), QStringLiteral("Error"), MessageIcon::Error);
    }
}
