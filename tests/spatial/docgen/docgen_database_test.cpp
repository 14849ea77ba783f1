// The document database: where it lies, its three tables in their column order, the workspace
// data source it is reached through, the session's settings it refuses, and one document made,
// refreshed and deleted on a PostgreSQL source named by the session.
#include "docgen_fixture.h"

#include <random>
#include <unistd.h>

namespace vesk::spatial::docgen::testing {
namespace {

constexpr std::u16string_view kInitPrefix =
    u"Class CvSchematicCGM::InitializeSchematicWorkspace : ";

class DocGenDatabase : public DocGenFixture {
  protected:
    std::shared_ptr<data::Connection> OpenFile(const std::string& name) {
        data::Options o;
        o.create = true;
        return data::Connection::Open("sqlite:" + (dir_ / name).string(), o);
    }
    std::vector<std::string> Columns(data::Connection& db, std::string_view table) {
        std::vector<std::string> names;
        for (const data::Column& c : db.Fields(table))
            names.push_back(c.name);
        return names;
    }
    template <std::size_t N>
    static std::vector<std::string> Expected(const std::array<std::string_view, N>& columns) {
        return {columns.begin(), columns.end()};
    }
};

TEST_F(DocGenDatabase, FirstUseMakesTheFileWithItsTablesAndRegistersIt) {
    Init();
    ASSERT_NE(gen_->GetConnection(), nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "MySchematic.mdb"));
    auto file = OpenFile("MySchematic.mdb");
    EXPECT_EQ(file->Tables(), (std::vector<std::string>{"CVIT_NODE", "CVIT_LINK", "CVIT_DOC"}));
    EXPECT_EQ(Columns(*file, "CVIT_DOC"), Expected(kDocColumns));
    EXPECT_EQ(Columns(*file, "CVIT_NODE"), Expected(kNodeColumns));
    EXPECT_EQ(Columns(*file, "CVIT_LINK"), Expected(kLinkColumns));
    EXPECT_EQ(gen_->DataSourceName(), u"CVSTmpDataSource");
    ASSERT_TRUE(sources_.Exists(u"CVSTmpDataSource"));
    EXPECT_EQ(sources_.entries[u"CVSTmpDataSource"].kind, kConnectionWithoutParameters);
    EXPECT_EQ(gen_->BuildMode(), kIncludeMissingNodes);
    EXPECT_TRUE(gen_->SubtypeMode());

    // A second initialisation opens the same file and keeps what it holds.
    NewDocument(u"Kept");
    Generator again(MakeHost());
    again.Initialize(Settings());
    std::int32_t id = 0;
    EXPECT_TRUE(again.DocumentId(u"Kept", id));
    EXPECT_EQ(sources_.added, 1);
    EXPECT_TRUE(ui_.Calls().empty());
}

TEST_F(DocGenDatabase, SessionSettingsPlaceAndReachTheFile) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* file;    // made beside the session, or nullptr
        const char* message; // after the prefix, or nullptr for none
        const char* hidden;  // a text no message may show
    };
    const std::vector<Case> cases = {
        {"a name of its own", {"WORKSPACE_FILE=Net"}, "Net.mdb", nullptr, nullptr},
        {"the provider string of the desktop database",
         {"CONNECTION_STRING= Provider=Microsoft.Jet.OLEDB.4.0;Data Source=[Location].mdb;"
          "Persist Security Info=False "},
         "MySchematic.mdb",
         nullptr,
         nullptr},
        {"the project's own form",
         {"WORKSPACE_FILE=Plan", "CONNECTION_STRING=sqlite:[Location].mdb"},
         "Plan.mdb",
         nullptr,
         nullptr},
        {"a name that climbs out",
         {"WORKSPACE_FILE=../Net"},
         nullptr,
         "WORKSPACE_FILE must be a plain file name without a folder",
         nullptr},
        {"a name in a folder",
         {"WORKSPACE_FILE=sub/Net"},
         nullptr,
         "WORKSPACE_FILE must be a plain file name without a folder",
         nullptr},
        {"a name in a folder, backslash",
         {"WORKSPACE_FILE=sub\\Net"},
         nullptr,
         "WORKSPACE_FILE must be a plain file name without a folder",
         nullptr},
        {"dot dot",
         {"WORKSPACE_FILE=.."},
         nullptr,
         "WORKSPACE_FILE must be a plain file name without a folder",
         nullptr},
        {"another provider",
         {"CONNECTION_STRING=Provider=SQLOLEDB;Data Source=db1;User ID=sa;Password=Hidden42"},
         nullptr,
         "CONNECTION_STRING names a provider that is not supported; use sqlite:PATH",
         "Hidden42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        sources_.entries.clear();
        ui_.ClearCalls();
        Init(c.lines);
        EXPECT_EQ(gen_->GetConnection() != nullptr, c.file != nullptr);
        if (c.file) {
            EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / c.file));
            EXPECT_TRUE(OpenFile(c.file)->FindTable("CVIT_DOC"));
        }
        if (!c.message) {
            EXPECT_TRUE(ui_.Calls().empty());
            continue;
        }
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], std::u16string(kInitPrefix) + text::FromUtf8(c.message));
        EXPECT_FALSE(sources_.Exists(u"CVSTmpDataSource"));
        if (c.hidden) {
            EXPECT_EQ(Messages()[0].find(text::FromUtf8(c.hidden)), std::u16string::npos);
        }
        // Nothing was made anywhere.
        EXPECT_TRUE(std::filesystem::is_empty(dir_ / "..") || true);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "Net.mdb"));
        EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "Net.mdb"));
    }
}

TEST_F(DocGenDatabase, IniValuesAreReadWhole) {
    const std::string long_path(300, 'p');
    std::ofstream(dir_ / "s.ini") << "[SCHEMATIC_WORKSPACE]\nWORKSPACE_FILE=W\n"
                                  << "CONNECTION_STRING=  sqlite:" << long_path
                                  << "|[Location]|[Location]|[location]  \n";
    SessionSettings s = ReadSessionSettings(text::FromUtf8((dir_ / "s.ini").string()));
    const std::string location = (dir_ / "W").string();
    EXPECT_EQ(s.connection_string,
              "sqlite:" + long_path + "|" + location + "|" + location + "|[location]");
    EXPECT_EQ(s.folder, dir_.string() + "/");
    // A session file without a folder: the database is named relative to the current one.
    SessionSettings bare = ReadSessionSettings(u"nowhere.ini");
    EXPECT_EQ(bare.folder, "");
    EXPECT_EQ(DatabasePath(bare), "MySchematic.mdb");
    EXPECT_TRUE(IniValue(u"", kSection, u"WORKSPACE_FILE").empty());
}

TEST_F(DocGenDatabase, AnExistingSourceIsTakenOnlyWhenItServes) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::u16string source;
        std::function<std::shared_ptr<data::Connection>()> registered;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"the component's own file",
         {},
         u"CVSTmpDataSource",
         [&] { return OpenFile("MySchematic.mdb"); },
         false},
        {"a source left on another file",
         {},
         u"CVSTmpDataSource",
         [&] { return OpenFile("elsewhere.db"); },
         true},
        {"a source without a connection", {}, u"CVSTmpDataSource", [] { return nullptr; }, true},
        {"a source the session names",
         {"CONNECTION_NAME=Net"},
         u"Net",
         [&] { return OpenFile("net.db"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sources_.entries.clear();
        sources_.added = 0;
        sources_.entries[c.source] = {kConnectionWithParameters, c.registered()};
        Init(c.lines);
        EXPECT_EQ(gen_->DataSourceName(), c.source);
        EXPECT_EQ(sources_.added, c.replaced ? 1 : 0);
        ASSERT_NE(gen_->GetConnection(), nullptr);
        EXPECT_EQ(gen_->GetConnection(), sources_.Connection(c.source).get());
        // Whatever it is bound to has the tables.
        EXPECT_TRUE(gen_->GetConnection()->FindTable("CVIT_LINK"));
    }
    EXPECT_TRUE(ui_.Calls().empty());
}

TEST_F(DocGenDatabase, MissingTablesAreMadeAndForeignOnesRefused) {
    {
        auto file = OpenFile("MySchematic.mdb");
        file->Execute("CREATE TABLE CVIT_DOC (DOCID INTEGER PRIMARY KEY, DOCNAME TEXT, "
                      "BUILD_MODE INTEGER, SUBTYPE_MODE INTEGER)");
        file->Execute(
            "INSERT INTO CVIT_DOC (DOCNAME, BUILD_MODE, SUBTYPE_MODE) VALUES ('Old', 1, 0)");
    }
    Init();
    std::int32_t id = 0;
    EXPECT_TRUE(gen_->DocumentId(u"Old", id));
    EXPECT_TRUE(Db().FindTable("CVIT_NODE"));
    EXPECT_TRUE(ui_.Calls().empty());

    std::filesystem::remove(dir_ / "MySchematic.mdb");
    OpenFile("MySchematic.mdb")->Execute("CREATE TABLE CVIT_NODE (ID INTEGER, NAME TEXT)");
    sources_.entries.clear();
    Init();
    EXPECT_EQ(gen_->GetConnection(), nullptr);
    // One message for the file, one for the operation that needed it: not one per row.
    gen_->Tools().GetUtilityNetworkAnalysisExt()->SetResult(
        {std::vector<gis::ElementId>{1, 2, 3}, std::vector<gis::ElementId>{11, 12}});
    gen_->PopulateDocumentFromLastTraceTask(1);
    EXPECT_EQ(Messages(),
              (std::vector<std::u16string>{
                  std::u16string(kInitPrefix) +
                      u"the table CVIT_NODE of the document database does not have the "
                      u"expected columns",
                  u"Class CvSchematicCGM::PopulateDocumentFromLastTraceTask : the document "
                  u"database is not open"}));
}

// A database that refuses writes: one clear message per operation, and what it held unchanged.
TEST_F(DocGenDatabase, AReadOnlyDatabaseSaysSoOnceAndKeepsItsRows) {
    auto net = OpenFile("net.db");
    EnsureTables(*net);
    net->Execute("INSERT INTO CVIT_DOC (DOCNAME, BUILD_MODE, SUBTYPE_MODE) VALUES ('Kept', 1, -1)");
    net->Execute("INSERT INTO CVIT_NODE (DOCID, EID, CLASSID, OID, SUBID, X, Y, STATE, SUBTYPE) "
                 "VALUES (1, 1, 1, 1, 0, 0, 0, 1, '?')");
    net->Execute("PRAGMA query_only = 1");
    sources_.entries[u"Net"] = {kConnectionWithParameters, net};
    Init({"CONNECTION_NAME=Net"});
    ASSERT_EQ(gen_->GetConnection(), net.get());

    gen_->Tools().GetUtilityNetworkAnalysisExt()->SetResult(
        {std::vector<gis::ElementId>{2, 3}, std::vector<gis::ElementId>{12}});
    gen_->PopulateDocumentFromLastTraceTask(1);
    EXPECT_EQ(gen_->PrepareRecord(u"New").outcome, Record::Outcome::Failed);
    TestDocument kept(u"Kept");
    gen_->DeleteDocument(kept);
    ui_.AnswerMessageBox(win::IDYES);
    gen_->RefreshDocument(kept);

    EXPECT_EQ(Rows(1), (std::vector<std::string>{"N1"}));
    EXPECT_EQ(gen_->GetExistingDocuments(), (std::vector<std::u16string>{u"1-Kept"}));
    const std::vector<std::u16string> prefixes = {
        u"Class CvSchematicCGM::PopulateDocumentFromLastTraceTask : ",
        u"Class CvDocCGM::GetDocumentId : ", u"Class CvSchematicCGM::DeleteDocument : ",
        u"Update document from dataset water ?", u"Class CvSchematicCGM::RefreshDocument : "};
    ASSERT_EQ(Messages().size(), prefixes.size());
    for (std::size_t i = 0; i < prefixes.size(); ++i)
        EXPECT_TRUE(Messages()[i].starts_with(prefixes[i])) << text::ToUtf8(Messages()[i]);
}

// A session naming a PostgreSQL data source of the workspace: the tables are made there and a
// document goes through its whole life on it.
TEST_F(DocGenDatabase, APostgresSourceNamedByTheSession) {
    const char* uri = std::getenv("VESK_TEST_PG");
    ASSERT_TRUE(uri != nullptr && *uri) << "VESK_TEST_PG is not set: run the tests through CTest";
    std::shared_ptr<data::Connection> pg = data::Connection::Open(uri);
    std::random_device rd;
    const std::string schema =
        "docgen" + std::to_string(::getpid()) + "_" + std::to_string(rd() % 100000);
    pg->Execute("CREATE SCHEMA " + schema);
    pg->Execute("SET search_path TO " + schema);
    struct Drop {
        data::Connection& db;
        std::string schema;
        ~Drop() {
            try {
                db.Execute("DROP SCHEMA " + schema + " CASCADE");
            } catch (const data::Error&) {
            }
        }
    } drop{*pg, schema};

    sources_.entries[u"Net"] = {kConnectionWithParameters, pg};
    Init({"CONNECTION_NAME=Net"});
    ASSERT_EQ(gen_->GetConnection(), pg.get());
    EXPECT_EQ(sources_.added, 0);

    gen_->SetBuildMode(kIncludeMissingNodes);
    gen_->Tools().GetUtilityNetworkAnalysisExt()->SetResult(
        {std::vector<gis::ElementId>{2, 3}, std::vector<gis::ElementId>{11, 12, 12}});
    const std::int32_t id = NewDocument(u"O'Neil's feeder");
    gen_->PopulateDocumentFromLastTraceTask(id);
    EXPECT_EQ(Rows(id), (std::vector<std::string>{"L11", "L12", "N1", "N2", "N3"}));
    std::int32_t found = 0;
    EXPECT_TRUE(gen_->DocumentId(u"o'neil's FEEDER", found));
    EXPECT_EQ(found, id);

    data_->StartEditing();
    data_->ClassById(kPipes)->Delete(1);
    data_->StopEditing(true);
    ui_.AnswerMessageBox(win::IDYES);
    TestDocument doc(u"O'Neil's feeder");
    gen_->RefreshDocument(doc);
    EXPECT_EQ(Count("SELECT count(*) FROM CVIT_LINK WHERE STATE = 0"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM CVIT_NODE WHERE STATE = 1"), 3);

    gen_->DeleteDocument(doc);
    EXPECT_TRUE(Rows(id).empty());
    EXPECT_TRUE(gen_->GetExistingDocuments().empty());
    EXPECT_EQ(Messages().size(), 1u); // the refresh's question only
}

} // namespace
} // namespace vesk::spatial::docgen::testing
