#include "NxTableFile.h"

#include "errors.h"

#include <QByteArray>
#include <algorithm>

namespace {

constexpr int kBusyTimeoutMs = 5000;
// Write statements differ only by the set of columns an UPDATE assigns; a
// table sees few such sets, the bound just keeps a runaway caller in check.
constexpr std::size_t kMaxCachedWrites = 64;
constexpr const char* kAnchorSavepoint = "nx_ancla";

[[noreturn]] void raiseInvalid(const QString& path, const QString& reason);

// A file that is not a database (or a damaged one) is an invalid table; a
// file that cannot be read right now (locked, unreadable) cannot be opened.
[[noreturn]] void raiseOpenFailure(sqlite3* db, const QString& path)
{
    const int rc = sqlite3_errcode(db) & 0xff;
    const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT)
        raiseInvalid(path, reason);
    throw EnxDatabaseError(QStringLiteral("No se puede abrir el archivo de la tabla \"%1\" (%2).").arg(path, reason),
                           EnxDatabaseError::NoSePuedeAbrir);
}

[[noreturn]] void raiseInvalid(const QString& path, const QString& reason)
{
    throw EnxDatabaseError(
        QStringLiteral("El archivo \"%1\" no contiene una tabla válida (%2).").arg(path, reason),
        EnxDatabaseError::TablaInvalida);
}

std::string text(sqlite3_stmt* stmt, int column)
{
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return value ? std::string(value) : std::string();
}

bool isBuiltInCollation(const std::string& name)
{
    return sqlite3_stricmp(name.c_str(), "BINARY") == 0 || sqlite3_stricmp(name.c_str(), "NOCASE") == 0
        || sqlite3_stricmp(name.c_str(), "RTRIM") == 0;
}

}  // namespace

NxTableFile::NxTableFile(const QString& path, const QString& name) : path_(path), name_(name)
{
    sqlite3* raw = nullptr;
    // No SQLITE_OPEN_CREATE: a table file that is not there is an error,
    // never a new empty database. The engine makes sure that only one
    // thread at a time uses a connection, so SQLite's mutex is not needed.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        throw EnxDatabaseError(QStringLiteral("No se puede abrir el archivo de la tabla \"%1\" (%2).")
                                   .arg(path, QString::fromUtf8(sqlite3_errstr(rc))),
                               EnxDatabaseError::NoSePuedeAbrir);
    }
    sqlite3_extended_result_codes(db(), 1);
    sqlite3_busy_timeout(db(), kBusyTimeoutMs);
    // One read transaction for the whole description: every statement run
    // in autocommit mode would lock and unlock the file and look for a hot
    // journal again, a dozen system calls each, and a record opens 26 files.
    if (exec("BEGIN") != SQLITE_OK)
        raiseOpenFailure(db(), path);
    try {
        describe();
    } catch (...) {
        exec("ROLLBACK");
        throw;
    }
    exec("COMMIT");
    // Rollback journal and full sync: after every commit the file is a
    // complete database that other code may read or compress.
    if (exec("PRAGMA journal_mode=DELETE") != SQLITE_OK || exec("PRAGMA synchronous=FULL") != SQLITE_OK)
        raiseOpenFailure(db(), path);
}

NxTableFile::~NxTableFile()
{
    for (auto& [sql, statements] : idleReads_)
        for (sqlite3_stmt* stmt : statements)
            sqlite3_finalize(stmt);
    for (auto& [sql, stmt] : writes_)
        sqlite3_finalize(stmt);
}

void NxTableFile::describe()
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(
        db(), "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'", -1,
        &raw, nullptr);
    NxStatementPtr tables(raw);
    if (rc != SQLITE_OK)
        raiseOpenFailure(db(), path_);
    std::vector<std::string> names;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW)
        names.push_back(text(tables.get(), 0));
    if (rc != SQLITE_DONE)
        raiseOpenFailure(db(), path_);

    // A table file holds one table; should it hold more, the one named like
    // the file is the table.
    std::string table;
    if (names.size() == 1) {
        table = names.front();
    } else {
        const std::string wanted = name_.toStdString();
        for (const std::string& candidate : names)
            if (sqlite3_stricmp(candidate.c_str(), wanted.c_str()) == 0)
                table = candidate;
    }
    if (table.empty())
        raiseInvalid(path_, QStringLiteral("no hay una tabla %1 en el archivo").arg(name_));

    quotedTable_ = nxQuoteIdentifier(table);
    textIsUtf8_ = nxIsUtf8(db());
    readColumns(table);
    readIndexes(table);

    const std::string count = "SELECT count(*) FROM " + quotedTable_;
    rc = sqlite3_prepare_v2(db(), count.c_str(), -1, &raw, nullptr);
    NxStatementPtr counter(raw);
    if (rc != SQLITE_OK || sqlite3_step(counter.get()) != SQLITE_ROW)
        raiseOpenFailure(db(), path_);
    rowEstimate_ = sqlite3_column_int64(counter.get(), 0);
}

void NxTableFile::readColumns(const std::string& table)
{
    const std::string pragma = "PRAGMA table_info(" + nxQuoteIdentifier(table) + ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db(), pragma.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        raiseOpenFailure(db(), path_);
    NxStatementPtr info(raw);
    int keyCandidates = 0;
    int keyCandidate = -1;
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        NxColumnInfo column;
        column.name = text(info.get(), 1);
        column.declType = text(info.get(), 2);
        const char* collation = nullptr;
        sqlite3_table_column_metadata(db(), "main", table.c_str(), column.name.c_str(), nullptr, &collation,
                                      nullptr, nullptr, nullptr);
        column.collation = collation && isBuiltInCollation(collation) ? collation : "BINARY";
        if (sqlite3_column_int(info.get(), 5) > 0) {
            ++keyCandidates;
            if (sqlite3_stricmp(column.declType.c_str(), "INTEGER") == 0)
                keyCandidate = static_cast<int>(columns_.size());
        }
        columns_.push_back(std::move(column));
    }
    if (columns_.empty())
        raiseInvalid(path_, QStringLiteral("la tabla no tiene columnas"));
    // Only a single-column INTEGER PRIMARY KEY is the rowid itself.
    if (keyCandidates == 1 && keyCandidate >= 0) {
        keyColumn_ = keyCandidate;
        columns_[keyCandidate].indexed = true;
    }
}

void NxTableFile::readIndexes(const std::string& table)
{
    // Plain pragmas rather than a join of their table-valued forms: these
    // need no planning, and a record opens 26 files.
    std::vector<std::string> names;
    const std::string list = "PRAGMA index_list(" + nxQuoteIdentifier(table) + ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db(), list.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        raiseOpenFailure(db(), path_);
    NxStatementPtr indexes(raw);
    while (sqlite3_step(indexes.get()) == SQLITE_ROW)
        names.push_back(text(indexes.get(), 1));
    for (const std::string& name : names) {
        // The first column of the index (seqno 0) is the one it serves.
        const std::string info = "PRAGMA index_info(" + nxQuoteIdentifier(name) + ")";
        if (sqlite3_prepare_v2(db(), info.c_str(), -1, &raw, nullptr) != SQLITE_OK)
            raiseOpenFailure(db(), path_);
        NxStatementPtr columns(raw);
        while (sqlite3_step(columns.get()) == SQLITE_ROW) {
            if (sqlite3_column_int(columns.get(), 0) != 0)
                continue;
            const int column = sqlite3_column_int(columns.get(), 1);
            if (column >= 0 && column < static_cast<int>(columns_.size()))
                columns_[column].indexed = true;
        }
    }
}

std::string NxTableFile::selectPrefix(std::uint64_t used) const
{
    std::string sql = "SELECT rowid";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::uint64_t bit = std::uint64_t{1} << std::min<std::size_t>(i, 63);
        sql += ", ";
        sql += (used & bit) ? nxQuoteIdentifier(columns_[i].name) : std::string("NULL");
    }
    return sql + " FROM " + quotedTable_;
}

std::string NxTableFile::virtualTableDeclaration() const
{
    std::string sql = "CREATE TABLE x(";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const NxColumnInfo& column = columns_[i];
        if (i > 0)
            sql += ", ";
        sql += nxQuoteIdentifier(column.name);
        if (!column.declType.empty())
            sql += " " + column.declType;
        // The same collation as inside the file, so that comparisons and
        // ordering agree whether the main connection or the file does them.
        sql += " COLLATE " + column.collation;
    }
    sql += ")";
    return sql;
}

std::string NxTableFile::savepointName(int index)
{
    return "nx_sp" + std::to_string(index);
}

int NxTableFile::beginRead()
{
    if (reading_ || writing_)
        return SQLITE_OK;
    forgetReads();
    const int rc = exec("BEGIN");
    reading_ = rc == SQLITE_OK;
    return rc;
}

void NxTableFile::cursorClosed()
{
    if (cursors_ > 0)
        --cursors_;
    if (cursors_ == 0)
        forgetReads();
    if (cursors_ == 0 && reading_ && !writing_) {
        if (exec("COMMIT") != SQLITE_OK)
            exec("ROLLBACK");
        reading_ = false;
    }
}

int NxTableFile::beginWrite()
{
    if (writing_)
        return SQLITE_OK;
    int rc;
    if (reading_) {
        // Upgrade the read transaction held for live cursors: a statement
        // that writes nothing still takes the write lock.
        const std::string lock = "DELETE FROM " + quotedTable_ + " WHERE 0";
        rc = exec(lock.c_str());
    } else {
        rc = exec("BEGIN IMMEDIATE");
    }
    if (rc != SQLITE_OK)
        return rc;
    // The anchor is the state at the start of the write transaction: the
    // target of a rollback to a savepoint this table never saw.
    rc = exec((std::string("SAVEPOINT ") + kAnchorSavepoint).c_str());
    if (rc != SQLITE_OK) {
        if (!reading_)
            exec("ROLLBACK");
        return rc;
    }
    writing_ = true;
    savepoints_.clear();
    return SQLITE_OK;
}

int NxTableFile::commitWrite()
{
    if (!writing_)
        return SQLITE_OK;
    forgetReads();
    const int rc = exec("COMMIT");
    if (rc == SQLITE_OK || sqlite3_get_autocommit(db())) {
        writing_ = false;
        reading_ = false;
        savepoints_.clear();
    }
    return rc;
}

void NxTableFile::rollbackWrite()
{
    forgetReads();
    if (!sqlite3_get_autocommit(db()))
        exec("ROLLBACK");
    writing_ = false;
    reading_ = false;
    savepoints_.clear();
}

int NxTableFile::openSavepoint(int index)
{
    if (!writing_)
        return SQLITE_OK;
    // Numbers are reused: a savepoint at or above this one still on the
    // stack was left behind by the main connection, release it first.
    if (const int rc = releaseSavepoint(index); rc != SQLITE_OK)
        return rc;
    const int rc = exec(("SAVEPOINT " + savepointName(index)).c_str());
    if (rc == SQLITE_OK)
        savepoints_.push_back(index);
    return rc;
}

int NxTableFile::releaseSavepoint(int index)
{
    if (!writing_)
        return SQLITE_OK;
    const auto first = std::find_if(savepoints_.begin(), savepoints_.end(), [index](int n) { return n >= index; });
    if (first == savepoints_.end())
        return SQLITE_OK;
    const int rc = exec(("RELEASE " + savepointName(*first)).c_str());
    if (rc == SQLITE_OK)
        savepoints_.erase(first, savepoints_.end());
    return rc;
}

int NxTableFile::rollbackToSavepoint(int index)
{
    if (!writing_)
        return SQLITE_OK;
    forgetReads();
    const auto exact = std::find(savepoints_.begin(), savepoints_.end(), index);
    if (exact != savepoints_.end()) {
        const int rc = exec(("ROLLBACK TO " + savepointName(index)).c_str());
        if (rc == SQLITE_OK)
            savepoints_.erase(exact + 1, savepoints_.end());
        return rc;
    }
    // This table joined the transaction after savepoint `index` was taken
    // (or `index` is -1, the start of the transaction): all of its changes
    // came later, so the state to return to is the anchor.
    const int rc = exec((std::string("ROLLBACK TO ") + kAnchorSavepoint).c_str());
    if (rc == SQLITE_OK)
        savepoints_.clear();
    return rc;
}

sqlite3_stmt* NxTableFile::acquireRead(const std::string& sql)
{
    std::vector<sqlite3_stmt*>& idle = idleReads_[sql];
    if (!idle.empty()) {
        sqlite3_stmt* stmt = idle.back();
        idle.pop_back();
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

void NxTableFile::releaseRead(const std::string& sql, sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    idleReads_[sql].push_back(stmt);
}

sqlite3_stmt* NxTableFile::writeStatement(const std::string& sql)
{
    if (const auto found = writes_.find(sql); found != writes_.end())
        return found->second;
    if (writes_.size() >= kMaxCachedWrites) {
        for (auto& [text, stmt] : writes_)
            sqlite3_finalize(stmt);
        writes_.clear();
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    writes_.emplace(sql, stmt);
    return stmt;
}
