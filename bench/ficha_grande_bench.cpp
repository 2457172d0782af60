// Cost that grows with the record, on records of the generator with 100,
// 1,000 and 10,000 rows per list (and 50,000 when asked:
// `ficha_grande_bench 100 1000 10000 50000`). Whole processes run in turns
// with their floor; medians of wall time (the goals) and of CPU time.
//   exportar  quillane-cli exportar (JSON), as a whole process, against
//             unzip + `sqlite3 .dump` of each table, as whole processes;
//             peak memory against the unzipped record + 64 MB (goal: within
//             2 times the floor, memory below that line)
//   generar   quillane-cli generar, as a whole process, against
//             `zip -9 -j` of the same table files (goal: 1.5 times); its
//             steps timed inside one run through the progress callback and
//             shown as shares of that run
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
    double cpuMs = 0;  // user + system time of the process
    long picoKb = 0;
};

// GNU time, which reports the peak memory of the program it starts: the
// peak the kernel gives this process for its own child counts the memory of
// this process too (the child starts as a copy of it).
const QString kTime = QStringLiteral("/usr/bin/time");

long leerPicoKb(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().split('\n').last().toLong();
}

// Runs a program (looked up in PATH) with its output to a file; wall time,
// CPU time and peak resident memory of that one process (the peak only when
// `pico` is asked and GNU time is there; its start-up is in the times).
Proceso correr(const QString& programa, const QStringList& argumentos, const QString& destino = "/dev/null",
               bool pico = false)
{
    if (pico && QFileInfo(kTime).isExecutable()) {
        const QString informe = QDir::temp().filePath("ficha_grande_bench.pico");
        Proceso p = correr(kTime, QStringList{"-f", "%M", "-o", informe, programa} + argumentos, destino);
        p.picoKb = leerPicoKb(informe);
        QFile::remove(informe);
        return p;
    }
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
    const auto msDe = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {(fin.tv_sec - inicio.tv_sec) * 1e3 + (fin.tv_nsec - inicio.tv_nsec) / 1e6,
            msDe(uso.ru_utime) + msDe(uso.ru_stime), uso.ru_maxrss};
}

// Several processes one after the other, as one figure.
Proceso& operator+=(Proceso& total, const Proceso& otro)
{
    total.ms += otro.ms;
    total.cpuMs += otro.cpuMs;
    total.picoKb = std::max(total.picoKb, otro.picoKb);
    return total;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The subject and its floor run in turns (a load that comes and goes
// weighs on both); the medians of wall and CPU time of each.
struct Comparacion {
    Proceso propio;
    Proceso piso;
};

Comparacion comparar(int veces, const std::function<Proceso()>& propio, const std::function<void()>& prepararPiso,
                     const std::function<Proceso()>& piso)
{
    std::vector<double> ms[2], cpu[2];
    long pico[2] = {0, 0};
    for (int i = 0; i < veces; ++i) {
        for (int lado = 0; lado < 2; ++lado) {
            if (lado == 1 && prepararPiso)
                prepararPiso();
            const Proceso p = lado == 0 ? propio() : piso();
            ms[lado].push_back(p.ms);
            cpu[lado].push_back(p.cpuMs);
            pico[lado] = std::max(pico[lado], p.picoKb);
        }
    }
    return {{mediana(ms[0]), mediana(cpu[0]), pico[0]}, {mediana(ms[1]), mediana(cpu[1]), pico[1]}};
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

// The program measured: this build's, or another build's named by
// QUILLANE_BENCH_CLI (to compare two versions on the same records).
const QString kCli = qEnvironmentVariableIsEmpty("QUILLANE_BENCH_CLI")
                         ? QStringLiteral(QUILLANE_PROGRAM_DIR "/quillane-cli")
                         : qEnvironmentVariable("QUILLANE_BENCH_CLI");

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

// Wall time (the goal) and CPU time (steadier on a loaded machine) of a
// comparison of whole processes.
void informarProcesos(const QString& operacion, const Comparacion& c, const QString& herramienta, double meta)
{
    informar(operacion, c.propio.ms, c.piso.ms, herramienta, meta);
    salida << QString("            CPU %1 ms   %2 ms   relación %3x\n")
                  .arg(c.propio.cpuMs, 0, 'f', 1)
                  .arg(c.piso.cpuMs, 0, 'f', 1)
                  .arg(c.propio.cpuMs / c.piso.cpuMs, 0, 'f', 2);
}

// The export of the record file against unzip + .dump of every table.
void medirExportar(const QString& raiz, const QString& archivo, int veces)
{
    const QString extraida = raiz + "/extraida";
    // Both sides write to /dev/null: the disk is not what is measured.
    const Comparacion c = comparar(
        veces, [&] { return correr(kCli, {"exportar", archivo}, "/dev/null", true); }, [&] { QDir(extraida).removeRecursively(); },
        [&] {
            Proceso total = correr("unzip", {"-q", "-o", archivo, "-d", extraida});
            for (const QString& tabla : tablasDe(extraida)) {
                if (!tabla.endsWith("CheckSum.nx1"))
                    total += correr("sqlite3", {tabla, ".dump"});
            }
            return total;
        });
    const double descomprimidoMb = double(bytesDe(extraida)) / (1024.0 * 1024.0);
    informarProcesos("exportar", c, "unzip + sqlite3 .dump por tabla", 2.0);
    const double picoMb = double(c.propio.picoKb) / 1024.0;
    salida << QString("            memoria pico %1 MB; ficha descomprimida %2 MB + 64 MB = %3 MB%4\n")
                  .arg(picoMb, 0, 'f', 1)
                  .arg(descomprimidoMb, 0, 'f', 1)
                  .arg(descomprimidoMb + 64, 0, 'f', 1)
                  .arg(picoMb < descomprimidoMb + 64 ? "" : "   SUPERADA");
}

// Generation as the command does it, against zip -9 -j of the same files.
void medirGenerar(const QString& raiz, const QString& sistema, int veces)
{
    const QString generada = raiz + "/generada.ql06";
    const QString zip = raiz + "/zip.ql06";
    // Both sides timed as they are started; the peak memory from a run of
    // its own through GNU time, whose start-up would weigh on one side only.
    const Comparacion c = comparar(
        veces, [&] { return correr(kCli, {"generar", generada, "--reemplazar"}); }, [&] { QFile::remove(zip); },
        [&] { return correr("zip", QStringList{"-9", "-j", "-q", zip} + tablasDe(sistema)); });
    informarProcesos("generar", c, "zip -9 -j", 1.5);
    const long picoKb = correr(kCli, {"generar", generada, "--reemplazar"}, "/dev/null", true).picoKb;
    salida << QString("            memoria pico %1 MB\n").arg(double(picoKb) / 1024.0, 0, 'f', 1);

    // Its steps in one run of the same work in this process, as the command
    // does it (the system record connected and let go, no query opened), as
    // shares of that run: they add up to it.
    TdmQuillane modulo;
    modulo.ConectarFichaSistema();
    modulo.Desconectar();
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
            compactar += tramo;  // integrity code, each table compacted and compressed
        else if (porcentajeAnterior == 50)
            compactar += tramo * (porcentaje == 50), comprimir += tramo * (porcentaje != 50);
        else if (porcentajeAnterior >= 60)
            restaurar += tramo;
        anterior = ahora;
        porcentajeAnterior = porcentaje;
    });
    const double total = double(reloj.nsecsElapsed()) / 1e6;
    const auto parte = [&](double ms) { return QString::number(ms * 100.0 / total, 'f', 0) + " %"; };
    salida << QString("            una corrida en el proceso, %1 ms: desconexión %2, compactación y compresión %3, "
                      "escritura del archivo %4, reconexión y limpieza %5\n")
                  .arg(total, 0, 'f', 1)
                  .arg(parte(abrir), parte(compactar), parte(comprimir), parte(restaurar));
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
        const int veces = filas >= 10000 ? 3 : 5;
        medirExportar(raiz, archivo, veces);
        if (soloExportar)
            continue;
        medirGenerar(raiz, sistema, veces);
        if (filas <= 10000)
            medirRecarga(sistema);
    }
    return 0;
}
