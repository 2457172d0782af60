#pragma once
// The container of one top-level item of the form: it holds the item's
// controls, remembers the state the dependent-value handling keeps per
// item, and shows its selection in the analysis mode.
//
// A container is geometry first: a rectangle on the content panel, a
// visible and an enabled state, and its controls. Only a container that
// draws something (a colour of its own, the placeholder of a missing frame,
// the analysis mode's selection) gets a widget, which then hosts its
// controls; the others leave their controls on the content panel, placed at
// the container's offset. A long form holds thousands of containers, and
// almost none of them draws.

#include <QObject>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

class IVistaFormulario;
class TItemPuntoComponente;

class TPanelContenedor : public QObject {
    Q_OBJECT
public:
    // `panel`: the widget the container lies on (the content panel).
    TPanelContenedor(IVistaFormulario* vista, QWidget* panel);
    ~TPanelContenedor() override;

    std::shared_ptr<TItemPuntoComponente> Item() const { return item_; }
    void SetItem(std::shared_ptr<TItemPuntoComponente> item) { item_ = std::move(item); }
    IVistaFormulario* Vista() const { return vista_; }

    int ValorAnterior = 0;
    bool ClickUsuario = false;
    bool TransaccionPendiente = false;

    // Geometry on the panel.
    QRect geometry() const { return geometria_; }
    void setGeometry(const QRect& geometria);
    int x() const { return geometria_.x(); }
    int y() const { return geometria_.y(); }
    int width() const { return geometria_.width(); }
    int height() const { return geometria_.height(); }
    void resize(int ancho, int alto) { setGeometry(QRect(geometria_.topLeft(), QSize(ancho, alto))); }

    // Hidden or disabled, the container hides or disables all it holds;
    // shown or enabled again, its controls return to their own state.
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool isEnabled() const { return habilitado_; }
    void setEnabled(bool habilitado);

    // The widget that draws the container; nullptr while it draws nothing.
    QWidget* Widget() const { return widget_; }
    // The widget that hosts the controls, and the container's origin in it.
    QWidget* Anfitrion() const;
    QPoint Desplazamiento() const;

    // The controls, in the order they were added.
    QList<QWidget*> Controles() const;
    template <class T>
    QList<T*> Controles() const
    {
        QList<T*> lista;
        for (QWidget* control : Controles())
            if (auto* t = qobject_cast<T*>(control))
                lista << t;
        return lista;
    }
    template <class T>
    T* Control() const { return Controles<T>().value(0); }
    // Takes a control in (parented to the host) or lets one go elsewhere.
    void AgregarControl(QWidget* control);
    void SoltarControl(QWidget* control);
    // A control's rectangle in the container's coordinates.
    void ColocarControl(QWidget& control, const QRect& rectangulo) const;
    QRect GeometriaDe(const QWidget& control) const;
    // Shows a control unless the container is hidden (then it shows with it).
    void MostrarControl(QWidget& control);
    // The container a control belongs to directly; nullptr when none.
    static TPanelContenedor* De(const QWidget* control);

    bool Seleccionado() const { return seleccionado_; }
    void SetSeleccionado(bool valor);
    bool Resaltar() const { return resaltar_; }
    void SetResaltar(bool valor) { resaltar_ = valor; }
    bool MarcadorLugar() const { return marcadorLugar_; }
    // Shows the frame name of a container item that has no frame.
    void SetMarcadorLugar(bool valor, const QString& nombreMarco = {});
    void setToolTip(const QString& texto);

    // Anchored on the right: its width follows its parent's.
    bool AnclaDerecha = false;
    void SetColor(const QColor& color);
    QColor Color() const { return color_; }

    // Selection click (design mode): deselects its siblings unless Shift is
    // held or the view selects several, selects itself, raises the click.
    void Click();
    void SetAlClick(std::function<void(TItemPuntoComponente*)> reaccion);
    void SetAlCambiarSeleccion(std::function<void(TItemPuntoComponente*, bool)> reaccion);

private:
    class TFondo;
    friend class TFondo;

    // Gives the container a widget when it has something to draw and takes
    // it away when not, moving the controls across.
    void ActualizarWidget();
    void Pintar(QWidget& widget);
    void ActualizarVista();

    IVistaFormulario* vista_;
    QWidget* panel_;
    QWidget* widget_ = nullptr;
    std::shared_ptr<TItemPuntoComponente> item_;
    QList<QPointer<QWidget>> controles_;
    QRect geometria_;
    QColor color_;
    bool colorPropio_ = false;
    bool visible_ = true;
    bool habilitado_ = true;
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

// Where a registered entry (a container or a widget) lies in its parent.
QRect GeometriaRegistrada(const QObject* registrado);
