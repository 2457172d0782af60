// Start-up of the program to the first paint of its main window with the
// whole ficha built, against an empty Qt main window shown the same way.
// Both are whole processes measured from outside: wall time from the start
// of the process to its end, the CPU time it used (user + system, steadier
// than wall time on a shared machine) and its peak resident memory. The
// program ends at its first paint when QUILLANE_BENCH_SALIR_TRAS_PINTAR is
// set. The two run in turns, and each ratio is the median of the ratios of
// the pairs, so that a busy moment weighs on both sides of one pair.
//
// The program runs over a copy of the program folder, with settings of its
// own in which the news window and the first-use wizard are already done.

#include "ConfiguracionSistema.h"
#include "settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Start-up times on a virtual machine swing by a third from one process to
// the next: enough pairs that the median ratio holds still.
constexpr int kRepeticiones = 21;

struct TMedida {
    double segundos = 0;
    double cpu = 0;        // user + system seconds
    double megabytes = 0;  // peak resident set
};

void copiarCarpeta(const QString& origen, const QString& destino)
{
    QDir().mkpath(destino);
    QDirIterator it(origen, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativa = QDir(origen).relativeFilePath(ruta);
        if (relativa.startsWith(QLatin1String("Temporales")))
            continue;
        if (it.fileInfo().isDir())
            QDir().mkpath(destino + QLatin1Char('/') + relativa);
        else
            QFile::copy(ruta, destino + QLatin1Char('/') + relativa);
    }
}

// Runs the program once as a child process; its own rusage gives the peak.
TMedida ejecutar(const QByteArray& programa, const QList<QByteArray>& entorno)
{
    QElapsedTimer reloj;
    reloj.start();
    const pid_t hijo = fork();
    if (hijo == 0) {
        for (const QByteArray& variable : entorno)
            putenv(const_cast<char*>(variable.constData()));
        execl(programa.constData(), programa.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    wait4(hijo, &estado, 0, &uso);
    TMedida medida;
    medida.segundos = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    medida.cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                 static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    medida.megabytes = static_cast<double>(uso.ru_maxrss) / 1024.0;
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        std::fprintf(stderr, "  %s terminó con estado %d\n", programa.constData(), estado);
    return medida;
}

double mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    return valores[valores.size() / 2];
}

struct TSerie {
    std::vector<double> segundos, cpu, megabytes;
    void agregar(const TMedida& m)
    {
        segundos.push_back(m.segundos);
        cpu.push_back(m.cpu);
        megabytes.push_back(m.megabytes);
    }
};

std::vector<double> razones(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size(); ++i)
        r.push_back(a[i] / b[i]);
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir trabajo;
    const QString configuracion = trabajo.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuracion));
    QCoreApplication aplicacion(argc, argv);

    {
        SettingsStore ajustes(ConfiguracionSistema::Organizacion, ConfiguracionSistema::Aplicacion,
                              ConfiguracionSistema::Grupo);
        ConfiguracionSistema::PrimerUsoCompilacion.Escribir(ajustes, false);
        ConfiguracionSistema::PrimerUso.Escribir(ajustes, false);
    }
    const QString carpeta = trabajo.filePath(QStringLiteral("Quillane"));
    copiarCarpeta(QStringLiteral(QUILLANE_PROGRAM_DIR), carpeta);

    const QList<QByteArray> entorno = {
        "QT_QPA_PLATFORM=offscreen",
        "XDG_CONFIG_HOME=" + QFile::encodeName(configuracion),
        "XDG_RUNTIME_DIR=" + QFile::encodeName(trabajo.path()),
        "QUILLANE_CARPETA_PROGRAMA=" + QFile::encodeName(carpeta),
        "QUILLANE_BENCH_SALIR_TRAS_PINTAR=1",
    };
    const QByteArray programa = QFile::encodeName(carpeta + QStringLiteral("/quillane"));
    const QByteArray vacia = QByteArrayLiteral(VENTANA_VACIA);
    ejecutar(programa, entorno);  // warms the disk cache
    ejecutar(vacia, entorno);
    TSerie quillane, ventanaVacia;
    for (int i = 0; i < kRepeticiones; ++i) {
        quillane.agregar(ejecutar(programa, entorno));
        ventanaVacia.agregar(ejecutar(vacia, entorno));
    }

    std::printf("Arranque hasta la primera pintura (mediana de %d pares alternados, procesos completos)\n",
                kRepeticiones);
    std::printf("                                   pared      CPU     memoria\n");
    std::printf("  quillane con la ficha completa: %7.3f s %7.3f s %7.1f MB\n", mediana(quillane.segundos),
                mediana(quillane.cpu), mediana(quillane.megabytes));
    std::printf("  ventana principal vacía de Qt:  %7.3f s %7.3f s %7.1f MB\n", mediana(ventanaVacia.segundos),
                mediana(ventanaVacia.cpu), mediana(ventanaVacia.megabytes));
    std::printf("  razón de tiempo  %.2f (meta 2.0), de CPU %.2f\n",
                mediana(razones(quillane.segundos, ventanaVacia.segundos)), mediana(razones(quillane.cpu, ventanaVacia.cpu)));
    std::printf("  razón de memoria %.2f (meta 1.6)\n", mediana(razones(quillane.megabytes, ventanaVacia.megabytes)));
    return 0;
}
