/*
 * Declares the presenter as two interfaces: IPresentadorMVP gives the model root and the view, and
 * IComponentePresentadorMVP adds opening and saving a definition, moving between points, modal
 * windows, editing commands and enabling. A presenter that opens a modal point builds a child
 * presenter inside the window, records it as PresentadorModal, and gives it the outermost
 * presenter as its principal. Results and requirement messages from the child reach the outer form
 * through that link. IPresentadorMVP is a virtual base, so a class that reaches it by several
 * paths holds it only once.
 */
#pragma once
// The presenter as the view, the builder, the explorer tree and the main
// window reach it.

#include "EventosFormulario.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class IArchivoEDF;
class IVistaFormulario;
class QObject;
class QProgressBar;
class QWidget;
class TItemPuntoCompuesto;
class TPunto;
class TFicha;

class IPresentadorMVP {
public:
    virtual ~IPresentadorMVP() = default;
    virtual std::shared_ptr<TItemPuntoCompuesto> ModeloRaiz() const = 0;
    virtual IVistaFormulario* Vista() const = 0;
};

class IComponentePresentadorMVP : public virtual IPresentadorMVP {
public:
    using TModulos = QList<QObject*>;

    virtual void DefinicionNueva() = 0;
    virtual void AbrirDefinicion(const QString& ruta) = 0;
    virtual void AgregarPunto() = 0;
    virtual void AbrirPunto(int punto, int subPunto) = 0;
    virtual void IrAPunto(int punto, int subPunto) = 0;
    virtual void Analizar() = 0;
    virtual bool SinTablas() const = 0;
    virtual void SetSinTablas(bool valor) = 0;
    // Modal points: shown in a window of their own over the form.
    virtual bool AbrirPuntoModal(int punto, const QStringList* tablas, int indice, bool editable, bool ampliado,
                                 bool transaccion, bool edicion) = 0;
    // Opens the point as a selection window. With mostrarOtro it adds a panel for a free "other"
    // text. Ticking that box disables the list and runs a locate on campoSeleccion in the dataset
    // of tablaSeleccion, and unticking it goes back to the first row. On return, otro holds the
    // edit's text, or is empty when the edit itself was disabled. The call returns true only on
    // accept.
    virtual bool AbrirPuntoSeleccion(int punto, QString& otro, bool mostrarOtro, const QString& tablaSeleccion,
                                     const QString& campoSeleccion) = 0;
    virtual int Guardar() = 0;
    virtual void GuardarComo(const QString& ruta) = 0;
    virtual bool SinEdicionAutomatica() const = 0;
    virtual void SetSinEdicionAutomatica(bool valor) = 0;
    virtual IArchivoEDF& Documento() = 0;
    // The outermost form's presenter, for a presenter built inside a modal window. When it is null
    // the modal code uses this presenter itself.
    virtual IComponentePresentadorMVP* PresentadorPrincipal() const = 0;
    virtual TFicha& Ficha() = 0;
    virtual std::shared_ptr<TPunto> Punto(int indice) = 0;
    // -1 means there is no current point. The modal code then tracks and reports the principal
    // modal point.
    virtual int PuntoActual() = 0;
    virtual int SubPuntoActual() = 0;
    virtual int CantidadPuntos() = 0;
    virtual QProgressBar* Progreso() const = 0;
    virtual void SetProgreso(QProgressBar* barra) = 0;
    // The child presenter of the modal window that is open now. It is reset to null when that
    // opening ends, whatever the way out.
    virtual IComponentePresentadorMVP* PresentadorModal() const = 0;
    // The modules searched for a data source by table name. A modal child gets a copy of this
    // list.
    virtual TModulos& Modulos() = 0;
    // The button whose click opened a modal point or asked for help; one
    // for the whole process.
    virtual QWidget* BotonActual() const = 0;
    // Each modal opening sets it back to null when it ends.
    virtual void SetBotonActual(QWidget* boton) = 0;
    virtual void Limpiar() = 0;
    virtual void RefrescarVista(int modo) = 0;
    virtual void Habilitar() = 0;
    virtual void Deshabilitar() = 0;
    virtual bool Ocupado() const = 0;
    virtual void SoltarVista() = 0;
    virtual void Deshacer() = 0;
    virtual void Cortar() = 0;
    virtual void Copiar() = 0;
    virtual void Pegar() = 0;
    virtual void Eliminar() = 0;
    virtual void SeleccionarTodo() = 0;
    virtual TAbrirPuntoEvento& AlAbrirPunto() = 0;
    virtual TMostrarRequeridoEvento& AlMostrarRequerido() = 0;
    virtual std::function<void(IComponentePresentadorMVP*)>& AlTerminarApertura() = 0;
};
