/*
 * Exercises NxDatabase end to end over a fresh record folder: named parameters, identities, nested
 * transactions and savepoints, error codes, the folder lock and the checks connect makes on table
 * files. It also covers memory release, time-outs, the activity callback that runs while a
 * statement steps, and background compaction. Every result is checked twice. countRows reads
 * through the connection under test, which sees its own uncommitted work. fileRows reads through a
 * separate read-only connection, which sees only what has reached the table file. Each test builds
 * its own NxDatabase over the empty folder that SetUp created.
 */
#include "NxDatabase.h"
#include "NxSqlite.h"
#include "engine_test_support.h"
#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDate>
#include <QThread>
#include "test_support.h"

#include <sqlite3.h>

namespace {

// idTitulos is left out so that the engine assigns the identity. idTiposTitulo is fixed at 1.
const QString kInsertTitulo = QStringLiteral(
    "INSERT INTO Titulos (idDocentes, idTiposTitulo, Titulo) VALUES (:idDocentes, 1, :Titulo);");

// Reads through the connection under test, so inside a transaction it counts rows not yet written
// to the file.
int countRows(NxDatabase& db, const QString& table)
{
    return db.execute(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table)).value(0, "n").toInt();
}

void insertTitulo(NxDatabase& db, const QString& titulo)
{
    db.execute(kInsertTitulo, {{"idDocentes", 1}, {"Titulo", titulo}});
}

}  // namespace

// fileRows opens the table file anew for each call, so it reports only the last committed state on
// disk.
class EngineTest : public RecordFolderTest {
protected:
    int fileRows(const QString& table) const
    {
        return readWithFreshConnection(tableFile(table), QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    }
};

TEST_F(EngineTest, InsertGivesIdentityAndRowsComeBackByName)
{
    NxDatabase db;
    connect(db);
    // Parameter names match regardless of case: IDDOCENTES and titulo bind to :idDocentes and
    // :Titulo.
    db.execute(kInsertTitulo, {{"IDDOCENTES", 1}, {"titulo", QStringLiteral("Ingeniería")}});
    EXPECT_EQ(db.lastInsertId(), 1);
    // A key given as NULL also gets the next identity.
    db.execute(QStringLiteral("INSERT INTO Titulos (idTitulos, idDocentes, Titulo) VALUES (:idTitulos, 1, 'B')"),
               {{"idTitulos", QVariant()}});
    // Passing NULL for the key column is treated like leaving it out, so the row gets 2.
    EXPECT_EQ(db.lastInsertId(), 2);
    // Another table keeps its own count; the last insert is what counts.
    db.execute(QStringLiteral("INSERT INTO Productos (idDocentes, Protegido, Producto) VALUES (1, TRUE, 'P')"));
    // Productos starts its own count at 1, and lastInsertId reports that insert, not the Titulos
    // one.
    EXPECT_EQ(db.lastInsertId(), 1);

    const NxResult result =
        db.execute(QStringLiteral("SELECT idTitulos, Titulo, Pais FROM Titulos ORDER BY idTitulos"));
    ASSERT_EQ(result.rows.size(), 2u);
    // Column names in value() also match regardless of case.
    EXPECT_EQ(result.value(0, "titulo").toString(), QStringLiteral("Ingeniería"));
    EXPECT_TRUE(result.value(0, "Pais").isNull());
    EXPECT_EQ(result.value(1, "IDTITULOS").toLongLong(), 2);
    // declaredTypes follows the selected columns in order, taking each type from the schema, e.g.
    // Titulo is VARCHAR(160).
    EXPECT_EQ(result.declaredTypes, (QStringList{"INTEGER", "VARCHAR(160)", "VARCHAR(40)"}));
}

TEST_F(EngineTest, IdentitiesAreNeverReusedAndIgnoredInsertKeepsLastId)
{
    NxDatabase db;
    connect(db);
    insertTitulo(db, "A");
    insertTitulo(db, "B");
    db.execute(QStringLiteral("DELETE FROM Titulos WHERE idTitulos = 2"));
    insertTitulo(db, "C");
    // Rows 1 and 2 existed and row 2 was deleted, leaving 1 as the highest key. C still gets 3,
    // not 2.
    EXPECT_EQ(db.lastInsertId(), 3);
    // OR IGNORE reaches the file: the duplicate key is skipped quietly.
    db.execute(QStringLiteral("INSERT OR IGNORE INTO Titulos (idTitulos, Titulo) VALUES (1, 'dup')"));
    EXPECT_EQ(db.lastInsertId(), 3);
    EXPECT_EQ(db.execute(QStringLiteral("SELECT Titulo FROM Titulos WHERE idTitulos = 1")).value(0, "Titulo"),
              QVariant("A"));
    // OR REPLACE overwrites row 1. The table still holds two rows, ids 1 and 3.
    db.execute(QStringLiteral("INSERT OR REPLACE INTO Titulos (idTitulos, Titulo) VALUES (1, 'nuevo')"));
    EXPECT_EQ(db.execute(QStringLiteral("SELECT Titulo FROM Titulos WHERE idTitulos = 1")).value(0, "Titulo"),
              QVariant("nuevo"));
    EXPECT_EQ(countRows(db, "Titulos"), 2);
}

TEST_F(EngineTest, SeveralStatementsAnswerTheLastOneAndParametersBindTypes)
{
    NxDatabase db;
    connect(db);
    // Two statements in one call: only the final SELECT's rows come back, and the "--" comment
    // line between them is skipped. The parameter names are given in lower case.
    const NxResult result = db.execute(
        QStringLiteral("INSERT INTO CargosDocentes (idDocentes, Actual, FechaInicio, HsRelojSemanales) "
                       "VALUES (1, :Actual, :Fecha, :Horas);\n"
                       "-- the identity of the row just written\n"
                       "SELECT idCargosDocentes, Actual, FechaInicio, HsRelojSemanales, Cargo FROM CargosDocentes;\n"),
        {{"actual", true}, {"fecha", QDate(2024, 3, 9)}, {"horas", 12}});
    ASSERT_EQ(result.rows.size(), 1u);
    // A true bool is stored as integer 1 and a QDate as ISO text, e.g. QDate(2024, 3, 9) becomes
    // "2024-03-09".
    EXPECT_EQ(result.value(0, "Actual"), QVariant(qlonglong(1)));
    EXPECT_EQ(result.value(0, "FechaInicio"), QVariant(QStringLiteral("2024-03-09")));
    EXPECT_EQ(result.value(0, "HsRelojSemanales"), QVariant(qlonglong(12)));
    // A parameter without a value is NULL.
    EXPECT_TRUE(result.value(0, "Cargo").isNull());
}

TEST_F(EngineTest, UpdateWritesOnlyAssignedColumnsAndCanChangeTheKey)
{
    NxDatabase db;
    connect(db);
    // A text of 1600 characters in a column the UPDATE below does not name, to show it survives
    // untouched.
    const QString largo(1600, QLatin1Char('x'));
    db.execute(QStringLiteral("INSERT INTO CargosActividadesGrado (idCargosDocentes, Carreras, PlanEstudios) "
                              "VALUES (7, :Carreras, '2001')"),
               {{"Carreras", largo}});
    db.execute(QStringLiteral("UPDATE CargosActividadesGrado SET PlanEstudios = :Plan WHERE idCargosActividadesGrado = 1"),
               {{"Plan", "2010"}});
    NxResult row = db.execute(QStringLiteral("SELECT * FROM CargosActividadesGrado"));
    EXPECT_EQ(row.value(0, "Carreras").toString(), largo);
    EXPECT_EQ(row.value(0, "PlanEstudios").toString(), QStringLiteral("2010"));
    EXPECT_EQ(row.value(0, "idCargosDocentes").toInt(), 7);

    // There is no WHERE, so the single row's key becomes 40. The rowid changes with it, which
    // shows the key is the rowid itself.
    db.execute(QStringLiteral("UPDATE CargosActividadesGrado SET idCargosActividadesGrado = 40"));
    row = db.execute(QStringLiteral("SELECT idCargosActividadesGrado, rowid AS r FROM CargosActividadesGrado"));
    EXPECT_EQ(row.value(0, "idCargosActividadesGrado").toInt(), 40);
    EXPECT_EQ(row.value(0, "r").toInt(), 40);
}

TEST_F(EngineTest, OuterRollbackUndoesEveryTableFileAndInnerCommitKeepsOuterOpen)
{
    NxDatabase db;
    connect(db);
    // startTransaction opens the outer level. A second call nests to depth 2 instead of failing.
    db.startTransaction();
    insertTitulo(db, "T");
    db.execute(QStringLiteral("INSERT INTO CargosDocentes (idDocentes, Cargo) VALUES (1, 'Profesor')"));
    db.startTransaction();
    EXPECT_EQ(db.transactionDepth(), 2);
    db.execute(QStringLiteral("INSERT INTO Publicaciones (idDocentes, Autores) VALUES (1, 'Yo')"));
    insertTitulo(db, "T2");
    // Committing the inner level only folds it into the outer one. Depth drops to 1 and this
    // connection still sees all the rows.
    db.commit();
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(db.transactionDepth(), 1);
    EXPECT_EQ(countRows(db, "Titulos"), 2);
    EXPECT_EQ(countRows(db, "Publicaciones"), 1);
    // Nothing reached the files yet; their committed state stays readable.
    EXPECT_EQ(fileRows("Titulos"), 0);
    EXPECT_EQ(fileRows("Publicaciones"), 0);

    // Rolling back the outer level discards both levels in every table touched. That includes
    // Publicaciones, written only at the inner level.
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
    for (const char* table : {"Titulos", "CargosDocentes", "Publicaciones"}) {
        EXPECT_EQ(countRows(db, table), 0) << table;
        EXPECT_EQ(fileRows(table), 0) << table;
    }
}

TEST_F(EngineTest, ReleasedPageCacheReadsAndWritesAsBefore)
{
    NxDatabase db;
    connect(db);
    // 200 titles of 40 to 80 characters ("T7" repeated 20 times is 40) spread the table over many
    // pages.
    for (int i = 0; i < 200; ++i)
        insertTitulo(db, QStringLiteral("T%1").arg(i).repeated(20));
    db.releaseMemory();
    EXPECT_EQ(countRows(db, "Titulos"), 200);
    // In the middle of a transaction the pages it changed are given back
    // only once written to the journal: the undo and the commit see them.
    db.startTransaction();
    // The deletion leaves ids 1 to 100, which must stay visible after the release below.
    db.execute(QStringLiteral("DELETE FROM Titulos WHERE idTitulos > 100"));
    db.releaseMemory();
    EXPECT_EQ(countRows(db, "Titulos"), 100);
    db.rollback();
    db.releaseMemory();
    // After the rollback both this connection and the file show all 200 rows again.
    EXPECT_EQ(countRows(db, "Titulos"), 200);
    EXPECT_EQ(fileRows("Titulos"), 200);
    db.disconnect();
    db.releaseMemory();  // nothing to give back while disconnected
}

TEST_F(EngineTest, InnerRollbackUndoesOnlyItsLevelAlsoForTablesThatJoinedLate)
{
    NxDatabase db;
    connect(db);
    db.startTransaction();
    insertTitulo(db, "antes");
    db.startTransaction();
    // Level 2 writes Titulos and also touches Productos for the first time. Level 3 then changes
    // every title.
    insertTitulo(db, "dentro");
    db.execute(QStringLiteral("INSERT INTO Productos (idDocentes, Producto) VALUES (1, 'tarde')"));
    db.startTransaction();
    db.execute(QStringLiteral("UPDATE Titulos SET Titulo = 'cambiado'"));
    // Rolling back level 3 undoes only the UPDATE: no title reads "cambiado", and both inserted
    // titles remain.
    db.rollback();
    EXPECT_EQ(db.execute(QStringLiteral("SELECT count(*) AS n FROM Titulos WHERE Titulo = 'cambiado'")).value(0, "n"),
              QVariant(qlonglong(0)));
    db.rollback();
    // Rolling back level 2 leaves only "antes" and empties Productos, which joined the transaction
    // late.
    EXPECT_EQ(countRows(db, "Titulos"), 1);
    EXPECT_EQ(countRows(db, "Productos"), 0);
    // The outer level is still open, so this insert is committed together with "antes": the file
    // ends with 2 titles.
    insertTitulo(db, "después");
    db.commit();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(fileRows("Titulos"), 2);
    EXPECT_EQ(fileRows("Productos"), 0);
    // commit with no open transaction is refused with kCodigoSinTransaccion.
    EXPECT_EQ(engineErrorCode([&] { db.commit(); }), NxDatabase::kCodigoSinTransaccion);

    // A SAVEPOINT that starts the transaction, rolled back to.
    db.execute(QStringLiteral("SAVEPOINT propio"));
    insertTitulo(db, "deshecho");
    db.execute(QStringLiteral("INSERT INTO Productos (Producto) VALUES ('deshecho')"));
    // ROLLBACK TO undoes both inserts but keeps the savepoint. RELEASE then ends the transaction
    // it began, writing nothing.
    db.execute(QStringLiteral("ROLLBACK TO propio; RELEASE propio"));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(fileRows("Titulos"), 2);
    EXPECT_EQ(fileRows("Productos"), 0);

    // A transaction begun as a statement is the outer level.
    db.execute(QStringLiteral("BEGIN"));
    EXPECT_EQ(db.transactionDepth(), 1);
    db.startTransaction();
    insertTitulo(db, "anidado");
    // The nested commit folds "anidado" into the BEGIN level, so the rollback that follows drops
    // it too.
    db.commit();
    db.rollback();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(fileRows("Titulos"), 2);
    EXPECT_EQ(countRows(db, "Titulos"), 2);
}

TEST_F(EngineTest, FailedStatementInsideTransactionLeavesNoPartialRows)
{
    NxDatabase db;
    connect(db);
    insertTitulo(db, "uno");
    db.startTransaction();
    insertTitulo(db, "dos");
    // The third row repeats key 1: the statement fails as a whole.
    EXPECT_EQ(engineErrorCode([&] {
                  // Rows 10 and 11 come before the duplicate in the same statement and are undone
                  // with it.
                  db.execute(QStringLiteral("INSERT INTO Titulos (idTitulos, Titulo) "
                                            "VALUES (10, 'a'), (11, 'b'), (1, 'c')"));
              }),
              EnxDatabaseError::ClaveDuplicada);
    // The failure leaves the transaction open, with only "uno" and "dos" in the table, and the
    // commit writes both.
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(countRows(db, "Titulos"), 2);
    db.commit();
    EXPECT_EQ(fileRows("Titulos"), 2);
}

TEST_F(EngineTest, ErrorCodesTellFailuresApart)
{
    NxDatabase db;
    connect(db);
    insertTitulo(db, "uno");
    struct Case {
        const char* what;
        QString sql;
        int code;
    };
    // Each case names a failure and the code it must raise. Keys and tables give engine codes.
    // Column CHECK violations and syntax errors give the SQLite codes.
    const Case cases[] = {
        {"duplicate key", QStringLiteral("INSERT INTO Titulos (idTitulos) VALUES (1)"), EnxDatabaseError::ClaveDuplicada},
        {"missing table", QStringLiteral("SELECT * FROM NoHay"), EnxDatabaseError::TablaInvalida},
        {"over-long text", QStringLiteral("INSERT INTO Titulos (AnioObtencion) VALUES ('20240')"), SQLITE_CONSTRAINT_CHECK},
        {"bad Boolean", QStringLiteral("INSERT INTO Productos (Protegido) VALUES ('Sí')"), SQLITE_CONSTRAINT_CHECK},
        {"bad date", QStringLiteral("INSERT INTO Productos (FechaSolicitud) VALUES ('9/3/2024')"), SQLITE_CONSTRAINT_CHECK},
        {"syntax", QStringLiteral("SELEC 1"), SQLITE_ERROR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engineErrorCode([&] { db.execute(c.sql); }), c.code) << c.what;

    // Length counts characters, not bytes: 4 accented letters fit in text 4.
    db.execute(QStringLiteral("INSERT INTO Titulos (AnioObtencion) VALUES ('ñáéí')"));
    try {
        // 41 characters against a 40-character limit. The message names the table, the column and
        // the limit.
        db.execute(QStringLiteral("UPDATE Titulos SET Pais = :p"), {{"p", QString(41, QLatin1Char('x'))}});
        ADD_FAILURE() << "over-long text stored";
    } catch (const EnxDatabaseError& error) {
        EXPECT_TRUE(error.mensaje().contains(QStringLiteral("Titulos.Pais: a lo sumo 40 caracteres")))
            << error.mensaje().toStdString();
    }
    // The failed UPDATE changed no row: the table holds just "uno" and the accented row.
    EXPECT_EQ(countRows(db, "Titulos"), 2);
}

TEST_F(EngineTest, ConnectRefusesMissingFolderAndBadTableFiles)
{
    NxDatabase missing;
    missing.setFolder(scratch("NoExiste"));
    EXPECT_EQ(engineErrorCode([&] { missing.connect(); }), EnxDatabaseError::NoSePuedeAbrir);
    // A failed connect leaves the object disconnected.
    EXPECT_FALSE(missing.isConnected());

    // A file that is not a database, and an empty database without a table.
    writeFile(tableFile("Basura"), QByteArray("esto no es una base de datos").repeated(200));
    NxDatabase db;
    db.setFolder(folder());
    EXPECT_EQ(engineErrorCode([&] { db.connect(); }), EnxDatabaseError::TablaInvalida);
    EXPECT_FALSE(db.isConnected());
    QFile::remove(tableFile("Basura"));
    // A zero-byte file is refused too, as it holds no table.
    writeFile(tableFile("Vacia"), QByteArray());
    EXPECT_EQ(engineErrorCode([&] { db.connect(); }), EnxDatabaseError::TablaInvalida);
    QFile::remove(tableFile("Vacia"));

    // The integrity file lies among the tables and is not one of them.
    writeFile(tableFile("CheckSum"), QByteArray("12345678\n"));
    db.connect();
    EXPECT_FALSE(db.tableExists("CheckSum"));
    // Table lookup ignores case: "docentes" finds the table.
    EXPECT_TRUE(db.tableExists("docentes"));

    // The extension in capitals names a table all the same.
    db.disconnect();
    ASSERT_TRUE(QFile::rename(tableFile("Provincias"), folder() + QStringLiteral("/Provincias.NX1")));
    db.connect();
    // The table with the capitalised extension is reached by its plain name after reconnecting.
    EXPECT_EQ(countRows(db, "Provincias"), 0);

    // A table file removed while connected: statements on it are refused
    // once the folder is bound again.
    db.disconnect();
    QFile::remove(tableFile("Productos"));
    // connect succeeds even with a table file gone; only a statement on that table fails.
    db.connect();
    EXPECT_EQ(engineErrorCode([&] { db.execute("SELECT * FROM Productos"); }), EnxDatabaseError::TablaInvalida);
}

TEST_F(EngineTest, FolderIsLockedBesideItAgainstASecondUser)
{
    NxDatabase first;
    connect(first);
    const QString lock = folder() + QStringLiteral(".lock");
    EXPECT_TRUE(QFileInfo::exists(lock));
    // The lock is a sibling of the folder, Ficha.lock, so no file inside the folder carries
    // ".lock".
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).filter(QStringLiteral(".lock")).size(), 0);

    NxDatabase second;
    // The trailing slash names the same folder, and the lock still refuses the second connection.
    second.setFolder(folder() + QLatin1Char('/'));
    EXPECT_EQ(engineErrorCode([&] { second.connect(); }), EnxDatabaseError::NoSePuedeAbrir);
    first.disconnect();
    // disconnect removes the lock, after which the second object connects.
    EXPECT_FALSE(QFileInfo::exists(lock));
    second.connect();
    EXPECT_TRUE(second.isConnected());
}

TEST_F(EngineTest, StatementsNeedAConnectedFolder)
{
    NxDatabase db;
    // With no folder set, both execute and startTransaction fail with kCodigoNoConectada.
    EXPECT_EQ(engineErrorCode([&] { db.execute("SELECT 1"); }), NxDatabase::kCodigoNoConectada);
    EXPECT_EQ(engineErrorCode([&] { db.startTransaction(); }), NxDatabase::kCodigoNoConectada);
    db.setFolder(folder());
    // tableNames lists all 26 tables once a folder is set, without connecting.
    EXPECT_EQ(db.tableNames().size(), 26);
    EXPECT_FALSE(db.isConnected());
}

TEST_F(EngineTest, FilesStayReadableAndCopyableWhileConnected)
{
    NxDatabase db;
    connect(db);
    insertTitulo(db, "guardado");
    db.startTransaction();
    insertTitulo(db, "pendiente");
    // Mid-transaction the file shows its last commit, to a reader and to a copy.
    EXPECT_EQ(fileRows("Titulos"), 1);
    const QString copy = scratch("copia.nx1");
    // Copying the file in the middle of a transaction gives a database holding only the committed
    // title.
    ASSERT_TRUE(QFile::copy(tableFile("Titulos"), copy));
    EXPECT_EQ(readWithFreshConnection(copy, "SELECT group_concat(Titulo) FROM Titulos").toString(),
              QStringLiteral("guardado"));
    db.commit();
    QFile::remove(copy);
    // After the commit a fresh copy holds both titles.
    ASSERT_TRUE(QFile::copy(tableFile("Titulos"), copy));
    EXPECT_EQ(readWithFreshConnection(copy, "SELECT group_concat(Titulo) FROM Titulos").toString(),
              QStringLiteral("guardado,pendiente"));
    // Rollback journal, never WAL: no side files stay behind a commit.
    EXPECT_EQ(readWithFreshConnection(tableFile("Titulos"), "PRAGMA journal_mode").toString(), QStringLiteral("delete"));
    // No -journal or -wal file is left in the folder after the commit.
    EXPECT_EQ(QDir(folder()).entryList({"*-journal", "*-wal"}, QDir::Files).size(), 0);
}

TEST_F(EngineTest, SixTableJoinThroughTheMainConnection)
{
    NxDatabase db;
    connect(db);
    // Reference rows. An institution id of 1000 makes the query below take the name from
    // OtraInstitucion.
    db.execute(QStringLiteral(
        "INSERT INTO InstitucionesUniversitarias (idInstitucionesUniversitarias, InstitucionUniversitaria) "
        "VALUES (1, 'UNC'), (1000, 'Otra');"
        "INSERT INTO SituacionesCargoDocente (idSituacionesCargoDocente, SituacionCargoDocente) VALUES (1, 'Regular');"
        "INSERT INTO TiposDesignacion (idTiposDesignacion, TipoDesignacion) VALUES (1, 'Simple');"
        "INSERT INTO Disciplinas (idDisciplinas, Disciplina) VALUES (1, 'Química');"
        "INSERT INTO Subdisciplinas (idSubdisciplinas, idDisciplinas, Subdisciplina) VALUES (258, 1, 'Orgánica');"));
    for (int i = 0; i < 30; ++i) {
        // Worked example, i = 5: idDocentes 1, Actual false, institution 1000, situation 1, Cargo
        // C5. For i = 7 the situation is 99, which has no row, so its LEFT JOIN yields NULL.
        db.execute(QStringLiteral("INSERT INTO CargosDocentes (idDocentes, idTiposCargo, Actual, "
                                  "idInstitucionesUniversitarias, OtraInstitucion, idSituacionesCargoDocente, "
                                  "idTiposDesignacion, idDisciplinas, idSubdisciplinas, Cargo) "
                                  "VALUES (:doc, 1, :actual, :inst, 'Mía', :sit, 1, 1, 258, :cargo)"),
                   {{"doc", i % 3 == 0 ? 2 : 1},
                    {"actual", i % 2 == 0},
                    {"inst", i % 5 == 0 ? 1000 : 1},
                    {"sit", i % 7 == 0 ? 99 : 1},
                    {"cargo", QStringLiteral("C%1").arg(i)}});
    }
    const QString sql = QStringLiteral(
        "SELECT\n"
        "CD.idCargosDocentes,\n"
        "CD.Cargo,\n"
        "CASE WHEN CD.idInstitucionesUniversitarias = 1000 THEN CD.OtraInstitucion ELSE IU.InstitucionUniversitaria END AS Institucion,\n"
        "SCD.SituacionCargoDocente,\n"
        "TiposDesignacion.TipoDesignacion,\n"
        "CAST(D.Disciplina || ', ' || SUBD.Subdisciplina AS TEXT) AS AreaDesempenio\n"
        "FROM\n"
        "CargosDocentes CD\n"
        "LEFT OUTER JOIN InstitucionesUniversitarias IU ON CD.idInstitucionesUniversitarias = IU.idInstitucionesUniversitarias\n"
        "LEFT OUTER JOIN SituacionesCargoDocente SCD ON CD.idSituacionesCargoDocente = SCD.idSituacionesCargoDocente\n"
        "LEFT OUTER JOIN TiposDesignacion ON CD.idTiposDesignacion = TiposDesignacion.idTiposDesignacion\n"
        "LEFT OUTER JOIN Subdisciplinas SUBD ON CD.idSubdisciplinas = SUBD.idSubdisciplinas\n"
        "LEFT OUTER JOIN Disciplinas D ON CD.idDisciplinas = D.idDisciplinas\n"
        "WHERE\n"
        "(CD.idTiposCargo = 1) AND\n"
        "(CD.Actual = False) AND\n"
        "(CD.idDocentes = :idDocentes)\n"
        "ORDER BY CD.idCargosDocentes;");
    // The WHERE keeps posts of docente 1 with Actual false, compared against the Boolean literal
    // False.
    const NxResult result = db.execute(sql, {{"idDocentes", 1}});
    // Posts 1..30 with i = id-1: idDocentes 1 when i%3 != 0, past when i odd.
    std::vector<int> expected;
    for (int i = 0; i < 30; ++i)
        if (i % 3 != 0 && i % 2 == 1)
            expected.push_back(i + 1);
    ASSERT_EQ(result.rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const int i = expected[r] - 1;
        // The post for i = 5 has id 6 and shows "Mía"; the post for i = 7 shows a NULL situation.
        EXPECT_EQ(result.value(r, "idCargosDocentes").toInt(), expected[r]);
        EXPECT_EQ(result.value(r, "Institucion").toString(), i % 5 == 0 ? QStringLiteral("Mía") : QStringLiteral("UNC"));
        EXPECT_EQ(result.value(r, "SituacionCargoDocente").isNull(), i % 7 == 0);
        EXPECT_EQ(result.value(r, "TipoDesignacion").toString(), QStringLiteral("Simple"));
        EXPECT_EQ(result.value(r, "AreaDesempenio").toString(), QStringLiteral("Química, Orgánica"));
    }
    // No cursor stays open once execute has returned all the rows.
    EXPECT_EQ(db.openCursorCount(), 0);
}

TEST_F(EngineTest, RecordDialectStatementsRun)
{
    NxDatabase db;
    connect(db);
    db.execute(QStringLiteral(
        "INSERT INTO TiposTitulo (idTiposTitulo, TipoTitulo) VALUES (1, 'Grado'), (2, 'Especialización'), "
        "(3, 'Maestría'), (4, 'Doctorado'), (5, 'Terciario');"
        "INSERT INTO Titulos (idDocentes, idTiposTitulo) VALUES (1, 1), (1, 3), (1, 5), (2, 4);"
        "INSERT INTO ExperienciasEvaluacion (idDocentes, idTiposExperienciaDocente) VALUES (1, 2), (1, 4), (1, 4);"));
    // One parameter used twice, scalar sub-queries with MAX, OR of two rows.
    const NxResult maximo = db.execute(QStringLiteral(
        "SELECT\nidTiposTitulo\nFROM\nTiposTitulo TT\nWHERE\n"
        "(TT.idTiposTitulo = (SELECT MAX(T.idTiposTitulo) FROM Titulos T WHERE T.idTiposTitulo <> 5 AND T.idDocentes = :idDocentes)) OR\n"
        "(TT.idTiposTitulo = (SELECT MAX(T.idTiposTitulo) FROM Titulos T WHERE T.idTiposTitulo = 5 AND T.idDocentes = :idDocentes));"),
        {{"idDocentes", 1}});
    // Docente 1 holds title types 1, 3 and 5. The highest type other than 5 is 3, and 5 matches
    // itself, so the rows are 3 and 5. The one :idDocentes value is bound at both places it is
    // used.
    ASSERT_EQ(maximo.rows.size(), 2u);
    EXPECT_EQ(maximo.value(0, "idTiposTitulo").toInt(), 3);
    EXPECT_EQ(maximo.value(1, "idTiposTitulo").toInt(), 5);

    // COUNT(*) sub-queries on the table named in capitals, CASE, "--" comments.
    QString summary = QStringLiteral("SELECT\nED.idDocentes");
    // Builds eight CASE columns, E1 to E8, each a COUNT(*) sub-query that names the table in
    // capitals.
    for (int n = 1; n <= 8; ++n)
        summary += QStringLiteral(",\nCASE WHEN (SELECT COUNT(*) FROM EXPERIENCIASEVALUACION WHERE "
                                  "idTiposExperienciaDocente = %1 AND idDocentes = ED.idDocentes) > 0 "
                                  "THEN 'Sí' ELSE 'No' END AS E%1")
                       .arg(n);
    summary += QStringLiteral("\nFROM\nExperienciasEvaluacion ED -- one row per experience\nWHERE\n"
                              "(ED.idDocentes = :idDocentes)\nLIMIT 1;");
    const NxResult e = db.execute(summary, {{"idDocentes", 1}});
    ASSERT_EQ(e.rows.size(), 1u);
    // Docente 1 has experience types 2, 4 and 4, so E2 and E4 read "Sí" and E1 reads "No". LIMIT 1
    // keeps one of his three rows.
    EXPECT_EQ(e.value(0, "E2").toString(), QStringLiteral("Sí"));
    EXPECT_EQ(e.value(0, "E4").toString(), QStringLiteral("Sí"));
    EXPECT_EQ(e.value(0, "E1").toString(), QStringLiteral("No"));

    // NOT IN lists, Boolean literals, concatenation and CAST AS TEXT.
    db.execute(QStringLiteral("INSERT INTO VinculacionCarrerasPosgrado (idDocentes, VinculacionEstable, HsDocencia, HsTutor) "
                              "VALUES (1, True, 3, 4), (1, False, 1, 1)"));
    const NxResult v = db.execute(QStringLiteral(
        "SELECT CAST(CASE WHEN VCP.VinculacionEstable = True THEN 'Estable' ELSE 'Invitado' END AS TEXT) AS Vinculacion,\n"
        "VCP.HsDocencia + VCP.HsTutor AS TotalHsSemanales,\n"
        "CAST('T' || VCP.idVinculacionCarrerasPosgrado AS TEXT) AS Etiqueta\n"
        "FROM VinculacionCarrerasPosgrado VCP WHERE VCP.idDocentes NOT IN (2, 3) ORDER BY VCP.idVinculacionCarrerasPosgrado"));
    ASSERT_EQ(v.rows.size(), 2u);
    EXPECT_EQ(v.value(0, "Vinculacion").toString(), QStringLiteral("Estable"));
    EXPECT_EQ(v.value(1, "Vinculacion").toString(), QStringLiteral("Invitado"));
    // The first row has 3 + 4 = 7 hours. The second row's key is 2, so its label is "T2".
    EXPECT_EQ(v.value(0, "TotalHsSemanales").toInt(), 7);
    EXPECT_EQ(v.value(1, "Etiqueta").toString(), QStringLiteral("T2"));
}

TEST_F(EngineTest, SelfJoinUsesTheSamePlanTwiceAtOnce)
{
    NxDatabase db;
    connect(db);
    for (int i = 1; i <= 5; ++i)
        insertTitulo(db, QString::number(i));
    // Titulos is joined with itself as A and B, matching each id with the next one: pairs 1-2 to
    // 4-5, four rows.
    const NxResult result = db.execute(QStringLiteral(
        "SELECT A.Titulo || '-' || B.Titulo AS par FROM Titulos A JOIN Titulos B ON B.idDocentes = A.idDocentes "
        "AND B.idTitulos = A.idTitulos + 1 ORDER BY A.idTitulos"));
    ASSERT_EQ(result.rows.size(), 4u);
    EXPECT_EQ(result.value(3, "par").toString(), QStringLiteral("4-5"));
    // A cross product of 5 rows with itself gives 25.
    EXPECT_EQ(db.execute(QStringLiteral("SELECT count(*) AS n FROM Titulos A, Titulos B")).value(0, "n").toInt(), 25);
}

TEST_F(EngineTest, TextComparisonsFollowTheColumnCollation)
{
    NxDatabase db;
    connect(db);
    insertTitulo(db, "Abc");
    insertTitulo(db, "abc");
    // Titulo compares case-sensitively, so only "abc" matches. COLLATE NOCASE matches "Abc" too.
    EXPECT_EQ(db.execute(QStringLiteral("SELECT count(*) AS n FROM Titulos WHERE Titulo = 'abc'")).value(0, "n").toInt(), 1);
    EXPECT_EQ(db.execute(QStringLiteral("SELECT count(*) AS n FROM Titulos WHERE Titulo = 'abc' COLLATE NOCASE"))
                  .value(0, "n")
                  .toInt(),
              2);
    // The text '2' compared with the integer key still finds row 2.
    EXPECT_EQ(db.execute(QStringLiteral("SELECT count(*) AS n FROM Titulos WHERE idTitulos = '2'")).value(0, "n").toInt(), 1);
}

TEST_F(EngineTest, StatementTimeOutInterruptsLongWork)
{
    NxDatabase db;
    connect(db);
    db.setStatementTimeout(50);
    // The recursive CTE never ends on its own, so only the timeout stops it, raising
    // kCodigoTiempoAgotado.
    EXPECT_EQ(engineErrorCode([&] {
                  db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                            "SELECT count(*) FROM n"));
              }),
              NxDatabase::kCodigoTiempoAgotado);
    // The connection remains usable after the interrupt.
    insertTitulo(db, "sigue");
    EXPECT_EQ(countRows(db, "Titulos"), 1);
}

TEST_F(EngineTest, ActivityCallbackSeesOpenCursorsAndMayWriteMeanwhile)
{
    NxDatabase db;
    connect(db);
    db.startTransaction();
    // 1500 titles make the later read long enough for the callback to run several times while it
    // steps.
    for (int i = 0; i < 1500; ++i)
        insertTitulo(db, QString::number(i));
    db.commit();

    int calls = 0;
    int cursorsSeen = 0;
    int compactCode = 0;
    // The callback runs while execute is stepping the SELECT. openCursorCount then reports that
    // statement's open cursors.
    db.setActivityCallback([&] {
        ++calls;
        if (db.openCursorCount() > cursorsSeen)
            cursorsSeen = db.openCursorCount();
        // This block runs once: after the first pass compactCode is no longer 0.
        if (db.openCursorCount() > 0 && compactCode == 0) {
            // Work done while a long read is stepping: compaction of the
            // table is refused, a write to it goes through.
            compactCode = engineErrorCode([&] { db.startCompact("Titulos"); });
            db.execute(QStringLiteral("INSERT INTO Productos (Producto) VALUES ('entre filas')"));
            insertTitulo(db, "entre filas");
        }
    });
    const NxResult all = db.execute(QStringLiteral("SELECT idTitulos FROM Titulos ORDER BY idTitulos"));
    // At least 1500 rows, because the title written from the callback may also show up in the
    // read.
    EXPECT_GE(all.rows.size(), 1500u);
    EXPECT_GT(calls, 1);
    // At some call at least two cursors were open at the same time.
    EXPECT_GE(cursorsSeen, 2);
    // Compacting Titulos while it is being read is refused with kCodigoTablaEnUso.
    EXPECT_EQ(compactCode, NxDatabase::kCodigoTablaEnUso);
    db.setActivityCallback({});
    EXPECT_EQ(db.openCursorCount(), 0);
    // 1500 titles plus the one written from the callback reach the file, together with the single
    // Productos row.
    EXPECT_EQ(fileRows("Titulos"), 1501);
    EXPECT_EQ(fileRows("Productos"), 1);
}

TEST_F(EngineTest, FailedWriteDuringALongReadLeavesTheReadIntact)
{
    NxDatabase db;
    connect(db);
    db.startTransaction();
    for (int i = 0; i < 2500; ++i)
        insertTitulo(db, QString::number(i));
    db.commit();
    int failures = 0;
    db.setActivityCallback([&] {
        // A duplicate key on the table being read, in autocommit mode.
        failures += engineErrorCode([&] { db.execute(QStringLiteral("INSERT INTO Titulos (idTitulos) VALUES (1)")); })
            == EnxDatabaseError::ClaveDuplicada;
    });
    // Although three inserts on Titulos fail while it steps, the read still returns every one of
    // the 2500 rows.
    const NxResult all = db.execute(QStringLiteral("SELECT idTitulos, Titulo FROM Titulos"));
    db.setActivityCallback({});
    EXPECT_EQ(all.rows.size(), 2500u);
    EXPECT_EQ(failures, 3);  // at the call, then after rows 1000 and 2000
    insertTitulo(db, "después");
    // After the failures the table still accepts writes: 2500 + 1 rows on file.
    EXPECT_EQ(fileRows("Titulos"), 2501);
}

TEST_F(EngineTest, CompactionShrinksATableAndIsRefusedWhileInUse)
{
    NxDatabase db;
    connect(db);
    db.startTransaction();
    // 300 rows of 1500 letters each. All but the first are deleted below, leaving the file mostly
    // free space.
    for (int i = 0; i < 300; ++i)
        db.execute(QStringLiteral("INSERT INTO CargosActividadesGrado (Carreras) VALUES (:c)"),
                   {{"c", QString(1500, QLatin1Char('a' + i % 26))}});
    db.commit();
    db.execute(QStringLiteral("DELETE FROM CargosActividadesGrado WHERE idCargosActividadesGrado > 1"));
    const qint64 before = QFileInfo(tableFile("CargosActividadesGrado")).size();

    db.startTransaction();
    db.execute(QStringLiteral("UPDATE CargosActividadesGrado SET PlanEstudios = '1999'"));
    // An open transaction that changed the table makes startCompact refuse with kCodigoTablaEnUso.
    EXPECT_EQ(engineErrorCode([&] { db.startCompact("CargosActividadesGrado"); }), NxDatabase::kCodigoTablaEnUso);
    db.commit();
    // An unknown table name gives TablaInvalida.
    EXPECT_EQ(engineErrorCode([&] { db.startCompact("NoHay"); }), EnxDatabaseError::TablaInvalida);

    // The table name matches regardless of case. startCompact hands back a task that is polled
    // every 5 ms until it reports done.
    auto task = db.startCompact("cargosactividadesgrado");
    while (!task->poll())
        QThread::msleep(5);
    const qint64 after = QFileInfo(tableFile("CargosActividadesGrado")).size();
    // The file must shrink to less than a quarter of its earlier size.
    EXPECT_LT(after * 4, before);
    // The table works as before, identities go on where they were.
    EXPECT_EQ(db.execute(QStringLiteral("SELECT PlanEstudios FROM CargosActividadesGrado")).value(0, "PlanEstudios"),
              QVariant("1999"));
    db.execute(QStringLiteral("INSERT INTO CargosActividadesGrado (Carreras) VALUES ('x')"));
    // The next identity is 301, following the 300 inserted earlier, even though only row 1
    // remains.
    EXPECT_EQ(db.lastInsertId(), 301);
}

TEST_F(EngineTest, DisconnectRollsBackAnOpenTransaction)
{
    {
        NxDatabase db;
        connect(db);
        insertTitulo(db, "firme");
        db.startTransaction();
        db.startTransaction();
        insertTitulo(db, "perdido");
        // disconnect rolls back both open levels, so the depth is 0 and "perdido" is gone after
        // reconnecting.
        db.disconnect();
        EXPECT_FALSE(db.isConnected());
        EXPECT_EQ(db.transactionDepth(), 0);
        connect(db);
        EXPECT_EQ(countRows(db, "Titulos"), 1);
        db.startTransaction();
        // Leaving the block destroys db with this transaction still open, and the file keeps only
        // "firme".
        insertTitulo(db, "al destruir");
    }
    EXPECT_EQ(fileRows("Titulos"), 1);
}

// Values come back exactly as the file keeps them, whatever their storage
// class, also when the statement keeps them past the row (aggregates,
// sorting). A file that keeps its texts in UTF-16 cannot join the folder's
// connection (UTF-8, like every file the record writes): it is refused as
// an invalid table.
TEST_F(EngineTest, ValuesOfEveryStorageClassCrossUnchanged)
{
    const struct {
        const char* encoding;
        const char* table;
    } files[] = {{"UTF-8", "Valores8"}, {"UTF-16le", "Valores16"}};
    const QString longText = QStringLiteral("ñandú ").repeated(3000);  // spills to overflow pages
    for (const auto& file : files) {
        sqlite3* raw = nullptr;
        // Written through raw SQLite rather than NxDatabase, so each file carries the chosen text
        // encoding.
        ASSERT_EQ(sqlite3_open(tableFile(QLatin1String(file.table)).toUtf8().constData(), &raw), SQLITE_OK);
        NxConnectionPtr owned(raw);
        // Eight rows in id order: NULL, a large negative integer, a real, empty text, text with an
        // embedded NUL, an empty blob, a three-byte blob and the long text.
        const std::string sql = std::string("PRAGMA encoding='") + file.encoding + "'; CREATE TABLE " + file.table
            + " (id" + file.table + " INTEGER PRIMARY KEY, v); INSERT INTO " + file.table
            + " (v) VALUES (NULL), (-9007199254740993), (2.5), (''), ('a' || char(0) || 'ñ'), (x''), (x'00ff10'), ('"
            + longText.toStdString() + "');";
        ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    }
    NxDatabase db;
    db.setFolder(folder());
    try {
        db.connect();
        ADD_FAILURE() << "a UTF-16 table file was accepted";
    } catch (const EnxDatabaseError& error) {
        EXPECT_EQ(error.codigo(), EnxDatabaseError::TablaInvalida);
        // The message names the rejected UTF-16 file.
        EXPECT_TRUE(error.mensaje().contains(QStringLiteral("Valores16.nx1"))) << error.mensaje().toStdString();
    }
    EXPECT_FALSE(db.isConnected());
    QFile::remove(tableFile("Valores16"));

    // With the UTF-16 file removed, the folder connects.
    connect(db);
    const QLatin1String table(files[0].table);
    const NxResult r =
        db.execute(QStringLiteral("SELECT v, typeof(v) AS t, length(v) AS n FROM %1 ORDER BY id%1").arg(table));
    ASSERT_EQ(r.rows.size(), 8u);
    const QStringList types{"null", "integer", "real", "text", "text", "blob", "blob", "text"};
    for (std::size_t i = 0; i < r.rows.size(); ++i)
        EXPECT_EQ(r.value(i, "t").toString(), types[static_cast<int>(i)]) << i;
    EXPECT_TRUE(r.value(0, "v").isNull());
    // The magnitude is one more than 2^53, so it would change if it passed through a double.
    EXPECT_EQ(r.value(1, "v").toLongLong(), -9007199254740993LL);
    EXPECT_EQ(r.value(2, "v").toDouble(), 2.5);
    EXPECT_TRUE(r.value(3, "v").toString().isEmpty());
    // Empty text comes back as an empty but non-null string, unlike the NULL in row 0.
    EXPECT_FALSE(r.value(3, "v").toString().isNull());
    // The embedded NUL survives, and the string keeps all three characters.
    EXPECT_EQ(r.value(4, "v").toString(), QStringLiteral("a") + QChar(0) + QStringLiteral("ñ"));
    // The empty blob keeps its blob type, with length 0.
    EXPECT_EQ(r.value(5, "v").toByteArray(), QByteArray());
    EXPECT_EQ(r.value(5, "n").toInt(), 0);
    EXPECT_EQ(r.value(6, "v").toByteArray(), QByteArray::fromHex("00ff10"));
    EXPECT_EQ(r.value(7, "v").toString(), longText);

    // Kept by the statement while it moves on.
    const NxResult kept = db.execute(QStringLiteral(
        "SELECT max(v) AS mayor, group_concat(CASE WHEN typeof(v) = 'text' THEN substr(v, 1, 1) END, '|') AS g "
        "FROM (SELECT v FROM %1 WHERE typeof(v) = 'text' ORDER BY length(v) DESC)").arg(table));
    EXPECT_EQ(kept.value(0, "mayor").toString(), longText);
    EXPECT_EQ(kept.value(0, "g").toString(), QStringLiteral("ñ|a|"));
}

// A join or a correlated sub-query asks the same table the same question
// many times in one statement; the answers may be remembered, but never past
// a change of the table, such as a write made by the activity callback while
// the statement steps.
TEST_F(EngineTest, RepeatedInnerScansSeeWritesMadeMeanwhile)
{
    NxDatabase db;
    connect(db);
    db.startTransaction();
    for (int i = 0; i < 2000; ++i)
        insertTitulo(db, QString::number(i));
    // Productos starts with one row for docente 1.
    db.execute(QStringLiteral("INSERT INTO Productos (idDocentes, Producto) VALUES (1, 'antes')"));
    db.commit();
    bool inserted = false;
    db.setActivityCallback([&] {
        // Only the first callback that finds a cursor open adds a second Productos row for docente
        // 1.
        if (db.openCursorCount() > 0 && !inserted) {
            db.execute(QStringLiteral("INSERT INTO Productos (idDocentes, Producto) VALUES (1, 'entre filas')"));
            inserted = true;
        }
    });
    // Inside a transaction, so that no commit comes between.
    db.startTransaction();
    // The correlated sub-query counts Productos again for each title. Early titles see 1 row and
    // later ones see 2, once the callback's insert has happened.
    const NxResult counts = db.execute(QStringLiteral(
        "SELECT T.idTitulos, (SELECT count(*) FROM Productos P WHERE P.idDocentes = T.idDocentes) AS n "
        "FROM Titulos T ORDER BY T.idTitulos"));
    db.commit();
    db.setActivityCallback({});
    ASSERT_TRUE(inserted);
    ASSERT_EQ(counts.rows.size(), 2000u);
    EXPECT_EQ(counts.value(0, "n").toInt(), 1);
    // Title 1 was counted before the insert and title 2000 after it, so remembered counts must not
    // outlive the write.
    EXPECT_EQ(counts.value(1999, "n").toInt(), 2);
}
