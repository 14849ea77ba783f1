// The data source dialog without widgets, over a session whose folder holds a database file
// and a data-link file.
#include "data_fixture.h"
#include "designer/query/data_source_dialog.h"
#include "platform/data/data_link.h"

#include <deque>
#include <gmock/gmock.h>

namespace vesk::designer::data_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace q = query;

// Stands in for the user and the surroundings of the dialog. Answers come from fields a test sets
// beforehand and stay in force until changed; messages, questions and prompts are recorded in
// order.
class DialogHost : public q::DataSourceDialogHost {
  public:
    panel::Application& App() override { return app; }
    com::Ptr<cvo::ICvWorkspace> Workspace() override { return workspace; }
    void Message(std::u16string_view text) override { messages.emplace_back(text); }
    bool Confirm(std::u16string_view text) override {
        questions.emplace_back(text);
        return answer;
    }
    // The flag is ignored and the same path is answered for either kind of file, so a test must
    // set one that suits the chosen kind.
    std::optional<std::u16string> BrowseFile(bool) override { return browsed; }
    std::optional<std::string> PromptConnection(std::string_view current) override {
        // Keeps the text the dialog offers as a starting point, so that a test can check it.
        prompted.emplace_back(current);
        return prompt;
    }
    void RefreshTree() override { ++refreshed; }
    void SelectInTree(std::u16string_view name) override { selected = name; }

    panel::OpenApplication app;
    com::Ptr<cvo::ICvWorkspace> workspace;
    std::vector<std::u16string> messages, questions;
    bool answer = true;
    std::optional<std::u16string> browsed;
    std::vector<std::string> prompted;
    std::optional<std::string> prompt;
    int refreshed = 0;
    std::u16string selected;
};

class DataSourceDialogTest : public SessionTest {
  protected:
    // The session is opened before the host gets the workspace, and the dialog comes last because
    // it works through the host.
    void SetUp() override {
        Open();
        data::Options create;
        create.create = true;
        // The connection is a temporary that ends with this statement; what remains is a database
        // file with an empty NODES table for the link and the dialog to open.
        data::Connection::Open("sqlite:" + (dir_ / "plant.db").string(), create)
            ->Execute("CREATE TABLE NODES (id INTEGER)");
        data::WriteDataLink(dir_ / "plant.udl", "sqlite:" + (dir_ / "plant.db").string());
        host.workspace = workspace_;
        dialog = std::make_unique<q::DataSourceDialog>(host);
    }
    std::int32_t KindOf(cvo::ICvDataSource* s) {
        // No kind used here is -1, so an answer that was never filled in stands out.
        std::int32_t kind = -1;
        Check(s->GetType(&kind), "Type");
        return kind;
    }
    std::u16string FileOf(cvo::ICvDataSource* s) {
        std::u16string file;
        Check(s->GetFileName(&file), "FileName");
        return file;
    }
    // A new dialog, named, with a data-link file opened.
    void NewLink(std::u16string_view name) {
        // A null source makes the dialog create rather than edit. Pressing OK is left to the
        // caller, who may change more choices first.
        dialog->SetDataSource(nullptr);
        dialog->Show();
        dialog->NameChanged(name);
        host.browsed = Path("plant.udl");
        dialog->Browse();
    }

    // Declared before the dialog, so it outlives the dialog that uses it.
    DialogHost host;
    std::unique_ptr<q::DataSourceDialog> dialog;
};

// OK depends on two things together: a name that is not blank, and either an open connection or a
// typed database path.
TEST_F(DataSourceDialogTest, ANewDialogNeedsANameAndAnOpenConnection) {
    dialog->Show();
    EXPECT_EQ(dialog->Caption(), u"New Data Source");
    EXPECT_FALSE(dialog->Dao());
    EXPECT_TRUE(dialog->AutoOpen());
    EXPECT_FALSE(dialog->Parameterized());
    EXPECT_FALSE(dialog->OkEnabled());
    EXPECT_FALSE(dialog->ConnectionStringEnabled());
    EXPECT_EQ(dialog->FileLabel(), u"Udl File");
    dialog->NameChanged(u"Plant");
    EXPECT_FALSE(dialog->OkEnabled());
    host.browsed = Path("plant.udl");
    dialog->Browse();
    EXPECT_TRUE(dialog->OkEnabled());
    // Spaces alone count as no name, even though the connection is still open.
    dialog->NameChanged(u"   ");
    EXPECT_FALSE(dialog->OkEnabled());
    // A typed database path enables OK for a name; one that does not open is reported by OK.
    dialog->NameChanged(u"Files");
    dialog->ChooseDao();
    EXPECT_FALSE(dialog->OkEnabled());
    // Typing a path only enables OK; the file is tried when OK is pressed. After the failure the
    // path is cleared, which disables OK again, and no source was added.
    dialog->FileChanged(text::FromUtf8((dir_ / "missing.db").string()));
    EXPECT_TRUE(dialog->OkEnabled());
    EXPECT_FALSE(dialog->Ok());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_THAT(Utf8(host.messages[0]), HasSubstr("missing.db"));
    EXPECT_EQ(dialog->File(), u"");
    EXPECT_FALSE(dialog->OkEnabled());
    EXPECT_EQ(Source(u"Files"), nullptr);
}

TEST_F(DataSourceDialogTest, CreatingWritesTheKindAndTheFileNameTheChoicesGive) {
    struct Case {
        bool dao, parameterized, autoOpen;
        std::int32_t kind;
        std::u16string file; // "<db>": the database path
    };
    // A link gets kind 2 when parameterized and 3 otherwise; a database file gets 0. The file name
    // is kept only with automatic opening: a link takes the source's name, a database file the
    // typed path. Without it the name is empty.
    const Case cases[] = {
        {false, true, true, 2, u"Link2"}, {false, false, true, 3, u"Link3"},
        {false, true, false, 2, u""},     {true, false, true, 0, u"<db>"},
        {true, false, false, 0, u""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Link cases use the expected file as the source's name, since the two must be equal; the
        // one without a file is called Temp. The database cases become File0 and File1.
        const std::u16string name = c.dao            ? u"File" + text::FromUtf8(std::to_string(n++))
                                    : c.file.empty() ? u"Temp"
                                                     : c.file;
        SCOPED_TRACE(Utf8(name));
        dialog->SetDataSource(nullptr);
        dialog->Show();
        // The surrounding spaces must be trimmed, which the comparison of the handed name with the
        // plain one checks.
        dialog->NameChanged(u"  " + name + u" ");
        if (c.dao) {
            dialog->ChooseDao();
            dialog->FileChanged(u"plant.db"); // relative: from the session's folder
        } else {
            host.browsed = Path("plant.udl");
            dialog->Browse();
        }
        dialog->SetParameterized(c.parameterized);
        dialog->SetAutoOpen(c.autoOpen);
        // Cleared in each round, so that Modified below speaks for this OK alone.
        host.app.SetModified(false);
        ASSERT_TRUE(dialog->Ok());
        auto made = Source(name);
        ASSERT_TRUE(made);
        std::u16string handed;
        Check(dialog->DataSource()->GetName(&handed), "Name");
        EXPECT_EQ(handed, name);
        EXPECT_EQ(KindOf(made.Get()), c.kind);
        // A relative path is stored as it was typed, not turned into a full one.
        EXPECT_EQ(FileOf(made.Get()), c.file == u"<db>" ? u"plant.db" : c.file);
        EXPECT_TRUE(fields::ConnectionOf(made.Get()));
        EXPECT_TRUE(host.app.Modified());
    }
    EXPECT_THAT(host.messages, IsEmpty());
    // One refresh of the tree for each of the five cases.
    EXPECT_EQ(host.refreshed, 5);
}

TEST_F(DataSourceDialogTest, ACommaIsRefusedAndAnExistingNameAsksFirst) {
    NewLink(u"A,B");
    EXPECT_FALSE(dialog->Ok());
    EXPECT_THAT(host.messages, ElementsAre(u"The character , is forbidden"));
    // A creation the model refuses creates nothing and does not mark the model.
    NewLink(u"A:B");
    EXPECT_FALSE(dialog->Ok());
    // One message for the comma and one for the name the model refused.
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_FALSE(host.app.Modified());

    NewLink(u"Plant");
    ASSERT_TRUE(dialog->Ok());
    host.app.SetModified(false);
    // The first Plant is a link of kind 3. The second attempt is a database file of kind 0, so the
    // kind tells whether the overwrite took place.
    NewLink(u"Plant");
    dialog->ChooseDao();
    dialog->FileChanged(u"plant.db");
    host.answer = false;
    EXPECT_FALSE(dialog->Ok());
    EXPECT_THAT(host.questions,
                ElementsAre(u"Data source already exist !\rDo you want to overwrite it?"));
    EXPECT_EQ(KindOf(Source(u"Plant").Get()), 3);
    // Nothing was created or changed, but the OK reached the creation: the model is marked.
    EXPECT_TRUE(host.app.Modified());
    host.app.SetModified(false);
    // Everything typed is still in the dialog; only the answer to the question differs from the
    // refused attempt.
    host.answer = true;
    ASSERT_TRUE(dialog->Ok());
    EXPECT_EQ(KindOf(Source(u"Plant").Get()), 0);
    EXPECT_EQ(FileOf(Source(u"Plant").Get()), u"plant.db");
    EXPECT_TRUE(host.app.Modified());
}

TEST_F(DataSourceDialogTest, EditingChangesOnlyWhatDiffersAndARefusedNameChangesNothing) {
    NewLink(u"Plant");
    ASSERT_TRUE(dialog->Ok());
    NewLink(u"Other");
    ASSERT_TRUE(dialog->Ok());

    host.app.SetModified(false);
    // OK without a change succeeds and leaves the model unmarked, yet the source is still selected
    // in the tree.
    dialog->SetDataSource(Source(u"Plant"));
    dialog->SetSelectInTree(true);
    dialog->Show();
    EXPECT_EQ(dialog->Caption(), u"Edit Data Source");
    EXPECT_EQ(dialog->Name(), u"Plant");
    EXPECT_TRUE(dialog->OkEnabled());
    EXPECT_TRUE(dialog->ConnectionStringEnabled());
    ASSERT_TRUE(dialog->Ok());
    EXPECT_FALSE(host.app.Modified());
    EXPECT_EQ(host.selected, u"Plant");

    dialog->SetDataSource(Source(u"Plant"));
    dialog->Show();
    // Two changes at once, one of them a name already taken. The refusal must hold back the other
    // as well, so the file name still reads Plant.
    dialog->NameChanged(u"Other");
    dialog->SetAutoOpen(false);
    EXPECT_FALSE(dialog->Ok());
    EXPECT_THAT(host.messages, ElementsAre(u"Data source name already used"));
    EXPECT_EQ(FileOf(Source(u"Plant").Get()), u"Plant");

    // The same dialog goes on after the refusal: the rename and the pending choice of no automatic
    // opening are now applied together, which empties the file name.
    dialog->NameChanged(u"Renamed");
    ASSERT_TRUE(dialog->Ok());
    EXPECT_EQ(Source(u"Plant"), nullptr);
    EXPECT_EQ(FileOf(Source(u"Renamed").Get()), u"");
    EXPECT_TRUE(host.app.Modified());
}

TEST_F(DataSourceDialogTest, AFailedConnectionEditKeepsWhatWasOpen) {
    dialog->Show();
    dialog->NameChanged(u"Files");
    dialog->ChooseDao();
    host.browsed = Path("plant.db");
    dialog->Browse();
    ASSERT_TRUE(dialog->OkEnabled());
    dialog->ChooseLink();
    // The folder does not exist, so SQLite cannot open or create the file. EditConnection tries
    // the connection at once, and the failure is reported there rather than by OK.
    host.prompt = "sqlite:no/such/folder/x.db";
    dialog->EditConnection();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(dialog->OkEnabled());
    // The database file opened before is still there.
    dialog->ChooseDao();
    EXPECT_EQ(dialog->File(), Path("plant.db"));
    // Choosing a kind enables nothing; the database is still open for the next edit.
    EXPECT_FALSE(dialog->OkEnabled());
    // Giving the same name again makes the dialog work out anew whether OK is allowed.
    dialog->NameChanged(u"Files");
    EXPECT_TRUE(dialog->OkEnabled());
    ASSERT_TRUE(dialog->Ok());
    EXPECT_EQ(KindOf(Source(u"Files").Get()), 0);

    // The prompt starts from the open connection; a relative file is the session folder's.
    NewLink(u"Prompted");
    // A bare file name without the sqlite: prefix is accepted too. Finding the id column of NODES
    // below shows that it led to the database in the session's folder.
    host.prompt = "plant.db";
    dialog->EditConnection();
    EXPECT_THAT(host.prompted.back(), HasSubstr("plant.db"));
    EXPECT_TRUE(dialog->OkEnabled());
    ASSERT_TRUE(dialog->Ok());
    EXPECT_EQ(fields::DataSourceFields(u"NODES", Source(u"Prompted").Get()),
              std::vector<std::u16string>{u"id"});
}

TEST_F(DataSourceDialogTest, TheConnectionStringIsShownWithoutItsPassword) {
    const char* server = std::getenv("VESK_TEST_PG");
    ASSERT_NE(server, nullptr);
    dialog->Show();
    dialog->NameChanged(u"Server");
    // The password is joined with an ampersand, so the address in the variable must already have a
    // query part.
    host.prompt = std::string(server) + "&password=s3cret";
    dialog->EditConnection();
    ASSERT_TRUE(dialog->ConnectionStringEnabled()) << Utf8(host.messages.front());
    dialog->ShowConnectionString();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_THAT(Utf8(host.messages[0]), ::testing::Not(HasSubstr("s3cret")));
    // An empty message would pass the check for the missing password, so the text must also show
    // the address.
    EXPECT_THAT(Utf8(host.messages[0]), HasSubstr("postgresql://"));
}

TEST_F(DataSourceDialogTest, ASourceOfKindOneIsShownButNeverWritten) {
    // Kind 1 is added straight to the workspace. Such a source can be shown, but a changed name
    // must not enable OK, and calling Ok directly is refused too.
    AddSource(u"Direct", 1, data::Connection::Open("sqlite:" + (dir_ / "plant.db").string()));
    dialog->SetDataSource(Source(u"Direct"));
    dialog->Show();
    EXPECT_TRUE(dialog->ReadOnly());
    EXPECT_FALSE(dialog->OkEnabled());
    dialog->NameChanged(u"Changed");
    EXPECT_FALSE(dialog->OkEnabled());
    EXPECT_FALSE(dialog->Ok());
    EXPECT_TRUE(Source(u"Direct"));
}

TEST_F(DataSourceDialogTest, ALinkedSourceOpenedWithTheSessionIsSavedBesideIt) {
    // The source keeps this name, slash included; only its file name is made safe. The two dots
    // and the slash become three underscores.
    NewLink(u"../Linked");
    dialog->SetParameterized(true);
    ASSERT_TRUE(dialog->Ok());
    EXPECT_EQ(FileOf(Source(u"../Linked").Get()), u"___Linked");
    Check(builder_->SaveWorkspace(text::FromUtf8(dir_.string()), u"plant"), "SaveWorkspace");
    // Its data-link file stays in the session's folder, under the safe name.
    const auto saved = data::ReadDataLink(dir_ / "___Linked.udl");
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, "sqlite:" + (dir_ / "plant.db").string());
    // Used unchanged, the name would have put the file one level above the session's folder.
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "Linked.udl"));
}

// Slashes, backslashes and colons become underscores, and so do dots at the very start; later dots
// stay. In "../../etc/x" the first three characters give three underscores, the next two dots
// remain, and each further slash gives one underscore.
TEST(DataLinkNames, NamesStayInTheSessionFolder) {
    EXPECT_EQ(q::SafeDataLinkName(u"Plant"), u"Plant");
    EXPECT_EQ(q::SafeDataLinkName(u"../../etc/x"), u"___.._etc_x");
    EXPECT_EQ(q::SafeDataLinkName(u"a\\b:c"), u"a_b_c");
    EXPECT_EQ(q::SafeDataLinkName(u".hidden"), u"_hidden");
}

} // namespace
} // namespace vesk::designer::data_testing
