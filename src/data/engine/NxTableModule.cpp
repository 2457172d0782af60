#include "NxTableModule.h"

#include "NxScanMemo.h"
#include "NxTableFile.h"

#include <cmath>
#include <string>

void NxTableCatalog::add(NxTableFile* table)
{
    tables_[table->name().toLower()] = table;
}

NxTableFile* NxTableCatalog::find(const QString& name) const
{
    const auto found = tables_.find(name.toLower());
    return found == tables_.end() ? nullptr : found->second;
}

namespace {

struct NxVtab : sqlite3_vtab {
    NxTableFile* table = nullptr;
    sqlite3* mainDb = nullptr;
};

// idxNum flag of a plan that can find one row at most (the key given).
constexpr int kPlanUniqueRow = 1;

struct NxCursor : sqlite3_vtab_cursor {
    sqlite3_stmt* stmt = nullptr;
    std::string plan;  // SQL text of the read plan the statement belongs to
    NxScanMemo::Plan* memo = nullptr;  // what the plan answered before
    bool eof = true;
    bool uniqueRow = false;  // the plan finds one row at most
    bool utf8 = true;  // the table file keeps texts as UTF-8
    std::string arguments;  // the current filter's arguments, as a memo key
    // Rows served from the memo instead of the statement, and the current one.
    std::shared_ptr<const NxMemoRows> remembered;
    std::size_t rememberedRow = 0;
    // The answer being recorded while the statement steps.
    std::shared_ptr<NxMemoRows> recording;
};

NxVtab* vtabOf(sqlite3_vtab* vtab)
{
    return static_cast<NxVtab*>(vtab);
}

NxCursor* cursorOf(sqlite3_vtab_cursor* cursor)
{
    return static_cast<NxCursor*>(cursor);
}

// Hands an error to the main connection: SQLite copies zErrMsg into the
// statement's message.
int fail(sqlite3_vtab* vtab, int rc, const char* message)
{
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", message);
    return rc;
}

int failInner(sqlite3_vtab* vtab, int rc)
{
    NxTableFile* table = vtabOf(vtab)->table;
    const int extended = sqlite3_extended_errcode(table->db());
    fail(vtab, rc, sqlite3_errmsg(table->db()));
    return (extended & 0xff) == (rc & 0xff) ? extended : rc;
}

int refuseWhileCompacting(sqlite3_vtab* vtab)
{
    const std::string message = "La tabla " + vtabOf(vtab)->table->name().toStdString() + " se está compactando.";
    return fail(vtab, SQLITE_BUSY, message.c_str());
}

int connectTable(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** result, char** error)
{
    auto* catalog = static_cast<NxTableCatalog*>(aux);
    NxTableFile* table = argc > 2 ? catalog->find(QString::fromUtf8(argv[2])) : nullptr;
    if (!table) {
        *error = sqlite3_mprintf("no such table file: %s", argc > 2 ? argv[2] : "");
        return SQLITE_ERROR;
    }
    const int rc = sqlite3_declare_vtab(db, table->virtualTableDeclaration().c_str());
    if (rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    // xUpdate refuses a row before changing anything, so SQLite may apply
    // the statement's conflict rules (ABORT, FAIL, ROLLBACK) itself.
    sqlite3_vtab_config(db, SQLITE_VTAB_CONSTRAINT_SUPPORT, 1);
    auto* vtab = new NxVtab();
    vtab->table = table;
    vtab->mainDb = db;
    *result = vtab;
    return SQLITE_OK;
}

int disconnectTable(sqlite3_vtab* vtab)
{
    sqlite3_free(vtab->zErrMsg);
    delete vtabOf(vtab);
    return SQLITE_OK;
}

std::string columnSql(const NxTableFile& table, int column)
{
    return column < 0 ? std::string("rowid") : nxQuoteIdentifier(table.columns()[column].name);
}

// Picks the inner plan: equality constraints go down to the file (where
// its key and indexes serve them) and ORDER BY goes down too. The plan is
// the inner SELECT itself, carried in idxStr.
int bestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info)
{
    const NxTableFile& table = *vtabOf(vtab)->table;
    std::string where;
    int arguments = 0;
    bool keyLookup = false;
    bool indexLookup = false;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        if (!constraint.usable)
            continue;
        if (constraint.op != SQLITE_INDEX_CONSTRAINT_EQ && constraint.op != SQLITE_INDEX_CONSTRAINT_IS)
            continue;
        const int column = constraint.iColumn;
        const bool isKey = column < 0 || column == table.keyColumn();
        if (!isKey) {
            // A comparison under another collation than the column's own
            // would filter differently inside the file: leave it to SQLite.
            const char* collation = sqlite3_vtab_collation(info, i);
            if (collation && sqlite3_stricmp(collation, table.columns()[column].collation.c_str()) != 0)
                continue;
        }
        ++arguments;
        info->aConstraintUsage[i].argvIndex = arguments;
        // The key compares integers alike everywhere; other columns are
        // checked again by SQLite, which costs little and keeps the main
        // connection's affinity rules in charge.
        info->aConstraintUsage[i].omit = isKey && constraint.op == SQLITE_INDEX_CONSTRAINT_EQ;
        where += where.empty() ? " WHERE " : " AND ";
        where += columnSql(table, column);
        where += constraint.op == SQLITE_INDEX_CONSTRAINT_EQ ? " = ?" : " IS ?";
        where += std::to_string(arguments);
        keyLookup = keyLookup || isKey;
        indexLookup = indexLookup || isKey || table.columns()[column].indexed;
    }

    std::string order;
    bool orderedByKey = info->nOrderBy == 1 && !info->aOrderBy[0].desc
        && (info->aOrderBy[0].iColumn < 0 || info->aOrderBy[0].iColumn == table.keyColumn());
    for (int i = 0; i < info->nOrderBy; ++i) {
        order += i == 0 ? " ORDER BY " : ", ";
        order += columnSql(table, info->aOrderBy[i].iColumn);
        if (info->aOrderBy[i].desc)
            order += " DESC";
    }
    info->orderByConsumed = info->nOrderBy > 0;

    const double rows = table.rowEstimate();
    double cost;
    double expected;
    if (keyLookup) {
        cost = 1.0;
        expected = 1.0;
        info->idxFlags |= SQLITE_INDEX_SCAN_UNIQUE;
        info->idxNum = kPlanUniqueRow;
    } else if (indexLookup) {
        expected = rows / 10.0 + 1.0;
        cost = std::log2(rows + 1.0) + expected;
    } else if (arguments > 0) {
        expected = rows / 10.0 + 1.0;
        cost = rows + 1.0;
    } else {
        expected = rows;
        cost = rows + 1.0;
    }
    if (info->nOrderBy > 0 && !orderedByKey && !keyLookup)
        cost += expected * std::log2(expected + 1.0) / 10.0;
    info->estimatedCost = cost;
    info->estimatedRows = static_cast<sqlite3_int64>(expected);

    // Only the columns the statement reads are fetched from the file.
    const std::string sql = table.selectPrefix(info->colUsed) + where + order;
    info->idxStr = sqlite3_mprintf("%s", sql.c_str());
    info->needToFreeIdxStr = 1;
    return info->idxStr ? SQLITE_OK : SQLITE_NOMEM;
}

int openCursor(sqlite3_vtab* vtab, sqlite3_vtab_cursor** result)
{
    auto* cursor = new NxCursor();
    cursor->utf8 = vtabOf(vtab)->table->textIsUtf8();
    vtabOf(vtab)->table->cursorOpened();
    *result = cursor;
    return SQLITE_OK;
}

void releaseStatement(NxTableFile& table, NxCursor* cursor)
{
    if (cursor->stmt) {
        table.releaseRead(cursor->plan, cursor->stmt);
        cursor->stmt = nullptr;
    }
}

int closeCursor(sqlite3_vtab_cursor* base)
{
    NxCursor* cursor = cursorOf(base);
    NxTableFile& table = *vtabOf(base->pVtab)->table;
    releaseStatement(table, cursor);
    table.cursorClosed();
    delete cursor;
    return SQLITE_OK;
}

void finishRecording(NxCursor* cursor)
{
    if (cursor->recording) {
        cursor->recording->finish();
        cursor->recording.reset();
    }
}

void recordRow(NxTableFile& table, NxCursor* cursor)
{
    if (!table.memo().reserve(static_cast<std::size_t>(cursor->recording->width()))) {
        // Too much to keep: this answer is read from the file every time.
        cursor->memo->abandon(cursor->arguments);
        cursor->recording.reset();
        return;
    }
    cursor->recording->append(cursor->stmt, cursor->utf8);
    if (cursor->uniqueRow)
        finishRecording(cursor);
}

int nextRow(sqlite3_vtab_cursor* base)
{
    NxCursor* cursor = cursorOf(base);
    if (cursor->remembered) {
        cursor->eof = ++cursor->rememberedRow >= cursor->remembered->rowCount();
        return SQLITE_OK;
    }
    if (cursor->uniqueRow && !cursor->eof) {
        // A key lookup has no second row: stepping the inner statement
        // again only to hear so costs as much as finding the row. The
        // statement is reset by the next filter or when the cursor closes.
        cursor->eof = true;
        return SQLITE_OK;
    }
    const int rc = sqlite3_step(cursor->stmt);
    if (rc == SQLITE_ROW) {
        cursor->eof = false;
        if (cursor->recording)
            recordRow(*vtabOf(base->pVtab)->table, cursor);
        return SQLITE_OK;
    }
    cursor->eof = true;
    if (rc != SQLITE_DONE) {
        cursor->recording.reset();
        return failInner(base->pVtab, rc);
    }
    finishRecording(cursor);
    return SQLITE_OK;
}

int filterRows(sqlite3_vtab_cursor* base, int planFlags, const char* plan, int argc, sqlite3_value** argv)
{
    NxCursor* cursor = cursorOf(base);
    NxTableFile& table = *vtabOf(base->pVtab)->table;
    if (table.compacting.load(std::memory_order_acquire))
        return refuseWhileCompacting(base->pVtab);
    cursor->eof = true;
    cursor->uniqueRow = (planFlags & kPlanUniqueRow) != 0;
    cursor->remembered.reset();
    cursor->recording.reset();
    if (!cursor->memo || cursor->plan != plan) {
        releaseStatement(table, cursor);
        cursor->plan = plan;
        cursor->memo = table.memo().plan(cursor->plan);
    }

    NxScanMemo::argumentKey(argc, argv, cursor->arguments);
    bool record = false;
    if (auto rows = cursor->memo->find(cursor->arguments, &record)) {
        // Asked and answered before in this statement: the file has not
        // changed since, the answer has not either.
        if (cursor->stmt && sqlite3_stmt_busy(cursor->stmt))
            sqlite3_reset(cursor->stmt);
        cursor->remembered = std::move(rows);
        cursor->rememberedRow = 0;
        cursor->eof = cursor->remembered->rowCount() == 0;
        return SQLITE_OK;
    }

    if (const int rc = table.beginRead(); rc != SQLITE_OK)
        return failInner(base->pVtab, rc);
    if (cursor->stmt) {
        sqlite3_reset(cursor->stmt);
    } else {
        cursor->stmt = table.acquireRead(cursor->plan);
        if (!cursor->stmt)
            return failInner(base->pVtab, SQLITE_ERROR);
    }
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(cursor->stmt, i + 1, argv[i]);
    if (record)
        cursor->recording = cursor->memo->startRecording(cursor->arguments, sqlite3_column_count(cursor->stmt));
    return nextRow(base);
}

int atEnd(sqlite3_vtab_cursor* base)
{
    return cursorOf(base)->eof;
}

void resultCell(sqlite3_context* context, const NxCell& cell)
{
    switch (cell.type) {
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, cell.integer);
        break;
    case SQLITE_FLOAT:
        sqlite3_result_double(context, cell.real);
        break;
    case SQLITE_TEXT:
        // An empty text still needs a pointer, or it would turn into NULL.
        sqlite3_result_text64(context, cell.bytes.empty() ? "" : cell.bytes.data(), cell.bytes.size(),
                              SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    case SQLITE_BLOB:
        if (cell.bytes.empty())
            sqlite3_result_zeroblob(context, 0);  // an empty blob, not NULL
        else
            sqlite3_result_blob64(context, cell.bytes.data(), cell.bytes.size(), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_result_null(context);
        break;
    }
}

int columnValue(sqlite3_vtab_cursor* base, sqlite3_context* context, int index)
{
    // An UPDATE does not need the columns it leaves alone.
    if (sqlite3_vtab_nochange(context))
        return SQLITE_OK;
    const NxCursor* cursor = cursorOf(base);
    if (cursor->remembered) {
        const NxMemoValue& value = cursor->remembered->value(cursor->rememberedRow, index + 1);
        resultCell(context, NxCell{value.type, value.integer, value.real, value.bytes});
        return SQLITE_OK;
    }
    // Typed results rather than sqlite3_result_value: a copied value gets a
    // fresh allocation every time, while a TRANSIENT text or blob reuses the
    // buffer the main statement's register already holds. The copy itself
    // is needed: the inner row's memory changes with its next step.
    resultCell(context, nxReadColumn(cursor->stmt, index + 1, cursor->utf8));
    return SQLITE_OK;
}

int rowidOf(sqlite3_vtab_cursor* base, sqlite3_int64* result)
{
    const NxCursor* cursor = cursorOf(base);
    *result = cursor->remembered ? cursor->remembered->value(cursor->rememberedRow, 0).integer
                                 : sqlite3_column_int64(cursor->stmt, 0);
    return SQLITE_OK;
}

// OR IGNORE and OR REPLACE of the main statement apply inside the file.
const char* conflictClause(sqlite3* mainDb)
{
    switch (sqlite3_vtab_on_conflict(mainDb)) {
    case SQLITE_IGNORE:
        return "OR IGNORE ";
    case SQLITE_REPLACE:
        return "OR REPLACE ";
    default:
        return "";
    }
}

int runWrite(sqlite3_vtab* vtab, sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return SQLITE_OK;
    }
    const int result = failInner(vtab, rc);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return result;
}

int insertRow(sqlite3_vtab* vtab, int argc, sqlite3_value** argv, sqlite3_int64* rowidOut)
{
    NxTableFile& table = *vtabOf(vtab)->table;
    const int key = table.keyColumn();
    std::string sql = "INSERT ";
    sql += conflictClause(vtabOf(vtab)->mainDb);
    sql += "INTO ";
    sql += table.quotedTable();
    sql += "(";
    // Without a key column the rowid is written explicitly.
    std::size_t count = 0;
    if (key < 0) {
        sql += "rowid";
        ++count;
    }
    for (const NxColumnInfo& column : table.columns()) {
        if (count++ > 0)
            sql += ", ";
        sql += nxQuoteIdentifier(column.name);
    }
    sql += ") VALUES (?";
    for (std::size_t i = 1; i < count; ++i)
        sql += ", ?";
    sql += ")";
    sqlite3_stmt* stmt = table.writeStatement(sql);
    if (!stmt)
        return failInner(vtab, SQLITE_ERROR);

    // The key: the key column's value, else a rowid given to the main
    // statement, else NULL so that the file assigns the next identity.
    int parameter = 1;
    if (key < 0)
        sqlite3_bind_value(stmt, parameter++, argv[1]);
    for (int i = 2; i < argc; ++i) {
        const bool keyFromRowid = i - 2 == key && sqlite3_value_type(argv[i]) == SQLITE_NULL;
        sqlite3_bind_value(stmt, parameter++, keyFromRowid ? argv[1] : argv[i]);
    }
    if (const int rc = runWrite(vtab, stmt); rc != SQLITE_OK)
        return rc;
    if (sqlite3_changes(table.db()) == 0) {
        // OR IGNORE skipped the row: answering a constraint failure tells
        // SQLite so, and it leaves last_insert_rowid alone.
        return SQLITE_CONSTRAINT;
    }
    *rowidOut = sqlite3_last_insert_rowid(table.db());
    table.adjustRowEstimate(1);
    return SQLITE_OK;
}

int updateRow(sqlite3_vtab* vtab, int argc, sqlite3_value** argv)
{
    NxTableFile& table = *vtabOf(vtab)->table;
    const int key = table.keyColumn();
    const bool rowidChanged = sqlite3_value_int64(argv[0]) != sqlite3_value_int64(argv[1]);
    std::string sql = "UPDATE ";
    sql += conflictClause(vtabOf(vtab)->mainDb);
    sql += table.quotedTable();
    sql += " SET ";
    std::vector<sqlite3_value*> values;
    for (int i = 2; i < argc; ++i) {
        const bool keyFromRowid = i - 2 == key && rowidChanged && sqlite3_value_nochange(argv[i]);
        if (sqlite3_value_nochange(argv[i]) && !keyFromRowid)
            continue;
        sql += values.empty() ? "" : ", ";
        sql += nxQuoteIdentifier(table.columns()[i - 2].name) + " = ?";
        values.push_back(keyFromRowid ? argv[1] : argv[i]);
    }
    if (key < 0 && rowidChanged) {
        sql += values.empty() ? "rowid = ?" : ", rowid = ?";
        values.push_back(argv[1]);
    }
    if (values.empty())
        return SQLITE_OK;
    sql += " WHERE rowid = ?";
    values.push_back(argv[0]);
    sqlite3_stmt* stmt = table.writeStatement(sql);
    if (!stmt)
        return failInner(vtab, SQLITE_ERROR);
    for (std::size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_value(stmt, static_cast<int>(i) + 1, values[i]);
    if (const int rc = runWrite(vtab, stmt); rc != SQLITE_OK)
        return rc;
    if (sqlite3_changes(table.db()) == 0 && sqlite3_vtab_on_conflict(vtabOf(vtab)->mainDb) == SQLITE_IGNORE)
        return SQLITE_CONSTRAINT;
    return SQLITE_OK;
}

int deleteRow(sqlite3_vtab* vtab, sqlite3_value* rowidValue)
{
    NxTableFile& table = *vtabOf(vtab)->table;
    sqlite3_stmt* stmt = table.writeStatement("DELETE FROM " + table.quotedTable() + " WHERE rowid = ?");
    if (!stmt)
        return failInner(vtab, SQLITE_ERROR);
    sqlite3_bind_value(stmt, 1, rowidValue);
    if (const int rc = runWrite(vtab, stmt); rc != SQLITE_OK)
        return rc;
    table.adjustRowEstimate(-sqlite3_changes(table.db()));
    return SQLITE_OK;
}

int updateTable(sqlite3_vtab* vtab, int argc, sqlite3_value** argv, sqlite3_int64* rowidOut)
{
    if (vtabOf(vtab)->table->compacting.load(std::memory_order_acquire))
        return refuseWhileCompacting(vtab);
    vtabOf(vtab)->table->forgetReads();
    if (argc == 1)
        return deleteRow(vtab, argv[0]);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return insertRow(vtab, argc, argv, rowidOut);
    return updateRow(vtab, argc, argv);
}

int beginTransaction(sqlite3_vtab* vtab)
{
    NxTableFile& table = *vtabOf(vtab)->table;
    if (table.compacting.load(std::memory_order_acquire))
        return refuseWhileCompacting(vtab);
    const int rc = table.beginWrite();
    return rc == SQLITE_OK ? rc : failInner(vtab, rc);
}

// SQLite ignores what xCommit answers, so the file commits here, where a
// failure still aborts the main COMMIT.
int syncTransaction(sqlite3_vtab* vtab)
{
    const int rc = vtabOf(vtab)->table->commitWrite();
    return rc == SQLITE_OK ? rc : failInner(vtab, rc);
}

int commitTransaction(sqlite3_vtab* vtab)
{
    vtabOf(vtab)->table->commitWrite();
    return SQLITE_OK;
}

int rollbackTransaction(sqlite3_vtab* vtab)
{
    vtabOf(vtab)->table->rollbackWrite();
    return SQLITE_OK;
}

int savepoint(sqlite3_vtab* vtab, int index)
{
    const int rc = vtabOf(vtab)->table->openSavepoint(index);
    return rc == SQLITE_OK ? rc : failInner(vtab, rc);
}

int release(sqlite3_vtab* vtab, int index)
{
    const int rc = vtabOf(vtab)->table->releaseSavepoint(index);
    return rc == SQLITE_OK ? rc : failInner(vtab, rc);
}

int rollbackTo(sqlite3_vtab* vtab, int index)
{
    const int rc = vtabOf(vtab)->table->rollbackToSavepoint(index);
    return rc == SQLITE_OK ? rc : failInner(vtab, rc);
}

const sqlite3_module kModule = {
    /* iVersion    */ 2,
    /* xCreate     */ connectTable,
    /* xConnect    */ connectTable,
    /* xBestIndex  */ bestIndex,
    /* xDisconnect */ disconnectTable,
    /* xDestroy    */ disconnectTable,  // dropping the virtual table leaves the file alone
    /* xOpen       */ openCursor,
    /* xClose      */ closeCursor,
    /* xFilter     */ filterRows,
    /* xNext       */ nextRow,
    /* xEof        */ atEnd,
    /* xColumn     */ columnValue,
    /* xRowid      */ rowidOf,
    /* xUpdate     */ updateTable,
    /* xBegin      */ beginTransaction,
    /* xSync       */ syncTransaction,
    /* xCommit     */ commitTransaction,
    /* xRollback   */ rollbackTransaction,
    /* xFindFunction */ nullptr,
    /* xRename     */ nullptr,
    /* xSavepoint  */ savepoint,
    /* xRelease    */ release,
    /* xRollbackTo */ rollbackTo,
    /* xShadowName */ nullptr,
};

}  // namespace

int nxRegisterTableModule(sqlite3* db, NxTableCatalog* catalog)
{
    return sqlite3_create_module_v2(db, kNxTableModuleName, &kModule, catalog, nullptr);
}
