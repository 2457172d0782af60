#pragma once
// Small helpers over SQLite's C API shared by the engine's pieces: owning
// handles, value conversion between QVariant and SQLite, identifier quoting
// and the translation of SQLite's result codes into the engine's error codes.

#include <QString>
#include <QVariant>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>

struct NxStatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using NxStatementPtr = std::unique_ptr<sqlite3_stmt, NxStatementFinalizer>;

struct NxConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using NxConnectionPtr = std::unique_ptr<sqlite3, NxConnectionCloser>;

// "name" with inner quotes doubled, ready to be pasted into SQL.
std::string nxQuoteIdentifier(const std::string& name);
std::string nxQuoteIdentifier(const QString& name);

// Binds a QVariant following the engine's storage rules: null -> NULL,
// bool -> 0/1, integers -> INTEGER, reals -> REAL, QDate/QDateTime ->
// "YYYY-MM-DD" text, QByteArray -> BLOB, anything else -> UTF-8 text.
int nxBindVariant(sqlite3_stmt* stmt, int index, const QVariant& value);
// One result column of the row a statement stands on. Texts and blobs are
// the statement's own bytes, valid until it steps again or is reset.
struct NxCell {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0.0;
    std::string_view bytes;  // TEXT (UTF-8) or BLOB
};
// Reads a result column. Texts of a connection that keeps them as UTF-8
// (utf8) are taken as they are: sqlite3_column_text would add a terminating
// NUL, which for a value read from a page means copying it. Each
// sqlite3_column_* call enters the connection's mutex, so the value is
// fetched once and read with sqlite3_value_*; that is sound because an
// engine connection is used by one thread at a time.
NxCell nxReadColumn(sqlite3_stmt* stmt, int column, bool utf8);
// A cell as QVariant (qlonglong, double, QString, QByteArray or null).
QVariant nxCellVariant(const NxCell& cell);
// Reads a result column as QVariant; the statement's connection must hold
// its texts as UTF-8.
QVariant nxColumnVariant(sqlite3_stmt* stmt, int column);
// True when the connection's main database holds texts as UTF-8.
bool nxIsUtf8(sqlite3* db);

// Engine error code for an SQLite failure: unique and primary-key
// violations give 9729, a missing table 10024; everything else keeps
// SQLite's extended result code.
int nxErrorCode(int extendedResultCode, const QString& sqliteMessage);
// Raises EnxDatabaseError for the last failure on db, with the message
// SQLite gave (or a Spanish one for the codes the program tells apart).
[[noreturn]] void nxRaise(sqlite3* db, int resultCode);
[[noreturn]] void nxRaise(int extendedResultCode, const QString& sqliteMessage);

// Runs SQL without results on db; raises EnxDatabaseError on failure.
void nxExec(sqlite3* db, const char* sql);
// Same, answering SQLite's result code instead of raising (errors stay
// readable through sqlite3_errmsg).
int nxTryExec(sqlite3* db, const char* sql);
