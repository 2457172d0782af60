/*
 * Carries out the record flows of the main window: opening a record file into a working folder
 * under "Temporales", recovering such a folder after a run ended without closing, saving, closing
 * back to the system record, confirming exit, replacing the system record with the blank one, and
 * importing a file over the system record while keeping a backup. TFlujosFicha drives one data
 * module and keeps ficha_, the open-record state, whose Modo decides which flows may run. Every
 * flow that disconnects the module either captures the module's state first and restores it on
 * failure, or reconnects a folder before rethrowing, so a failure brings back a record on screen.
 * Failures the user must hear about are shown here and then raised as ESilentAbort. A
 * TOperacionEnCurso spans each flow, so the busy cursor and status text end with "Listo".
 */
#include "FlujosFicha.h"

#include "ArchivosInstalacion.h"
#include "FCheckSum.h"
#include "FContenedor.h"
#include "FControlador.h"
#include "MensajesFicha.h"
#include "dmQuillane.h"
#include "atomic_file.h"
#include "errors.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Message E1 is used when a file cannot be extracted or checked, and for any import failure before
// the swap. Message E2 is used when the extracted folder cannot be connected.
const QString& kErrorArchivoInvalido = kMensajeFichaInvalida;
const QString& kErrorArchivoDaniado = kMensajeFichaDaniada;

// The backup lives in the data folder under this fixed name, which is the name the import tip
// shows the user. Each import overwrites the previous backup.
const QString kArchivoRespaldo = QStringLiteral("Ficha del Sistema-Backup.ql06");

void registrar(const char* operacion, const QString& texto)
{
    cfRegistrar(QStringLiteral("TFlujosFicha.%1: %2").arg(QLatin1String(operacion), texto));
}

// Text for the debug log. An EError gives its own message; any other exception gives what(), read
// in the local 8-bit encoding.
QString motivo(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const EError*>(&e))
        return error->mensaje();
    return QString::fromLocal8Bit(e.what());
}

void mostrarError(const QString& texto)
{
    showMessage(texto, QStringLiteral("Error"), MessageIcon::Error);
}

QString nombreDe(const QString& archivo)
{
    return QFileInfo(archivo).fileName();
}

QString carpetaSistema()
{
    return cfRutaDatos() + ArchivosInstalacion::FichaDelSistema;
}

// A folder beside the system record that receives an imported record; after
// the swap it holds the previous one. It goes when the import ends. The
// leftovers of a run that was stopped are removed first.
class TCarpetaImportada {
public:
    // The QTemporaryDir only makes a uniquely named folder in the same parent as the system
    // record. Its auto-removal is switched off so the folder outlives it, and this class's
    // destructor deletes the folder instead.
    explicit TCarpetaImportada(const QString& sistema)
    {
        temporaries::removeStale(sistema);
        QTemporaryDir carpeta(temporaries::patternBeside(sistema));
        if (!carpeta.isValid())
            throw EError(QStringLiteral("No se pudo crear una carpeta junto a ") + sistema);
        carpeta.setAutoRemove(false);
        ruta_ = carpeta.path();
    }
    // Deletes whatever the folder holds by then. Before the swap that is the unused import; after
    // it, that is the previous system record, whose copy remains in the backup file.
    ~TCarpetaImportada() { cfEliminar(ruta_, true); }
    TCarpetaImportada(const TCarpetaImportada&) = delete;
    TCarpetaImportada& operator=(const TCarpetaImportada&) = delete;
    const QString& Ruta() const { return ruta_; }

private:
    QString ruta_;
};

bool mismoArchivo(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing file never matches
    // anything. For example, on a first import, when no backup exists yet, the answer is false.
    const QString canonicoA = QFileInfo(a).canonicalFilePath();
    return !canonicoA.isEmpty() && canonicoA == QFileInfo(b).canonicalFilePath();
}

void intercambiarCarpetas(const QString& a, const QString& b)
{
    QString razon;
    // The reason exchangePaths gives for a failure becomes part of the EError text, which reaches
    // the log and the message box.
    if (!exchangePaths(a, b, &razon))
        throw EError(QStringLiteral("No se pudieron intercambiar las carpetas %1 y %2: %3").arg(a, b, razon));
}

// Runs a step whose failure the user must hear about. Engine and data
// errors reach the application's handler, which shows them; any other
// failure (a record file that could not be written, a failed integrity
// check) would only reach its debug log, and a save that failed would look
// like one that worked. Those are told here and end silently.
template <typename Paso>
void avisarSiFalla(const char* operacion, Paso&& paso)
{
    // Engine and EDF errors are rethrown unchanged for the application's handler. Any other EError
    // is logged, shown, and replaced by ESilentAbort. Exceptions of other types pass through
    // untouched.
    try {
        paso();
    } catch (const EDatabaseError&) {
        throw;
    } catch (const EEDFError&) {
        throw;
    } catch (const EError& e) {
        registrar(operacion, e.mensaje());
        mostrarError(e.mensaje());
        throw ESilentAbort();
    }
}

}  // namespace

// TOperacionEnCurso keeps a reference to the reports, so the reports must be this member, which
// outlives each operation.
TFlujosFicha::TFlujosFicha(TdmQuillane& modulo, TAvisosFicha avisos) : modulo_(modulo), avisos_(std::move(avisos)) {}

FileDialogRequest TFlujosFicha::DialogoAbrir()
{
    FileDialogRequest dialogo;
    dialogo.kind = FileDialogRequest::Kind::Open;
    dialogo.title = QStringLiteral("Abrir");
    // The filter pairs a description with a pattern, separated by "|". Abrir and Importar share
    // this dialog.
    dialogo.filter = QStringLiteral("Quillane 2006|*.ql06|Todos los archivos|*.*");
    dialogo.defaultSuffix = QStringLiteral("ql06");
    dialogo.mustExist = true;
    return dialogo;
}

void TFlujosFicha::mostrarAyuda(const QString& nombre, const QString& titulo, const QString& texto) const
{
    if (avisos_.AyudaRapida)
        avisos_.AyudaRapida(nombre, titulo, texto);
}

// Brings a folder back on screen after a failure. The failure being
// handled is what the user must hear about, so a second one here only goes
// to the debug log.
void TFlujosFicha::reconectar(const QString& carpeta) noexcept
{
    // Disconnecting first puts Conectar on a closed module, whatever state the failure left
    // behind.
    try {
        modulo_.Desconectar();
        modulo_.Conectar(carpeta);
        modulo_.AbrirConsultas();
    } catch (const std::exception& e) {
        registrar("reconectar", QStringLiteral("No se pudo volver a conectar %1: %2").arg(carpeta, motivo(e)));
    }
}

bool TFlujosFicha::ofrecerConversion(const QString& archivo)
{
    // Only a ".tdb" suffix, in any letter case, is offered conversion. For example, "ficha.TDB"
    // brings up the question, while "ficha.ql06" returns false at once.
    if (QFileInfo(archivo).suffix().compare(QLatin1String("tdb"), Qt::CaseInsensitive) != 0)
        return false;
    const MessageButton respuesta = showMessage(
        QStringLiteral("Está intentando abrir una ficha que parece ser de una versión anterior. ¿Desea iniciar el "
                       "Asistente para convertir al nuevo formato?."),
        QStringLiteral("Advertencia"), MessageIcon::Warning, MessageButton::Yes | MessageButton::No,
        MessageButton::No);
    // No is the default button. An answer of true tells the caller to stop its own flow, even when
    // no wizard report is set.
    if (respuesta != MessageButton::Yes)
        return false;
    if (avisos_.AsistenteConversion)
        avisos_.AsistenteConversion(archivo);
    return true;
}

MessageButton TFlujosFicha::preguntarGuardar()
{
    // Cancel, or closing the box, gives neither Yes nor No; callers take that to mean the record
    // stays open.
    return showMessage(
        QStringLiteral("¿Desea guardar los cambios realizados a la ficha %1?").arg(nombreDe(ficha_.ArchivoFicha)),
        QStringLiteral("Confirmación"), MessageIcon::Question,
        MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
}

void TFlujosFicha::guardarFicha()
{
    // The integrity code is written into the working folder before compression, so the file
    // carries a code that matches its tables. Only the .nx1 table files go into the archive.
    cfGenerarCheckSum(ficha_.CarpetaTrabajo);
    cfComprimir(ficha_.CarpetaTrabajo + QStringLiteral("/*.nx1"), ficha_.ArchivoFicha);
    // Cleared only after compression returned; a failed write leaves the record marked as changed.
    ficha_.Modificado = false;
}

// ------------------------------------------------------------ open

TFlujosFicha::TResultadoCarga TFlujosFicha::cargar(const QString& archivo)
{
    // Each load extracts into a fresh folder named by an alias under the temporary folder.
    const QString carpeta = cfRutaTemporal() + cfObtenerAlias();
    // Captured while the previous record is still connected, so that a
    // failure brings back its connection and its queries, not only its folder.
    modulo_.CapturarEstadoActual();
    // A failure while reading or checking gives E1: the partly extracted folder is deleted, the
    // previous connection is restored, and the result is ArchivoInvalido.
    try {
        modulo_.Desconectar();
        cfDescomprimir(archivo, carpeta);
        cfComprobarCheckSum(carpeta);
    } catch (const std::exception& e) {
        registrar("Abrir", QStringLiteral("%1 no se pudo leer: %2").arg(archivo, motivo(e)));
        mostrarError(kErrorArchivoInvalido);
        cfEliminar(carpeta, true);  // never shown, nothing of the user's in it
        modulo_.RestaurarEstadoCapturado();
        return TResultadoCarga::ArchivoInvalido;
    }
    // A failure here gives E2 and CarpetaInvalida. This branch keeps the extracted folder and only
    // restores the previous connection.
    try {
        modulo_.Conectar(carpeta);
        modulo_.AbrirConsultas();
    } catch (const std::exception& e) {
        registrar("Abrir", QStringLiteral("%1 no se pudo conectar: %2").arg(archivo, motivo(e)));
        mostrarError(kErrorArchivoDaniado);
        modulo_.RestaurarEstadoCapturado();
        return TResultadoCarga::CarpetaInvalida;
    }
    // ficha_ changes only after a successful connection, so a failed load leaves the previous
    // record's fields in place.
    ficha_.ArchivoFicha = archivo;
    ficha_.CarpetaTrabajo = carpeta;
    // Should the run end without closing, the next start finds here which
    // file these changes belong to.
    if (!AtomicFile::writeWhole(cfNotaDeOrigen(carpeta), QFileInfo(archivo).absoluteFilePath().toUtf8()))
        registrar("Abrir", QStringLiteral("No se pudo anotar el origen de %1").arg(carpeta));
    // A failed origin note is only logged; the record stays open and usable.
    return TResultadoCarga::Cargada;
}

bool TFlujosFicha::Recuperar(const QString& carpeta, const QString& archivo)
{
    // Connects a folder left by an earlier run. The folder is marked as modified because its
    // changes never reached the file, which becomes the target of Guardar.
    TOperacionEnCurso operacion(avisos_, QStringLiteral("Recuperando ficha: %1...").arg(nombreDe(archivo)));
    modulo_.CapturarEstadoActual();
    try {
        modulo_.Desconectar();
        modulo_.Conectar(carpeta);
        modulo_.AbrirConsultas();
    } catch (const std::exception& e) {
        registrar("Recuperar", QStringLiteral("%1 no se pudo conectar: %2").arg(carpeta, motivo(e)));
        mostrarError(kErrorArchivoDaniado);
        modulo_.RestaurarEstadoCapturado();
        return false;
    }
    // Reached only after the connection succeeded; a failure returns false with the previous state
    // restored.
    cfAdoptarCarpeta(carpeta);
    ficha_.Modo = TModoFicha::Generada;
    ficha_.ArchivoFicha = archivo;
    ficha_.CarpetaTrabajo = carpeta;
    ficha_.Modificado = true;
    return true;
}

bool TFlujosFicha::Abrir()
{
    const QString archivo = userInteraction().fileDialog(DialogoAbrir());
    // An empty name means the dialog was cancelled.
    if (archivo.isEmpty())
        return false;
    return AbrirArchivo(archivo);
}

bool TFlujosFicha::AbrirArchivo(const QString& archivo)
{
    // Read before loading, because the load sets Modo to Generada. The mode tip shows only when
    // the window leaves system mode.
    const bool eraGenerada = ficha_.Modo == TModoFicha::Generada;
    if (ofrecerConversion(archivo))
        return false;
    {
        TOperacionEnCurso operacion(avisos_, QStringLiteral("Cargando ficha: %1...").arg(nombreDe(archivo)));
        // cargar has already shown the error and restored the module, so ESilentAbort ends the
        // flow without a second message.
        if (cargar(archivo) != TResultadoCarga::Cargada)
            throw ESilentAbort();
        // The block ends here so the cursor is normal and the status reads "Listo" before the tip
        // appears.
        ficha_.Modo = TModoFicha::Generada;
    }
    if (!eraGenerada) {
        mostrarAyuda(QStringLiteral("AbrirFicha"), QStringLiteral("Modalidad del sistema"),
                     QStringLiteral(
                         "El sistema ha cambiado a la modalidad Ficha Generada.\r\n\r\nNote que la barra de "
                         "información -debajo de la barra de herramientas- cambia de color al abrir una ficha "
                         "generada.\r\n\r\nEn esta modalidad, recuerde que la ficha no se guardará automáticamente, "
                         "sino que deberá hacer clic en el ícono Guardar o en el menú Archivo > Guardar.\r\n\r\nPara "
                         "volver a la ficha del sistema, haga clic en el ícono Cerrar o en el menú Archivo > "
                         "Cerrar."));
    }
    ficha_.Modificado = false;
    return true;
}

bool TFlujosFicha::AbrirAlIniciar(const QString& archivo)
{
    // The start-up variant offers no conversion and shows no tip. A failed load returns false and
    // leaves system mode instead of raising.
    TOperacionEnCurso operacion(avisos_, QStringLiteral("Cargando ficha: %1...").arg(nombreDe(archivo)));
    if (cargar(archivo) != TResultadoCarga::Cargada) {
        ficha_.Modo = TModoFicha::Sistema;
        return false;
    }
    ficha_.Modo = TModoFicha::Generada;
    ficha_.Modificado = false;
    return true;
}

// ------------------------------------------------------------ save, close, exit

bool TFlujosFicha::Guardar()
{
    // Only generated mode saves; in system mode every change is already written.
    if (ficha_.Modo != TModoFicha::Generada)
        return false;
    TOperacionEnCurso operacion(avisos_,
                                QStringLiteral("Guardando cambios: %1...").arg(nombreDe(ficha_.ArchivoFicha)));
    // The tables are read while the record stays connected.
    avisarSiFalla("Guardar", [this] { guardarFicha(); });
    return true;
}

bool TFlujosFicha::Cerrar()
{
    if (ficha_.Modo != TModoFicha::Generada)
        return false;
    // Defaults to No, so an unmodified record closes without any question or save.
    MessageButton respuesta = MessageButton::No;
    if (ficha_.Modificado) {
        respuesta = preguntarGuardar();
        if (respuesta != MessageButton::Yes && respuesta != MessageButton::No)
            return false;
    }
    {
        TOperacionEnCurso operacion(avisos_, QStringLiteral("Cargando ficha del sistema..."));
        avisarSiFalla("Cerrar", [this, respuesta] {
            try {
                // Disconnect, the optional save, and the system connection run in this order. Any
                // failure reconnects the working folder with its changes and rethrows for
                // avisarSiFalla to report.
                modulo_.Desconectar();
                if (respuesta == MessageButton::Yes)
                    guardarFicha();
                modulo_.ConectarFichaSistema();
                modulo_.AbrirConsultas();
            } catch (...) {
                // The record that could not be saved or left stays on
                // screen, with its changes, so the user can try again.
                reconectar(ficha_.CarpetaTrabajo);
                throw;
            }
        });
        // Skipped when the lambda raises, so a failed close keeps the generated-mode state.
        ficha_ = TFichaAbierta{};
    }
    mostrarAyuda(QStringLiteral("CerrarFicha"), QStringLiteral("Cerrar fichas generadas"),
                 QStringLiteral(
                     "El sistema ahora cerró la ficha con la que usted estaba trabajando y volverá a cargar la ficha "
                     "del sistema.\r\n\r\nNote que la barra de información -debajo de la barra de herramientas- "
                     "cambia de color al cerrar la ficha generada.\r\n\r\nPara volver a cargar la ficha con la que "
                     "estaba trabajando, haga clic en Abrir o en el menú Archivo > Abrir y seleccione la "
                     "ficha.\r\n\r\nAnte cualquier duda, consulte con la ayuda del sistema."));
    return true;
}

bool TFlujosFicha::ConfirmarSalida()
{
    // No keeps the program running. In system mode the answer is final and the module is left
    // connected.
    if (showMessage(QStringLiteral("¿Está seguro que desea salir de la aplicación?"), QStringLiteral("Confirmación"),
                    MessageIcon::Question, MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return false;
    if (ficha_.Modo != TModoFicha::Generada)
        return true;
    if (ficha_.Modificado) {
        const MessageButton respuesta = preguntarGuardar();
        // Yes saves and No discards; anything else cancels the exit.
        if (respuesta != MessageButton::Yes && respuesta != MessageButton::No)
            return false;
        if (respuesta == MessageButton::Yes) {
            // A failed save raises: the window stays open with the record.
            TOperacionEnCurso operacion(avisos_,
                                        QStringLiteral("Guardando cambios: %1...").arg(nombreDe(ficha_.ArchivoFicha)));
            // A failed save raises ESilentAbort, so Desconectar is never reached.
            avisarSiFalla("ConfirmarSalida", [this] { guardarFicha(); });
        }
    }
    modulo_.Desconectar();
    return true;
}

// ------------------------------------------------------------ new blank record

bool TFlujosFicha::NuevaFicha()
{
    // Only the system record can be emptied; a generated file must be closed first.
    if (ficha_.Modo != TModoFicha::Sistema)
        return false;
    const MessageButton respuesta = showMessage(
        QStringLiteral("Atención: Esta operación borrará el contenido de su ficha del sistema y no podrá ser "
                       "deshecha. Asegúrese de haber generado la ficha del sistema en un archivo si necesita volver a "
                       "utilizarla.\r\n\r\n¿Está seguro que desea continuar?"),
        QStringLiteral("Advertencia"), MessageIcon::Warning, MessageButton::Yes | MessageButton::No,
        MessageButton::No);
    if (respuesta != MessageButton::Yes)
        return false;

    TOperacionEnCurso operacion(avisos_, QStringLiteral("Borrando el contenido de la ficha del sistema..."));
    const QString sistema = carpetaSistema();
    avisarSiFalla("NuevaFicha", [this, &sistema] {
        try {
            modulo_.Desconectar();
            // The blank record is extracted straight into the system folder and checked there. On
            // failure, that folder, in whatever state it is, is reconnected before rethrowing.
            cfDescomprimir(cfRutaAplicacion() + ArchivosInstalacion::FichaEnBlanco, sistema);
            cfComprobarCheckSum(sistema);
            modulo_.ConectarFichaSistema();
            modulo_.AbrirConsultas();
        } catch (...) {
            reconectar(sistema);
            throw;
        }
    });
    ficha_ = TFichaAbierta{};
    return true;
}

// ------------------------------------------------------------ import

bool TFlujosFicha::Importar()
{
    // Import replaces the system record, so it is refused while a generated file is open.
    if (ficha_.Modo != TModoFicha::Sistema)
        return false;
    const QString archivo = userInteraction().fileDialog(DialogoAbrir());
    if (archivo.isEmpty())
        return false;
    return ImportarArchivo(archivo);
}

bool TFlujosFicha::ImportarArchivo(const QString& archivo)
{
    // Checked again because ImportarArchivo is also called directly, not only from Importar.
    if (ficha_.Modo != TModoFicha::Sistema)
        return false;
    if (ofrecerConversion(archivo))
        return false;
    {
        TOperacionEnCurso operacion(avisos_, QStringLiteral("Cargando ficha: %1...").arg(nombreDe(archivo)));
        const QString sistema = carpetaSistema();
        const QString respaldo = cfRutaDatos() + kArchivoRespaldo;

        // The imported record is extracted and checked in a folder of its
        // own beside the system record, and the two folders change places
        // in one step: a run stopped at any moment leaves one record or the
        // other, never a mix whose integrity code still matches.
        const TCarpetaImportada importada(sistema);
        // Captured before Desconectar, so a failure before the swap restores the previous
        // connection and its queries.
        modulo_.CapturarEstadoActual();
        QString copiaDelRespaldo;
        try {
            // Importing the backup itself (to get the previous record back)
            // must read it before the new backup replaces it.
            QString origen = archivo;
            // For example, choosing "Ficha del Sistema-Backup.ql06" itself gives true. That file
            // is first copied to "<alias>.ql06" under the temporary folder and extracted from
            // there, because the step that writes the new backup overwrites the original.
            if (mismoArchivo(archivo, respaldo)) {
                cfCrearTemporal();
                copiaDelRespaldo = cfRutaTemporal() + cfObtenerAlias() + QStringLiteral(".ql06");
                cfCopiar(archivo, copiaDelRespaldo);
                origen = copiaDelRespaldo;
            }
            // Steps run in this order: code, backup, extract, check, swap. A failure before the
            // swap leaves the system folder as it was.
            modulo_.Desconectar();
            cfGenerarCheckSum(sistema);  // the backup carries a current code
            cfComprimir(sistema + QStringLiteral("/*.nx1"), respaldo);
            cfDescomprimir(origen, importada.Ruta());
            cfComprobarCheckSum(importada.Ruta());
            intercambiarCarpetas(importada.Ruta(), sistema);
            if (!copiaDelRespaldo.isEmpty())
                QFile::remove(copiaDelRespaldo);
        } catch (const std::exception& e) {
            registrar("Importar", QStringLiteral("%1 no se pudo importar: %2").arg(archivo, motivo(e)));
            mostrarError(kErrorArchivoInvalido);
            if (!copiaDelRespaldo.isEmpty())
                QFile::remove(copiaDelRespaldo);
            // The system record has not been touched.
            modulo_.RestaurarEstadoCapturado();
            throw ESilentAbort();
        }
        try {
            // By now the folders have changed places, so the import folder holds the previous
            // record.
            modulo_.ConectarFichaSistema();
            modulo_.AbrirConsultas();
        } catch (const std::exception& e) {
            registrar("Importar", QStringLiteral("%1 no se pudo conectar: %2").arg(archivo, motivo(e)));
            mostrarError(kErrorArchivoDaniado);
            modulo_.Desconectar();
            // Swapping back restores the previous record whole; the import folder, now holding the
            // rejected import, is deleted when this block ends.
            intercambiarCarpetas(importada.Ruta(), sistema);  // the previous record comes back whole
            modulo_.RestaurarEstadoCapturado();
            throw ESilentAbort();
        }
    }
    mostrarAyuda(QStringLiteral("ImportarFichaSistema"), QStringLiteral("Importación finalizada"),
                 QStringLiteral(
                     "El sistema ha importado correctamente la ficha seleccionada en la ficha del sistema.\r\n\r\nSi "
                     "desea recuperar la ficha del sistema anterior, se almacenó una copia de seguridad bajo el "
                     "nombre Ficha del Sistema-Backup.ql06 en la carpeta del programa.\r\n\r\nSi necesita recuperar "
                     "espacio en el disco, puede borrar la copia de seguridad manualmente sin riesgos."));
    // The imported record is now the system record and has nothing left to save.
    ficha_.Modificado = false;
    return true;
}
