/*
 * Connects the controls of a form view's containers to data entry. Adjuntar gives each control
 * click or edit bits, installs this object as event filter and wires character counting, then
 * passes option groups, lookups and check boxes to TDependenciaValor. Focus changes anywhere in
 * the application then drive the cycle: leaving an edit control stores its row through Almacenar.
 * Entering one starts editing through IniciarEdicion, and entering a click control runs
 * ClickContenedor. Mouse presses reach the same paths through eventFilter when the focus does not
 * move.
 */
#include "TManejadorEntrada.h"

#include "TMarcasControl.h"

#include "IComponentePresentadorMVP.h"
#include "ModoAnalisis.h"
#include "TDependenciaValor.h"
#include "TPanelContenedor.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "color_bgr.h"
#include "data_source.h"
#include "date_edit.h"
#include "edfDBFunciones.h"
#include "edfModelo.h"
#include "errors.h"
#include "field_binding.h"
#include "radio_group.h"
#include "user_interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolTip>

namespace {

// What was attached to a control.
constexpr int kClick = 1;
// Bits kept in the control's marks as adjunto; a control can carry both.
constexpr int kEdicion = 2;

int Adjunto(const QObject* control)
{
    const TMarcasControl* marcas = MarcasDe(control);
    // A control without marks has nothing attached.
    return marcas ? marcas->adjunto : 0;
}

class CursorEspera {
public:
    // The destructor restores the cursor on any exit, including the exceptions that IniciarEdicion
    // and AlmacenarSinCapturar throw.
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
};

QString Articulo(const IItemPuntoHojaPropiedades& hoja)
{
    return hoja.Articulo() ? QStringLiteral("el") : QStringLiteral("la");
}

bool EsRojo(const QColor& color)
{
    // Only an exact match with (255, 0, 0) counts; any other shade of red does not.
    return color == QColor(255, 0, 0);
}

}  // namespace

TPanelContenedor* ContenedorDe(QWidget* control)
{
    // Searches from the control itself up through its parents, so the nearest container wins; null
    // when no ancestor has one.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (TPanelContenedor* contenedor = TPanelContenedor::De(w))
            return contenedor;
    }
    return nullptr;
}

TManejadorEntrada::TManejadorEntrada(TVistaFormulario* vista)
    : QObject(vista), vista_(vista), dependencia_(new TDependenciaValor(vista))
{
    // Reparented so that its lifetime follows this handler.
    dependencia_->setParent(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        // The data control of this view that holds a focused widget.
        auto controlDe = [this](QWidget* w) -> QWidget* {
            for (; w; w = w->parentWidget()) {
                TPanelContenedor* contenedor = TPanelContenedor::De(w);
                if (contenedor && contenedor->Vista() == vista_ && Clase(w) != TClaseControl::Ninguna)
                    return w;
            }
            return nullptr;
        };
        // Both ends are resolved to this view's data controls, so focus moving inside one control,
        // such as between a group's buttons, changes nothing.
        QWidget* sale = controlDe(antes);
        QWidget* entra = controlDe(ahora);
        if (sale == entra)
            return;
        if (sale && (Adjunto(sale) & kEdicion))
            Almacenar(sale);
        if (entra && (Adjunto(entra) & kEdicion))
            IniciarEdicion(entra);
        // Labels are left out here; their clicks arrive through eventFilter.
        if (entra && (Adjunto(entra) & kClick) && Clase(entra) != TClaseControl::Etiqueta)
            ClickContenedor(entra);
    });
}

// Ninguna when the control has no marks.
TClaseControl TManejadorEntrada::Clase(const QObject* control)
{
    const TMarcasControl* marcas = MarcasDe(control);
    return marcas ? marcas->clase : TClaseControl::Ninguna;
}

void TManejadorEntrada::SetClase(QObject* control, TClaseControl clase)
{
    MarcasPara(control).clase = clase;
}

void TManejadorEntrada::Adjuntar(TPanelContenedor& contenedor, bool adjuntar)
{
    QList<QWidget*> gobernantes;
    for (QWidget* control : contenedor.Controles()) {
        const TClaseControl clase = Clase(control);
        // In analysis mode nothing is governed, so no dependency pass runs.
        if (!ModoAnalisis &&
            (clase == TClaseControl::Lookup || clase == TClaseControl::Casilla || clase == TClaseControl::Opciones))
            gobernantes.append(control);
        // Bits are only ever added here; a pass with adjuntar false can still add the
        // analysis-mode click bits.
        int adjunto = Adjunto(control);
        const int antes = adjunto;
        auto* hoja = HojaDe(ItemDeControl(control));
        const bool soloLectura = hoja && hoja->SoloLectura();
        switch (clase) {
        case TClaseControl::Etiqueta:
        case TClaseControl::Celda:
        case TClaseControl::Separador:
            if (adjuntar)
                adjunto |= kClick;
            break;
        case TClaseControl::Cuadro:
        case TClaseControl::Memo:
        case TClaseControl::CuadroSeleccion:
            // Read-only boxes get no edit bit, so they never start or store an edit through this
            // handler.
            if (ModoAnalisis && adjuntar)
                adjunto |= kClick;
            else if (adjuntar && !soloLectura)
                adjunto |= kEdicion;
            break;
        case TClaseControl::Lookup:
        case TClaseControl::Casilla:
        case TClaseControl::Opciones:
        case TClaseControl::Fecha:
        case TClaseControl::Navegador:
            if (ModoAnalisis)
                adjunto |= kClick;
            else if (adjuntar)
                adjunto |= kEdicion;
            break;
        case TClaseControl::Lista:
        case TClaseControl::Grilla:
            if (ModoAnalisis)
                adjunto |= kClick;
            break;
        case TClaseControl::Boton:
            if (ModoAnalisis && adjuntar)
                adjunto |= kClick;
            break;
        case TClaseControl::Ninguna:
        case TClaseControl::Marco:
            break;
        }
        // Unchanged bits mean the filter and the connections are already in place, so repeated
        // attachment adds nothing twice.
        if (adjunto == antes)
            continue;
        MarcasPara(control).adjunto = adjunto;
        if ((adjunto & kClick) && !(antes & kClick))
            control->installEventFilter(this);
        if ((adjunto & kEdicion) && !(antes & kEdicion)) {
            // A choice clicked while its control already holds the focus
            // (the row was stored meanwhile) starts the edit as entering
            // does; otherwise the row would show the stored choice again.
            if (clase == TClaseControl::Opciones || clase == TClaseControl::Casilla ||
                clase == TClaseControl::Lookup) {
                control->installEventFilter(this);
                // The group's child buttons receive the press; eventFilter maps them back to the
                // group.
                for (QAbstractButton* opcion : control->findChildren<QAbstractButton*>())
                    opcion->installEventFilter(this);
            }
            if (auto* edit = qobject_cast<QLineEdit*>(control))
                connect(edit, &QLineEdit::textEdited, this, [this, edit] { ContarCaracteres(edit); });
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
                connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { ContarCaracteres(memo); });
        }
    }
    // The governed items follow the stored values once every handler is in place.
    for (QWidget* control : gobernantes)
        dependencia_->Adjuntar(control, adjuntar);
}

bool TManejadorEntrada::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only mouse presses on widgets are handled, and the press always goes on to the control.
    if (evento->type() != QEvent::MouseButtonPress || !objeto->isWidgetType())
        return QObject::eventFilter(objeto, evento);
    auto* control = static_cast<QWidget*>(objeto);
    if (Adjunto(control) & kClick) {
        ClickContenedor(control);
        return QObject::eventFilter(objeto, evento);
    }
    // A press on a button inside a group counts as a press on the group, which holds the marks.
    if (qobject_cast<RadioGroup*>(control->parentWidget()))
        control = control->parentWidget();
    // Starts the edit for a control clicked while already focused, where no focus change fires.
    if ((Adjunto(control) & kEdicion) && !EnEdicion(control))
        IniciarEdicion(control);
    return QObject::eventFilter(objeto, evento);
}

bool TManejadorEntrada::EnEdicion(const QWidget* control)
{
    const FieldBinding* enlace = FieldBinding::of(control);
    const DataSource* fuente = enlace ? enlace->dataSource() : nullptr;
    // Needs the whole chain of binding, source and dataset; any missing link means not editing.
    return fuente && fuente->dataset() && fuente->dataset()->isEditing();
}

bool TManejadorEntrada::Inactivo(QWidget* control) const
{
    auto* hoja = HojaDe(ItemDeControl(control));
    IComponentePresentadorMVP* presentador = vista_->Presentador();
    TScrollBoxContenedor* scroll = vista_->ContenedorDesplazable();
    // Any one of these conditions blocks both starting and storing an edit.
    return (hoja && hoja->SoloLectura()) || !scroll || scroll->Ocupado() ||
           (presentador && presentador->SinEdicionAutomatica());
}

void TManejadorEntrada::InformarError(const std::exception& error) const
{
    const auto* conMensaje = dynamic_cast<const EError*>(&error);
    showMessage(conMensaje ? conMensaje->mensaje() : QString::fromUtf8(error.what()), QStringLiteral("Error"),
                MessageIcon::Error);
}

// ------------------------------------------------------------ start edit

void TManejadorEntrada::IniciarEdicion(QWidget* control)
{
    // Starting an edit is skipped under the same conditions as storing one.
    if (Inactivo(control))
        return;
    // The missing-information painting turned it red: back to its colour.
    const QColor recordado = ColorRecordado(control);
    // Only a remembered colour that differs is put back, together with black text.
    if (recordado.isValid() && control->palette().color(QPalette::Base) != recordado) {
        QPalette p = control->palette();
        p.setColor(QPalette::Base, recordado);
        p.setColor(QPalette::Text, Qt::black);
        control->setPalette(p);
    }
    FieldBinding* enlace = FieldBinding::of(control);
    DataSource* fuente = enlace ? enlace->dataSource() : nullptr;
    if (!fuente)
        fuente = control->property("edfFuente").value<DataSource*>();
    if (!fuente || !fuente->dataset())
        return;
    CursorEspera cursor;
    MemDataset& datos = *fuente->dataset();
    try {
        // The inner block handles a failed edit; an ESilentAbort, rethrown or from the user's No,
        // passes to the outer block, which drops it silently.
        try {
            if (!datos.isActive())
                datos.open();
            datos.edit();
        } catch (const ESilentAbort&) {
            throw;
        } catch (const std::exception&) {
            // The user may retry by forcing a reload; answering No cancels without another
            // message.
            if (showMessage(QStringLiteral("No se pudo iniciar la modificación de la información porque la misma "
                                           "no fue cargada.\r\n\r\n¿Desea forzar la obtención de la información "
                                           "para intentar modificarla?"),
                            QStringLiteral("Atención"), MessageIcon::Warning,
                            MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
                throw ESilentAbort();
            // A failure here too reaches the outer handler, which shows the error.
            datos.open();
            datos.edit();
            showMessage(QStringLiteral("La obtención de la información ha sido lograda exitosamente. Puede usted "
                                       "proceder en forma normal."),
                        QStringLiteral("Información"), MessageIcon::Information);
        }
    } catch (const ESilentAbort&) {
    } catch (const std::exception& error) {
        InformarError(error);
    }
}

// ------------------------------------------------------------ store

void TManejadorEntrada::Almacenar(QWidget* control)
{
    try {
        // Errors are reported here; ESilentAbort ends the store without another message.
        AlmacenarSinCapturar(control);
    } catch (const ESilentAbort&) {
    } catch (const std::exception& error) {
        InformarError(error);
    }
}

void TManejadorEntrada::AlmacenarSinCapturar(QWidget* control)
{
    if (Inactivo(control))
        return;
    FieldBinding* enlace = FieldBinding::of(control);
    if (auto* fecha = qobject_cast<NullableDateEdit*>(control); fecha && enlace) {
        Field* campo = enlace->field();
        // An empty date, or a null field behind it, is set to today's date and reported through
        // userChanged before the commit below.
        if (fecha->isEmpty() || (campo && campo->isNull())) {
            fecha->setDate(QDate::currentDate());
            enlace->userChanged();
        }
    }
    DataSource* fuente = enlace ? enlace->dataSource() : nullptr;
    if (!fuente)
        fuente = control->property("edfFuente").value<DataSource*>();
    if (!fuente || !fuente->dataset())
        return;
    TPanelContenedor* contenedor = ContenedorDe(control);
    CursorEspera cursor;
    // Clears TransaccionPendiente on every way out, throws included, so a transaction request
    // lasts only for this store.
    struct LimpiarPendiente {
        TPanelContenedor* c;
        ~LimpiarPendiente()
        {
            if (c)
                c->TransaccionPendiente = false;
        }
    } limpiar{contenedor};

    const QString mensajeNumerico = QStringLiteral(
        "El valor que está intentando ingresar no es válido. Por favor verifique el tipo de información "
        "ingresada.");
    try {
        // An EDatabaseError from the commit becomes the invalid-value message and a silent abort.
        if (enlace)
            enlace->commit();
    } catch (const EDatabaseError&) {
        showMessage(mensajeNumerico, QStringLiteral("Información"), MessageIcon::Information);
        throw ESilentAbort();
    }
    MemDataset& datos = *fuente->dataset();
    // Nothing is stored unless the dataset is editing and has changes.
    if (!datos.isEditing() || !datos.isModified())
        return;

    auto* hoja = HojaDe(ItemDeControl(control));
    // When Requerido() is 3, a null or empty field blocks the store; e.g. with Articulo() false
    // and the description "fecha" the message reads "Debe especificar la fecha."
    if (hoja && hoja->Requerido() == 3) {
        Field* campo = datos.findField(hoja->Campo());
        if (campo && (campo->isNull() || campo->asString().isEmpty())) {
            showMessage(QStringLiteral("Debe especificar %1 %2.").arg(Articulo(*hoja), hoja->Descripcion()),
                        QStringLiteral("Información"), MessageIcon::Information);
            // Deferred to the event loop so that the focus returns after the current focus change
            // has finished.
            QTimer::singleShot(0, control, [control] { control->setFocus(Qt::OtherFocusReason); });
            throw ESilentAbort();
        }
    }
    const IComponentePresentadorMVP* presentador = vista_->Presentador();
    const edfDBFunciones::TModulos modulos = presentador ? const_cast<IComponentePresentadorMVP*>(presentador)->Modulos()
                                                         : edfDBFunciones::TModulos{};
    const bool transaccion = contenedor && contenedor->TransaccionPendiente;
    // The transaction is opened only when the container's TransaccionPendiente asks for one, and
    // it is named after the source.
    if (transaccion)
        edfDBFunciones::IniciarTransaccion(modulos, {fuente->objectName()});
    try {
        if (datos.isEditing())
            datos.post();
    } catch (const EDatabaseError& error) {
        // EnxDatabaseError is passed on for Almacenar to show; any other database error gets the
        // generic invalid-value message.
        if (dynamic_cast<const EnxDatabaseError*>(&error))
            throw;
        showMessage(mensajeNumerico, QStringLiteral("Información"), MessageIcon::Information);
        throw ESilentAbort();
    }
    // Reached only after post succeeded.
    if (transaccion)
        edfDBFunciones::AceptarTransaccion(modulos, {fuente->objectName()});
}

// ------------------------------------------------------------ character count

void TManejadorEntrada::ContarCaracteres(QWidget* control)
{
    FieldBinding* enlace = FieldBinding::of(control);
    // Skipped while this handler truncates a memo, whose setPlainText would call back here, and
    // while the binding reports isShowing.
    if (cortando_ || (enlace && enlace->isShowing()))
        return;
    const QColor recordado = ColorRecordado(control);
    QPalette p = control->palette();
    if (EsRojo(p.color(QPalette::Base)) && recordado.isValid()) {
        p.setColor(QPalette::Base, recordado);
        p.setColor(QPalette::Text, Qt::black);
        control->setPalette(p);
    }
    auto* memo = qobject_cast<QPlainTextEdit*>(control);
    auto* edit = qobject_cast<QLineEdit*>(control);
    const QString texto = memo ? memo->toPlainText() : edit ? edit->text() : QString();
    Field* campo = enlace ? enlace->field() : nullptr;
    // E.g. a field of size 50 holding 12 characters shows "Caracteres restantes: 38 de 50" just
    // below the control.
    if (!ModoAnalisis && campo && campo->type() == FieldType::Text && campo->size() > 0) {
        const QString sugerencia = QStringLiteral("Caracteres restantes: %1 de %2")
                                       .arg(campo->size() - texto.size())
                                       .arg(campo->size());
        control->setToolTip(sugerencia);
        if (control->isVisible())
            QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), sugerencia, control);
    }
    // Only memos are cut back: text beyond the field size is dropped, and AlModificar is not
    // raised for it.
    if (memo && campo && campo->size() > 0 && texto.size() > campo->size()) {
        showMessage(QStringLiteral("Se ha excedido la cantidad máxima de caracteres disponibles para este cuadro. "
                                   "Por favor resuma el texto ingresado."),
                    QStringLiteral("Información"), MessageIcon::Information);
        cortando_ = true;
        memo->setPlainText(texto.left(campo->size()));
        memo->moveCursor(QTextCursor::End);
        cortando_ = false;
        return;
    }
    if (vista_->Notificaciones().AlModificar)
        vista_->Notificaciones().AlModificar(control);
}

// ------------------------------------------------------------ container click

void TManejadorEntrada::ClickContenedor(QWidget* control)
{
    TPanelContenedor* contenedor = ContenedorDe(control);
    if (!contenedor)
        return;
    QWidget* widget = contenedor->Widget();
    // In analysis mode a highlighted container also takes the focus.
    if (contenedor->Resaltar() && ModoAnalisis && widget && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocus();
    contenedor->Click();
    IComponentePresentadorMVP* presentador = vista_->Presentador();
    // In analysis mode with a current point selected, the click goes no further.
    if (ModoAnalisis && presentador && presentador->PuntoActual() != -1)
        return;
    auto* etiqueta = qobject_cast<QLabel*>(control);
    // A label whose cursor is not an arrow opens its title sheet's point modally, or point 0 when
    // the item is not a title.
    if (etiqueta && etiqueta->cursor().shape() != Qt::ArrowCursor && presentador) {
        auto* titulo = dynamic_cast<IHojaTituloPropiedades*>(ItemDeControl(control));
        try {
            presentador->AbrirPuntoModal(titulo ? titulo->Punto() : 0, nullptr, 0, false, false, false, false);
        } catch (const ESilentAbort&) {
        } catch (const std::exception& error) {
            InformarError(error);
        }
    }
}
