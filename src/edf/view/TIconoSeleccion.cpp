/*
 * Draws a selection icon in the right text margin of each line edit it is installed on and makes
 * it behave as that box's button. Instalar adds the action, reserves the margin and installs this
 * object as event filter. eventFilter then paints the icon after the box has painted, and tracks a
 * left press on the icon in presionado_. It triggers the box's first action on a release over the
 * icon, on F4 or on Alt+Down. Boton and MargenDerecho derive everything from the style's line-edit
 * icon metrics, so the painted icon and the reserved margin agree.
 */
#include "TIconoSeleccion.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace {

// The sizes Qt gives a line edit's side buttons, so the icon sits where the
// button of QLineEdit::addAction would.
struct Medidas {
    int icono, margen, ancho, alto;
};

Medidas MedidasDe(const QLineEdit& cuadro)
{
    const int icono = cuadro.style()->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, &cuadro);
    const int margen = cuadro.style()->pixelMetric(QStyle::PM_LineEditIconMargin, nullptr, &cuadro);
    // E.g. an icon size of 16 gives a 22 by 18 button.
    return {icono, margen, icono + 6, icono + 2};
}

bool EsTeclaSeleccionar(const QKeyEvent& tecla)
{
    // The keypad flag is dropped so that Alt+Down on the numeric keypad counts as well.
    const auto modificadores = tecla.modifiers() & ~Qt::KeypadModifier;
    return (tecla.key() == Qt::Key_F4 && modificadores == Qt::NoModifier) ||
           (tecla.key() == Qt::Key_Down && modificadores == Qt::AltModifier);
}

}  // namespace

void TIconoSeleccion::Instalar(QLineEdit& cuadro, QAction& accion)
{
    // The one-argument QWidget::addAction only lists the action and makes no side button; Accion
    // later reads the box's first action.
    cuadro.addAction(&accion);
    cuadro.setTextMargins(0, 0, MargenDerecho(cuadro), 0);
    cuadro.installEventFilter(this);
    cuadro.update();
}

QRect TIconoSeleccion::Boton(const QLineEdit& cuadro)
{
    const Medidas m = MedidasDe(cuadro);
    // E.g. a 200 by 24 box with a 22 by 18 button and margin 4 puts the button at (174, 3).
    return {cuadro.width() - m.ancho - m.margen, (cuadro.height() - m.alto) / 2, m.ancho, m.alto};
}

int TIconoSeleccion::MargenDerecho(const QLineEdit& cuadro)
{
    const Medidas m = MedidasDe(cuadro);
    return m.margen + m.ancho;
}

QAction* TIconoSeleccion::Accion(const QLineEdit& cuadro)
{
    const QList<QAction*> acciones = cuadro.actions();
    return acciones.isEmpty() ? nullptr : acciones.first();
}

void TIconoSeleccion::Pintar(QLineEdit& cuadro)
{
    QAction* accion = Accion(cuadro);
    if (!accion || !accion->isVisible())
        return;
    const Medidas m = MedidasDe(cuadro);
    QIcon::Mode modo = QIcon::Disabled;
    if (cuadro.isEnabled() && accion->isEnabled())
        modo = presionado_ == &cuadro ? QIcon::Active : QIcon::Normal;
    const QPixmap imagen = accion->icon().pixmap(QSize(m.icono, m.icono), cuadro.devicePixelRatio(), modo);
    // Centred the way the button centres it in its own rectangle.
    const QRect boton = Boton(cuadro);
    QRect destino(QPoint(0, 0), QSize(m.icono, m.icono));
    destino.moveCenter(QRect(QPoint(0, 0), boton.size()).center());
    QPainter pintor(&cuadro);
    pintor.drawPixmap(destino.translated(boton.topLeft()), imagen);
}

bool TIconoSeleccion::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* cuadro = qobject_cast<QLineEdit*>(objeto);
    QAction* accion = cuadro ? Accion(*cuadro) : nullptr;
    if (!accion)
        return false;
    const bool activo = accion->isEnabled() && accion->isVisible();
    auto sobreIcono = [&](const QPointF& punto) { return activo && Boton(*cuadro).contains(punto.toPoint()); };
    switch (evento->type()) {
    case QEvent::Paint:
        // The box paints itself first; the icon goes over its right margin.
        static_cast<QObject*>(cuadro)->event(evento);
        Pintar(*cuadro);
        return true;
    case QEvent::StyleChange:
        // Style metrics can differ after a style change, so the reserved margin is recomputed; the
        // event still goes on to the box.
        cuadro->setTextMargins(0, 0, MargenDerecho(*cuadro), 0);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* raton = static_cast<QMouseEvent*>(evento);
        if (raton->button() != Qt::LeftButton || !sobreIcono(raton->position()))
            return false;
        // Swallowing the press keeps the box from moving its text cursor, and the icon repaints as
        // pressed.
        presionado_ = cuadro;
        cuadro->update(Boton(*cuadro));
        return true;
    }
    case QEvent::MouseMove: {
        auto* raton = static_cast<QMouseEvent*>(evento);
        // While the icon is held, moves are swallowed so that the box does not select text.
        if (presionado_ == cuadro)
            return true;
        // Over the icon the pointer is an arrow, as over a button.
        const Qt::CursorShape forma =
            sobreIcono(raton->position()) || cuadro->isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor;
        if (cuadro->cursor().shape() != forma)
            cuadro->setCursor(forma);
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* raton = static_cast<QMouseEvent*>(evento);
        if (presionado_ != cuadro || raton->button() != Qt::LeftButton)
            return false;
        presionado_ = nullptr;
        cuadro->update(Boton(*cuadro));
        // As with a button, a release away from the icon cancels the trigger.
        if (sobreIcono(raton->position()))
            accion->trigger();
        return true;
    }
    case QEvent::KeyPress:
        if (!activo || !EsTeclaSeleccionar(*static_cast<QKeyEvent*>(evento)))
            return false;
        accion->trigger();
        return true;
    case QEvent::ToolTip: {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        if (!sobreIcono(ayuda->pos()))
            return false;
        // Passing the button rectangle hides the tip once the pointer leaves it.
        QToolTip::showText(ayuda->globalPos(), accion->toolTip(), cuadro, Boton(*cuadro));
        return true;
    }
    default:
        return false;
    }
}
