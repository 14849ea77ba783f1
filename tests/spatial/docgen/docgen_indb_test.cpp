// The in-database generator and builder: the same rows as the CGM generator for the same input
// in the same database, a graphic's rows deleted by the key its name holds (bound, checked,
// never beyond the row named), its own messages, and the builder acting on its own documents.
#include "builders/database_builder.h"
#include "builders/new_document_dialog.h"
#include "docgen_session.h"

#include "cvo/enums.h"

namespace vesk::spatial::docgen::testing {
namespace {

// A graphic of the document "Feeder" whose key fields the test chooses. The parts of its name,
// split at the dashes, are values for these fields by position: "1-12" with DOCID and EID means
// document 1, element 12.
class KeyedGraphic final : public GraphicHandle {
  public:
    KeyedGraphic(std::u16string name, std::int32_t cls, std::vector<std::u16string> keys,
                 int links = 0)
        : name_(std::move(name)), class_(cls), keys_(std::move(keys)), links_(links) {}
    std::u16string DocumentName() const override { return u"Feeder"; }
    std::u16string Name() const override { return name_; }
    std::int32_t GraphicClass() const override { return class_; }
    std::int32_t IncidentLinkCount() const override { return links_; }
    std::vector<std::u16string> KeyFieldNames() const override { return keys_; }
    void Unselect() override { selected = false; }
    // Starts true so that a call to Unselect leaves a trace; the deletion test expects it to stay
    // true.
    bool selected = true;

  private:
    std::u16string name_;
    std::int32_t class_;
    std::vector<std::u16string> keys_;
    int links_;
};

class DocGenIndb : public DocGenFixture {
  protected:
    // Gives the rows with their contents, ordered by element id so that the order of writing does
    // not matter. DOCID is left out, because the two documents compared have different ids and
    // would differ in each row.
    std::vector<std::string> FullRows(std::int32_t doc) {
        std::vector<std::string> out;
        data::Snapshot s;
        const data::OwnedValue p[] = {IntParam(doc)};
        Db().Select("SELECT EID, CLASSID, OID, SUBID, X, Y, STATE, SUBTYPE FROM CVIT_NODE WHERE "
                    "DOCID = ? ORDER BY EID",
                    p, s);
        for (std::size_t r = 0; r < s.RowCount(); ++r) {
            std::string row = "N";
            for (std::size_t c = 0; c < 8; ++c) {
                row += ' ';
                // A cell is read through the member for its type: X and Y (4 and 5) as reals,
                // SUBTYPE (7) as text, the rest as integers. Traced junction 1 gives "N 1 1 1 0
                // 10.000000 5.000000 1 Tee". A change to the column list must move these indexes
                // too.
                row += c == 7             ? std::string(s.Cell(r, c).bytes)
                       : c >= 4 && c <= 5 ? std::to_string(s.Cell(r, c).r)
                                          : std::to_string(s.Cell(r, c).i);
            }
            out.push_back(row);
        }
        Db().Select("SELECT EID, CLASSID, OID, SUBID, FROMEID, TOEID, STATE, SUBTYPE FROM "
                    "CVIT_LINK WHERE DOCID = ? ORDER BY EID",
                    p, s);
        for (std::size_t r = 0; r < s.RowCount(); ++r) {
            std::string row = "L";
            for (std::size_t c = 0; c < 8; ++c) {
                row += ' ';
                // Columns 4 and 5 are the end junctions' ids here, so they are integers, and the
                // subtype is the one text.
                row += c == 7 ? std::string(s.Cell(r, c).bytes) : std::to_string(s.Cell(r, c).i);
            }
            out.push_back(row);
        }
        return out;
    }
};

TEST_F(DocGenIndb, TheSameRowsAsTheCgmGeneratorInTheSameDatabase) {
    Init();
    // Made from the same host parts and the same settings file as gen_, which is what puts both
    // generators on one database and one application.
    Generator indb(MakeHost(), kInDbFlavour);
    indb.Initialize(Settings());
    EXPECT_EQ(indb.GetDocTypeName(), u"TMP_DOCUMENT_TYPE");
    ASSERT_NE(indb.GetConnection(), nullptr);
    for (const bool fromSelection : {true, false}) {
        SCOPED_TRACE(fromSelection ? "selection" : "trace");
        // Set through one generator's tools and used by both, as they share the application. Trace
        // and selection are both present in each round but differ: element 13 is in the trace
        // alone, element 23 in the selection alone.
        gen_->Tools().GetUtilityNetworkAnalysisExt()->SetResult(
            {std::vector<gis::ElementId>{1, 2, 4, 6}, std::vector<gis::ElementId>{11, 13, 21, 22}});
        Select("Junctions", kJunctions, 1);
        Select("Pipes", kPipes, 1);
        Select("Mains", kMains, 1);
        // Keeps the names apart between the rounds: "cgm s" and "indb s", then "cgm t" and "indb
        // t". These are the four documents counted at the end.
        const std::u16string suffix = fromSelection ? u" s" : u" t";
        const std::int32_t a = gen_->PrepareRecord(u"cgm" + suffix).id;
        const std::int32_t b = indb.PrepareRecord(u"indb" + suffix).id;
        if (fromSelection) {
            gen_->PopulateDocumentFromSelection(a);
            indb.PopulateDocumentFromSelection(b);
        } else {
            gen_->PopulateDocumentFromLastTraceTask(a);
            indb.PopulateDocumentFromLastTraceTask(b);
        }
        // Without this check the comparison below would also pass if neither generator wrote a
        // row.
        EXPECT_FALSE(FullRows(a).empty());
        EXPECT_EQ(FullRows(a), FullRows(b));
    }
    // Each lists the other's documents.
    EXPECT_EQ(indb.GetExistingDocuments().size(), 4u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DocGenIndb, AGraphicsRowsGoByTheKeyItsNameHolds) {
    Init();
    Generator indb(MakeHost(), kInDbFlavour);
    indb.Initialize(Settings());
    gen_->Tools().GetUtilityNetworkAnalysisExt()->SetResult(
        {std::vector<gis::ElementId>{1, 2, 3}, std::vector<gis::ElementId>{11, 12}});
    const std::int32_t a = NewDocument(u"Feeder");
    gen_->PopulateDocumentFromLastTraceTask(a);
    // Holds the same elements as the first document, so a delete that matched the element id
    // without the document id would show here.
    const std::int32_t b = NewDocument(u"Other");
    gen_->PopulateDocumentFromLastTraceTask(b);
    // The graphic names in the table are written with document id 1. Were the id another one, the
    // cases would speak of the wrong document, so the test stops.
    ASSERT_EQ(a, 1);
    const std::vector<std::u16string> keys = {u"DOCID", u"EID"};
    // The cases run in order on one document, and rowsOfA is what is left after the case and all
    // those before it. Inserting or moving a case that deletes changes the lists of those that
    // follow.
    struct Case {
        const char* what;
        std::u16string name;
        std::int32_t cls;
        std::vector<std::u16string> keys;
        int links;
        // Three pairs occur: false and false for a graphic passed over without a word, false and
        // true for a key that is refused with a message, true and false for a delete that ran.
        bool result, message;
        std::vector<std::string> rowsOfA;
    };
    const std::vector<std::string> all = {"L11", "L12", "N1", "N2", "N3"};
    // The first seven cases leave the document whole. Then "1-12-9" uses 1 and 12 and ignores the
    // 9, removing L12; "1" serves both fields and removes N1; "1-3" removes N3. Repeating "1-3"
    // finds no row and still returns true, so the result does not say that something was deleted.
    const std::vector<Case> cases = {
        {"a node with a link", u"1-1", kGraphicNode, keys, 1, false, false, all},
        {"a drawing", u"1-1", 2005, keys, 0, false, false, all},
        {"no key fields", u"1-1", kGraphicNode, {}, 0, false, false, all},
        {"a part that is no number", u"12-x", kGraphicNode, keys, 0, false, true, all},
        {"an empty name", u"", kGraphicNode, keys, 0, false, true, all},
        {"a crafted part", u"1-1 OR 1=1", kGraphicNode, keys, 0, false, true, all},
        {"a field of no column",
         u"1-1",
         kGraphicNode,
         {u"DOCID", u"EID; DROP TABLE CVIT_NODE"},
         0,
         false,
         true,
         all},
        {"parts beyond the fields",
         u"1-12-9",
         kGraphicLink,
         keys,
         0,
         true,
         false,
         {"L11", "N1", "N2", "N3"}},
        // DOCID = 1 and EID = 1.
        {"one part for both fields", u"1", kGraphicNode, keys, 0, true, false, {"L11", "N2", "N3"}},
        {"a node without links", u"1-3", kGraphicNode, keys, 0, true, false, {"L11", "N2"}},
        {"a row no longer there", u"1-3", kGraphicNode, keys, 0, true, false, {"L11", "N2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of calls is checked for each case, so those of the case before must go.
        ui_.ClearCalls();
        KeyedGraphic g(c.name, c.cls, c.keys, c.links);
        EXPECT_EQ(indb.DeleteGraphicRows(g), c.result);
        // Deleting the rows does not unselect the graphic.
        EXPECT_TRUE(g.selected);
        EXPECT_EQ(Rows(a), c.rowsOfA);
        EXPECT_EQ(Rows(b), all);
        // Fatal on a mismatch, because the next check reads the first call.
        ASSERT_EQ(ui_.Calls().size(), c.message ? 1u : 0u);
        if (c.message) {
            // Compares the beginning of the text, so the description after the prefix may vary.
            EXPECT_EQ(
                ui_.Calls()[0].text.rfind(u"Class CvSchematicInDB::DeleteGraphicObject : ", 0), 0u);
        }
    }
}

TEST_F(DocGenIndb, MessagesAndTheRefreshQuestionAreItsOwn) {
    Init();
    Generator indb(MakeHost(), kInDbFlavour);
    // Both schematic class names map to the same one here, CvSchematicInDB, and the document class
    // has its own. The CGM generator returns its prefix unchanged. No session is needed for this,
    // as the calls come before Initialize.
    EXPECT_EQ(indb.Prefix(u"Class CvSchematicCGM::DocumentId : "),
              u"Class CvSchematicInDB::DocumentId : ");
    EXPECT_EQ(indb.Prefix(u"Class SchematicCGM::ReadDocumentId : "),
              u"Class CvSchematicInDB::ReadDocumentId : ");
    EXPECT_EQ(indb.Prefix(u"Class CvDocCGM::GetDocumentId : "),
              u"Class CvDocInDB::GetDocumentId : ");
    EXPECT_EQ(gen_->Prefix(u"Class SchematicCGM::ReadDocumentId : "),
              u"Class SchematicCGM::ReadDocumentId : ");
    indb.Initialize(Settings());
    gen_->Tools().GetUtilityNetworkAnalysisExt()->SetResult(
        {std::vector<gis::ElementId>{1, 2}, std::vector<gis::ElementId>{11}});
    const std::int32_t id = indb.PrepareRecord(u"Feeder").id;
    indb.PopulateDocumentFromLastTraceTask(id);
    // The document carries the in-database type, the one GetDocTypeName gives for this generator.
    TestDocument doc(u"Feeder", u"TMP_DOCUMENT_TYPE");
    // The answer is queued before the call that asks, and "no" ends the matter at the question,
    // whose caption is the thing checked.
    ui_.AnswerMessageBox(win::IDNO);
    indb.RefreshDocument(doc);
    ASSERT_FALSE(ui_.Calls().empty());
    EXPECT_EQ(ui_.Calls().back().caption, u"Pallimor Schematic");
}

// Two of its messages run the description straight on from the operation's name.
TEST_F(DocGenIndb, OpeningAndListingFailuresHaveNoSeparator) {
    Init();
    Generator indb(MakeHost(), kInDbFlavour);
    EXPECT_EQ(indb.Prefix(u"Class CvSchematicCGM::InitializeSchematicWorkspace : "),
              u"Class CvSchematicInDB::InitializeSchematicWorkspace");
    EXPECT_EQ(indb.Prefix(u"Class SchematicCGM::GetExistingDocuments : "),
              u"Class CvSchematicInDB::GetExistingDocuments");
    EXPECT_EQ(gen_->Prefix(u"Class SchematicCGM::GetExistingDocuments : "),
              u"Class SchematicCGM::GetExistingDocuments : ");

    // Puts another database in the place of the one Init used, under the same name. Its CVIT_NODE
    // table exists but has the columns ID and NAME, so opening gets as far as the check of the
    // columns.
    std::filesystem::remove(dir_ / "MySchematic.mdb");
    {
        data::Options create;
        create.create = true;
        data::Connection::Open("sqlite:" + (dir_ / "MySchematic.mdb").string(), create)
            ->Execute("CREATE TABLE CVIT_NODE (ID INTEGER, NAME TEXT)");
    }
    // Empties the registered sources, so that Initialize cannot be handed a connection from here
    // and has to open the new file.
    sources_.entries.clear();
    ui_.ClearCalls();
    indb.Initialize(Settings());
    EXPECT_EQ(indb.GetConnection(), nullptr);
    EXPECT_TRUE(indb.GetExistingDocuments().empty());
    // Two calls, two messages: Initialize reports the table, and GetExistingDocuments reports the
    // closed database and returns an empty list. In both the description follows the operation's
    // name with nothing between.
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{
                              u"Class CvSchematicInDB::InitializeSchematicWorkspacethe table "
                              u"CVIT_NODE of the document database does not have the expected "
                              u"columns",
                              u"Class CvSchematicInDB::GetExistingDocumentsthe document database "
                              u"is not open"}));
    for (const win::UiCall& c : ui_.Calls()) {
        EXPECT_EQ(c.caption, u"CvSpatialDocument");
        // Masked before comparing, since the flags may hold other bits such as the buttons.
        EXPECT_EQ(c.flags & win::MB_ICONINFORMATION, win::MB_ICONINFORMATION);
    }
}

// The builder over a session whose model has the in-database document type.
class DocGenIndbBuilder : public DocGenSession {};

TEST_F(DocGenIndbBuilder, GeneratesIntoItsTypeAndDeletesOnlyItsOwnDocuments) {
    auto builder = std::make_shared<DatabaseBuilder>(BuilderKind::InDatabase);
    // Initialised before OpenSession, so this builder is already in place when the session opens.
    builder->Initialize(workspace_.Get(), nullptr);
    OpenSession();
    EXPECT_EQ(builder->DocTypeName(), u"TMP_DOCUMENT_TYPE");
    // The session's model prepares the type: here by hand, as a model file would.
    com::Ptr<cvo::ICvDocumentType> tmp, other;
    // Two types whose names differ in case alone. The builder has to treat the second as a
    // stranger.
    builder_->CreateDocumentType(u"TMP_DOCUMENT_TYPE", nullptr, tmp.Put());
    builder_->CreateDocumentType(u"Tmp_Document_Type", nullptr, other.Put());
    ASSERT_TRUE(tmp && other);
    // No symbology: no graphic types, no symbol files.
    com::Ptr<cvo::ICvGraphicType> junctions;
    workspace_->GetGraphicType(u"Junctions", junctions.Put());
    EXPECT_FALSE(junctions);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "CGM"));

    // Takes the place of the user: types the name and presses OK. The previous runner is put back
    // after the call. Keep fatal checks out of the stretch between, since one that failed would
    // leave the test with this runner still set.
    const DialogRunner previous = SetDialogRunner([](NewDocumentDialog& d) {
        EXPECT_TRUE(d.lstExistingDocuments.Visible());
        d.txtDocumentName.UserTypeText(u"Feeder");
        d.cmdOk.UserClick();
    });
    Select("Junctions", kJunctions, 1);
    com::Ptr<cvo::ICvDocument> out;
    builder->CreateAndDisplayNewDocument(true, &out);
    SetDialogRunner(previous);
    com::Ptr<cvo::ICvDocument> doc;
    // Looked up in the builder's own type by name, which shows where the document was put and not
    // merely that one was made.
    tmp->GetDocument(u"Feeder", doc.Put());
    ASSERT_TRUE(doc);
    com::Ptr<cvo::ICvDocument> foreign;
    // The same name "Feeder" in the other type, so the type is all that tells the two documents
    // apart.
    workspace_->OpenDocument(other.Get(), u"Feeder", com::kVariantTrue, foreign.Put());
    ASSERT_TRUE(foreign);

    // Starts true, so the false expected below must come from the call.
    bool enabled = true;
    builder->IsRemoveObjectsEnabled(foreign.Get(), &enabled);
    EXPECT_FALSE(enabled); // a name equal but for case is another type
    ui_.ClearCalls();
    builder->DeleteDocument(foreign.Get());
    // Not even the question is asked for a document of another type. The answer is queued after
    // this, so it is still there for the real delete.
    EXPECT_TRUE(ui_.Calls().empty());
    ui_.AnswerMessageBox(win::IDYES);
    builder->DeleteDocument(doc.Get());
    ASSERT_EQ(ui_.Calls().size(), 1u);
    // The delete reaches both sides: the record in the database here, and the document in the
    // workspace below.
    EXPECT_TRUE(builder->GetGenerator()->GetExistingDocuments().empty());
    com::Ptr<cvo::ICvDocument> gone;
    tmp->GetDocument(u"Feeder", gone.Put());
    EXPECT_FALSE(gone);
}

} // namespace
} // namespace vesk::spatial::docgen::testing
