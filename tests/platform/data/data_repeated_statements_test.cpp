// Statements run many times (rows written one statement each): each run sees its own values,
// a failed transaction does not spoil the statement, and a different text is never taken for
// one run before.
#include "backend_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::data::testing {
namespace {

OwnedValue Int(std::int64_t v) {
    return OwnedValue(Value::Int(v));
}

class RepeatedStatements : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        for (const char* table : {"a", "b"})
            db->Execute(std::string("CREATE TABLE ") + table + " (id " + dialect->whole +
                        " PRIMARY KEY, name " + dialect->text + ", raw " + dialect->binary + ")");
    }
    // "id:name" per row, or "id:null".
    std::vector<std::string> Rows(const std::string& table) {
        Snapshot s;
        db->Select("SELECT id, name FROM " + table + " ORDER BY id", {}, s);
        std::vector<std::string> rows;
        for (std::size_t r = 0; r < s.RowCount(); ++r) {
            const Value name = s.Cell(r, 1);
            rows.push_back(std::to_string(s.Cell(r, 0).i) + ":" +
                           (name.kind == ValueKind::Null ? "null" : std::string(name.bytes)));
        }
        return rows;
    }
};

TEST_P(RepeatedStatements, EachRunBindsItsOwnValues) {
    // Two inserts interleaved with more other statements than are kept prepared, so that
    // statements are dropped and prepared again on the way.
    std::vector<std::string> a, b;
    for (int i = 1; i <= 40; ++i) {
        const std::string name = i % 7 == 0 ? "" : "n'" + std::to_string(i);
        const std::string blob = std::string("\0\x01", 2) + std::to_string(i);
        const OwnedValue row[] = {Int(i), i % 7 == 0 ? OwnedValue() : OwnedValue::Text(name),
                                  OwnedValue(Value::Blob(blob))};
        EXPECT_EQ(db->Execute("INSERT INTO a (id, name, raw) VALUES (?, ?, ?)", row), 1);
        a.push_back(std::to_string(i) + ":" + (i % 7 == 0 ? "null" : name));
        const OwnedValue one[] = {Int(i * 10)};
        db->Execute("INSERT INTO b (id, name) VALUES (?, 'b')", one);
        b.push_back(std::to_string(i * 10) + ":b");
        const OwnedValue key[] = {Int(i)};
        db->Execute("UPDATE a SET raw = raw WHERE id = ?", key);
        db->Execute("UPDATE b SET name = name WHERE id = ?", key);
        const OwnedValue none[] = {Int(-i)};
        db->Execute("DELETE FROM b WHERE id = ?", none);
        db->Execute("SELECT " + std::to_string(i % 6));
    }
    EXPECT_EQ(Rows("a"), a);
    EXPECT_EQ(Rows("b"), b);
    // The blobs arrived whole, each its own.
    Snapshot s;
    const OwnedValue key[] = {Int(13)};
    db->Select("SELECT raw FROM a WHERE id = ?", key, s);
    ASSERT_EQ(s.RowCount(), 1u);
    EXPECT_EQ(s.Cell(0, 0).bytes, std::string_view("\0\x01"
                                                   "13",
                                                   4));
}

TEST_P(RepeatedStatements, AStatementFailingInATransactionRunsAgainAfterRollback) {
    const std::string insert = "INSERT INTO a (id, name) VALUES (?, ?)";
    auto put = [&](int id, const char* name) {
        const OwnedValue row[] = {Int(id), OwnedValue::Text(name)};
        return db->Execute(insert, row);
    };
    put(1, "kept");
    put(2, "kept");
    db->Execute("BEGIN");
    put(3, "lost");
    EXPECT_THROW(put(1, "duplicate"), Error);
    if (GetParam() == Backend::Postgres) {
        // The server refuses all but the transaction's end now.
        EXPECT_THROW(put(4, "refused"), Error);
    }
    db->Execute("ROLLBACK");
    put(3, "again");
    db->Execute("BEGIN");
    put(4, "committed");
    db->Execute("COMMIT");
    EXPECT_EQ(Rows("a"), (std::vector<std::string>{"1:kept", "2:kept", "3:again", "4:committed"}));
}

TEST_P(RepeatedStatements, ADifferentTextIsNotServedByTheOldStatement) {
    struct Case {
        const char* first;  // run three times, values 1..3
        const char* second; // then this, value 4
        std::vector<std::string> a, b;
    };
    const Case cases[] = {
        {"INSERT INTO a (id, name) VALUES (?, 'x')",
         "INSERT INTO b (id, name) VALUES (?, 'x')",
         {"1:x", "2:x", "3:x"},
         {"4:x"}},
        {"INSERT INTO a (id, name) VALUES (?, 'x')",
         "INSERT INTO a (id, name) VALUES (?, 'y')",
         {"1:x", "2:x", "3:x", "4:y"},
         {}},
        {"INSERT INTO a (id, name) VALUES (?, 'x')",
         "INSERT INTO a (id, name) VALUES (?, 'X')",
         {"1:x", "2:x", "3:x", "4:X"},
         {}},
        // The same text with a marker inside a literal takes no value.
        {"INSERT INTO a (id, name) VALUES (?, 'x')",
         "INSERT INTO a (id, name) VALUES (4, '?')",
         {"1:x", "2:x", "3:x", "4:?"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        db->Execute("DELETE FROM a");
        db->Execute("DELETE FROM b");
        for (int i = 1; i <= 3; ++i) {
            const OwnedValue id[] = {Int(i)};
            db->Execute(c.first, id);
        }
        const OwnedValue id[] = {Int(4)};
        const bool takes = std::string_view(c.second).find("(?") != std::string_view::npos;
        db->Execute(c.second,
                    takes ? std::span<const OwnedValue>(id) : std::span<const OwnedValue>());
        EXPECT_EQ(Rows("a"), c.a);
        EXPECT_EQ(Rows("b"), c.b);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RepeatedStatements,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// The server forgets prepared statements when told to, and refuses one whose table changed
// what it returns: the statement is prepared afresh, and outside a transaction the run
// that met it succeeds.
TEST(PostgresRepeatedStatements, DiscardedOrOutdatedStatementsArePreparedAfresh) {
    Options options;
    options.statement_timeout = std::chrono::seconds(20);
    auto db = Connection::Open(PostgresUri(), options);
    db->Execute("CREATE TEMPORARY TABLE t (id integer PRIMARY KEY)");
    const std::string insert = "INSERT INTO t (id) VALUES (?) RETURNING *";
    auto put = [&](int id) {
        const OwnedValue row[] = {Int(id)};
        return db->Execute(insert, row);
    };
    put(1);
    put(2);
    auto prepared = [&] {
        Snapshot s;
        db->Select("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE "
                   "'INSERT INTO t%'",
                   {}, s);
        return s.Cell(0, 0).i;
    };
    // Run twice, it is prepared, once.
    EXPECT_EQ(prepared(), 1);
    put(7);
    EXPECT_EQ(prepared(), 1);
    db->Execute("DELETE FROM t WHERE id = 7");
    for (const char* drop :
         {"DISCARD PLANS", "DEALLOCATE ALL", "  deallocate all", "DEALLOCATE ALL"}) {
        SCOPED_TRACE(drop);
        db->Execute(drop);
        put(3);
        db->Execute("DELETE FROM t WHERE id = 3");
    }
    // Within a transaction, where a missing statement would abort it.
    db->Execute("BEGIN");
    db->Execute("DEALLOCATE ALL");
    put(8);
    db->Execute("COMMIT");
    // Dropped behind the connection's back, with a statement that does not look like it.
    db->Execute("DO $$ BEGIN EXECUTE 'DEALLOCATE ALL'; END $$");
    EXPECT_EQ(put(4), 1);
    EXPECT_EQ(put(9), 1);
    db->Execute("ALTER TABLE t ADD COLUMN extra integer");
    EXPECT_EQ(put(5), 1);
    EXPECT_EQ(put(6), 1);
    EXPECT_GE(prepared(), 1);
    Snapshot s;
    db->Select("SELECT count(*) FROM t", {}, s);
    EXPECT_EQ(s.Cell(0, 0).i, 7);
}

} // namespace
} // namespace vesk::data::testing
