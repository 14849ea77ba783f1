// A database of nodes on each back end, reachable through a data-link file
// "net.udl" in a folder of the test's own: SQLite in a file there,
// PostgreSQL on the test server in a schema of the test's own (dropped at the
// end). Without VESK_TEST_PG the PostgreSQL cases fail, never skip.
#pragma once

#include "data/data_source_table.h"
#include "platform/data/data_link.h"
#include "platform/data/recordset.h"
#include "platform/text/utf.h"
#include "session/context_store.h"
#include "session/trace_recorder.h"
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace vesk::objectmodel::testing {

enum class Backend { Sqlite, Postgres };

// db is the test's own connection for preparing and inspecting data. Code under test opens others
// through net.udl or the connection string, so that string must lead to the same tables.
class DataSourceTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        dir = vesk::testing::MakeTempDir("vesk_cvo_data");
        if (GetParam() == Backend::Sqlite) {
            connection = "sqlite:" + (dir / "net.db").string();
            data::Options options;
            // Creation is asked for here only; AddSource opens the same file later without this
            // option and relies on it existing.
            options.create = true;
            db = data::Connection::Open(connection, options);
        } else {
            const char* uri = std::getenv("VESK_TEST_PG");
            // An empty variable counts as unset. FAIL leaves SetUp with db null and schema_ empty,
            // and TearDown still runs, which is why it tests both.
            if (uri == nullptr || *uri == '\0')
                FAIL() << "VESK_TEST_PG is not set: the PostgreSQL test server is not running";
            db = data::Connection::Open(uri);
            std::random_device rd;
            // The leading letter makes the name a valid identifier without quotes. The process id
            // and a random number keep runs that share a server apart, as in o4321_98765.
            schema_.assign(1, 'o')
                .append(std::to_string(::getpid()))
                .append(1, '_')
                .append(std::to_string(rd() % 1000000));
            db->Execute("CREATE SCHEMA " + schema_);
            db->Execute("SET search_path TO " + schema_);
            // SET search_path affects db alone, so connections opened later get the schema from
            // the string. %3D is the escaped equals sign, needed inside a URI parameter.
            connection = std::string(uri) + "&options=-csearch_path%3D" + schema_;
        }
        const bool pg = GetParam() == Backend::Postgres;
        db->Execute(std::string("CREATE TABLE nodes (id ") +
                    (pg ? "integer PRIMARY KEY" : "INTEGER PRIMARY KEY") +
                    ", name TEXT NOT NULL, sector TEXT, level INTEGER, shape " +
                    (pg ? "bytea" : "BLOB") + ")");
        // The doubled quote stores O'Brien, giving a value that has to be escaped when it is put
        // into a query. shape is not listed and stays null.
        db->Execute("INSERT INTO nodes (id, name, sector, level) VALUES "
                    "(1, 'N1', 'North', 1), (2, 'N2', 'North', 2), (3, 'N3', 'O''Brien', 3)");
        db->CreateStoredQuery("qryNorth", "SELECT id, name FROM nodes WHERE sector = 'North'");
        ASSERT_TRUE(data::WriteDataLink(dir / "net.udl", connection));
        DataSourceTable::Instance().Clear();
    }

    void TearDown() override {
        // The table lets go of its connections first, so none is still using the schema or the
        // file when these are removed.
        DataSourceTable::Instance().Clear();
        ContextStore::Release();
        if (!schema_.empty() && db) {
            try {
                // An error from the drop is swallowed so that the connection is still reset and
                // the folder still deleted.
                db->Execute("DROP SCHEMA " + schema_ + " CASCADE");
            } catch (const data::Error&) {
            }
        }
        db.reset();
        std::filesystem::remove_all(dir);
    }

    // Puts a source of that kind on the test database into the table.
    DataSourceEntry& AddSource(std::u16string name, int kind) {
        DataSourceEntry entry;
        // Copied and not moved, because name is moved into the table as the key at the end.
        entry.name = name;
        entry.kind = kind;
        entry.dao = IsDaoKind(kind);
        // Each source added this way gets a connection of its own, separate from db.
        entry.connection = data::Connection::Open(connection);
        entry.connectionString = connection;
        return DataSourceTable::Instance().Insert(std::move(name), std::move(entry));
    }

    std::u16string Folder() const { return text::FromUtf8(dir.string()); }

    std::filesystem::path dir;
    std::string connection;
    std::unique_ptr<data::Connection> db;
    TraceRecorder traces;

  private:
    // Stays empty on SQLite, which is how TearDown knows there is no schema to drop.
    std::string schema_;
};

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

} // namespace vesk::objectmodel::testing
