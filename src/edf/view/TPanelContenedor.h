#pragma once
// The container panel of one top-level item of the form: it holds the
// item's controls, remembers the state the dependent-value handling keeps
// per item, and shows its selection in the analysis mode.

#include <QFrame>
#include <functional>
#include <memory>

class IVistaFormulario;
class TItemPuntoComponente;

class TPanelContenedor : public QFrame {
    Q_OBJECT
public:
    TPanelContenedor(IVistaFormulario* vista, QWidget* parent);
    ~TPanelContenedor() override;

    std::shared_ptr<TItemPuntoComponente> Item() const { return item_; }
    void SetItem(std::shared_ptr<TItemPuntoComponente> item) { item_ = std::move(item); }
    IVistaFormulario* Vista() const { return vista_; }

    int ValorAnterior = 0;
    bool ClickUsuario = false;
    bool TransaccionPendiente = false;

    bool Seleccionado() const { return seleccionado_; }
    void SetSeleccionado(bool valor);
    bool Resaltar() const { return resaltar_; }
    void SetResaltar(bool valor) { resaltar_ = valor; }
    bool MarcadorLugar() const { return marcadorLugar_; }
    // Shows the frame name of a container item that has no frame.
    void SetMarcadorLugar(bool valor, const QString& nombreMarco = {});

    // Anchored on the right: its width follows its parent's.
    bool AnclaDerecha = false;
    void SetColor(const QColor& color);
    QColor Color() const { return color_; }

    // Selection click (design mode): deselects its siblings unless Shift is
    // held or the view selects several, selects itself, raises the click.
    void Click();
    void SetAlClick(std::function<void(TItemPuntoComponente*)> reaccion);
    void SetAlCambiarSeleccion(std::function<void(TItemPuntoComponente*, bool)> reaccion);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IVistaFormulario* vista_;
    std::shared_ptr<TItemPuntoComponente> item_;
    QColor color_;
    bool seleccionado_ = false;
    bool resaltar_ = true;
    bool marcadorLugar_ = false;
    // What only the analysis and design modes give a panel, apart: a form
    // holds thousands of panels.
    struct TExtras {
        QString nombreMarco;
        std::function<void(TItemPuntoComponente*)> alClick;
        std::function<void(TItemPuntoComponente*, bool)> alCambiarSeleccion;
    };
    std::unique_ptr<TExtras> extras_;
    TExtras& Extras();
};
