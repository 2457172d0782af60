#include "FGeneracion.h"

#include "AdaptadorGeneracion.h"
#include "EsquemaFicha.h"
#include "FCheckSum.h"
#include "FContenedor.h"
#include "FOptimizacion.h"
#include "NxDatabase.h"
#include "dmQuillane.h"
#include "errors.h"

#include <QFileInfo>

#include <functional>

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

// Runs `generar` over the closed, signed folder of the system record; the
// data module goes back to the state it had, whatever happens.
void generarDesconectado(TdmQuillane& modulo, const TProgreso& progreso,
                         const std::function<void(const QString& carpeta)>& generar)
{
    const QString restaurando = QStringLiteral("Restaurando al estado anterior...");
    try {
        generar(desconectarYFirmar(modulo, progreso));
    } catch (...) {
        cfInformarProgreso(60, restaurando, progreso);
        modulo.RestaurarEstadoCapturado();
        throw;
    }
    cfInformarProgreso(60, restaurando, progreso);
    modulo.RestaurarEstadoCapturado();
    cfInformarProgreso(100, QStringLiteral("Operación finalizada."), progreso);
}

}  // namespace

bool cfGenerarFicha(TdmQuillane& modulo, const QString& archivo, const TProgreso& progreso)
{
    generarDesconectado(modulo, progreso, [&](const QString& carpeta) {
        cfInformarProgreso(50, QStringLiteral("Generando la Ficha del Sistema..."), progreso);
        cfComprimir(carpeta + QStringLiteral("/*.nx1"), archivo);
    });
    return true;
}

namespace {

// Compresses the closed, signed folder into the record file, each table
// compacted in memory; the folder is only read.
void comprimirCompactando(const QString& origen, const QString& archivo, const TProgreso& progreso)
{
    conFallosDelPrograma(
        [&] { generarFichaCompactada(rutaNativa(origen), rutaNativa(archivo), avisosDelPrograma(progreso)); });
}

}  // namespace

void cfGenerarFichaOptimizadaDeCarpeta(const QString& carpeta, const QString& archivo, const TProgreso& progreso)
{
    // What a crash left half done is finished or undone by connecting the
    // folder, as the program would before reading it.
    if (QFileInfo(carpeta).isDir() && quedoTrabajoDeUnaCaida(rutaNativa(carpeta))) {
        registrarGeneracion(QStringLiteral("Se está recuperando la Ficha del Sistema"));
        NxDatabase recuperacion;
        recuperacion.setFolder(carpeta);
        recuperacion.connect();
        recuperacion.disconnect();
    }
    conFallosDelPrograma(
        [&] { generarFichaDeCarpeta(rutaNativa(carpeta), rutaNativa(archivo), avisosDelPrograma(progreso)); });
}

void cfGenerarFichaOptimizada(TdmQuillane& modulo, const QString& archivo, const TProgreso& progreso)
{
    // The tables are compacted in memory as the record file's content is
    // prepared; the system record's files stay as they are.
    generarDesconectado(modulo, progreso,
                        [&](const QString& carpeta) { comprimirCompactando(carpeta, archivo, progreso); });
    // The last step the optimisation of a generated file always showed.
    cfInformarProgreso(100, QStringLiteral("Guardando y eliminando archivos temporales..."), progreso);
}
