/*
 * Records and serves repeated answers of inner read plans. Each plan counts how often an argument
 * key is asked, has the second ask recorded and serves the rows once they are complete. The owning
 * memo keeps a value budget shared by all plans, and a flag that lets clear() skip the work when
 * nothing was stored.
 */
#include "NxScanMemo.h"

#include "NxSqlite.h"

#include <cstring>

void NxMemoRows::append(sqlite3_stmt* stmt, bool utf8)
{
    for (int column = 0; column < width_; ++column) {
        const NxCell cell = nxReadColumn(stmt, column, utf8);
        values_.push_back({cell.type, cell.integer, cell.real, std::string(cell.bytes)});
    }
}

std::shared_ptr<const NxMemoRows> NxScanMemo::Plan::find(const std::string& arguments, bool* record)
{
    *record = false;
    auto found = answers_.find(arguments);
    if (found == answers_.end()) {
        // Past 4096 keys a new key is no longer tracked, so it is never recorded; empty_ is
        // lowered so that clear() does its work.
        if (answers_.size() < kMaxAnswersPerPlan) {
            answers_.emplace(arguments, Answer{1, false, nullptr});
            owner_.empty_ = false;
        }
        return nullptr;
    }
    Answer& answer = found->second;
    if (answer.rows && answer.rows->complete())
        return answer.rows;
    // Asked before and not being recorded: this time it is.
    *record = ++answer.asked >= 2 && !answer.abandoned && !answer.rows;
    return nullptr;
}

std::shared_ptr<NxMemoRows> NxScanMemo::Plan::startRecording(const std::string& arguments, int width)
{
    auto rows = std::make_shared<NxMemoRows>(width);
    answers_[arguments].rows = rows;
    owner_.empty_ = false;
    return rows;
}

void NxScanMemo::Plan::abandon(const std::string& arguments)
{
    const auto found = answers_.find(arguments);
    if (found != answers_.end()) {
        found->second.rows.reset();
        found->second.abandoned = true;
    }
}

NxScanMemo::Plan* NxScanMemo::plan(const std::string& sql)
{
    std::unique_ptr<Plan>& entry = plans_[sql];
    if (!entry)
        entry = std::make_unique<Plan>(*this);
    return entry.get();
}

void NxScanMemo::clear()
{
    if (empty_)
        return;
    for (auto& [sql, plan] : plans_)
        plan->clear();
    values_ = 0;
    empty_ = true;
}

bool NxScanMemo::reserve(std::size_t values)
{
    // For example, with 131000 values counted, reserving 100 more would pass 1<<17 = 131072, so it
    // is refused and the count stays as it was.
    if (values_ + values > kMaxValues)
        return false;
    values_ += values;
    return true;
}

void NxScanMemo::argumentKey(int argc, sqlite3_value** argv, std::string& key)
{
    key.clear();
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        // The leading type byte keeps an integer apart from a text or blob with the same bytes,
        // and the length prefix of texts and blobs keeps consecutive arguments from running
        // together in the key.
        key += static_cast<char>(type);
        switch (type) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 integer = sqlite3_value_int64(argv[i]);
            key.append(reinterpret_cast<const char*>(&integer), sizeof integer);
            break;
        }
        case SQLITE_FLOAT: {
            const double real = sqlite3_value_double(argv[i]);
            key.append(reinterpret_cast<const char*>(&real), sizeof real);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The main connection keeps texts as UTF-8: their bytes are the key.
            const auto* data = static_cast<const char*>(sqlite3_value_blob(argv[i]));
            const auto size = static_cast<std::uint32_t>(sqlite3_value_bytes(argv[i]));
            key.append(reinterpret_cast<const char*>(&size), sizeof size);
            if (data)
                key.append(data, size);
            break;
        }
        default:
            break;
        }
    }
}
