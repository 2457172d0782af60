#pragma once
// The embedded SQL engine as the record needs it: a folder of table files
// ("<Tabla>.nx1", one SQLite database each) seen through one connection,
// where every table is reachable by its plain name, with nested
// transactions, named parameters, identities of inserted rows, table
// compaction and the engine's error codes (EnxDatabaseError).
//
// Values travel as QVariant: NULL as a null QVariant, integers as qlonglong,
// texts as QString, reals as double, blobs as QByteArray. Booleans are stored
// as 0/1 and dates as "YYYY-MM-DD" text; typing them is the caller's business.

#include "NxSqlite.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

// The rows of a statement, materialised.
struct NxResult {
    QStringList columns;
    // Declared type of each column when it comes straight from a table
    // column (e.g. "VARCHAR(35)", "BOOLEAN", "DATE"); empty for expressions.
    QStringList declaredTypes;
    std::vector<QVariantList> rows;

    // Index of a column by name, ignoring letter case; -1 when absent.
    int columnIndex(const QString& name) const;
    QVariant value(std::size_t row, const QString& column) const;
};

// The row a statement stands on while it is stepped (NxDatabase::forEachRow):
// valid only during the call that hands it over.
class NxRow {
public:
    explicit NxRow(sqlite3_stmt* stmt) : stmt_(stmt) {}
    int columnCount() const { return sqlite3_column_count(stmt_); }
    // The column's value as the statement holds it, without copying texts.
    NxCell cell(int column) const { return nxReadColumn(stmt_, column, true); }
    QVariant value(int column) const { return nxCellVariant(cell(column)); }

private:
    sqlite3_stmt* stmt_;
};

// The result columns of a statement being stepped, named on demand.
class NxColumns {
public:
    explicit NxColumns(sqlite3_stmt* stmt) : stmt_(stmt) {}
    int count() const { return sqlite3_column_count(stmt_); }
    // The name as UTF-8, owned by the statement.
    const char* nameUtf8(int column) const { return sqlite3_column_name(stmt_, column); }
    QString name(int column) const { return QString::fromUtf8(nameUtf8(column)); }
    QStringList names() const;
    // True when `names` are these columns' names, in order.
    bool sameNames(const QStringList& names) const;

private:
    sqlite3_stmt* stmt_;
};

// A table compaction running in the background; the caller polls it.
class NxCompactTask {
public:
    virtual ~NxCompactTask() = default;
    // True once finished; raises EnxDatabaseError when the compaction failed.
    virtual bool poll() = 0;
};

class NxDatabase {
public:
    static constexpr int kStatementTimeoutMs = 300000;
    // Engine codes of its own (other failures carry SQLite's result code).
    static constexpr int kCodigoNoConectada = 10501;  // statement without a connected folder
    static constexpr int kCodigoTablaEnUso = 10502;    // compaction refused
    static constexpr int kCodigoSinTransaccion = 10503;  // commit/rollback without a transaction
    static constexpr int kCodigoTiempoAgotado = 10504;   // statement time-out

    NxDatabase();
    ~NxDatabase();
    NxDatabase(const NxDatabase&) = delete;
    NxDatabase& operator=(const NxDatabase&) = delete;

    void setFolder(const QString& folder);
    QString folder() const;

    // Binds every table file of the folder. Raises EnxDatabaseError 10018
    // when the folder cannot be used (missing, locked by another process),
    // 10024 when a table file is not a valid table.
    void connect();
    // Closes every statement, cursor and file; does nothing when disconnected.
    void disconnect();
    bool isConnected() const;

    // Table names of the folder (file names without ".nx1", the integrity
    // file "CheckSum.nx1" left out), sorted; works connected or not (while
    // connected, the tables bound by connect()). tableExists ignores letter
    // case.
    QStringList tableNames() const;
    // The same list for any folder, without a database.
    static QStringList tableNamesOf(const QString& folder);
    bool tableExists(const QString& name) const;

    // Runs one or more statements separated by ";" and answers the rows of
    // the last one. Parameters are written ":name" and bound by name from
    // params (letter case ignored); a parameter without a value is NULL.
    NxResult execute(const QString& sql, const QVariantMap& params = {});
    // Runs like execute(), but keeps no row: onColumns receives the columns
    // of the last statement before its first row, onRow each of its rows as
    // it is stepped. Memory does not grow with the result.
    void forEachRow(const QString& sql, const QVariantMap& params,
                    const std::function<void(const NxColumns& columns)>& onColumns,
                    const std::function<void(const NxRow& row)>& onRow);
    // The same with the text already in UTF-8 (a text run again and again).
    void forEachRow(const QByteArray& utf8Sql, const QVariantMap& params,
                    const std::function<void(const NxColumns& columns)>& onColumns,
                    const std::function<void(const NxRow& row)>& onRow);
    // Identity assigned by the last INSERT on this database.
    qint64 lastInsertId() const;

    // Nested transactions: an inner commit leaves the outer one open; a
    // rollback undoes the innermost level.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;
    int transactionDepth() const;

    // Compacts one table file. Refused (EnxDatabaseError) while a statement
    // or a transaction uses the table.
    std::unique_ptr<NxCompactTask> startCompact(const QString& table);

    // Gives back the memory of the statements kept for reuse and of the
    // table pages kept in the cache that no statement holds; a statement is
    // prepared, a page read from its file, again when next needed.
    void releaseMemory();

    // Cursors (statements) open right now.
    int openCursorCount() const;
    // Called on every engine call, so that long work keeps the window alive.
    void setActivityCallback(std::function<void()> callback);
    // Time-out of one statement (kStatementTimeoutMs unless changed).
    void setStatementTimeout(int milliseconds);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
