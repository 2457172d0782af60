#pragma once
// Prepared statements of the main connection kept for reuse. The memory
// queries run the same INSERT, UPDATE and DELETE texts again and again;
// preparing them once saves most of the cost of a small write. Reading
// statements are not kept: their plan depends on the tables' sizes, which
// change between two loads.

#include <sqlite3.h>
#include <list>
#include <string>
#include <unordered_map>

class NxStatementCache {
public:
    // A statement lent out for one execution; returned to the cache (or
    // finalized) when the lease ends. Always reset before it is returned.
    class Lease {
    public:
        Lease(NxStatementCache* owner, std::string key, sqlite3_stmt* stmt, const char* tail, int rc)
            : owner_(owner), key_(std::move(key)), stmt_(stmt), tail_(tail), rc_(rc) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();
        bool prepared() const { return rc_ == SQLITE_OK; }
        int resultCode() const { return rc_; }
        sqlite3_stmt* get() const { return stmt_; }
        // Where the next statement of the text begins.
        const char* tail() const { return tail_; }

    private:
        NxStatementCache* owner_;
        std::string key_;  // empty when the statement is not to be kept
        sqlite3_stmt* stmt_;
        const char* tail_;
        int rc_;
    };

    ~NxStatementCache() { clear(); }
    // Prepares (or takes from the cache) the first statement of [sql, end).
    Lease acquire(sqlite3* db, const char* sql, const char* end);
    void clear();

private:
    void giveBack(std::string key, sqlite3_stmt* stmt);

    static constexpr std::size_t kCapacity = 256;
    using Entry = std::pair<std::string, sqlite3_stmt*>;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};
