// A session opened in a temporary folder through the object model's workspace, a model built
// through the workspace builder, and data sources over a database of either back end: an SQLite
// file in the test's folder, or a schema of the test's own on the PostgreSQL test server
// (VESK_TEST_PG; without it the test fails, it never skips).
#pragma once

#include "cvo/enums.h"
#include "cvo/workspace.h"
#include "designer/fields/model_calls.h"
#include "designer/fields/query_source.h"
#include "designer/strings/value_labels.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>

namespace vesk::designer::data_testing {

namespace fs = std::filesystem;
using fields::Check;

inline std::string Utf8(std::u16string_view s) {
    return text::ToUtf8(s);
}

// Holds one workspace for a test. The constructor makes only the folder and the objects; a test or
// a derived SetUp must call Open before it works with types or sources.
class SessionTest : public ::testing::Test {
  protected:
    SessionTest() : dir_(vesk::testing::MakeTempDir("vesk_ddata")) {
        LoadValueLabels();
        workspace_ = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        // A second interface of the same object, so work done through the builder shows in the
        // workspace.
        builder_ = workspace_.As<cvo::ICvWorkspaceBuilder>();
    }
    // Closes the session, deletes the data sources, ends the workspace, and only then removes the
    // folder, because the session's files and the SQLite database lie in it. The members of a
    // derived fixture are already gone when this runs.
    ~SessionTest() override {
        if (workspace_) {
            workspace_->PutSaveMode(1);
            workspace_->CloseSession();
            if (builder_) builder_->DeleteDataSources();
            workspace_->Terminate();
        }
        fs::remove_all(dir_);
    }

    // Writes the four files of a minimal session: the .ini names the other three by their common
    // stem, and the .par sends errors and log into one engine.log in the folder. A failed
    // Initialize leaves Open without opening a session, but the caller carries on.
    void Open(const std::string& name = "plant") {
        const std::string log = (dir_ / "engine.log").string();
        Write(name + ".ini", "VERSION = 220\r\n[FILES]\r\nPAR = " + name + "\r\nCTX = " + name +
                                 "\r\nMDL = " + name + "\r\nEND\r\n");
        Write(name + ".par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                                 "\"\nFLogFile \"" + log + "\"\n");
        Write(name + ".ctx", "FVERSION 610\nFKeyType F_NAME\n");
        Write(name + ".mdl", "VERSION = 220\nEND\n");
        ASSERT_EQ(workspace_->Initialize(Path(name + ".ini")), com::S_OK);
        workspace_->OpenSession(0, 0);
    }
    // Binary mode keeps the line ends exactly as given, since the .ini is written with \r\n and
    // the other files with \n.
    void Write(const std::string& leaf, const std::string& bytes) {
        std::ofstream(dir_ / leaf, std::ios::binary) << bytes;
    }
    std::u16string Path(const std::string& leaf) const {
        return text::FromUtf8((dir_ / leaf).string());
    }

    // A null father makes a type without a parent. The group flag is passed as -1 for true, as COM
    // booleans are.
    com::Ptr<cvo::ICvGraphicType> GraphicType(std::u16string_view name,
                                              cvo::ICvGraphicType* father = nullptr,
                                              bool group = false) {
        com::Ptr<cvo::ICvGraphicType> out;
        Check(builder_->CreateGraphicType(name, 2006, father, group ? -1 : 0, out.Put()),
              "graphic type");
        return out;
    }
    com::Ptr<cvo::ICvDocumentType> DocumentType(std::u16string_view name,
                                                cvo::ICvDocumentType* father = nullptr) {
        com::Ptr<cvo::ICvDocumentType> out;
        Check(builder_->CreateDocumentType(name, father, out.Put()), "document type");
        return out;
    }
    com::Ptr<cvo::ICvAttribute> Attribute(cvo::ICvElementType* type, std::u16string_view name,
                                          std::int32_t kind = cvo::cvFieldAttribute) {
        com::Ptr<cvo::ICvAttribute> out;
        Check(type->CreateAttribute(name, kind, out.Put()), "attribute");
        return out;
    }
    // An unknown name gives a null pointer and not a failure; tests compare with nullptr to show
    // that a source does not exist.
    com::Ptr<cvo::ICvDataSource> Source(std::u16string_view name) {
        com::Ptr<cvo::ICvDataSource> out;
        Check(workspace_->GetDataSource(name, out.Put()), "data source");
        return out;
    }
    // Wraps the connection in an object the workspace accepts, adds it, then looks it up by name,
    // so the caller gets the workspace's own source. The connection is shared, and a caller may
    // keep its own pointer to it.
    com::Ptr<cvo::ICvDataSource> AddSource(std::u16string_view name, std::int32_t kind,
                                           std::shared_ptr<data::Connection> db) {
        auto object = fields::MakeConnectionObject(std::move(db));
        Check(workspace_->AddDataSource(object.Get(), kind, name), "AddDataSource");
        return Source(name);
    }

    fs::path dir_;
    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder_;
};

// A session and a database of the back end the test is run for, shared with a data source
// "Plant" of kind 0 for SQLite and kind 2 for PostgreSQL.
class DatabaseTest : public SessionTest, public ::testing::WithParamInterface<data::Backend> {
  protected:
    // Opens the database first, then the session, and joins the two as "Plant". A failure in the
    // PostgreSQL branch returns before the session is opened.
    void SetUp() override {
        data::Options options;
        // A blocked statement fails after 20 seconds and does not hang the run.
        options.statement_timeout = std::chrono::seconds(20);
        if (GetParam() == data::Backend::Sqlite) {
            // The folder is fresh, so plant.db has to be created.
            options.create = true;
            db = data::Connection::Open("sqlite:" + (dir_ / "plant.db").string(), options);
            kind = fields::kDatabaseFile;
        } else {
            const char* uri = std::getenv("VESK_TEST_PG");
            if (uri == nullptr || *uri == '\0') FAIL() << "VESK_TEST_PG is not set";
            db = data::Connection::Open(uri, options);
            std::random_device rd;
            // Gives a name such as d4711_52, which keeps runs on the same server apart. It starts
            // with a letter and holds only digits and an underscore after it, so it needs no
            // quoting in SQL.
            schema_ = "d" + std::to_string(::getpid()) + "_" + std::to_string(rd() % 1000000);
            db->Execute("CREATE SCHEMA " + schema_);
            // The search path belongs to this connection: NODES without a prefix means the test's
            // own schema here, but not on another connection.
            db->Execute("SET search_path TO " + schema_);
            kind = fields::kLinkWithParameters;
        }
        Open();
        source = AddSource(u"Plant", kind, db);
    }
    // Releases the source before dropping the schema with all its tables. Both guards matter after
    // a failed SetUp, when db may still be null. An error from the drop is ignored and does not
    // fail the test.
    void TearDown() override {
        source = nullptr;
        if (!schema_.empty() && db) {
            try {
                db->Execute("DROP SCHEMA " + schema_ + " CASCADE");
            } catch (const data::Error&) {
            }
        }
    }
    bool Postgres() const { return GetParam() == data::Backend::Postgres; }
    const char* Whole() const { return Postgres() ? "integer" : "INTEGER"; }

    // NODES(id, name, sector) with n rows: ids 1..n, names "n<id>", sector "A" for odd ids.
    void MakeNodes(int n) {
        db->Execute(std::string("CREATE TABLE NODES (id ") + Whole() +
                    " PRIMARY KEY, name TEXT, sector TEXT)");
        // One statement for all rows: the values are the test's own numbers.
        std::string insert = "INSERT INTO NODES (id, name, sector) VALUES ";
        // For n = 3 the rows are (1, 'n1', 'A'), (2, 'n2', 'B') and (3, 'n3', 'A').
        for (int i = 1; i <= n; ++i) {
            const std::string id = std::to_string(i);
            insert +=
                (i > 1 ? ", (" : "(") + id + ", 'n" + id + "', '" + (i % 2 ? "A" : "B") + "')";
        }
        // With n = 0 the table stays empty; an INSERT without rows would be a syntax error.
        if (n > 0) db->Execute(insert);
    }
    // The table name goes into the statement as it stands, so pass a plain identifier. The count
    // is the only cell of the only row.
    std::int64_t CountOf(const std::string& table) {
        data::Snapshot s;
        db->Select("SELECT count(*) FROM " + table, {}, s);
        return s.Cell(0, 0).i;
    }

    // Shared with the source "Plant", so rows written through it are the ones the model reads.
    std::shared_ptr<data::Connection> db;
    std::int32_t kind = 0;
    com::Ptr<cvo::ICvDataSource> source;

  private:
    // Empty for SQLite and until the PostgreSQL branch has chosen a name; TearDown drops nothing
    // while it is empty.
    std::string schema_;
};

// Serves as the suffix of a parameterized test's name, where only letters, digits and underscores
// are allowed.
inline std::string BackendName(const ::testing::TestParamInfo<data::Backend>& info) {
    return info.param == data::Backend::Sqlite ? "Sqlite" : "Postgres";
}

} // namespace vesk::designer::data_testing
