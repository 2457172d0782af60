// Record files against the standard tools on the same data:
//   generar    cfGenerarFicha from the connected system record  vs  zip -9 -j
//   abrir      extract + check + connect + every query            vs  unzip
//   optimizar  cfOptimizarFicha                                   vs  unzip + sqlite3 VACUUM per table + zip -9
// Each figure is the median of several runs; the record is a full one (every
// list of the teacher filled with rows of realistic length).

#include "EsquemaFicha.h"
#include "FCheckSum.h"
#include "FContenedor.h"
#include "FGeneracion.h"
#include "FOptimizacion.h"
#include "FlujosFicha.h"
#include "NxDatabase.h"
#include "dmQuillane.h"
#include "user_interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Odd, so each median is a single run: with 7 runs, `mediana` returns the fourth fastest (index 3
// after sorting).
constexpr int kRepeticiones = 7;
constexpr int kFilasPorLista = 40;

// Shared by `informar` and `main` for every report line; `informar` flushes it so each line
// appears as soon as its operation is measured.
QTextStream salida(stdout);

// Builds text from words picked by row, column and position, never longer than 90 characters
// whatever `longitud` asks. For example, row 0 and column 1 start at word (0·7 + 1·3 + 0) % 12 =
// 3, "Córdoba", then "investigación", and so on. The loop stops once the text reaches the cap,
// `left` cuts it back to the cap and `trimmed` drops the trailing space. A `longitud` of 0 gives
// an empty text.
QString textoDe(int fila, int columna, int longitud)
{
    static const QStringList palabras = {"Universidad", "Nacional", "de", "Córdoba", "investigación", "docencia",
                                         "proyecto", "análisis", "sistemas", "educación", "2004", "revista"};
    QString texto;
    for (int i = 0; texto.size() < std::min(longitud, 90); ++i)
        texto += palabras[(fila * 7 + columna * 3 + i) % palabras.size()] + QLatin1Char(' ');
    return texto.left(std::min(longitud, 90)).trimmed();
}

// Every list of the teacher filled with rows; the teacher and address too.
void llenarFicha(const QString& carpeta)
{
    NxDatabase db;
    db.setFolder(carpeta);
    db.connect();
    db.startTransaction();
    // Only lists of class Ficha get rows; Docentes is edited below instead, and Domicilios is left
    // as the blank record has it.
    for (const DefinicionTabla& tabla : tablasDeFicha()) {
        if (tabla.clase != ClaseTabla::Ficha || tabla.nombre == "Docentes" || tabla.nombre == "Domicilios")
            continue;
        QStringList columnas, parametros;
        // Starts at index 1, so the first column of each definition gets no value in the INSERT.
        for (std::size_t i = 1; i < tabla.columnas.size(); ++i) {
            columnas << tabla.columnas[i].nombre;
            parametros << QLatin1Char(':') + tabla.columnas[i].nombre;
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabla.nombre, columnas.join(','), parametros.join(','));
        for (int fila = 0; fila < kFilasPorLista; ++fila) {
            QVariantMap valores;
            for (std::size_t i = 1; i < tabla.columnas.size(); ++i) {
                const DefinicionColumna& c = tabla.columnas[i];
                switch (c.tipo) {
                // Integer columns whose name starts with "id" all get 1, the same id that the
                // UPDATE below uses for the teacher's row; other integers carry the row number.
                case TipoColumna::Entero: valores[c.nombre] = c.nombre.startsWith("id") ? 1 : fila; break;
                case TipoColumna::Texto: valores[c.nombre] = textoDe(fila, int(i), c.longitud); break;
                case TipoColumna::Booleano: valores[c.nombre] = fila % 2; break;
                // For row 12 this gives "2012-04-13": the year runs 2010–2019, the month 01–09 and
                // the day 10–18.
                case TipoColumna::Fecha: valores[c.nombre] = QStringLiteral("20%1-0%2-1%3").arg(10 + fila % 10).arg(1 + fila % 9).arg(fila % 9); break;
                }
            }
            // All 40 rows of every list go inside the one transaction opened above, committed once
            // at the end.
            db.execute(sql, valores);
        }
    }
    // Asks for 1000 characters, but `textoDe` caps the text at 90.
    db.execute("UPDATE Docentes SET Apellido = 'Pérez', Nombre = 'Ana María', OtraInformacion = :t WHERE idDocentes = 1",
               {{"t", textoDe(1, 1, 1000)}});
    db.commit();
    db.disconnect();
}

double mediana(std::vector<double> tiempos)
{
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

// Milliseconds of one run; `preparar` runs untimed before each.
double medir(const std::function<void()>& preparar, const std::function<void()>& trabajo)
{
    std::vector<double> tiempos;
    for (int i = 0; i < kRepeticiones; ++i) {
        if (preparar)
            preparar();
        QElapsedTimer reloj;
        reloj.start();
        trabajo();
        tiempos.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    return mediana(tiempos);
}

// Runs the command through /bin/sh so that the globs and `&&` chains below are expanded by the
// shell. A timeout of 120 s or a non-zero exit prints the command and its stderr and ends the
// whole benchmark with status 1.
void shell(const QString& orden)
{
    QProcess proceso;
    proceso.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), orden});
    if (!proceso.waitForFinished(120000) || proceso.exitCode() != 0) {
        QTextStream(stderr) << "falló: " << orden << '\n' << proceso.readAllStandardError() << '\n';
        std::exit(1);
    }
}

QString q(const QString& ruta)
{
    return QLatin1Char('\'') + ruta + QLatin1Char('\'');
}

// The ratio is own time over tool time, so values above 1 mean the program is slower; the negative
// widths left-align the names.
void informar(const char* operacion, double propio, double referencia, const char* herramienta)
{
    salida << QString("%1  %2 ms   %3  %4 ms   relación %5x\n")
                  .arg(QLatin1String(operacion), -10)
                  .arg(propio, 8, 'f', 1)
                  .arg(QLatin1String(herramienta), -34)
                  .arg(referencia, 8, 'f', 1)
                  .arg(propio / referencia, 0, 'f', 2);
    salida.flush();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QTemporaryDir programa;
    qputenv("QUILLANE_CARPETA_PROGRAMA", programa.path().toUtf8());
    const QString raiz = programa.path() + QLatin1Char('/');
    const QString sistema = raiz + QStringLiteral("Ficha del Sistema");
    // The blank record is extracted, filled and only then given its checksum, so the checksum
    // covers the added rows.
    QFile::copy(QStringLiteral(QUILLANE_PROGRAM_DIR "/AddFiles.ZireZuzuz"), raiz + "AddFiles.ZireZuzuz");
    cfDescomprimir(raiz + "AddFiles.ZireZuzuz", sistema);
    llenarFicha(sistema);
    cfGenerarCheckSum(sistema);

    qint64 bytesFicha = 0;
    for (const QFileInfo& f : QDir(sistema).entryInfoList(QDir::Files))
        bytesFicha += f.size();
    salida << QString("Ficha: %1 tablas, %2 KB sin comprimir, %3 filas por lista; mediana de %4 repeticiones\n\n")
                  .arg(tablasDeFicha().size())
                  .arg(bytesFicha / 1024)
                  .arg(kFilasPorLista)
                  .arg(kRepeticiones);

    // generar
    const QString generada = raiz + "generada.ql06";
    const QString zipeada = raiz + "zip.ql06";
    double generar = 0;
    {
        // Connecting and opening the queries happen once, outside the timing; each of the runs
        // writes `generada` again from the same connected module.
        TdmQuillane modulo;
        modulo.ConectarFichaSistema();
        modulo.AbrirConsultas();
        generar = medir({}, [&] { cfGenerarFicha(modulo, generada); });
    }
    // Where generation spends its time: the archive itself, and bringing the
    // system record back (connect and load every query).
    double comprimir = 0, reconectar = 0;
    {
        TdmQuillane modulo;
        comprimir = medir({}, [&] { cfComprimir(sistema + "/*.nx1", generada); });
        // The module is disconnected untimed before each run, so every timed run connects and
        // loads all queries from scratch.
        reconectar = medir([&] { modulo.Desconectar(); }, [&] {
            modulo.ConectarFichaSistema();
            modulo.AbrirConsultas();
        });
    }
    // The archive is removed before each run, so zip builds a new one instead of updating an
    // existing archive.
    const double zip = medir([&] { QFile::remove(zipeada); },
                             [&] { shell("zip -9 -j -q " + q(zipeada) + " " + q(sistema) + "/*.nx1"); });
    informar("generar", generar, zip, "zip -9 -j");
    salida << QString("           de ello: compresión %1 ms, reconexión y consultas %2 ms\n")
                  .arg(comprimir, 0, 'f', 1)
                  .arg(reconectar, 0, 'f', 1);
    informar("comprimir", comprimir, zip, "zip -9 -j");
    // Sizes come from the last run of each; `generada` here is the one written by `cfComprimir`,
    // the last to write it.
    salida << QString("           tamaño: %1 KB   zip -9: %2 KB\n")
                  .arg(QFileInfo(generada).size() / 1024.0, 0, 'f', 1)
                  .arg(QFileInfo(zipeada).size() / 1024.0, 0, 'f', 1);

    // abrir
    const QString extraida = raiz + "unzip";
    double abrir = 0;
    {
        ScopedScriptedInteraction sinPreguntas;
        TdmQuillane modulo;
        TFlujosFicha flujos(modulo);
        // Each run opens the same generated file, with no untimed step between runs.
        abrir = medir({}, [&] { flujos.AbrirArchivo(generada); });
    }
    // Each run extracts into an emptied folder; -o keeps unzip from asking about existing files.
    const double unzip = medir([&] { QDir(extraida).removeRecursively(); },
                               [&] { shell("unzip -o -q " + q(generada) + " -d " + q(extraida)); });
    informar("abrir", abrir, unzip, "unzip");

    // optimizar
    const QString aOptimizar = raiz + "optimizar.ql06";
    const QString carpetaSql = raiz + "sqlite";
    // Optimization rewrites the file it is given, so a fresh copy of `generada` is made untimed
    // before each run.
    const double optimizar = medir([&] { QFile::remove(aOptimizar); QFile::copy(generada, aOptimizar); },
                                   [&] {
                                       TTamaniosFicha tamanios;
                                       cfOptimizarFicha(aOptimizar, tamanios);
                                   });
    const double sqlite = medir(
        [&] { QDir(carpetaSql).removeRecursively(); QFile::remove(aOptimizar); QFile::copy(generada, aOptimizar); },
        [&] {
            // Extracts the archive, runs VACUUM on every table file except CheckSum.nx1 and then
            // rezips everything extracted. `exit 1` and the `&&` chain make any failing step fail
            // `shell`, which ends the benchmark.
            shell("unzip -q " + q(aOptimizar) + " -d " + q(carpetaSql) + " && for t in " + q(carpetaSql) +
                  "/*.nx1; do [ \"$(basename \"$t\")\" = CheckSum.nx1 ] || sqlite3 \"$t\" VACUUM || exit 1; done && rm " +
                  q(aOptimizar) + " && zip -9 -j -q " + q(aOptimizar) + " " + q(carpetaSql) + "/*");
        });
    informar("optimizar", optimizar, sqlite, "unzip + sqlite3 VACUUM + zip -9");
    return 0;
}
