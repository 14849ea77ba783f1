// Refreshing a stored document: rows written again from the map in state 1, rows of deleted
// features kept in state 0 and brought back once the feature returns, other documents
// untouched, No changing no row, and a failure losing no row.
#include "docgen_fixture.h"
#include "water_network.h"

#include <set>

namespace vesk::spatial::docgen::testing {
namespace {

// One row of CVIT_NODE or CVIT_LINK, cut down to what the cases compare. The defaulted comparison
// goes member by member, so Table() sorts by element, then row id, then state, and two whole
// tables can be compared with ==.
struct Stored {
    std::string element; // "N3", "L21"
    // NODEID or LINKID. A row that was kept has the same value after a refresh, while a row
    // deleted and written again has a new one.
    std::int64_t row_id;
    std::int64_t state;
    auto operator<=>(const Stored&) const = default;
};

class DocGenRefresh : public DocGenFixture {
  protected:
    // Stores two documents that overlap in junction 3 and link 12, so a refresh of Feeder that
    // reached rows of another DOCID would show in Table(other_).
    void SetUp() override {
        Init({}, Quick());
        // Set before the documents are made, so that direct build without sub-types is what their
        // records store.
        gen_->SetBuildMode(kDirectBuild);
        gen_->SetCurrentSubType(false);
        gen_->Tools().GetUtilityNetworkAnalysisExt()->SetResult(
            {std::vector<gis::ElementId>{1, 2, 3, 4, 5, 6},
             std::vector<gis::ElementId>{11, 12, 14, 21, 22, 23}});
        feeder_ = NewDocument(u"Feeder");
        gen_->PopulateDocumentFromLastTraceTask(feeder_);
        gen_->Tools().GetUtilityNetworkAnalysisExt()->SetResult(
            {std::vector<gis::ElementId>{3}, std::vector<gis::ElementId>{12}});
        other_ = NewDocument(u"Other");
        gen_->PopulateDocumentFromLastTraceTask(other_);
        // The generator is now left in the opposite modes, so a case can tell whether a refresh
        // took over the stored ones.
        gen_->SetBuildMode(kIncludeMissingNodes);
        gen_->SetCurrentSubType(true);
    }
    // A statement that waits for a lock gives up after 200 ms, which keeps the locked database
    // case short.
    static data::Options Quick() {
        data::Options o;
        o.statement_timeout = std::chrono::milliseconds(200);
        return o;
    }

    // Reads the rows of one document straight from the database, past the generator. Both queries
    // put the row id in cell 0 and the element id in cell 1, so NODEID 7 with EID 3 becomes {"N3",
    // 7, state}. Two rows of one element stay two entries.
    std::vector<Stored> Table(std::int32_t doc) {
        std::vector<Stored> out;
        data::Snapshot s;
        const data::OwnedValue p[] = {IntParam(doc)};
        Db().Select("SELECT NODEID, EID, STATE FROM CVIT_NODE WHERE DOCID = ?", p, s);
        for (std::size_t r = 0; r < s.RowCount(); ++r)
            out.push_back({"N" + std::to_string(s.Cell(r, 1).i), s.Cell(r, 0).i, s.Cell(r, 2).i});
        Db().Select("SELECT LINKID, EID, STATE FROM CVIT_LINK WHERE DOCID = ?", p, s);
        for (std::size_t r = 0; r < s.RowCount(); ++r)
            out.push_back({"L" + std::to_string(s.Cell(r, 1).i), s.Cell(r, 0).i, s.Cell(r, 2).i});
        std::sort(out.begin(), out.end());
        return out;
    }
    // Keeps the order of the rows and any duplicates, so a comparison with a list of names also
    // proves that no element occurs twice. The order from Table() is that of text: links come
    // before nodes, and "N10" would come before "N2".
    static std::vector<std::string> Elements(const std::vector<Stored>& rows, std::int64_t state) {
        std::vector<std::string> out;
        for (const Stored& r : rows)
            if (r.state == state) out.push_back(r.element);
        return out;
    }
    // Gives -1 for an element without a row. Where an element has two rows, the lower id is found
    // first, as Table() sorts by it.
    static std::int64_t IdOf(const std::vector<Stored>& rows, const std::string& element) {
        for (const Stored& r : rows)
            if (r.element == element) return r.row_id;
        return -1;
    }
    // The answer is set first because RefreshDocument asks its question before it returns.
    void Refresh(int answer, const std::u16string& name = u"Feeder") {
        ui_.AnswerMessageBox(answer);
        TestDocument doc(name);
        gen_->RefreshDocument(doc);
    }
    // Takes a feature off the map in a saved edit session, leaving the document's rows as they
    // are. The object must exist, as the result of Find is dereferenced unchecked.
    void Delete(gis::ClassId c, gis::ObjectId oid) {
        // Copied before the deletion, since Restore() needs the whole feature and can't read it
        // from the class afterwards.
        kept_.push_back(*data_->ClassById(c)->Find(oid));
        data_->StartEditing();
        data_->ClassById(c)->Delete(oid);
        data_->StopEditing(true);
    }
    // Puts the features back as they were copied, then forgets them, so a later call doesn't put
    // them back again.
    void Restore() {
        for (gis::Feature& f : kept_)
            data_->Put(f);
        kept_.clear();
    }

    std::int32_t feeder_ = 0, other_ = 0;
    std::vector<gis::Feature> kept_;
};

TEST_F(DocGenRefresh, AcrossAFeaturesDeletionAndRestoration) {
    const std::vector<Stored> before = Table(feeder_);
    const std::vector<Stored> other = Table(other_);
    const std::vector<std::string> all = {"L11", "L12", "L14", "L21", "L22", "L23",
                                          "N1",  "N2",  "N3",  "N4",  "N5",  "N6"};
    ASSERT_EQ(Elements(before, 1), all);

    // Object 3 of the junctions is element N3 and object 4 of the pipes is element L14: object ids
    // and element ids are separate numbers.
    Delete(kJunctions, 3);
    Delete(kPipes, 4);
    Refresh(win::IDYES);
    ASSERT_EQ(ui_.Calls().size(), 1u);
    EXPECT_EQ(ui_.Calls()[0].text, u"Update document from dataset water ?");
    EXPECT_EQ(ui_.Calls()[0].flags & 0xF, win::MB_YESNO);
    const std::vector<Stored> first = Table(feeder_);
    EXPECT_EQ(Elements(first, 0), (std::vector<std::string>{"L14", "N3"}));
    EXPECT_EQ(Elements(first, 1), (std::vector<std::string>{"L11", "L12", "L21", "L22", "L23", "N1",
                                                            "N2", "N4", "N5", "N6"}));
    // Rows of features still there are new rows; the rows of the gone ones are the old rows.
    for (const Stored& r : first)
        EXPECT_EQ(IdOf(before, r.element) == r.row_id, r.state == 0) << r.element;
    // The refreshed document's stored mode (direct build) is the generator's now.
    EXPECT_EQ(gen_->BuildMode(), kDirectBuild);
    EXPECT_FALSE(gen_->SubtypeMode());

    // Refreshed again with the features still gone: a row already in state 0 must survive this
    // too, under its first row id.
    Refresh(win::IDYES);
    const std::vector<Stored> second = Table(feeder_);
    EXPECT_EQ(Elements(second, 0), (std::vector<std::string>{"L14", "N3"}));
    EXPECT_EQ(IdOf(second, "N3"), IdOf(before, "N3"));

    // With the features back, N3 and L14 return to state 1 under new row ids. As the list must
    // equal all twelve names, the old rows can't have stayed beside the new ones.
    Restore();
    Refresh(win::IDYES);
    const std::vector<Stored> third = Table(feeder_);
    EXPECT_EQ(Elements(third, 1), all);
    EXPECT_TRUE(Elements(third, 0).empty());
    EXPECT_NE(IdOf(third, "N3"), IdOf(before, "N3"));

    // The other document also holds N3, yet its row kept its id and state through the deletion and
    // three refreshes.
    EXPECT_EQ(Table(other_), other);
    EXPECT_EQ(ui_.Calls().size(), 3u);
}

// A junction moved on the map: its new row is where the feature is now, which the network
// read before the move does not know.
TEST_F(DocGenRefresh, AMovedJunctionsRowIsWhereItsFeatureNowIs) {
    const data::OwnedValue p[] = {IntParam(feeder_)};
    data::Snapshot s;
    Db().Select("SELECT CLASSID, OID, X, Y FROM CVIT_NODE WHERE DOCID = ? AND EID = 2", p, s);
    ASSERT_EQ(s.RowCount(), 1u);
    // The stored row's CLASSID and OID lead from element 2 to its feature on the map.
    gis::FeatureClass& cls = *data_->ClassById(static_cast<gis::ClassId>(s.Cell(0, 0).i));
    gis::Feature moved = *cls.Find(s.Cell(0, 1).i);
    // The shifts differ in size and sign, so swapped coordinates or one left at its old value
    // would fail the comparison.
    const gis::Point to{s.Cell(0, 2).r + 125.5, s.Cell(0, 3).r - 40.25};
    moved.shape = gis::Geometry::MakePoint(to);
    data_->StartEditing();
    cls.Store(moved);
    data_->StopEditing(true);
    Refresh(win::IDYES);
    Db().Select("SELECT X, Y, STATE FROM CVIT_NODE WHERE DOCID = ? AND EID = 2", p, s);
    // Still one row, so the new position replaced the old row and wasn't added beside it.
    ASSERT_EQ(s.RowCount(), 1u);
    EXPECT_DOUBLE_EQ(s.Cell(0, 0).r, to.x);
    EXPECT_DOUBLE_EQ(s.Cell(0, 1).r, to.y);
    EXPECT_EQ(s.Cell(0, 2).i, 1);
}

TEST_F(DocGenRefresh, NoOtherTypeOrNoRecordChangeNoRow) {
    const std::vector<Stored> before = Table(feeder_);
    // Gives a refresh something to change: had No been ignored, N3 would now be in state 0.
    Delete(kJunctions, 3);
    Refresh(win::IDNO);
    EXPECT_EQ(Table(feeder_), before);
    // The document's stored modes (direct build, no sub-types) are the generator's already.
    EXPECT_EQ(gen_->BuildMode(), kDirectBuild);
    EXPECT_FALSE(gen_->SubtypeMode());

    ui_.ClearCalls();
    // Moved away from the stored modes again, so that a takeover by the next two calls would be
    // seen.
    gen_->SetBuildMode(kIncludeMissingNodes);
    gen_->SetCurrentSubType(true);
    TestDocument unknown(u"Unknown");
    gen_->RefreshDocument(unknown);
    EXPECT_EQ(gen_->BuildMode(), kIncludeMissingNodes) << "no record, nothing taken over";
    EXPECT_TRUE(gen_->SubtypeMode());
    // This name has a record, so it is the document type alone that ends the refresh, without a
    // question.
    TestDocument foreign(u"Feeder", u"document_type_cgm");
    gen_->RefreshDocument(foreign);
    EXPECT_TRUE(ui_.Calls().empty());
    EXPECT_EQ(Table(feeder_), before);
}

TEST_F(DocGenRefresh, TwoRowsOfOneFeatureBecomeOne) {
    const data::OwnedValue p[] = {IntParam(feeder_)};
    // Adds a second row for junction 1, already in the table from SetUp(), so the refresh starts
    // with two N1 rows in state 1.
    Db().Execute("INSERT INTO CVIT_NODE (DOCID, EID, CLASSID, OID, SUBID, X, Y, STATE, SUBTYPE) "
                 "VALUES (?, 1, 1, 1, 0, 0, 0, 1, '?')",
                 p);
    Refresh(win::IDYES);
    const std::vector<Stored> rows = Table(feeder_);
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(), [](const Stored& r) { return r.element == "N1"; }),
        1);
    // The main's three rows are written once, three rows again.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const Stored& r) { return r.element.starts_with("L2"); }),
              3);
}

TEST_F(DocGenRefresh, ALockedDatabaseLosesNoRow) {
    const std::vector<Stored> before = Table(feeder_);
    Delete(kJunctions, 3);
    // A second connection to the same file holds SQLite's write lock, so the refresh can't write
    // and fails once its timeout has passed.
    auto blocker = data::Connection::Open("sqlite:" + (dir_ / "MySchematic.mdb").string());
    blocker->Execute("BEGIN IMMEDIATE");
    Refresh(win::IDYES);
    blocker->Execute("ROLLBACK");
    EXPECT_EQ(Table(feeder_), before);
    // The first message is the question, the second the failure.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_TRUE(Messages()[1].starts_with(u"Class CvSchematicCGM::RefreshDocument : "));
    EXPECT_FALSE(app_->Progress().visible);
}

// The passes have written and marked rows when the clean-up fails: all of it is undone.
TEST_F(DocGenRefresh, AFailureHalfWayLosesNoRow) {
    const std::vector<Stored> before = Table(feeder_);
    Delete(kJunctions, 3);
    // RAISE(ABORT) undoes just the failing statement and leaves the transaction open. The table
    // can therefore match its earlier state only if the refresh itself rolls back what it wrote
    // before.
    Db().Execute("CREATE TRIGGER refuse BEFORE DELETE ON CVIT_LINK WHEN OLD.EID = 23 "
                 "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    Refresh(win::IDYES);
    EXPECT_EQ(Table(feeder_), before);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], u"Class CvSchematicCGM::RefreshDocument : the disk is full");
}

// A small document over a large network: its features are read one by one, with the same
// outcome as a class read whole.
TEST(DocGenRefreshLarge, FeaturesReadOneByOne) {
    win::ScriptedUi ui;
    const auto dir = vesk::testing::MakeTempDir("docgen");
    auto water = samples::BuildWaterNetwork();
    // The map moves into the application below, which owns it from then on; this reference is how
    // the case still edits it.
    gis::fake::Source& data = *water;
    gis::Application app(std::move(water));
    TestDataSources sources;
    Host h;
    h.application = &app;
    h.data_sources = &sources;
    h.text = MessageText;
    Generator gen(h);
    gen.Initialize(ReadSessionSettings(text::FromUtf8((dir / "session.ini").string())));
    gen.SetBuildMode(kDirectBuild);
    auto* ext = gen.Tools().GetUtilityNetworkAnalysisExt();
    const gis::Network& net = ext->CurrentNetwork();
    // Two junctions and no links, so the document has few rows beside the network's classes.
    ext->SetResult({std::vector<gis::ElementId>{1, 2}, std::vector<gis::ElementId>{}});
    const Record r = gen.PrepareRecord(u"Two");
    gen.PopulateDocumentFromLastTraceTask(r.id);
    const gis::Element& gone = net.At(2, gis::ElementType::Junction);
    data.StartEditing();
    data.ClassById(gone.class_id)->Delete(gone.oid);
    data.StopEditing(true);
    ui.AnswerMessageBox(win::IDYES);
    TestDocument doc(u"Two");
    gen.RefreshDocument(doc);
    data::Snapshot s;
    // Ordered by element id, so row 0 is the junction still there and row 1 the deleted one. No
    // DOCID is needed, as the database holds one document.
    gen.GetConnection()->Select("SELECT EID, STATE FROM CVIT_NODE ORDER BY EID", {}, s);
    ASSERT_EQ(s.RowCount(), 2u);
    EXPECT_EQ(s.Cell(0, 1).i, 1);
    EXPECT_EQ(s.Cell(1, 0).i, 2);
    EXPECT_EQ(s.Cell(1, 1).i, 0);
    EXPECT_EQ(ui.Calls().size(), 1u);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::spatial::docgen::testing
