// Random append/edit/post/cancel/delete steps on a detail query, checked
// against a plain model of the rows after every step, and against the table
// file (read with a fresh connection) every kFileCheckEvery steps and at the
// end: nothing lost, nothing extra.
#include "errors.h"
#include "record_fixture.h"
#include "test_support.h"
#include "user_interaction.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

// kSteps also decides the last step, n = 9999, which is checked against the file even though it is
// not a multiple of kFileCheckEvery.
constexpr int kSteps = 10000;
constexpr int kFileCheckEvery = 25;
const QStringList kEditable{"Titulo", "Pais", "AnioObtencion"};
// These limits pair by index with kEditable: Titulo 160, Pais 40 and AnioObtencion 4. randomText
// goes one character over a limit when it wants a post to be refused.
const int kMaxLength[] = {160, 40, 4};

struct Degree {
    QStringList values;  // Titulo, Pais, AnioObtencion ("" = NULL)
    bool operator==(const Degree&) const = default;
};

// The expected state of the query. It holds the committed rows in idTitulos order, plus at most
// one pending edit or insert and its buffer; pending maps onto the dataset state that
// checkAgainstModel asserts.
class Model {
public:
    enum class Pending { None, Edit, Insert };

    std::map<qint64, Degree> rows;  // teacher 1's degrees by idTitulos
    Pending pending = Pending::None;
    qint64 editing = 0;
    Degree buffer;
    qint64 lastId = 0;

    // This is true when any buffered field is over its limit; a 41-character Pais, for example,
    // makes editStep expect post to throw.
    bool bufferTooLong() const
    {
        for (int i = 0; i < kEditable.size(); ++i) {
            if (buffer.values[i].size() > kMaxLength[i])
                return true;
        }
        return false;
    }
    // This relies on the query listing rows in ascending idTitulos order, which is the order
    // std::map iterates; index 2 is the third smallest key.
    qint64 idAt(int index) const { return std::next(rows.begin(), index)->first; }
};

// This reads a row by position through the field indexes and converts each value to text, so a
// NULL compares as "".
Degree rowOf(TnxMemQuery& q, int row)
{
    Degree d;
    for (const QString& name : kEditable)
        d.values << q.valueAt(row, q.fieldByName(name).index()).toString();
    return d;
}

// While an edit or insert is pending, checkAgainstModel compares these values with the model's
// buffer.
Degree currentOf(TnxMemQuery& q)
{
    Degree d;
    for (const QString& name : kEditable)
        d.values << q.value(name).toString();
    return d;
}

class Walk {
public:
    Walk(TnxMemQuery& q, TnxMemQuery& teachers, RecordFixture& record)
        : q_(q), teachers_(teachers), record_(record), random_(20060504)
    {
        // The model is seeded from the rows the query shows once it is open, with column 0 taken
        // as idTitulos.
        for (int i = 0; i < q.recordCount(); ++i)
            model_.rows[q.valueAt(i, 0).toLongLong()] = rowOf(q, i);
        model_.lastId = 3;  // the fixture's highest key
    }

    struct Counts {
        int inserts = 0, updates = 0, deletes = 0, refused = 0, reloads = 0;
    } counts;

    void step(int n)
    {
        if (model_.pending == Model::Pending::None)
            browseStep();
        else
            editStep();
        checkAgainstModel(n);
        // With kFileCheckEvery at 25, the file is read on steps 0, 25, 50 and so on, and on the
        // last step.
        if (n % kFileCheckEvery == 0 || n == kSteps - 1)
            checkAgainstFile(n);
    }

private:
    int percent() { return std::uniform_int_distribution<int>(0, 99)(random_); }
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    QString randomText(int field)
    {
        // About 4 in 100 values are one character over the limit. Field 2, AnioObtencion, gets a
        // year from 1950 to 2019, and the other fields get a short text with a non-ASCII letter.
        if (percent() < 4)
            return QString(kMaxLength[field] + 1, u'x');  // refused by the engine
        if (field == 2)
            return QString::number(1950 + pick(70));
        return QStringLiteral("v%1 ñ").arg(pick(100000));
    }

    void browseStep()
    {
        // The shares are: append 22, edit 30, delete 20, move 15, reload 5, other teacher 8. With
        // no rows the edit, delete and move branches are skipped, so any r from 22 to 91 reloads.
        const int r = percent();
        const int count = static_cast<int>(model_.rows.size());
        if (r < 22) {
            q_.append();
            model_.pending = Model::Pending::Insert;
            model_.buffer = Degree{{"", "", ""}};
        } else if (r < 52 && count > 0) {
            const int i = pick(count);
            q_.moveTo(i);
            q_.edit();
            model_.pending = Model::Pending::Edit;
            model_.editing = model_.idAt(i);
            model_.buffer = model_.rows[model_.editing];
        } else if (r < 72 && count > 0) {
            const int i = pick(count);
            q_.moveTo(i);
            const qint64 id = model_.idAt(i);
            q_.deleteRecord();
            // The model drops the row as soon as deleteRecord returns, so the comparisons that
            // follow expect the delete to take effect without any post.
            model_.rows.erase(id);
            ++counts.deletes;
        } else if (r < 87 && count > 0) {
            q_.moveTo(pick(count));
        } else if (r < 92) {
            q_.Refrescar();
            ++counts.reloads;
        } else {
            ++counts.reloads;
            teachers_.next();  // to teacher 2 and back: two reloads
            teachers_.first();
        }
    }

    void editStep()
    {
        const int r = percent();
        // The shares are: set a field 45, post 35, cancel 20.
        if (r < 45) {
            const int field = pick(kEditable.size());
            const QString text = randomText(field);
            q_.setValue(kEditable[field], text);
            model_.buffer.values[field] = text;
        } else if (r < 80) {
            if (model_.bufferTooLong()) {
                EXPECT_THROW(q_.post(), EnxDatabaseError);
                ++counts.refused;
                // A refused post leaves pending and the buffer unchanged, so later steps keep
                // working on the same record until a shorter value is posted or the edit is
                // cancelled.
                return;
            }
            q_.post();
            if (model_.pending == Model::Pending::Insert) {
                const qint64 id = q_.value(QStringLiteral("idTitulos")).toLongLong();
                // The new key is read from the posted record and must exceed every key seen so
                // far, so a deleted key is never handed out again.
                ASSERT_GT(id, model_.lastId) << "a new identity";
                model_.lastId = id;
                model_.rows[id] = model_.buffer;
                ++counts.inserts;
            } else {
                model_.rows[model_.editing] = model_.buffer;
                ++counts.updates;
            }
            model_.pending = Model::Pending::None;
        } else {
            q_.cancel();
            model_.pending = Model::Pending::None;
        }
    }

    void checkAgainstModel(int n)
    {
        const MemDataset::State expected = model_.pending == Model::Pending::None   ? MemDataset::State::Browse
                                           : model_.pending == Model::Pending::Edit ? MemDataset::State::Edit
                                                                                    : MemDataset::State::Insert;
        ASSERT_EQ(q_.state(), expected) << "step " << n;
        ASSERT_EQ(q_.recordCount(), static_cast<int>(model_.rows.size())) << "step " << n;
        int i = 0;
        for (const auto& [id, degree] : model_.rows) {
            ASSERT_EQ(q_.valueAt(i, 0).toLongLong(), id) << "step " << n;
            ASSERT_EQ(rowOf(q_, i), degree) << "step " << n << " row " << id;
            ++i;
        }
        if (model_.pending != Model::Pending::None) {
            ASSERT_EQ(currentOf(q_), model_.buffer) << "step " << n;
        }
    }

    void checkAgainstFile(int n)
    {
        // Columns as used here: 0 is idTitulos, 1 is the teacher, compared with teacher 1, and 2,
        // 5 and 6 are Titulo, Pais and AnioObtencion.
        const auto file = record_.degreesInFile();
        std::map<qint64, Degree> mine;
        int others = 0;
        for (const QVariantList& row : file) {
            if (row[1].toLongLong() != 1) {
                ++others;
                continue;
            }
            mine[row[0].toLongLong()] = Degree{{row[2].toString(), row[5].toString(), row[6].toString()}};
        }
        ASSERT_EQ(others, 1) << "step " << n << ": the other teacher's degree is untouched";
        ASSERT_EQ(mine, model_.rows) << "step " << n;
    }

    TnxMemQuery& q_;
    TnxMemQuery& teachers_;
    RecordFixture& record_;
    std::mt19937 random_;
    Model model_;
};

TEST(MemQueryProperty, RandomEditingKeepsMemoryModelAndFileInStep)
{
    ProgramFolderGuard programFolder;
    ScopedScriptedInteraction interaction;
    RecordFixture record;
    auto teachers = record.teachersQuery();
    DataSource teachersSource;
    teachersSource.setDataset(teachers.get());
    auto degrees = record.degreesQuery(&teachersSource);
    teachers->open();
    degrees->open();

    Walk walk(*degrees, *teachers, record);
    for (int n = 0; n < kSteps; ++n) {
        walk.step(n);
        // The walk stops at the first failure, because every later step would compare against a
        // model that has already diverged.
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
            break;
    }
    // None of the steps may have raised a message through the scripted interaction.
    EXPECT_TRUE(interaction->messages.empty());
    // The walk really went through every kind of change.
    for (int count : {walk.counts.inserts, walk.counts.updates, walk.counts.deletes, walk.counts.refused,
                      walk.counts.reloads})
        EXPECT_GT(count, 50);
}

}  // namespace
