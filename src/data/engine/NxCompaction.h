#pragma once
// Compaction of one table file (VACUUM on its own connection) on a worker
// thread. While it runs the table is marked as compacting, so the rest of
// the engine leaves the file's connection alone and statements on the
// table are refused.

#include "NxDatabase.h"

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

class NxTableFile;

class NxCompaction {
public:
    // Marks the table and starts the worker; the caller has checked that
    // the table is not in use.
    static std::shared_ptr<NxCompaction> start(NxTableFile& table);
    ~NxCompaction();
    NxCompaction(const NxCompaction&) = delete;
    NxCompaction& operator=(const NxCompaction&) = delete;

    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // Waits for the worker (the table file must outlive it).
    void wait();
    // Raises EnxDatabaseError when the finished compaction failed.
    void raiseIfFailed() const;

private:
    explicit NxCompaction(NxTableFile& table) : table_(table) {}
    void run();

    NxTableFile& table_;
    std::thread worker_;
    std::atomic<bool> finished_{false};
    int resultCode_ = 0;
    QString message_;
};

// The caller's handle: polls the compaction until it is over.
class NxCompactionTask : public NxCompactTask {
public:
    explicit NxCompactionTask(std::shared_ptr<NxCompaction> compaction) : compaction_(std::move(compaction)) {}
    bool poll() override;

private:
    std::shared_ptr<NxCompaction> compaction_;
};
