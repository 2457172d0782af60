// The view: construction, the build in its four modes and the walk of the
// items, enabling and disabling, and the view's properties.

#include "TVistaFormulario.h"

#include "TMarcasControl.h"

#include "EstiloControles.h"
#include "IComponentePresentadorMVP.h"
#include "ModoAnalisis.h"
#include "RegistroPlantilla.h"
#include "TManejadorEntrada.h"
#include "TPanelContenedor.h"
#include "TScrollBoxContenedor.h"
#include "color_bgr.h"
#include "edfModelo.h"
#include "errors.h"
#include "widget_balloon_hint.h"
#include "widget_font_family.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

const QString kFalloCreacion = QStringLiteral(
    "Falló la creación del formulario. Por favor reintente la operación. Si el problema persiste, "
    "comuníquese con el administrador.");

// The hourglass for a scope.
class CursorEspera {
public:
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
};

// Window updates locked for a scope.
class ActualizacionesBloqueadas {
public:
    explicit ActualizacionesBloqueadas(QWidget* w) : w_(w), antes_(w && w->updatesEnabled())
    {
        // Not while an ancestor is locked: it would stay dark after that.
        if (antes_)
            w_->setUpdatesEnabled(false);
    }
    ~ActualizacionesBloqueadas()
    {
        if (w_ && antes_)
            w_->setUpdatesEnabled(true);
    }

private:
    QPointer<QWidget> w_;
    bool antes_;
};

// A Margen set to 0 for one step of the walk, given back however it ends.
class MargenTemporal {
public:
    MargenTemporal(TItemPuntoComponente& item, bool anular) : item_(item), valor_(item.Margen()), activo_(anular)
    {
        if (activo_)
            item_.SetMargen(0);
    }
    ~MargenTemporal() { Restituir(); }
    void Restituir()
    {
        if (activo_)
            item_.SetMargen(valor_);
        activo_ = false;
    }

private:
    TItemPuntoComponente& item_;
    int valor_;
    bool activo_;
};

bool EsHojaOComponente(const TItemPuntoComponente& item)
{
    return dynamic_cast<const TItemPuntoHoja*>(&item) || dynamic_cast<const IComponenteCompuesto*>(&item);
}

}  // namespace

// ------------------------------------------------------------ item tags

TItemPuntoComponente* ItemDeControl(const QObject* control)
{
    if (!control)
        return nullptr;
    if (auto* contenedor = qobject_cast<const TPanelContenedor*>(control))
        return contenedor->Item().get();
    const TMarcasControl* marcas = MarcasDe(control);
    return marcas ? marcas->item : nullptr;
}

void AsignarItemAControl(QObject* control, TItemPuntoComponente* item)
{
    MarcasPara(control).item = item;
}

// ------------------------------------------------------------ construction

TVistaFormulario::TVistaFormulario(QWidget* propietario)
{
    entrada_ = new TManejadorEntrada(this);
    ConstruirControles(propietario);
    globo_ = new BalloonHint(scroll_);
    if (scroll_->isHidden() && panelFinal_->parentWidget())
        scroll_->show();
}

TVistaFormulario::~TVistaFormulario()
{
    presentador_ = nullptr;
    // No input handling while the widgets go.
    delete entrada_;
    entrada_ = nullptr;
    if (scroll_) {
        scroll_->AlRedimensionar = nullptr;
        scroll_->AlDestruir = nullptr;
    }
    // The outer panel is the view's own unless a designed window holds it.
    if (panelPropio_ && panelFinal_)
        delete panelFinal_.data();
}

void TVistaFormulario::ConstruirControles(QWidget* propietario)
{
    // A window designed with the three panels lends them to the view.
    QWidget* ventana = propietario ? propietario->window() : nullptr;
    auto* disenado = ventana ? ventana->findChild<QFrame*>(QStringLiteral("PanelFinal")) : nullptr;
    auto* scrollDisenado =
        disenado ? disenado->findChild<TScrollBoxContenedor*>(QStringLiteral("frmVistaEDF")) : nullptr;
    if (disenado && scrollDisenado && scrollDisenado->widget() &&
        scrollDisenado->widget()->objectName() == u"pnlCompuesto") {
        panelFinal_ = disenado;
        scroll_ = scrollDisenado;
        panelCompuesto_ = scrollDisenado->widget();
    } else {
        panelPropio_ = true;
        panelFinal_ = new QFrame(propietario);
        panelFinal_->setObjectName(QStringLiteral("PanelFinal"));
        panelFinal_->setFrameShape(QFrame::NoFrame);
        auto* disposicion = new QVBoxLayout(panelFinal_);
        disposicion->setContentsMargins(0, 0, 0, 0);
        scroll_ = new TScrollBoxContenedor(panelFinal_);
        scroll_->setObjectName(QStringLiteral("frmVistaEDF"));
        disposicion->addWidget(scroll_);
        panelCompuesto_ = new QWidget;
        panelCompuesto_->setObjectName(QStringLiteral("pnlCompuesto"));
        panelCompuesto_->setAutoFillBackground(true);
        scroll_->setWidget(panelCompuesto_);
        panelCompuesto_->hide();
    }
    QFont fuente(installedFontFamily(QStringLiteral("Tahoma")));
    fuente.setPointSize(8);
    scroll_->setFont(fuente);
    // The form draws dark text on fixed light colours, whatever the desktop theme.
    QPalette claro = scroll_->palette();
    claro.setColor(QPalette::WindowText, Qt::black);
    claro.setColor(QPalette::Text, Qt::black);
    claro.setColor(QPalette::ButtonText, Qt::black);
    claro.setColor(QPalette::Base, Qt::white);
    claro.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
    // The colours most data controls take (ColorearControl): they inherit
    // them instead of each holding a palette of its own.
    claro.setColor(QPalette::Disabled, QPalette::Base, ColorBaseDeshabilitada());
    scroll_->setPalette(claro);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->AlDestruir = [this] { scroll_ = nullptr; };
    scroll_->AlRedimensionar = [this] {
        // The first resize of a window shown reports a change from no size
        // at all; a form already laid out at this width stays as it is.
        if (scroll_->viewport()->width() == anchoCliente_)
            return;
        if (presentador_ && !presentador_->Ocupado()) {
            ajustarTitulos_ = true;
            presentador_->RefrescarVista(3);
        }
    };
}

QWidget* TVistaFormulario::PanelFinal() const
{
    return panelFinal_;
}

QWidget* TVistaFormulario::Formulario() const
{
    return panelFinal_ ? panelFinal_->parentWidget() : nullptr;
}

void TVistaFormulario::SetPresentador(IComponentePresentadorMVP* presentador)
{
    presentador_ = presentador;
}

// ------------------------------------------------------------ update

void TVistaFormulario::Actualizar(TModeloMVP* modelo)
{
    if (!panelFinal_ || !panelFinal_->parentWidget() || scroll_->Ocupado())
        return;
    auto* compuesto = dynamic_cast<TItemPuntoCompuesto*>(modelo);
    if (!compuesto)
        return;
    CrearFormulario(std::static_pointer_cast<TItemPuntoCompuesto>(compuesto->shared_from_this()), 0);
}

// ------------------------------------------------------------ building

void TVistaFormulario::CrearFormulario(const std::shared_ptr<TItemPuntoCompuesto>& modelo, int modo)
{
    if (!modelo || !scroll_ || scroll_->Ocupado() || !panelFinal_->parentWidget())
        return;
    scroll_->SetOcupado(true);
    modo_ = modo;
    controlNuevo_ = false;
    scroll_->SetPresentador(presentador_);
    RepintarFondo();
    // A new build's controls appear all at once; a re-layout runs with
    // updates on: only the moves on screen mark anything to paint, and
    // locking the updates walked every control of the form twice.
    std::optional<ActualizacionesBloqueadas> bloqueo;
    if (modo != 3)
        bloqueo.emplace(panelFinal_);

    if (modo == 0) {
        creados_.clear();
        altosTitulos_.clear();
    }
    QProgressBar* progreso = presentador_ ? presentador_->Progreso() : nullptr;
    if (progreso)
        progreso->show();

    const QScrollBar* barraH = scroll_->horizontalScrollBar();
    const QScrollBar* barraV = scroll_->verticalScrollBar();
    int posicionH = 0, posicionV = 0;
    bool error = false;
    try {
        if (eventos_.AlEtapaConstruccion)
            eventos_.AlEtapaConstruccion(0);
        std::shared_ptr<TItemPuntoCompuesto> mostrado;
        if (modelo->Padre())
            mostrado = modelo;
        else if (modelo->CantidadHijos() > 0)
            mostrado = std::dynamic_pointer_cast<TItemPuntoCompuesto>(modelo->Hijo(0));
        scroll_->SetCompuesto(mostrado);

        // A new build happens out of sight; a re-layout moves the controls
        // in place (updates are locked), since hiding and showing every
        // control again costs more than the moves.
        if (modo == 0)
            panelCompuesto_->hide();
        posicionH = barraH->value();
        posicionV = barraV->value();
        scroll_->horizontalScrollBar()->setValue(0);
        scroll_->verticalScrollBar()->setValue(0);

        if (modo == 0 && !ModoAnalisis) {
            LiberarRegistrados([](QObject*) { return true; });
        } else if (modo == 0) {
            LiberarRegistrados([](QObject* control) {
                TItemPuntoComponente* item = ItemDeControl(control);
                return dynamic_cast<TGrillaABMCompuesto*>(item) || dynamic_cast<TGrillaComponentes*>(item);
            });
        }
        if (progreso && mostrado) {
            if (mostrado->CantidadHijos() > 0)
                progreso->setMaximum(static_cast<int>(mostrado->CantidadHijos()) - 1);
            progreso->setValue(0);
        }
        altoContenido_ = 0;
        anchoContenido_ = 0;
        hayAnclados_ = false;
        fondoContenido_ = 0;
        anchoCliente_ = scroll_->viewport()->width();
        panelCompuesto_->resize(std::max(anchoCliente_, panelCompuesto_->width()), panelCompuesto_->height());
        if (eventos_.AlEtapaConstruccion)
            eventos_.AlEtapaConstruccion(2);

        try {
            Recorrer(*modelo, modo);
        } catch (const ESilentAbort&) {
            throw;
        } catch (...) {
            throw EEDFError(kFalloCreacion);
        }

        if (ModoAnalisis) {
            LiberarRegistrados([this](QObject* control) {
                TItemPuntoComponente* item = ItemDeControl(control);
                for (const auto& creado : creados_) {
                    if (creado.get() == item)
                        return false;
                }
                return true;
            });
        }
        // A resize that only moved the controls leaves their input
        // handling as it was.
        if (modo != 3 || controlNuevo_) {
            for (int i = 0; i < registro_.Cantidad(); ++i) {
                if (auto* contenedor = qobject_cast<TPanelContenedor*>(registro_.Control(i)))
                    entrada_->Adjuntar(*contenedor, true);
            }
        }
        if (eventos_.AlEtapaConstruccion)
            eventos_.AlEtapaConstruccion(3);
    } catch (...) {
        error = true;
        // Nothing half built stays on screen.
        if (modo == 0)
            LiberarRegistrados([](QObject*) { return true; });
        AjustarPanelCompuesto();
        panelCompuesto_->setVisible(scroll_->Compuesto() != nullptr);
        if (progreso)
            progreso->hide();
        scroll_->SetOcupado(false);
        throw;
    }
    AjustarPanelCompuesto();
    if (modo == 0) {
        bloqueo.reset();
        MostrarPanelNuevo();
    } else {
        panelCompuesto_->setVisible(scroll_->Compuesto() != nullptr);
    }
    scroll_->horizontalScrollBar()->setValue(posicionH);
    scroll_->verticalScrollBar()->setValue(posicionV);
    if (progreso)
        progreso->hide();
    scroll_->SetOcupado(false);
    Q_UNUSED(error);
}

void TVistaFormulario::MostrarPanelNuevo()
{
    if (!scroll_->Compuesto()) {
        panelCompuesto_->hide();
        return;
    }
    // Every widget that becomes visible asks for its own repaint a moment
    // later, and the repaint queue weighs each request against all the
    // containers beside it: thousands of requests for a long form, most of
    // them out of sight. The panel's controls were all made out of sight,
    // so one repaint of the panel serves them all. Requests already waiting
    // (other windows) are served first, so that only the panel's go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    panelCompuesto_->show();
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
    panelCompuesto_->update();
}

void TVistaFormulario::LiberarRegistrados(const std::function<bool(QObject*)>& condicion)
{
    for (int i = registro_.Cantidad() - 1; i >= 0; --i) {
        QObject* control = registro_.Control(i);
        if (control && !condicion(control))
            continue;
        registro_.Quitar(i);
        delete control;
    }
    if (scroll_)
        scroll_->SetMargenes(QMargins());
}

void TVistaFormulario::VaciarPanel()
{
    LiberarRegistrados([](QObject*) { return true; });
    if (!panelCompuesto_)
        return;
    // Containers first: each takes its controls (and its widget) along.
    qDeleteAll(panelCompuesto_->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(panelCompuesto_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TVistaFormulario::AjustarPanelCompuesto()
{
    // The content panel spans the client width and reaches past the lowest
    // and widest container by the border.
    const int ancho = std::max(scroll_->viewport()->width(), anchoContenido_ + grosorBorde_);
    const int alto = fondoContenido_ + grosorBorde_;
    panelCompuesto_->resize(ancho, alto);
}

void TVistaFormulario::Recorrer(TItemPuntoCompuesto& compuesto, int modo)
{
    TRectangulo r;
    QProgressBar* progreso = presentador_ ? presentador_->Progreso() : nullptr;
    const bool hijoModal = presentador_ && presentador_->PresentadorPrincipal();
    const QList<PItem> hijos = compuesto.Hijos();
    for (int i = 0; i < hijos.size(); ++i) {
        const PItem& hijo = hijos[i];
        MargenTemporal margen(*hijo, modo != 2 && hijoModal && i == 0);
        if (progreso)
            progreso->setValue(progreso->value() + 1);
        if (!EsHojaOComponente(*hijo)) {
            if (auto* grupo = dynamic_cast<TItemPuntoCompuesto*>(hijo.get()))
                Recorrer(*grupo, modo);
        } else {
            bool crear;
            if (ModoAnalisis) {
                crear = !registro_.Contiene(QString::number(hijo->Linea())) ||
                        dynamic_cast<TGrillaComponentes*>(hijo.get()) ||
                        dynamic_cast<TGrillaABMCompuesto*>(hijo.get());
            } else {
                crear = modo == 0 || modo > 3;
            }
            r = CrearContenedor(hijo, r, modo, !crear);
        }
        anchoContenido_ = std::max(anchoContenido_, r.right);
        if (modo != 2) {
            if (hijo->Alineacion() == 1)
                altoContenido_ += hijo->Alto() + hijo->Margen();
            if (modo != 1)
                creados_.append(hijo);
            margen.Restituir();
        }
    }
}

// ------------------------------------------------------------ enabling

void TVistaFormulario::HabilitarControles(bool habilitar)
{
    if (!panelFinal_ || !panelFinal_->parentWidget() || scroll_->Ocupado())
        return;
    CursorEspera cursor;
    scroll_->SetOcupado(true);
    {
        ActualizacionesBloqueadas bloqueo(Formulario());
        panelCompuesto_->hide();
        for (auto* contenedor : panelCompuesto_->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly)) {
            for (auto* control : contenedor->Controles())
                control->setEnabled(habilitar);
        }
        panelCompuesto_->setVisible(scroll_->Compuesto() != nullptr);
    }
    scroll_->SetOcupado(false);
    deshabilitado_ = !habilitar;
}

void TVistaFormulario::ActualizarControles()
{
    for (int i = 0; i < registro_.Cantidad(); ++i) {
        if (auto* contenedor = qobject_cast<TPanelContenedor*>(registro_.Control(i)))
            entrada_->Adjuntar(*contenedor, false);
    }
}

TPanelContenedor* TVistaFormulario::BuscarContenedor(int eventoID) const
{
    for (int i = 0; i < registro_.Cantidad(); ++i) {
        auto* contenedor = qobject_cast<TPanelContenedor*>(registro_.Control(i));
        auto* hoja = contenedor ? HojaDe(contenedor->Item().get()) : nullptr;
        if (hoja && hoja->EventoID() == eventoID)
            return contenedor;
    }
    return nullptr;
}

// ------------------------------------------------------------ properties

void TVistaFormulario::SetSoloLectura(bool valor)
{
    if (valor == soloLectura_)
        return;
    soloLectura_ = valor;
    if (presentador_ && presentador_->ModeloRaiz())
        CrearFormulario(presentador_->ModeloRaiz(), 2);
}

QColor TVistaFormulario::ColorContenedor() const
{
    return colorFromBgr(RegistroPlantilla.ColorFondo);
}

void TVistaFormulario::SetColorearContenedores(bool valor)
{
    if (valor == colorearContenedores_)
        return;
    colorearContenedores_ = valor;
    for (int i = 0; i < registro_.Cantidad(); ++i) {
        if (auto* contenedor = qobject_cast<TPanelContenedor*>(registro_.Control(i)))
            contenedor->SetColor(valor ? ColorContenedor() : panelCompuesto_->palette().color(QPalette::Window));
    }
}

void TVistaFormulario::SetResaltarContenedores(bool valor)
{
    resaltarContenedores_ = valor;
    for (int i = 0; i < registro_.Cantidad(); ++i) {
        if (auto* contenedor = qobject_cast<TPanelContenedor*>(registro_.Control(i)))
            contenedor->SetResaltar(valor);
    }
}

void TVistaFormulario::RepintarFondo()
{
    const QColor fondo = colorFromBgr(RegistroPlantilla.ColorFondo);
    for (QWidget* w : {static_cast<QWidget*>(panelFinal_), static_cast<QWidget*>(scroll_),
                       scroll_ ? scroll_->viewport() : nullptr, static_cast<QWidget*>(panelCompuesto_)}) {
        if (!w)
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Window, fondo);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
}

int TVistaFormulario::AltoTitulo(const QLabel& etiqueta, int ancho, const QString& texto)
{
    const QFont& fuente = etiqueta.font();
    auto porFuente = std::find_if(altosTitulos_.begin(), altosTitulos_.end(),
                                  [&fuente](const TAltosTitulos& a) { return a.fuente == fuente; });
    if (porFuente == altosTitulos_.end())
        porFuente = altosTitulos_.insert(altosTitulos_.end(), TAltosTitulos{fuente, {}});
    QHash<std::pair<int, QString>, int>& altos = porFuente->altos;
    const std::pair<int, QString> clave(ancho, texto);
    const auto hallado = altos.constFind(clave);
    if (hallado != altos.constEnd())
        return *hallado;
    const int alto = etiqueta.fontMetrics().boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, texto).height();
    altos.insert(clave, alto);
    return alto;
}
