// The conversion of a 2002 record with 2,000 rows against the floor of
// writing the same rows: plain autocommit SQLite INSERT statements, one per
// row, into the same table files with the same durability. And reading the
// old file alone against reading its bytes from disk.
#include "FContenedor.h"
#include "FControlador.h"
#include "NxDatabase.h"
#include "dmFichaTDB.h"
#include "dmQuillane.h"
#include "ficha_anterior.h"
#include "tinydb_file.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// The blank record archive; every conversion and every floor run starts from a fresh extraction of
// it.
const QString kFichaEnBlanco = QStringLiteral(QUILLANE_PROGRAM_DIR "/AddFiles.ZireZuzuz");

// 2,000 rows over the old lists, with texts, dates and memos of usual sizes.
FichaAnterior fichaGrande()
{
    FichaAnterior f = FichaAnterior::completa();
    // Adds rows to a list until it holds `cantidad`, passing the current row count as the row
    // index. Rows that `completa()` already holds count toward the target: one existing row means
    // indexes 1 to 299 are added to TitulosGrado, and a list already at its target gets nothing.
    // The targets below add up to 1,999.
    const auto filas = [&](const char* tabla, int cantidad, auto fila) {
        while (f.filas(tabla) < cantidad)
            f.agregar(tabla, fila(f.filas(tabla)));
    };
    // Used for the dates of the past posts and the meetings; past posts end two years later, on
    // 1997-03-01.
    const QDate fecha(1995, 3, 1);
    filas("TitulosGrado", 300, [](int i) {
        return QVariantMap{{"TITGRA", QString("Licenciatura %1").arg(i)}, {"ANOGRA", 1980 + i % 20},
                           {"INSTGRA", "Universidad"}, {"PAISGRA", "Argentina"}};
    });
    filas("TitulosPosgrado", 100, [](int i) {
        return QVariantMap{{"TITPOS", QString("Magíster %1").arg(i)}, {"ANOPOS", 1990}, {"INSTPOS", "Otra"}};
    });
    filas("CargosAcadActualidad", 200, [](int i) {
        return QVariantMap{{"INSTACT", "Universidad"}, {"CARGOACT", QString("Adjunto %1").arg(i)},
                           {"DEDHSACT", 360}, {"DEDSEMACT", 30}, {"SITACT", "Interino"}, {"AREAACT", "Ciencias"}};
    });
    filas("CargosAcadPasado", 200, [&](int i) {
        return QVariantMap{{"INSTPAS", "Universidad"}, {"CARGOPAS", QString("JTP %1").arg(i)},
                           {"FECINIPAS", fecha}, {"FECFINPAS", fecha.addYears(2)}};
    });
    filas("CargosAcadGestion", 100, [](int i) { return QVariantMap{{"CARGOGAC", QString("Secretario %1").arg(i)}, {"DEDHSGAC", 90}}; });
    filas("CargosNoAcadActualidad", 100, [](int i) { return QVariantMap{{"INSTGNAC", QString("Empresa %1").arg(i)}}; });
    filas("CargosNoAcadPasado", 100, [](int i) { return QVariantMap{{"INSTGNACPAS", QString("Colegio %1").arg(i)}}; });
    filas("AdscripcionesOrganismos", 50, [](int i) { return QVariantMap{{"ADSOTROORG", QString("Org %1").arg(i)}}; });
    filas("ProyectosInvestigacion", 50, [](int i) {
        return QVariantMap{{"TITPROY", QString("Proyecto %1").arg(i)}, {"RESULTAPROY", QString("Resultado ").repeated(20)}};
    });
    // Five publication lists of 100 rows each, all with the same row shape.
    for (const char* tabla : {"PublicacionesRevistasCAZK", "PublicacionesRevistasSAZK", "PublicacionesTrabajosZK",
                              "PublicacionesLibrosCapZK", "PublicacionesLibrosZK"})
        filas(tabla, 100, [](int i) {
            return QVariantMap{{"AUTORESPUB", "Pérez, J.; Gómez, A."}, {"ANOPUB", 1990 + i % 12},
                               {"TITULOPUB", QString("Un trabajo sobre álgebra número %1").arg(i)}};
        });
    filas("ProductosNPZK", 100, [](int i) { return QVariantMap{{"DENPRODOTRO", QString("Producto %1").arg(i)}}; });
    filas("ProductosPZK", 50, [](int i) { return QVariantMap{{"DENPROD", QString("Patente %1").arg(i)}}; });
    filas("ReunionesCientificas", 100, [&](int i) {
        return QVariantMap{{"TITULOREU", QString("Congreso %1").arg(i)}, {"FORMAREU", "Exposición"}, {"FECREU", fecha}};
    });
    filas("ExperienciasEvaluacion", 49, [](int i) { return QVariantMap{{"ORGEVAL", QString("CONEAU %1").arg(i)}}; });
    return f;
}

// Reads the elapsed time without stopping the timer, so `restart` is needed before reusing it.
double milisegundos(const QElapsedTimer& reloj)
{
    return double(reloj.nsecsElapsed()) / 1e6;
}

// The rows the conversion wrote, table by table (key columns left out).
struct Filas {
    QString tabla;
    QStringList columnas;
    std::vector<QVariantList> filas;
};

std::vector<Filas> filasEscritas(const QString& convertida, const QString& enBlanco)
{
    NxDatabase db;
    db.setFolder(convertida);
    db.connect();
    std::vector<Filas> resultado;
    // The tables the conversion adds rows to (the teacher's row is edited).
    const QStringList escritas = {"Titulos", "CargosDocentes", "CargosActividadesGrado", "VinculacionCarrerasPosgrado",
                                  "Publicaciones", "Productos", "ReunionesCientificas", "ExperienciasEvaluacion",
                                  "AntecedentesInvestigacion", "ProyectosInvestigacion"};
    for (const QString& tabla : escritas) {
        // A list that the conversion left empty, or whose table file is not in the blank record,
        // is skipped. This way the floor only writes into files that exist there.
        const NxResult filas = db.execute(QStringLiteral("SELECT * FROM \"%1\"").arg(tabla));
        if (filas.rows.empty() || !QFileInfo::exists(QDir(enBlanco).filePath(tabla + ".nx1")))
            continue;
        // Keeps the column names and rows exactly as `SELECT *` returned them, in column order,
        // for binding by position.
        Filas f{tabla, filas.columns, {}};
        for (const QVariantList& fila : filas.rows)
            f.filas.push_back(fila);
        resultado.push_back(std::move(f));
    }
    db.disconnect();
    return resultado;
}

// The floor: each row by its own autocommit INSERT into its table file,
// with the table files' own journal and durability.
int insertarComoSQLite(const QString& carpeta, const std::vector<Filas>& tablas)
{
    int total = 0;
    for (const Filas& t : tablas) {
        sqlite3* db = nullptr;
        sqlite3_open(QDir(carpeta).filePath(t.tabla + ".nx1").toUtf8().constData(), &db);
        // DELETE journaling with FULL sync makes each autocommit statement below a synced
        // transaction of its own.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        // The table is emptied first, within the timed work, so the rows written match the
        // converted ones and not the blank record's rows.
        sqlite3_exec(db, QStringLiteral("DELETE FROM \"%1\"").arg(t.tabla).toUtf8().constData(), nullptr, nullptr, nullptr);
        QStringList marcas;
        // One placeholder per column, bound by position (1-based) in the loop below.
        for (int i = 0; i < t.columnas.size(); ++i)
            marcas << "?";
        const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                   .arg(t.tabla, t.columnas.join(','), marcas.join(','))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        // Prepared once per table and reused for every row through `sqlite3_reset`.
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        for (const QVariantList& fila : t.filas) {
            for (int c = 0; c < fila.size(); ++c) {
                const QVariant& v = fila[c];
                // Binds by the value's type: null, UTF-8 text, double, and everything else through
                // `toLongLong`.
                if (v.isNull())
                    sqlite3_bind_null(st, c + 1);
                else if (v.typeId() == QMetaType::QString) {
                    const QByteArray texto = v.toString().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `texto` is destroyed at
                    // the end of this block.
                    sqlite3_bind_text(st, c + 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
                } else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(st, c + 1, v.toDouble());
                else
                    sqlite3_bind_int64(st, c + 1, v.toLongLong());
            }
            // Each step is one autocommit insert. The reset leaves the bindings in place, and the
            // next row overwrites all of them, since every row has the same column count.
            sqlite3_step(st);
            sqlite3_reset(st);
            ++total;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    return total;
}

double mediana(std::vector<double> tiempos)
{
    std::sort(tiempos.begin(), tiempos.end());
    // Returns the lower middle for even counts: for the two runs {120, 130} it gives 120, the
    // faster one.
    return tiempos[(tiempos.size() - 1) / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString anterior = dir.filePath("QuillD.tdb");
    const FichaAnterior ficha = fichaGrande();
    ficha.guardar(anterior);

    // Conversion, two runs on fresh blank records (each row costs a sync).
    std::vector<double> conversion, piso;
    int filas = 0;
    // Two rounds, each on freshly extracted blank records, so no run finds rows from an earlier
    // one.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        const QString carpeta = dir.filePath(QStringLiteral("conv%1").arg(vuelta));
        cfDescomprimir(kFichaEnBlanco, carpeta);
        {
            TdmQuillane modulo;
            // Connecting and opening the queries stay outside the timing; only `Convertir` is
            // timed, and the module disconnects after the clock is read.
            modulo.Conectar(carpeta);
            modulo.AbrirConsultas();
            QElapsedTimer reloj;
            reloj.start();
            TdmFichaTDB(modulo).Convertir(anterior, {});
            conversion.push_back(milisegundos(reloj));
            modulo.Desconectar();
        }
        const QString enBlanco = dir.filePath(QStringLiteral("piso%1").arg(vuelta));
        cfDescomprimir(kFichaEnBlanco, enBlanco);
        // Reading the converted rows is untimed; the floor then writes them into a second fresh
        // blank record.
        const std::vector<Filas> escritas = filasEscritas(carpeta, enBlanco);
        QElapsedTimer reloj;
        reloj.start();
        // Overwritten each round, so the printed count is that of the last round.
        filas = insertarComoSQLite(enBlanco, escritas);
        piso.push_back(milisegundos(reloj));
    }
    std::printf("conversion of 2,000 old rows (%d rows written): %.1f ms\n", filas, mediana(conversion));
    std::printf("plain autocommit SQLite INSERTs of the same rows: %.1f ms\n", mediana(piso));
    // A ratio of the two medians, not a median of per-round ratios.
    std::printf("ratio: %.2f x the floor\n", mediana(conversion) / mediana(piso));

    // Reading the old file alone.
    std::vector<double> lectura, bytes;
    qint64 valores = 0;
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        QElapsedTimer reloj;
        reloj.start();
        const TinyDbFile archivo = TinyDbFile::open(anterior);
        for (const QString& nombre : archivo.tableNames()) {
            TinyDbTable tabla = archivo.table(nombre);
            // Walks every row of every table and reads every field as text, summing the text
            // lengths so the reads are not left without a result.
            for (tabla.first(); !tabla.atEnd(); tabla.next())
                for (const TinyDbField& campo : tabla.fields())
                    valores += tabla.asText(campo.name).size();
        }
        lectura.push_back(milisegundos(reloj));
        // Times a plain read of the whole file right after the parsed read, in the same round.
        reloj.restart();
        QFile crudo(anterior);
        crudo.open(QIODevice::ReadOnly);
        // `valores` sums, over all 20 rounds, both the text lengths and these raw byte counts;
        // that total is what the first line below prints.
        valores += crudo.readAll().size();
        bytes.push_back(milisegundos(reloj));
    }
    std::printf("reading the old file, every value as text: %.2f ms (%lld characters)\n", mediana(lectura), valores);
    std::printf("reading the same %lld bytes from disk: %.2f ms\n", QFileInfo(anterior).size(), mediana(bytes));
    std::printf("ratio: %.1f x the bytes\n", mediana(lectura) / mediana(bytes));
    return 0;
}
