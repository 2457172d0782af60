// The main window's position and size, the splitter beside the explorer
// and the toolbar, remembered between runs when the options ask for it
// ("VP_RecordarPosicion", "VP_RecordarMenu"). Kept as Qt's own state
// blobs, in text, in the "VentanaPrincipal" section.

#include "frmPrincipal.h"

#include "AreaFicha.h"
#include "ConfiguracionSistema.h"
#include "FControlador.h"
#include "ObjetosPrograma.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QCoreApplication>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QWindow>

namespace {

const QString kGeometria = QStringLiteral("VP_Geometria");
const QString kDivisor = QStringLiteral("VP_Divisor");
const QString kBarras = QStringLiteral("VP_Barras");

QByteArray leer(const SettingsStore& configuracion, const QString& entrada)
{
    return QByteArray::fromBase64(
        configuracion.readText(ConfiguracionSistema::SeccionVentanaPrincipal, entrada, QString()).toLatin1());
}

void escribir(SettingsStore& configuracion, const QString& entrada, const QByteArray& valor)
{
    configuracion.writeText(ConfiguracionSistema::SeccionVentanaPrincipal, entrada,
                            QString::fromLatin1(valor.toBase64()));
}

// Lays a window not shown yet out at its size, from the top down, as
// showing it would: until then a widget's layout, splitter or scroll area
// does not follow the size its parent gives it.
void DisponerOculta(QWidget& control)
{
    if (QLayout* disposicion = control.layout()) {
        disposicion->invalidate();
        disposicion->activate();
    }
    if (auto* divisor = qobject_cast<QSplitter*>(&control))
        divisor->refresh();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&control)) {
        QEvent disponer(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(area, &disponer);
    }
    for (QObject* hijo : control.children()) {
        auto* hijoControl = qobject_cast<QWidget*>(hijo);
        if (hijoControl && !hijoControl->isWindow() && !hijoControl->isHidden())
            DisponerOculta(*hijoControl);
    }
}

}  // namespace

void TfrmPrincipal::PrepararGeometria()
{
    if (geometriaPreparada_)
        return;
    geometriaPreparada_ = true;
    RestaurarGeometria();
    if (!isVisible())
        DisponerOculta(*this);
}

void TfrmPrincipal::RestaurarGeometria()
{
    const SettingsStore& configuracion = cfConfiguracion();
    if (ConfiguracionSistema::RecordarMenu.Leer(configuracion))
        restoreState(leer(configuracion, kBarras));
    if (ConfiguracionSistema::RecordarPosicion.Leer(configuracion)) {
        const bool restaurada = restoreGeometry(leer(configuracion, kGeometria));
        area_->Divisor()->restoreState(leer(configuracion, kDivisor));
        if (restaurada)
            return;
    }
    // The size the desktop will give the maximised window: its free area
    // less the frame it draws around it (known once the native window
    // exists; where the desktop tells it only later, the frame is guessed
    // as none and the form is laid out again when the window is shown).
    // Resizing drops the maximised state, so it is set afterwards.
    if (const QScreen* pantalla = screen()) {
        winId();
        const QMargins marco = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        resize(pantalla->availableGeometry().marginsRemoved(marco).size());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmPrincipal::GuardarGeometria() const
{
    SettingsStore& configuracion = cfConfiguracion();
    if (ConfiguracionSistema::RecordarPosicion.Leer(configuracion)) {
        escribir(configuracion, kGeometria, saveGeometry());
        escribir(configuracion, kDivisor, area_->Divisor()->saveState());
    }
    if (ConfiguracionSistema::RecordarMenu.Leer(configuracion))
        escribir(configuracion, kBarras, saveState());
}
