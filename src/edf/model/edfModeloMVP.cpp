#include "edfModeloMVP.h"

namespace {

// Open updates of the whole process. Not atomic: the model lives on the
// user-interface thread only.
int cambiosAbiertos = 0;

// Empty design-mode objects: the engine creates them with every model, and
// nothing in the program reads them yet.
class TSeleccion final : public ISeleccion {
public:
    explicit TSeleccion(TModeloMVP* propietario) : sujeto_(propietario) {}
    ISujeto& Sujeto() override { return sujeto_; }

private:
    TSujeto sujeto_;
};

class TConjuntoComandos final : public IConjuntoComandos {
public:
    void Actualizar(TModeloMVP*) override {}
};

}  // namespace

qsizetype TSujeto::Adjuntar(IObservador* observador)
{
    if (!observadores_)
        observadores_ = std::make_shared<TListaObservadores>();
    const qsizetype indice = observadores_->indexOf(observador);
    if (indice >= 0)
        return indice;
    observadores_->append(observador);
    return observadores_->size() - 1;
}

void TSujeto::Separar(IObservador* observador)
{
    if (!observadores_)
        return;
    observadores_->removeAll(observador);
    if (observadores_->isEmpty())
        observadores_.reset();
}

void TSujeto::IniciarCambios()
{
    ++cambiosAbiertos;
}

void TSujeto::TerminarCambiosSinAviso()
{
    --cambiosAbiertos;
}

void TSujeto::TerminarCambios()
{
    const int antes = cambiosAbiertos--;
    if (antes == 1)
        Notificar();
}

void TSujeto::Notificar()
{
    if (!observadores_)
        return;
    // A copy: an observer may attach or detach while it is being told.
    const TListaObservadores observadores = *observadores_;
    for (IObservador* observador : observadores)
        observador->Actualizar(propietario_);
}

int TSujeto::CambiosAbiertos()
{
    return cambiosAbiertos;
}

TModeloMVP::TModeloMVP() : sujeto_(this) {}

TModeloMVP::~TModeloMVP()
{
    if (seleccion_)
        seleccion_->Sujeto().Separar(comandos_.get());
}

IConjuntoComandos& TModeloMVP::ConjuntoComandos()
{
    CrearDiseno();
    return *comandos_;
}

ISeleccion& TModeloMVP::Seleccion()
{
    CrearDiseno();
    return *seleccion_;
}

void TModeloMVP::CrearDiseno()
{
    if (seleccion_)
        return;
    seleccion_ = std::make_unique<TSeleccion>(this);
    comandos_ = std::make_unique<TConjuntoComandos>();
    // The command set follows the selection.
    seleccion_->Sujeto().Adjuntar(comandos_.get());
}
