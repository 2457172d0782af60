#pragma once
// Compaction of one table file: VACUUM on a worker thread, through a
// connection of the worker's own to that one file. While it runs the table
// is marked as compacting and statements of the folder's connection on it
// are refused.

#include "NxDatabase.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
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

// Compacts scratch copies of table files that no connection has open (the
// copies being prepared for a record file), one after the other on one
// worker thread: the same bytes a connected table's compaction gives,
// without journal or disk syncs.
class NxFileCompactions {
public:
    explicit NxFileCompactions(QStringList paths);
    ~NxFileCompactions();  // waits for the worker
    NxFileCompactions(const NxFileCompactions&) = delete;
    NxFileCompactions& operator=(const NxFileCompactions&) = delete;

    // Waits at most `milliseconds` for the work to end; true once every file
    // is compacted. Raises EnxDatabaseError for the first file that failed
    // (the files after it are left as they were).
    bool waitFor(int milliseconds);
    // The same for one file (index into the paths): true once it is
    // compacted; raises when it or a file before it failed.
    bool waitFileFor(int index, int milliseconds);
    // The file being compacted now (index into the paths).
    int current() const { return current_.load(std::memory_order_acquire); }
    // Files compacted so far.
    int completed() const { return completed_.load(std::memory_order_acquire); }

private:
    void run();

    QStringList paths_;
    std::atomic<int> current_{0};
    std::atomic<int> completed_{0};
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    int resultCode_ = 0;
    QString message_;
    std::thread worker_;  // last: starts once the rest is built
};

// The caller's handle: polls the compaction until it is over.
class NxCompactionTask : public NxCompactTask {
public:
    explicit NxCompactionTask(std::shared_ptr<NxCompaction> compaction) : compaction_(std::move(compaction)) {}
    bool poll() override;

private:
    std::shared_ptr<NxCompaction> compaction_;
};
