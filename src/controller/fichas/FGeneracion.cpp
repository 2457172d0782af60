#include "FGeneracion.h"

#include "EsquemaFicha.h"
#include "FCheckSum.h"
#include "FContenedor.h"
#include "FOptimizacion.h"
#include "NxDatabase.h"
#include "NxFolderLock.h"
#include "NxSqlite.h"
#include "dmQuillane.h"
#include "errors.h"
#include "user_interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

using TUsarCompactada = std::function<void(const char* bytes, std::size_t largo)>;

// A table file compacted in memory: the bytes VACUUM leaves in it (the same
// a compaction of a copy on disk gives) handed to `usar` while they last;
// the file itself is only read.
void compactarEnMemoria(const QString& ruta, const TUsarCompactada& usar)
{
    const QString tabla = QFileInfo(ruta).completeBaseName();
    const auto fallo = [&](const QString& razon) {
        return EError(QStringLiteral("No se pudo compactar la tabla \"%1\" (%2).").arg(tabla, razon));
    };
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        throw fallo(archivo.errorString());
    const qint64 tamanio = archivo.size();
    auto* bytes = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(std::max<qint64>(tamanio, 1))));
    if (!bytes)
        throw fallo(QStringLiteral("sin memoria"));
    if (archivo.read(bytes, tamanio) != tamanio) {
        sqlite3_free(bytes);
        throw fallo(archivo.errorString());
    }
    // A file another program left in WAL mode, its WAL gone (what a crash
    // leaves is undone before generation), reads as the rollback-journal
    // file that connecting the folder makes of it.
    if (tamanio >= 100 && bytes[18] == 2 && bytes[19] == 2)
        bytes[18] = bytes[19] = 1;
    sqlite3* crudo = nullptr;
    sqlite3_open_v2(":memory:", &crudo, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const NxConnectionPtr db(crudo);
    if (!crudo) {
        sqlite3_free(bytes);
        throw fallo(QStringLiteral("sin memoria"));
    }
    // A connection that runs one statement gains nothing from a lookaside
    // pool, and setting one up touches every page of it.
    sqlite3_db_config(crudo, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 0, 0);
    // The connection owns the bytes from here on, failure or not.
    int rc = sqlite3_deserialize(crudo, "main", reinterpret_cast<unsigned char*>(bytes), tamanio, tamanio,
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc == SQLITE_OK)
        // No rollback journal: the copy is thrown away on any failure, so
        // copying the compacted pages back over it needs none.
        rc = sqlite3_exec(crudo, "PRAGMA temp_store=MEMORY; PRAGMA journal_mode=OFF; VACUUM", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw fallo(QString::fromUtf8(sqlite3_errmsg(crudo)));
    sqlite3_int64 largo = 0;
    const unsigned char* compactada = sqlite3_serialize(crudo, "main", &largo, SQLITE_SERIALIZE_NOCOPY);
    if (!compactada)
        throw fallo(QString::fromUtf8(sqlite3_errmsg(crudo)));
    usar(reinterpret_cast<const char*>(compactada), std::size_t(largo));
}

void informarFalloDeCompactacion(const QString& mensaje)
{
    registrarGeneracion(QStringLiteral("Error: ") + mensaje);
    showMessage(QStringLiteral("No se pudo finalizar la operación. Es posible que parte del archivo sea inválido. Si el "
                               "problema persiste, contáctese con el Soporte Técnico para solicitar la reparación "
                               "del archivo."),
                QStringLiteral("Error"), MessageIcon::Error);
    throw ESilentAbort();
}

// Compresses the record folder's files (deflate 9) into the record file,
// each table compacted in memory on the worker that compresses it, so that
// the folder is only read. The teacher table is compacted here first, for
// the integrity code of it; both go into the archive from memory. Progress
// 30 to 50, one step per table as it is done, then 50.
void comprimirCompactando(const QString& origen, const QString& archivo, const TProgreso& progreso)
{
    // The archive's order: every table file by name, letter case ignored.
    const QFileInfoList archivos =
        QDir(origen).entryInfoList({QStringLiteral("*.nx1")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    int n = 0;
    for (const QFileInfo& f : archivos)
        n += esTablaDeFicha(f.completeBaseName()) ? 1 : 0;

    int informadas = 0;
    const auto informarTabla = [&](const QString& tabla) {
        const int i = informadas++;
        const int porcentaje = 30 + (n > 1 ? int(std::lround(double(i) * 20.0 / double(n - 1))) : 20);
        cfInformarProgreso(porcentaje, QStringLiteral("Optimizando segmento %1 de %2...").arg(i + 1).arg(n), progreso);
        registrarGeneracion(QStringLiteral("Se está compactando la tabla ") + tabla);
    };
    const auto esDocentes = [](const QFileInfo& f) {
        return f.completeBaseName().compare(QStringLiteral("Docentes"), Qt::CaseInsensitive) == 0;
    };
    const auto esCheckSum = [](const QFileInfo& f) {
        return f.fileName().compare(QLatin1String(kArchivoCheckSum), Qt::CaseInsensitive) == 0;
    };
    const auto enMemoria = [](const QString& ruta, const QByteArray& bytes) {
        const auto entregar = [bytes](const TUsarCompactada& usar) { usar(bytes.constData(), std::size_t(bytes.size())); };
        return TEntradaPreparada{ruta, entregar, {}, true};
    };

    std::vector<TEntradaPreparada> entradas;
    QByteArray docentes;
    bool hayDocentes = false;
    std::optional<std::size_t> checkSum;
    for (const QFileInfo& f : archivos) {
        if (esDocentes(f) && esTablaDeFicha(f.completeBaseName())) {
            try {
                compactarEnMemoria(f.filePath(), [&](const char* bytes, std::size_t largo) {
                    docentes = QByteArray(bytes, qsizetype(largo));
                });
            } catch (const EError& e) {
                informarFalloDeCompactacion(e.mensaje());
            }
            hayDocentes = true;
            informarTabla(f.completeBaseName());
            entradas.push_back(enMemoria(f.filePath(), docentes));
        } else if (esTablaDeFicha(f.completeBaseName())) {
            const QString ruta = f.filePath();
            const QString tabla = f.completeBaseName();
            entradas.push_back({ruta, [ruta](const TUsarCompactada& usar) { compactarEnMemoria(ruta, usar); },
                                [&informarTabla, tabla](const QString& fallo) {
                                    if (!fallo.isEmpty())
                                        informarFalloDeCompactacion(fallo);
                                    informarTabla(tabla);
                                }});
        } else if (esCheckSum(f)) {
            checkSum = entradas.size();  // its content once the teacher table is compacted
            entradas.push_back({f.filePath(), {}, {}});
        } else {
            entradas.push_back({f.filePath(), {}, {}});
        }
    }
    // The code of the compacted teacher table, as a new integrity file.
    if (!hayDocentes)
        throw EError(QStringLiteral("Falta la tabla de docentes en ") + origen);
    if (checkSum)
        entradas[*checkSum] =
            enMemoria(entradas[*checkSum].ruta, cfCodigoIntegridad(docentes.size()).toLatin1() + "\r\n");
    cfComprimirPreparado(entradas, archivo);
    cfInformarProgreso(50, QStringLiteral("Generando la Ficha del Sistema..."), progreso);
}

}  // namespace

namespace {

// Whether a crash left work half done in the folder's table files: a
// table's journal or WAL, or a super-journal of the folder's connection
// beside it. Connecting the folder finishes or undoes it.
bool quedoTrabajoDeUnaCaida(const QString& carpeta)
{
    const auto esDeUnaCaida = [](const QString& nombre) {
        return nombre.endsWith(QLatin1String("-journal"), Qt::CaseInsensitive) ||
               nombre.endsWith(QLatin1String("-wal"), Qt::CaseInsensitive);
    };
    const QStringList enCarpeta = QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (std::any_of(enCarpeta.begin(), enCarpeta.end(), esDeUnaCaida))
        return true;
    const QFileInfo ficha(QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath()));
    return !ficha.absoluteDir()
                .entryList({ficha.fileName() + QStringLiteral(".nxdb-mj*")}, QDir::Files | QDir::Hidden | QDir::System)
                .isEmpty();
}

}  // namespace

void cfGenerarFichaOptimizadaDeCarpeta(const QString& carpeta, const QString& archivo, const TProgreso& progreso)
{
    cfInformarProgreso(0, QStringLiteral("Desconectando la ficha actual..."), progreso);
    if (!QFileInfo(carpeta).isDir())
        throw EnxDatabaseError(QStringLiteral("No se puede conectar a la carpeta \"%1\": no existe.").arg(carpeta),
                               EnxDatabaseError::NoSePuedeAbrir);
    if (quedoTrabajoDeUnaCaida(carpeta)) {
        registrarGeneracion(QStringLiteral("Se está recuperando la Ficha del Sistema"));
        NxDatabase recuperacion;
        recuperacion.setFolder(carpeta);
        recuperacion.connect();
        recuperacion.disconnect();
    }
    // Nothing else reads or writes the table files while they are read.
    const NxFolderLock bloqueo(carpeta);
    cfInformarProgreso(30, QStringLiteral("Generando el código de integridad..."), progreso);
    cfGenerarCheckSum(carpeta);
    comprimirCompactando(carpeta, archivo, progreso);
    cfInformarProgreso(60, QStringLiteral("Restaurando al estado anterior..."), progreso);
    cfInformarProgreso(100, QStringLiteral("Operación finalizada."), progreso);
    cfInformarProgreso(100, QStringLiteral("Guardando y eliminando archivos temporales..."), progreso);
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
