#pragma once
// The presenter: joins one model root, one view and one EDF document. It
// opens the definition, reads points into the model root (which makes the
// view build), scrolls the view to a point, keeps the data modules in which
// items find their tables, enables or disables the form, relays build stages
// and carries the editing commands of the main window.
//
// Modal points (AbrirPuntoModal, AbrirPuntoSeleccion, PresentadorModal.cpp)
// show one point in a window of its own (TfrmPuntoModal) with a child
// presenter of this class.

#include "IComponentePresentadorMVP.h"
#include "TArchivoEDF.h"
#include "edfItemPunto.h"

#include <QPointer>
#include <QProgressBar>
#include <memory>

class TVistaFormulario;
class QProgressBar;
class TArbolCamposFaltantes;

class TPresentadorMVP : public virtual IPresentadorMVP {
public:
    std::shared_ptr<TItemPuntoCompuesto> ModeloRaiz() const override { return modelo_; }
    IVistaFormulario* Vista() const override;
    TVistaFormulario* VistaFormulario() const { return vista_.get(); }

    virtual void SetModelo(std::shared_ptr<TItemPuntoCompuesto> modelo) { modelo_ = std::move(modelo); }
    // The view observes the model root from now on.
    virtual void SetVista(std::shared_ptr<TVistaFormulario> vista);

protected:
    std::shared_ptr<TItemPuntoCompuesto> modelo_;
    std::shared_ptr<TVistaFormulario> vista_;
};

class TComponentePresentadorMVP : public TPresentadorMVP,
                                  public IComponentePresentadorMVP,
                                  public IPresentadorModelo {
public:
    TComponentePresentadorMVP(std::shared_ptr<TItemPuntoCompuesto> modelo, std::shared_ptr<TVistaFormulario> vista);
    ~TComponentePresentadorMVP() override;

    std::shared_ptr<TItemPuntoCompuesto> ModeloRaiz() const override { return modelo_; }
    IVistaFormulario* Vista() const override { return TPresentadorMVP::Vista(); }
    // IPresentadorModelo: where the document reads a point.
    std::shared_ptr<IModeloMVP> Modelo() const override { return modelo_; }

    void SetModelo(std::shared_ptr<TItemPuntoCompuesto> modelo) override;
    void SetVista(std::shared_ptr<TVistaFormulario> vista) override;

    void DefinicionNueva() override;
    void AbrirDefinicion(const QString& ruta) override;
    void AgregarPunto() override;
    void AbrirPunto(int punto, int subPunto) override;
    void IrAPunto(int punto, int subPunto) override;
    void Analizar() override { documento_.Analizar(); }
    bool SinTablas() const override { return sinTablas_; }
    void SetSinTablas(bool valor) override { sinTablas_ = valor; }
    bool AbrirPuntoModal(int punto, const QStringList* tablas, int indice, bool editable, bool ampliado,
                         bool transaccion, bool edicion) override;
    bool AbrirPuntoSeleccion(int punto, QString& otro, bool mostrarOtro, const QString& tablaSeleccion,
                             const QString& campoSeleccion) override;
    int Guardar() override;
    void GuardarComo(const QString& ruta) override;
    bool SinEdicionAutomatica() const override { return sinEdicionAutomatica_; }
    void SetSinEdicionAutomatica(bool valor) override { sinEdicionAutomatica_ = valor; }
    IArchivoEDF& Documento() override { return documento_; }
    IComponentePresentadorMVP* PresentadorPrincipal() const override { return principal_; }
    void SetPresentadorPrincipal(IComponentePresentadorMVP* principal) { principal_ = principal; }
    TFicha& Ficha() override { return documento_.Ficha(); }
    std::shared_ptr<TPunto> Punto(int indice) override { return documento_.Puntos(indice); }
    int PuntoActual() override { return documento_.PuntoActual(); }
    int SubPuntoActual() override { return documento_.SubPuntoActual(); }
    int CantidadPuntos() override { return documento_.CantidadPuntos(); }
    QProgressBar* Progreso() const override { return progreso_; }
    void SetProgreso(QProgressBar* barra) override;
    IComponentePresentadorMVP* PresentadorModal() const override { return modal_; }
    void SetPresentadorModal(IComponentePresentadorMVP* modal) { modal_ = modal; }
    TModulos& Modulos() override { return modulos_; }
    QWidget* BotonActual() const override;
    void SetBotonActual(QWidget* boton) override;
    void Limpiar() override;
    void RefrescarVista(int modo) override;
    void Habilitar() override;
    void Deshabilitar() override;
    bool Ocupado() const override;
    void SoltarVista() override;
    void Deshacer() override;
    void Cortar() override;
    void Copiar() override;
    void Pegar() override;
    void Eliminar() override;
    void SeleccionarTodo() override;
    TAbrirPuntoEvento& AlAbrirPunto() override { return alAbrirPunto_; }
    TMostrarRequeridoEvento& AlMostrarRequerido() override { return alMostrarRequerido_; }
    std::function<void(IComponentePresentadorMVP*)>& AlTerminarApertura() override { return alTerminarApertura_; }
    // Paints on the view the entries of the analysis found missing
    // (PresentadorResaltar.cpp).
    void Resaltar(TArbolCamposFaltantes& faltantes);

private:
    friend class TAperturaModal;
    void RelevarEtapa(int etapa);
    void Avisar(int punto, TAbrirOperacion operacion);
    // The focused widget of the view's window, when it has one.
    QWidget* ControlActivo() const;

    TArchivoEDF documento_;
    IComponentePresentadorMVP* modal_ = nullptr;
    IComponentePresentadorMVP* principal_ = nullptr;
    TAbrirPuntoEvento alAbrirPunto_;
    TMostrarRequeridoEvento alMostrarRequerido_;
    std::function<void(IComponentePresentadorMVP*)> alTerminarApertura_;
    bool sinEdicionAutomatica_ = false;
    QPointer<QProgressBar> progreso_;
    TModulos modulos_;
    bool sinTablas_ = false;
};
