#pragma once
// A drop-down colour picker: the sixteen standard colours and the desktop's
// system colours under their Spanish names, and "Personalizado", which opens
// the full colour dialog. A system colour stands for the palette's current
// value; color() always answers an RGB value.

#include <QColor>
#include <QComboBox>

class ColorPicker : public QComboBox {
    Q_OBJECT
public:
    explicit ColorPicker(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    // Selects the named entry of that value, or shows it as "Personalizado".
    void setColor(const QColor& color);

signals:
    void colorChanged(const QColor& color);

private:
    void addColorItem(const QString& name, const QColor& color);
    void onActivated(int index);
    int customIndex() const { return count() - 1; }

    QColor color_;
};
