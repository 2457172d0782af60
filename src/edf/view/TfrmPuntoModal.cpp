/*
 * A modal dialog that shows a form view built by a presenter from a composite model, with a
 * gradient button panel at the bottom and an optional "other option" panel just above it. The
 * constructor wires the model, view and presenter together. CrearBotones and CrearPanelOtro add
 * their widgets and re-lay out, while Disponer places every part from the window's current size on
 * each resize. AjustarTamano fixes the window to the built content and centres it on the screen.
 * Every close goes through done: accepting commits pending input and reports empty required
 * fields, and any other result asks for confirmation when the data source holds unsaved changes.
 */
#include "TfrmPuntoModal.h"

#include "EstadoModal.h"
#include "RegistroPlantilla.h"
#include "TPanelContenedor.h"
#include "TPresentadorMVP.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "color_bgr.h"
#include "data_source.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"
#include "field_binding.h"
#include "user_interaction.h"

#include <QApplication>
#include <QFrame>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace {

// Used in the "other" edit's palette, as its base when disabled and its mid colour when inactive.
const QColor kDeshabilitado = colorFromBgr(0xD8E9EC);
const QColor kMarco = colorFromBgr(0xC49D84);

// A widget of a window not yet shown holds its new size as pending: the
// scroll container lays its viewport out only when told of it.
void AvisarTamano(QWidget* w)
{
    // An invalid old size plus a synchronous send make the widget handle its current size at once,
    // even while the window is hidden.
    QResizeEvent evento(w->size(), QSize());
    QCoreApplication::sendEvent(w, &evento);
}

// Picks the Spanish article for the required-field message: plural with the flag set gives "los",
// singular without it gives "la".
QString Articulo(const IItemPuntoHojaPropiedades& hoja)
{
    if (hoja.Plural())
        return hoja.Articulo() ? QStringLiteral("los") : QStringLiteral("las");
    return hoja.Articulo() ? QStringLiteral("el") : QStringLiteral("la");
}

}  // namespace

// ------------------------------------------------------------ TPanelDegradado

TPanelDegradado::TPanelDegradado(QWidget* parent) : QWidget(parent) {}

// Stores both ends of the gradient and schedules a repaint with them.
void TPanelDegradado::SetColores(const QColor& inicio, const QColor& fin)
{
    inicio_ = inicio;
    fin_ = fin;
    update();
}

void TPanelDegradado::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    // The gradient is vertical over the full height, from inicio at the top to fin at the bottom.
    QLinearGradient degradado(0, 0, 0, height());
    degradado.setColorAt(0, inicio_);
    degradado.setColorAt(1, fin_);
    pintor.fillRect(rect(), degradado);
}

// ------------------------------------------------------------ construction

TfrmPuntoModal::TfrmPuntoModal(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPuntoModal"));
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPointSize(8);
    setFont(fuente);
    setAutoFillBackground(true);

    modelo_ = std::make_shared<TItemPuntoCompuesto>();
    vista_ = std::make_shared<TVistaFormulario>(this);
    // The presenter holds the same shared model and view that the window keeps, so the destructor
    // can release them in order.
    presentador_ = std::make_unique<TComponentePresentadorMVP>(modelo_, vista_);
    // Containers are neither coloured nor highlighted here, and the 10-pixel border becomes the
    // window margin in AjustarTamano.
    vista_->SetColorearContenedores(false);
    vista_->SetResaltarContenedores(false);
    vista_->SetGrosorBorde(10);
    TScrollBoxContenedor* scroll = vista_->ContenedorDesplazable();
    scroll->setFrameShape(QFrame::NoFrame);
    // The window is sized to its content; the bar shows only past the screen.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The bottom panel carries a sunken line along its top; Disponer gives both of them their
    // geometry.
    panel_ = new TPanelDegradado(this);
    panel_->setObjectName(QStringLiteral("PanelBotones"));
    auto* linea = new QFrame(panel_);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    separador_ = linea;
}

TfrmPuntoModal::~TfrmPuntoModal()
{
    // The presenter and view go before the widgets they point at.
    presentador_.reset();
    vista_.reset();
    // The model goes last, after the presenter and view that refer to it.
    modelo_.reset();
}

// ------------------------------------------------------------ bottom panel

void TfrmPuntoModal::CrearBotones(bool imprimir, bool aceptar, bool editable)
{
    // Each button is at least 75 wide and 25 high, and its accessible name drops the '&' mnemonic
    // markers. A click closes through done with the button's result, so Aceptar runs the
    // required-field report and the others run the unsaved-changes question.
    auto boton = [this](const QString& texto, QStyle::StandardPixmap glifo, int resultado) {
        auto* b = new QPushButton(style()->standardIcon(glifo), texto, panel_);
        b->setAccessibleName(QString(texto).remove(u'&'));
        b->resize(std::max(75, b->sizeHint().width()), 25);
        connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
        return b;
    };
    if (imprimir)
        imprimir_ = boton(QStringLiteral("&Imprimir"), QStyle::SP_BrowserReload, mrImprimir);
    if (aceptar) {
        aceptar_ = boton(QStringLiteral("&Aceptar"), QStyle::SP_DialogYesButton, mrAceptar);
        // Aceptar is the default button when it exists; otherwise Cancelar takes that role below.
        aceptar_->setDefault(true);
        aceptar_->setAutoDefault(true);
    }
    // A form that is not editable reads "Cerrar", but the result is still mrCancelar.
    cancelar_ = boton(editable ? QStringLiteral("&Cancelar") : QStringLiteral("&Cerrar"),
                      QStyle::SP_DialogCancelButton, mrCancelar);
    if (!aceptar_)
        cancelar_->setDefault(true);
    // The new buttons need Disponer to get their positions.
    Disponer();
}

void TfrmPuntoModal::CrearPanelOtro(const QString& otro, bool soloLectura)
{
    panelOtro_ = new QWidget(this);
    panelOtro_->setObjectName(QStringLiteral("PanelOtro"));
    panelOtro_->setAutoFillBackground(true);
    casillaOtro_ = new QCheckBox(QStringLiteral("Escribir una opción que no se encuentra en la lista"), panelOtro_);
    casillaOtro_->setAccessibleName(casillaOtro_->text());
    editOtro_ = new QLineEdit(otro, panelOtro_);
    editOtro_->setAccessibleName(QStringLiteral("Otra opción"));
    QPalette p = editOtro_->palette();
    p.setColor(QPalette::Disabled, QPalette::Base, kDeshabilitado);
    p.setColor(QPalette::Inactive, QPalette::Mid, kMarco);
    editOtro_->setPalette(p);
    auto seguir = [this](bool marcada) {
        QFont f = casillaOtro_->font();
        f.setBold(marcada);
        casillaOtro_->setFont(f);
        editOtro_->setEnabled(marcada);
    };
    // The box starts checked only when there is prior text. setChecked does not emit clicked, so
    // seguir is called directly to bold the caption and enable the edit to match.
    casillaOtro_->setChecked(!otro.isEmpty());
    seguir(casillaOtro_->isChecked());
    // A user click also moves focus into the edit when checking, and then tells AlMarcarOtro if a
    // handler is set.
    connect(casillaOtro_, &QCheckBox::clicked, this, [this, seguir](bool marcada) {
        seguir(marcada);
        if (marcada)
            editOtro_->setFocus(Qt::OtherFocusReason);
        if (AlMarcarOtro)
            AlMarcarOtro(marcada);
    });
    // In read-only mode the whole panel is disabled, the box included.
    panelOtro_->setEnabled(!soloLectura);
    Disponer();
}

int TfrmPuntoModal::AltoPaneles() const
{
    // The height reserved at the bottom for the button panel and, when present, the "other" panel.
    return kAltoPanel + (panelOtro_ ? kAltoOtro : 0);
}

void TfrmPuntoModal::Disponer()
{
    const int ancho = width();
    const int alto = height();
    // The view's outer panel fills everything above the bottom panels. Both it and the scroll
    // container are told their size because the window may not be shown yet.
    if (QWidget* final = vista_ ? vista_->PanelFinal() : nullptr) {
        final->setGeometry(0, 0, ancho, std::max(0, alto - AltoPaneles()));
        AvisarTamano(final);
        AvisarTamano(vista_->ContenedorDesplazable());
    }
    if (panelOtro_) {
        panelOtro_->setGeometry(0, alto - AltoPaneles(), ancho, kAltoOtro);
        const int h = casillaOtro_->sizeHint().height();
        // The inner widgets sit 12 pixels in and end 11 from the right edge. The edit's top is
        // never above 20.
        casillaOtro_->setGeometry(12, 2, ancho - 23, h);
        editOtro_->setGeometry(12, std::max(20, 2 + h), ancho - 23, editOtro_->sizeHint().height());
    }
    panel_->setGeometry(0, alto - kAltoPanel, ancho, kAltoPanel);
    separador_->setGeometry(12, 0, ancho - 23, 2);
    // The buttons are right-aligned, Cancelar 10 pixels from the edge and Aceptar 11 pixels to its
    // left. For example, width 400 with 75-wide buttons puts Cancelar at 315 and Aceptar at 229.
    int izquierda = ancho - 10;
    if (cancelar_) {
        izquierda -= cancelar_->width();
        cancelar_->move(izquierda, 10);
    }
    if (aceptar_)
        aceptar_->move(izquierda - 11 - aceptar_->width(), 10);
    if (imprimir_)
        imprimir_->move(10, 10);
}

void TfrmPuntoModal::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Disponer();
}

// ------------------------------------------------------------ size and colours

void TfrmPuntoModal::PrepararTamano(const QSize& tamano)
{
    resize(tamano);
    Disponer();
}

void TfrmPuntoModal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Releases the busy mark that AjustarTamano puts on the scroll container.
    if (TScrollBoxContenedor* scroll = vista_->ContenedorDesplazable())
        scroll->SetOcupado(false);
}

void TfrmPuntoModal::AjustarTamano(bool ampliado)
{
    vista_->ContenedorDesplazable()->SetOcupado(true);
    QWidget* contenido = vista_->PanelCompuesto();
    const int borde = vista_->GrosorBorde();
    const QList<TPanelContenedor*> contenedores =
        contenido->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly);
    int fondo = 0;
    // fondo is the first pixel below the lowest direct-child container.
    for (const TPanelContenedor* c : contenedores)
        fondo = std::max(fondo, c->geometry().bottom() + 1);
    // For example, fondo 300 and border 10 give 310 plus AltoPaneles().
    int alto = fondo + 2 * borde + AltoPaneles() - 10;
    int ancho = 2 * borde;
    int anchoContenido = contenido->width();
    if (!contenedores.isEmpty()) {
        const QRect c1 = contenedores.first()->geometry();
        // The first container sets the width; a wider one further down
        // widens the window rather than being cut.
        int derecha = c1.x() + c1.width();
        for (const TPanelContenedor* c : contenedores)
            derecha = std::max(derecha, c->geometry().x() + c->width());
        // For example, a first container at x 10 that is 380 wide, with another reaching 420,
        // gives derecha 420 and ancho 420 + 20 - 10 = 430.
        ancho = derecha + 2 * borde - c1.x();
        anchoContenido = derecha;
        // When the first container starts 21 or more pixels in, the right edge of the second
        // container is added to the width as well.
        if (c1.x() >= 21) {
            if (contenedores.size() > 1)
                ancho += contenedores[1]->geometry().right() + 1;
        }
    }
    const QRect pantalla = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    // The height is capped 80 pixels short of the screen height.
    alto = std::min(alto, pantalla.height() - 80);
    // Past the screen the content scrolls, beside it rather than under it.
    const bool desplazable = contenido->height() > alto - AltoPaneles();
    if (desplazable)
        ancho += 16;
    vista_->ContenedorDesplazable()->setVerticalScrollBarPolicy(desplazable ? Qt::ScrollBarAlwaysOn
                                                                            : Qt::ScrollBarAlwaysOff);
    if (ampliado)
        ancho = static_cast<int>(std::lround(pantalla.width() / 1.3));
    setFixedSize(ancho, alto);
    // The panel took the width of the viewport the window had while it was
    // being built; left wider than the window it would scroll sideways. It
    // ends with the widest container (the viewport paints the border).
    if (!ampliado)
        contenido->resize(anchoContenido, contenido->height());
    Disponer();
    // Centres the window on the geometry of its screen.
    move(pantalla.center() - rect().center());
}

void TfrmPuntoModal::Colorear(bool fondoEstatico)
{
    const QColor base = fondoEstatico ? QApplication::palette().color(QPalette::Window)
                                      : colorFromBgr(RegistroPlantilla.ColorFondo);
    // Each channel of the base colour is divided by 1.1 and rounded, e.g. 200 gives 182, so the
    // panel darkens toward its bottom.
    const QColor fin(static_cast<int>(std::lround(base.red() / 1.1)),
                     static_cast<int>(std::lround(base.green() / 1.1)),
                     static_cast<int>(std::lround(base.blue() / 1.1)));
    TScrollBoxContenedor* scroll = vista_->ContenedorDesplazable();
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(scroll), scroll->viewport(),
                       vista_->PanelCompuesto()}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, base);
        w->setPalette(p);
    }
    if (panelOtro_) {
        QPalette p = panelOtro_->palette();
        p.setColor(QPalette::Window, fondoEstatico ? QApplication::palette().color(QPalette::Window) : base);
        panelOtro_->setPalette(p);
    }
    panel_->SetColores(base, fin);
}

// ------------------------------------------------------------ closing query

bool TfrmPuntoModal::HayCambiosSinGuardar() const
{
    // Without a source, without a dataset, or with an inactive one, there is nothing to lose.
    MemDataset* datos = fuente_ ? fuente_->dataset() : nullptr;
    if (!datos || !datos->isActive())
        return false;
    if (datos->isEditing() && datos->isModified())
        return true;
    // Typed text not yet committed by a binding of this same source also counts as a change.
    for (const FieldBinding* enlace : findChildren<FieldBinding*>()) {
        if (enlace->dataSource() == fuente_ && enlace->hasPendingInput())
            return true;
    }
    return false;
}

void TfrmPuntoModal::done(int resultado)
{
    // The flag blocks a nested done while QDialog::done is still running.
    if (cerrando_)
        return;
    // Accepting never stops the close. Any other result stays open unless the user answers Yes,
    // and the question is asked only when there are changes.
    if (resultado == mrAceptar) {
        InformarRequeridos();
    } else if (HayCambiosSinGuardar() &&
               showMessage(QStringLiteral("¿Está seguro que desea cancelar los cambios?"),
                           QStringLiteral("Confirmación"), MessageIcon::Question,
                           MessageButton::Yes | MessageButton::No) != MessageButton::Yes) {
        return;
    }
    cerrando_ = true;
    QDialog::done(resultado);
    cerrando_ = false;
}

void TfrmPuntoModal::reject()
{
    // Escape and the title-bar close both arrive here, so they pass through the same confirmation.
    done(mrCancelar);
}

void TfrmPuntoModal::InformarRequeridos()
{
    // What is being typed reaches its field first.
    QWidget* ultimo = cancelar_ ? static_cast<QWidget*>(cancelar_) : this;
    // Moving focus off the editor first lets its typed value reach its field.
    ultimo->setFocus(Qt::OtherFocusReason);
    for (FieldBinding* enlace : findChildren<FieldBinding*>()) {
        if (!enlace->hasPendingInput())
            continue;
        try {
            // Each binding with pending input is committed on its own, so one refused value does
            // not stop the rest.
            enlace->commit();
        } catch (const std::exception&) {
            // A value the field refuses stays pending; posting reports it.
        }
    }
    const TMostrarRequeridoEvento& informar = presentador_->AlMostrarRequerido();
    if (!informar)
        return;
    for (TPanelContenedor* c :
         vista_->PanelCompuesto()->findChildren<TPanelContenedor*>(Qt::FindDirectChildrenOnly)) {
        const QList<QWidget*> controles = c->Controles();
        auto* hoja = HojaDe(c->Item().get());
        // A container is skipped when it has no controls, when its first control is disabled, when
        // it has no hoja, or when Requerido is not 1.
        if (controles.isEmpty() || !controles.first()->isEnabled() || !hoja || hoja->Requerido() != 1)
            continue;
        auto* fuente = qobject_cast<DataSource*>(
            edfDBFunciones::BuscarComponente(presentador_->Modulos(), hoja->Tabla()));
        MemDataset* datos = fuente ? fuente->dataset() : nullptr;
        const Field* campo = datos && datos->isActive() ? datos->findField(hoja->Campo()) : nullptr;
        // Only an existing field that is null or holds empty text is reported.
        if (!campo || (!campo->isNull() && !campo->asString().isEmpty()))
            continue;
        // Each empty required field takes focus in turn, so focus ends on the last one. Its
        // message reads like "Debe especificar las <descripción>." for a plural feminine item.
        controles.last()->setFocus(Qt::OtherFocusReason);
        informar(presentador_->Documento().PuntoActual(), presentador_->Documento().SubPuntoActual(),
                 hoja->EventoID(), QStringLiteral("Debe especificar %1 %2.").arg(Articulo(*hoja), hoja->Descripcion()));
    }
}
