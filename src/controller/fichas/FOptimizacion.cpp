#include "FOptimizacion.h"

#include "FCheckSum.h"
#include "FContenedor.h"
#include "NxDatabase.h"
#include "dmQuillane.h"
#include "errors.h"
#include "user_interaction.h"

#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <cmath>
#include <memory>
#include <utility>

namespace {

void registrar(const QString& texto)
{
    cfRegistrar(QStringLiteral("FControlador.cfOptimizarFicha: ") + texto);
}

// Removes a working folder when the operation ends, also on failure.
class TCarpetaDeTrabajo {
public:
    explicit TCarpetaDeTrabajo(QString carpeta) : carpeta_(std::move(carpeta)) {}
    ~TCarpetaDeTrabajo() { cfEliminar(carpeta_, true); }
    TCarpetaDeTrabajo(const TCarpetaDeTrabajo&) = delete;
    TCarpetaDeTrabajo& operator=(const TCarpetaDeTrabajo&) = delete;

private:
    QString carpeta_;
};

float kilobytes(const QString& archivo)
{
    return static_cast<float>(cfBytes(archivo)) / 1024.0f;
}

// Compacting runs as an engine task; the window keeps repainting meanwhile.
void compactar(TdmQuillane& modulo, const QString& tabla)
{
    std::unique_ptr<NxCompactTask> tarea = modulo.baseDatos().startCompact(tabla);
    while (!tarea->poll()) {
        cfProcesarMensajes();
        QThread::usleep(200);
    }
}

// Compacts every table of the folder. Answers false when a table could not
// be compacted; the module is disconnected and gone in every case.
bool compactarTablas(const QString& carpeta, const QString& archivo, TTamaniosFicha& tamanios,
                     const TProgreso& progreso)
{
    registrar(QStringLiteral("Se está creando un módulo paralelo para la operación requerida"));
    auto modulo = std::make_unique<TdmQuillane>();
    modulo->setObjectName(QStringLiteral("dmQuillaneOptimizacion"));
    modulo->Conectar(carpeta);
    tamanios.Anterior = kilobytes(archivo);

    QStringList tablas;
    bool compactadas = true;
    try {
        modulo->ObtenerTablas(tablas);
        const int n = int(tablas.size());
        for (int i = 0; i < n; ++i) {
            // A record always has many tables; one alone is simply done.
            const int porcentaje = n > 1 ? int(std::lround(double(i) * 100.0 / double(n - 1))) : 100;
            cfInformarProgreso(porcentaje, QStringLiteral("Optimizando segmento %1 de %2...").arg(i + 1).arg(n),
                               progreso);
            registrar(QStringLiteral("Se está compactando la tabla ") + tablas[i]);
            compactar(*modulo, tablas[i]);
        }
    } catch (const EError& e) {
        registrar(QStringLiteral("Error: ") + e.mensaje());
        compactadas = false;
    }
    modulo->Desconectar();
    return compactadas;
}

}  // namespace

double TTamaniosFicha::OptimizacionEstimada() const
{
    if (Anterior <= 0)
        return 0;
    return (100.0 - double(Actual) * 100.0 / double(Anterior)) / 2.0;
}

int TTamaniosFicha::PorcentajeCompresion() const
{
    if (Anterior <= 0)
        return 0;
    return int(std::lround(100.0 - double(Actual) * 100.0 / double(Anterior)));
}

namespace {

// Two decimals; a file that grew by a few bytes shows 0,00 rather than -0,00.
QString dosDecimales(double valor)
{
    double redondeado = std::round(valor * 100.0) / 100.0;
    if (redondeado == 0)
        redondeado = 0;
    return QLocale().toString(redondeado, 'f', 2);
}

}  // namespace

QString cfTextoTamanio(double kilobytes)
{
    return dosDecimales(kilobytes) + QStringLiteral(" KB");
}

QString cfTextoOptimizacion(double porcentaje)
{
    return dosDecimales(porcentaje) + QStringLiteral(" % datos/tiempo");
}

QString cfCarpetaOptimizacion(const QString& archivo)
{
    // A name already in use could be the working folder of the open record
    // (which the clean-up at the end would delete) or the leftover of a
    // failed run (whose files would go into the record file); an empty name
    // would be the temporary folder itself.
    QString nombre = QFileInfo(archivo).fileName().section(QLatin1Char('.'), 0, 0);
    if (nombre.isEmpty())
        nombre = QStringLiteral("ficha");
    QString carpeta = cfRutaTemporal() + nombre;
    for (int n = 2; QFileInfo::exists(carpeta); ++n)
        carpeta = cfRutaTemporal() + nombre + QStringLiteral("-%1").arg(n);
    return carpeta;
}

void cfOptimizarFicha(const QString& archivo, TTamaniosFicha& tamanios, const TProgreso& progreso)
{
    if (!QFileInfo(archivo).isFile())
        throw EError(QStringLiteral("No se pudo encontrar el archivo especificado. Por favor verifique la información "
                                    "y vuelva a intentar la operación"));
    cfInformarProgreso(0, QStringLiteral("Obteniendo estructura de la ficha..."), progreso);
    const QString carpeta = cfCarpetaOptimizacion(archivo);
    // The folder goes whatever happens: a failed run leaves nothing behind.
    const TCarpetaDeTrabajo trabajo(carpeta);
    cfDescomprimir(archivo, carpeta);
    // A record that fails its check is not ours to re-stamp with a new code.
    cfComprobarCheckSum(carpeta);

    if (!compactarTablas(carpeta, archivo, tamanios, progreso)) {
        showMessage(QStringLiteral("No se pudo finalizar la operación. Es posible que parte del archivo sea inválido. "
                                   "Si el problema persiste, contáctese con el Soporte Técnico para solicitar la "
                                   "reparación del archivo."),
                    QStringLiteral("Error"), MessageIcon::Error);
        throw ESilentAbort();
    }

    cfInformarProgreso(100, QStringLiteral("Guardando y eliminando archivos temporales..."), progreso);
    cfGenerarCheckSum(carpeta);
    cfComprimir(carpeta + QStringLiteral("/*.*"), archivo);
    tamanios.Actual = kilobytes(archivo);
}
