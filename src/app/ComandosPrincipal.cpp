// What each command of the main window does: the record flows, the
// generation, optimisation, options, help and about windows, the e-mail of
// the record and the conversion wizard.

#include "frmPrincipal.h"

#include "AccionesPrincipal.h"
#include "AreaFicha.h"
#include "ArchivosInstalacion.h"
#include "ConfiguracionSistema.h"
#include "FControlador.h"
#include "FlujosFicha.h"
#include "IComponentePresentadorMVP.h"
#include "ImprimirFicha.h"
#include "InformacionRequerida.h"
#include "ManejadorExcepciones.h"
#include "dmQuillane.h"
#include "frmAcercaDe.h"
#include "frmAsistenteConvertirFicha.h"
#include "frmAyuda.h"
#include "frmAyudaRapida.h"
#include "frmGeneracion.h"
#include "frmOpciones.h"
#include "frmOptimizacion.h"
#include "user_interaction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalBlocker>
#include <QStatusBar>

namespace {

// Passed by AcercaDe to the about window as the credits text, beside the title and the system
// version.
const QString kCreditos =
    QStringLiteral("Interfaz construida con Qt. Base de datos SQLite. Archivos ZIP con libzip.");

// The open dialog of ConvertirFichaTDB for the old record format; mustExist limits the choice to a
// file that is already there.
FileDialogRequest dialogoAbrirTDB()
{
    FileDialogRequest dialogo;
    dialogo.kind = FileDialogRequest::Kind::Open;
    dialogo.title = QStringLiteral("Abrir ficha anterior");
    dialogo.filter = QStringLiteral("Quillane anteriores|*.tdb|Todos los archivos|*.*");
    dialogo.defaultSuffix = QStringLiteral("tdb");
    dialogo.mustExist = true;
    return dialogo;
}

}  // namespace

// Every menu command passes through here. EjecutarComando runs it; the loop then ends only when
// MostrarOcupado(false) has brought ocupados_ down to zero. For example, a command that failed
// after two MostrarOcupado(true) calls leaves 2, and two calls restore the status and cursor.
// MostrarModo refreshes the band, because the command may have opened, generated or closed a
// record.
void TfrmPrincipal::ejecutar(const std::function<void()>& comando)
{
    EjecutarComando(comando);
    // The status and the cursor are back whatever happened.
    while (ocupados_ > 0)
        MostrarOcupado(false);
    MostrarModo();
}

// Ties the action found by that name to a member method. Each trigger runs the method through
// ejecutar, so it gets the busy reset and the band refresh.
void TfrmPrincipal::comando(const char* accion, void (TfrmPrincipal::*metodo)())
{
    connect(Accion(QString::fromLatin1(accion)), &QAction::triggered, this,
            [this, metodo] { ejecutar([this, metodo] { (this->*metodo)(); }); });
}

// Called once: a second call would connect every action again and run each command twice per
// trigger.
void TfrmPrincipal::conectarComandos()
{
    comando("actNuevaBlanco", &TfrmPrincipal::NuevaBlanco);
    comando("actAbrir", &TfrmPrincipal::Abrir);
    comando("actGenerar", &TfrmPrincipal::Generar);
    comando("actGuardar", &TfrmPrincipal::Guardar);
    comando("actCerrar", &TfrmPrincipal::Cerrar);
    comando("actImportarFichaGenerada", &TfrmPrincipal::ImportarFichaGenerada);
    comando("actEnviarCorreo", &TfrmPrincipal::EnviarCorreo);
    comando("actSalir", &TfrmPrincipal::Salir);
    comando("actArbol", &TfrmPrincipal::VerArbol);
    comando("actBarraEstado", &TfrmPrincipal::VerBarraEstado);
    comando("actInformacionRequerida", &TfrmPrincipal::InformacionRequerida);
    comando("actImprimirFicha", &TfrmPrincipal::Imprimir);
    comando("actAumentarFuente", &TfrmPrincipal::AumentarFuente);
    comando("actReducirFuente", &TfrmPrincipal::ReducirFuente);
    comando("actConvertirFichaTDB", &TfrmPrincipal::ConvertirFichaTDB);
    comando("actComprimirFicha", &TfrmPrincipal::ComprimirFicha);
    comando("actOpciones", &TfrmPrincipal::Opciones);
    comando("actContenidos", &TfrmPrincipal::Contenidos);
    comando("actAcercaDe", &TfrmPrincipal::AcercaDe);

    // The edit commands act on the focused control of the form.
    const std::pair<const char*, void (IComponentePresentadorMVP::*)()> edicion[] = {
        {"actDeshacer", &IComponentePresentadorMVP::Deshacer},
        {"actCortar", &IComponentePresentadorMVP::Cortar},
        {"actCopiar", &IComponentePresentadorMVP::Copiar},
        {"actPegar", &IComponentePresentadorMVP::Pegar},
        {"actEliminar", &IComponentePresentadorMVP::Eliminar},
        {"actSeleccionarTodo", &IComponentePresentadorMVP::SeleccionarTodo},
    };
    // These go straight to EjecutarComando, not through ejecutar: an edit does not change which
    // record is open, so the band is not refreshed.
    for (const auto& [accion, metodo] : edicion) {
        connect(Accion(QString::fromLatin1(accion)), &QAction::triggered, this, [this, metodo] {
            EjecutarComando([this, metodo] {
                // When no form has been built there is no presenter, and the command does nothing.
                if (IComponentePresentadorMVP* presentador = area_->Presentador())
                    (presentador->*metodo)();
            });
        });
    }
}

// The hooks handed to generation. Before the record's tables are replaced, the status is cleared
// and the area deactivated so that no control keeps a pending edit. Afterwards the area is
// reactivated. AntesDeGenerar lets the required-information panel confirm or stop the generation.
TEnlaceFormulario TfrmPrincipal::enlaceFormulario()
{
    TEnlaceFormulario enlace;
    enlace.Desactivar = [this] {
        MostrarEstado(QString());
        area_->Desactivar();
    };
    enlace.Reactivar = [this] { area_->Reactivar(); };
    enlace.AntesDeGenerar = [this] { return requeridos_->ConfirmarGeneracion(); };
    return enlace;
}

// The wizard gets the same deactivate and reopen pair as generation, and may also end the program
// through Terminar.
TEnlacesAsistente TfrmPrincipal::enlacesAsistente()
{
    TEnlacesAsistente enlaces;
    enlaces.EstadoYDesactivar = [this] {
        MostrarEstado(QString());
        area_->Desactivar();
    };
    enlaces.Reabrir = [this] { area_->Reactivar(); };
    enlaces.TerminarPrograma = [this] { Terminar(); };
    return enlaces;
}

void TfrmPrincipal::NuevaBlanco()
{
    flujos_.NuevaFicha();
}

void TfrmPrincipal::Abrir()
{
    flujos_.Abrir();
}

void TfrmPrincipal::Generar()
{
    GenerarFicha(modulo_, enlaceFormulario(), this);
}

void TfrmPrincipal::Guardar()
{
    flujos_.Guardar();
}

void TfrmPrincipal::Cerrar()
{
    flujos_.Cerrar();
}

void TfrmPrincipal::ImportarFichaGenerada()
{
    flujos_.Importar();
}

void TfrmPrincipal::EnviarCorreo()
{
    // The mail program reads the attachment after xdg-email has returned:
    // the file stays until the working folder goes at the end of the run.
    const QString archivo = cfRutaTemporal() + QStringLiteral("Quillane.ql06");
    // The working folder is made first, so that both the remove and the generation find it.
    QDir().mkpath(cfRutaTemporal());
    // A file left by an earlier send in this run stays until the end, so it is dropped before the
    // new generation writes it.
    QFile::remove(archivo);
    // A generation that was cancelled or failed sends nothing.
    if (!MostrarGeneracion(modulo_, archivo, enlaceFormulario(), this))
        return;
    archivoCorreo_ = archivo;
    MailRequest mensaje;
    mensaje.subject = QStringLiteral("Quillane");
    mensaje.attachments = {archivo};
    // When no mail program opens, the user is given the file's path, since the file exists until
    // Quillane closes.
    if (!userInteraction().sendMail(mensaje)) {
        showMessage(QStringLiteral("No se pudo abrir el programa de correo electrónico. La ficha se generó en el "
                                   "archivo %1; puede adjuntarla a un mensaje manualmente hasta que cierre "
                                   "Quillane.")
                        .arg(QDir::toNativeSeparators(archivo)),
                    QStringLiteral("Información"), MessageIcon::Information);
    }
}

void TfrmPrincipal::Salir()
{
    close();
}

void TfrmPrincipal::VerArbol()
{
    area_->MostrarExplorador(Accion(QStringLiteral("actArbol"))->isChecked());
}

void TfrmPrincipal::VerBarraEstado()
{
    statusBar()->setVisible(Accion(QStringLiteral("actBarraEstado"))->isChecked());
}

void TfrmPrincipal::InformacionRequerida()
{
    QAction* accion = Accion(QStringLiteral("actInformacionRequerida"));
    const bool marcado = accion->isChecked();
    TRegistroDepuracion::instancia().agregar(
        QStringLiteral("frmPrincipal.actInformacionRequeridaExecute: Mostrando el formulario en modo requeridos: ") +
        (marcado ? QStringLiteral("True") : QStringLiteral("False")));
    // SetMarcado runs the analysis and may throw. The exception is rethrown after the action is
    // corrected, so ejecutar still sees it.
    try {
        requeridos_->SetMarcado(marcado);
    } catch (...) {
        // The command stays as the analysis left it (unchecked on failure).
        const QSignalBlocker sinAviso(accion);
        accion->setChecked(requeridos_->Marcado());
        throw;
    }
}

void TfrmPrincipal::Imprimir()
{
    ImprimirFicha(this, modulo_);
}

void TfrmPrincipal::ConvertirFichaTDB()
{
    // The tip comes before the file dialog, so the user knows what the dialog is for.
    MostrarAyudaRapida(
        QStringLiteral("Convertir al nuevo formato"),
        QStringLiteral("Usted ha decidido convertir una ficha generada con la versión anterior de Quillane al nuevo "
                       "formato.\r\n\r\nA continuación se mostrará un cuadro de diálogo en donde deberá seleccionar "
                       "el archivo que desea convertir.\r\n\r\nUna vez elegida la ficha y presionado el botón "
                       "Aceptar, se iniciará el Asistente correspondiente para convertirla con la menor pérdida de "
                       "información posible."),
        QStringLiteral("ConvertirFicha"), this);
    const QString archivo = userInteraction().fileDialog(dialogoAbrirTDB());
    // An empty name, as when the dialog is cancelled, starts no wizard.
    if (!archivo.isEmpty())
        EjecutarAsistenteArchivo(archivo);
}

void TfrmPrincipal::EjecutarAsistenteArchivo(const QString& archivo)
{
    ::EjecutarAsistenteArchivo(modulo_, archivo, enlacesAsistente(), this);
}

void TfrmPrincipal::EjecutarAsistentePrimerUso()
{
    // Called from the first paint rather than from an action, so it is wrapped in ejecutar by hand
    // to get the same busy reset and band refresh as a command.
    ejecutar([this] { ::EjecutarAsistente(modulo_, enlacesAsistente(), this); });
}

void TfrmPrincipal::ComprimirFicha()
{
    MostrarOptimizacion(this);
}

void TfrmPrincipal::Opciones()
{
    // The look is applied again also when the window failed.
    struct Reaplicar {
        // The destructor runs both on a normal return and while an exception from MostrarOpciones
        // unwinds, so the look is always applied again.
        TfrmPrincipal* ventana;
        ~Reaplicar() { ventana->AplicarAspecto(); }
    } reaplicar{this};
    MostrarOpciones(this);
}

void TfrmPrincipal::Contenidos()
{
    // The help window is made on first use as a child of the main window. Later calls only show it
    // again and bring it to the front.
    if (!ayuda_)
        ayuda_ = new TfrmAyuda(cfRutaAplicacion() + ArchivosInstalacion::Ayuda, this);
    ayuda_->show();
    ayuda_->raise();
    ayuda_->activateWindow();
}

TfrmAyuda* TfrmPrincipal::Ayuda() const
{
    return ayuda_;
}

void TfrmPrincipal::AcercaDe()
{
    MostrarAcercaDe(kTitulo, cfVersionSistema(), kCreditos, this);
}
