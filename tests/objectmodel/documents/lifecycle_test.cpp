/*
 * Takes documents through refresh, save, restore and close, and checks the net, the objects and
 * the files on disk after each step. Rows are changed with SQL between two calls on a document, so
 * what the net shows tells whether it came from the data or from the archive. A save writes into
 * the graphic folder and moves the archive it replaces into the backup folder; file sizes are
 * compared to tell one archive from another. The close test swaps the process-wide layers and has
 * to put them back. The archive name test runs without the fixture or a database.
 */
#include "document_fixture.h"
#include "documents/archive.h"

#include <fstream>

namespace vesk::documents::testing {
namespace {

namespace fs = std::filesystem;

class LifecycleTest : public DocumentTest {
  protected:
    // The base set-up has to come first, because the rows go into the database it prepares. Tests
    // then start from stations A, B and C joined by pipes AB and BC, five objects in all.
    void SetUp() override {
        DocumentTest::SetUp();
        InsertThreeStations();
    }
    fs::path Archive(const char* extension) const {
        return dir / "graphic" / (std::string("Plan_North") + extension);
    }
    fs::path Backup(const char* extension) const {
        return dir / "backup" / (std::string("Plan_North") + extension);
    }
};

TEST_F(LifecycleTest, RefreshRebuildsFromTheChangedRows) {
    Document& document = OpenPlan();
    document.SetModified(true);
    db->Execute("UPDATE stations SET x = '30', label = 'moved' WHERE id = 'A'");
    db->Execute("DELETE FROM pipes WHERE id = 'BC'");
    db->Execute("DELETE FROM stations WHERE id = 'C'");
    db->Execute("INSERT INTO stations VALUES ('D', '5', '5', 'd', '')");
    ASSERT_TRUE(document.Refresh(false));
    // A refresh that succeeds clears the modified mark set above, although nothing was saved.
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(At(Node(document, u"A")), std::pair(30.0, 0.0));
    EXPECT_EQ(document.FindObject(u"Station", u"A")->GetUserData(u"Label"), u"moved");
    EXPECT_EQ(Node(document, u"C"), nullptr);
    EXPECT_EQ(Link(document, u"BC"), nullptr);
    EXPECT_NE(Node(document, u"D"), nullptr);
    // Five objects, less station C and pipe BC, plus station D: A, B, D and AB remain.
    EXPECT_EQ(document.ObjectCount(), 4u);
}

TEST_F(LifecycleTest, SavesKeepTheArchiveBeforeAsTheBackup) {
    Document& document = OpenPlan();
    ASSERT_TRUE(document.Save());
    for (const char* extension : {".RES", ".DEP", ".VAR", ".CVV"})
        EXPECT_TRUE(fs::exists(Archive(extension))) << extension;
    // The first save replaces nothing, so there is no earlier archive to keep.
    EXPECT_FALSE(fs::exists(Backup(".RES")));
    // Taken before the second save, so that the first archive can be recognised once it has moved
    // to the backup folder. Station D makes the second archive larger, which keeps the two sizes
    // apart.
    const auto first = fs::file_size(Archive(".RES"));

    db->Execute("INSERT INTO stations VALUES ('D', '5', '5', 'd', '')");
    document.Refresh(false);
    ASSERT_TRUE(document.Save());
    EXPECT_TRUE(fs::exists(Backup(".RES")));
    EXPECT_EQ(fs::file_size(Backup(".RES")), first);
    EXPECT_GT(fs::file_size(Archive(".RES")), first);
    // Nothing written aside stays behind.
    for (const auto& entry : fs::directory_iterator(dir / "graphic"))
        EXPECT_EQ(entry.path().string().find(".saving"), std::string::npos) << entry.path();
}

TEST_F(LifecycleTest, AFailedSaveKeepsTheArchiveAndTheUnsavedWork) {
    Document& document = OpenPlan();
    ASSERT_TRUE(document.Save());
    const auto kept = fs::file_size(Archive(".RES"));
    db->Execute("INSERT INTO stations VALUES ('D', '5', '5', 'd', '')");
    document.Refresh(false);
    // The refresh has just cleared the mark, so it is set again; otherwise the check after the
    // failed save would say nothing about that save.
    document.SetModified(true);
    // A folder in the way of the net file makes the engine's save fail (even as root).
    fs::create_directories(dir / "graphic" / "Plan_North.saving.RES" / "in the way");
    EXPECT_FALSE(document.Save());
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(Traced(u"Fail to save document"));
    EXPECT_EQ(fs::file_size(Archive(".RES")), kept);
    EXPECT_FALSE(fs::exists(Backup(".RES")));
}

TEST_F(LifecycleTest, RestoringKeepsArchivedPlacesAndDropsWhatTheDataNoLongerHave) {
    Document& document = OpenPlan();
    // The move is made in the net and not in the rows, so (7, 8) can come back only through the
    // archive.
    FMoveNode(Node(document, u"C"), 7.0, 8.0, kKeepLinkPoints, FMoveMode, F_ABSOLUTE, 0);
    // A node the user drew keeps the place the archive gives it.
    FSetUserData(Node(document, u"C"), kDigitizedKey.data(), 1, 1);
    ASSERT_TRUE(document.Save());
    // With the document closed, the next OpenPlan has to build the net again; its second argument
    // asks for the archive to be restored.
    document.Close(true);

    db->Execute("DELETE FROM pipes WHERE id = 'AB'");
    Document& restored = OpenPlan(u"North", true);
    EXPECT_EQ(At(Node(restored, u"C")), std::pair(7.0, 8.0));
    EXPECT_EQ(Link(restored, u"AB"), nullptr);
    EXPECT_NE(Link(restored, u"BC"), nullptr);
    EXPECT_EQ(ValueText(UserData(Node(restored, u"A"), kTagKey)), u"");
    // Stations A, B and C and pipe BC remain; AB was in the archive but its row is gone.
    EXPECT_EQ(restored.ObjectCount(), 4u);
}

TEST_F(LifecycleTest, DataThatDisappearsBeforeARefreshLeavesTheArchivedObjects) {
    Document& document = OpenPlan();
    ASSERT_TRUE(document.Save());
    const auto archived = fs::file_size(Archive(".RES"));
    objectmodel::DataSourceTable::Instance().Clear();
    // Nothing can be read: the refresh changes nothing and says so.
    EXPECT_FALSE(document.Refresh(false));
    EXPECT_TRUE(document.LoadFailed());
    EXPECT_TRUE(Traced(u"Data source not found : Net"));
    // The net still shows what was saved, and the archive on disk is untouched.
    EXPECT_NE(Node(document, u"A"), nullptr);
    EXPECT_NE(Link(document, u"BC"), nullptr);
    EXPECT_EQ(fs::file_size(Archive(".RES")), archived);
    document.Close(true);
    EXPECT_EQ(DocumentTable::Instance().Documents().size(), 0u);
}

// With neither coordinates nor an archive, A and C would both sit at the origin. Their different
// places show that the matrix layout ran, as in a plain open.
TEST_F(LifecycleTest, RestoreWithoutArchiveLoadsTheDataAlone) {
    db->Execute("UPDATE stations SET x = '', y = ''");
    Document& document = OpenPlan(u"North", true);
    EXPECT_FALSE(ArchiveExists(document));
    EXPECT_NE(At(Node(document, u"A")), At(Node(document, u"C")));
}

// The first five fields set up a case and the last two say what must follow. An unmodified
// document raises no question even when the host saves (third row). Save-by-host asks even if the
// host hook says false, not-save-by-host stays silent even if it says true, and the undefined mode
// follows the hook. A "no" answer, as in the second row, asks but writes no archive.
TEST_F(LifecycleTest, CloseAsksAboutUnsavedWorkAsTheSaveModeSays) {
    struct Case {
        int saveMode;
        bool modified, hostSaves, answer;
        bool asked, saved;
    } cases[] = {
        {objectmodel::kSaveByHost, true, false, true, true, true},
        {objectmodel::kSaveByHost, true, false, false, true, false},
        {objectmodel::kSaveByHost, false, true, true, false, false},
        {objectmodel::kNotSaveByHost, true, true, true, false, false},
        {objectmodel::kSaveUndefined, true, false, true, false, false},
        {objectmodel::kSaveUndefined, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each case, since an archive left by the one before would look
        // like a save made by this one.
        fs::remove_all(dir / "graphic");
        fs::create_directories(dir / "graphic");
        DocumentLayers layers;
        layers.askYesNo = [this](std::u16string_view text, std::u16string_view caption) {
            questions.push_back(std::u16string(text) + u"|" + std::u16string(caption));
            return answerYes;
        };
        layers.isDocumentSaveByHost = [&](std::u16string_view, std::u16string_view) {
            return c.hostSaves;
        };
        DocumentLayers kept = SetDocumentLayers(layers);
        answerYes = c.answer;
        questions.clear();
        Document& document = OpenPlan();
        document.SetSaveMode(c.saveMode);
        document.SetModified(c.modified);
        document.Close(true);
        // The index comes from the address of the case, so the loop must bind by reference: a copy
        // would not lie inside the array.
        const int index = static_cast<int>(&c - cases);
        EXPECT_EQ(!questions.empty(), c.asked) << index;
        if (c.asked) {
            EXPECT_EQ(questions[0], u"Do you want to save the document?|Varoroviro - Plan::North");
        }
        EXPECT_EQ(fs::exists(Archive(".RES")), c.saved) << index;
        EXPECT_EQ(DocumentTable::Instance().Documents().size(), 0u);
        // The hooks refer to this round's case and to the fixture, so the earlier layers go back
        // before the round ends.
        SetDocumentLayers(std::move(kept));
    }
}

// South is open but unmodified, so it has to be absent from the list.
TEST_F(LifecycleTest, TheSessionAsksOnlyAboutModifiedOpenDocuments) {
    Document& north = OpenPlan(u"North");
    OpenPlan(u"South");
    north.SetModified(true);
    EXPECT_EQ(DocumentTable::Instance().ModifiedDocuments(), std::vector<Document*>{&north});
}

// Separators of either kind, a type of two dots, an empty name and a control character are
// refused; a hyphen, a space and digits are accepted.
TEST(ArchiveNames, NamesThatWouldLeaveTheFolderGiveNoArchive) {
    struct Case {
        std::u16string_view type, document;
        bool accepted;
    } cases[] = {
        {u"Plan", u"North", true},      {u"Plan", u"../../etc/passwd", false},
        {u"Plan", u"a\\b", false},      {u"..", u"x", false},
        {u"Plan", u"", false},          {u"Plan", u"tab\there", false},
        {u"Plan", u"Nord-Est 2", true},
    };
    for (const auto& c : cases) {
        const auto base = ArchiveBase(u"/data/graphic", c.type, c.document);
        EXPECT_EQ(base.has_value(), c.accepted) << text::ToUtf8(c.document);
        if (base) {
            // An accepted name adds exactly one component below the folder.
            EXPECT_EQ(base->parent_path(), fs::path("/data/graphic"));
        }
    }
    // Backslashes are refused in a name but accepted in the folder, where they become forward
    // slashes.
    EXPECT_EQ(*ArchiveBase(u"C:\\work\\graphic", u"Plan", u"North"),
              fs::path("C:/work/graphic/Plan_North"));
}

} // namespace
} // namespace vesk::documents::testing
