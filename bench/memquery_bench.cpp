// Memory query speed against plain SQLite.
//  1. Loading a 2,000-row detail query joined over 6 tables through
//     TnxMemQuery (engine over one file per table, goal at most 1.3 times
//     the floor), against the same SELECT
//     stepped with the SQLite C API on one ordinary file holding all tables
//     (the floor: no engine, no QVariant, no dataset).
//     A reload after a master change (goal at most 1.5 times) against the
//     same statement prepared once and executed again with the C API.
//  2. Posting 1,000 new rows one by one (insert, identity, row refresh, one
//     transaction each), against 1,000 plain INSERTs in autocommit on the
//     single file.
// Both sides use the same data, schema, journal mode and sync level.
#include "NxDatabase.h"
#include "TnxMemQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Rows the detail query must return for teacher 1. populate makes twice as many posts and gives
// half of them to teacher 1, and the load is rejected unless both sides return exactly this count.
constexpr int kDetailRows = 2000;
constexpr int kPosts = 1000;
// An odd count, so median picks the true middle run: the 16th of 31.
constexpr int kLoadRuns = 31;

struct Table {
    const char* name;
    const char* columns;
};

// createTable adds the autoincrement key id<name> in front of each column list. Every table is
// built twice, once in its own file for the engine and once in the single file for the floor.
const Table kTables[] = {
    {"CargosDocentes",
     "idDocentes INTEGER, idTiposCargo INTEGER, idInstitucionesUniversitarias INTEGER, OtraInstitucion VARCHAR(100), "
     "Facultad VARCHAR(100), Departamento VARCHAR(100), Catedra VARCHAR(100), Cargo VARCHAR(50), "
     "idSituacionesCargoDocente INTEGER, OtraSituacion VARCHAR(30), FechaInicio DATE, FechaFinalizacion DATE, "
     "Actual BOOLEAN, AreaDesempenio VARCHAR(162), HsRelojSemanales INTEGER, CantSemanasAnuales INTEGER, "
     "AnioInicio INTEGER, idDisciplinas INTEGER, idSubdisciplinas INTEGER, OtraDisciplina VARCHAR(80), "
     "OtraSubdisciplina VARCHAR(80), idTiposDesignacion INTEGER, FuncionesResponsabilidades VARCHAR(1000), "
     "Servicio VARCHAR(100)"},
    {"InstitucionesUniversitarias", "InstitucionUniversitaria VARCHAR(100)"},
    {"SituacionesCargoDocente", "SituacionCargoDocente VARCHAR(30)"},
    {"TiposDesignacion", "TipoDesignacion VARCHAR(20)"},
    {"Subdisciplinas", "idDisciplinas INTEGER, Subdisciplina VARCHAR(80)"},
    {"Disciplinas", "Disciplina VARCHAR(80), idAreasDisciplinarias INTEGER"},
};

// %1 is the key suffix, %2 the column and %3 the join alias: arg("Disciplinas", "Disciplina", "D")
// gives "CASE WHEN CD.idDisciplinas = 1000 THEN CD.OtraDisciplina ELSE D.Disciplina END".
const char* const kOther = "CASE WHEN CD.id%1 = 1000 THEN CD.Otra%2 ELSE %3.%2 END";

// These lines serve as the memory query's SQL and, joined with newlines, as the floor's statement,
// so both sides run the same text. :idDocentes is filled from the master on one side and bound to
// 1 by stepAll on the other.
QStringList detailSelect()
{
    const QString disciplina = QString::fromLatin1(kOther).arg("Disciplinas", "Disciplina", "D");
    const QString subdisciplina = QString::fromLatin1(kOther).arg("Subdisciplinas", "Subdisciplina", "SUBD");
    return {"SELECT",
            "CD.idCargosDocentes,",
            "CD.idDocentes,",
            "CD.idTiposCargo,",
            "CD.OtraInstitucion,",
            "CASE WHEN CD.idInstitucionesUniversitarias = 1000 THEN CD.OtraInstitucion ELSE IU.InstitucionUniversitaria "
            "END AS Institucion,",
            "CD.Facultad,",
            "CD.Departamento,",
            "CD.Catedra,",
            "CD.Cargo,",
            "CASE WHEN CD.idSituacionesCargoDocente <> 1000 THEN SCD.SituacionCargoDocente ELSE CD.OtraSituacion END "
            "AS Situacion,",
            "CD.FechaInicio,",
            "CD.FechaFinalizacion,",
            "CD.idSituacionesCargoDocente,",
            "CD.OtraSituacion,",
            "CD.idInstitucionesUniversitarias,",
            "IU.InstitucionUniversitaria,",
            "TiposDesignacion.TipoDesignacion,",
            "CD.idTiposDesignacion,",
            "CD.idSubdisciplinas,",
            "CD.idDisciplinas,",
            "CD.OtraDisciplina,",
            "CD.OtraSubdisciplina,",
            "CAST(" + disciplina + " AS TEXT) AS Disciplina,",
            "CAST(" + subdisciplina + " AS TEXT) AS Subdisciplina,",
            "CAST((" + disciplina + ") || ', ' || (" + subdisciplina + ") AS TEXT) AS AreaDesempenio",
            "FROM",
            "CargosDocentes CD",
            "LEFT OUTER JOIN InstitucionesUniversitarias IU ON CD.idInstitucionesUniversitarias = "
            "IU.idInstitucionesUniversitarias",
            "LEFT OUTER JOIN SituacionesCargoDocente SCD ON CD.idSituacionesCargoDocente = SCD.idSituacionesCargoDocente",
            "LEFT OUTER JOIN TiposDesignacion ON CD.idTiposDesignacion = TiposDesignacion.idTiposDesignacion",
            "LEFT OUTER JOIN Subdisciplinas SUBD ON CD.idSubdisciplinas = SUBD.idSubdisciplinas",
            "LEFT OUTER JOIN Disciplinas D ON CD.idDisciplinas = D.idDisciplinas",
            "WHERE",
            "(CD.idTiposCargo = 1) AND",
            "(CD.Actual = 0) AND",
            "(CD.idDocentes = :idDocentes)"};
}

// idTiposCargo 1 and Actual 0 are fixed in the text, so posted rows meet the detail's WHERE;
// idDocentes comes from a parameter.
const QStringList kInsert{
    "INSERT INTO CargosDocentes",
    "(idDocentes, idTiposCargo, idInstitucionesUniversitarias, OtraInstitucion, Facultad, Departamento, Catedra, "
    "Cargo, idSituacionesCargoDocente, OtraSituacion, FechaInicio, Actual, FechaFinalizacion, AreaDesempenio, "
    "idDisciplinas, idSubdisciplinas, OtraDisciplina, OtraSubdisciplina, idTiposDesignacion)",
    "VALUES",
    "(:idDocentes, 1, :idInstitucionesUniversitarias, :OtraInstitucion, :Facultad, :Departamento, :Catedra, :Cargo, "
    ":idSituacionesCargoDocente, :OtraSituacion, :FechaInicio, 0, :FechaFinalizacion, :AreaDesempenio, "
    ":idDisciplinas, :idSubdisciplinas, :OtraDisciplina, :OtraSubdisciplina, :idTiposDesignacion);"};

// Owns one SQLite connection, closed in the destructor. Any failure to open or execute is thrown
// as std::runtime_error with SQLite's message.
class Sqlite {
public:
    explicit Sqlite(const QString& file)
    {
        if (sqlite3_open(QFile::encodeName(file).constData(), &db_) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.toStdString());
        exec("PRAGMA journal_mode=DELETE");
        // With synchronous FULL each autocommit INSERT waits for its sync, so the posting
        // comparison counts the same disk waits on both sides.
        exec("PRAGMA synchronous=FULL");
    }
    ~Sqlite() { sqlite3_close(db_); }
    void exec(const QString& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // sqlite3_exec may leave the message null; "?" stands in then, and the buffer is freed
            // before the throw.
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Fills one table: rows in one transaction.
void fill(Sqlite& db, const QString& table, const std::function<QString(int)>& row, int count)
{
    // One transaction per table, so thousands of inserts do not each commit. Rows are numbered
    // from 1 and the number is the first value, the key.
    db.exec("BEGIN");
    for (int i = 1; i <= count; ++i)
        db.exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, row(i)));
    db.exec("COMMIT");
}

void populate(Sqlite& db, const QString& table)
{
    if (table == u"CargosDocentes") {
        // 2,000 past university posts of teacher 1 among 4,000 posts.
        fill(db, table, [](int i) {
            // Even i gives teacher 1, idTiposCargo 1 and Actual 0, exactly the detail's WHERE,
            // while odd i gives teacher 2. Every seventh row uses institution 1000 and every
            // eleventh situation 1000, so both CASE branches are taken, and the other list values
            // stay within the list sizes built below.
            const bool mine = i % 2 == 0;
            return QStringLiteral("%1, %2, %3, %4, 'Otra institución %1', 'Facultad de Ciencias %1', "
                                  "'Departamento %1', 'Cátedra %1', 'Profesor adjunto', %5, NULL, '2001-03-01', "
                                  "'2005-12-31', %6, 'Área', 10, 30, 2001, %7, %8, 'Disc', 'Subdisc', %9, NULL, NULL")
                .arg(i).arg(mine ? 1 : 2).arg(mine ? 1 : 2).arg(i % 7 == 0 ? 1000 : i % 100 + 1)
                .arg(i % 11 == 0 ? 1000 : i % 10 + 1).arg(mine ? 0 : 1).arg(i % 50 + 1).arg(i % 300 + 1).arg(i % 5 + 1);
        }, 2 * kDetailRows);
    } else if (table == u"InstitucionesUniversitarias") {
        fill(db, table, [](int i) { return QStringLiteral("%1, 'Universidad Nacional número %1'").arg(i); }, 100);
    } else if (table == u"SituacionesCargoDocente") {
        fill(db, table, [](int i) { return QStringLiteral("%1, 'Situación %1'").arg(i); }, 10);
    } else if (table == u"TiposDesignacion") {
        fill(db, table, [](int i) { return QStringLiteral("%1, 'Designación %1'").arg(i); }, 5);
    } else if (table == u"Subdisciplinas") {
        // Each subdiscipline points to one of the 50 disciplines, so the join to Disciplinas
        // always finds a row.
        fill(db, table, [](int i) { return QStringLiteral("%1, %2, 'Subdisciplina %1'").arg(i).arg(i % 50 + 1); }, 300);
    } else {
        fill(db, table, [](int i) { return QStringLiteral("%1, 'Disciplina %1', 1").arg(i); }, 50);
    }
}

void createTable(Sqlite& db, const Table& t)
{
    // The key is named id plus the table name, e.g. idDisciplinas, which is the column the joins
    // of detailSelect use.
    db.exec(QStringLiteral("CREATE TABLE %1 (id%1 INTEGER PRIMARY KEY AUTOINCREMENT, %2)")
                .arg(QLatin1String(t.name), QLatin1String(t.columns)));
    populate(db, QLatin1String(t.name));
}

// Time this thread spent on the CPU, in ms: loading works on cached pages
// without waiting for the disk, and a shared machine would otherwise charge
// the neighbours' work to whichever side ran at the wrong moment.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Takes the vector by value and sorts the copy. For an even count it returns the upper of the two
// middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every row of a statement bound to teacher 1, every value read.
void stepAll(sqlite3_stmt* st, int* rows)
{
    // Bound by name to teacher 1. sqlite3_reset at the end keeps this binding and readies the
    // statement, so the reload loop can step the same statement again.
    sqlite3_bind_int64(st, sqlite3_bind_parameter_index(st, ":idDocentes"), 1);
    *rows = 0;
    volatile std::size_t touched = 0;  // keeps the reads from being optimised away
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_INTEGER)
                touched = touched + static_cast<std::size_t>(sqlite3_column_int64(st, c));
            else
                touched = touched + static_cast<std::size_t>(sqlite3_column_bytes(st, c));
        }
        ++*rows;
    }
    sqlite3_reset(st);
}

// The floor: the same SELECT prepared and stepped on the single file.
double plainLoadMs(sqlite3* db, const QString& sql, int* rows)
{
    // Preparing is inside the timed span, so the floor pays for compiling the SELECT on every run,
    // as a fresh load does.
    const double start = cpuMs();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    stepAll(st, rows);
    sqlite3_finalize(st);
    return cpuMs() - start;
}

void defineFields(TnxMemQuery& q)
{
    // One field for each result column of detailSelect, in the same order (25 in all); size is
    // used for text fields and 0 elsewhere.
    const struct {
        const char* name;
        FieldType type;
        int size;
    } fields[] = {
        {"idCargosDocentes", FieldType::Integer, 0},
        {"idDocentes", FieldType::Integer, 0},
        {"idTiposCargo", FieldType::Integer, 0},
        {"OtraInstitucion", FieldType::Text, 100},
        {"Institucion", FieldType::Text, 100},
        {"Facultad", FieldType::Text, 100},
        {"Departamento", FieldType::Text, 100},
        {"Catedra", FieldType::Text, 100},
        {"Cargo", FieldType::Text, 50},
        {"Situacion", FieldType::Text, 30},
        {"FechaInicio", FieldType::Date, 0},
        {"FechaFinalizacion", FieldType::Date, 0},
        {"idSituacionesCargoDocente", FieldType::Integer, 0},
        {"OtraSituacion", FieldType::Text, 30},
        {"idInstitucionesUniversitarias", FieldType::Integer, 0},
        {"InstitucionUniversitaria", FieldType::Text, 100},
        {"TipoDesignacion", FieldType::Text, 20},
        {"idTiposDesignacion", FieldType::Integer, 0},
        {"idSubdisciplinas", FieldType::Integer, 0},
        {"idDisciplinas", FieldType::Integer, 0},
        {"OtraDisciplina", FieldType::Text, 80},
        {"OtraSubdisciplina", FieldType::Text, 80},
        {"Disciplina", FieldType::Text, 255},
        {"Subdisciplina", FieldType::Text, 255},
        {"AreaDesempenio", FieldType::Text, 162},
    };
    for (const auto& f : fields)
        q.addField(QLatin1String(f.name), f.type, f.size);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir programFolder;
    // Set before any NxDatabase or query is made, so whatever reads the program folder sees an
    // empty temporary one.
    qputenv("QUILLANE_CARPETA_PROGRAMA", programFolder.path().toLocal8Bit());
    QTemporaryDir work;
    const QString folder = work.path() + QStringLiteral("/ficha");
    QDir().mkpath(folder);
    const QString single = work.path() + QStringLiteral("/todas.db");
    {
        Sqlite all(single);
        for (const Table& t : kTables) {
            Sqlite file(folder + u'/' + QLatin1String(t.name) + QStringLiteral(".nx1"));
            createTable(file, t);
            createTable(all, t);
        }
    }

    NxDatabase db;
    db.setFolder(folder);
    db.connect();

    // Teacher 1 comes first and master.first() is called, so the detail's first load is for
    // teacher 1; teacher 3 is the empty target for the master change later.
    MemDataset master;
    master.addField(QStringLiteral("idDocentes"), FieldType::Integer);
    master.open();
    for (const int teacher : {1, 3}) {  // teacher 3 has no posts
        master.append();
        master.setValue(QStringLiteral("idDocentes"), teacher);
        master.post();
    }
    master.first();
    DataSource masterSource;
    masterSource.setDataset(&master);

    TnxMemQuery q;
    q.setObjectName(QStringLiteral("nxqCargosDocentesPasado"));
    q.setDatabase(&db);
    // The identity field is what lets post read back the new row's key after each insert.
    q.setIdentityField(QStringLiteral("idCargosDocentes"));
    q.setMasterFields(QStringLiteral("idDocentes"));
    q.setMasterSource(&masterSource);
    q.SQL() = detailSelect();
    q.SQLInsert() = kInsert;
    defineFields(q);

    // 1. Load.
    Sqlite plain(single);
    // With --perfil only the load runs, 500 times, and nothing is compared or printed.
    if (app.arguments().contains(QStringLiteral("--perfil"))) {
        // Only the load, again and again, for a profiler.
        for (int run = 0; run < 500; ++run)
            q.Refrescar();
        return 0;
    }
    const QString sql = detailSelect().join(u'\n');
    std::vector<double> floorRuns, queryRuns;
    int plainRows = 0;
    // This untimed first run brings the single file's pages into the cache before any run is
    // recorded.
    plainLoadMs(plain.handle(), sql, &plainRows);  // warm the page cache
    // Floor and memory query take turns within each run, so a passing load on the machine weighs
    // on both.
    for (int run = 0; run < kLoadRuns; ++run) {
        floorRuns.push_back(plainLoadMs(plain.handle(), sql, &plainRows));
        const double start = cpuMs();
        q.Refrescar();
        queryRuns.push_back(cpuMs() - start);
    }
    // The counts are checked before any figure is printed, so a wrong join or binding fails
    // instead of yielding a ratio.
    if (q.recordCount() != kDetailRows || plainRows != kDetailRows) {
        std::fprintf(stderr, "unexpected row counts: %d and %d\n", q.recordCount(), plainRows);
        return 1;
    }
    // Where the time goes: the engine's part of the load alone (the
    // statement stepped and every cell read, nothing kept), as the memory
    // query runs it.
    std::vector<double> engineRuns;
    {
        const QByteArray utf8 = sql.toUtf8();
        const QVariantMap params{{QStringLiteral("idDocentes"), 1}};
        for (int run = 0; run < kLoadRuns; ++run) {
            volatile std::size_t touched = 0;
            const double start = cpuMs();
            // The engine steps the same SQL through forEachRow and reads every cell but keeps
            // nothing. This splits the stepping cost from what the memory query adds on top.
            db.forEachRow(utf8, params, {}, [&](const NxRow& row) {
                for (int c = 0, n = row.columnCount(); c < n; ++c) {
                    const NxCell cell = row.cell(c);
                    // Both the integer and the byte size are added into the volatile sum, whatever
                    // the cell's type, so no read can be optimised away.
                    touched = touched + static_cast<std::size_t>(cell.integer) + cell.bytes.size();
                }
            });
            engineRuns.push_back(cpuMs() - start);
        }
    }
    // A reload after a master change, against the floor executing a
    // statement prepared once, taking turns. The master moves to a teacher
    // without posts (not timed), then back to teacher 1: the detail runs
    // its kept statement again with the new key.
    std::vector<double> preparedRuns, masterChangeRuns;
    {
        sqlite3_stmt* st = nullptr;
        // Prepared once, outside all timing. stepAll rebinds and resets it on each run, which is
        // the floor for a reload.
        if (sqlite3_prepare_v2(plain.handle(), sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(plain.handle()));
        for (int run = 0; run < kLoadRuns; ++run) {
            double start = cpuMs();
            stepAll(st, &plainRows);
            preparedRuns.push_back(cpuMs() - start);
            // Moving to teacher 3 loads no rows and is not timed. Only the move back to teacher 1
            // is timed, and that move is what makes the detail reload 2,000 rows.
            master.last();
            start = cpuMs();
            master.first();
            masterChangeRuns.push_back(cpuMs() - start);
            // Each timed master change must have reloaded all 2,000 rows, or the figure would be
            // of a smaller load.
            if (q.recordCount() != kDetailRows) {
                std::fprintf(stderr, "the master change loaded %d rows\n", q.recordCount());
                return 1;
            }
        }
        sqlite3_finalize(st);
    }
    const double floorMs = median(floorRuns), loadMs = median(queryRuns);
    std::printf("load %d rows, 6-table join (median of %d, CPU time):\n", kDetailRows, kLoadRuns);
    std::printf("  plain SQLite, one file      %8.2f ms\n", floorMs);
    std::printf("  TnxMemQuery, file per table %8.2f ms   ratio %.2fx (goal <= 1.3x)\n", loadMs, loadMs / floorMs);
    std::printf("    of which the engine stepping and reading every cell %8.2f ms\n", median(engineRuns));
    std::printf("  reload: plain SQLite, statement prepared once %8.2f ms; the engine's stepping ratio %.2fx, "
                "TnxMemQuery ratio %.2fx\n",
                median(preparedRuns), median(engineRuns) / median(preparedRuns), loadMs / median(preparedRuns));
    std::printf("  reload after a master change    %8.2f ms   ratio %.2fx to the prepared statement (goal <= 1.5x)\n",
                median(masterChangeRuns), median(masterChangeRuns) / median(preparedRuns));

    // 2. Posting rows one by one.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kPosts; ++i) {
        q.append();
        q.setValue(QStringLiteral("idInstitucionesUniversitarias"), i % 100 + 1);
        q.setValue(QStringLiteral("Facultad"), QStringLiteral("Facultad %1").arg(i));
        q.setValue(QStringLiteral("Cargo"), QStringLiteral("Profesor titular"));
        q.setValue(QStringLiteral("idSituacionesCargoDocente"), 1);
        q.setValue(QStringLiteral("FechaInicio"), QDate(2006, 3, 1));
        q.setValue(QStringLiteral("idDisciplinas"), 1);
        // Subdiscipline 258 exists among the 300 made by populate, so the row refresh after the
        // insert finds its join rows.
        q.setValue(QStringLiteral("idSubdisciplinas"), 258);
        q.setValue(QStringLiteral("idTiposDesignacion"), 1);
        q.post();
    }
    const double postMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    for (int i = 0; i < kPosts; ++i) {
        // The floor inserts into the single file, in autocommit, so each INSERT is its own
        // transaction with its own sync, as each post is on the other side.
        plain.exec(QStringLiteral("INSERT INTO CargosDocentes (idDocentes, idTiposCargo, idInstitucionesUniversitarias, "
                                  "Facultad, Cargo, idSituacionesCargoDocente, FechaInicio, Actual, idDisciplinas, "
                                  "idSubdisciplinas, idTiposDesignacion) VALUES (1, 1, %1, 'Facultad %2', "
                                  "'Profesor titular', 1, '2006-03-01', 0, 1, 258, 1)")
                       .arg(i % 100 + 1)
                       .arg(i));
    }
    const double plainPostMs = timer.nsecsElapsed() / 1e6;
    std::printf("post %d new rows one by one (insert + identity + row refresh, one transaction each):\n", kPosts);
    std::printf("  plain SQLite INSERT, autocommit %8.1f ms (%.3f ms/row)\n", plainPostMs, plainPostMs / kPosts);
    std::printf("  TnxMemQuery post                %8.1f ms (%.3f ms/row)   ratio %.2fx\n", postMs, postMs / kPosts,
                postMs / plainPostMs);
    return 0;
}
