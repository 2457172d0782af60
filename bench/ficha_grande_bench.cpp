// Cost that grows with the record, on records of the generator with 100,
// 1,000 and 10,000 rows per list (and 50,000 for the export when asked:
// `ficha_grande_bench 100 1000 10000 50000`):
//   exportar  quillane-cli exportar (JSON), as a whole process, against
//             unzip + `sqlite3 .dump` of each table, as whole processes;
//             peak memory against the unzipped record + 64 MB (goal: within
//             2 times the floor, memory below that line)
//   generar   quillane-cli generar, as a whole process, against
//             `zip -9 -j` of the same table files (goal: 1.5 times); its
//             steps timed inside one run through the progress callback, so
//             that they add up to the whole
//   recarga   a detail reloaded after its master moved to another row (the
//             activities of a post), against stepping the same statement,
//             prepared once, with the SQLite C API over the same files
//             (goal: 1.5 times), CPU time
// Processes are started directly (no shell); the floors are processes too.
#include "FCheckSum.h"
#include "FContenedor.h"
#include "FGeneracion.h"
#include "NxDatabase.h"
#include "TnxMemQuery.h"
#include "dmQuillane.h"
#include "generador_ficha.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

QTextStream salida(stdout);

struct Proceso {
    double ms = 0;
    long picoKb = 0;
};

// Runs a program (looked up in PATH) with its output to a file; wall time
// and peak resident memory of that one process.
Proceso correr(const QString& programa, const QStringList& argumentos, const QString& destino = "/dev/null")
{
    std::vector<QByteArray> textos{QFile::encodeName(programa)};
    for (const QString& a : argumentos)
        textos.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    const QByteArray ruta = QFile::encodeName(destino);
    posix_spawn_file_actions_addopen(&acciones, 1, ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    timespec inicio{}, fin{};
    clock_gettime(CLOCK_MONOTONIC, &inicio);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "no se pudo iniciar %s\n", argv[0]);
        std::exit(1);
    }
    int estado = 0;
    rusage uso{};
    wait4(pid, &estado, 0, &uso);
    clock_gettime(CLOCK_MONOTONIC, &fin);
    posix_spawn_file_actions_destroy(&acciones);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::fprintf(stderr, "falló: %s\n", argv[0]);
        std::exit(1);
    }
    return {(fin.tv_sec - inicio.tv_sec) * 1e3 + (fin.tv_nsec - inicio.tv_nsec) / 1e6, uso.ru_maxrss};
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double medir(int veces, const std::function<void()>& preparar, const std::function<double()>& trabajo)
{
    std::vector<double> tiempos;
    for (int i = 0; i < veces; ++i) {
        if (preparar)
            preparar();
        tiempos.push_back(trabajo());
    }
    return mediana(tiempos);
}

double cpuMs()
{
    timespec ahora{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ahora);
    return ahora.tv_sec * 1e3 + ahora.tv_nsec / 1e6;
}

qint64 bytesDe(const QString& carpeta)
{
    qint64 total = 0;
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files))
        total += f.size();
    return total;
}

QStringList tablasDe(const QString& carpeta)
{
    QStringList archivos;
    for (const QFileInfo& f : QDir(carpeta).entryInfoList({"*.nx1"}, QDir::Files, QDir::Name))
        archivos << f.filePath();
    return archivos;
}

const QString kCli = QStringLiteral(QUILLANE_PROGRAM_DIR "/quillane-cli");

void informar(const QString& operacion, double propio, double piso, const QString& herramienta, double meta,
              const QString& unidad = "ms")
{
    salida << QString("  %1 %2 %7   %3 %4 %7   relación %5x (meta %6x)\n")
                  .arg(operacion, -9)
                  .arg(propio, 9, 'f', 1)
                  .arg(herramienta, -30)
                  .arg(piso, 9, 'f', 1)
                  .arg(propio / piso, 0, 'f', 2)
                  .arg(meta, 0, 'f', 1)
                  .arg(unidad, -2);
    salida.flush();
}

// The export of the record file against unzip + .dump of every table.
void medirExportar(const QString& raiz, const QString& archivo, int veces)
{
    const QString extraida = raiz + "/extraida";
    Proceso ultimo;
    // Both sides write to /dev/null: the disk is not what is measured.
    const double propio = medir(veces, {}, [&] {
        ultimo = correr(kCli, {"exportar", archivo});
        return ultimo.ms;
    });
    const double piso = medir(veces, [&] { QDir(extraida).removeRecursively(); }, [&] {
        double ms = correr("unzip", {"-q", "-o", archivo, "-d", extraida}).ms;
        for (const QString& tabla : tablasDe(extraida)) {
            if (!tabla.endsWith("CheckSum.nx1"))
                ms += correr("sqlite3", {tabla, ".dump"}).ms;
        }
        return ms;
    });
    const double descomprimidoMb = double(bytesDe(extraida)) / (1024.0 * 1024.0);
    informar("exportar", propio, piso, "unzip + sqlite3 .dump por tabla", 2.0);
    salida << QString("            memoria pico %1 MB; ficha descomprimida %2 MB + 64 MB = %3 MB%4\n")
                  .arg(double(ultimo.picoKb) / 1024.0, 0, 'f', 1)
                  .arg(descomprimidoMb, 0, 'f', 1)
                  .arg(descomprimidoMb + 64, 0, 'f', 1)
                  .arg(double(ultimo.picoKb) / 1024.0 < descomprimidoMb + 64 ? "" : "   SUPERADA");

}

// Generation as the command does it, against zip -9 -j of the same files.
void medirGenerar(const QString& raiz, const QString& sistema, int veces)
{
    const QString generada = raiz + "/generada.ql06";
    const double propio =
        medir(veces, {}, [&] { return correr(kCli, {"generar", generada, "--reemplazar"}).ms; });
    const QString zip = raiz + "/zip.ql06";
    const double piso = medir(veces, [&] { QFile::remove(zip); }, [&] {
        return correr("zip", QStringList{"-9", "-j", "-q", zip} + tablasDe(sistema)).ms;
    });
    informar("generar", propio, piso, "zip -9 -j", 1.5);

    // Its steps in one run of the same work in this process.
    TdmQuillane modulo;
    modulo.ConectarFichaSistema();
    modulo.AbrirConsultas();
    QElapsedTimer reloj;
    reloj.start();
    double abrir = 0, compactar = 0, comprimir = 0, restaurar = 0, anterior = 0;
    int porcentajeAnterior = -1;
    cfGenerarFichaOptimizada(modulo, generada, [&](int porcentaje, const QString&) {
        const double ahora = double(reloj.nsecsElapsed()) / 1e6;
        const double tramo = ahora - anterior;
        if (porcentajeAnterior == 0)
            abrir += tramo;  // disconnecting
        else if (porcentajeAnterior >= 30 && porcentajeAnterior < 50)
            compactar += tramo;  // integrity code, copies, compaction
        else if (porcentajeAnterior == 50)
            compactar += tramo * (porcentaje == 50), comprimir += tramo * (porcentaje != 50);
        else if (porcentajeAnterior == 60)
            restaurar += tramo;
        anterior = ahora;
        porcentajeAnterior = porcentaje;
    });
    const double total = double(reloj.nsecsElapsed()) / 1e6;
    salida << QString("            en el proceso: %1 ms = desconexión %2 + copia y compactación %3 + compresión %4 "
                      "+ reconexión y consultas %5\n")
                  .arg(total, 0, 'f', 1)
                  .arg(abrir, 0, 'f', 1)
                  .arg(compactar, 0, 'f', 1)
                  .arg(comprimir, 0, 'f', 1)
                  .arg(restaurar, 0, 'f', 1);
    salida << QString("            tamaño: %1 KB   zip -9: %2 KB\n")
                  .arg(QFileInfo(generada).size() / 1024.0, 0, 'f', 1)
                  .arg(QFileInfo(zip).size() / 1024.0, 0, 'f', 1);
}

// Every row of a statement, every value read, as the floor of a load.
int pasarFilas(sqlite3_stmt* st, qint64 clave)
{
    sqlite3_bind_int64(st, 1, clave);
    int filas = 0;
    volatile std::size_t tocado = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_INTEGER)
                tocado = tocado + std::size_t(sqlite3_column_int64(st, c));
            else
                tocado = tocado + std::size_t(sqlite3_column_bytes(st, c));
        }
        ++filas;
    }
    sqlite3_reset(st);
    return filas;
}

// The activities of a post, reloaded as the posts' cursor moves.
void medirRecarga(const QString& sistema)
{
    TdmQuillane modulo;
    modulo.ConectarFichaSistema();
    modulo.AbrirConsultas();
    TnxMemQuery& cargos = modulo.consulta("nxqCargosDocentesActual");
    TnxMemQuery& actividades = modulo.consulta("nxqCargosDocentesActividadesGrado");
    // The other detail of the posts would reload too: one reload is timed.
    modulo.consulta("nxqCargosDocentesActividadesPosgrado").close();
    std::vector<qint64> claves;
    for (cargos.first(); !cargos.eof(); cargos.next())
        claves.push_back(cargos.fieldByName("idCargosDocentes").asInteger());

    // The floor: the same SELECT on a plain connection to the same files.
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    for (const QString& tabla : {QStringLiteral("CargosActividadesGrado")}) {
        const QString adjuntar = QString("ATTACH '%1/%2.nx1' AS %2").arg(sistema, tabla);
        sqlite3_exec(db, adjuntar.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    QString texto = actividades.SQL().join('\n');
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, texto.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    int filasPiso = 0, filasPropias = 0;
    std::vector<double> piso, propio;
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
        double inicio = cpuMs();
        for (qint64 clave : claves)
            filasPiso += pasarFilas(st, clave);
        piso.push_back(cpuMs() - inicio);
        inicio = cpuMs();
        for (cargos.first(); !cargos.eof(); cargos.next())
            filasPropias += actividades.recordCount();
        propio.push_back(cpuMs() - inicio);
        cargos.first();
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    const double n = double(claves.size());
    salida << QString("  recarga   CPU por cambio de cargo; %1 cargos, %2 actividades por vuelta\n")
                  .arg(claves.size())
                  .arg(filasPiso / 5);
    informar("recarga", mediana(propio) / n * 1000.0, mediana(piso) / n * 1000.0, "sentencia preparada, API C", 1.5,
             "µs");
    if (filasPropias != filasPiso)
        salida << "            ¡filas distintas! " << filasPropias << " / " << filasPiso << "\n";
}

// A program folder whose system record has `filas` rows per list, and the
// record file of it ("ficha.ql06"); the programs started from here on use it.
QString prepararFicha(const QString& raiz, int filas)
{
    QDir().mkpath(raiz);
    qputenv("QUILLANE_CARPETA_PROGRAMA", raiz.toUtf8());
    const QString sistema = raiz + "/Ficha del Sistema";
    QFile::copy(QStringLiteral(QUILLANE_PROGRAM_DIR "/AddFiles.ZireZuzuz"), raiz + "/AddFiles.ZireZuzuz");
    cfDescomprimir(raiz + "/AddFiles.ZireZuzuz", sistema);
    LlenarFichaGenerada(sistema, {filas, false, false});
    cfGenerarCheckSum(sistema);
    const QString archivo = raiz + "/ficha.ql06";
    cfComprimir(sistema + "/*.nx1", archivo);
    return archivo;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    std::vector<int> tamanios;
    bool soloExportar = false;  // "--solo-exportar": the export alone at every size
    QString preparar;           // "--preparar CARPETA N": only make the record there (for profiling)
    const QStringList argumentos = aplicacion.arguments().mid(1);
    for (int i = 0; i < argumentos.size(); ++i) {
        if (argumentos[i] == QLatin1String("--solo-exportar"))
            soloExportar = true;
        else if (argumentos[i] == QLatin1String("--preparar") && i + 1 < argumentos.size())
            preparar = argumentos[++i];
        else
            tamanios.push_back(argumentos[i].toInt());
    }
    if (!preparar.isEmpty()) {
        prepararFicha(preparar, tamanios.empty() ? 1000 : tamanios.front());
        return 0;
    }
    if (tamanios.empty())
        tamanios = {100, 1000, 10000};

    for (int filas : tamanios) {
        QTemporaryDir programa;
        const QString raiz = programa.path();
        const QString sistema = raiz + "/Ficha del Sistema";
        const QString archivo = prepararFicha(raiz, filas);
        salida << QString("\n%1 filas por lista: %2 MB sin comprimir, %3 MB comprimida\n")
                      .arg(filas)
                      .arg(double(bytesDe(sistema)) / (1024.0 * 1024.0), 0, 'f', 1)
                      .arg(double(QFileInfo(archivo).size()) / (1024.0 * 1024.0), 0, 'f', 1);
        const int veces = filas >= 50000 ? 1 : filas >= 10000 ? 3 : 5;
        medirExportar(raiz, archivo, veces);
        if (filas >= 50000 || soloExportar)
            continue;  // the export alone at that size
        medirGenerar(raiz, sistema, veces);
        medirRecarga(sistema);
    }
    return 0;
}
