#pragma once
// The "Seleccionar" icon at the right end of a selection box. A side button
// per box (QLineEdit::addAction at TrailingPosition) costs a tool button
// widget for every box of a long ficha; instead one filter per view paints
// the same icon at the same place in the box's right text margin and turns
// a click on it, F4 or Alt+Down into the box's first action.

#include <QObject>
#include <QRect>

class QAction;
class QLineEdit;

class TIconoSeleccion : public QObject {
public:
    explicit TIconoSeleccion(QObject* padre) : QObject(padre) {}

    // Makes `cuadro` show the icon of `accion`, which the box holds as its
    // first action; the click and the keys trigger it.
    void Instalar(QLineEdit& cuadro, QAction& accion);

    // Where the icon's button sits in the box, in the box's coordinates.
    static QRect Boton(const QLineEdit& cuadro);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The margin the button takes at the right of the text.
    static int MargenDerecho(const QLineEdit& cuadro);
    static QAction* Accion(const QLineEdit& cuadro);
    void Pintar(QLineEdit& cuadro);

    QLineEdit* presionado_ = nullptr;  // the box whose icon is held down
};
