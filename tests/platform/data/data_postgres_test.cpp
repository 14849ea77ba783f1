// PostgreSQL servers that refuse, stop answering or die mid-read: an Error, never a hang.
#include "backend_fixture.h"
#include "checkout.h"
#include "platform/data/recordset.h"
#include "shell_word.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace vesk::data::testing {
namespace {

using Clock = std::chrono::steady_clock;

std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    if (::pclose(pipe) != 0) throw Error("failed: " + command);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The start of a private server's folder: short, so that its socket's path fits; CTest gives
// one per build folder.
std::string PrivatePrefix() {
    const char* prefix = std::getenv("VESK_PG_PRIVATE_PREFIX");
    return prefix != nullptr ? prefix : "/tmp/vesk-pg-test";
}

// The server script's command line for the verb and folder.
std::string Command(std::string_view verb, const std::string& folder) {
    return vesk::testing::PgServerCommand(
        vesk::testing::SourcePath("scripts/pg-test-server").string(), verb, folder);
}

// A server of the test's own, which it may stop and kill.
class PrivateServer {
  public:
    PrivateServer() : dir_(PrivatePrefix() + "-" + std::to_string(::getpid())) {
        uri_ = Run(Command("start", dir_));
    }
    ~PrivateServer() { std::system(Command("stop", dir_).c_str()); }
    const std::string& Uri() const { return uri_; }
    pid_t Postmaster() const {
        std::ifstream pid(dir_ + "/data/postmaster.pid");
        long value = 0;
        pid >> value;
        return static_cast<pid_t>(value);
    }

  private:
    std::string dir_;
    std::string uri_;
};

template <typename F> std::chrono::milliseconds Timed(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

TEST(PostgresServer, RefusedConnectionsAreErrorsWithinTheTimeout) {
    Options options;
    options.connect_timeout = std::chrono::seconds(2);
    const std::string nowhere = PrivatePrefix() + "-none";
    const auto took = Timed([&] {
        EXPECT_THROW(Connection::Open("postgresql:///postgres?host=" + nowhere, options), Error);
        // A TCP address that drops packets: the connect timeout ends the wait.
        EXPECT_THROW(Connection::Open("postgresql://192.0.2.1:5432/postgres", options), Error);
        EXPECT_THROW(Connection::Open("postgresql://[bad", options), Error);
    });
    EXPECT_LT(took, std::chrono::seconds(10));
    // The test server itself takes a connection, and refuses an unknown database.
    EXPECT_EQ(Connection::Open(PostgresUri())->Kind(), Backend::Postgres);
    try {
        const std::string uri = PostgresUri();
        Connection::Open(uri.substr(0, uri.find('?')) + "nodb" + uri.substr(uri.find('?')));
        ADD_FAILURE() << "an unknown database was opened";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("nodb"), std::string::npos) << e.what();
    }
}

TEST(PostgresServer, AServerThatStopsAnsweringOrDiesIsAnErrorNotAHang) {
    PrivateServer server;
    Options options;
    options.statement_timeout = std::chrono::seconds(1);
    {
        // The backend is stopped: the server cannot end the statement, the client's own
        // deadline does.
        const auto db = Connection::Open(server.Uri(), options);
        Recordset pid = Recordset::ForQuery(*db, "SELECT pg_backend_pid() AS pid");
        pid.Open();
        const auto backend = static_cast<pid_t>(std::stol(pid.GetFieldText("pid")));
        ::kill(backend, SIGSTOP);
        Recordset rs = Recordset::ForQuery(*db, "SELECT 1 AS one");
        const auto took = Timed([&] { EXPECT_THROW(rs.Open(), Error); });
        ::kill(backend, SIGCONT);
        EXPECT_LT(took, std::chrono::seconds(10));
        EXPECT_THROW(rs.Open(), Error); // the connection is given up
    }
    {
        options.statement_timeout = std::chrono::seconds(60);
        const auto db = Connection::Open(server.Uri(), options);
        Recordset rs = Recordset::ForQuery(
            *db, "SELECT g, repeat('x', 100) AS pad, pg_sleep(0.002) FROM generate_series(1, "
                 "20000) AS g");
        std::thread killer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            ::kill(server.Postmaster(), SIGKILL);
        });
        const auto took = Timed([&] { EXPECT_THROW(rs.Open(), Error); });
        killer.join();
        EXPECT_LT(took, std::chrono::seconds(20));
        EXPECT_EQ(rs.State(), CursorState::Closed);
        EXPECT_THROW(db->Execute("SELECT 1"), Error);
    }
}

TEST(PostgresServer, APagedReadOfAServerThatStopsAnsweringIsAnErrorNotAHang) {
    PrivateServer server;
    Options options;
    options.statement_timeout = std::chrono::seconds(1);
    const auto db = Connection::Open(server.Uri(), options);
    Snapshot page;
    bool more = false;
    db->SelectPage("SELECT pg_backend_pid() AS pid", {}, 0, 50, page, more);
    const auto backend = static_cast<pid_t>(page.Cell(0, 0).i);
    ::kill(backend, SIGSTOP);
    const auto took = Timed(
        [&] { EXPECT_THROW(db->SelectPage("SELECT 1 AS one", {}, 0, 50, page, more), Error); });
    ::kill(backend, SIGCONT);
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_THROW(db->SelectPage("SELECT 1 AS one", {}, 0, 50, page, more), Error);
}

} // namespace
} // namespace vesk::data::testing
