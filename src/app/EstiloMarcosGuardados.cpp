#include "EstiloMarcosGuardados.h"

#include <QAbstractSpinBox>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {

// Columns kept from each end: the rounded corners and the ends of the inner
// shadow line lie within them. The middle is drawn that wide and copied
// piece by piece: copying is a fraction of tiling one column.
constexpr int kExtremo = 6;
constexpr int kMedio = 64;
constexpr int kAnchoMinimo = 2 * kExtremo + 1;
constexpr int kAltoMaximo = 64;
// Panels of that many looks are plenty for a form; past it they start over.
constexpr qsizetype kPanelesMaximos = 64;

// Fusion leaves the panel of a spin box's edit to the spin box.
bool EnCuadroNumerico(const QWidget* widget)
{
    return widget && qobject_cast<const QAbstractSpinBox*>(widget->parentWidget());
}

// What the drawing depends on besides the width: the option's fields and
// every colour of the palette group it is drawn in.
QByteArray Clave(const QStyleOptionFrame& opcion, const QWidget* widget)
{
    QByteArray clave;
    auto agregar = [&clave](quint32 valor) { clave.append(reinterpret_cast<const char*>(&valor), sizeof valor); };
    agregar(static_cast<quint32>(opcion.rect.height()));
    agregar(static_cast<quint32>(opcion.state));
    agregar(static_cast<quint32>(opcion.direction));
    agregar(static_cast<quint32>(opcion.lineWidth));
    agregar(static_cast<quint32>(opcion.midLineWidth));
    agregar(static_cast<quint32>(opcion.features));
    agregar(static_cast<quint32>(opcion.frameShape));
    agregar(EnCuadroNumerico(widget) ? 1 : 0);
    const QPalette::ColorGroup grupo = opcion.palette.currentColorGroup();
    for (int rol = 0; rol < QPalette::NColorRoles; ++rol)
        agregar(opcion.palette.color(grupo, static_cast<QPalette::ColorRole>(rol)).rgba());
    return clave;
}

}  // namespace

void TEstiloMarcosGuardados::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* pintor,
                                          const QWidget* widget) const
{
    const auto* marco = elemento == PE_PanelLineEdit ? qstyleoption_cast<const QStyleOptionFrame*>(opcion) : nullptr;
    if (!marco || !pintor || !SePuedeGuardar(*marco, *pintor)) {
        QProxyStyle::drawPrimitive(elemento, opcion, pintor, widget);
        return;
    }
    const QPixmap& panel = Panel(*marco, widget);
    const QRect& r = marco->rect;
    const int alto = r.height();
    pintor->drawPixmap(QRect(r.left(), r.top(), kExtremo, alto), panel, QRect(0, 0, kExtremo, alto));
    for (int x = r.left() + kExtremo; x <= r.right() - kExtremo; x += kMedio) {
        const int ancho = std::min(kMedio, r.right() - kExtremo + 1 - x);
        pintor->drawPixmap(QRect(x, r.top(), ancho, alto), panel, QRect(kExtremo, 0, ancho, alto));
    }
    pintor->drawPixmap(QRect(r.right() - kExtremo + 1, r.top(), kExtremo, alto), panel,
                       QRect(kExtremo + kMedio, 0, kExtremo, alto));
}

bool TEstiloMarcosGuardados::SePuedeGuardar(const QStyleOptionFrame& opcion, const QPainter& pintor) const
{
    // Only Fusion's panel is known to repeat its middle column.
    if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return false;
    // The focus ring is a translucent stroke over the outline: drawn first
    // on a transparent picture its corners round one step apart. Only one
    // edit has the focus.
    if (opcion.state & State_HasFocus)
        return false;
    const QRect& r = opcion.rect;
    if (r.width() < kAnchoMinimo || r.height() <= 0 || r.height() > kAltoMaximo)
        return false;
    if (opcion.palette.base().style() != Qt::SolidPattern)
        return false;
    // Pixels are copied only onto pixels: a printer or a PDF gets the
    // panel's strokes.
    const QPaintDevice* dispositivo = pintor.device();
    const QPaintEngine* motor = pintor.paintEngine();
    return dispositivo && motor && motor->type() == QPaintEngine::Raster && dispositivo->devicePixelRatio() == 1.0 &&
           pintor.opacity() == 1.0 &&
           pintor.compositionMode() == QPainter::CompositionMode_SourceOver &&
           pintor.worldTransform().type() <= QTransform::TxTranslate;
}

const QPixmap& TEstiloMarcosGuardados::Panel(const QStyleOptionFrame& opcion, const QWidget* widget) const
{
    const QByteArray clave = Clave(opcion, widget);
    const auto hallado = paneles_.constFind(clave);
    if (hallado != paneles_.constEnd())
        return *hallado;
    if (paneles_.size() >= kPanelesMaximos)
        paneles_.clear();

    QStyleOptionFrame angosta = opcion;
    angosta.rect = QRect(0, 0, 2 * kExtremo + kMedio, opcion.rect.height());
    QPixmap panel(angosta.rect.size());
    panel.fill(Qt::transparent);
    {
        QPainter pintor(&panel);
        baseStyle()->drawPrimitive(PE_PanelLineEdit, &angosta, &pintor, widget);
    }
    return *paneles_.insert(clave, std::move(panel));
}
