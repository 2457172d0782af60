// The in-memory dataset: field typing, the edit cycle and its events, old
// values, computed fields, in-memory transactions and the data source.
#include "data_source.h"
#include "errors.h"
#include "mem_dataset.h"
#include "row_block.h"
#include "same_name.h"

#include <gtest/gtest.h>

namespace {

// A table of people: id, name (text 10), active, born, and a computed label.
class PeopleTest : public ::testing::Test {
protected:
    // The fields are added before open(). label is computed from the current row, so name "Ana"
    // with id 1 reads "Ana#1".
    void SetUp() override
    {
        people.setObjectName(QStringLiteral("people"));
        people.addField(QStringLiteral("id"), FieldType::Integer);
        people.addField(QStringLiteral("name"), FieldType::Text, 10);
        people.addField(QStringLiteral("active"), FieldType::Boolean);
        people.addField(QStringLiteral("born"), FieldType::Date);
        people.addComputedField(QStringLiteral("label"), FieldType::Text, FieldKind::Calculated,
                                [](const MemDataset& d) {
                                    return QVariant(d.fieldByName(QStringLiteral("name")).asString() + QLatin1Char('#') +
                                                    d.fieldByName(QStringLiteral("id")).asString());
                                });
        people.open();
    }

    // Appends and posts one row with only id and name set.
    void add(int id, const QString& name)
    {
        people.append();
        people.setValue(QStringLiteral("id"), id);
        people.setValue(QStringLiteral("name"), name);
        people.post();
    }

    // Moves the cursor through every visible row, so callers must not rely on the cursor position
    // afterwards.
    QStringList names()
    {
        QStringList out;
        for (people.first(); !people.eof(); people.next())
            out << people.fieldByName(QStringLiteral("name")).asString();
        return out;
    }

    MemDataset people;
};

TEST(FieldConvert, ConvertsToEachTypeOrRefuses)
{
    // convert returns an empty optional when it refuses. An accepted empty input comes back as a
    // present but null QVariant, as "" does for Integer.
    struct Case {
        FieldType type;
        QVariant in;
        QVariant expected;  // null QVariant + ok=false means refused
        bool ok;
    };
    // Some traced cases: 3.6 rounds to 4. "2023-02-29" is refused because 2023 is not a leap year.
    // "29/02/2024" is read day first. Surrounding spaces and a time part are tolerated for dates,
    // but month 13 and a non-digit are refused.
    const Case cases[] = {
        {FieldType::Integer, QStringLiteral(" 42 "), qlonglong(42), true},
        {FieldType::Integer, 3.6, qlonglong(4), true},
        {FieldType::Integer, true, qlonglong(1), true},
        {FieldType::Integer, QStringLiteral(""), QVariant(), true},
        {FieldType::Integer, QStringLiteral("abc"), QVariant(), false},
        {FieldType::Float, QStringLiteral("2.5"), 2.5, true},
        {FieldType::Boolean, qlonglong(0), false, true},
        {FieldType::Boolean, QStringLiteral("True"), true, true},
        {FieldType::Boolean, QStringLiteral("quizá"), QVariant(), false},
        {FieldType::Date, QStringLiteral("2024-02-29"), QDate(2024, 2, 29), true},
        {FieldType::Date, QStringLiteral("29/02/2024"), QDate(2024, 2, 29), true},
        {FieldType::Date, QStringLiteral("2023-02-29"), QVariant(), false},
        {FieldType::Date, QStringLiteral(" 2024-02-29 "), QDate(2024, 2, 29), true},
        {FieldType::Date, QStringLiteral("2024-02-29T08:30:00"), QDate(2024, 2, 29), true},
        {FieldType::Date, QStringLiteral("2024-13-01"), QVariant(), false},
        {FieldType::Date, QStringLiteral("2024-0a-01"), QVariant(), false},
        {FieldType::Date, QDate(2020, 1, 2), QDate(2020, 1, 2), true},
        {FieldType::Date, QDate(), QVariant(), false},
        {FieldType::Integer, qlonglong(-5), qlonglong(-5), true},
        {FieldType::Text, qlonglong(7), QStringLiteral("7"), true},
        {FieldType::Text, QDate(2020, 1, 2), QStringLiteral("2020-01-02"), true},
        {FieldType::Text, QVariant(), QVariant(), true},
    };
    for (const Case& c : cases) {
        const auto got = Field::convert(c.type, c.in);
        ASSERT_EQ(got.has_value(), c.ok) << c.in.toString().toStdString();
        // Loading skips the conversion of values said to need none.
        if (Field::isStoredAs(c.type, c.in)) {
            EXPECT_TRUE(got && *got == c.in && got->isValid() == c.in.isValid()) << c.in.toString().toStdString();
        }
        if (c.ok) {
            // Nullness is checked on its own as well as through equality, so an accepted empty
            // input must come back null.
            EXPECT_EQ(got->isNull(), c.expected.isNull()) << c.in.toString().toStdString();
            EXPECT_EQ(*got, c.expected) << c.in.toString().toStdString();
        }
    }
}

TEST_F(PeopleTest, EditCycleRunsEventsInOrderAndKeepsOldValues)
{
    QStringList log;
    const DatasetEvent events[] = {DatasetEvent::BeforeInsert, DatasetEvent::OnNewRecord, DatasetEvent::AfterInsert,
                                   DatasetEvent::BeforeEdit,   DatasetEvent::AfterEdit,   DatasetEvent::BeforePost,
                                   DatasetEvent::AfterPost,    DatasetEvent::BeforeCancel, DatasetEvent::AfterCancel,
                                   DatasetEvent::BeforeDelete, DatasetEvent::AfterDelete};
    const char* names[] = {"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforeEdit",   "AfterEdit",  "BeforePost",
                           "AfterPost",    "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete"};
    // events and names pair up by index, so the two arrays must keep the same order.
    for (std::size_t i = 0; i < std::size(events); ++i)
        people.setEventHandler(events[i], [&log, n = names[i]](MemDataset&) { log << QString::fromLatin1(n); });
    // The second handler for OnNewRecord replaces the first; the log expects OnNewRecord only
    // once.
    people.setEventHandler(DatasetEvent::OnNewRecord, [&log](MemDataset& d) {
        log << QStringLiteral("OnNewRecord");
        d.setValue(QStringLiteral("active"), true);  // a default
    });
    QStringList changes;
    // The expected list is active (set by the OnNewRecord default), then id and name. The computed
    // label is never reported.
    people.onFieldChange = [&changes](MemDataset&, Field& f) { changes << f.name(); };

    people.append();
    EXPECT_EQ(people.state(), MemDataset::State::Insert);
    EXPECT_FALSE(people.isModified()) << "defaults of a new row are no change";
    people.setValue(QStringLiteral("id"), 1);
    people.setValue(QStringLiteral("name"), QStringLiteral("Ana"));
    // A new row has no old values, so oldValue is null even after an assignment.
    EXPECT_TRUE(people.fieldByName(QStringLiteral("name")).oldValue().isNull());
    EXPECT_EQ(people.fieldByName(QStringLiteral("label")).asString(), QStringLiteral("Ana#1"));
    people.post();
    // Inserting logs no edit, cancel or delete events.
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterPost"}));
    EXPECT_EQ(changes, (QStringList{"active", "id", "name"}));

    log.clear();
    people.edit();
    people.setValue(QStringLiteral("name"), QStringLiteral("Ana María"));
    // During an edit, oldValue is the value as last posted, not the pending one.
    EXPECT_EQ(people.fieldByName(QStringLiteral("name")).oldValue(), QVariant(QStringLiteral("Ana")));
    people.cancel();
    EXPECT_EQ(people.value(QStringLiteral("name")), QVariant(QStringLiteral("Ana")));
    people.edit();
    people.setValue(QStringLiteral("born"), QStringLiteral("1980-03-04"));
    people.post();
    // After post, oldValue is the newly posted value, converted from text to a QDate.
    EXPECT_EQ(people.fieldByName(QStringLiteral("born")).oldValue(), QVariant(QDate(1980, 3, 4)));
    people.deleteRecord();
    EXPECT_TRUE(people.isEmpty());
    // Each edit logs its Before/After pair, then either cancel's or post's; delete logs its own
    // pair.
    EXPECT_EQ(log, (QStringList{"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeEdit", "AfterEdit",
                                "BeforePost", "AfterPost", "BeforeDelete", "AfterDelete"}));
}

TEST_F(PeopleTest, FailuresLeaveTheRowAsItWas)
{
    add(1, QStringLiteral("Ana"));
    // Assigning outside edit state, to a computed field, or a value of the wrong type.
    EXPECT_THROW(people.setValue(QStringLiteral("name"), QStringLiteral("x")), EDatabaseError);
    people.edit();
    EXPECT_THROW(people.setValue(QStringLiteral("label"), QStringLiteral("x")), EDatabaseError);
    EXPECT_THROW(people.setValue(QStringLiteral("id"), QStringLiteral("uno")), EDatabaseError);
    // An unknown field name throws instead of returning a field.
    EXPECT_THROW(people.fieldByName(QStringLiteral("nope")), EDatabaseError);

    // A refusing BeforePost keeps the row unposted with its pending values.
    people.setValue(QStringLiteral("name"), QStringLiteral("Eva"));
    // The exception thrown in BeforePost propagates out of post(), and the dataset stays in Edit
    // with "Eva" pending.
    people.setEventHandler(DatasetEvent::BeforePost, [](MemDataset&) { throw ESilentAbort(); });
    EXPECT_THROW(people.post(), ESilentAbort);
    EXPECT_EQ(people.state(), MemDataset::State::Edit);
    EXPECT_EQ(people.value(QStringLiteral("name")), QVariant(QStringLiteral("Eva")));
    people.cancel();
    EXPECT_EQ(people.value(QStringLiteral("name")), QVariant(QStringLiteral("Ana")));

    // A refusing BeforeDelete keeps the row.
    people.setEventHandler(DatasetEvent::BeforeDelete, [](MemDataset&) { throw EDatabaseError(QStringLiteral("no")); });
    EXPECT_THROW(people.deleteRecord(), EDatabaseError);
    // The refused delete leaves the one row in place.
    EXPECT_EQ(people.recordCount(), 1);
    // Text longer than the declared size is kept whole (the store refuses it).
    people.setEventHandler(DatasetEvent::BeforePost, {});
    people.edit();
    // This name is 19 characters, against the declared size of 10.
    people.setValue(QStringLiteral("name"), QStringLiteral("Maximiliano Segundo"));
    people.post();
    EXPECT_EQ(people.value(QStringLiteral("name")), QVariant(QStringLiteral("Maximiliano Segundo")));
}

TEST_F(PeopleTest, MovingPostsModifiedRowsAndDropsUntouchedNewOnes)
{
    add(1, QStringLiteral("Ana"));
    people.append();  // untouched: dropped by the next move
    people.first();
    // The untouched appended row was dropped when first() moved the cursor, so only Ana is
    // counted.
    EXPECT_EQ(people.recordCount(), 1);
    people.append();
    people.setValue(QStringLiteral("name"), QStringLiteral("Luis"));
    people.first();  // modified: posted
    EXPECT_EQ(names(), (QStringList{"Ana", "Luis"}));
    // Row 1 is Luis. insert() adds the new row before the current row, unlike append(), which adds
    // at the end.
    people.moveTo(1);
    people.insert();
    people.setValue(QStringLiteral("name"), QStringLiteral("Bea"));
    people.post();
    EXPECT_EQ(names(), (QStringList{"Ana", "Bea", "Luis"}));
    // Edit on an empty table starts a new row; delete of a new row cancels it.
    people.emptyTable();
    // On an empty table, edit() starts a new row instead of failing.
    people.edit();
    EXPECT_EQ(people.state(), MemDataset::State::Insert);
    people.deleteRecord();
    EXPECT_EQ(people.state(), MemDataset::State::Browse);
    // With no rows left, deleteRecord() throws.
    EXPECT_THROW(people.deleteRecord(), EDatabaseError);
    EXPECT_TRUE(people.locate(QStringLiteral("id"), 5) == false);
}

TEST_F(PeopleTest, NestedTransactionsRollBackToTheRowsAsTheyWere)
{
    // Transactions need a versioning mode; without one, startTransaction() throws.
    EXPECT_THROW(people.startTransaction(), EDatabaseError) << "needs versioning";
    people.setVersioningMode(VersioningMode::AllVersionsSinceCheckpoint);
    add(1, QStringLiteral("Ana"));
    add(2, QStringLiteral("Luis"));

    // This opens the outer level, which keeps the rows as Ana and Luis.
    people.startTransaction();
    people.first();
    people.edit();
    people.setValue(QStringLiteral("name"), QStringLiteral("Ana2"));
    people.post();
    people.startTransaction();
    add(3, QStringLiteral("Eva"));
    people.first();
    people.deleteRecord();
    // Ana2 was deleted inside the inner level, and Eva was added there.
    EXPECT_EQ(names(), (QStringList{"Luis", "Eva"}));
    people.rollback();  // inner: Eva gone, Ana2 back
    EXPECT_EQ(names(), (QStringList{"Ana2", "Luis"}));
    people.startTransaction();
    add(4, QStringLiteral("Bea"));
    people.commit();  // inner commit keeps the outer open
    EXPECT_EQ(people.transactionLevel(), 1);
    people.last();
    people.edit();
    people.setValue(QStringLiteral("name"), QStringLiteral("pending"));
    people.rollback();  // outer: also drops the pending edit
    EXPECT_EQ(people.state(), MemDataset::State::Browse);
    // The outer rollback also undoes Ana2 and the Bea row, even though Bea's level was committed;
    // an inner commit only merges into the enclosing level.
    EXPECT_EQ(names(), (QStringList{"Ana", "Luis"}));
    people.rollback();  // nothing open: nothing happens
    EXPECT_EQ(people.recordCount(), 2);
}

// Rows loaded as a block read, edit, filter and roll back like rows appended
// one by one.
TEST_F(PeopleTest, BlockRowsBehaveLikeAppendedRows)
{
    people.setVersioningMode(VersioningMode::AllVersionsSinceCheckpoint);
    add(1, QStringLiteral("Ana"));
    // Block columns are addressed by index in declaration order: 0 id, 1 name, 2 active, 3 born.
    auto block = std::make_shared<RowBlock>(people.fieldCount());
    block->beginRow();  // 2, "Luis", true, 1990-02-03
    block->setInteger(0, 2);
    block->setText(1, "Luis");
    block->setBoolean(2, true);
    block->setDate(3, QDate(1990, 2, 3));
    // Columns never set in a row read as null, while an empty text stays non-null.
    block->beginRow();  // 3, "" (not NULL), NULL, NULL
    block->setInteger(0, 3);
    block->setText(1, "");
    block->beginRow();  // 4, "Ñandú" kept as QVariant, false
    block->setInteger(0, 4);
    block->setVariant(1, QVariant(QStringLiteral("Ñandú")));
    block->setBoolean(2, false);
    block->finish();
    // finish() is called before the block is handed over; the block is moved in and its rows
    // follow Ana.
    people.appendRows(std::move(block));

    EXPECT_EQ(names(), (QStringList{"Ana", "Luis", "", "Ñandú"}));
    // valueAt takes zero-based row and column, so row 1 is Luis; reading it twice must give the
    // same text.
    const QVariant luis = people.valueAt(1, 1);
    EXPECT_EQ(luis.typeId(), QMetaType::QString);
    EXPECT_EQ(people.valueAt(1, 1), luis) << "read twice, same text";
    // The integer column reads back as LongLong, like appended rows.
    EXPECT_EQ(people.valueAt(1, 0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(people.valueAt(1, 2), QVariant(true));
    EXPECT_EQ(people.valueAt(1, 3), QVariant(QDate(1990, 2, 3)));
    EXPECT_FALSE(people.valueAt(2, 1).isNull());
    EXPECT_TRUE(people.valueAt(2, 1).toString().isEmpty());
    EXPECT_TRUE(people.valueAt(2, 2).isNull());
    EXPECT_TRUE(people.valueAt(2, 3).isNull());
    EXPECT_EQ(people.valueAt(3, 2), QVariant(false));
    EXPECT_TRUE(people.locate(QStringLiteral("name"), QStringLiteral("Ñandú")));
    // locate moves the cursor to the block row, and the computed label is evaluated for it too.
    EXPECT_EQ(people.fieldByName(QStringLiteral("label")).asString(), QStringLiteral("Ñandú#4"));

    people.startTransaction();
    ASSERT_TRUE(people.locate(QStringLiteral("id"), 2));
    people.edit();
    EXPECT_EQ(people.fieldByName(QStringLiteral("born")).asDate(), QDate(1990, 2, 3));
    people.setValue(QStringLiteral("name"), QStringLiteral("Luis2"));
    // The old value of a block row during an edit is the text it was loaded with.
    EXPECT_EQ(people.fieldByName(QStringLiteral("name")).oldValue(), QVariant(QStringLiteral("Luis")));
    people.post();
    people.last();
    people.deleteRecord();
    EXPECT_EQ(names(), (QStringList{"Ana", "Luis2", ""}));
    people.rollback();
    // The rollback restores both the edited block row and the deleted one.
    EXPECT_EQ(names(), (QStringList{"Ana", "Luis", "", "Ñandú"}));

    people.setFilter(QStringLiteral("id > 1 and id < 3"));
    people.setFiltered(true);
    // The filter applies to block rows: only id 2 lies strictly between 1 and 3.
    EXPECT_EQ(names(), (QStringList{"Luis"}));
    people.setFiltered(false);
    people.emptyTable();
    EXPECT_EQ(people.recordCount(), 0);
}

TEST_F(PeopleTest, DataSourceReportsChangesAndHoldsThemWhileControlsAreDisabled)
{
    DataSource source;
    source.setDataset(&people);
    int whole = 0, states = 0, updates = 0;
    QStringList fields;
    // A non-null field means that one field changed; null means the whole record changed.
    QObject::connect(&source, &DataSource::dataChanged, [&](Field* f) {
        if (f)
            fields << f->name();
        else
            ++whole;
    });
    QObject::connect(&source, &DataSource::stateChanged, [&] { ++states; });
    QObject::connect(&source, &DataSource::updateData, [&] { ++updates; });

    add(1, QStringLiteral("Ana"));
    // Only the two assigned fields are reported; the computed label is not.
    EXPECT_EQ(fields, (QStringList{"id", "name"}));
    EXPECT_EQ(updates, 1);
    EXPECT_GT(whole, 0);
    // append() enters Insert and post() returns to Browse, hence two state changes.
    EXPECT_EQ(states, 2);  // insert, browse

    whole = states = 0;
    fields.clear();
    people.disableControls();
    // Disabling nests: the first enableControls() only undoes the second disable. The final one
    // delivers the held changes as one whole-record change and one state change, with no per-field
    // reports.
    people.disableControls();
    add(2, QStringLiteral("Luis"));
    people.first();
    people.enableControls();
    EXPECT_EQ(whole + states, 0);
    EXPECT_TRUE(people.controlsDisabled());
    people.enableControls();
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(states, 1);
    EXPECT_TRUE(fields.isEmpty());

    // Closing is reported even with controls disabled.
    bool active = true;
    // activeChanged reaches the source during close() despite the disabled controls.
    QObject::connect(&source, &DataSource::activeChanged, [&](bool a) { active = a; });
    people.disableControls();
    people.close();
    EXPECT_FALSE(active);
    people.enableControls();

    // Automatic edit only when asked for.
    people.open();
    add(3, QStringLiteral("Eva"));
    source.setAutoEdit(false);
    // With auto-edit off, edit() through the source answers false; with auto-edit on, it answers
    // true.
    EXPECT_FALSE(source.edit());
    source.setAutoEdit(true);
    EXPECT_TRUE(source.edit());
}

// A detail that counts the master changes it is told about.
class CountingDetail : public MemDataset {
public:
    // Counts the masterChanged() calls the dataset receives.
    int changes = 0;

protected:
    void masterChanged() override { ++changes; }
};

TEST_F(PeopleTest, DetailHearsScrollAndKeyChangesOfItsMaster)
{
    add(1, QStringLiteral("Ana"));
    add(2, QStringLiteral("Luis"));
    DataSource masterSource;
    masterSource.setDataset(&people);
    CountingDetail detail;
    detail.setMasterFields(QStringLiteral("id"));
    // The key fields are named before the master source is attached.
    detail.setMasterSource(&masterSource);

    people.first();
    // The move to the first row counts as one change. Editing a non-key field adds none, and
    // changing the key adds one. Cancelling restores the key and adds another. A move while
    // controls are disabled is reported only on enableControls(), and detaching stops the reports.
    EXPECT_EQ(detail.changes, 1);
    people.edit();
    people.setValue(QStringLiteral("name"), QStringLiteral("x"));  // not the key
    EXPECT_EQ(detail.changes, 1);
    people.setValue(QStringLiteral("id"), 9);  // the key
    EXPECT_EQ(detail.changes, 2);
    people.cancel();
    EXPECT_EQ(detail.changes, 3);
    people.disableControls();
    people.next();
    EXPECT_EQ(detail.changes, 3);
    people.enableControls();
    EXPECT_EQ(detail.changes, 4);
    detail.setMasterSource(nullptr);
    people.first();
    EXPECT_EQ(detail.changes, 4);
}

}  // namespace

TEST(SameName, NamesMatchIgnoringCaseAndOnlyWhole)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool same;
    };
    // Matching ignores case for non-ASCII letters too, as in Año and AÑO. A prefix is not a match
    // in either direction, and two empty names match.
    const Case cases[] = {
        {u"idDocentes", u"IDDOCENTES", true}, {u"Año", u"AÑO", true},     {u"", u"", true},
        {u"Nombre", u"Nombres", false},       {u"Nombres", u"Nombre", false}, {u"Calle", u"Valle", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameName(QStringView(c.a), QStringView(c.b)), c.same) << QString::fromUtf16(c.a).toStdString();
}
