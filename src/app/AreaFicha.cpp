/*
 * Hosts the record form: a TPanelFicha that takes all spare width, beside a fixed-width
 * TPanelRequeridos that starts hidden. It passes the panel's builder, explorer, splitter and
 * template through to its callers. Callbacks from the builder and the administrator are forwarded
 * into eventos_, and opening a definition turns an EError into a message box.
 */
#include "AreaFicha.h"

#include "PanelFicha.h"
#include "PanelRequeridos.h"
#include "RegistroPlantilla.h"
#include "TAdministradorEDF.h"
#include "TArbolEDF.h"
#include "TEdificador.h"
#include "TPlantillaEDF.h"
#include "TPresentadorMVP.h"
#include "dmQuillane.h"
#include "errors.h"
#include "user_interaction.h"

#include <QSplitter>
#include <QHBoxLayout>

TAreaFicha::TAreaFicha(TdmQuillane& modulo, QWidget* parent) : QWidget(parent), modulo_(modulo)
{
    setObjectName(QStringLiteral("pnlArea"));
    auto* disposicion = new QHBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    panel_ = new TPanelFicha(this);
    disposicion->addWidget(panel_, 1);
    requeridos_ = new TPanelRequeridos(this);
    // The required-information panel is 300 pixels wide and hidden until shown from outside. The
    // form panel's stretch factor of 1 gives it all the remaining width.
    requeridos_->setFixedWidth(300);
    requeridos_->hide();
    disposicion->addWidget(requeridos_);
    conectarComponentes();
}

TAreaFicha::~TAreaFicha() = default;

void TAreaFicha::conectarComponentes()
{
    TEdificador& edificador = panel_->Edificador();
    // Each forwarder reads eventos_ when the event happens, not when it is hooked up. Handlers set
    // or replaced after construction are therefore still reached, and an unset one is skipped.
    edificador.AlPreDesactivar = [this](QObject* sender, int id, TIDs& o1, TIDs& o2, TIDs& d1, TIDs& d2,
                                        QString& mensaje, bool& mostrar, bool& borrar, bool& transaccion) {
        if (eventos_.AlPreDesactivar)
            eventos_.AlPreDesactivar(sender, id, o1, o2, d1, d2, mensaje, mostrar, borrar, transaccion);
    };
    edificador.AlDesactivarControles = [this](QObject* sender, int id) {
        if (eventos_.AlDesactivarControles)
            eventos_.AlDesactivarControles(sender, id);
    };
    edificador.AlIniciarModal = [this](int punto) {
        if (eventos_.AlIniciarModal)
            eventos_.AlIniciarModal(punto);
    };
    edificador.AlClickBoton = [this](int puntoModal, int eventoID) {
        if (eventos_.AlClickBoton)
            eventos_.AlClickBoton(puntoModal, eventoID);
    };
    panel_->Administrador().AlModificar = [this](QObject* sender) {
        if (eventos_.AlModificar)
            eventos_.AlModificar(sender);
    };
}

void TAreaFicha::AbrirFicha(const QString& rutaDefinicion)
{
    // ESilentAbort ends the opening without any message, and an EError shows its text in an error
    // box. Any other exception leaves this method.
    try {
        panel_->AbrirFicha(rutaDefinicion, {&modulo_});
    } catch (const ESilentAbort&) {
    } catch (const EError& error) {
        showMessage(error.mensaje(), QStringLiteral("Error"), MessageIcon::Error);
    }
}

IComponentePresentadorMVP* TAreaFicha::Presentador() const
{
    return &panel_->Edificador().Presentador();
}

void TAreaFicha::SetProgreso(QProgressBar* barra)
{
    panel_->Edificador().SetProgreso(barra);
}

QWidget* TAreaFicha::Explorador() const
{
    return &panel_->Arbol();
}

QSplitter* TAreaFicha::Divisor() const
{
    return &panel_->Divisor();
}

void TAreaFicha::MostrarExplorador(bool mostrar)
{
    panel_->Arbol().setVisible(mostrar);
}

void TAreaFicha::Desactivar()
{
    panel_->Administrador().DesactivarActivo();
}

void TAreaFicha::Reactivar()
{
    // Reopens only when no builder is active and GrupoAbierto is not negative.
    if (!Activa() && panel_->Administrador().GrupoAbierto() >= 0)
        panel_->Administrador().Reabrir();
}

bool TAreaFicha::Activa() const
{
    const TEdificador* activo = panel_->EdificadorActivo();
    // False when the panel has no active builder at all.
    return activo && activo->Activo();
}

void TAreaFicha::AplicarPlantilla(const TRegistroPlantilla& plantilla)
{
    // Copies the background colour, memo height and general font name, size and colour from the
    // stored template onto the panel's template.
    TPlantillaEDF& destino = panel_->Plantilla();
    destino.SetColorFondo(plantilla.ColorFondo);
    destino.Memo().SetAlto(plantilla.AltoMemo);
    destino.FuenteGeneral().SetNombre(plantilla.FuenteNombre);
    destino.FuenteGeneral().SetSize(plantilla.FuenteSize);
    destino.FuenteGeneral().SetColor(plantilla.FuenteColor);
}
