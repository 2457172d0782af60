/*
 * Declares the form view as the presenter and the analysis use it: it builds controls from a
 * composite item model in one of four modes, keeps the list of items built, and keeps a registry
 * of controls. It also exposes the panels the controls sit in, holds the display settings, and
 * holds the notification slots. The presenter attaches with SetPresentador and raises events
 * through Notificaciones. The highlighting code walks ControlesRegistrados to find containers by
 * an entry's ID.
 */
#pragma once
// The form view as the presenter, the builder and the analysis reach it.

#include "EventosFormulario.h"

#include <QString>
#include <memory>

class IComponentePresentadorMVP;
class QWidget;
class TItemPuntoComponente;
class TItemPuntoCompuesto;
class TPanelContenedor;
class TRegistroControles;
class TScrollBoxContenedor;

class IVistaFormulario {
public:
    virtual ~IVistaFormulario() = default;

    // Modes: 0 full build; 1 restyle and re-lay out; 2 read-only state only;
    // 3 re-lay out existing controls.
    virtual void CrearFormulario(const std::shared_ptr<TItemPuntoCompuesto>& modelo, int modo) = 0;
    virtual void HabilitarControles(bool habilitar) = 0;
    virtual bool ActivarControles(const TIDs& ids, bool habilitar, bool borrarDatos) = 0;
    virtual void ActualizarControles() = 0;
    virtual TPanelContenedor* BuscarContenedor(int eventoID) const = 0;

    // The items built by the last full build.
    virtual void AgregarItemCreado(const std::shared_ptr<TItemPuntoComponente>& item) = 0;
    virtual void QuitarItemCreado(const std::shared_ptr<TItemPuntoComponente>& item) = 0;
    virtual std::shared_ptr<TItemPuntoComponente> ItemCreado(int indice) const = 0;
    virtual void PonerItemCreado(int indice, const std::shared_ptr<TItemPuntoComponente>& item) = 0;
    virtual void LimpiarItemsCreados() = 0;
    virtual int CantidadItemsCreados() const = 0;

    // Holds every control the view registered. Contenedores keeps the TPanelContenedor ones in
    // index order, and Resaltar looks one up by a missing entry's ID.
    virtual TRegistroControles& ControlesRegistrados() = 0;
    virtual QWidget* PanelFinal() const = 0;
    virtual TScrollBoxContenedor* ContenedorDesplazable() const = 0;
    // A selection window disables this panel as a whole while its "other" box is ticked.
    virtual QWidget* PanelCompuesto() const = 0;
    // Its window() is the parent a modal window opens over. When it is null, the modal window has
    // no parent.
    virtual QWidget* Formulario() const = 0;

    virtual IComponentePresentadorMVP* Presentador() const = 0;
    virtual void SetPresentador(IComponentePresentadorMVP* presentador) = 0;
    // A modal child view copies this value from the view that opened it.
    virtual bool SoloLectura() const = 0;
    virtual void SetSoloLectura(bool valor) = 0;
    virtual int GrosorBorde() const = 0;
    virtual void SetGrosorBorde(int valor) = 0;
    // Set before a modal view builds. An enlarged modal window starts at the screen width divided
    // by 1.3, for example 1920 / 1.3 ≈ 1477 pixels, instead of 800.
    virtual bool Ampliado() const = 0;
    virtual void SetAmpliado(bool valor) = 0;
    virtual bool AjustarTitulos() const = 0;
    virtual void SetAjustarTitulos(bool valor) = 0;
    virtual bool ColorearContenedores() const = 0;
    virtual void SetColorearContenedores(bool valor) = 0;
    virtual bool ResaltarContenedores() const = 0;
    virtual void SetResaltarContenedores(bool valor) = 0;
    // While this is true, AbrirPuntoModal returns false at once and opens nothing.
    virtual bool Deshabilitado() const = 0;
    virtual void SetDeshabilitado(bool valor) = 0;
    virtual int AnchoContenido() const = 0;
    virtual int AltoContenido() const = 0;
    virtual bool HayAnclados() const = 0;
    virtual QString Titulo() const = 0;
    virtual void SetTitulo(const QString& valor) = 0;
    virtual bool SeleccionMultiple() const = 0;
    virtual void SetSeleccionMultiple(bool valor) = 0;
    virtual bool Secundaria() const = 0;
    virtual void SetSecundaria(bool valor) = 0;
    virtual void RepintarFondo() = 0;

    // Returned by reference, so assigning a slot sets that view's handler. A modal child view
    // forwards AlClickBoton and AlIniciarModal to its opener's slots.
    virtual TNotificacionesVista& Notificaciones() = 0;
};
