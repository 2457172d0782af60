#include "TPanelContenedor.h"

#include "IVistaFormulario.h"
#include "ModoAnalisis.h"
#include "RegistroPlantilla.h"
#include "color_bgr.h"
#include "edfItemPunto.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

TPanelContenedor::TPanelContenedor(IVistaFormulario* vista, QWidget* parent) : QFrame(parent), vista_(vista)
{
    // A frame is drawn only around a placeholder (SetMarcadorLugar); a new
    // QFrame has none.
}

TPanelContenedor::~TPanelContenedor()
{
    // Controls go first, from the last to the first, while the item they
    // show is still held.
    const QList<QWidget*> hijos = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = hijos.crbegin(); it != hijos.crend(); ++it)
        delete *it;
}

void TPanelContenedor::SetColor(const QColor& color)
{
    color_ = color;
    // Usually the content panel's own colour: then the panel lets its
    // parent's background show through. An opaque panel per item would
    // make every repaint of the form weigh thousands of opaque regions.
    const QWidget* padre = parentWidget();
    const bool propio = !padre || padre->palette().color(QPalette::Window) != color;
    if (autoFillBackground() != propio)  // setting it costs every panel extra data
        setAutoFillBackground(propio);
    if (!propio || palette().color(QPalette::Window) == color)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void TPanelContenedor::SetSeleccionado(bool valor)
{
    if (!resaltar_ || valor == seleccionado_)
        return;
    seleccionado_ = valor;
    if (extras_ && extras_->alCambiarSeleccion)
        extras_->alCambiarSeleccion(item_.get(), valor);
    update();
}

void TPanelContenedor::SetMarcadorLugar(bool valor, const QString& nombreMarco)
{
    marcadorLugar_ = valor;
    if (extras_ || !nombreMarco.isEmpty())
        Extras().nombreMarco = nombreMarco;
    setFrameShape(valor ? QFrame::Box : QFrame::NoFrame);
    update();
}

void TPanelContenedor::Click()
{
    const bool mayusculas = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    if (!mayusculas && !(vista_ && vista_->SeleccionMultiple()) && parentWidget()) {
        for (auto* otro : parentWidget()->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly)) {
            if (otro != this)
                otro->SetSeleccionado(false);
        }
    }
    SetSeleccionado(true);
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

void TPanelContenedor::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!marcadorLugar_ && !(ModoAnalisis && seleccionado_))
        return;
    QPainter p(this);
    if (ModoAnalisis && (marcadorLugar_ || seleccionado_)) {
        QLinearGradient degradado(0, 0, 0, height());
        if (marcadorLugar_) {
            degradado.setColorAt(0, colorFromBgr(seleccionado_ ? 0xC56A31 : 0xF0CAA6));
            degradado.setColorAt(1, colorFromBgr(seleccionado_ ? 0x800000 : 0xC56A31));
        } else {
            degradado.setColorAt(0, colorFromBgr(RegistroPlantilla.ColorFondo));
            degradado.setColorAt(1, colorFromBgr(0xA9B8BC));
        }
        p.fillRect(rect(), degradado);
    }
    if (marcadorLugar_) {
        QFont f = font();
        f.setBold(true);
        f.setItalic(true);
        p.setFont(f);
        p.setPen(ModoAnalisis ? QColor(Qt::white) : palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, extras_ ? extras_->nombreMarco : QString());
    }
}
