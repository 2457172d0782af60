#include "NxCompaction.h"

#include "NxSqlite.h"
#include "NxTableFile.h"
#include "errors.h"

std::shared_ptr<NxCompaction> NxCompaction::start(NxTableFile& table)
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
    sqlite3* db = table_.db();
    resultCode_ = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
    if (resultCode_ != SQLITE_OK) {
        resultCode_ = sqlite3_extended_errcode(db);
        message_ = QStringLiteral("No se pudo compactar la tabla \"%1\" (%2).")
                       .arg(table_.name(), QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // From here on the engine may use the file's connection again.
    table_.compacting.store(false, std::memory_order_release);
    finished_.store(true, std::memory_order_release);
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
