// Filtering the rows of a dataset by a filter text.
#include "errors.h"
#include "mem_dataset.h"

#include <gtest/gtest.h>

namespace {

// Fixture holding five rows in append order, with id 1000 placed fourth, so the expected id lists
// show that rows are visited in the order they were added and not sorted by key.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        subs.addField(QStringLiteral("idSubdisciplinas"), FieldType::Integer);
        subs.addField(QStringLiteral("idDisciplinas"), FieldType::Integer);
        subs.addField(QStringLiteral("Subdisciplina"), FieldType::Text, 80);
        subs.addField(QStringLiteral("Desde"), FieldType::Date);
        subs.open();
        const struct {
            int id, disc;
            const char* name;
            const char* since;
        } rows[] = {{1, 1, "Álgebra", "2001-01-01"},
                    {2, 1, "Análisis", "2005-06-01"},
                    {3, 2, "Botánica", nullptr},
                    {1000, 1000, "Otra", "2010-01-01"},
                    {5, 3, "O'Higgins", "1999-12-31"}};
        for (const auto& r : rows) {
            subs.append();
            subs.setValue(QStringLiteral("idSubdisciplinas"), r.id);
            subs.setValue(QStringLiteral("idDisciplinas"), r.disc);
            subs.setValue(QStringLiteral("Subdisciplina"), QString::fromUtf8(r.name));
            // Botánica's since is nullptr, so Desde is never assigned and stays null; the "Desde =
            // null" and "Desde <> null" cases depend on this.
            if (r.since)
                subs.setValue(QStringLiteral("Desde"), QString::fromLatin1(r.since));
            subs.post();
        }
    }

    // Walks from first() to eof(), so it moves the cursor; with filtering on, it lists only the
    // accepted rows, in dataset order.
    QList<int> visibleIds()
    {
        QList<int> ids;
        for (subs.first(); !subs.eof(); subs.next())
            ids << int(subs.fieldByName(QStringLiteral("idSubdisciplinas")).asInteger());
        return ids;
    }

    MemDataset subs;
};

TEST_F(FilterTest, SelectsTheRowsTheExpressionAccepts)
{
    // Field names and keywords match regardless of case, a field may be bracketed, and a literal
    // may sit on either side. Text can be quoted with double quotes or with doubled single quotes.
    // "Desde < '2005-06-01'" gives {1, 5} because 2005-06-01 is not less than itself and null
    // Desde is never accepted. A blank filter accepts every row.
    const struct {
        const char* filter;
        QList<int> ids;
    } cases[] = {
        {"idDisciplinas = 1000 or idDisciplinas = 1", {1, 2, 1000}},
        {"IDDISCIPLINAS = 1 AND idSubdisciplinas <> 1", {2}},
        {"(idDisciplinas = 1 or idDisciplinas = 2) and not (idSubdisciplinas >= 2)", {1}},
        {"idDisciplinas > 2 and idDisciplinas < 1000", {5}},
        {"Subdisciplina = 'Botánica'", {3}},
        {"Subdisciplina = \"O'Higgins\" or Subdisciplina = 'O''Higgins'", {5}},
        {"Desde < '2005-06-01'", {1, 5}},
        {"Desde = null", {3}},
        {"Desde <> null and [idDisciplinas] <= 1", {1, 2}},
        {"3 = idSubdisciplinas", {3}},
        {"1 < idDisciplinas", {3, 1000, 5}},
        {"  ", {1, 2, 3, 1000, 5}},
    };
    // The filter text is set before filtering is switched on. Filtering is switched off again
    // after each case, and the filter text goes into the failure message.
    for (const auto& c : cases) {
        subs.setFilter(QString::fromUtf8(c.filter));
        subs.setFiltered(true);
        EXPECT_EQ(visibleIds(), c.ids) << c.filter;
        subs.setFiltered(false);
    }
    // With filtering off after the loop, all five rows are visible again.
    EXPECT_EQ(visibleIds().size(), 5);
}

TEST_F(FilterTest, RefusesInvalidTextsAndKeepsThePreviousFilter)
{
    // A valid filter is in force first, so each refusal below can be checked against it.
    subs.setFilter(QStringLiteral("idDisciplinas = 1"));
    subs.setFiltered(true);
    // The texts are a missing operand, a missing operator, an unknown field, an unclosed
    // parenthesis, an unclosed quote, an unknown keyword, a comparison with no field, and an
    // unknown operator sign.
    for (const char* bad : {"idDisciplinas = ", "idDisciplinas 1", "Nada = 1", "(idDisciplinas = 1",
                            "Subdisciplina = 'abierto", "idDisciplinas = 1 xor idDisciplinas = 2", "1 = 2",
                            "idDisciplinas ! 1"}) {
        EXPECT_THROW(subs.setFilter(QString::fromLatin1(bad)), EDatabaseError) << bad;
        // After every refusal, the earlier filter still shows exactly rows 1 and 2.
        EXPECT_EQ(visibleIds(), (QList<int>{1, 2})) << bad;
    }
}

TEST_F(FilterTest, ChangedRowsFollowTheFilter)
{
    subs.setFilter(QStringLiteral("idDisciplinas = 1"));
    subs.setFiltered(true);
    subs.first();
    subs.edit();
    // Once this is posted, row 1 fails the filter and drops out of the visible rows.
    subs.setValue(QStringLiteral("idDisciplinas"), 2);  // no longer visible
    subs.post();
    EXPECT_EQ(visibleIds(), (QList<int>{2}));
    // A row appended while filtered stays visible because its idDisciplinas is 1. After post, the
    // cursor is on it.
    subs.append();
    subs.setValue(QStringLiteral("idSubdisciplinas"), 7);
    subs.setValue(QStringLiteral("idDisciplinas"), 1);
    subs.post();
    EXPECT_EQ(subs.fieldByName(QStringLiteral("idSubdisciplinas")).asInteger(), 7) << "cursor on the new row";
    EXPECT_EQ(visibleIds(), (QList<int>{2, 7}));
    // Row 1 is hidden, so first() lands on row 2, and that row is deleted.
    subs.first();
    subs.deleteRecord();
    EXPECT_EQ(visibleIds(), (QList<int>{7}));
    subs.setFiltered(false);
    // Unfiltered, the edited row 1 reappears in its old place, row 2 is gone, and the new row 7
    // comes last.
    EXPECT_EQ(visibleIds(), (QList<int>{1, 3, 1000, 5, 7}));
}

}  // namespace
