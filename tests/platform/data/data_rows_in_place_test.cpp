// Rows read must stay right while the connection runs other statements, a refresh must see the
// rows as they are now, and a write must keep every earlier row and value.
#include "backend_fixture.h"
#include "platform/data/recordset.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vesk::data::testing {
namespace {

using RowsInPlace = BackendTest;

struct Row {
    std::string id, x, label;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(Recordset& rs) {
    std::vector<Row> rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        rows.push_back({rs.GetFieldText("id"), rs.GetFieldText("x"), rs.GetFieldText("label")});
    return rows;
}

TEST_P(RowsInPlace, RowsStayRightWhileTheConnectionRunsOtherStatements) {
    db->Execute(std::string("CREATE TABLE spots (id ") + dialect->whole + ", x " + dialect->dbl +
                ", label " + dialect->text + ")");
    db->Execute("INSERT INTO spots VALUES (1, 0.5, 'one'), (2, NULL, '\xc3\xa9t\xc3\xa9'), "
                "(3, -2, NULL)");
    const std::vector<Row> first = {
        {"1", "0.5", "one"}, {"2", "", "\xc3\xa9t\xc3\xa9"}, {"3", "-2", ""}};
    Recordset rs = Recordset::ForQuery(*db, "SELECT id, x, label FROM spots ORDER BY id");
    rs.Open();
    rs.MoveFirst();
    const FieldValue held = rs.GetFieldValue("label");
    ASSERT_EQ(held.value.bytes, "one");

    // Other statements on the same connection, one of them changing the rows read.
    db->Execute("UPDATE spots SET label = 'changed', x = 9 WHERE id = 1");
    Recordset other = Recordset::ForQuery(*db, "SELECT label FROM spots WHERE id = 1");
    other.Open();
    EXPECT_EQ(other.GetFieldText("label"), "changed");
    other.Close();
    EXPECT_EQ(held.value.bytes, "one"); // a borrowed text outlives the other statements
    EXPECT_EQ(Rows(rs), first);
    EXPECT_GT(rs.MemoryBytes(), 0u);

    ASSERT_TRUE(rs.Refresh());
    EXPECT_EQ(Rows(rs), (std::vector<Row>{{"1", "9", "changed"}, first[1], first[2]}));
    rs.Close();
    EXPECT_EQ(rs.RowCount(), 0u);
}

TEST_P(RowsInPlace, TheFirstWriteKeepsEveryRowAndValue) {
    db->Execute(std::string("CREATE TABLE spots (id ") + dialect->whole + ", x " + dialect->dbl +
                ", label " + dialect->text + ")");
    std::string values;
    std::vector<Row> expected;
    for (int i = 1; i <= 300; ++i) {
        values += (i > 1 ? ", (" : "(") + std::to_string(i) + ", " + std::to_string(i) + ".25, '" +
                  std::string(static_cast<std::size_t>(i % 40), 'a') + "')";
        expected.push_back({std::to_string(i), std::to_string(i) + ".25",
                            std::string(static_cast<std::size_t>(i % 40), 'a')});
    }
    db->Execute("INSERT INTO spots VALUES " + values);
    Recordset rs = Recordset::ForTable(*db, "spots");
    rs.Open();
    ASSERT_EQ(rs.RowCount(), 300u);
    // Rows in table order; compared by id.
    std::vector<Row> read = Rows(rs);
    std::sort(read.begin(), read.end(),
              [](const Row& a, const Row& b) { return std::stoi(a.id) < std::stoi(b.id); });
    EXPECT_EQ(read, expected);

    rs.AddNew();
    ASSERT_TRUE(rs.SetField("id", "301"));
    ASSERT_TRUE(rs.SetField("label", "new"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.GetFieldText("label"), "new");
    // Moving to the first row and editing it.
    rs.MoveFirst();
    const std::string firstId = rs.GetFieldText("id");
    ASSERT_TRUE(rs.SetField("x", "-1"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.GetFieldText("x"), "-1");
    EXPECT_EQ(rs.GetFieldText("id"), firstId);

    read = Rows(rs);
    ASSERT_EQ(read.size(), 301u);
    EXPECT_EQ(read.back(), (Row{"301", "", "new"}));
    read.pop_back();
    for (Row& row : read)
        if (row.id == firstId) row.x = expected[static_cast<std::size_t>(std::stoi(firstId) - 1)].x;
    std::sort(read.begin(), read.end(),
              [](const Row& a, const Row& b) { return std::stoi(a.id) < std::stoi(b.id); });
    EXPECT_EQ(read, expected);
}

// Reading ahead sees the row MoveNext goes to: a deleted row is passed over, and past the last
// row there is nothing to read.
TEST_P(RowsInPlace, ReadingAheadSeesTheRowMoveNextGoesTo) {
    db->Execute(std::string("CREATE TABLE spots (id ") + dialect->whole + ", label " +
                dialect->text + ")");
    db->Execute("INSERT INTO spots VALUES (1, 'one'), (2, 'two'), (3, 'three')");
    Recordset rs = Recordset::ForTable(*db, "spots");
    rs.Open();
    const std::size_t label = *rs.FieldIndex("label");
    std::vector<std::string> seen, ahead;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        seen.push_back(rs.GetFieldText("label"));
        const Value next = rs.PeekNextRowValue(label);
        ahead.push_back(next.kind == ValueKind::Null ? "-" : std::string(next.bytes));
    }
    // Table order is the back end's: what was read ahead is what came next.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(ahead, (std::vector<std::string>{seen[1], seen[2], "-"}));

    rs.MoveFirst();
    rs.MoveNext();
    rs.Delete();
    rs.MoveFirst();
    EXPECT_EQ(std::string(rs.PeekNextRowValue(label).bytes), seen[2]);
}

INSTANTIATE_TEST_SUITE_P(Backends, RowsInPlace,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

} // namespace
} // namespace vesk::data::testing
