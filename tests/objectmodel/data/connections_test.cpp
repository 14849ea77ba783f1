/*
 * Feeds ReadConnections session lines of the form "number = name, file, kind" and checks the
 * entries it leaves in the DataSourceTable singleton: the file name kept, the kind, and whether a
 * connection is held. DataSourceTest supplies the folder with net.udl, the connection string and
 * the trace recorder, and its tests run once per back end. Dialogs are answered by a ScriptedUi
 * whose answers are queued before the read, or by a function given to SetDataLinkPrompt, which has
 * to be put back afterwards. The table outlives a test, so it is cleared around each one; the last
 * test has no fixture and does this itself.
 */
#include "data/connections.h"
#include "data_source_fixture.h"
#include "platform/win/scripted_ui.h"

#include <fstream>

namespace vesk::objectmodel::testing {
namespace {

using Connections = DataSourceTest;

TEST_P(Connections, ReadsEachLineOnceAndOpensItsDataLink) {
    win::ScriptedUi ui;
    // Spaces around the fields are trimmed, so "Network " becomes Network. The misspelt kind is
    // still accepted, the lines with four and with two fields are skipped, and the second Network
    // does not replace the first.
    ReadConnections({u"0001 = Network , net , cvADOConnectionWithParameters",
                     u"0002 = Other, net, cvADOConectionMisspelt",
                     u"0003 = Four, net, cvADOConnectionWithParameters, extra", u"0004 = Two, net",
                     u"0005 = Network, elsewhere, cvDAOOdbcDirectConnection"},
                    Folder());
    auto& table = DataSourceTable::Instance();
    EXPECT_EQ(table.Keys(), (std::vector<std::u16string>{u"Network", u"Other"}));

    const DataSourceEntry* network = table.Find(u"Network");
    EXPECT_EQ(network->kind, kAdoWithParameters);
    EXPECT_FALSE(network->dao);
    ASSERT_TRUE(network->connection);
    // The relative name is opened from the session folder and kept relative, with its
    // extension added, so that the session file written back still finds it where it is copied.
    EXPECT_EQ(network->fileName, u"net.udl");
    // A kind word that is not recognised does not refuse the line; the source is opened as ADO
    // without parameters.
    EXPECT_EQ(table.Find(u"Other")->kind, kAdoWithoutParameters);
    // Nothing is asked or traced for the skipped lines either, so a malformed line goes by
    // silently.
    EXPECT_TRUE(ui.Calls().empty());
    EXPECT_TRUE(traces.Lines().empty());

    // A later session naming the source keeps the entry as it is.
    const data::Connection* open = network->connection.get();
    ReadConnections({u"0001 = Network, missing, cvDAOJetEngineDatabase"}, Folder());
    EXPECT_EQ(table.Find(u"Network")->connection.get(), open);
    EXPECT_EQ(table.Find(u"Network")->kind, kAdoWithParameters);
}

TEST_P(Connections, MissingFileAsksForAnotherAndCancelLeavesNoConnection) {
    win::ScriptedUi ui;
    // Answers are used in the order they are queued: for Found the message is confirmed and
    // net.udl is picked, for Lost the message is confirmed and the file dialog is cancelled.
    ui.AnswerMessageBox(win::IDOK);
    ui.AnswerFile(win::FileDialogResult{Folder() + u"/net.udl"});
    ui.AnswerMessageBox(win::IDOK);
    ui.AnswerFile(std::nullopt);
    ReadConnections({u"1 = Found, gone, cvADOConnectionWithoutParameters",
                     u"2 = Lost, gone.UDL, cvADOConnectionWithoutParameters"},
                    Folder());

    ASSERT_EQ(ui.Calls().size(), 4u);
    // The name "gone" is reported with .udl added, while "gone.UDL" below keeps its own spelling:
    // the ending counts as present whatever its case and is not doubled.
    EXPECT_EQ(ui.Calls()[0].text,
              u"File " + Folder() + u"/gone.udl not found during opening connection Found\n");
    EXPECT_EQ(ui.Calls()[1].caption, u"Data Link Files (*.udl)|*.udl|All Files (*.*)|*.*||");
    EXPECT_EQ(ui.Calls()[2].text,
              u"File " + Folder() + u"/gone.UDL not found during opening connection Lost\n");

    auto& table = DataSourceTable::Instance();
    EXPECT_TRUE(table.Find(u"Found")->connection);
    // The picked file replaces the name from the line and stays absolute, as the dialog returned
    // it.
    EXPECT_EQ(table.Find(u"Found")->fileName, Folder() + u"/net.udl");
    // A cancelled source keeps its entry in the table but holds no connection, so code using Find
    // has to check the connection as well as the entry.
    EXPECT_FALSE(table.Find(u"Lost")->connection);
    EXPECT_EQ(traces.Lines(), (std::vector<TraceLine>{{kTraceError, u"Invalid connection Lost"}}));
}

// A missing database is looked for among the files the back end opens: SQLite's first.
TEST_P(Connections, AMissingDatabaseIsLookedForAmongTheFilesTheBackEndOpens) {
    win::ScriptedUi ui;
    ui.AnswerMessageBox(win::IDOK);
    ui.AnswerFile(std::nullopt);
    ReadConnections({u"1 = Lost, gone.db, cvDAOJetEngineDatabase"}, Folder());
    ASSERT_EQ(ui.Calls().size(), 2u);
    // For a file dialog the recorded caption holds the filter string. Its first group is what the
    // dialog offers first, so only the start is compared.
    const std::u16string& filter = ui.Calls()[1].caption;
    EXPECT_TRUE(filter.starts_with(u"Database Files (*.db;*.sqlite;*.sqlite3;*.mdb)|*.db;"))
        << text::ToUtf8(filter);
    EXPECT_FALSE(DataSourceTable::Instance().Find(u"Lost")->connection);
}

TEST_P(Connections, BadDataLinkGoesToThePromptWhichMayComplete) {
    // The data link itself can be read; it is the database it names that is absent. The SQLite
    // file is not created by the attempt, because ReadConnections is expected to open existing
    // databases here.
    const std::string bad = GetParam() == Backend::Sqlite ? "sqlite:" + (dir / "none.db").string()
                                                          : connection + "&dbname=no_such_db";
    ASSERT_TRUE(data::WriteDataLink(dir / "bad.udl", bad));
    std::vector<std::string> asked;
    // The function captures locals by reference, so the previous prompt must be back in place
    // before the test returns.
    auto previous = SetDataLinkPrompt(
        [&](std::u16string_view, std::string_view stored, DataLinkPromptMode mode) {
            // A request in another mode is refused and not recorded, which leaves asked counting
            // the edit prompts alone. The first edit gets a working connection, the second is
            // refused.
            if (mode != DataLinkPromptMode::Edit) return std::optional<std::string>();
            asked.emplace_back(stored);
            if (asked.size() == 1) return std::optional<std::string>(connection);
            return std::optional<std::string>();
        });
    ReadConnections({u"1 = Fixed, bad, cvADOConnectionWithParameters",
                     u"2 = Refused, bad, cvADOConnectionWithParameters"},
                    Folder());
    SetDataLinkPrompt(previous);

    EXPECT_EQ(asked.size(), 2u);
    auto& table = DataSourceTable::Instance();
    EXPECT_TRUE(table.Find(u"Fixed")->connection);
    // The entry takes the connection string the prompt returned, not the one stored in bad.udl.
    EXPECT_EQ(table.Find(u"Fixed")->connectionString, connection);
    EXPECT_FALSE(table.Find(u"Refused")->connection);
    EXPECT_EQ(traces.Lines(),
              (std::vector<TraceLine>{{kTraceError, u"Invalid connection Refused"}}));
}

// A connection the dialog gave that still does not open is completed once
// more, for its required values only; a refusal then leaves it without connection.
TEST_P(Connections, TheDialogsConnectionIsCompletedOnceMore) {
    const std::string bad = GetParam() == Backend::Sqlite ? "sqlite:" + (dir / "none.db").string()
                                                          : connection + "&dbname=no_such_db";
    ASSERT_TRUE(data::WriteDataLink(dir / "bad.udl", bad));
    // Records one prompt. The defaulted comparison lets the whole sequence be checked as a vector,
    // order included.
    struct Asked {
        DataLinkPromptMode mode;
        std::string connection;
        bool operator==(const Asked&) const = default;
    };
    std::vector<Asked> asked;
    // Captured by reference, so the same prompt function accepts during the first read and refuses
    // during the second.
    bool complete = true;
    auto previous = SetDataLinkPrompt(
        [&](std::u16string_view, std::string_view stored, DataLinkPromptMode mode) {
            asked.push_back({mode, std::string(stored)});
            // The edit hands back the same unusable string, which forces the second attempt that
            // asks for the required values.
            if (mode == DataLinkPromptMode::Edit) return std::optional<std::string>(bad);
            return complete ? std::optional<std::string>(connection) : std::nullopt;
        });
    ReadConnections({u"1 = Completed, bad, cvADOConnectionWithParameters"}, Folder());
    complete = false;
    ReadConnections({u"2 = Refused, bad, cvADOConnectionWithParameters"}, Folder());
    SetDataLinkPrompt(previous);

    // The prompts one source causes: an edit of the string from the file, then a completion of the
    // string the edit returned. Both strings are bad here, so the two differ only in mode.
    const Asked round[] = {{DataLinkPromptMode::Edit, bad},
                           {DataLinkPromptMode::CompleteRequired, bad}};
    // Two sources give two rounds, four prompts in all. A third attempt for a source would
    // lengthen the list and fail here.
    EXPECT_EQ(asked, (std::vector<Asked>{round[0], round[1], round[0], round[1]}));
    auto& table = DataSourceTable::Instance();
    EXPECT_TRUE(table.Find(u"Completed")->connection);
    EXPECT_EQ(table.Find(u"Completed")->connectionString, connection);
    EXPECT_FALSE(table.Find(u"Refused")->connection);
}

TEST_P(Connections, SavingWritesTheConnectionAndKeepsAFileThatNeverOpened) {
    win::ScriptedUi ui;
    ReadConnections({u"1 = Network, net, cvADOConnectionWithParameters"}, Folder());
    const auto sources = SessionDataSources();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(SaveDataLink(sources[0], Folder() + u"/copy.udl"));
    // Both files are read back and compared as connections, so the check does not depend on the
    // layout of the file.
    EXPECT_EQ(data::ReadDataLink(dir / "copy.udl"), data::ReadDataLink(dir / "net.udl"));

    // A source whose connection failed must not blank the file the user still has.
    { std::ofstream(dir / "keep.udl") << "[oledb]\n; comment\nsqlite:other.db\n"; }
    // This entry has a name but neither a connection nor a connection string, so there is nothing
    // it could write into the file.
    DataSourceEntry failed;
    failed.name = u"Failed";
    DataSourceTable::Instance().Insert(u"Failed", failed);
    // The save reports success although the entry has nothing to store, and the link already in
    // keep.udl can still be read afterwards.
    EXPECT_TRUE(
        SaveDataLink({u"Failed", u"keep.udl", kAdoWithParameters}, Folder() + u"/keep.udl"));
    EXPECT_TRUE(data::ReadDataLink(dir / "keep.udl").has_value());
}

// All lines name the same data link. With a connection for each source, this number would open 500
// sessions on a PostgreSQL server; sharing needs one.
TEST_P(Connections, SourcesOfOneDatabaseShareOneConnectionWhileAnyHoldsIt) {
    constexpr int kSources = 500;
    std::vector<std::u16string> lines;
    for (int i = 0; i < kSources; ++i) {
        const std::u16string n = text::FromUtf8(std::to_string(i));
        // For i = 7 the line is "7 = S7, net, cvADOConnectionWithParameters": the names differ, so
        // none is skipped as a repeat.
        lines.push_back(n + u" = S" + n + u", net, cvADOConnectionWithParameters");
    }
    ReadConnections(lines, Folder());
    auto& table = DataSourceTable::Instance();
    ASSERT_EQ(table.Keys().size(), std::size_t{kSources});
    std::shared_ptr<data::Connection> first = table.Find(u"S0")->connection;
    ASSERT_TRUE(first);
    for (const auto& key : table.Keys())
        EXPECT_EQ(table.Find(key)->connection, first) << text::ToUtf8(key);

    // The database closes with the last source holding it; a later session opens it again.
    const std::weak_ptr<data::Connection> held = first;
    first.reset();
    table.Clear();
    EXPECT_TRUE(held.expired());
    ReadConnections({u"1 = Again, net, cvADOConnectionWithParameters"}, Folder());
    EXPECT_TRUE(table.Find(u"Again")->connection);
}

// A data link is opened by the name its line gives, wherever that leads: an absolute name
// inside the session's folder or outside it, or one that climbs out of it (only a save keeps
// away from such a file).
TEST_P(Connections, ADataLinkIsOpenedByTheNameGivenInsideTheFolderOrNot) {
    win::ScriptedUi ui;
    const std::filesystem::path outside = dir / "outside";
    std::filesystem::create_directories(dir / "session");
    std::filesystem::create_directories(outside);
    ASSERT_TRUE(data::WriteDataLink(outside / "far.udl", connection));
    ASSERT_TRUE(data::WriteDataLink(dir / "session" / "near.udl", connection));
    // The session folder lies one level below the test's folder, so "../net" leads to the net.udl
    // written by the fixture and "../outside/far" to a sibling folder.
    const std::u16string session = Folder() + u"/session";
    // The kept name differs from the given one by the added extension alone. A relative name stays
    // relative, and an absolute one stays absolute even where it points inside the session folder.
    const struct {
        std::u16string line;
        std::u16string kept; // the file name the source keeps
    } cases[] = {
        {u"0001 = Up, ../outside/far, cvADOConnectionWithParameters", u"../outside/far.udl"},
        {u"0002 = Absolute, " + Folder() + u"/outside/far.udl, cvADOConnectionWithoutParameters",
         Folder() + u"/outside/far.udl"},
        {u"0003 = Inside, " + session + u"/near, cvADOConnectionWithParameters",
         session + u"/near.udl"},
        {u"0004 = Relative, ../net, cvADOConnectionWithParameters", u"../net.udl"},
    };
    std::vector<std::u16string> lines;
    for (const auto& c : cases)
        lines.push_back(c.line);
    ReadConnections(lines, session);
    auto& table = DataSourceTable::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(text::ToUtf8(c.line));
        // The prefix "0001 = " is seven characters long, and the name runs from there to the first
        // comma. In "0001 = Up, ..." the comma is at 9, so two characters are taken. A new case
        // needs a four-digit number for this to hold.
        const std::u16string name = c.line.substr(7, c.line.find(u',') - 7);
        const DataSourceEntry* entry = table.Find(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->fileName, c.kept);
        EXPECT_TRUE(entry->connection);
    }
    EXPECT_TRUE(ui.Calls().empty());
    EXPECT_TRUE(traces.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, Connections,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

TEST(DatabaseConnections, AFileNameWithoutDotGetsItsExtension) {
    const auto dir = vesk::testing::MakeTempDir("vesk_cvo_mdb");
    {
        data::Options options;
        options.create = true;
        // The create option makes the database files, and the returned connections are dropped at
        // once. The later read then finds the files by name and opens them itself.
        data::Connection::Open("sqlite:" + (dir / "plant.mdb").string(), options);
        data::Connection::Open("sqlite:" + (dir / "plant.v2").string(), options);
    }
    // Sources left by an earlier test would otherwise be kept under their names and hide what
    // these lines give.
    DataSourceTable::Instance().Clear();
    const auto folder = text::FromUtf8(dir.string());
    // "plant" has no dot and becomes plant.mdb, while "plant.v2" is taken as complete and does not
    // become plant.v2.mdb. The second line also shows that the case of the kind word does not
    // matter.
    ReadConnections({u"1 = Plant, plant, cvDAOJetEngineDatabase",
                     u"2 = Dotted, plant.v2, cvdaojetenginedatabase",
                     u"3 = Direct, plant, cvDAOOdbcDirectConnection"},
                    folder);
    auto& table = DataSourceTable::Instance();
    EXPECT_EQ(table.Find(u"Plant")->fileName, u"plant.mdb");
    EXPECT_TRUE(table.Find(u"Plant")->connection);
    EXPECT_TRUE(table.Find(u"Plant")->dao);
    EXPECT_EQ(table.Find(u"Dotted")->fileName, u"plant.v2");
    EXPECT_TRUE(table.Find(u"Dotted")->connection);
    // A direct connection is supplied by a host, never opened from the session file.
    EXPECT_FALSE(table.Find(u"Direct")->connection);
    // Clearing the table lets go of its connections before their files are removed.
    DataSourceTable::Instance().Clear();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::objectmodel::testing
