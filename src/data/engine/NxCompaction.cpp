#include "NxCompaction.h"

#include "NxFolderConnection.h"
#include "NxSqlite.h"
#include "errors.h"

#include <QFileInfo>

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
// failure's code, with SQLite's reason in `reason`. A scratch copy, which
// nobody reads until it is complete, is compacted without a journal and
// without waiting for the disk: the same bytes, less writing.
int vacuumFile(const QString& path, QString& reason, bool scratch = false)
{
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const NxConnectionPtr db(raw);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        if (scratch)
            rc = sqlite3_exec(raw, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY",
                              nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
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

NxFileCompactions::NxFileCompactions(QStringList paths)
    : paths_(std::move(paths)), worker_([this] { run(); })
{
}

NxFileCompactions::~NxFileCompactions()
{
    worker_.join();
}

void NxFileCompactions::run()
{
    int rc = SQLITE_OK;
    QString message;
    for (int i = 0; i < paths_.size() && rc == SQLITE_OK; ++i) {
        current_.store(i, std::memory_order_release);
        QString reason;
        rc = vacuumFile(paths_[i], reason, true);
        if (rc != SQLITE_OK) {
            message = compactionFailure(QFileInfo(paths_[i]).completeBaseName(), reason);
            break;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        completed_.store(i + 1, std::memory_order_release);
        done_.notify_all();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    resultCode_ = rc;
    message_ = message;
    finished_ = true;
    done_.notify_all();
}

bool NxFileCompactions::waitFileFor(int index, int milliseconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    const auto ready = [&] { return completed_.load(std::memory_order_acquire) > index || finished_; };
    if (!done_.wait_for(lock, std::chrono::milliseconds(milliseconds), ready))
        return false;
    if (completed_.load(std::memory_order_acquire) > index)
        return true;
    if (resultCode_ != SQLITE_OK)
        throw EnxDatabaseError(message_, resultCode_);
    return true;
}

bool NxFileCompactions::waitFor(int milliseconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!done_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return finished_; }))
        return false;
    if (resultCode_ != SQLITE_OK)
        throw EnxDatabaseError(message_, resultCode_);
    return true;
}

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
