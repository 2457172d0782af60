#pragma once
// What the inner read plans of one table file answered, kept while nothing
// can change the file underneath, so that a question asked again is answered
// from memory instead of by running the inner statement once more.
//
// A join looks up its catalogue tables once per row of the outer table
// (institutions, situations, designation types...), and a correlated
// sub-query runs its scan once per outer row: inside one statement the same
// plan is run again and again with the same arguments. Running an inner
// statement costs far more than the lookup itself (reset, bind, program
// start, cursor open, halt), so repeating answers are kept.
//
// A plan's answer for some arguments is recorded the second time it is
// asked (a scan asked once, like the outer table of a join, is never
// copied) and served from the third. The owner forgets everything whenever
// the file may change: a write through the module, a rollback, the end of
// the inner transaction (after which other connections may write) and when
// the table's last cursor closes, which keeps the memory to one statement.

#include <sqlite3.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One value of a recorded row, as the file gave it.
struct NxMemoValue {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0.0;
    std::string bytes;  // TEXT (UTF-8) or BLOB
};

// The rows of one plan for one set of arguments, each `width` values long
// (the rowid first, as the inner statement's columns).
class NxMemoRows {
public:
    explicit NxMemoRows(int width) : width_(width) {}
    int width() const { return width_; }
    std::size_t rowCount() const { return width_ > 0 ? values_.size() / static_cast<std::size_t>(width_) : 0; }
    const NxMemoValue& value(std::size_t row, int column) const
    {
        return values_[row * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)];
    }
    bool complete() const { return complete_; }

    // Appends the statement's current row; texts of a UTF-8 file are taken
    // as they are, others converted to UTF-8.
    void append(sqlite3_stmt* stmt, bool utf8);
    void finish() { complete_ = true; }
    std::size_t valueCount() const { return values_.size(); }

private:
    int width_;
    std::vector<NxMemoValue> values_;
    bool complete_ = false;
};

class NxScanMemo {
public:
    // Answers of one read plan (its inner SELECT), by arguments.
    class Plan {
    public:
        explicit Plan(NxScanMemo& owner) : owner_(owner) {}
        // The complete answer for these arguments, or null. When null,
        // `record` tells whether the caller should record the answer it
        // is about to read (with startRecording).
        std::shared_ptr<const NxMemoRows> find(const std::string& arguments, bool* record);
        std::shared_ptr<NxMemoRows> startRecording(const std::string& arguments, int width);
        // A recording grew too large: it is dropped and not tried again.
        void abandon(const std::string& arguments);
        void clear() { answers_.clear(); }

    private:
        struct Answer {
            int asked = 0;
            bool abandoned = false;
            std::shared_ptr<NxMemoRows> rows;
        };
        NxScanMemo& owner_;
        std::unordered_map<std::string, Answer> answers_;
    };

    // The plan's memo; the address stays valid while the memo lives.
    Plan* plan(const std::string& sql);
    // Forgets every answer (plans stay, empty).
    void clear();

    // Whether a recording may take more values, counting them.
    bool reserve(std::size_t values);

    // The arguments of a filter as one key: type and exact bytes of each.
    static void argumentKey(int argc, sqlite3_value** argv, std::string& key);

private:
    // Bounds of one statement's memory: values kept in all (a recording
    // that would pass it is abandoned) and answers asked about per plan.
    static constexpr std::size_t kMaxValues = 1u << 17;
    static constexpr std::size_t kMaxAnswersPerPlan = 4096;

    friend class Plan;
    std::unordered_map<std::string, std::unique_ptr<Plan>> plans_;
    std::size_t values_ = 0;
    bool empty_ = true;
};
