#include "NxCompaction.h"

#include "NxFolderConnection.h"
#include "NxSqlite.h"
#include "errors.h"

namespace {

constexpr int kBusyTimeoutMs = 5000;

}  // namespace

std::shared_ptr<NxCompaction> NxCompaction::start(NxAttachedTable& table)
{
    std::shared_ptr<NxCompaction> compaction(new NxCompaction(table));
    table.compacting.store(true, std::memory_order_release);
    compaction->worker_ = std::thread([raw = compaction.get()] { raw->run(); });
    return compaction;
}

NxCompaction::~NxCompaction()
{
    wait();
}

void NxCompaction::run()
{
    vacuum();
    // The worker's connection is closed: from here on the folder's
    // connection may use the file again.
    table_.compacting.store(false, std::memory_order_release);
    finished_.store(true, std::memory_order_release);
}

namespace {

// VACUUM of one file through a connection of its own; SQLITE_OK or the
// failure's code, with SQLite's reason in `reason`.
int vacuumFile(const QString& path, QString& reason)
{
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const NxConnectionPtr db(raw);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        rc = sqlite3_exec(raw, "VACUUM", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        reason = QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        if (raw)
            rc = sqlite3_extended_errcode(raw);
    }
    return rc;
}

QString compactionFailure(const QString& table, const QString& reason)
{
    return QStringLiteral("No se pudo compactar la tabla \"%1\" (%2).").arg(table, reason);
}

}  // namespace

void NxCompaction::vacuum()
{
    // Same process, another connection: SQLite shares the file's locks
    // between the two, and the folder's connection holds none on this
    // file while it is compacted.
    QString reason;
    resultCode_ = vacuumFile(table_.path, reason);
    if (resultCode_ != SQLITE_OK)
        message_ = compactionFailure(table_.name, reason);
}

void NxCompaction::wait()
{
    if (worker_.joinable())
        worker_.join();
}

void NxCompaction::raiseIfFailed() const
{
    if (resultCode_ != SQLITE_OK)
        throw EnxDatabaseError(message_, resultCode_);
}

bool NxCompactionTask::poll()
{
    if (!compaction_->finished())
        return false;
    compaction_->wait();
    compaction_->raiseIfFailed();
    return true;
}
