// Reads that may not write: describing a query without running it, and reading one page of a
// query, on both back ends. Anything but a single query that reads is refused before it runs.
#include "backend_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::data::testing {
namespace {

// Runs each test on SQLite and on PostgreSQL through the db connection, with column types taken
// from dialect so that one body fits both. MakeRows builds the table and has to run before Count
// or a query on that table. The tests then pass SQL text to Describe, SelectPage or ParameterCount
// and compare the fields, rows and flags that come back.
class ReadOnly : public BackendTest {
  protected:
    // "my ""odd"" table"(id, name) with n rows, ids 1..n.
    void MakeRows(int n) {
        db->Execute(std::string("CREATE TABLE ") + kTable + " (id " + dialect->whole +
                    " PRIMARY KEY, name " + dialect->text + ")");
        for (int i = 1; i <= n; ++i) {
            const OwnedValue row[] = {
                OwnedValue(Value::Int(i)),
                OwnedValue::Text(std::string(1, 'n').append(std::to_string(i)))};
            db->Execute(std::string("INSERT INTO ") + kTable + " (id, name) VALUES (?, ?)", row);
        }
    }
    std::int64_t Count() {
        Snapshot s;
        db->Select(std::string("SELECT count(*) FROM ") + kTable, {}, s);
        return s.Cell(0, 0).i;
    }
    // As SQL this is a quoted identifier in which each doubled quote stands for one. Its outer
    // quotes are part of the constant, so it can be joined into a statement as it is.
    static constexpr const char* kTable = "\"my \"\"odd\"\" table\"";
};

TEST_P(ReadOnly, DescribeNamesTheFieldsInOrderWithTheirTypes) {
    MakeRows(2);
    // The marker gets no value here. The fields follow the select list, name before id, not the
    // table's own order.
    const std::vector<Column> fields =
        db->Describe(std::string("SELECT name, id FROM ") + kTable + " WHERE id = ?");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].name, "name");
    EXPECT_EQ(fields[0].type, FieldType::Text);
    EXPECT_EQ(fields[1].name, "id");
    EXPECT_EQ(fields[1].type, FieldType::Long);
}

TEST_P(ReadOnly, StatementsThatWriteOrAreManyAreRefusedAndNothingRuns) {
    MakeRows(3);
    const std::string t = kTable;
    const std::vector<std::string> refused = {
        "DELETE FROM " + t,
        "UPDATE " + t + " SET name = 'x'",
        "DROP TABLE " + t,
        "SELECT * FROM " + t + "; DELETE FROM " + t,
        "INSERT INTO " + t + " (id, name) VALUES (9, 'nine')",
        "CREATE TABLE other (x " + std::string(dialect->whole) + ")",
        "",
    };
    for (const std::string& sql : refused) {
        SCOPED_TRACE(sql);
        Snapshot page;
        bool more = false;
        EXPECT_THROW(db->Describe(sql), Error);
        EXPECT_THROW(db->SelectPage(sql, {}, 0, 50, page, more), Error);
        // A DELETE that ran would leave 0 rows, an INSERT 4, and after a DROP the count itself
        // would throw.
        EXPECT_EQ(Count(), 3);
    }
    // The table is still there, and a read still works on the same connection.
    Snapshot page;
    bool more = true;
    db->SelectPage("SELECT id FROM " + t, {}, 0, 50, page, more);
    EXPECT_EQ(page.RowCount(), 3u);
    EXPECT_FALSE(more);
}

TEST_P(ReadOnly, PagesSkipAndTakeAndTellWhetherMoreFollow) {
    MakeRows(120);
    struct Case {
        std::size_t skip, take, rows;
        std::int64_t first;
        bool more;
    };
    // With 120 rows, skipping 70 and taking 50 ends exactly on the last row: a full page, yet
    // nothing follows. Skipping 100 leaves ids 101 to 120, and skipping 150 gives an empty page,
    // not an error.
    for (const Case c : {Case{0, 50, 50, 1, true}, Case{100, 50, 20, 101, false},
                         Case{70, 50, 50, 71, false}, Case{150, 50, 0, 0, false}}) {
        SCOPED_TRACE(c.skip);
        Snapshot page;
        // Starts as the opposite of the expected answer, so a call that never sets it fails the
        // check.
        bool more = !c.more;
        db->SelectPage(std::string("SELECT id, name FROM ") + kTable + " ORDER BY id", {}, c.skip,
                       c.take, page, more);
        ASSERT_EQ(page.Width(), 2u);
        EXPECT_EQ(page.Columns()[1].name, "name");
        ASSERT_EQ(page.RowCount(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(page.Cell(0, 0).i, c.first);
        }
        EXPECT_EQ(more, c.more);
    }
}

TEST_P(ReadOnly, ParameterValuesAreBoundNeverSpliced) {
    MakeRows(2);
    db->Execute(std::string("INSERT INTO ") + kTable + " (id, name) VALUES (3, 'O''Hara?')");
    // The first value equals the name in row 3. Spliced into the text, the second would make the
    // condition true for every row; bound, it matches none.
    for (const char* value : {"O'Hara?", "x' OR '1'='1", "?"}) {
        SCOPED_TRACE(value);
        const OwnedValue params[] = {OwnedValue::Text(value)};
        Snapshot page;
        bool more = true;
        db->SelectPage(std::string("SELECT id FROM ") + kTable + " WHERE name = ?", params, 0, 50,
                       page, more);
        EXPECT_EQ(page.RowCount(), std::string(value) == "O'Hara?" ? 1u : 0u);
    }
}

TEST_P(ReadOnly, AMarkerInsideALiteralIsNoParameter) {
    EXPECT_EQ(db->ParameterCount("SELECT '?' AS q, ? AS p"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadOnly, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

} // namespace
} // namespace vesk::data::testing
