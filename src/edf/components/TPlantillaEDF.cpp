/*
 * Each group setter ignores an unchanged value; otherwise it stores the value, copies it into the
 * shared RegistroPlantilla record and asks the template to restyle. The template owns the three
 * groups and publishes their sizes and font to the record in Loaded. It reaches the form only
 * through its manager's active builder, and does nothing when there is no manager or FichaActiva
 * is -1.
 */
#include "TPlantillaEDF.h"

#include "RegistroPlantilla.h"
#include "TAdministradorEDF.h"
#include "TEdificador.h"
#include "TPresentadorMVP.h"
#include "TVistaFormulario.h"
#include "VersionComponentes.h"

// ------------------------------------------------------------ the groups

void TPlantillaMemo::SetAlto(int valor)
{
    if (valor == alto_)
        return;
    alto_ = valor;
    RegistroPlantilla.AltoMemo = valor;
    plantilla_.Reestilizar();
}

// The default name and size reach the record as soon as the group is built, so the record has a
// font before Loaded runs; the colour is not written here.
TPlantillaFuenteGeneral::TPlantillaFuenteGeneral(TPlantillaEDF& plantilla) : TPlantillaPropiedad(plantilla)
{
    RegistroPlantilla.FuenteNombre = nombre_;
    RegistroPlantilla.FuenteSize = size_;
}

void TPlantillaFuenteGeneral::SetNombre(const QString& valor)
{
    if (valor == nombre_)
        return;
    nombre_ = valor;
    RegistroPlantilla.FuenteNombre = valor;
    plantilla_.Reestilizar();
}

void TPlantillaFuenteGeneral::SetSize(int valor)
{
    if (valor == size_)
        return;
    size_ = valor;
    RegistroPlantilla.FuenteSize = valor;
    plantilla_.Reestilizar();
}

void TPlantillaFuenteGeneral::SetColor(int valor)
{
    if (valor == color_)
        return;
    color_ = valor;
    RegistroPlantilla.FuenteColor = valor;
    plantilla_.Reestilizar();
}

// ------------------------------------------------------------ the template

TPlantillaEDF::TPlantillaEDF(QObject* propietario)
    : QObject(propietario),
      botonAyuda_(std::make_unique<TPlantillaBotonAyuda>(*this)),
      memo_(std::make_unique<TPlantillaMemo>(*this)),
      fuenteGeneral_(std::make_unique<TPlantillaFuenteGeneral>(*this))
{
}

TPlantillaEDF::~TPlantillaEDF() = default;

QString TPlantillaEDF::AVersion() const
{
    return kVersionComponentes;
}

void TPlantillaEDF::Loaded()
{
    RegistroPlantilla.Activa = true;
    // The help button sizes reach the record only here, because their setters do not write it.
    RegistroPlantilla.AltoBotonAyuda = botonAyuda_->Alto();
    RegistroPlantilla.AnchoBotonAyuda = botonAyuda_->Ancho();
    RegistroPlantilla.FuenteNombre = fuenteGeneral_->Nombre();
    RegistroPlantilla.FuenteSize = fuenteGeneral_->Size();
    RegistroPlantilla.AltoMemo = memo_->Alto();
}

void TPlantillaEDF::SetColorFondo(int valor)
{
    if (valor == colorFondo_)
        return;
    colorFondo_ = valor;
    RegistroPlantilla.ColorFondo = valor;
    // Only the background is repainted, not a full restyle, and only when the manager's
    // FichaActiva is not -1 and an active builder exists.
    if (administrador_ && administrador_->FichaActiva() != -1) {
        if (TEdificador* activo = administrador_->EdificadorActivo())
            activo->Vista().RepintarFondo();
    }
}

void TPlantillaEDF::Reestilizar()
{
    if (!administrador_ || administrador_->FichaActiva() == -1)
        return;
    if (TEdificador* activo = administrador_->EdificadorActivo())
        activo->Presentador().RefrescarVista(1);
}
