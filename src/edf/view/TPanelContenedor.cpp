/*
 * Implements the container as a plain geometry object that lends its rectangle, visibility and
 * enabled state to controls placed directly on the content panel, and creates a TFondo widget only
 * when a colour of its own, the placeholder mark or the analysis mode needs drawing.
 * ActualizarWidget moves the controls between the panel and that widget, keeping their rectangles
 * in container coordinates through Desplazamiento. Per-control state (owning container, hidden or
 * disabled by the container) lives in the marks table, so each control's own state can be restored
 * later. Selection runs through Click, SetSeleccionado and the optional callbacks held in the
 * extras, which are made on first use.
 */
#include "TPanelContenedor.h"

#include "IVistaFormulario.h"
#include "ModoAnalisis.h"
#include "RegistroPlantilla.h"
#include "TMarcasControl.h"
#include "color_bgr.h"
#include "edfItemPunto.h"

#include <QApplication>
#include <QFrame>
#include <QLinearGradient>
#include <QPainter>

// The widget of a container that draws: its frame, colour and selection.
class TPanelContenedor::TFondo : public QFrame {
public:
    TFondo(TPanelContenedor& contenedor, QWidget* padre) : QFrame(padre), contenedor_(contenedor) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        // Pintar returns at once unless the placeholder mark or an analysis-mode selection is
        // shown.
        contenedor_.Pintar(*this);
    }

private:
    TPanelContenedor& contenedor_;
};

// The container is a QObject child of the panel, which is what lets Click find its siblings with
// findChildren on that panel.
TPanelContenedor::TPanelContenedor(IVistaFormulario* vista, QWidget* panel)
    : QObject(panel), vista_(vista), panel_(panel)
{
}

TPanelContenedor::~TPanelContenedor()
{
    // Controls go first, from the last to the first, while the item they
    // show is still held.
    for (auto it = controles_.crbegin(); it != controles_.crend(); ++it)
        delete it->data();
    // widget_ is null while the container draws nothing, and deleting null does nothing.
    delete widget_;
}

// ------------------------------------------------------------ geometry and state

QWidget* TPanelContenedor::Anfitrion() const
{
    // Without a widget of its own, the controls sit directly on the content panel.
    return widget_ ? widget_ : panel_;
}

QPoint TPanelContenedor::Desplazamiento() const
{
    // A widget hosts the controls in its own coordinates, so the origin is zero; on the panel the
    // container's corner is added: at (100, 40), a control rectangle (5, 5, 50, 20) lands at (105,
    // 45).
    return widget_ ? QPoint() : geometria_.topLeft();
}

void TPanelContenedor::setGeometry(const QRect& geometria)
{
    // Taken before geometria_ is overwritten: moving from (100, 40) to (120, 40) gives (20, 0) and
    // shifts every panel-hosted control 20 to the right; a size-only change moves nothing.
    const QPoint movimiento = geometria.topLeft() - geometria_.topLeft();
    geometria_ = geometria;
    if (widget_) {
        widget_->setGeometry(geometria);
        return;
    }
    if (movimiento.isNull())
        return;
    for (QWidget* control : Controles())
        control->move(control->pos() + movimiento);
}

void TPanelContenedor::setVisible(bool visible)
{
    // Stored even with a widget, so ActualizarWidget can read it and lay it again after swapping
    // hosts.
    visible_ = visible;
    if (widget_) {
        widget_->setVisible(visible);
        return;
    }
    for (QWidget* control : Controles()) {
        TMarcasControl& marcas = MarcasPara(control);
        // Only controls shown at hide time get the mark, so a control hidden on its own stays
        // hidden when the container is shown again.
        if (!visible && !control->isHidden()) {
            marcas.ocultoPorContenedor = true;
            control->hide();
        } else if (visible && marcas.ocultoPorContenedor) {
            marcas.ocultoPorContenedor = false;
            control->show();
        }
    }
}

void TPanelContenedor::setEnabled(bool habilitado)
{
    habilitado_ = habilitado;
    if (widget_) {
        widget_->setEnabled(habilitado);
        return;
    }
    for (QWidget* control : Controles()) {
        TMarcasControl& marcas = MarcasPara(control);
        // Same rule as visibility: a control disabled on its own is not re-enabled with the
        // container.
        if (!habilitado && control->isEnabled()) {
            marcas.deshabilitadoPorContenedor = true;
            control->setEnabled(false);
        } else if (habilitado && marcas.deshabilitadoPorContenedor) {
            marcas.deshabilitadoPorContenedor = false;
            control->setEnabled(true);
        }
    }
}

// ------------------------------------------------------------ controls

QList<QWidget*> TPanelContenedor::Controles() const
{
    // Controls deleted elsewhere leave null guards behind; they are skipped here and pruned in
    // AgregarControl.
    QList<QWidget*> lista;
    lista.reserve(controles_.size());
    for (const QPointer<QWidget>& control : controles_)
        if (control)
            lista << control.data();
    return lista;
}

void TPanelContenedor::AgregarControl(QWidget* control)
{
    // Adding a control this container already holds does nothing, so controles_ keeps no
    // duplicates.
    if (De(control) == this)
        return;
    controles_.removeIf([](const QPointer<QWidget>& c) { return c.isNull(); });
    if (control->parentWidget() != Anfitrion())
        control->setParent(Anfitrion());
    // The mark is what De reads back, so it must match the list.
    MarcasPara(control).contenedor = this;
    controles_ << control;
}

void TPanelContenedor::SoltarControl(QWidget* control)
{
    controles_.removeAll(control);
    // Clears the mark too, so De no longer reports this container for the control.
    MarcasPara(control).contenedor = nullptr;
}

void TPanelContenedor::ColocarControl(QWidget& control, const QRect& rectangulo) const
{
    control.setGeometry(rectangulo.translated(Desplazamiento()));
}

QRect TPanelContenedor::GeometriaDe(const QWidget& control) const
{
    return control.geometry().translated(-Desplazamiento());
}

void TPanelContenedor::MostrarControl(QWidget& control)
{
    // On a hidden panel-hosted container the control stays hidden but is marked, so
    // setVisible(true) shows it later; a hidden widget already hides its children.
    if (widget_ || visible_)
        control.show();
    else
        MarcasPara(&control).ocultoPorContenedor = true;
}

TPanelContenedor* TPanelContenedor::De(const QWidget* control)
{
    // Reads only the marks table: a control without marks, or one let go, gives nullptr.
    const TMarcasControl* marcas = MarcasDe(control);
    return marcas ? marcas->contenedor : nullptr;
}

// ------------------------------------------------------------ drawing

void TPanelContenedor::ActualizarWidget()
{
    // Returns early when the host already matches, so repeated SetColor or SetMarcadorLugar calls
    // do no work.
    const bool dibuja = ModoAnalisis || marcadorLugar_ || colorPropio_;
    if (dibuja == (widget_ != nullptr))
        return;
    // The controls cross over with their own state: the container's hidden
    // or disabled state is lifted while they move and laid again after.
    const bool visible = visible_, habilitado = habilitado_;
    // Showing and enabling first clears the container's marks, so each control's isHidden and
    // isEnabled reflect its own state while it moves.
    setVisible(true);
    setEnabled(true);
    const QList<QWidget*> controles = Controles();
    QList<QRect> rectangulos;
    // Rectangles are read before widget_ changes, since GeometriaDe depends on Desplazamiento,
    // which depends on widget_.
    for (QWidget* control : controles)
        rectangulos << GeometriaDe(*control);
    QWidget* anterior = widget_;
    if (dibuja) {
        widget_ = new TFondo(*this, panel_);
        widget_->setGeometry(geometria_);
    } else {
        widget_ = nullptr;
    }
    for (int i = 0; i < controles.size(); ++i) {
        QWidget* control = controles[i];
        // setParent hides a widget, so its hidden state is read before and laid again after.
        const bool oculto = control->isHidden();
        control->setParent(Anfitrion());
        ColocarControl(*control, rectangulos[i]);
        control->setVisible(!oculto);
    }
    // The old widget goes only after its controls have left it; otherwise it would delete them as
    // its children.
    delete anterior;
    // Colour and frame are laid by the caller.
    if (widget_)
        widget_->show();
    // Lays the saved state again, marking the controls afresh on their new host.
    setVisible(visible);
    setEnabled(habilitado);
}

void TPanelContenedor::SetColor(const QColor& color)
{
    color_ = color;
    // Usually the content panel's own colour: then the container draws
    // nothing and its parent's background shows through.
    colorPropio_ = panel_->palette().color(QPalette::Window) != color;
    ActualizarWidget();
    if (!widget_)
        return;
    if (widget_->autoFillBackground() != colorPropio_)  // setting it costs the widget extra data
        widget_->setAutoFillBackground(colorPropio_);
    // The palette is touched only when the colour actually differs.
    if (!colorPropio_ || widget_->palette().color(QPalette::Window) == color)
        return;
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, color);
    widget_->setPalette(p);
}

void TPanelContenedor::SetSeleccionado(bool valor)
{
    // With resaltar_ false selection is ignored, and an unchanged value raises no callback.
    if (!resaltar_ || valor == seleccionado_)
        return;
    seleccionado_ = valor;
    if (extras_ && extras_->alCambiarSeleccion)
        extras_->alCambiarSeleccion(item_.get(), valor);
    ActualizarVista();
}

void TPanelContenedor::SetMarcadorLugar(bool valor, const QString& nombreMarco)
{
    marcadorLugar_ = valor;
    // Extras are made only for a non-empty name or when they already exist, so clearing the mark
    // on a plain container allocates nothing.
    if (extras_ || !nombreMarco.isEmpty())
        Extras().nombreMarco = nombreMarco;
    ActualizarWidget();
    if (widget_)
        static_cast<QFrame*>(widget_)->setFrameShape(valor ? QFrame::Box : QFrame::NoFrame);
    ActualizarVista();
}

void TPanelContenedor::setToolTip(const QString& texto)
{
    if (widget_)
        widget_->setToolTip(texto);
}

void TPanelContenedor::ActualizarVista()
{
    if (widget_)
        widget_->update();
}

void TPanelContenedor::Pintar(QWidget& widget)
{
    if (!marcadorLugar_ && !(ModoAnalisis && seleccionado_))
        return;
    QPainter p(&widget);
    const QRect r = widget.rect();
    // The gradient is drawn only in analysis mode; its two stops depend on whether the placeholder
    // and the selection are shown.
    if (ModoAnalisis && (marcadorLugar_ || seleccionado_)) {
        QLinearGradient degradado(0, 0, 0, r.height());
        if (marcadorLugar_) {
            degradado.setColorAt(0, colorFromBgr(seleccionado_ ? 0xC56A31 : 0xF0CAA6));
            degradado.setColorAt(1, colorFromBgr(seleccionado_ ? 0x800000 : 0xC56A31));
        } else {
            degradado.setColorAt(0, colorFromBgr(RegistroPlantilla.ColorFondo));
            degradado.setColorAt(1, colorFromBgr(0xA9B8BC));
        }
        p.fillRect(r, degradado);
    }
    if (marcadorLugar_) {
        QFont f = widget.font();
        f.setBold(true);
        f.setItalic(true);
        p.setFont(f);
        // White over the analysis gradient, otherwise the widget's own text colour.
        p.setPen(ModoAnalisis ? QColor(Qt::white) : widget.palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, extras_ ? extras_->nombreMarco : QString());
    }
}

// ------------------------------------------------------------ selection

void TPanelContenedor::Click()
{
    // Shift is read at the moment of the click, not from the event.
    const bool mayusculas = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    if (!mayusculas && !(vista_ && vista_->SeleccionMultiple())) {
        // Direct children only, so only containers on the same panel are deselected.
        for (auto* otro : panel_->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly)) {
            if (otro != this)
                otro->SetSeleccionado(false);
        }
    }
    SetSeleccionado(true);
    // Raised after selecting, so the callback sees the container already selected.
    if (extras_ && extras_->alClick)
        extras_->alClick(item_.get());
}

void TPanelContenedor::SetAlClick(std::function<void(TItemPuntoComponente*)> reaccion)
{
    Extras().alClick = std::move(reaccion);
}

void TPanelContenedor::SetAlCambiarSeleccion(std::function<void(TItemPuntoComponente*, bool)> reaccion)
{
    Extras().alCambiarSeleccion = std::move(reaccion);
}

TPanelContenedor::TExtras& TPanelContenedor::Extras()
{
    if (!extras_)
        extras_ = std::make_unique<TExtras>();
    return *extras_;
}

QRect GeometriaRegistrada(const QObject* registrado)
{
    // A container is a QObject rather than a widget, so its rectangle comes from its own geometry;
    // anything else gives an empty QRect.
    if (auto* contenedor = qobject_cast<const TPanelContenedor*>(registrado))
        return contenedor->geometry();
    if (auto* widget = qobject_cast<const QWidget*>(registrado))
        return widget->geometry();
    return {};
}
