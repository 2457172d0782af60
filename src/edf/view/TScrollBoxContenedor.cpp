/*
 * A scroll area around the view's content panel, with fixed 30-pixel steps, a busy flag that
 * pauses re-layout on resize, and a weak link to the composite shown. Callbacks tell the view of
 * its destruction, of a selection and of width changes.
 */
#include "TScrollBoxContenedor.h"

#include "TPanelContenedor.h"
#include "edfItemPunto.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

TScrollBoxContenedor::TScrollBoxContenedor(QWidget* parent) : QScrollArea(parent)
{
    // The panel keeps its own size; the view sizes it.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(30);
    horizontalScrollBar()->setSingleStep(30);
}

TScrollBoxContenedor::~TScrollBoxContenedor()
{
    if (AlDestruir)
        AlDestruir();
}

void TScrollBoxContenedor::SetCompuesto(const std::shared_ptr<TItemPuntoCompuesto>& compuesto)
{
    compuesto_ = compuesto;
    if (widget())
        widget()->setVisible(compuesto != nullptr);
}

void TScrollBoxContenedor::SetSeleccionado(bool valor)
{
    seleccionado_ = valor;
    if (valor && widget()) {
        // Selecting the box deselects its direct child containers, then reports the composite,
        // which may be null.
        for (auto* contenedor : widget()->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly))
            contenedor->SetSeleccionado(false);
    }
    if (valor && AlClick)
        AlClick(Compuesto().get());
}

void TScrollBoxContenedor::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Only the width decides where right-anchored containers end.
    if (event->size().width() != event->oldSize().width() && !ocupado_ && AlRedimensionar)
        AlRedimensionar();
}

void TScrollBoxContenedor::wheelEvent(QWheelEvent* event)
{
    // A notch (delta 120) moves the content 30 pixels.
    const int pasos = event->angleDelta().y() / 120;
    if (pasos != 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - pasos * 30);
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void TScrollBoxContenedor::MostrarRectangulo(const QRect& rectangulo, int margenX, int margenY)
{
    if (!widget())
        return;
    // The visible part in panel coordinates: a panel at (0,-300) with an 800x600 viewport gives
    // (0,300,800,600).
    const QRect visible(-widget()->pos(), viewport()->size());
    if (visible.contains(rectangulo))
        return;
    const QRect r = rectangulo.adjusted(-margenX, -margenY, margenX, margenY);
    auto acercar = [](QScrollBar* barra, int inicio, int fin, int centro, int tramo, int visibleInicio,
                      int visibleFin) {
        // Centres a widened rectangle larger than the viewport. Otherwise it scrolls just enough:
        // with the visible part at 300..899 and the bottom at 1000, the value becomes 1000-600+1 =
        // 401.
        if (fin - inicio + 1 > tramo)
            barra->setValue(centro - tramo / 2);
        else if (fin > visibleFin)
            barra->setValue(fin - tramo + 1);
        else if (inicio < visibleInicio)
            barra->setValue(inicio);
    };
    acercar(horizontalScrollBar(), r.left(), r.right(), r.center().x(), viewport()->width(), visible.left(),
            visible.right());
    acercar(verticalScrollBar(), r.top(), r.bottom(), r.center().y(), viewport()->height(), visible.top(),
            visible.bottom());
}
