/*
 * Keeps prepared statements keyed by their exact SQL text, in a list ordered by last use with a
 * hash index into it. acquire takes a hit out of both, so a leased statement is never in the
 * cache. The Lease destructor hands it back through giveBack, which resets it, puts it first and
 * finalizes the oldest entry once the cache holds more than kCapacity. A miss is prepared and
 * later kept only when its text holds a single statement.
 */
#include "NxStatementCache.h"

#include <cctype>

NxStatementCache::Lease::~Lease()
{
    if (!stmt_)
        return;
    // An empty key marks a statement that must not be kept, so it is finalized instead of
    // returned.
    if (key_.empty() || !owner_)
        sqlite3_finalize(stmt_);
    else
        owner_->giveBack(std::move(key_), stmt_);
}

NxStatementCache::Lease NxStatementCache::acquire(sqlite3* db, const char* sql, const char* end)
{
    if (const auto found = index_.find(std::string_view(sql, static_cast<std::size_t>(end - sql)));
        found != index_.end()) {
        const auto entry = found->second;
        // Taking the entry out means a nested acquire of the same text prepares a fresh statement
        // instead of sharing this one.
        index_.erase(found);
        sqlite3_stmt* stmt = entry->second;
        std::string text = std::move(entry->first);
        entries_.erase(entry);
        return Lease(this, std::move(text), stmt, end, SQLITE_OK);
    }
    std::string text(sql, end);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // Only the first statement of [sql, end) is prepared; tail marks where the next one starts.
    const int rc = sqlite3_prepare_v3(db, sql, static_cast<int>(end - sql), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return Lease(nullptr, {}, nullptr, end, rc);
    }
    const char* rest = tail;
    while (rest < end && std::isspace(static_cast<unsigned char>(*rest)))
        ++rest;
    // The statement is kept only when nothing but whitespace follows it, so the key names exactly
    // this statement; a null stmt (text of only whitespace or comments) is never kept.
    const bool keep = stmt && rest == end;
    return Lease(this, keep ? std::move(text) : std::string(), stmt, tail ? tail : end, SQLITE_OK);
}

void NxStatementCache::giveBack(std::string key, sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (index_.count(key)) {
        // The same text ran twice at once (a nested call): keep one.
        sqlite3_finalize(stmt);
        return;
    }
    entries_.emplace_front(std::move(key), stmt);
    index_[entries_.front().first] = entries_.begin();
    // The check runs after the insert, so the entry that makes the count reach kCapacity + 1
    // evicts the back one, the least recently used.
    if (entries_.size() > kCapacity) {
        index_.erase(entries_.back().first);
        sqlite3_finalize(entries_.back().second);
        entries_.pop_back();
    }
}

void NxStatementCache::clear()
{
    for (Entry& entry : entries_)
        sqlite3_finalize(entry.second);
    entries_.clear();
    index_.clear();
}
