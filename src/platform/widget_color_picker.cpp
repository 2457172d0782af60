/*
 * Fills the combo box with the standard colours, then the system colours read from the application
 * palette at construction, then a last custom entry. Each entry carries its QColor as item data,
 * which setColor searches and onActivated reads. setColor is the only place color_ changes and
 * colorChanged is emitted.
 */
#include "widget_color_picker.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

constexpr NamedColor kStandardColors[] = {
    {"Negro", 0x000000},       {"Granate", 0x800000},     {"Verde", 0x008000},      {"Oliva", 0x808000},
    {"Azul marino", 0x000080}, {"Púrpura", 0x800080},     {"Verde azulado", 0x008080}, {"Gris", 0x808080},
    {"Plateado", 0xC0C0C0},    {"Rojo", 0xFF0000},        {"Lima", 0x00FF00},       {"Amarillo", 0xFFFF00},
    {"Azul", 0x0000FF},        {"Fucsia", 0xFF00FF},      {"Aguamarina", 0x00FFFF}, {"Blanco", 0xFFFFFF},
};

struct SystemColor {
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr SystemColor kSystemColors[] = {
    {"Texto de la ventana", QPalette::Active, QPalette::WindowText},
    {"Fondo de la ventana", QPalette::Active, QPalette::Window},
    {"Fondo de los cuadros de texto", QPalette::Active, QPalette::Base},
    {"Texto de los cuadros de texto", QPalette::Active, QPalette::Text},
    {"Cara de los botones", QPalette::Active, QPalette::Button},
    {"Texto de los botones", QPalette::Active, QPalette::ButtonText},
    {"Resaltado", QPalette::Active, QPalette::Highlight},
    {"Texto resaltado", QPalette::Active, QPalette::HighlightedText},
    {"Texto deshabilitado", QPalette::Disabled, QPalette::WindowText},
    {"Fondo de la ayuda emergente", QPalette::Active, QPalette::ToolTipBase},
    {"Texto de la ayuda emergente", QPalette::Active, QPalette::ToolTipText},
};

QIcon swatch(const QColor& color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The outline is inset by one pixel so its right and bottom edges fall inside the 16 by 12
    // pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

}  // namespace

ColorPicker::ColorPicker(QWidget* parent) : QComboBox(parent), color_(Qt::black)
{
    for (const NamedColor& c : kStandardColors)
        addColorItem(QString::fromUtf8(c.name), QColor::fromRgb(c.rgb));
    const QPalette palette = QGuiApplication::palette();
    for (const SystemColor& c : kSystemColors)
        addColorItem(QString::fromUtf8(c.name), palette.color(c.group, c.role));
    addColorItem(QStringLiteral("Personalizado..."), color_);
    // Lets every entry show at once without scrolling.
    setMaxVisibleItems(count());
    setCurrentIndex(0);
    connect(this, &QComboBox::activated, this, &ColorPicker::onActivated);
}

void ColorPicker::addColorItem(const QString& name, const QColor& color)
{
    addItem(swatch(color), name, color);
}

void ColorPicker::setColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    int index = -1;
    // Only entries before the custom one are searched, comparing RGB without alpha. The first
    // match wins, so a system colour equal to a standard one, such as a white window background,
    // selects the standard entry.
    for (int i = 0; i < customIndex(); ++i) {
        if (itemData(i).value<QColor>().rgb() == rgb.rgb()) {
            index = i;
            break;
        }
    }
    // A value with no named entry is stored in the custom entry's data and swatch, so the list
    // shows it and the dialog opens on it.
    if (index < 0) {
        index = customIndex();
        setItemData(index, rgb);
        setItemIcon(index, swatch(rgb));
    }
    setCurrentIndex(index);
    // Emits only on an actual change, so reselecting the current entry stays silent.
    if (color_ != rgb) {
        color_ = rgb;
        emit colorChanged(color_);
    }
}

void ColorPicker::onActivated(int index)
{
    QColor chosen = itemData(index).value<QColor>();
    if (index == customIndex()) {
        chosen = QColorDialog::getColor(color_, this, QStringLiteral("Color"));
        if (!chosen.isValid()) {  // cancelled: the previous colour stays
            // Activating the custom entry already moved the selection onto it, so the old colour
            // is selected again to put it back.
            setColor(color_);
            return;
        }
    }
    setColor(chosen);
}
