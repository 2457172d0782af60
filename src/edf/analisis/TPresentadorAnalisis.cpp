#include "TPresentadorAnalisis.h"

#include "edfModelo.h"

TPresentadorAnalisis::TPresentadorAnalisis() : modelo_(std::make_shared<TItemPuntoCompuesto>())
{
    documento_.SetModelo(modelo_);
}

void TPresentadorAnalisis::AbrirDefinicion(const QString& ruta)
{
    documento_.SetArchivo(ruta);
    documento_.Cargar();
    documento_.Analizar();
}

void TPresentadorAnalisis::AbrirPunto(int punto, int subPunto)
{
    // Nobody observes this model root: the old items simply go. The file is
    // parsed once, when it is opened; its lines do not change meanwhile.
    modelo_->Limpiar(false);
    documento_.MostrarPunto(punto, subPunto);
}

QList<PItem> TPresentadorAnalisis::Items() const
{
    // Reading a point adds one plain group holding the point's items.
    if (modelo_->CantidadHijos() == 0)
        return {};
    const auto* grupo = dynamic_cast<const TItemPuntoCompuesto*>(modelo_->Hijo(0).get());
    return grupo ? grupo->Hijos() : QList<PItem>();
}
