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

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

void registrarGeneracion(const QString& texto)
{
    cfRegistrar(QStringLiteral("FControlador.cfGenerarFicha: ") + texto);
}

// Closes the system record and writes its integrity code; answers the
// folder of its table files, closed from here on.
QString desconectarYFirmar(TdmQuillane& modulo, const TProgreso& progreso)
{
    cfInformarProgreso(0, QStringLiteral("Desconectando la ficha actual..."), progreso);
    registrarGeneracion(QStringLiteral("Se está desconectando al módulo de la Ficha del Sistema"));
    modulo.CapturarEstadoActual();
    modulo.Desconectar();
    const QString carpeta = modulo.Carpeta();
    cfInformarProgreso(30, QStringLiteral("Generando el código de integridad..."), progreso);
    cfGenerarCheckSum(carpeta);
    return carpeta;
}

}  // namespace

bool cfGenerarFicha(TdmQuillane& modulo, const QString& archivo, const TProgreso& progreso)
{
    const QString restaurando = QStringLiteral("Restaurando al estado anterior...");
    try {
        const QString carpeta = desconectarYFirmar(modulo, progreso);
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
        // A plain copy: the folder is scratch until the archive is made,
        // which writes its own file safely.
        std::error_code error;
        std::filesystem::copy_file(QFile::encodeName(archivo.filePath()).constData(),
                                   QFile::encodeName(QDir(destino).filePath(archivo.fileName())).constData(), error);
        if (error)
            throw EError(QStringLiteral("No se pudo copiar %1: %2")
                             .arg(archivo.filePath(), QString::fromLocal8Bit(error.message().c_str())));
    }
}

// Compresses the copied folder (deflate 9) while its tables are compacted
// on a worker thread, each table read into the archive once compacted; the
// integrity code is written once the teacher table is. Progress 30 to 50,
// one step per table, then 50 once every table is compacted.
void comprimirCompactando(const QString& carpeta, const QString& archivo, const TProgreso& progreso)
{
    const QDir dir(carpeta);
    // The archive's order: every table file by name, letter case ignored.
    const QFileInfoList archivos =
        dir.entryInfoList({QStringLiteral("*.nx1")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList tablas;
    for (const QFileInfo& f : archivos)
        if (esTablaDeFicha(f.completeBaseName()))
            tablas << f.completeBaseName();
    // The teacher table first: the integrity code is its size.
    const auto docentes = std::find_if(tablas.begin(), tablas.end(), [](const QString& t) {
        return t.compare(QStringLiteral("Docentes"), Qt::CaseInsensitive) == 0;
    });
    if (docentes != tablas.end())
        std::rotate(tablas.begin(), docentes, docentes + 1);
    QStringList rutas;
    for (const QString& tabla : tablas)
        rutas << dir.filePath(tabla + QStringLiteral(".nx1"));

    const int n = int(tablas.size());
    int informadas = 0;
    const auto informarHasta = [&](int hasta) {
        for (; informadas < hasta; ++informadas) {
            const int i = informadas;
            const int porcentaje = 30 + (n > 1 ? int(std::lround(double(i) * 20.0 / double(n - 1))) : 20);
            cfInformarProgreso(porcentaje, QStringLiteral("Optimizando segmento %1 de %2...").arg(i + 1).arg(n),
                               progreso);
            registrarGeneracion(QStringLiteral("Se está compactando la tabla ") + tablas[i]);
        }
        if (hasta == n && informadas == n) {
            informadas = n + 1;
            cfInformarProgreso(50, QStringLiteral("Generando la Ficha del Sistema..."), progreso);
        }
    };
    NxFileCompactions compactaciones(rutas);
    const auto esperarTabla = [&](int indice) {
        try {
            while (!compactaciones.waitFileFor(indice, 50)) {
                informarHasta(std::min(n, compactaciones.current() + 1));
                cfProcesarMensajes();
            }
            informarHasta(std::min(n, compactaciones.completed() + (compactaciones.completed() < n ? 1 : 0)));
        } catch (const EError& e) {
            registrarGeneracion(QStringLiteral("Error: ") + e.mensaje());
            showMessage(QStringLiteral("No se pudo finalizar la operación. Es posible que parte del archivo sea "
                                       "inválido. Si el problema persiste, contáctese con el Soporte Técnico para "
                                       "solicitar la reparación del archivo."),
                        QStringLiteral("Error"), MessageIcon::Error);
            throw ESilentAbort();
        }
    };
    std::vector<TEntradaDiferida> entradas;
    for (const QFileInfo& f : archivos) {
        const int indice = int(tablas.indexOf(f.completeBaseName()));
        std::function<void()> esperar = [] {};
        if (indice >= 0) {
            esperar = [&esperarTabla, indice] { esperarTabla(indice); };
        } else if (f.fileName().compare(QStringLiteral("CheckSum.nx1"), Qt::CaseInsensitive) == 0) {
            const int deDocentes = docentes != tablas.end() ? 0 : -1;
            esperar = [&esperarTabla, deDocentes, carpeta] {
                if (deDocentes >= 0)
                    esperarTabla(deDocentes);
                cfGenerarCheckSum(carpeta);
            };
        }
        entradas.push_back({f.filePath(), esperar});
    }
    cfComprimirDiferido(entradas, archivo);
    informarHasta(n);
}

}  // namespace

void cfGenerarFichaOptimizada(TdmQuillane& modulo, const QString& archivo, const TProgreso& progreso)
{
    const QString restaurando = QStringLiteral("Restaurando al estado anterior...");
    // The working folder goes at the end, whatever happens.
    const TCarpetaDeGeneracion trabajo(cfCarpetaOptimizacion(archivo));
    try {
        const QString carpeta = desconectarYFirmar(modulo, progreso);

        // The copies are compacted where the record file's content is
        // prepared; the system record's files stay as they are.
        copiarTablas(carpeta, trabajo.ruta());
        comprimirCompactando(trabajo.ruta(), archivo, progreso);
    } catch (...) {
        cfInformarProgreso(60, restaurando, progreso);
        modulo.RestaurarEstadoCapturado();
        throw;
    }
    cfInformarProgreso(60, restaurando, progreso);
    modulo.RestaurarEstadoCapturado();
    cfInformarProgreso(100, QStringLiteral("Operación finalizada."), progreso);
    // The last step the optimisation of a generated file always showed.
    cfInformarProgreso(100, QStringLiteral("Guardando y eliminando archivos temporales..."), progreso);
}
