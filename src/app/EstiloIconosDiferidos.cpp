#include "EstiloIconosDiferidos.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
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

// An icon that asks the style for the real one on its first use and then
// hands every request to it, so that it draws exactly what the style's icon
// draws. Copies of a QIcon share their engine: one glyph is read once.
class TMotorIconoDiferido : public QIconEngine {
public:
    TMotorIconoDiferido(const QStyle* estilo, QStyle::StandardPixmap icono, const QStyleOption* opcion,
                        const QWidget* widget)
        : estilo_(const_cast<QStyle*>(estilo)), icono_(icono), widget_(const_cast<QWidget*>(widget))
    {
        if (opcion != nullptr)
            opcion_ = *opcion;
    }

    void paint(QPainter* pintor, const QRect& rect, QIcon::Mode modo, QIcon::State estado) override
    {
        Real().paint(pintor, rect, Qt::AlignCenter, modo, estado);
    }
    QPixmap pixmap(const QSize& tamanio, QIcon::Mode modo, QIcon::State estado) override
    {
        return Real().pixmap(tamanio, 1.0, modo, estado);
    }
    QPixmap scaledPixmap(const QSize& tamanio, QIcon::Mode modo, QIcon::State estado, qreal escala) override
    {
        return Real().pixmap(tamanio / escala, escala, modo, estado);
    }
    QSize actualSize(const QSize& tamanio, QIcon::Mode modo, QIcon::State estado) override
    {
        // The icon's own answer is in device pixels only at a ratio of one;
        // else its pixmap has the size asked of the engine.
        if (!(qApp->devicePixelRatio() > 1.0))
            return Real().actualSize(tamanio, modo, estado);
        return Real().pixmap(tamanio, 1.0, modo, estado).size();
    }
    QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override
    {
        return Real().availableSizes(modo, estado);
    }
    QString iconName() override { return Real().name(); }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("TMotorIconoDiferido"); }
    QIconEngine* clone() const override
    {
        auto* copia = new TMotorIconoDiferido(estilo_, icono_, opcion_ ? &*opcion_ : nullptr, widget_);
        copia->real_ = real_;
        return copia;
    }

private:
    const QIcon& Real()
    {
        if (!real_) {
            const QStyle* estilo = estilo_ ? estilo_.data() : QApplication::style();
            real_ = estilo->standardIcon(icono_, opcion_ ? &*opcion_ : nullptr, widget_);
        }
        return *real_;
    }

    QPointer<QStyle> estilo_;  // the style this one stands on, while it lives
    QStyle::StandardPixmap icono_;
    QPointer<QWidget> widget_;  // the style may look at it; gone means none
    std::optional<QStyleOption> opcion_;  // a copy: the caller's lives only for the call
    std::optional<QIcon> real_;
};

}  // namespace

QIcon TEstiloIconosDiferidos::standardIcon(StandardPixmap icono, const QStyleOption* opcion,
                                           const QWidget* widget) const
{
    // Only a plain option can be kept for later (a tool bar's extension
    // button gives one); icons asked with a richer one are made at once.
    const bool opcionSimple = opcion == nullptr || opcion->type == QStyleOption::SO_Default;
    if (!opcionSimple || !TieneImagenPropia(icono))
        return QProxyStyle::standardIcon(icono, opcion, widget);
    if (opcion != nullptr || widget != nullptr)
        return QIcon(new TMotorIconoDiferido(baseStyle(), icono, opcion, widget));
    QIcon& compartido = compartidos_[icono];
    if (compartido.isNull())
        compartido = QIcon(new TMotorIconoDiferido(baseStyle(), icono, nullptr, nullptr));
    return compartido;
}
