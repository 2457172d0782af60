#include "AreaFicha.h"

#include "RegistroPlantilla.h"
#include "TPresentadorMVP.h"
#include "TVistaFormulario.h"
#include "dmQuillane.h"
#include "edfModelo.h"
#include "errors.h"
#include "user_interaction.h"

#include <QSplitter>
#include <QVBoxLayout>

TAreaFicha::TAreaFicha(TdmQuillane& modulo, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlFicha"));
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    divisor_ = new QSplitter(Qt::Horizontal, this);
    divisor_->setObjectName(QStringLiteral("splArbol"));
    divisor_->setChildrenCollapsible(false);
    disposicion->addWidget(divisor_);

    formulario_ = new QWidget(divisor_);
    formulario_->setObjectName(QStringLiteral("pnlFormulario"));
    auto* disposicionFormulario = new QVBoxLayout(formulario_);
    disposicionFormulario->setContentsMargins(0, 0, 0, 0);
    divisor_->addWidget(formulario_);

    vista_ = std::make_shared<TVistaFormulario>(formulario_);
    vista_->SetGrosorBorde(4);
    disposicionFormulario->addWidget(vista_->PanelFinal());
    presentador_ = std::make_unique<TComponentePresentadorMVP>(std::make_shared<TItemPuntoCompuesto>(), vista_);
    presentador_->Modulos().append(&modulo);
}

TAreaFicha::~TAreaFicha()
{
    // The presenter lets the view go before the widgets die with the window.
    presentador_.reset();
}

void TAreaFicha::AbrirFicha(const QString& rutaDefinicion)
{
    definicion_ = rutaDefinicion;
    construir();
}

void TAreaFicha::construir()
{
    try {
        presentador_->AbrirDefinicion(definicion_);
        presentador_->AbrirPunto(-1, -1);
        activa_ = true;
    } catch (const ESilentAbort&) {
    } catch (const EError& error) {
        showMessage(error.mensaje(), QStringLiteral("Error"), MessageIcon::Error);
    }
}

TNotificacionesVista& TAreaFicha::Notificaciones()
{
    return vista_->Notificaciones();
}

IComponentePresentadorMVP* TAreaFicha::Presentador() const
{
    return presentador_.get();
}

QProgressBar* TAreaFicha::Progreso() const
{
    return presentador_->Progreso();
}

void TAreaFicha::SetProgreso(QProgressBar* barra)
{
    presentador_->SetProgreso(barra);
}

void TAreaFicha::MostrarExplorador(bool mostrar)
{
    if (explorador_)
        explorador_->setVisible(mostrar);
}

void TAreaFicha::Desactivar()
{
    if (!activa_)
        return;
    presentador_->Limpiar();
    vista_->VaciarPanel();
    activa_ = false;
}

void TAreaFicha::Reactivar()
{
    if (!activa_ && !definicion_.isEmpty())
        construir();
}

void TAreaFicha::AplicarPlantilla(const TRegistroPlantilla& plantilla)
{
    RegistroPlantilla = plantilla;
    RegistroPlantilla.Activa = true;
    vista_->RepintarFondo();
    if (activa_)
        presentador_->RefrescarVista(1);
}
