#pragma once
// The view's scroll container ("frmVistaEDF"): a scroll area whose widget is
// the content panel ("pnlCompuesto") holding the item containers. It carries
// the busy flag that keeps input handling and re-layout out while the view
// builds, and re-lays the view out when its width changes.

#include <QScrollArea>
#include <functional>
#include <memory>

class IComponentePresentadorMVP;
class TItemPuntoCompuesto;

class TScrollBoxContenedor : public QScrollArea {
    Q_OBJECT
public:
    explicit TScrollBoxContenedor(QWidget* parent = nullptr);
    ~TScrollBoxContenedor() override;
    // Told when the container goes, before its children do.
    std::function<void()> AlDestruir;

    bool Ocupado() const { return ocupado_; }
    void SetOcupado(bool valor) { ocupado_ = valor; }

    IComponentePresentadorMVP* Presentador() const { return presentador_; }
    void SetPresentador(IComponentePresentadorMVP* presentador) { presentador_ = presentador; }

    // The composite the content panel shows; the panel is visible exactly
    // while there is one.
    std::shared_ptr<TItemPuntoCompuesto> Compuesto() const { return compuesto_.lock(); }
    void SetCompuesto(const std::shared_ptr<TItemPuntoCompuesto>& compuesto);

    bool Seleccionado() const { return seleccionado_; }
    void SetSeleccionado(bool valor);
    std::function<void(TItemPuntoCompuesto*)> AlClick;
    // Re-lays the view out after a resize (the view hooks it).
    std::function<void()> AlRedimensionar;
    // Room above the scrolled content for docked controls.
    void SetMargenes(const QMargins& margenes) { setViewportMargins(margenes); }
    QMargins Margenes() const { return viewportMargins(); }
    // Scrolls a rectangle of the content panel into sight, the way a child
    // widget is brought into sight.
    void MostrarRectangulo(const QRect& rectangulo, int margenX = 50, int margenY = 50);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool ocupado_ = false;
    bool seleccionado_ = false;
    IComponentePresentadorMVP* presentador_ = nullptr;
    std::weak_ptr<TItemPuntoCompuesto> compuesto_;
};
