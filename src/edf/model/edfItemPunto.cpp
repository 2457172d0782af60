#include "edfItemPunto.h"

#include <stdexcept>

PCompuesto TItemPuntoComponente::Padre() const
{
    // Only composites ever become a Padre (SetPadre takes one).
    return std::static_pointer_cast<TItemPuntoCompuesto>(padre_.lock());
}

void TItemPuntoComponente::SetPadre(const PCompuesto& padre)
{
    padre_ = padre;
}

void TItemPuntoComponente::AplicarLinea(bool aplicar)
{
    if (aplicar)
        SetLinea(Linea());
}

void TItemPuntoCompuesto::Agregar(const PItem& item)
{
    Incorporar(hijos_.size(), item);
}

void TItemPuntoCompuesto::Insertar(qsizetype indice, const PItem& item)
{
    if (indice < 0 || indice > hijos_.size())
        throw std::out_of_range("Índice de hijo fuera de rango");
    Incorporar(indice, item);
}

void TItemPuntoCompuesto::Incorporar(qsizetype indice, const PItem& item)
{
    TBloqueCambios cambios(Sujeto());
    if (item && !EsHijo(item)) {
        if (const PCompuesto anterior = item->Padre())
            anterior->Quitar(item);
        // The previous parent may have been this very composite, which can
        // shorten the list; the index stays within it.
        hijos_.insert(std::min(indice, hijos_.size()), item);
        ++versionHijos_;
        // This composite's own weak link: empty when it is not shared-owned.
        item->SetPadre(std::static_pointer_cast<TItemPuntoCompuesto>(weak_from_this().lock()));
        // The item is heard by whoever hears this composite now.
        item->Sujeto().SetObservadores(Sujeto().Observadores());
    }
    cambios.Terminar();
}

bool TItemPuntoCompuesto::EsHijo(const PItem& item) const
{
    // A child's Padre is its composite, so only then is the list searched:
    // filling a point of thousands of items stays linear. (An item placed with
    // ReemplazarHijo has no Padre here and is not recognised.)
    return item->Padre().get() == this && hijos_.contains(item);
}

void TItemPuntoCompuesto::Quitar(const PItem& item)
{
    TBloqueCambios cambios(Sujeto());
    if (item) {
        item->SetPadre(nullptr);
        hijos_.removeOne(item);
        ++versionHijos_;
    }
    cambios.Terminar();
}

void TItemPuntoCompuesto::Limpiar(bool recursivo)
{
    TBloqueCambios cambios(Sujeto());
    for (qsizetype i = hijos_.size() - 1; i >= 0; --i) {
        const PItem hijo = hijos_.at(i);
        if (recursivo) {
            if (auto compuesto = dynamic_cast<TItemPuntoCompuesto*>(hijo.get()))
                compuesto->Limpiar(true);
        }
        Quitar(hijo);
    }
    cambios.Terminar();
}

PItem TItemPuntoCompuesto::BuscarPorLinea(int linea) const
{
    for (const PItem& hijo : hijos_) {
        if (hijo->Linea() == linea)
            return hijo;
    }
    return nullptr;
}

PItem TItemPuntoCompuesto::Hijo(qsizetype indice) const
{
    if (indice < 0 || indice >= hijos_.size())
        throw std::out_of_range("Índice de hijo fuera de rango");
    return hijos_.at(indice);
}

void TItemPuntoCompuesto::ReemplazarHijo(qsizetype indice, const PItem& item)
{
    if (indice < 0 || indice >= hijos_.size())
        throw std::out_of_range("Índice de hijo fuera de rango");
    hijos_[indice] = item;
    ++versionHijos_;
}

PItem TItemPuntoCompuesto::Primero()
{
    indiceIteracion_ = 0;
    return Hijo(indiceIteracion_);
}

PItem TItemPuntoCompuesto::Siguiente()
{
    ++indiceIteracion_;
    return Hijo(indiceIteracion_);
}

qsizetype IndiceEnPadre(const TItemPuntoComponente& item)
{
    const PCompuesto padre = item.Padre();
    if (!padre)
        return -1;
    const QList<PItem>& hermanos = padre->Hijos();
    const qsizetype pista = item.indiceEnPadre_;
    if (pista < hermanos.size() && hermanos.at(pista).get() == &item)
        return pista;
    for (qsizetype i = 0; i < hermanos.size(); ++i) {
        if (hermanos.at(i).get() == &item) {
            item.indiceEnPadre_ = i;
            return i;
        }
    }
    return -1;
}

PItem HermanoAnterior(const TItemPuntoComponente& item)
{
    const qsizetype indice = IndiceEnPadre(item);
    return indice >= 1 ? item.Padre()->Hijos().at(indice - 1) : nullptr;
}

PItem HijoPorLinea(const TItemPuntoCompuesto& compuesto, int linea)
{
    return compuesto.BuscarPorLinea(linea);
}
