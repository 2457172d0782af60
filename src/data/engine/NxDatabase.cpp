#include "NxDatabase.h"

#include "NxCompaction.h"
#include "NxFolderConnection.h"
#include "NxSqlite.h"
#include "NxStatementCache.h"
#include "NxTextPool.h"
#include "errors.h"

#include <QHash>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <list>

// ---------------------------------------------------------------- NxResult

int NxResult::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant NxResult::value(std::size_t row, const QString& column) const
{
    const int index = columnIndex(column);
    if (index < 0 || row >= rows.size() || index >= rows[row].size())
        return QVariant();
    return rows[row][index];
}

// ------------------------------------------------------------------ Impl

namespace {

// Rows stepped between two activity notifications of one statement.
constexpr int kRowsPerActivity = 1000;
// Virtual-machine steps between two time-out checks.
constexpr int kStepsPerTimeoutCheck = 1000;

// True when [text, end) holds only blanks, ";" and comments.
bool onlyBlanks(const char* text, const char* end)
{
    while (text < end) {
        if (std::isspace(static_cast<unsigned char>(*text)) || *text == ';') {
            ++text;
        } else if (end - text >= 2 && text[0] == '-' && text[1] == '-') {
            while (text < end && *text != '\n')
                ++text;
        } else if (end - text >= 2 && text[0] == '/' && text[1] == '*') {
            const std::string_view rest(text + 2, static_cast<std::size_t>(end - text - 2));
            const std::size_t close = rest.find("*/");
            if (close == std::string_view::npos)
                return true;
            text += 2 + close + 2;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

struct NxDatabase::Impl {
    QString folder;
    std::unique_ptr<NxFolderConnection> connection;
    sqlite3* main = nullptr;  // the connection's handle while connected
    NxStatementCache statements;
    int depth = 0;
    std::function<void()> activity;
    bool notifying = false;
    int timeoutMs = NxDatabase::kStatementTimeoutMs;
    bool timing = false;
    std::chrono::steady_clock::time_point statementStart;
    int runningStatements = 0;
    std::list<std::shared_ptr<NxCompaction>> compactions;
    // The table whose compaction made the authorizer refuse a statement.
    QString refusedTable;

    ~Impl() { close(); }

    // Engine calls made by the callback itself do not notify again.
    void notify()
    {
        if (!activity || notifying)
            return;
        notifying = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{notifying};
        activity();
    }

    void requireConnected() const
    {
        if (!main)
            throw EnxDatabaseError(QStringLiteral("La base de datos no está conectada a una carpeta de ficha."),
                                   NxDatabase::kCodigoNoConectada);
    }

    void open();
    void close();
    // The depth follows what the connection says: a failed COMMIT may have
    // rolled everything back, and a BEGIN run as a statement opens a level.
    void syncDepth()
    {
        if (!main)
            depth = 0;
        else if (sqlite3_get_autocommit(main))
            depth = 0;
        else if (depth == 0)
            depth = 1;
    }
    bool compacting() const
    {
        return std::any_of(compactions.begin(), compactions.end(),
                           [](const std::shared_ptr<NxCompaction>& c) { return !c->finished(); });
    }
    void run(const char* sql);
    void runStatement(sqlite3_stmt* stmt, NxResult& result, bool keepRows,
                      const std::function<void(const NxRow&)>* onRow = nullptr);
    // Prepares each statement of sql in turn, binds it and hands it to run.
    void forEachStatement(const QByteArray& text, const QVariantMap& params,
                          const std::function<void(sqlite3_stmt*, bool last)>& run);
    [[noreturn]] void raiseStatementError(int rc);
    static int onProgress(void* self);
    static int authorize(void* self, int action, const char* detail1, const char* detail2, const char* schema,
                         const char* trigger);
};

int NxDatabase::Impl::onProgress(void* self)
{
    const auto* impl = static_cast<const Impl*>(self);
    if (!impl->timing)
        return 0;
    const auto elapsed = std::chrono::steady_clock::now() - impl->statementStart;
    return elapsed > std::chrono::milliseconds(impl->timeoutMs) ? 1 : 0;
}

// Called while a statement is prepared: a statement that touches a table
// being compacted is refused. Installing it again expires every prepared
// statement, so cached ones pass through here once more.
int NxDatabase::Impl::authorize(void* self, int action, const char* detail1, const char*, const char* schema,
                                const char*)
{
    auto* impl = static_cast<Impl*>(self);
    if (!impl->connection || !impl->compacting())
        return SQLITE_OK;
    const NxAttachedTable* table = nullptr;
    if (schema) {
        table = impl->connection->findSchema(schema);
    } else if (detail1 && action == SQLITE_READ) {
        // A table read without any of its columns (count(*)) comes without
        // its database; each table lives in the database named after it.
        table = impl->connection->find(QString::fromUtf8(detail1));
    }
    if (!table || !table->compacting.load(std::memory_order_acquire))
        return SQLITE_OK;
    impl->refusedTable = table->name;
    return SQLITE_DENY;
}

void NxDatabase::Impl::open()
{
    connection = std::make_unique<NxFolderConnection>(folder);
    main = connection->db();
    sqlite3_progress_handler(main, kStepsPerTimeoutCheck, &Impl::onProgress, this);
    sqlite3_set_authorizer(main, &Impl::authorize, this);
}

void NxDatabase::Impl::close()
{
    for (const auto& compaction : compactions)
        compaction->wait();
    compactions.clear();
    statements.clear();
    // Closing the connection rolls back an open transaction in every file.
    main = nullptr;
    connection.reset();
    depth = 0;
    runningStatements = 0;
}

void NxDatabase::Impl::run(const char* sql)
{
    const int rc = sqlite3_exec(main, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raiseStatementError(rc);
}

void NxDatabase::Impl::raiseStatementError(int rc)
{
    if ((rc & 0xff) == SQLITE_AUTH && !refusedTable.isEmpty())
        throw EnxDatabaseError(QStringLiteral("La tabla %1 se está compactando.").arg(refusedTable), SQLITE_BUSY);
    if ((rc & 0xff) == SQLITE_INTERRUPT && timing)
        throw EnxDatabaseError(QStringLiteral("La sentencia superó el tiempo máximo de %1 ms y fue interrumpida.")
                                   .arg(timeoutMs),
                               NxDatabase::kCodigoTiempoAgotado);
    nxRaise(main, rc);
}

void NxDatabase::Impl::runStatement(sqlite3_stmt* stmt, NxResult& result, bool keepRows,
                                    const std::function<void(const NxRow&)>* onRow)
{
    result = NxResult();
    const int columnCount = sqlite3_column_count(stmt);
    if (keepRows) {
        for (int i = 0; i < columnCount; ++i) {
            result.columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char* declared = sqlite3_column_decltype(stmt, i);
            result.declaredTypes << (declared ? QString::fromUtf8(declared) : QString());
        }
    }
    // Reset whatever happens: a statement left half stepped keeps its
    // table files locked and their compaction refused. A statement run by
    // the activity callback meanwhile leaves the outer one's clock as it was.
    struct Reset {
        Impl& impl;
        sqlite3_stmt* stmt;
        bool timing;
        std::chrono::steady_clock::time_point start;
        ~Reset()
        {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            impl.timing = timing;
            impl.statementStart = start;
            --impl.runningStatements;
        }
    } reset{*this, stmt, timing, statementStart};
    ++runningStatements;
    statementStart = std::chrono::steady_clock::now();
    timing = true;
    int rows = 0;
    int rc;
    std::vector<NxTextPool> texts(keepRows ? static_cast<std::size_t>(columnCount) : 0);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (keepRows) {
            QVariantList row(columnCount);
            QVariant* value = row.data();
            for (int i = 0; i < columnCount; ++i) {
                // The main connection keeps texts as UTF-8.
                const NxCell cell = nxReadColumn(stmt, i, true);
                value[i] = cell.type == SQLITE_TEXT ? QVariant(texts[static_cast<std::size_t>(i)].text(cell.bytes))
                                                    : nxCellVariant(cell);
            }
            result.rows.push_back(std::move(row));
        } else if (onRow) {
            (*onRow)(NxRow(stmt));
        }
        if (++rows % kRowsPerActivity == 0)
            notify();
    }
    if (rc != SQLITE_DONE) {
        // The message belongs to the statement until it is reset.
        raiseStatementError(rc);
    }
}

// ------------------------------------------------------------ NxDatabase

NxDatabase::NxDatabase() : d(std::make_unique<Impl>()) {}

NxDatabase::~NxDatabase() = default;

void NxDatabase::setFolder(const QString& folder)
{
    if (d->main && folder != d->folder)
        disconnect();
    d->folder = folder;
}

QString NxDatabase::folder() const
{
    return d->folder;
}

void NxDatabase::connect()
{
    d->notify();
    if (d->main)
        return;
    d->open();
}

void NxDatabase::disconnect()
{
    d->notify();
    d->close();
}

bool NxDatabase::isConnected() const
{
    return d->main != nullptr;
}

QStringList NxDatabase::tableNamesOf(const QString& folder)
{
    QStringList names;
    for (const NxTableFileEntry& entry : NxFolderConnection::tableFiles(folder))
        names << entry.name;
    return names;
}

QStringList NxDatabase::tableNames() const
{
    if (!d->main)
        return tableNamesOf(d->folder);
    // Connected: the tables bound at connection, without reading the folder.
    QStringList names;
    for (const auto& table : d->connection->tables())
        names << table->name;
    return names;
}

bool NxDatabase::tableExists(const QString& name) const
{
    if (d->main)
        return d->connection->find(name) != nullptr;
    return tableNamesOf(d->folder).contains(name, Qt::CaseInsensitive);
}

void NxDatabase::Impl::forEachStatement(const QByteArray& text, const QVariantMap& params,
                                        const std::function<void(sqlite3_stmt*, bool)>& run)
{
    notify();
    requireConnected();
    refusedTable.clear();
    QHash<QString, QVariant> byName;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        byName.insert(it.key().toLower(), it.value());

    const char* next = text.constData();
    const char* const end = next + text.size();
    while (next < end) {
        NxStatementCache::Lease stmt = statements.acquire(main, next, end);
        if (!stmt.prepared())
            raiseStatementError(stmt.resultCode());
        next = stmt.tail();
        if (!stmt.get())
            continue;  // blanks or a comment after the last ";"
        const int count = sqlite3_bind_parameter_count(stmt.get());
        for (int i = 1; i <= count; ++i) {
            const char* name = sqlite3_bind_parameter_name(stmt.get(), i);
            // Parameters are ":name"; a name without a value binds NULL.
            const QVariant value = name ? byName.value(QString::fromUtf8(name + 1).toLower()) : QVariant();
            nxBindVariant(stmt.get(), i, value);
        }
        run(stmt.get(), onlyBlanks(next, end));
    }
}

NxResult NxDatabase::execute(const QString& sql, const QVariantMap& params)
{
    NxResult result;
    d->forEachStatement(sql.toUtf8(), params, [&](sqlite3_stmt* stmt, bool) { d->runStatement(stmt, result, true); });
    return result;
}

void NxDatabase::forEachRow(const QString& sql, const QVariantMap& params,
                            const std::function<void(const NxColumns& columns)>& onColumns,
                            const std::function<void(const NxRow& row)>& onRow)
{
    forEachRow(sql.toUtf8(), params, onColumns, onRow);
}

void NxDatabase::forEachRow(const QByteArray& utf8Sql, const QVariantMap& params,
                            const std::function<void(const NxColumns& columns)>& onColumns,
                            const std::function<void(const NxRow& row)>& onRow)
{
    d->forEachStatement(utf8Sql, params, [&](sqlite3_stmt* stmt, bool last) {
        NxResult none;
        if (!last) {
            d->runStatement(stmt, none, false);
            return;
        }
        if (onColumns)
            onColumns(NxColumns(stmt));
        d->runStatement(stmt, none, false, &onRow);
    });
}

QStringList NxColumns::names() const
{
    QStringList list;
    for (int i = 0, n = count(); i < n; ++i)
        list << name(i);
    return list;
}

bool NxColumns::sameNames(const QStringList& names) const
{
    if (names.size() != count())
        return false;
    for (int i = 0; i < names.size(); ++i)
        if (QAnyStringView::compare(names[i], QUtf8StringView(nameUtf8(i))) != 0)
            return false;
    return true;
}

qint64 NxDatabase::lastInsertId() const
{
    return d->main ? sqlite3_last_insert_rowid(d->main) : 0;
}

void NxDatabase::startTransaction()
{
    d->notify();
    d->requireConnected();
    d->syncDepth();
    // The outermost level is the database transaction; inner levels are
    // savepoints, so an inner commit leaves the outer one open.
    if (d->depth == 0)
        d->run("BEGIN");
    else
        d->run(("SAVEPOINT nx_nivel" + std::to_string(d->depth + 1)).c_str());
    ++d->depth;
}

void NxDatabase::commit()
{
    d->notify();
    d->requireConnected();
    d->syncDepth();
    if (d->depth == 0)
        throw EnxDatabaseError(QStringLiteral("No hay una transacción activa que aceptar."), kCodigoSinTransaccion);
    try {
        if (d->depth == 1)
            d->run("COMMIT");
        else
            d->run(("RELEASE nx_nivel" + std::to_string(d->depth)).c_str());
    } catch (...) {
        // A failed COMMIT may have rolled everything back.
        d->syncDepth();
        throw;
    }
    --d->depth;
}

void NxDatabase::rollback()
{
    d->notify();
    d->requireConnected();
    d->syncDepth();
    if (d->depth == 0)
        throw EnxDatabaseError(QStringLiteral("No hay una transacción activa que cancelar."), kCodigoSinTransaccion);
    if (d->depth == 1) {
        d->run("ROLLBACK");
    } else {
        const std::string level = "nx_nivel" + std::to_string(d->depth);
        d->run(("ROLLBACK TO " + level + "; RELEASE " + level).c_str());
    }
    --d->depth;
}

bool NxDatabase::inTransaction() const
{
    return d->main && !sqlite3_get_autocommit(d->main);
}

int NxDatabase::transactionDepth() const
{
    d->syncDepth();
    return d->depth;
}

std::unique_ptr<NxCompactTask> NxDatabase::startCompact(const QString& table)
{
    d->notify();
    d->requireConnected();
    NxAttachedTable* file = d->connection->find(table);
    if (!file)
        throw EnxDatabaseError(QStringLiteral("La tabla \"%1\" no existe.").arg(table), EnxDatabaseError::TablaInvalida);
    // A statement reading the table or a transaction that touched it holds
    // a transaction on its file.
    if (file->compacting.load(std::memory_order_acquire)
        || sqlite3_txn_state(d->main, file->schema.c_str()) != SQLITE_TXN_NONE)
        throw EnxDatabaseError(
            QStringLiteral("No se puede compactar la tabla \"%1\" mientras está en uso.").arg(file->name),
            kCodigoTablaEnUso);
    d->compactions.remove_if([](const std::shared_ptr<NxCompaction>& c) { return c->finished(); });
    auto compaction = NxCompaction::start(*file);
    d->compactions.push_back(compaction);
    // Prepared statements go through the authorizer again before they run.
    sqlite3_set_authorizer(d->main, &Impl::authorize, d.get());
    return std::make_unique<NxCompactionTask>(compaction);
}

void NxDatabase::releaseMemory()
{
    d->statements.clear();
    if (d->main)
        sqlite3_db_release_memory(d->main);
}

int NxDatabase::openCursorCount() const
{
    // Every statement being stepped, and every table file open under it.
    int count = d->runningStatements;
    if (count > 0)
        for (const auto& table : d->connection->tables())
            count += sqlite3_txn_state(d->main, table->schema.c_str()) != SQLITE_TXN_NONE;
    return count;
}

void NxDatabase::setActivityCallback(std::function<void()> callback)
{
    d->activity = std::move(callback);
}

void NxDatabase::setStatementTimeout(int milliseconds)
{
    d->timeoutMs = milliseconds;
}
