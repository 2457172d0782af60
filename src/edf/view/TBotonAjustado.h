#pragma once
// A push button whose caption wraps onto more lines when one line does not
// fit its width (the read-only "Ver formulario de la fila actual" of a
// list), drawn beside its glyph as the one-line caption would be.

#include <QPushButton>

class TBotonAjustado : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
