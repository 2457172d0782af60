#pragma once
// Controller utilities: the program's folders, working folders, file copy and
// size, version texts, unique folder names, progress and the debug log.
// Every "cf" function that acts writes a debug-log line that names it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// Receives a percentage from 0 to 100 and a message. The owner's data, when
// it needs any, is captured by the callable.
using TProgreso = std::function<void(int porcentaje, const QString& mensaje)>;

inline constexpr const char* kVersionSistema = "2.0.0.6";
inline constexpr int kCompilacionSistema = 29;

// The debug log: the last 100 entries, each "[" + date-time + "] " + message.
class TRegistroDepuracion : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaximoEntradas = 100;

    static TRegistroDepuracion& instancia();

    void agregar(const QString& mensaje);
    // A program that never shows the log (quillane-cli) turns it off: an
    // entry then costs nothing.
    void activar(bool activo) { activo_ = activo; }
    QStringList entradas() const { return entradas_; }  // oldest first
    void vaciar();

signals:
    void cambiado();

private:
    QStringList entradas_;
    bool activo_ = true;
};

// Folders and files.
//
// The program folder holds the read-only program files (form definition,
// blank record, help). It is the executable's folder (a portable folder such
// as the build's), or <prefix>/share/quillane/ beside <prefix>/bin/ for an
// installed program; QUILLANE_CARPETA_PROGRAMA names another one.
QString cfRutaAplicacion();  // program folder, ending with a separator
// The data folder holds what the program writes: the system record,
// "Temporales", "SQLLOG.txt", the import backup and the single-copy lock. A
// portable program folder that can be written is its own data folder; an
// installed program (or one whose folder is read-only) keeps its data in the
// user's data folder (the application data location of the desktop, such as
// ~/.local/share/sisTRELUX/Quillane/). QUILLANE_CARPETA_DATOS names another
// one.
QString cfRutaDatos();       // data folder, ending with a separator
bool cfDatosPorUsuario();    // the data folder is not the program folder
QString cfRutaTemporal();    // data folder + "Temporales" + separator
// Raises EError when the program folder does not exist.
void cfComprobarCarpetaPrograma();
// Creates "Temporales" in the data folder (and a per-user data folder
// itself, never the program folder).
void cfCrearTemporal();
// Removes the working folders this process took (cfObtenerAlias), then
// "Temporales" itself when nothing else is left in it.
void cfEliminarTemporal();
// Makes a working folder left by an earlier run this process's own, so that
// it goes at exit like the ones it took itself (a recovered record).
void cfAdoptarCarpeta(const QString& carpeta);
// The note beside a working folder that names the record file it was
// extracted from: "<folder>.origen". It goes with the folder.
QString cfNotaDeOrigen(const QString& carpeta);
void cfEliminar(const QString& carpeta, bool eliminarCarpeta);
void cfCopiar(const QString& origen, const QString& destino, const TProgreso& progreso = {});
qint64 cfBytes(const QString& archivo);

// Texts and names.
QString cfVersionSistema();
QString cfObtenerAlias();
QString cfRutaVersionAnterior();
bool cfVersionAnteriorInstalada();
QString cfAnioActual();
QString cfSiNo(bool valor);
int cfUltimaPosicion(const QString& buscado, const QString& texto);
QStringList cfSeparar(const QString& texto, QChar separador);

// Shows the program's balloon hint with the message, pointing at the
// control (a widget). Does nothing while no hint exists (headless runs).
void cfMostrarAyudaEmergente(const QString& mensaje, QObject* control);

// Waiting and progress.
void cfEsperar(int milisegundos, bool procesarMensajes);
void cfInformarProgreso(int valor, const QString& mensaje, const TProgreso& progreso);
void cfProcesarMensajes();

// What the user is told of a failure. The database engine speaks in its own
// terms and names internal folders: its errors reach the user as a Spanish
// message of their own, the engine's text goes to the debug log.
class EError;
QString cfMensajeParaUsuario(const EError& error);

// Debug log.
// The current local date and time as the logs write them: the short date and
// the long time of the user's locale, without time zone.
QString cfMomentoActual();
// A time format less its time-zone fields ("t" runs and the blanks before them).
QString cfFormatoSinZona(const QString& formato);
void cfRegistrar(const QString& mensaje);
QString cfUltimasEntradas(int n);
QString cfUltimaEntrada();
