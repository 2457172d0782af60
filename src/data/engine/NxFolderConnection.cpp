#include "NxFolderConnection.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace {

constexpr const char* kTableSuffix = ".nx1";
// Not a table: the integrity-code file that lies among the table files.
constexpr const char* kIntegrityFileName = "CheckSum";
constexpr int kBusyTimeoutMs = 5000;

// "<folder><suffix>" beside the folder, whatever way the folder was written.
QString besideFolder(const QString& folder, const char* suffix)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1String(suffix);
}

// ATTACH takes a URI so that "mode=rw" keeps it from creating a file that
// vanished since the folder was listed.
QByteArray attachUri(const QString& path)
{
    return "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "?mode=rw";
}

[[noreturn]] void raiseInvalid(const QString& path, const QString& reason)
{
    throw EnxDatabaseError(QStringLiteral("El archivo \"%1\" no contiene una tabla válida (%2).").arg(path, reason),
                           EnxDatabaseError::TablaInvalida);
}

// A file that cannot be reached right now (missing, locked, unreadable, a
// crash to undo without write access) cannot be opened; anything else
// (not a database, damaged, another text encoding) is not a valid table.
[[noreturn]] void raiseAttachFailure(sqlite3* db, const QString& path)
{
    const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
    switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
        throw EnxDatabaseError(QStringLiteral("No se puede abrir el archivo de la tabla \"%1\" (%2).").arg(path, reason),
                               EnxDatabaseError::NoSePuedeAbrir);
    default:
        raiseInvalid(path, reason);
    }
}

}  // namespace

std::vector<NxTableFileEntry> NxFolderConnection::tableFiles(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return tableFilesAmong(
        QDir(folder).entryList({QLatin1Char('*') + QLatin1String(kTableSuffix)}, QDir::Files | QDir::Hidden));
}

std::vector<NxTableFileEntry> NxFolderConnection::tableFilesAmong(const QStringList& files)
{
    std::vector<NxTableFileEntry> entries;
    const QString suffix = QLatin1String(kTableSuffix);
    for (const QString& file : files) {
        if (!file.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const QString name = file.left(file.size() - suffix.size());
        if (name.isEmpty() || name.compare(QLatin1String(kIntegrityFileName), Qt::CaseInsensitive) == 0)
            continue;
        entries.push_back({name, file});
    }
    std::sort(entries.begin(), entries.end(), [](const NxTableFileEntry& a, const NxTableFileEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

NxFolderConnection::NxFolderConnection(const QString& folder)
    : folder_(folder), mainPath_(besideFolder(folder, ".nxdb"))
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw EnxDatabaseError(QStringLiteral("No se puede conectar a la carpeta \"%1\": no existe.").arg(folder),
                               EnxDatabaseError::NoSePuedeAbrir);
    lock_ = std::make_unique<NxFolderLock>(folder);
    try {
        open();
    } catch (...) {
        close();
        throw;
    }
}

NxFolderConnection::~NxFolderConnection()
{
    close();
}

void NxFolderConnection::open()
{
    // A main database left by a crash holds nothing; the super-journals
    // beside it are files of their own and stay until the table files
    // have been recovered.
    QFile::remove(mainPath_);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(mainPath_.toUtf8().constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK)
        throw EnxDatabaseError(QStringLiteral("No se puede conectar a la carpeta \"%1\" (%2).")
                                   .arg(folder_, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))),
                               EnxDatabaseError::NoSePuedeAbrir);
    sqlite3_extended_result_codes(db(), 1);
    sqlite3_busy_timeout(db(), kBusyTimeoutMs);

    sqlite3_stmt* attachRaw = nullptr;
    if (sqlite3_prepare_v2(db(), "ATTACH ?1 AS ?2", -1, &attachRaw, nullptr) != SQLITE_OK)
        nxRaise(db(), sqlite3_errcode(db()));
    const NxStatementPtr attachStatement(attachRaw);
    // One listing of the folder serves for its table files and for the
    // journals a crash may have left.
    const QStringList files = QDir(folder_).entryList(QDir::Files | QDir::Hidden);
    for (const NxTableFileEntry& entry : tableFilesAmong(files))
        tables_.push_back(attach(attachStatement.get(), entry));
    resolveTables(attachStatement.get());
    // Rollback journal (a file some other program left in WAL mode goes
    // back to it) and full sync, the default: after every commit each file
    // is a complete database that other code may read or compress, and a
    // commit over several files uses the super-journal.
    nxExec(db(), "PRAGMA journal_mode=DELETE");
    removeLeftJournals(files);
}

std::unique_ptr<NxAttachedTable> NxFolderConnection::attach(sqlite3_stmt* attachStatement,
                                                            const NxTableFileEntry& entry)
{
    auto table = std::make_unique<NxAttachedTable>();
    table->name = entry.name;
    table->path = QDir(folder_).filePath(entry.fileName);
    table->schema = entry.name.toStdString();
    const QByteArray uri = attachUri(table->path);
    sqlite3_bind_text(attachStatement, 1, uri.constData(), static_cast<int>(uri.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(attachStatement, 2, table->schema.c_str(), -1, SQLITE_TRANSIENT);
    // Attaching reads the file's schema, which rolls back a transaction a
    // crash left in it (or drops the journal of one whose commit was done).
    const int rc = sqlite3_step(attachStatement);
    sqlite3_reset(attachStatement);
    if (rc != SQLITE_DONE)
        raiseAttachFailure(db(), table->path);
    return table;
}

std::vector<std::vector<std::string>> NxFolderConnection::tablesInFiles() const
{
    std::vector<std::vector<std::string>> inFile(tables_.size());
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db(), "PRAGMA table_list", -1, &raw, nullptr) != SQLITE_OK)
        nxRaise(db(), sqlite3_errcode(db()));
    const NxStatementPtr list(raw);
    int rc;
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
        const auto* schema = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 2));
        if (!schema || !name || !type || sqlite3_stricmp(type, "table") != 0 || sqlite3_strnicmp(name, "sqlite_", 7) == 0)
            continue;
        for (std::size_t i = 0; i < tables_.size(); ++i)
            if (sqlite3_stricmp(schema, tables_[i]->schema.c_str()) == 0)
                inFile[i].emplace_back(name);
    }
    if (rc != SQLITE_DONE)
        nxRaise(db(), rc);
    return inFile;
}

bool NxFolderConnection::holdsOwnTable(const NxAttachedTable& table) const
{
    // Preparing reads the schema SQLite loaded when attaching: no file is
    // locked or read again. A view has no rowid, and a table without one
    // is looked at the long way.
    const std::string sql = "SELECT rowid FROM " + nxQuoteIdentifier(table.schema) + "." +
                            nxQuoteIdentifier(table.schema);
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db(), sql.c_str(), -1, &raw, nullptr);
    sqlite3_finalize(raw);
    return rc == SQLITE_OK;
}

void NxFolderConnection::resolveTables(sqlite3_stmt* attachStatement)
{
    // Plain table names resolve through the tables the files hold, the
    // first attached file first. A file that holds one table under another
    // name (a copy of a table file, say) is still that table: it goes to
    // the end of the list, so that the name of the table it holds keeps
    // resolving to the table's own file, and its file name answers through
    // a view. Listing every file's tables locks and reads each file once
    // more, so it is done only when some file may not hold its own table.
    std::vector<std::vector<std::string>> inFile;
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        if (holdsOwnTable(*tables_[i]))
            continue;
        if (inFile.empty())
            inFile = tablesInFiles();
        const QString name = tables_[i]->name;
        const QString path = tables_[i]->path;
        const auto& held = inFile[i];
        const bool own = std::any_of(held.begin(), held.end(), [&](const std::string& table) {
            return QString::fromStdString(table).compare(name, Qt::CaseInsensitive) == 0;
        });
        if (own)
            continue;
        if (held.size() != 1)
            raiseInvalid(path, QStringLiteral("no hay una tabla %1 en el archivo").arg(name));
        const std::string schema = tables_[i]->schema;
        nxExec(db(), ("DETACH " + nxQuoteIdentifier(schema)).c_str());
        tables_[i] = attach(attachStatement, {name, QFileInfo(path).fileName()});
        const std::string view = "CREATE TEMP VIEW " + nxQuoteIdentifier(schema) + " AS SELECT * FROM "
            + nxQuoteIdentifier(schema) + "." + nxQuoteIdentifier(held.front());
        nxExec(db(), view.c_str());
    }
}

void NxFolderConnection::removeLeftJournals(const QStringList& filesInFolder) const
{
    // Every table file has been recovered by now. What a crash may still
    // have left is of no use to anyone: a table file's journal that SQLite
    // does not take for a live one (empty, or its header not yet written,
    // so the file itself was never touched), and a super-journal beside
    // the main database that no table file came to point to.
    for (const auto& table : tables_) {
        // Only journals that were there when the folder was listed (none
        // appears while it is locked; recovery may have removed some).
        if (!filesInFolder.contains(QFileInfo(table->path).fileName() + QStringLiteral("-journal")))
            continue;
        QFile journal(table->path + QStringLiteral("-journal"));
        if (!journal.open(QIODevice::ReadOnly))
            continue;
        char first = 0;
        const bool live = journal.read(&first, 1) == 1 && first != 0;
        journal.close();
        if (!live)
            journal.remove();
    }
    const QFileInfo main(mainPath_);
    const QString prefix = main.fileName() + QStringLiteral("-mj");
    const QDir dir = main.absoluteDir();
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (file.startsWith(prefix))
            QFile::remove(dir.filePath(file));
}

void NxFolderConnection::close()
{
    tables_.clear();
    if (db_) {
        db_.reset();
        QFile::remove(mainPath_);
    }
    lock_.reset();
}

NxAttachedTable* NxFolderConnection::find(const QString& name) const
{
    for (const auto& table : tables_)
        if (table->name.compare(name, Qt::CaseInsensitive) == 0)
            return table.get();
    return nullptr;
}

NxAttachedTable* NxFolderConnection::findSchema(const char* schema) const
{
    for (const auto& table : tables_)
        if (sqlite3_stricmp(table->schema.c_str(), schema) == 0)
            return table.get();
    return nullptr;
}
