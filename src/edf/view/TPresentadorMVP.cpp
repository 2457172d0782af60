/*
 * Carries the presenter's work: keeping the view attached as an observer of the model root,
 * creating or opening a definition through the EDF document, reading a point into the model so the
 * view rebuilds, scrolling to a point, saving, enabling the form and sending the main window's
 * edit commands to the focused text control. SetVista keeps the observer link right whenever the
 * view or model changes. RelevarEtapa turns the view's numbered build stages into open-operation
 * notices. AbrirPunto fixes an order: clear the model root quietly, analyse the document, empty
 * the panel, then show the point.
 */
#include "TPresentadorMVP.h"

#include "FControlador.h"
#include "TManejadorEntrada.h"
#include "TPanelContenedor.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "Windows1252.h"
#include "edfModelo.h"
#include "errors.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

namespace {

// File-scope, so every presenter shares one current button; the QPointer reads null once that
// widget is destroyed.
QPointer<QWidget> botonActual;

// Override cursors stack, so each constructor's wait cursor is undone by its own destructor, also
// when an exception leaves the scope.
class CursorEspera {
public:
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

// ------------------------------------------------------------ TPresentadorMVP

IVistaFormulario* TPresentadorMVP::Vista() const
{
    return vista_.get();
}

void TPresentadorMVP::SetVista(std::shared_ptr<TVistaFormulario> vista)
{
    // The old view is detached before it is replaced, so the model never notifies a view this
    // presenter no longer holds.
    if (vista_ && modelo_)
        modelo_->Sujeto().Separar(vista_.get());
    vista_ = std::move(vista);
    if (vista_ && modelo_)
        modelo_->Sujeto().Adjuntar(vista_.get());
}

// ------------------------------------------------------------ construction

TComponentePresentadorMVP::TComponentePresentadorMVP(std::shared_ptr<TItemPuntoCompuesto> modelo,
                                                     std::shared_ptr<TVistaFormulario> vista)
{
    // Model first: SetVista attaches the view only when a model is already set.
    SetModelo(std::move(modelo));
    SetVista(std::move(vista));
}

TComponentePresentadorMVP::~TComponentePresentadorMVP()
{
    // Clears the view's back pointer and the stage callback that captures this. The view is shared
    // and may outlive the presenter, so neither may reach it after destruction.
    SoltarVista();
    if (vista_ && modelo_)
        modelo_->Sujeto().Separar(vista_.get());
}

void TComponentePresentadorMVP::SetModelo(std::shared_ptr<TItemPuntoCompuesto> modelo)
{
    TPresentadorMVP::SetModelo(std::move(modelo));
    // The document reads points into this same model root.
    documento_.SetModelo(modelo_);
}

void TComponentePresentadorMVP::SetVista(std::shared_ptr<TVistaFormulario> vista)
{
    // The old view's stage callback captures this and is cleared so that view stops relaying to
    // this presenter.
    if (vista_)
        vista_->Notificaciones().AlEtapaConstruccion = nullptr;
    TPresentadorMVP::SetVista(std::move(vista));
    if (!vista_)
        return;
    vista_->SetPresentador(this);
    vista_->Notificaciones().AlEtapaConstruccion = [this](int etapa) { RelevarEtapa(etapa); };
}

void TComponentePresentadorMVP::RelevarEtapa(int etapa)
{
    if (!alAbrirPunto_)
        return;
    // Stage number to operation: 0 fcoInicializar, 1 fcoLimpiarSistema, 2 fcoGenerarVista, 3
    // fcoFinalizar. CrearFormulario raises 0, 2 and 3. Numbers outside 0..3 are ignored.
    static const TAbrirOperacion operaciones[] = {TAbrirOperacion::fcoInicializar, TAbrirOperacion::fcoLimpiarSistema,
                                                  TAbrirOperacion::fcoGenerarVista, TAbrirOperacion::fcoFinalizar};
    if (etapa >= 0 && etapa <= 3)
        alAbrirPunto_(documento_.PuntoActual(), operaciones[etapa]);
}

void TComponentePresentadorMVP::Avisar(int punto, TAbrirOperacion operacion)
{
    if (alAbrirPunto_)
        alAbrirPunto_(punto, operacion);
}

// ------------------------------------------------------------ definitions

void TComponentePresentadorMVP::DefinicionNueva()
{
    // Borrar removes the temporary file on every exit from this method, a throw included, so it
    // lasts only until Cargar has read it.
    const QString ruta = cfRutaDatos() + QStringLiteral("$tmp_edform32xml.00fb");
    struct Borrar {
        QString ruta;
        ~Borrar() { QFile::remove(ruta); }
    } borrar{ruta};
    {
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EEDFError(QStringLiteral("No se pudo crear la definición nueva."), 0,
                            QStringLiteral("edfClasses.TComponentePresentadorMVP.DefinicionNueva"));
        // The smallest definition: one Ficha holding one visible Punto, joined with CRLF and
        // written as Windows-1252 text.
        const QStringList lineas = {
            QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
            QStringLiteral("<Ficha Nombre=\"Sin título\" Resumen=\"Ficha sin título\" Titulo=\"ST\" "
                           "Detalle=\"Ficha sin título\">"),
            QStringLiteral("<Punto Nombre=\"1\" Resumen=\"Punto 1\" Titulo=\"Punto 1\" Detalle=\"Punto Nro. 1\" "
                           "Visible=\"1\">"),
            QStringLiteral("</Punto>"),
            QStringLiteral("</Ficha>")};
        archivo.write(Windows1252::Codificar(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    // The inner block has already closed the file, so Cargar reads it fully written.
    documento_.SetArchivo(ruta);
    documento_.Cargar();
}

void TComponentePresentadorMVP::AbrirDefinicion(const QString& ruta)
{
    documento_.SetArchivo(ruta);
    documento_.Cargar();
}

void TComponentePresentadorMVP::AgregarPunto()
{
    documento_.AgregarPunto(std::make_shared<TPunto>());
}

// ------------------------------------------------------------ points

void TComponentePresentadorMVP::AbrirPunto(int punto, int subPunto)
{
    // Terminar calls alTerminarApertura_ on every exit, so listeners hear the end even when
    // loading throws.
    struct Terminar {
        TComponentePresentadorMVP* p;
        ~Terminar()
        {
            if (p->alTerminarApertura_)
                p->alTerminarApertura_(p);
        }
    } terminar{this};
    CursorEspera cursor;
    Avisar(punto, TAbrirOperacion::fcoLimpiarSistema);
    // Only the first child of the root is removed.
    if (modelo_ && modelo_->CantidadHijos() > 0) {
        // Taken out quietly: the build that follows shows the new content.
        TBloqueCambios cambios(modelo_->Sujeto());
        modelo_->Quitar(modelo_->Hijo(0));
    }
    Avisar(punto, TAbrirOperacion::fcoLeerPropiedades);
    documento_.Analizar();
    // Listeners hear fcoLimpiarSistema twice, once before and once after the analysis.
    Avisar(punto, TAbrirOperacion::fcoLimpiarSistema);
    if (vista_)
        vista_->VaciarPanel();
    Avisar(punto, TAbrirOperacion::fcoCrearCompuesto);
    documento_.MostrarPunto(punto, subPunto);
}

void TComponentePresentadorMVP::IrAPunto(int punto, int subPunto)
{
    // A point index at or past the count is ignored. -1 scrolls to the top. Other negative values
    // lock and unlock updates but do not scroll.
    if (!vista_ || punto >= CantidadPuntos())
        return;
    QWidget* panel = vista_->PanelFinal();
    // Updates are turned back on only if they were on before, so a panel already locked by a
    // caller stays locked.
    const bool actualizaciones = panel && panel->updatesEnabled();
    if (actualizaciones)
        panel->setUpdatesEnabled(false);
    {
        CursorEspera cursor;
        QScrollBar* barra = vista_->ContenedorDesplazable()->verticalScrollBar();
        if (punto == -1) {
            barra->setValue(0);
        } else if (punto >= 0) {
            std::shared_ptr<TPunto> destino = documento_.Puntos(punto);
            if (destino && subPunto != -1)
                destino = destino->SubPunto(subPunto);
            if (destino) {
                // The registry is keyed by item line; the control sought is the one registered
                // under the line after the point's start.
                QObject* control = vista_->ControlesRegistrados().Buscar(destino->Inicio() + 1);
                if (control) {
                    barra->setValue(0);
                    barra->setValue(GeometriaRegistrada(control).y());
                }
            }
        }
    }
    if (panel && actualizaciones)
        panel->setUpdatesEnabled(true);
}

int TComponentePresentadorMVP::Guardar()
{
    // Returns 0 without saving when no point is current. Otherwise it saves, analyses again and
    // returns 1.
    if (documento_.PuntoActual() == -1)
        return 0;
    documento_.Guardar();
    documento_.Analizar();
    return 1;
}

void TComponentePresentadorMVP::GuardarComo(const QString& ruta)
{
    const int punto = documento_.PuntoActual();
    documento_.SetArchivo(ruta);
    // Guardar runs with no current point. The point is then restored before GuardarTodo.
    documento_.SetPuntoActual(-1);
    documento_.Guardar();
    documento_.SetPuntoActual(punto);
    documento_.GuardarTodo();
}

// ------------------------------------------------------------ state

void TComponentePresentadorMVP::SetProgreso(QProgressBar* barra)
{
    // Being a QPointer, the field reads null once the bar is destroyed.
    progreso_ = barra;
    if (progreso_)
        progreso_->setValue(0);
}

QWidget* TComponentePresentadorMVP::BotonActual() const
{
    return botonActual;
}

void TComponentePresentadorMVP::SetBotonActual(QWidget* boton)
{
    botonActual = boton;
}

void TComponentePresentadorMVP::Limpiar()
{
    // Skips Limpiar(true) on a root with no children.
    if (modelo_ && modelo_->CantidadHijos() > 0)
        modelo_->Limpiar(true);
}

void TComponentePresentadorMVP::RefrescarVista(int modo)
{
    if (!modelo_)
        return;
    CursorEspera cursor;
    // Modes 1 and 3 rebuild the view directly in that mode, and do nothing when there is no view.
    // Every other mode notifies the observers instead, and the view's Actualizar builds in mode 0.
    if ((modo == 1 || modo == 3) && vista_)
        vista_->CrearFormulario(modelo_, modo);
    else if (modo != 1 && modo != 3)
        modelo_->Sujeto().Notificar();
}

void TComponentePresentadorMVP::Habilitar()
{
    // Not while the scroll container is busy, which CrearFormulario sets during a build.
    if (!vista_ || Ocupado())
        return;
    vista_->HabilitarControles(true);
    vista_->ActualizarControles();
}

void TComponentePresentadorMVP::Deshabilitar()
{
    if (vista_)
        vista_->HabilitarControles(false);
}

bool TComponentePresentadorMVP::Ocupado() const
{
    return vista_ && vista_->ContenedorDesplazable() && vista_->ContenedorDesplazable()->Ocupado();
}

void TComponentePresentadorMVP::SoltarVista()
{
    if (vista_) {
        vista_->SetPresentador(nullptr);
        vista_->Notificaciones().AlEtapaConstruccion = nullptr;
    }
}

// ------------------------------------------------------------ editing commands

QWidget* TComponentePresentadorMVP::ControlActivo() const
{
    QWidget* formulario = vista_ ? vista_->Formulario() : nullptr;
    QWidget* foco = QApplication::focusWidget();
    // The focused widget counts only when it lies inside the view's form.
    if (!formulario || !foco || !formulario->isAncestorOf(foco))
        return nullptr;
    return foco;
}

namespace {

// The standard edit operation on whatever text control has the focus.
template <class L, class P>
void EnControlDeTexto(QWidget* control, L enLinea, P enMemo)
{
    // An editable combo box is handled through its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        control = combo->lineEdit();
    if (auto* linea = qobject_cast<QLineEdit*>(control))
        enLinea(*linea);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        enMemo(*memo);
}

}  // namespace

void TComponentePresentadorMVP::Deshacer()
{
    EnControlDeTexto(ControlActivo(), [](QLineEdit& l) { l.undo(); }, [](QPlainTextEdit& m) { m.undo(); });
}

void TComponentePresentadorMVP::Cortar()
{
    EnControlDeTexto(ControlActivo(), [](QLineEdit& l) { l.cut(); }, [](QPlainTextEdit& m) { m.cut(); });
}

void TComponentePresentadorMVP::Copiar()
{
    EnControlDeTexto(ControlActivo(), [](QLineEdit& l) { l.copy(); }, [](QPlainTextEdit& m) { m.copy(); });
}

void TComponentePresentadorMVP::Pegar()
{
    EnControlDeTexto(ControlActivo(), [](QLineEdit& l) { l.paste(); }, [](QPlainTextEdit& m) { m.paste(); });
}

void TComponentePresentadorMVP::Eliminar()
{
    // Clears the selection only, as the standard clear message does.
    EnControlDeTexto(
        ControlActivo(),
        [](QLineEdit& l) {
            // QLineEdit::del removes the character after the cursor when nothing is selected, so
            // it runs only with a selection.
            if (l.hasSelectedText() && !l.isReadOnly())
                l.del();
        },
        [](QPlainTextEdit& m) {
            if (!m.isReadOnly())
                m.textCursor().removeSelectedText();
        });
}

void TComponentePresentadorMVP::SeleccionarTodo()
{
    QWidget* control = ControlActivo();
    const TClaseControl clase = TManejadorEntrada::Clase(control);
    // Select-all applies only to the Cuadro, Memo and CuadroSeleccion control classes.
    if (clase != TClaseControl::Cuadro && clase != TClaseControl::Memo && clase != TClaseControl::CuadroSeleccion)
        return;
    EnControlDeTexto(control, [](QLineEdit& l) { l.selectAll(); }, [](QPlainTextEdit& m) { m.selectAll(); });
}
