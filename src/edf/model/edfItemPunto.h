#pragma once
// The item tree: every item of a point is a TItemPuntoComponente; a
// TItemPuntoCompuesto holds children (a plain group, the model root, or the
// base of the composite components). Children are owned by their composite
// through std::shared_ptr; a child's Padre is a weak link, so there are no
// ownership cycles and a child outliving its composite sees no Padre.
// Items must live in a std::shared_ptr (make_shared / CrearItem) before they
// take children.

#include "edfModeloMVP.h"
#include "edfPropiedades.h"

#include <QList>
#include <QString>
#include <memory>

class TItemPuntoComponente;
class TItemPuntoCompuesto;
using PItem = std::shared_ptr<TItemPuntoComponente>;
using PCompuesto = std::shared_ptr<TItemPuntoCompuesto>;

class IItemPuntoComponente {
public:
    virtual ~IItemPuntoComponente() = default;
    // Position of the item's <Item line in the document.
    virtual int Linea() const = 0;
    virtual void SetLinea(int valor) = 0;
    virtual PCompuesto Padre() const = 0;
    virtual void SetPadre(const PCompuesto& padre) = 0;
    // With true, sets Linea to its own value again (composites pass it on).
    virtual void AplicarLinea(bool aplicar) = 0;
};

class IItemPuntoCompuesto {
public:
    virtual ~IItemPuntoCompuesto() = default;
    virtual void Agregar(const PItem& item) = 0;
    virtual void Insertar(qsizetype indice, const PItem& item) = 0;
    virtual void Quitar(const PItem& item) = 0;
    virtual void Limpiar(bool recursivo) = 0;
    // The first child whose Linea is the given line, or null.
    virtual PItem BuscarPorLinea(int linea) const = 0;
    virtual bool Indicador() const = 0;
    virtual void SetIndicador(bool valor) = 0;
    virtual const QList<PItem>& Hijos() const = 0;
    // The child at the index; out of range throws std::out_of_range.
    virtual PItem Hijo(qsizetype indice) const = 0;
    // Puts the item at the index with no other effect (no Padre, no update).
    virtual void ReemplazarHijo(qsizetype indice, const PItem& item) = 0;
    virtual qsizetype CantidadHijos() const = 0;
    // Iteration: Primero sets the index to 0 and answers child 0, Siguiente
    // moves the index on by one; a missing child throws std::out_of_range.
    virtual PItem Primero() = 0;
    virtual PItem Siguiente() = 0;
};

// A composite component: one item of the file shown as a fixed small tree.
class IComponenteCompuesto : public virtual IItemPuntoCompuesto {
public:
    // Creates the fixed children; called once, right after construction and
    // before any attribute is set.
    virtual void CrearCompuesto() = 0;
};

class TItemPuntoComponente : public TModeloMVP,
                             public std::enable_shared_from_this<TItemPuntoComponente>,
                             public virtual IItemPuntoComponente,
                             public virtual IItemPuntoPropiedades {
public:
    TItemPuntoComponente() = default;

    // IElemento (design mode).
    void Aceptar(IVisitante& visitante) override { visitante.VisitarComponente(*this); }

    // IItemPuntoComponente.
    int Linea() const override { return linea_; }
    void SetLinea(int valor) override { linea_ = valor; }
    PCompuesto Padre() const override;
    void SetPadre(const PCompuesto& padre) override;
    void AplicarLinea(bool aplicar) override;

    // IItemPuntoPropiedades.
    int Alto() const override { return alto_; }
    int Ancho() const override { return ancho_; }
    int Margen() const override { return margen_; }
    quint8 Alineacion() const override { return alineacion_; }
    bool AnclaDerecha() const override { return anclaDerecha_; }
    QString Nombre() const override { return nombre_; }
    void SetAlto(int valor) override { alto_ = valor; }
    void SetAncho(int valor) override { ancho_ = valor; }
    void SetMargen(int valor) override { margen_ = valor; }
    void SetAlineacion(quint8 valor) override { alineacion_ = valor; }
    void SetAnclaDerecha(bool valor) override { anclaDerecha_ = valor; }
    void SetNombre(const QString& valor) override { nombre_ = valor; }

    // The item's leaf properties: its own for a leaf, its children's for a
    // composite component that presents them as its own, none otherwise.
    // Asked at every item while a form is built, where a dynamic_cast across
    // the virtual bases would cost a thousand instructions a time.
    virtual IItemPuntoHojaPropiedades* PropiedadesHoja() { return nullptr; }

protected:
    // New-item values of a class are set on these fields directly: a
    // composite's setters have effects that must not run at construction.
    int linea_ = 0;
    QString nombre_;
    int alto_ = 21;
    int ancho_ = 200;
    int margen_ = 10;
    quint8 alineacion_ = 1;
    bool anclaDerecha_ = false;

private:
    friend qsizetype IndiceEnPadre(const TItemPuntoComponente& item);

    std::weak_ptr<TItemPuntoComponente> padre_;
    // Where the item last stood among its Padre's children: a hint that
    // IndiceEnPadre checks at every use. Laying out a form asks for it at
    // every item, and a point holds hundreds of items to scan otherwise.
    mutable qsizetype indiceEnPadre_ = 0;
};

// PropiedadesHoja of an item that may be missing.
inline IItemPuntoHojaPropiedades* HojaDe(TItemPuntoComponente* item)
{
    return item ? item->PropiedadesHoja() : nullptr;
}

class TItemPuntoCompuesto : public TItemPuntoComponente, public virtual IItemPuntoCompuesto {
public:
    TItemPuntoCompuesto() = default;

    void Agregar(const PItem& item) override;
    void Insertar(qsizetype indice, const PItem& item) override;
    void Quitar(const PItem& item) override;
    void Limpiar(bool recursivo) override;
    PItem BuscarPorLinea(int linea) const override;
    bool Indicador() const override { return indicador_; }
    void SetIndicador(bool valor) override { indicador_ = valor; }
    const QList<PItem>& Hijos() const override { return hijos_; }
    PItem Hijo(qsizetype indice) const override;
    void ReemplazarHijo(qsizetype indice, const PItem& item) override;
    qsizetype CantidadHijos() const override { return hijos_.size(); }
    PItem Primero() override;
    PItem Siguiente() override;

protected:
    // Drops every child at once: no Padre is cleared, no update is opened.
    void SoltarHijos()
    {
        hijos_.clear();
        ++versionHijos_;
    }
    // Changes whenever the list of children does: what a subclass derives
    // from the children stays valid while this does not change.
    quint32 VersionHijos() const { return versionHijos_; }

private:
    bool EsHijo(const PItem& item) const;
    void Incorporar(qsizetype indice, const PItem& item);

    QList<PItem> hijos_;
    qsizetype indiceIteracion_ = -1;
    bool indicador_ = true;
    quint32 versionHijos_ = 0;
};

// Queries relating items to each other.

// Where the item stands among its Padre's children; -1 when it has no
// Padre or is not in its Padre's list.
qsizetype IndiceEnPadre(const TItemPuntoComponente& item);

// The child of the item's Padre just before it; null when the item has no
// Padre, is not in its Padre's list, or is the first child.
PItem HermanoAnterior(const TItemPuntoComponente& item);

// The first child of the composite whose Linea is the line, or null.
PItem HijoPorLinea(const TItemPuntoCompuesto& compuesto, int linea);
