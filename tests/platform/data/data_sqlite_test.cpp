// SQLite files that are missing, not databases, or locked, and statements that run too long:
// each an Error within its time limit.
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "temp_dir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vesk::data {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Opens SQLite files in a temporary folder that SetUp makes and TearDown removes with all its
// contents. Db turns a file name into a path there, and Options decides whether a missing file may
// be created and how long a statement may take. Connections are locals of the test body, so they
// are gone before the folder is removed.
class SqliteFiles : public ::testing::Test {
  protected:
    void SetUp() override { root = vesk::testing::MakeTempDir("vesk_sqlite"); }
    void TearDown() override { fs::remove_all(root); }
    std::string Db(const char* name) { return (root / name).string(); }
    fs::path root;
};

TEST_F(SqliteFiles, MissingOrForeignFilesAreRefused) {
    EXPECT_THROW(Connection::Open(Db("missing.db")), Error);
    EXPECT_FALSE(fs::exists(root / "missing.db")); // not made by a failed open
    EXPECT_THROW(Connection::Open("sqlite:"), Error);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Open reads the file.
    std::ofstream(root / "text.db") << "this is not a database, only some text of enough length";
    EXPECT_THROW(Connection::Open(Db("text.db")), Error);
    Options create;
    create.create = true;
    const auto db = Connection::Open("sqlite:" + Db("new.db"), create);
    EXPECT_EQ(db->Kind(), Backend::Sqlite);
    EXPECT_TRUE(db->Tables().empty());
}

TEST_F(SqliteFiles, ALockedFileGivesAnErrorWithinTheTimeout) {
    Options options;
    options.create = true;
    options.statement_timeout = std::chrono::milliseconds(300);
    const auto holder = Connection::Open(Db("locked.db"), options);
    holder->Execute("CREATE TABLE t (v INTEGER)");
    // Opened before the lock is taken, so the INSERT below meets the lock in a statement and not
    // while connecting.
    const auto other = Connection::Open(Db("locked.db"), options);
    const auto start = Clock::now();
    holder->Execute("BEGIN EXCLUSIVE");
    EXPECT_THROW(Connection::Open(Db("locked.db"), options), Error);
    EXPECT_THROW(other->Execute("INSERT INTO t VALUES (1)"), Error);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    holder->Execute("ROLLBACK");
    EXPECT_EQ(other->Execute("INSERT INTO t VALUES (1)"), 1);
}

TEST_F(SqliteFiles, AStatementPastItsTimeLimitIsInterrupted) {
    Options options;
    options.create = true;
    options.statement_timeout = std::chrono::milliseconds(200);
    const auto db = Connection::Open(Db("slow.db"), options);
    // The recursion has no end condition and max needs every row, so no result ever comes and only
    // the 200 ms limit ends Open.
    Recordset endless =
        Recordset::ForQuery(*db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                 "SELECT max(i) FROM n");
    const auto start = Clock::now();
    EXPECT_THROW(endless.Open(), Error);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(endless.State(), CursorState::Closed);
    db->Execute("CREATE TABLE after (v INTEGER)"); // still usable
}

TEST_F(SqliteFiles, OneStatementPerQueryText) {
    Options create;
    create.create = true;
    const auto db = Connection::Open(Db("one.db"), create);
    db->Execute("CREATE TABLE t (v INTEGER);");
    // A closing semicolon is accepted above, but a second statement is refused; t still being
    // listed shows that the DROP did not run.
    EXPECT_THROW(db->Execute("INSERT INTO t VALUES (1); DROP TABLE t"), Error);
    EXPECT_EQ(db->Tables(), std::vector<std::string>{"t"});
}

} // namespace
} // namespace vesk::data
