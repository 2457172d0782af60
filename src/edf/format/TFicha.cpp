#include "TFicha.h"

#include "TArchivoEDF.h"

#include "errors.h"

std::shared_ptr<TPunto> TPunto::SubPunto(int indice) const
{
    if (indice < 0 || indice >= CantidadSubPuntos())
        throw EEDFError(QStringLiteral("El subpunto seleccionado no existe en la definición del formulario."), 0,
                        QStringLiteral("edfArchivo.TPunto.SubPunto"));
    return subPuntos_[static_cast<std::size_t>(indice)];
}

void TPunto::EliminarSubPunto(int indice)
{
    SubPunto(indice);  // checks the index
    subPuntos_.erase(subPuntos_.begin() + indice);
}

void TPunto::AnexarSubPunto(std::shared_ptr<TPunto> subPunto)
{
    subPuntos_.push_back(std::move(subPunto));
}

// A sub-point added in design mode: its two lines go before this point's
// closing line and the document selects it.
void TPunto::AgregarSubPunto(std::shared_ptr<TPunto> nuevo)
{
    nuevo->SetArchivo(archivo_);
    nuevo->SetInicio(inicio_ + lineas_ - 1);
    nuevo->SetLineas(1);
    subPuntos_.push_back(nuevo);
    if (archivo_) {
        archivo_->SetSubPuntoActual(CantidadSubPuntos() - 1);
        archivo_->EscribirEncabezados();
    }
}
