// Rows from the last trace and from the selection, build modes 1, 2 and 3 over one table of
// cases each; the row fields of each kind of element; a cancel after N steps.
#include "docgen_fixture.h"
#include "feature_batch.h"

#include <map>
#include <utility>
#include <vector>

namespace vesk::spatial::docgen::testing {
namespace {

using Rowset = std::vector<std::string>;

// Holds the two id lists of a trace result. Each may be absent or empty, and the table has both:
// "edges only" passes an empty junction list, "self-loop alone" none at all. Build mode m is found
// at index m - 1.
struct TraceCase {
    const char* what;
    std::optional<std::vector<gis::ElementId>> junctions, edges;
    Rowset by_mode[3]; // build modes 1, 2, 3
};

// Mode 1 adds the end junctions an edge lacks, mode 2 drops an edge unless both its ends are in
// the input, and mode 3 writes the input as it is. With junction 2 and pipe 11, which runs 1 to 2,
// mode 1 adds N1, mode 2 leaves N2 alone, and mode 3 gives L11 and N2. For the main without
// junction 5, mode 2 loses just L23, the element that ends there. Duplicates are written once.
std::vector<TraceCase> TraceCases() {
    return {
        {"junctions only",
         std::vector<gis::ElementId>{1, 2, 3},
         std::nullopt,
         {{"N1", "N2", "N3"}, {"N1", "N2", "N3"}, {"N1", "N2", "N3"}}},
        {"edges only",
         std::vector<gis::ElementId>{},
         std::vector<gis::ElementId>{11, 12},
         {{"L11", "L12", "N1", "N2", "N3"}, {}, {"L11", "L12"}}},
        {"missing from-end",
         std::vector<gis::ElementId>{2},
         std::vector<gis::ElementId>{11},
         {{"L11", "N1", "N2"}, {"N2"}, {"L11", "N2"}}},
        {"duplicates",
         std::vector<gis::ElementId>{1, 1, 2, 1},
         std::vector<gis::ElementId>{11, 11},
         {{"L11", "N1", "N2"}, {"L11", "N1", "N2"}, {"L11", "N1", "N2"}}},
        {"self-loop alone",
         std::nullopt,
         std::vector<gis::ElementId>{13},
         {{"L13", "N4"}, {}, {"L13"}}},
        {"self-loop with its junction",
         std::vector<gis::ElementId>{4},
         std::vector<gis::ElementId>{13},
         {{"L13", "N4"}, {"L13", "N4"}, {"L13", "N4"}}},
        {"complex edge",
         std::vector<gis::ElementId>{1, 4, 6, 5},
         std::vector<gis::ElementId>{21, 22, 23},
         {{"L21", "L22", "L23", "N1", "N4", "N5", "N6"},
          {"L21", "L22", "L23", "N1", "N4", "N5", "N6"},
          {"L21", "L22", "L23", "N1", "N4", "N5", "N6"}}},
        {"complex edge, one end missing",
         std::vector<gis::ElementId>{1, 4, 6},
         std::vector<gis::ElementId>{21, 22, 23},
         {{"L21", "L22", "L23", "N1", "N4", "N5", "N6"},
          {"L21", "L22", "N1", "N4", "N6"},
          {"L21", "L22", "L23", "N1", "N4", "N6"}}},
    };
}

class DocGenPopulation : public DocGenFixture {
  protected:
    // Replaces the last trace result as a whole; a list passed as nullopt is absent from the new
    // one.
    void Trace(std::optional<std::vector<gis::ElementId>> j,
               std::optional<std::vector<gis::ElementId>> e) {
        auto* ext = gen_->Tools().GetUtilityNetworkAnalysisExt();
        ext->SetResult({std::move(j), std::move(e)});
    }
};

TEST_F(DocGenPopulation, TraceRowsFollowTheBuildMode) {
    Init();
    int doc = 0;
    for (const TraceCase& c : TraceCases()) {
        for (int mode = 1; mode <= 3; ++mode) {
            SCOPED_TRACE(std::string(c.what) + ", build mode " + std::to_string(mode));
            gen_->SetBuildMode(static_cast<std::int16_t>(mode));
            Trace(c.junctions, c.edges);
            // Each run gets a document of its own, so rows of one mode cannot hide what another
            // lacks. The number keeps the name new, as NewDocument requires.
            const std::int32_t id = NewDocument(u"doc " + text::FromUtf8(std::to_string(++doc)));
            gen_->PopulateDocumentFromLastTraceTask(id);
            EXPECT_EQ(Rows(id), c.by_mode[mode - 1]);
        }
    }
    // Covers all the runs, so a result that gives no rows, such as edges alone in mode 2, is no
    // reason for a message.
    EXPECT_TRUE(ui_.Calls().empty());
}

struct SelectionCase {
    const char* what;
    // Layer name, class and object id, as the arguments of Select. The expected rows speak of
    // element ids instead: valve 2 is N6, pipe 3 is L13.
    std::vector<std::tuple<const char*, gis::ClassId, gis::ObjectId>> selected;
    Rowset by_mode[3];
};

TEST_F(DocGenPopulation, SelectionRowsFollowTheBuildMode) {
    // The modes act as they do for a trace. With junction 2 and pipe 2, which runs 2 to 3, mode 1
    // adds N3 and mode 2 drops L12. Selecting the one main brings in its three elements, a
    // junction selected through two layers gives one row, and the pole gives none.
    const std::vector<SelectionCase> cases = {
        {"junctions only",
         {{"Junctions", kJunctions, 1}, {"Valves", kValves, 2}},
         {{"N1", "N6"}, {"N1", "N6"}, {"N1", "N6"}}},
        {"edges only",
         {{"Pipes", kPipes, 1}, {"Pipes", kPipes, 2}},
         {{"L11", "L12", "N1", "N2", "N3"}, {}, {"L11", "L12"}}},
        {"missing to-end",
         {{"Junctions", kJunctions, 2}, {"Pipes", kPipes, 2}},
         {{"L12", "N2", "N3"}, {"N2"}, {"L12", "N2"}}},
        {"a junction through two layers",
         {{"Junctions", kJunctions, 1}, {"Junctions again", kJunctions, 1}},
         {{"N1"}, {"N1"}, {"N1"}}},
        {"self-loop", {{"Pipes", kPipes, 3}}, {{"L13", "N4"}, {}, {"L13"}}},
        {"complex edge with its junctions",
         {{"Mains", kMains, 1},
          {"Junctions", kJunctions, 1},
          {"Junctions", kJunctions, 4},
          {"Valves", kValves, 1},
          {"Valves", kValves, 2}},
         {{"L21", "L22", "L23", "N1", "N4", "N5", "N6"},
          {"L21", "L22", "L23", "N1", "N4", "N5", "N6"},
          {"L21", "L22", "L23", "N1", "N4", "N5", "N6"}}},
        {"a feature outside the network", {{"Poles", kPoles, 1}}, {{}, {}, {}}},
        {"nothing selected", {}, {{}, {}, {}}},
    };
    Init();
    int doc = 0;
    for (const SelectionCase& c : cases) {
        for (int mode = 1; mode <= 3; ++mode) {
            SCOPED_TRACE(std::string(c.what) + ", build mode " + std::to_string(mode));
            gen_->SetBuildMode(static_cast<std::int16_t>(mode));
            // Select adds to what is there, so without this each case would also carry the
            // features of those before it.
            app_->Document().View().FocusMap().ClearSelection();
            for (const auto& [layer, cls, oid] : c.selected)
                Select(layer, cls, oid);
            const std::int32_t id = NewDocument(u"doc " + text::FromUtf8(std::to_string(++doc)));
            gen_->PopulateDocumentFromSelection(id);
            EXPECT_EQ(Rows(id), c.by_mode[mode - 1]);
        }
    }
    // The pole is passed over without a message here, unlike when features are added to an
    // existing document.
    EXPECT_TRUE(ui_.Calls().empty());
}

// The fields of each kind of row: sub-ids by source, end junctions, points, subtype texts.
TEST_F(DocGenPopulation, RowsCarryTheElementsFields) {
    Init();
    // Leaves out junction 1, where pipe 11 starts, and junction 6, where element 22 ends, so these
    // rows have to come from the edges.
    Trace(std::vector<gis::ElementId>{2, 4, 5}, std::vector<gis::ElementId>{11, 22});
    const std::int32_t traced = NewDocument(u"Traced");
    gen_->PopulateDocumentFromLastTraceTask(traced);
    Select("Junctions", kJunctions, 4);
    Select("Pipes", kPipes, 1);
    Select("Mains", kMains, 1);
    // Turned off after the traced document is written, so that its rows have subtype texts and
    // those of the second document have "?".
    gen_->SetCurrentSubType(false);
    const std::int32_t selected = NewDocument(u"Selected");
    gen_->PopulateDocumentFromSelection(selected);

    // Joins the cells of the first row with bars. It expects the row to exist. Reals lose their
    // fraction, so the x of junction 2, 20.0, reads as 20.
    auto row = [&](const char* sql, std::int32_t doc, std::int32_t eid) {
        data::Snapshot s;
        const data::OwnedValue p[] = {IntParam(doc), IntParam(eid)};
        Db().Select(sql, p, s);
        std::string out;
        for (std::size_t c = 0; c < s.Width(); ++c) {
            data::Value v = s.Cell(0, c);
            if (c) out += '|';
            out += v.kind == data::ValueKind::Int    ? std::to_string(v.i)
                   : v.kind == data::ValueKind::Real ? std::to_string(int(v.r))
                                                     : std::string(v.bytes);
        }
        return out;
    };
    const char* node = "SELECT CLASSID, OID, SUBID, X, Y, STATE, SUBTYPE FROM CVIT_NODE "
                       "WHERE DOCID = ? AND EID = ?";
    const char* link =
        "SELECT CLASSID, OID, SUBID, FROMEID, FROMCID, FROMOID, FROMSID, TOEID, "
        "TOCID, TOOID, TOSID, STATE, SUBTYPE FROM CVIT_LINK WHERE DOCID = ? AND EID = ?";
    // A subtype name is cut to 25 characters; a code without a name gives the code; a class
    // without subtypes an empty text; the mode off "?".
    EXPECT_EQ(row(node, traced, 2), "1|2|0|20|5|1|A bend of a long name, cu");
    EXPECT_EQ(row(node, traced, 4), "1|4|0|40|5|1|7");
    EXPECT_EQ(row(node, traced, 5), "2|1|0|100|7|1|");
    // Read in the order of the query: class 5, object 1, sub-id 2; from element 4, which is
    // junction 4 of class 1; to element 6, which is object 2 of class 2; state 1 and an empty
    // subtype.
    EXPECT_EQ(row(link, traced, 22), "5|1|2|4|1|4|0|6|2|2|0|1|");
    EXPECT_EQ(row(node, traced, 1), "1|1|0|10|5|1|Tee"); // missing end added in mode 1
    // Junction 4 has sub-id -1 when it comes from the selection and 0 when traced. The edges below
    // keep the network's sub-id, 0 for the pipe and 3 for the main's last element.
    EXPECT_EQ(row(node, selected, 4), "1|4|-1|40|5|1|?");
    EXPECT_EQ(row(link, selected, 11), "4|1|0|1|1|1|0|2|1|2|0|1|?");
    EXPECT_EQ(row(link, selected, 23), "5|1|3|6|2|2|0|5|2|1|0|1|?");
}

TEST_F(DocGenPopulation, ProgressNamesItsPassAndEndsHidden) {
    Init();
    std::vector<std::pair<std::string, int>> shown; // message, range
    // Runs at each change of the bar but notes a pass once, when its message first appears. The
    // range is the one set at that moment, so a range set after the message would not be seen.
    app_->Progress().on_change = [&](const gis::ProgressIndicator& bar) {
        if (bar.visible && (shown.empty() || shown.back().first != bar.message))
            shown.emplace_back(bar.message, bar.max);
    };
    Trace(std::vector<gis::ElementId>{1, 2, 3}, std::vector<gis::ElementId>{11, 12});
    gen_->PopulateDocumentFromLastTraceTask(NewDocument(u"Traced"));
    // The ranges are the sizes of the two lists in the trace result.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{"Nodes", 3}, {"Links", 2}}));
    EXPECT_FALSE(app_->Progress().visible);
    // Junctions only: no links pass.
    shown.clear();
    Trace(std::vector<gis::ElementId>{1}, std::nullopt);
    gen_->PopulateDocumentFromLastTraceTask(NewDocument(u"Junction"));
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{"Nodes", 1}}));
    // An empty selection shows nothing.
    shown.clear();
    gen_->PopulateDocumentFromSelection(NewDocument(u"Nothing"));
    EXPECT_TRUE(shown.empty());
}

// A cancel half way, by a test's count or by the user through the application's tracker, ends
// the loop it stops: the rows written until then stay, the next loop asks again, and the bar
// is hidden.
TEST_F(DocGenPopulation, ACancelKeepsTheRowsWrittenBeforeIt) {
    Init();
    Trace(std::vector<gis::ElementId>{1, 2, 3, 4}, std::vector<gis::ElementId>{11, 12});
    std::vector<std::string> shown;
    app_->Progress().on_change = [&shown](const gis::ProgressIndicator& p) {
        if (p.visible && (shown.empty() || shown.back() != p.message)) shown.push_back(p.message);
    };
    // Set after Init and still in force, because the host's tracker function reads it when called.
    stop_at_ = 2;
    const std::int32_t id = NewDocument(u"Cancelled");
    gen_->PopulateDocumentFromLastTraceTask(id);
    EXPECT_EQ(Rows(id), (std::vector<std::string>{"N1", "N2"}));
    // The links pass begins, as the bar shows, yet adds no row: the cancel holds for it too.
    EXPECT_EQ(shown, (std::vector<std::string>{"Nodes", "Links"}));
    EXPECT_FALSE(app_->Progress().visible);

    Select("Junctions", kJunctions, 1);
    Select("Junctions", kJunctions, 2);
    Select("Junctions", kJunctions, 3);
    shown.clear();
    const std::int32_t sel = NewDocument(u"Cancelled too");
    gen_->PopulateDocumentFromSelection(sel);
    EXPECT_EQ(Rows(sel), (std::vector<std::string>{"N1", "N2"}));
    // The bar reaches the links pass here as well, though junctions are all that is selected.
    EXPECT_EQ(shown, (std::vector<std::string>{"Nodes", "Links"}));
    EXPECT_FALSE(app_->Progress().visible);
    EXPECT_TRUE(Messages().empty());
    app_->Progress().on_change = nullptr;

    // The user, asked between elements while the bar shows.
    stop_at_.reset();
    int asked = 0;
    // Answers yes to the third question, and then just if the bar is visible; the others get no.
    app_->on_cancel_check = [&] { return ++asked == 3 && app_->Progress().visible; };
    Host host = MakeHost();
    // Without a tracker function of the host's own, the generator asks the application, which
    // calls the hook above.
    host.cancel_tracker = nullptr;
    gen_ = std::make_unique<Generator>(host);
    // The new generator has no open database until it is initialised. The settings file is the
    // same, so it works on the same documents, and the trace set earlier is still there because it
    // stays with the application.
    Init();
    const std::int32_t user = NewDocument(u"Stopped by the user");
    gen_->PopulateDocumentFromLastTraceTask(user);
    // The question comes before each element: two are answered no and their rows written, the
    // third ends the loop before N3.
    EXPECT_EQ(Rows(user), (std::vector<std::string>{"N1", "N2"}));
    // No more questions reach the user once the answer was yes, not even for the links.
    EXPECT_EQ(asked, 3);
    // The hook refers to a local variable, and the run that follows must go to its end.
    app_->on_cancel_check = nullptr;
    const std::int32_t whole = NewDocument(u"Whole");
    gen_->PopulateDocumentFromLastTraceTask(whole);
    EXPECT_GT(Rows(whole).size(), Rows(user).size());
}

TEST_F(DocGenPopulation, WithoutATraceOneMessageAndNoRows) {
    Init();
    const std::int32_t id = NewDocument(u"Empty");
    gen_->PopulateDocumentFromLastTraceTask(id);
    EXPECT_TRUE(Rows(id).empty());
    // Fatal on a mismatch, since the next check reads the first message.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(
        Messages()[0],
        u"Class CvSchematicCGM::PopulateDocumentFromLastTraceTask : there is no trace result");
}

TEST_F(DocGenPopulation, AddingFromTheSelectionWritesOnlyWhatTheDocumentLacks) {
    Init();
    Select("Junctions", kJunctions, 1);
    const std::int32_t id = NewDocument(u"Growing");
    gen_->PopulateDocumentFromSelection(id);
    Select("Pipes", kPipes, 1);
    TestDocument doc(u"Growing");
    // With false the call does not refresh the document.
    gen_->AddGraphicObjects(false, doc);
    EXPECT_EQ(doc.refreshed, 0);
    gen_->AddGraphicObjects(true, doc);
    // Junction 1 is still selected next to pipe 1. It is in the document already and gets no
    // second row, while L11 and its other end N2 are added.
    EXPECT_EQ(Rows(id), (Rowset{"L11", "N1", "N2"}));
    EXPECT_EQ(doc.refreshed, 1);
    gen_->AddGraphicObjects(true, doc);
    // The same selection once more changes nothing, so adding can be repeated.
    EXPECT_EQ(Rows(id), (Rowset{"L11", "N1", "N2"}));

    // A document without a record gets no rows under a made-up id.
    TestDocument stranger(u"Stranger");
    gen_->AddGraphicObjects(true, stranger);
    EXPECT_EQ(stranger.refreshed, 0);
    // Zero stands for no record here; rows stored under it would belong to no document.
    EXPECT_EQ(Count("SELECT count(*) FROM CVIT_NODE WHERE DOCID = 0"), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], u"Class CvSchematicCGM::AddGraphicObjects : the document has no "
                             u"record in the document database");
}

// Selected features the document cannot take are told in one message, each named with why; the
// others are added.
TEST_F(DocGenPopulation, AddingTellsTheSelectedFeaturesLeftOut) {
    Init();
    Select("Junctions", kJunctions, 1);
    const std::int32_t id = NewDocument(u"Told");
    gen_->PopulateDocumentFromSelection(id);
    // A junction added after the network was built: it has a class that belongs to the network but
    // no element in it, which is another reason to be left out than the pole's.
    gis::Feature off = data_->ClassById(kJunctions)->Create();
    off.oid = 77;
    off.shape = gis::Geometry::MakePoint({1, 1});
    data_->Put(std::move(off));
    Select("Junctions", kJunctions, 77);
    Select("Poles", kPoles, 1);
    Select("Pipes", kPipes, 1);
    TestDocument doc(u"Told");
    gen_->AddGraphicObjects(true, doc);
    EXPECT_EQ(Rows(id), (Rowset{"L11", "N1", "N2"}));
    ASSERT_EQ(Messages().size(), 1u);
    const std::u16string told = Messages()[0];
    // Two and not three: junction 1 is also selected, but as it is already in the document it does
    // not count as left out.
    EXPECT_EQ(told.rfind(u"2 selected feature(s) are not added to the document:", 0), 0u)
        << text::ToUtf8(told);
    // Looked for anywhere in the text, so the order in which the two features are named is free.
    EXPECT_NE(told.find(u"\nfeature 77 of \"Junctions\" is not on the network"), told.npos)
        << text::ToUtf8(told);
    EXPECT_NE(told.find(u"\nfeature 1 of \"Poles\" is no junction or edge of a network"), told.npos)
        << text::ToUtf8(told);
}

// Features gathered for many graphics come back as one lookup each would give them, whether
// their class is read whole (many of it wanted) or by id (few of it).
TEST_F(DocGenPopulation, FeaturesReadInABatchAreTheOnesLookedUp) {
    // Thirty more poles make a class of 31, of which two are wanted, against three of the four
    // junctions. That difference is what sends the classes down the two ways of reading.
    for (gis::ObjectId oid = 10; oid < 40; ++oid) {
        gis::Feature pole = data_->ClassById(kPoles)->Create();
        pole.oid = oid;
        data_->Put(std::move(pole));
    }
    FeatureBatch batch(data_);
    const struct {
        gis::ClassId classId;
        gis::ObjectId oid;
        bool found;
    } cases[] = {
        {kJunctions, 1, true},   {kJunctions, 4, true}, {kJunctions, 3, true}, // most of the class
        {kPoles, 12, true},      {kPoles, 39, true},    {kPoles, 99, false},   // few of it
        {kJunctions, 99, false}, {77, 1, false},                               // no such feature
    };
    // Everything is asked for before the one visit, so the batch can judge how much of each class
    // is wanted.
    for (const auto& c : cases)
        batch.Want(c.classId, c.oid);
    // Each feature handed over once, as read: what is kept here is a copy.
    std::map<std::pair<gis::ClassId, gis::ObjectId>, std::vector<gis::Feature>> seen;
    // Collects in lists, so a feature handed over twice shows as a size of two.
    const auto visit = [&](gis::Feature& f) { seen[{f.class_id, f.oid}].push_back(f); };
    batch.Visit(visit);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.classId) + "-" + std::to_string(c.oid));
        // Indexing makes an empty list for a feature that was not handed over, which the size
        // check below relies on.
        const std::vector<gis::Feature>& handed = seen[std::pair(c.classId, c.oid)];
        ASSERT_EQ(handed.size(), c.found ? 1u : 0u);
        // Find has nothing to give for these, and its result is dereferenced next.
        if (!c.found) continue;
        const gis::Feature alone = *data_->ClassById(c.classId)->Find(c.oid);
        EXPECT_EQ(handed[0].oid, alone.oid);
        EXPECT_EQ(handed[0].values, alone.values);
    }
    EXPECT_FALSE(seen.contains({kJunctions, 2})) << "not wanted, not read";
    // Wanted later: read by the next visit, the others not again.
    seen.clear();
    batch.Want(kJunctions, 2);
    batch.Visit(visit);
    // One entry after the second visit: junction 2, with none of the earlier wishes read again.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.begin()->first, std::pair(gis::ClassId{kJunctions}, gis::ObjectId{2}));
}

} // namespace
} // namespace vesk::spatial::docgen::testing
