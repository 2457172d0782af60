#pragma once
// Prepared statements of the folder's connection kept for reuse. The memory
// queries run the same texts again and again: the SELECT of a detail query
// on every change of its master row, the INSERT, UPDATE and DELETE of every
// posted row. Preparing them once makes a reload or a small write cost an
// execution, not a parse. (Without statistics tables SQLite plans by the
// schema alone, so a kept plan stays as good as a new one; a statement whose
// schema changed is prepared again by SQLite itself.)

#include <sqlite3.h>
#include <list>
#include <functional>
#include <string>
#include <string_view>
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
    // Texts are looked up without copying them into a key first.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator, Hash, std::equal_to<>> index_;
};
