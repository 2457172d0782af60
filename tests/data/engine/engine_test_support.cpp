/*
 * Provides the fixture for the engine tests: a temporary directory, in memory where /dev/shm
 * exists, holding a freshly created record folder. It also provides a helper that reads one value
 * from a table file through its own read-only SQLite connection, apart from any NxDatabase.
 */
#include "engine_test_support.h"

#include "EsquemaFicha.h"
#include "NxSqlite.h"
#include "errors.h"

#include <QDir>
#include <stdexcept>

QString RecordFolderTest::temporaryTemplate()
{
    // Memory-backed when the system has it: every commit syncs its files.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/quillane-engine-XXXXXX");
}

void RecordFolderTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    crearCarpetaDeFicha(folder());
}

void RecordFolderTest::connect(NxDatabase& db) const
{
    db.setFolder(folder());
    db.connect();
}

QVariant readWithFreshConnection(const QString& file, const QString& sql)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The handle is wrapped before rc is checked because sqlite3_open_v2 can hand back a handle
    // even when opening fails.
    NxConnectionPtr db(raw);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.toStdString());
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db.get()));
    NxStatementPtr owned(stmt);
    const int step = sqlite3_step(stmt);
    // A query that yields no row answers a null QVariant rather than throwing.
    if (step == SQLITE_DONE)
        return QVariant();
    if (step != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db.get()));
    return nxColumnVariant(stmt, 0);
}
