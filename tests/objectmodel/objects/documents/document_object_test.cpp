/*
 * Follows an automation document through its life: opening, saving, refreshing and closing, and
 * how it answers once its document is gone. The automation object reaches the model document by
 * type and name, so two objects can stand for one document and an object can outlive it. The tests
 * act through the automation object, then check the model through Open(), the recorded events and
 * questions, and the archive files on disk. Further tests cover the view limit, attributes, the
 * view hook, the initial-position command and documents handed out by their type. SetUp just
 * inserts rows, because opening is part of what is tested.
 */
#include "document_object_fixture.h"
#include "documents/archive.h"
#include "type_layers.h"

#include <fstream>

namespace vesk::documents::testing {
namespace {

namespace fs = std::filesystem;

class DocumentObjectLifeTest : public DocumentObjectTest {
  protected:
    void SetUp() override {
        DocumentObjectTest::SetUp();
        InsertThreeStations();
    }
    std::int16_t Modified(cvo::ICvDocument& document) {
        // Seven is neither 0 nor kVariantTrue, so a call that succeeds without writing its result
        // is noticed.
        std::int16_t modified = 7;
        EXPECT_EQ(document.IsModified(&modified), com::S_OK);
        return modified;
    }
};

TEST_F(DocumentObjectLifeTest, OpenLoadsTheDocumentOnceAndCloseEndsIt) {
    auto document = OpenObject();
    ASSERT_NE(Open(), nullptr);
    // Three stations, A, B and C, and two pipes, AB and BC.
    EXPECT_EQ(Open()->ObjectCount(), 5u);
    EXPECT_EQ(events,
              (std::vector<std::u16string>{u"BeforeOpenDocument North", u"OnOpenDocument North"}));
    // A second open does nothing: no event, no second load.
    EXPECT_EQ(document->Open(), com::S_OK);
    EXPECT_EQ(events.size(), 2u);

    EXPECT_EQ(Modified(*document), 0);
    // Automation's true is -1, but 1 sets the flag as well and is read back as kVariantTrue.
    EXPECT_EQ(document->SetModified(1), com::S_OK);
    EXPECT_EQ(Modified(*document), com::kVariantTrue);

    // The document is modified at this point. Mode 1 lets it close without a question, which the
    // empty list below confirms.
    document->PutSaveMode(1);
    EXPECT_EQ(document->Close(), com::S_OK);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(questions.empty());
}

TEST_F(DocumentObjectLifeTest, AnObjectOfAClosedDocumentIsRefusedNotCrashed) {
    auto document = OpenObject();
    auto second = cvo::NewDocumentObject(u"Plan", u"North");
    // The second object never opened anything itself, yet its Close ends the document that the
    // first one opened, because both carry the same names.
    EXPECT_EQ(second->Close(), com::S_OK);
    ASSERT_EQ(Open(), nullptr);

    std::int16_t flag = 0;
    std::int32_t mode = 0;
    std::u16string text;
    Out<cvo::ICvViews> views;
    Out<cvo::ICvGraphics> graphics;
    Out<cvo::ICvNode> node;
    EXPECT_EQ(Error(document->IsModified(&flag)), "1238 Document not found");
    EXPECT_EQ(Error(document->Redraw(1)), "1238 Document not found");
    EXPECT_EQ(Error(document->GetViews(views.Put())), "1238 Document not found");
    EXPECT_EQ(Error(document->GetSaveMode(&mode)), "1238 Document not found");
    EXPECT_EQ(Error(document->IsArchiveExist(&flag)), "1238 Document not found");
    EXPECT_EQ(Error(document->GetAttributeValue(u"X", &text)), "1238 Document not found");
    EXPECT_EQ(Error(document->GetGraphics(graphics.Put())), "1238 Document not found");
    EXPECT_EQ(Error(document->GetNode(u"A", node.Put())), "1238 Document not found");
    EXPECT_EQ(Error(document->CreateNode(Type(u"Box").Get(), u"B1", 0, 0, 0, node.Put())),
              "1238 Document not found");
    // Members without an error do nothing.
    EXPECT_EQ(document->SetModified(1), com::S_OK);
    EXPECT_EQ(document->RestoreInitialPosition(0, 1), com::S_OK);
    EXPECT_EQ(document->Save(), com::S_OK);
    EXPECT_EQ(document->Refresh(), com::S_OK);
    EXPECT_EQ(document->NewView(), com::S_OK);

    // The same names find the document again once it is reopened.
    EXPECT_EQ(document->Open(), com::S_OK);
    // The SetModified call made while the document was closed is not kept for later: the reopened
    // document starts unmodified.
    EXPECT_EQ(Modified(*document), 0);
}

TEST_F(DocumentObjectLifeTest, AnObjectMadeByClassHasNoDocument) {
    // Made by class name, the object receives neither a document type nor a document name.
    auto made = com::Create<cvo::ICvDocument>(u"CVO.CvDocument");
    ASSERT_TRUE(made);
    Out<cvo::ICvDocumentType> type;
    EXPECT_EQ(made->GetType(type.Put()), com::S_OK);
    EXPECT_FALSE(type);
    Out<cvo::ICvViews> views;
    // The error tells which lookup failed: GetViews misses the document, while RefreshLegend
    // misses the document type.
    EXPECT_EQ(Error(made->GetViews(views.Put())), "1238 Document not found");
    EXPECT_EQ(Error(made->RefreshLegend(0)), "1228 Document type not found");
    // Open reports success here although there is nothing to open, and the table stays empty.
    EXPECT_EQ(made->Open(), com::S_OK);
    EXPECT_TRUE(DocumentTable::Instance().Documents().empty());
    EXPECT_EQ(made->GetType(nullptr), com::E_POINTER);
}

TEST_F(DocumentObjectLifeTest, SaveModeIsStoredAsGivenAndSteersTheCloseQuestion) {
    // A question needs unsaved changes and a mode that allows it. Mode 0 asks even when the host
    // declines, while mode 2 follows the host: the third and fourth rows differ in hostSaves alone
    // and give no question and one question.
    struct Case {
        int saveMode;
        bool modified;
        bool hostSaves;
        bool asked;
    } cases[] = {
        {0, true, false, true},  // always asked
        {1, true, true, false},  // never asked
        {2, true, false, false}, // the host declined
        {2, true, true, true},   // the host agreed
        {7, true, false, false}, // any other value is like 2
        {0, false, true, false}, // nothing to save
    };
    std::vector<std::u16string> asked;
    for (const Case& c : cases) {
        questions.clear();
        hostSaves = c.hostSaves;
        auto document = OpenObject();
        EXPECT_EQ(document->PutSaveMode(c.saveMode), com::S_OK);
        // None of the cases uses -5, so a GetSaveMode that wrote nothing would fail the
        // comparison.
        std::int32_t mode = -5;
        document->GetSaveMode(&mode);
        // Mode 7 must come back as 7, even though closing treats it like mode 2.
        EXPECT_EQ(mode, c.saveMode);
        document->SetModified(c.modified ? 1 : 0);
        // Answering no must still close the document, which the check on Open() below confirms for
        // each case.
        answerYes = false;
        document->Close();
        EXPECT_EQ(questions.size(), c.asked ? 1u : 0u) << c.saveMode << " " << c.hostSaves;
        EXPECT_EQ(Open(), nullptr);
        asked.insert(asked.end(), questions.begin(), questions.end());
    }
    ASSERT_FALSE(asked.empty());
    // The recorded entry joins the question and its caption with a bar, and the caption ends in
    // the type and name of the document.
    EXPECT_EQ(asked.front(), u"Do you want to save the document?|Varoroviro - Plan::North");
}

TEST_F(DocumentObjectLifeTest, SaveWritesTheArchiveAndAFailedSaveKeepsTheOldOne) {
    auto document = OpenObject();
    std::int16_t exists = 7;
    EXPECT_EQ(document->IsArchiveExist(&exists), com::S_OK);
    EXPECT_EQ(exists, 0);
    document->SetModified(1);
    EXPECT_EQ(document->Save(), com::S_OK);
    EXPECT_EQ(document->IsArchiveExist(&exists), com::S_OK);
    EXPECT_EQ(exists, com::kVariantTrue);
    EXPECT_EQ(Modified(*document), 0);
    // The archive name is built from the document type and the document name, joined by an
    // underscore.
    const fs::path archive = dir / "graphic" / "Plan_North.RES";
    const auto size = fs::file_size(archive);

    // The graphic folder becomes a file: nothing can be written there.
    Open()->SetFolders({text::FromUtf8((dir / "net.db").string()), folders.backup});
    // The extra station gives a new archive more to hold than the first, so the size check below
    // can notice a replaced file.
    db->Execute("INSERT INTO stations VALUES ('D', '5', '5', 'd', '')");
    document->Refresh();
    // Set after the Refresh, because Refresh clears the flag and the failed save could then not be
    // told from a good one.
    document->SetModified(1);
    // Save returns S_OK even though nothing could be written. The sign of failure is the modified
    // flag, which stays set.
    EXPECT_EQ(document->Save(), com::S_OK);
    EXPECT_EQ(Modified(*document), com::kVariantTrue);
    EXPECT_EQ(fs::file_size(archive), size);

    // The proper folders must be back before DeleteArchive, which otherwise would not look where
    // the first archive lies.
    Open()->SetFolders(folders);
    EXPECT_EQ(document->DeleteArchive(), com::S_OK);
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_EQ(document->IsArchiveExist(&exists), com::S_OK);
    EXPECT_EQ(exists, 0);
}

TEST_F(DocumentObjectLifeTest, RefreshReloadsTheRowsAndClearsTheModifiedFlag) {
    auto document = OpenObject();
    document->SetModified(1);
    // Without BC, a reload leaves A, B, C and AB, hence the four objects below.
    db->Execute("DELETE FROM pipes WHERE id = 'BC'");
    EXPECT_EQ(document->Refresh(), com::S_OK);
    EXPECT_EQ(Open()->ObjectCount(), 4u);
    EXPECT_EQ(Modified(*document), 0);
}

TEST_F(DocumentObjectLifeTest, TheViewLimitStopsOpeningAndNewViewsButNotTheRest) {
    // 48 windows is the first count that blocks opening, and 47 still allows it. The blocked Open
    // returns S_OK, so only the table shows that nothing was opened.
    viewWindows = 48;
    auto document = OpenObject();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(DocumentTable::Instance().Documents().empty());

    viewWindows = 47;
    document->Open();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(document->NewView(), com::S_OK);
    viewWindows = 48;
    EXPECT_EQ(document->NewView(), com::S_OK);
    // NewView returned S_OK twice, but the call made at the limit did nothing, so a single event
    // was recorded.
    EXPECT_EQ(std::count(events.begin(), events.end(), u"NewView North"), 1);
    // Saving and closing need no further view, so they must still work with 48 windows.
    document->SetModified(1);
    document->Save();
    EXPECT_EQ(Modified(*document), 0);
    document->Close();
    EXPECT_EQ(Open(), nullptr);
}

TEST_F(DocumentObjectLifeTest, AttributeValuesComeFromTheDocumentType) {
    // The parts are separated by #: the kind of attribute, its name and its value, so asking for
    // Owner gives Water board.
    ASSERT_TRUE(plan->AddAttribute(u"CVGAttributeConstant#Owner#Water board"));
    auto document = OpenObject();
    std::u16string value;
    EXPECT_EQ(document->GetAttributeValue(u"Owner", &value), com::S_OK);
    EXPECT_EQ(value, u"Water board");
    EXPECT_EQ(Error(document->GetAttributeValue(u"Colour", &value)), "1231 Attribute not found");
    // The document type is looked up through the session's model, so without a session the type is
    // reported missing, not the attribute.
    sessionOpen = false;
    EXPECT_EQ(Error(document->GetAttributeValue(u"Owner", &value)), "1228 Document type not found");
}

TEST_F(DocumentObjectLifeTest, ViewsAskTheViewLayerForEachSpace) {
    auto document = OpenObject();
    std::vector<std::u16string> asked;
    cvo::DocumentObjectHooks hooks;
    hooks.view = [&](cvo::ICvDocument* owner, std::u16string_view name) {
        EXPECT_EQ(owner, document.Get());
        asked.emplace_back(name);
        // The hook may return no view; GetViews still succeeds.
        return com::Ptr<cvo::ICvView>();
    };
    const auto previous = cvo::SetDocumentObjectHooks(std::move(hooks));
    Out<cvo::ICvViews> views;
    EXPECT_EQ(document->GetViews(views.Put()), com::S_OK);
    // The view name is made of the document type, the space and the document name, joined by two
    // colons. One space gives one request.
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"Plan::#::North"}));
    // The hook refers to locals of this test, so it must be gone before they are. The checks above
    // do not end the test, so this line is reached even when one of them fails.
    cvo::SetDocumentObjectHooks(previous);
}

} // namespace
} // namespace vesk::documents::testing

namespace vesk::documents::testing {
namespace {

// Stands in for the initial-position command: records what it was given.
struct RecordedRestore {
    // The list lives as long as the test program, so a test has to clear it before it records.
    static std::vector<std::string>& Runs() {
        static std::vector<std::string> runs;
        return runs;
    }
};
class RestoreRecorder final : public objectmodel::Command {
  public:
    // The parameters arrive here, before the event, and are kept so that ExecuteEvent can record
    // them with its own arguments.
    bool Initialize(std::u16string_view parameters) override {
        text_ = U8(parameters);
        return true;
    }
    void ExecuteEvent(int metaType, std::u16string_view type, std::u16string_view view,
                      std::u16string_view) override {
        RecordedRestore::Runs().push_back(std::to_string(metaType) + " " + U8(type) + " " +
                                          U8(view) + " " + text_);
    }

  private:
    std::string text_;
};

TEST_F(DocumentObjectLifeTest, RestoringInitialPositionsGivesTheModeOfRecordedObjectsFirst) {
    // Registers the recorder under the command's class name, so RestoreInitialPosition runs it in
    // place of the real command.
    objectmodel::RegisterCommandClass<RestoreRecorder>(
        objectmodel::Session::GetInstance().Classes(), u"CVGCommandInitialPosition");
    RecordedRestore::Runs().clear();
    auto document = OpenObject();
    // Objects without a recorded position stay; recorded ones go back to their data.
    EXPECT_EQ(document->RestoreInitialPosition(2, 0), com::S_OK);
    EXPECT_EQ(document->RestoreInitialPosition(1, 9), com::S_OK);
    // The second argument comes first in the parameters. The call with 2, 0 becomes
    // cvDB#cvNothing, and the call with 1, 9 becomes #cvCenter, because 9 names no mode and leaves
    // its part empty.
    EXPECT_EQ(RecordedRestore::Runs(),
              (std::vector<std::string>{"1 Plan Plan::#::North cvDB#cvNothing",
                                        "1 Plan Plan::#::North #cvCenter"}));
}

TEST_F(DocumentObjectLifeTest, ADocumentNameNeverReachesFilesOutsideTheGraphicFolder) {
    const fs::path victim = dir / "victim.RES";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the document is opened.
    std::ofstream(victim) << "keep";
    // Joined to the graphic folder as Plan_x/../../victim.RES, this name would lead back up to the
    // file written above. Such a document may open, but its archive calls must not touch that
    // file.
    auto document = OpenObject(u"x/../../victim");
    ASSERT_NE(Open(u"x/../../victim"), nullptr);
    std::int16_t exists = 7;
    EXPECT_EQ(document->IsArchiveExist(&exists), com::S_OK);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(document->DeleteArchive(), com::S_OK);
    EXPECT_TRUE(fs::exists(victim));
    document->SetModified(1);
    document->Save();
    // Save wrote nothing, so the flag stays set, as it does after other failed saves.
    EXPECT_EQ(Modified(*document), com::kVariantTrue);
}

} // namespace
} // namespace vesk::documents::testing

namespace vesk::documents::testing {
namespace {

TEST_F(DocumentObjectLifeTest, DocumentTypesHandOutTheseDocuments) {
    cvo::TypesLayers layers = cvo::GetTypesLayers();
    // Fills a copy of the current layers, so the model and graphic layers set by the fixture stay
    // in place.
    cvo::FillDocumentTypesLayers(layers);
    cvo::SetTypesLayers(std::move(layers));
    auto type = cvo::NewDocumentTypeObject(u"Plan");
    Out<cvo::ICvDocument> document;
    ASSERT_EQ(type->OpenDocument(u"North", -1, document.Put()), com::S_OK);
    ASSERT_TRUE(document);
    std::int16_t modified = 7;
    EXPECT_EQ(document->IsModified(&modified), com::S_OK);
    EXPECT_EQ(modified, 0);
    Out<cvo::ICvDocuments> open;
    ASSERT_EQ(type->GetDocuments(open.Put()), com::S_OK);
    std::int32_t count = 0;
    open->Count(&count);
    EXPECT_EQ(count, 1);
    // Deleting the documents of the type also closes the open one. The object the test still holds
    // remains usable and answers with the document error.
    EXPECT_EQ(type->DeleteDocuments(), com::S_OK);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(Error(document->IsModified(&modified)), "1238 Document not found");
}

} // namespace
} // namespace vesk::documents::testing
