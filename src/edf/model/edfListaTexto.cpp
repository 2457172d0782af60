/*
 * Stores an item's texts and tells one optional listener after each change. Every index is checked
 * before the list is touched, so a call that throws neither changes the list nor reports.
 */
#include "edfListaTexto.h"

#include <stdexcept>

TListaTexto::TListaTexto(std::initializer_list<QString> textos) : textos_(textos) {}

const QString& TListaTexto::operator[](qsizetype indice) const
{
    VerificarIndice(indice, textos_.size());
    return textos_.at(indice);
}

void TListaTexto::Agregar(const QString& texto)
{
    textos_.append(texto);
    Cambiado();
}

void TListaTexto::Insertar(qsizetype indice, const QString& texto)
{
    // The limit is one past the size so that the end is a valid place: with 3 entries, index 3
    // appends and index 4 throws.
    VerificarIndice(indice, textos_.size() + 1);
    textos_.insert(indice, texto);
    Cambiado();
}

void TListaTexto::Eliminar(qsizetype indice)
{
    VerificarIndice(indice, textos_.size());
    textos_.removeAt(indice);
    Cambiado();
}

void TListaTexto::SetTexto(qsizetype indice, const QString& texto)
{
    VerificarIndice(indice, textos_.size());
    textos_[indice] = texto;
    Cambiado();
}

void TListaTexto::Limpiar()
{
    textos_.clear();
    Cambiado();
}

void TListaTexto::Asignar(const QStringList& textos)
{
    // A copy first: the entries may come from this very list.
    QStringList copia = textos;
    textos_ = std::move(copia);
    Cambiado();
}

void TListaTexto::Cambiado()
{
    // With no listener set, changes go unreported.
    if (alCambiar_) {
        // The listener may replace itself while it runs.
        auto alCambiar = alCambiar_;
        alCambiar();
    }
}

void TListaTexto::VerificarIndice(qsizetype indice, qsizetype limite) const
{
    // Valid indices run from 0 to limite - 1.
    if (indice < 0 || indice >= limite)
        throw std::out_of_range("Índice de lista fuera de rango");
}
