#pragma once
// A list of texts owned by an item (Items, Campos, TablaABM ...). Getters of
// list properties return the item's own TListaTexto, which callers fill or
// read in place. An owner may ask to hear of every change (SetAlCambiar); the
// grid composite uses it to keep its buttons' TablaABM in step.

#include <QString>
#include <QStringList>
#include <concepts>
#include <functional>
#include <initializer_list>

class TListaTexto {
public:
    TListaTexto() = default;
    explicit TListaTexto(std::initializer_list<QString> textos);
    // A list belongs to one item: copying it would also copy its listener.
    TListaTexto(const TListaTexto&) = delete;
    TListaTexto& operator=(const TListaTexto&) = delete;

    // Reading.
    const QStringList& Textos() const { return textos_; }
    qsizetype Cantidad() const { return textos_.size(); }
    bool Vacia() const { return textos_.isEmpty(); }
    // Entry at the index; an index out of range throws std::out_of_range.
    const QString& operator[](qsizetype indice) const;
    bool Contiene(const QString& texto) const { return textos_.contains(texto); }
    qsizetype Indice(const QString& texto) const { return textos_.indexOf(texto); }
    bool operator==(const QStringList& otra) const { return textos_ == otra; }

    // Changing; each call reports one change.
    void Agregar(const QString& texto);
    void Insertar(qsizetype indice, const QString& texto);
    void Eliminar(qsizetype indice);
    void SetTexto(qsizetype indice, const QString& texto);
    void Limpiar();
    // Replaces every entry with those given (one change).
    void Asignar(const QStringList& textos);
    // From another list (a template so that Asignar({"a", "b"}) stays plain).
    template <class L>
        requires std::same_as<L, TListaTexto>
    void Asignar(const L& otra)
    {
        Asignar(otra.Textos());
    }

    // The routine called after every change; an empty function stops reporting.
    void SetAlCambiar(std::function<void()> alCambiar) { alCambiar_ = std::move(alCambiar); }

private:
    void Cambiado();
    void VerificarIndice(qsizetype indice, qsizetype limite) const;

    QStringList textos_;
    std::function<void()> alCambiar_;
};
