#pragma once
// Base of every model object and its observable subject.
//
// Observers (views, command sets) are not owned by the subject: an observer
// must Separar itself before it is destroyed. The observer list is a shared
// object, because items added to a composite take the composite's list itself
// and so are heard by whoever watches the composite.
//
// Updates nest through one process-wide counter shared by every subject:
// IniciarCambios opens an update, TerminarCambios closes it and notifies the
// observers of *that* subject only when it closed the outermost update.

#include <QList>
#include <memory>

class TModeloMVP;
class TItemPuntoComponente;

class IObservador {
public:
    virtual ~IObservador() = default;
    // The subject's owner has changed.
    virtual void Actualizar(TModeloMVP* modelo) = 0;
};

using TListaObservadores = QList<IObservador*>;
using PListaObservadores = std::shared_ptr<TListaObservadores>;

class ISujeto {
public:
    virtual ~ISujeto() = default;
    // The current observer list (null until the first Adjuntar).
    virtual PListaObservadores Observadores() const = 0;
    // The given list object itself becomes this subject's list (may be null).
    virtual void SetObservadores(PListaObservadores lista) = 0;
    // Adds the observer when absent; answers its index in the list.
    virtual qsizetype Adjuntar(IObservador* observador) = 0;
    virtual void Separar(IObservador* observador) = 0;
    virtual void IniciarCambios() = 0;
    virtual void TerminarCambiosSinAviso() = 0;
    virtual void TerminarCambios() = 0;
    virtual TModeloMVP* Propietario() const = 0;
    // Calls Actualizar on every observer, in list order.
    virtual void Notificar() = 0;
};

class TSujeto final : public ISujeto {
public:
    explicit TSujeto(TModeloMVP* propietario) : propietario_(propietario) {}

    PListaObservadores Observadores() const override { return observadores_; }
    void SetObservadores(PListaObservadores lista) override { observadores_ = std::move(lista); }
    qsizetype Adjuntar(IObservador* observador) override;
    void Separar(IObservador* observador) override;
    void IniciarCambios() override;
    void TerminarCambiosSinAviso() override;
    void TerminarCambios() override;
    TModeloMVP* Propietario() const override { return propietario_; }
    void Notificar() override;

    // Number of updates open in the whole process.
    static int CambiosAbiertos();

private:
    TModeloMVP* propietario_;  // non-owning: the owner holds this subject
    PListaObservadores observadores_;
};

// Keeps one update open on a subject for a scope. Terminar() closes it with
// notification; leaving the scope without Terminar() (a failure) closes it
// without any notification, so the counter always stays balanced.
class TBloqueCambios {
public:
    explicit TBloqueCambios(ISujeto& sujeto) : sujeto_(sujeto) { sujeto_.IniciarCambios(); }
    ~TBloqueCambios()
    {
        if (abierto_)
            sujeto_.TerminarCambiosSinAviso();
    }
    TBloqueCambios(const TBloqueCambios&) = delete;
    TBloqueCambios& operator=(const TBloqueCambios&) = delete;

    void Terminar()
    {
        abierto_ = false;
        sujeto_.TerminarCambios();
    }

private:
    ISujeto& sujeto_;
    bool abierto_ = true;
};

// Design mode: visitors, selection and command set. A model object makes
// its selection and command set when first asked for them: a form holds
// thousands of items and only design mode uses them.
class IVisitante {
public:
    virtual ~IVisitante() = default;
    virtual void VisitarComponente(TItemPuntoComponente& item) = 0;
};

class ISeleccion {
public:
    virtual ~ISeleccion() = default;
    virtual ISujeto& Sujeto() = 0;
};

class IConjuntoComandos : public IObservador {
};

class IElemento {
public:
    virtual ~IElemento() = default;
    virtual void Aceptar(IVisitante& visitante) = 0;
};

class IModeloMVP {
public:
    virtual ~IModeloMVP() = default;
    virtual IConjuntoComandos& ConjuntoComandos() = 0;
    virtual ISeleccion& Seleccion() = 0;
    // The model's subject (what the model answers when asked for ISujeto).
    virtual ISujeto& Sujeto() = 0;
};

class TModeloMVP : public IModeloMVP, public IElemento {
public:
    TModeloMVP();
    ~TModeloMVP() override;
    TModeloMVP(const TModeloMVP&) = delete;
    TModeloMVP& operator=(const TModeloMVP&) = delete;

    IConjuntoComandos& ConjuntoComandos() override;
    ISeleccion& Seleccion() override;
    ISujeto& Sujeto() override { return sujeto_; }

private:
    void CrearDiseno();

    TSujeto sujeto_;
    std::unique_ptr<ISeleccion> seleccion_;
    std::unique_ptr<IConjuntoComandos> comandos_;
};
