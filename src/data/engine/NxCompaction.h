#pragma once
// Compaction of one table file: VACUUM on a worker thread, through a
// connection of the worker's own to that one file. While it runs the table
// is marked as compacting and statements of the folder's connection on it
// are refused.

#include "NxDatabase.h"

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

struct NxAttachedTable;

class NxCompaction {
public:
    // Marks the table and starts the worker; the caller has checked that
    // the table is not in use.
    static std::shared_ptr<NxCompaction> start(NxAttachedTable& table);
    ~NxCompaction();
    NxCompaction(const NxCompaction&) = delete;
    NxCompaction& operator=(const NxCompaction&) = delete;

    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // Waits for the worker (the table file must outlive it).
    void wait();
    // Raises EnxDatabaseError when the finished compaction failed.
    void raiseIfFailed() const;

private:
    explicit NxCompaction(NxAttachedTable& table) : table_(table) {}
    void run();
    void vacuum();

    NxAttachedTable& table_;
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
