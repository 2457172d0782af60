#include "VentanaFicha.h"

#include "TPresentadorMVP.h"
#include "TVistaFormulario.h"
#include "dmQuillane.h"
#include "edfModelo.h"
#include "errors.h"
#include "user_interaction.h"

#include <QVBoxLayout>

TVentanaFicha::TVentanaFicha(TdmQuillane* modulo, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Quillane"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlFicha"));
    auto* disposicion = new QVBoxLayout(central);
    disposicion->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(central);
    vista_ = std::make_shared<TVistaFormulario>(central);
    disposicion->addWidget(vista_->PanelFinal());
    presentador_ = std::make_unique<TComponentePresentadorMVP>(std::make_shared<TItemPuntoCompuesto>(), vista_);
    if (modulo)
        presentador_->Modulos().append(modulo);
}

TVentanaFicha::~TVentanaFicha()
{
    // The presenter lets the view go before the widgets die with the window.
    presentador_.reset();
}

void TVentanaFicha::AbrirFicha(const QString& rutaDefinicion)
{
    try {
        presentador_->AbrirDefinicion(rutaDefinicion);
        presentador_->AbrirPunto(-1, -1);
    } catch (const ESilentAbort&) {
    } catch (const EError& error) {
        showMessage(error.mensaje(), QStringLiteral("Error"), MessageIcon::Error);
    }
}
