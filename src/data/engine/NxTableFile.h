#pragma once
// One table file of a record folder ("<Tabla>.nx1"): its own SQLite
// connection, the description of its single table, the state of the inner
// transaction the engine keeps on it, and the pools of prepared inner
// statements the virtual-table module reuses.

#include "NxScanMemo.h"
#include "NxSqlite.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct NxColumnInfo {
    std::string name;       // as declared in the table file
    std::string declType;   // declared type, e.g. "VARCHAR(35)"
    std::string collation;  // default collation of the column
    bool indexed = false;   // first column of some index (or the key)
};

class NxTableFile {
public:
    // Opens and checks a table file. Raises EnxDatabaseError 10018 when the
    // file cannot be opened and 10024 when it holds no valid table.
    NxTableFile(const QString& path, const QString& name);
    ~NxTableFile();
    NxTableFile(const NxTableFile&) = delete;
    NxTableFile& operator=(const NxTableFile&) = delete;

    const QString& name() const { return name_; }
    const QString& path() const { return path_; }
    sqlite3* db() const { return db_.get(); }
    const std::vector<NxColumnInfo>& columns() const { return columns_; }
    // Column index of the key ("INTEGER PRIMARY KEY", the rowid), or -1.
    int keyColumn() const { return keyColumn_; }
    const std::string& quotedTable() const { return quotedTable_; }
    // Whether the file keeps texts as UTF-8 (the main connection's own
    // encoding), so that they can be handed over without conversion.
    bool textIsUtf8() const { return textIsUtf8_; }
    // CREATE TABLE text handed to sqlite3_declare_vtab.
    std::string virtualTableDeclaration() const;
    // "SELECT rowid, <columns> FROM <table>": the start of a read plan that
    // fetches the columns in `used` (bit i: column i; bit 63: every column
    // from the 64th on) and NULL in the place of the others.
    std::string selectPrefix(std::uint64_t used) const;

    // Rough row count used to cost query plans.
    double rowEstimate() const { return rowEstimate_ < 1 ? 1.0 : static_cast<double>(rowEstimate_); }
    void adjustRowEstimate(std::int64_t delta) { rowEstimate_ += delta; }

    // Inner transaction state.
    //  - A read transaction lives from the first filter until the table's
    //    last cursor closes, so a join does not lock the file once per row.
    //  - A write transaction starts when the table joins a transaction of
    //    the main connection (BEGIN IMMEDIATE: the write lock is taken at
    //    once, so a commit cannot fail half way for want of a lock) and
    //    carries an anchor savepoint plus the main connection's savepoint
    //    numbers that reached it.
    int beginRead();       // answers an SQLite result code
    void cursorClosed();   // ends the read transaction with the last cursor
    int beginWrite();
    int commitWrite();
    void rollbackWrite();
    int openSavepoint(int index);
    int releaseSavepoint(int index);
    int rollbackToSavepoint(int index);
    bool inUse() const { return cursors_ > 0 || reading_ || writing_; }
    bool writing() const { return writing_; }
    void cursorOpened() { ++cursors_; }
    int cursorCount() const { return cursors_; }

    // Pools of prepared statements. A read plan (its SQL text) may be in
    // use by several cursors at once (a self-join), so each plan keeps a
    // list of idle statements; write statements run one at a time.
    sqlite3_stmt* acquireRead(const std::string& sql);
    void releaseRead(const std::string& sql, sqlite3_stmt* stmt);
    sqlite3_stmt* writeStatement(const std::string& sql);

    // What the read plans answered since the file last could change (see
    // NxScanMemo); forgotten on every write, rollback and transaction end
    // and when the last cursor closes.
    NxScanMemo& memo() { return memo_; }
    void forgetReads() { memo_.clear(); }

    // Set while a compaction runs on a worker thread: nothing else may
    // touch the inner connection meanwhile.
    std::atomic<bool> compacting{false};

private:
    void describe();
    void readColumns(const std::string& table);
    void readIndexes(const std::string& table);
    int exec(const char* sql) { return nxTryExec(db_.get(), sql); }
    static std::string savepointName(int index);

    QString path_;
    QString name_;
    NxConnectionPtr db_;
    std::vector<NxColumnInfo> columns_;
    int keyColumn_ = -1;
    std::string quotedTable_;
    bool textIsUtf8_ = true;
    std::int64_t rowEstimate_ = 0;

    int cursors_ = 0;
    bool reading_ = false;
    bool writing_ = false;
    std::vector<int> savepoints_;  // main-connection savepoint numbers, innermost last

    std::unordered_map<std::string, std::vector<sqlite3_stmt*>> idleReads_;
    std::unordered_map<std::string, sqlite3_stmt*> writes_;
    NxScanMemo memo_;
};
