#include "EstiloIconosDiferidos.h"

#include "IconoDiferido.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace {

// The icons this program asks for that Qt's styles always draw from their own
// pictures, so that the icon is known not to be empty before it is read.
bool TieneImagenPropia(QStyle::StandardPixmap icono)
{
    switch (icono) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
    case QStyle::SP_ToolBarVerticalExtensionButton:
    case QStyle::SP_FileDialogNewFolder:
    case QStyle::SP_FileDialogDetailedView:
    case QStyle::SP_FileDialogContentsView:
    case QStyle::SP_TrashIcon:
    case QStyle::SP_MessageBoxQuestion:
    case QStyle::SP_DirOpenIcon:
    case QStyle::SP_MediaSkipBackward:
    case QStyle::SP_MediaSeekBackward:
    case QStyle::SP_MediaSeekForward:
    case QStyle::SP_MediaSkipForward:
    case QStyle::SP_ArrowBack:
    case QStyle::SP_ArrowForward:
    case QStyle::SP_ArrowUp:
    case QStyle::SP_ArrowDown:
    case QStyle::SP_DialogOkButton:
    case QStyle::SP_DialogCancelButton:
    case QStyle::SP_DialogYesButton:
    case QStyle::SP_BrowserReload:
        return true;
    default:
        return false;
    }
}

}  // namespace

QIcon TEstiloIconosDiferidos::diferido(StandardPixmap icono, const QStyleOption* opcion, const QWidget* widget) const
{
    // The real icon is asked of the style this one stands on, while it
    // lives, with a copy of the option (the caller's lives only for the
    // call) and the widget while it lives (the style may look at it).
    std::optional<QStyleOption> copia;
    if (opcion != nullptr)
        copia = *opcion;
    return IconoDiferido([estilo = QPointer<QStyle>(baseStyle()), icono, copia,
                          widget = QPointer<QWidget>(const_cast<QWidget*>(widget))] {
        const QStyle* real = estilo ? estilo.data() : QApplication::style();
        return real->standardIcon(icono, copia ? &*copia : nullptr, widget);
    });
}

QIcon TEstiloIconosDiferidos::standardIcon(StandardPixmap icono, const QStyleOption* opcion,
                                           const QWidget* widget) const
{
    // Only a plain option can be kept for later (a tool bar's extension
    // button gives one); icons asked with a richer one are made at once.
    const bool opcionSimple = opcion == nullptr || opcion->type == QStyleOption::SO_Default;
    if (!opcionSimple || !TieneImagenPropia(icono))
        return QProxyStyle::standardIcon(icono, opcion, widget);
    if (opcion != nullptr || widget != nullptr)
        return diferido(icono, opcion, widget);
    QIcon& compartido = compartidos_[icono];
    if (compartido.isNull())
        compartido = diferido(icono, nullptr, nullptr);
    return compartido;
}
