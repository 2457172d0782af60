#include "FControlador.h"

#include "ArchivosInstalacion.h"
#include "ConfiguracionSistema.h"
#include "ObjetosPrograma.h"
#include "FalloGeneracion.h"
#include "RutasPrograma.h"
#include "errors.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QThread>
#include <cmath>
#include <ctime>

namespace {

const QString kTemporales = QStringLiteral("Temporales");

void registrar(const char* funcion, const QString& texto)
{
    cfRegistrar(QStringLiteral("FControlador.%1: %2").arg(QLatin1String(funcion), texto));
}

QString conSeparador(QString carpeta)
{
    if (!carpeta.endsWith(QLatin1Char('/')))
        carpeta += QLatin1Char('/');
    return carpeta;
}

// The working folders this process handed out: at exit it removes these
// and nothing else, since another copy (a user's command line run) may be
// working in the same "Temporales".
QStringList& carpetasPropias()
{
    static QStringList carpetas;
    return carpetas;
}

// Milliseconds of a monotonic clock, as the 32-bit tick count of the
// original system.
quint32 cuentaDeTicks()
{
    QElapsedTimer reloj;
    reloj.start();
    return static_cast<quint32>(reloj.msecsSinceReference());
}

}  // namespace

// ---------------------------------------------------------------- debug log

TRegistroDepuracion& TRegistroDepuracion::instancia()
{
    static TRegistroDepuracion registro;
    return registro;
}

QString cfFormatoSinZona(const QString& formato)
{
    // Every run of "t" goes, with the blanks before it. Done by hand rather
    // than with a regular expression: the log writes the first line at
    // start-up, and compiling a pattern there would bring the expression
    // engine's code into memory before the main window shows, for this alone.
    QString resultado;
    resultado.reserve(formato.size());
    qsizetype i = 0;
    while (i < formato.size()) {
        qsizetype j = i;
        while (j < formato.size() && formato[j].isSpace())
            ++j;
        if (j < formato.size() && formato[j] == u't') {
            while (j < formato.size() && formato[j] == u't')
                ++j;
            i = j;
        } else {
            resultado += formato[i++];
        }
    }
    return resultado;
}

QString cfMomentoActual()
{
    // The text changes once a second, and the log is written many times a
    // second (opening a record logs every query): the local time and the
    // locale's formats are looked up only when the second changed.
    static std::time_t segundoEscrito = -1;
    static QString escrito;
    const std::time_t segundo = std::time(nullptr);
    if (segundo == segundoEscrito)
        return escrito;
    const QDateTime ahora = QDateTime::currentDateTime();
    const QLocale local = QLocale::system();
    // The locale's long time, less its time zone: the logs are read on the
    // machine that wrote them, in its own time.
    const QString formatoHora = cfFormatoSinZona(local.timeFormat(QLocale::LongFormat)).trimmed();
    escrito = local.toString(ahora.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
              local.toString(ahora.time(), formatoHora);
    segundoEscrito = segundo;
    return escrito;
}

void TRegistroDepuracion::agregar(const QString& mensaje)
{
    if (!activo_)
        return;
    entradas_.append(QStringLiteral("[%1] %2").arg(cfMomentoActual(), mensaje));
    while (entradas_.size() > kMaximoEntradas)
        entradas_.removeFirst();
    emit cambiado();
}

void TRegistroDepuracion::vaciar()
{
    entradas_.clear();
    emit cambiado();
}

QString cfMensajeParaUsuario(const EError& error)
{
    const auto* motor = dynamic_cast<const EnxDatabaseError*>(&error);
    if (!motor)
        return error.mensaje();
    registrar("cfMensajeParaUsuario",
              QStringLiteral("Error del motor de base de datos %1: %2").arg(motor->codigo()).arg(error.mensaje()));
    return QString::fromUtf8(mensajeDeErrorDelMotor(motor->codigo()));
}

void cfRegistrar(const QString& mensaje)
{
    TRegistroDepuracion::instancia().agregar(mensaje);
}

QString cfUltimasEntradas(int n)
{
    const QStringList entradas = TRegistroDepuracion::instancia().entradas();
    QStringList ultimas;
    for (int i = entradas.size() - 1; i >= 0 && ultimas.size() < n; --i)
        ultimas << entradas[i];
    return ultimas.join(QLatin1Char('\n'));
}

QString cfUltimaEntrada()
{
    const QStringList entradas = TRegistroDepuracion::instancia().entradas();
    return entradas.isEmpty() ? QString() : entradas.constLast();
}

// ---------------------------------------------------------------- folders

namespace {

QString carpetaEjecutable()
{
    if (QCoreApplication::instance())
        return conSeparador(QCoreApplication::applicationDirPath());
    return QFile::decodeName(rutas_programa::carpetaDelEjecutable().c_str());
}

std::string carpetaDeUsuario()
{
    // The desktop's application data location for this program's names,
    // the same for the window program and the command-line one whatever
    // name the running executable has.
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
                             ConfiguracionSistema::Organizacion + QLatin1Char('/') + ConfiguracionSistema::Aplicacion)
        .toStdString();
}

}  // namespace

QString cfRutaAplicacion()
{
    return QFile::decodeName(rutas_programa::rutaAplicacion(QFile::encodeName(carpetaEjecutable()).toStdString()).c_str());
}

QString cfRutaDatos()
{
    return QFile::decodeName(
        rutas_programa::rutaDatos(QFile::encodeName(carpetaEjecutable()).toStdString(), carpetaDeUsuario).c_str());
}

bool cfDatosPorUsuario()
{
    return QDir(cfRutaDatos()) != QDir(cfRutaAplicacion());
}

QString cfRutaTemporal()
{
    return cfRutaDatos() + kTemporales + QLatin1Char('/');
}

void cfComprobarCarpetaPrograma()
{
    if (!QFileInfo(cfRutaAplicacion()).isDir())
        throw EError(QStringLiteral("No existe la carpeta del programa %1. Verifique la instalación o la variable "
                                    "QUILLANE_CARPETA_PROGRAMA.")
                         .arg(QDir::toNativeSeparators(cfRutaAplicacion())));
}

void cfCrearTemporal()
{
    registrar("cfCrearTemporal", QStringLiteral("Se creará la carpeta Temporal del sistema"));
    // Only "Temporales" itself is made: a program folder that is missing is
    // an installation fault, not something to create.
    cfComprobarCarpetaPrograma();
    if (cfDatosPorUsuario())
        QDir().mkpath(cfRutaDatos());
    QDir().mkdir(cfRutaDatos() + kTemporales);
}

void cfEliminarTemporal()
{
    for (const QString& carpeta : std::as_const(carpetasPropias())) {
        cfEliminar(carpeta, true);
        QFile::remove(cfNotaDeOrigen(carpeta));
    }
    carpetasPropias().clear();
    // The folder itself goes once nobody else's working folder is in it.
    QDir().rmdir(cfRutaDatos() + kTemporales);
}

void cfAdoptarCarpeta(const QString& carpeta)
{
    registrar("cfAdoptarCarpeta", QStringLiteral("Se adoptará la carpeta de trabajo ") + carpeta);
    if (!carpetasPropias().contains(carpeta))
        carpetasPropias() << carpeta;
}

QString cfNotaDeOrigen(const QString& carpeta)
{
    QString nota = QDir::cleanPath(carpeta);
    return nota + QStringLiteral(".origen");
}

void cfEliminar(const QString& carpeta, bool eliminarCarpeta)
{
    registrar("cfEliminar", QStringLiteral("Se eliminará la ubicación ") + carpeta);
    QDir dir(carpeta);
    const QFileInfoList entradas =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Every entry goes, dot names included: only "." and ".." are not
    // entries of the folder (an archive may well hold ".oculto").
    for (const QFileInfo& entrada : entradas) {
        // A link is removed as a link; what it points to is not ours.
        if (entrada.isDir() && !entrada.isSymLink())
            cfEliminar(entrada.absoluteFilePath(), true);
        else
            QFile::remove(entrada.absoluteFilePath());
    }
    if (eliminarCarpeta)
        dir.rmdir(dir.absolutePath());
}

void cfCopiar(const QString& origen, const QString& destino, const TProgreso& progreso)
{
    registrar("cfCopiar", QStringLiteral("Se copiará el archivo %1 a la ubicación %2").arg(origen, destino));
    // Opening the destination truncates it: copying a file onto itself would
    // empty it. It is already where it should be.
    const QString origenReal = QFileInfo(origen).canonicalFilePath();
    if (!origenReal.isEmpty() && origenReal == QFileInfo(destino).canonicalFilePath())
        return;

    QFile entrada(origen);
    QFile salida(destino);
    // Until the destination is opened nothing of it has been touched, and
    // a file that was there before must stay.
    if (!entrada.open(QIODevice::ReadOnly) || !salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ESilentAbort();

    const qint64 tamanio = entrada.size();
    qint64 copiado = 0;
    char bloque[500];
    bool fallo = false;
    for (;;) {
        const qint64 leidos = entrada.read(bloque, sizeof bloque);
        if (leidos <= 0) {
            fallo = leidos < 0;
            break;
        }
        if (salida.write(bloque, leidos) < leidos) {
            fallo = true;
            break;
        }
        copiado += leidos;
        cfProcesarMensajes();
        if (progreso && tamanio > 0)  // a file that grows while copied gives no division by zero
            progreso(static_cast<int>(std::lround(copiado * 100.0 / tamanio)), QStringLiteral("Copiando..."));
    }
    if (!fallo && !salida.flush())
        fallo = true;
    entrada.close();
    salida.close();
    if (fallo) {
        salida.remove();
        throw ESilentAbort();
    }
}

qint64 cfBytes(const QString& archivo)
{
    QFile file(archivo);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(QStringLiteral("No se pudo encontrar el archivo especificado. Por favor verifique la "
                                    "información y vuelva a intentar la operación"));
    registrar("cfBytes", QStringLiteral("Se obtendrá el tamaño en bytes del archivo ") + archivo);
    return file.size();
}

// ---------------------------------------------------------------- texts

QString cfVersionSistema()
{
    const QString texto = QStringLiteral("Versión %1 (compilación %2)")
                              .arg(QLatin1String(kVersionSistema))
                              .arg(kCompilacionSistema);
    registrar("cfVersionSistema", texto);
    return texto;
}

QString cfObtenerAlias()
{
    // The tick count alone may repeat (same millisecond, or a wrapped
    // counter); a name whose working folder exists is never handed out.
    quint32 valor = cuentaDeTicks();
    QString alias;
    for (;;) {
        alias = QStringLiteral("ql06_") + QStringLiteral("%1").arg(valor, 8, 16, QLatin1Char('0')).toUpper();
        if (!QFileInfo::exists(cfRutaTemporal() + alias))
            break;
        ++valor;
    }
    registrar("cfObtenerAlias", QStringLiteral("Se obtuvo el alias generado ") + alias);
    carpetasPropias() << cfRutaTemporal() + alias;
    return alias;
}

QString cfRutaVersionAnterior()
{
    return cfRutaAplicacion() + QStringLiteral("BIN/QuillD.tdb");
}

bool cfVersionAnteriorInstalada()
{
    const bool instalada = QFileInfo::exists(cfRutaVersionAnterior());
    registrar("cfVersionAnteriorInstalada", QStringLiteral("Resultado: ") + cfSiNo(instalada));
    return instalada;
}

QString cfAnioActual()
{
    return QString::number(QDate::currentDate().year());
}

QString cfSiNo(bool valor)
{
    return valor ? QStringLiteral("Sí") : QStringLiteral("No");
}

int cfUltimaPosicion(const QString& buscado, const QString& texto)
{
    return texto.lastIndexOf(buscado, -1, Qt::CaseInsensitive) + 1;
}

QStringList cfSeparar(const QString& texto, QChar separador)
{
    QStringList items;
    qsizetype pos = 0;
    const qsizetype largo = texto.size();
    while (pos < largo) {
        for (QChar omitido : {QChar(u' '), QChar(u'\r'), QChar(u'\n')}) {
            if (pos < largo && texto[pos] == omitido)
                ++pos;
        }
        const qsizetype fin = texto.indexOf(separador, pos);
        const qsizetype hasta = fin < 0 ? largo : fin;
        items << texto.mid(pos, hasta - pos);
        pos = hasta + 1;
    }
    return items;
}

void cfMostrarAyudaEmergente(const QString& mensaje, QObject* control)
{
    // The hint is a widget the GUI hands to the program-wide objects; the
    // controller reaches it by its slot and links no widget code.
    const TObjetosPrograma* objetos = TObjetosPrograma::Actuales();
    if (QObject* ayuda = objetos ? objetos->AyudaEmergente() : nullptr)
        QMetaObject::invokeMethod(ayuda, "show", Q_ARG(QString, mensaje), Q_ARG(QObject*, control));
}

// ---------------------------------------------------------------- waiting

void cfProcesarMensajes()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

void cfEsperar(int milisegundos, bool procesarMensajes)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < milisegundos) {
        if (procesarMensajes)
            cfProcesarMensajes();
        QThread::msleep(1);
    }
}

void cfInformarProgreso(int valor, const QString& mensaje, const TProgreso& progreso)
{
    if (progreso)
        progreso(valor, mensaje);
    cfProcesarMensajes();
}
