#pragma once
// The application's style: the style of the desktop, except that the
// standard icons of buttons and bars are made when they are first drawn.
//
// Every standard icon of Qt's own styles is a set of PNG files, and Qt reads
// them all as soon as the icon is made; the first image read makes Qt load
// every image-format plugin (JPEG, GIF, ICO, SVG), because plugins are asked
// before the built-in PNG reader. The menu bar and each tool bar ask for their
// extension-button icon when they are built, and the form's buttons for their
// glyphs, yet at start-up none of them is drawn: the extension buttons are
// hidden and the glyphs lie in pages not yet shown.

#include <QHash>
#include <QProxyStyle>

class TEstiloIconosDiferidos : public QProxyStyle {
    Q_OBJECT
public:
    // Over `base` (taken), or over the desktop's style.
    explicit TEstiloIconosDiferidos(QStyle* base = nullptr) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap icono, const QStyleOption* opcion = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    // An icon asked of the base style when it is first used.
    QIcon diferido(StandardPixmap icono, const QStyleOption* opcion, const QWidget* widget) const;

    // Icons asked without option or widget (the form's buttons, one per
    // button), shared so that each glyph is read once.
    mutable QHash<int, QIcon> compartidos_;
};
