#include "NxDatabase.h"

#include "NxCompaction.h"
#include "NxSqlite.h"
#include "NxStatementCache.h"
#include "NxTableFile.h"
#include "NxTableModule.h"
#include "NxTextPool.h"
#include "errors.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <algorithm>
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

constexpr const char* kTableSuffix = ".nx1";
// Not a table: the integrity-code file that lies among the table files.
constexpr const char* kIntegrityFileName = "CheckSum";
// Rows stepped between two activity notifications of one statement.
constexpr int kRowsPerActivity = 1000;
// Virtual-machine steps between two time-out checks.
constexpr int kStepsPerTimeoutCheck = 1000;

struct TableFileEntry {
    QString name;      // the table name: the file name without its extension
    QString fileName;  // as found in the folder (the extension in any case)
};

// The table files of a folder, sorted by table name.
std::vector<TableFileEntry> tableFilesOf(const QString& folder)
{
    std::vector<TableFileEntry> entries;
    if (folder.isEmpty())
        return entries;
    const QString suffix = QLatin1String(kTableSuffix);
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden)) {
        if (!file.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const QString name = file.left(file.size() - suffix.size());
        if (name.isEmpty() || name.compare(QLatin1String(kIntegrityFileName), Qt::CaseInsensitive) == 0)
            continue;
        entries.push_back({name, file});
    }
    std::sort(entries.begin(), entries.end(), [](const TableFileEntry& a, const TableFileEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

QString lockPathFor(const QString& folder)
{
    // Beside the folder, never inside it: the folder's files are
    // compressed as they are.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QStringLiteral(".lock");
}

}  // namespace

struct NxDatabase::Impl {
    QString folder;
    std::unique_ptr<QLockFile> lock;
    std::vector<std::unique_ptr<NxTableFile>> tables;
    NxTableCatalog catalog;
    sqlite3* main = nullptr;
    NxStatementCache statements;
    int depth = 0;
    std::function<void()> activity;
    bool notifying = false;
    int timeoutMs = NxDatabase::kStatementTimeoutMs;
    bool timing = false;
    std::chrono::steady_clock::time_point statementStart;
    int runningStatements = 0;
    std::list<std::shared_ptr<NxCompaction>> compactions;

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
    void bindTables(const QStringList& names);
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
    void run(const char* sql);
    void runStatement(sqlite3_stmt* stmt, NxResult& result, bool keepRows);
    [[noreturn]] void raiseStatementError(int rc);
    static int onProgress(void* self);
};

int NxDatabase::Impl::onProgress(void* self)
{
    const auto* impl = static_cast<const Impl*>(self);
    if (!impl->timing)
        return 0;
    const auto elapsed = std::chrono::steady_clock::now() - impl->statementStart;
    return elapsed > std::chrono::milliseconds(impl->timeoutMs) ? 1 : 0;
}

void NxDatabase::Impl::open()
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        throw EnxDatabaseError(QStringLiteral("No se puede conectar a la carpeta \"%1\": no existe.").arg(folder),
                               EnxDatabaseError::NoSePuedeAbrir);

    lock = std::make_unique<QLockFile>(lockPathFor(folder));
    // Staleness is judged by the owner process only: a session may well
    // last longer than any fixed age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        const bool inUse = lock->error() == QLockFile::LockFailedError;
        lock.reset();
        throw EnxDatabaseError(
            inUse ? QStringLiteral("La carpeta \"%1\" está en uso por otro programa.").arg(folder)
                  : QStringLiteral("No se puede bloquear la carpeta \"%1\" para su uso.").arg(folder),
            EnxDatabaseError::NoSePuedeAbrir);
    }

    try {
        // A private temporary database: the main connection only holds the
        // virtual tables that stand for the table files.
        const int rc = sqlite3_open_v2("", &main, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        if (rc != SQLITE_OK)
            nxRaise(main, rc);
        sqlite3_extended_result_codes(main, 1);
        sqlite3_progress_handler(main, kStepsPerTimeoutCheck, &Impl::onProgress, this);
        nxExec(main, "PRAGMA synchronous=OFF");
        if (nxRegisterTableModule(main, &catalog) != SQLITE_OK)
            nxRaise(main, sqlite3_errcode(main));

        QStringList names;
        for (const TableFileEntry& entry : tableFilesOf(folder)) {
            tables.push_back(std::make_unique<NxTableFile>(QDir(folder).filePath(entry.fileName), entry.name));
            catalog.add(tables.back().get());
            names << entry.name;
        }
        bindTables(names);
    } catch (...) {
        close();
        throw;
    }
}

void NxDatabase::Impl::bindTables(const QStringList& names)
{
    nxExec(main, "BEGIN");
    for (const QString& name : names) {
        const std::string sql = "CREATE VIRTUAL TABLE " + nxQuoteIdentifier(name) + " USING " + kNxTableModuleName;
        const int rc = sqlite3_exec(main, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(main));
            sqlite3_exec(main, "ROLLBACK", nullptr, nullptr, nullptr);
            throw EnxDatabaseError(
                QStringLiteral("La tabla \"%1\" no es válida (%2).").arg(name, message),
                EnxDatabaseError::TablaInvalida);
        }
    }
    nxExec(main, "COMMIT");
}

void NxDatabase::Impl::close()
{
    for (const auto& compaction : compactions)
        compaction->wait();
    compactions.clear();
    statements.clear();
    if (main) {
        // Closing the main connection rolls back an open transaction, which
        // reaches the table files through the module: they close after it.
        sqlite3_close_v2(main);
        main = nullptr;
    }
    catalog.clear();
    tables.clear();
    depth = 0;
    runningStatements = 0;
    if (lock) {
        lock->unlock();
        lock.reset();
    }
}

void NxDatabase::Impl::run(const char* sql)
{
    const int rc = sqlite3_exec(main, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raiseStatementError(rc);
}

void NxDatabase::Impl::raiseStatementError(int rc)
{
    if ((rc & 0xff) == SQLITE_INTERRUPT && timing)
        throw EnxDatabaseError(QStringLiteral("La sentencia superó el tiempo máximo de %1 ms y fue interrumpida.")
                                   .arg(timeoutMs),
                               NxDatabase::kCodigoTiempoAgotado);
    nxRaise(main, rc);
}

void NxDatabase::Impl::runStatement(sqlite3_stmt* stmt, NxResult& result, bool keepRows)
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
    for (const TableFileEntry& entry : tableFilesOf(folder))
        names << entry.name;
    return names;
}

QStringList NxDatabase::tableNames() const
{
    if (!d->main)
        return tableNamesOf(d->folder);
    // Connected: the tables bound at connection, without reading the folder.
    QStringList names;
    for (const auto& table : d->tables)
        names << table->name();
    return names;
}

bool NxDatabase::tableExists(const QString& name) const
{
    if (d->main)
        return d->catalog.find(name) != nullptr;
    return tableNamesOf(d->folder).contains(name, Qt::CaseInsensitive);
}

NxResult NxDatabase::execute(const QString& sql, const QVariantMap& params)
{
    d->notify();
    d->requireConnected();
    QHash<QString, QVariant> byName;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        byName.insert(it.key().toLower(), it.value());

    const QByteArray text = sql.toUtf8();
    const char* next = text.constData();
    const char* const end = next + text.size();
    NxResult result;
    while (next < end) {
        NxStatementCache::Lease stmt = d->statements.acquire(d->main, next, end);
        if (!stmt.prepared())
            d->raiseStatementError(stmt.resultCode());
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
        d->runStatement(stmt.get(), result, true);
    }
    return result;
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
    NxTableFile* file = d->catalog.find(table);
    if (!file)
        throw EnxDatabaseError(QStringLiteral("La tabla \"%1\" no existe.").arg(table), EnxDatabaseError::TablaInvalida);
    if (file->inUse() || file->compacting.load(std::memory_order_acquire))
        throw EnxDatabaseError(
            QStringLiteral("No se puede compactar la tabla \"%1\" mientras está en uso.").arg(file->name()),
            kCodigoTablaEnUso);
    d->compactions.remove_if([](const std::shared_ptr<NxCompaction>& c) { return c->finished(); });
    auto compaction = NxCompaction::start(*file);
    d->compactions.push_back(compaction);
    return std::make_unique<NxCompactionTask>(compaction);
}

int NxDatabase::openCursorCount() const
{
    int count = d->runningStatements;
    for (const auto& table : d->tables)
        count += table->cursorCount();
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
