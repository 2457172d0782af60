#include "FGeneracion.h"

#include "EsquemaFicha.h"
#include "FCheckSum.h"
#include "FContenedor.h"
#include "FOptimizacion.h"
#include "NxCompaction.h"
#include "NxDatabase.h"
#include "dmQuillane.h"
#include "errors.h"
#include "user_interaction.h"

#include <QDir>
#include <QFile>

#include <cmath>

bool cfGenerarFicha(TdmQuillane& modulo, const QString& archivo, const TProgreso& progreso)
{
    const QString restaurando = QStringLiteral("Restaurando al estado anterior...");
    try {
        cfInformarProgreso(0, QStringLiteral("Desconectando la ficha actual..."), progreso);
        cfRegistrar(QStringLiteral("FControlador.cfGenerarFicha: Se está desconectando al módulo de la Ficha del Sistema"));
        modulo.CapturarEstadoActual();
        modulo.Desconectar();
        // The table files are closed from here on.
        const QString carpeta = modulo.Carpeta();

        cfInformarProgreso(30, QStringLiteral("Generando el código de integridad..."), progreso);
        cfGenerarCheckSum(carpeta);

        cfInformarProgreso(50, QStringLiteral("Generando la Ficha del Sistema..."), progreso);
        cfComprimir(carpeta + QStringLiteral("/*.nx1"), archivo);
    } catch (...) {
        cfInformarProgreso(60, restaurando, progreso);
        modulo.RestaurarEstadoCapturado();
        throw;
    }
    cfInformarProgreso(60, restaurando, progreso);
    modulo.RestaurarEstadoCapturado();

    cfInformarProgreso(100, QStringLiteral("Operación finalizada."), progreso);
    return true;
}

namespace {

void registrarGeneracion(const QString& texto)
{
    cfRegistrar(QStringLiteral("FControlador.cfGenerarFicha: ") + texto);
}

// Removes the working folder when generation ends, also on failure.
class TCarpetaDeGeneracion {
public:
    explicit TCarpetaDeGeneracion(QString carpeta) : carpeta_(std::move(carpeta)) {}
    ~TCarpetaDeGeneracion() { cfEliminar(carpeta_, true); }
    TCarpetaDeGeneracion(const TCarpetaDeGeneracion&) = delete;
    TCarpetaDeGeneracion& operator=(const TCarpetaDeGeneracion&) = delete;
    const QString& ruta() const { return carpeta_; }

private:
    QString carpeta_;
};

// The table files a record file takes, copied as they are.
void copiarTablas(const QString& origen, const QString& destino)
{
    if (!QDir().mkpath(destino))
        throw EError(QStringLiteral("No se pudo crear la carpeta ") + destino);
    const QDir carpeta(origen);
    for (const QFileInfo& archivo :
         carpeta.entryInfoList({QStringLiteral("*.nx1")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (!QFile::copy(archivo.filePath(), QDir(destino).filePath(archivo.fileName())))
            throw EError(QStringLiteral("No se pudo copiar ") + archivo.filePath());
    }
}

// Compacts every table of the copied folder on a worker thread while the
// window keeps repainting; progress 30 to 50, one step per table.
void compactarCopias(const QString& carpeta, const TProgreso& progreso)
{
    const QStringList tablas = filtrarTablasDeFicha(NxDatabase::tableNamesOf(carpeta));
    const int n = int(tablas.size());
    const auto informar = [&](int i) {
        const int porcentaje = 30 + (n > 1 ? int(std::lround(double(i) * 20.0 / double(n - 1))) : 20);
        cfInformarProgreso(porcentaje, QStringLiteral("Optimizando segmento %1 de %2...").arg(i + 1).arg(n), progreso);
        registrarGeneracion(QStringLiteral("Se está compactando la tabla ") + tablas[i]);
    };
    QStringList archivos;
    for (const QString& tabla : tablas)
        archivos << QDir(carpeta).filePath(tabla + QStringLiteral(".nx1"));
    try {
        NxFileCompactions compactaciones(archivos);
        int informadas = 0;
        for (;;) {
            const bool terminadas = compactaciones.waitFor(50);
            const int hasta = terminadas ? n : compactaciones.current() + 1;
            while (informadas < hasta)
                informar(informadas++);
            if (terminadas)
                break;
            cfProcesarMensajes();
        }
    } catch (const EError& e) {
        registrarGeneracion(QStringLiteral("Error: ") + e.mensaje());
        showMessage(QStringLiteral("No se pudo finalizar la operación. Es posible que parte del archivo sea "
                                   "inválido. Si el problema persiste, contáctese con el Soporte Técnico para "
                                   "solicitar la reparación del archivo."),
                    QStringLiteral("Error"), MessageIcon::Error);
        throw ESilentAbort();
    }
}

}  // namespace

void cfGenerarFichaOptimizada(TdmQuillane& modulo, const QString& archivo, const TProgreso& progreso)
{
    const QString restaurando = QStringLiteral("Restaurando al estado anterior...");
    try {
        cfInformarProgreso(0, QStringLiteral("Desconectando la ficha actual..."), progreso);
        registrarGeneracion(QStringLiteral("Se está desconectando al módulo de la Ficha del Sistema"));
        modulo.CapturarEstadoActual();
        modulo.Desconectar();
        const QString carpeta = modulo.Carpeta();

        cfInformarProgreso(30, QStringLiteral("Generando el código de integridad..."), progreso);
        cfGenerarCheckSum(carpeta);

        // The copies are compacted where the record file's content is
        // prepared; the system record's files stay as they are.
        const TCarpetaDeGeneracion trabajo(cfCarpetaOptimizacion(archivo));
        copiarTablas(carpeta, trabajo.ruta());
        compactarCopias(trabajo.ruta(), progreso);
        cfGenerarCheckSum(trabajo.ruta());

        cfInformarProgreso(50, QStringLiteral("Generando la Ficha del Sistema..."), progreso);
        cfComprimir(trabajo.ruta() + QStringLiteral("/*.nx1"), archivo);
    } catch (...) {
        cfInformarProgreso(60, restaurando, progreso);
        modulo.RestaurarEstadoCapturado();
        throw;
    }
    cfInformarProgreso(60, restaurando, progreso);
    modulo.RestaurarEstadoCapturado();
    cfInformarProgreso(100, QStringLiteral("Operación finalizada."), progreso);
}
