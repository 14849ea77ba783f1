// A refresh without archive keeps the objects its rows still give; what it leaves must be what
// opening the changed data afresh gives: the same engine objects, places, ends, points, user
// data, graphic objects and traces.
#include "document_fixture.h"

#include <algorithm>
#include <functional>

namespace vesk::documents::testing {
namespace {

// Snapshot turns a document into sorted lines of text and TracesSince cuts out the trace lines of
// one step, so two documents built in different ways can be compared as plain lists.
class RefreshTest : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        InsertRows();
    }

    // The source "Net" over the fixture's database, and its rows as every case starts.
    void InsertRows() {
        UseNetSource();
        // The rows are cleared first because the tests call this again between cases; without that
        // the rows of the case before would remain beside the new ones.
        for (const char* table : {"stations", "pipes", "valves", "branches"})
            db->Execute(std::string("DELETE FROM ") + table);
        db->Execute("INSERT INTO stations VALUES ('A', '0', '0', 'a', ''), "
                    "('B', '100', '0', 'b', ''), ('C', '100', '50', 'c', ''), "
                    "('D', '0', '50', 'd', '')");
        // No station Q exists, so AQ starts with an end that the data does not give.
        db->Execute("INSERT INTO pipes VALUES ('AB', 'A', 'B', ''), "
                    "('BC', 'B', 'C', '1;100;25;'), ('CD', 'C', 'D', ''), ('AQ', 'A', 'Q', '')");
        db->Execute("INSERT INTO valves VALUES ('V1', 'AB', '0.25')");
        db->Execute("INSERT INTO branches VALUES ('S1', 'AB', 'V1', 'B')");
    }

    // One line per engine object of the net and per graphic object, sorted.
    std::vector<std::string> Snapshot(const Document& document) {
        std::vector<std::string> lines;
        const auto name = [](void* object) {
            if (object == nullptr) return std::string("-");
            FEventParameter value{};
            // The kind starts at -1, so an object whose name is not delivered as text shows as
            // "?"; "-" is kept for no object at all, such as the link under a node that lies on
            // none.
            value.kind = -1;
            FGetObjectAttribute(object, FObjectName, &value);
            return value.kind == 3 ? text::ToUtf8(value.text) : std::string("?");
        };
        const auto data = [&document](void* object) {
            std::string text;
            for (std::u16string_view key : {u"Label", u"CVG_XPOS", u"CVG_YPOS", u"CVG_ROTA",
                                            u"CVG_PTS", u"CVG_PKVAL", u"CVG_TAG"})
                text.append(1, ' ').append(text::ToUtf8(ValueText(UserData(object, key))));
            // Nodes that stand in for a missing station have no graphic object and show "none",
            // which tells them from a station of the same name.
            const GraphicObject* graphic = GraphicObjectOf(object);
            return text + " by " + (graphic ? text::ToUtf8(graphic->Type().Name()) : "none") +
                   (FIsSelected(document.FirstSpace(), object) != 0 ? " selected" : "");
        };
        for (void* node : TakeList(FGetObjectsInNetByType(document.Net(), F_NODE_TYPE))) {
            // Station A of the starting rows gives "node A 0.000000,0.000000 on -" before its user
            // data. Six decimals are printed, so places that differ by less are taken as equal.
            const auto [x, y] = At(node);
            lines.push_back("node " + name(node) + " " + std::to_string(x) + "," +
                            std::to_string(y) + " on " + name(FGetSuperLink(node)) + data(node));
        }
        for (void* link : TakeList(FGetObjectsInNetByType(document.Net(), F_LINK_TYPE))) {
            void *origin = nullptr, *extremity = nullptr;
            FGetNodesConnectedToLink(link, &origin, &extremity);
            std::string points;
            // The engine numbers link points from 1, so the count itself is the last valid index.
            for (int i = 1; i <= FGetNumberOfLinkPoints(link); ++i) {
                double point[2] = {0, 0};
                FGetLinkPointXY(document.FirstSpace(), link, i, point);
                points.append(1, ' ')
                    .append(std::to_string(point[0]))
                    .append(1, ',')
                    .append(std::to_string(point[1]));
            }
            lines.push_back("link " + name(link) + " " + name(origin) + ">" + name(extremity) +
                            " on " + name(FGetSuperLink(link)) + points + data(link));
        }
        lines.push_back(
            "drawings " +
            std::to_string(
                TakeList(FGetObjectsInNetByType(document.Net(), F_DRAWING_TYPE)).size()));
        // Graphic objects are listed apart from the engine's, since one may have no engine object
        // and would otherwise be missing from the comparison.
        document.ForEachObject([&](GraphicObject& object) {
            lines.push_back("object " + text::ToUtf8(object.Type().Name()) + " " +
                            text::ToUtf8(object.Name()) +
                            (object.EngineObject() != nullptr ? " made" : " none"));
        });
        // A refreshed net can list its objects in another order than a fresh one. Sorting hides
        // that, while duplicates stay and still count.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // Takes a position instead of an iterator, because the list of traces grows between the mark
    // and this call. The lines are copied, so later traces do not change the result.
    std::vector<objectmodel::testing::TraceLine> TracesSince(std::size_t from) const {
        return {traces.Lines().begin() + static_cast<std::ptrdiff_t>(from), traces.Lines().end()};
    }
};

TEST_F(RefreshTest, ARefreshEndsAsOpeningTheChangedDataAfresh) {
    struct Case {
        const char* what;
        // Changes the rows (and the net by hand) after the open.
        std::function<void(Document&)> change;
    };
    const Case cases[] = {
        {"nothing changed", [](Document&) {}},
        {"rows changed, added and removed",
         [this](Document&) {
             db->Execute("UPDATE stations SET x = '30', label = 'moved' WHERE id = 'A'");
             // D goes: the pipe CD ends on an anonymous node D.
             db->Execute("DELETE FROM stations WHERE id = 'D'");
             // E is new, the second B repeats a key already present, and the last row has an empty
             // key. The refresh has to treat both odd rows just as opening does.
             db->Execute("INSERT INTO stations VALUES ('E', '7', '9', 'e', ''), "
                         "('B', '1', '1', 'again', ''), ('', '1', '1', 'no key', '')");
             db->Execute("UPDATE pipes SET points = '2;100;10;100;40;' WHERE id = 'BC'");
             // E arrives in this same refresh, so the link's new end is a node that did not exist
             // when the refresh began.
             db->Execute("UPDATE pipes SET extremity = 'E' WHERE id = 'AQ'");
             db->Execute("UPDATE valves SET pos = '0.75'");
         }},
        {"hand edits undone",
         [this](Document& document) {
             // FCreateNode below is given no net, so the document's own is made current first.
             FSetCurrentNet(document.Net());
             FSelectObject(Node(document, u"A"), document.FirstSpace());
             FMoveNode(Node(document, u"B"), 60.0, 70.0, kKeepLinkPoints, FMoveMode, F_ABSOLUTE, 0);
             // No row gives this node, so it must be gone afterwards, while the deleted link CD,
             // whose row is still there, must come back.
             FCreateNode(5.0, 5.0, FObjectName, u"Drawn", 0);
             FDeleteLink(Link(document, u"CD"));
             SetTextData(Node(document, u"C"), u"Label", u"typed");
         }},
        // Kept objects whose rows did not change still lose what was done to them by hand.
        {"user data and places changed by hand on kept objects",
         [this](Document& document) {
             DeleteData(Node(document, u"A"), u"Label");
             // B itself stays at x 100 and only its stored x says 99, so comparing places alone
             // would miss this edit.
             SetDoubleData(Node(document, u"B"), u"CVG_XPOS", 99.0);
             SetTextData(Link(document, u"BC"), u"CVG_PTS", u"9;9;9;");
             // The engine name no longer matches the row's key, though the graphic object's still
             // does.
             FSetObjectAttribute(Node(document, u"C"), FObjectName, u"Renamed", 0);
             FSetObjectAttribute(Link(document, u"AQ"), FObjectName, u"Renamed", 0);
             // D lies at 0, 50, so it moves by only half a unit: small shifts must be noticed too.
             FMoveNode(Node(document, u"D"), 0.0, 50.5, kKeepLinkPoints, FMoveMode, F_ABSOLUTE, 0);
         }},
        {"a label changed but no place, and the same rows refreshed twice",
         [this](Document& document) {
             db->Execute("UPDATE stations SET label = 'relabelled' WHERE id = 'B'");
             // The label goes b, relabelled, b. A refresh that compared with the rows met at
             // opening would see no change and leave "relabelled" in place. A failed ASSERT here
             // leaves only this lambda, not the whole case.
             ASSERT_TRUE(document.Refresh(false));
             db->Execute("UPDATE stations SET label = 'b' WHERE id = 'B'");
         }},
        {"a link end changed and a pipe gone",
         [this](Document&) {
             db->Execute("UPDATE pipes SET origin = 'D' WHERE id = 'BC'");
             // The valve V1 and the branch S1 still name AB, so they lose the pipe they lie on.
             db->Execute("DELETE FROM pipes WHERE id = 'AB'");
         }},
        {"nothing placed any more",
         [this](Document&) { db->Execute("UPDATE stations SET x = '', y = ''"); }},
        {"rows in another order",
         [this](Document&) {
             db->Execute("DELETE FROM stations WHERE id IN ('A', 'B')");
             // A and B return with their old values but now stand after C and D, with the new F
             // between them, so matching rows by position would pair the wrong ones.
             db->Execute("INSERT INTO stations VALUES ('B', '100', '0', 'b', ''), "
                         "('F', '3', '4', 'f', ''), ('A', '0', '0', 'a', '')");
             db->Execute("DELETE FROM pipes WHERE id = 'AB'");
             db->Execute("INSERT INTO pipes VALUES ('AB', 'A', 'B', '')");
         }},
        {"objects deleted through the layer",
         [](Document& document) {
             // Only the objects go, their rows stay, so the refresh has to make both again.
             document.FindObject(u"Station", u"C")->Delete(false);
             document.FindObject(u"Pipe", u"AQ")->Delete(false);
         }},
        // The second refresh goes by the rows the first one met.
        {"refreshed before the change",
         [this](Document& document) {
             db->Execute("DELETE FROM stations WHERE id = 'B'");
             ASSERT_TRUE(document.Refresh(false));
             db->Execute("INSERT INTO stations VALUES ('B', '5', '5', 'b again', '')");
             db->Execute("UPDATE stations SET label = 'changed' WHERE id = 'C'");
         }},
        // Enough objects that the tables finding them by name grow, and lose a third of them
        // in shuffled order.
        {"hundreds of rows added, then a third of them gone",
         [this](Document& document) {
             // Stations S1 to S200 lie on a grid 40 wide; S41, for one, is at 1, 1 because the
             // division is between whole numbers.
             db->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                         "i < 200) INSERT INTO stations SELECT 'S' || i, i % 40, i / 40, "
                         "'s' || i, '' FROM n");
             // The 199 pipes form one chain, from P1 between S1 and S2 to P199 between S199 and
             // S200.
             db->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                         "i < 199) INSERT INTO pipes SELECT 'P' || i, 'S' || i, 'S' || (i + 1), "
                         "'' FROM n");
             ASSERT_TRUE(document.Refresh(false));
             ASSERT_NE(document.FindObject(u"Station", u"S200"), nullptr);
             db->Execute("DELETE FROM stations WHERE id LIKE 'S%' AND (rowid * 7) % 3 = 0");
             // Stations go where rowid divides by 3, pipes where it leaves 2. Four rows came
             // before the added ones in both tables, so S2 and P2 have rowid 6: the station goes
             // but the pipe that starts there stays, and its origin has no row.
             db->Execute("DELETE FROM pipes WHERE id LIKE 'P%' AND (rowid * 5) % 3 = 1");
             db->Execute("INSERT INTO stations VALUES ('T1', '1', '2', 't', '')");
         }},
        // Last: the model stays without it.
        {"a type no longer in the document type",
         [this](Document&) { model.RemoveAssociations(branch, plan); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document reopened at the end of the case before is still open here and must go
        // before its rows are replaced.
        DocumentTable::Instance().CloseAll();
        InsertRows();
        Document& document = OpenPlan();
        c.change(document);
        // Marked after the change, so traces from refreshes made inside it are not counted.
        const std::size_t before = traces.Lines().size();
        ASSERT_TRUE(document.Refresh(false));
        const auto refreshed = Snapshot(document);
        // Taken before Close, so that anything closing traces stays out; the second mark is set
        // after Close for the same reason.
        const auto refreshTraces = TracesSince(before);
        document.Close(true);

        const std::size_t reopened = traces.Lines().size();
        const auto fresh = Snapshot(OpenPlan());
        EXPECT_EQ(refreshed, fresh);
        EXPECT_EQ(refreshTraces, TracesSince(reopened));
    }
}

TEST_F(RefreshTest, UnchangedRowsKeepTheirEngineObjects) {
    Document& document = OpenPlan();
    void* a = Node(document, u"A");
    void* cd = Link(document, u"CD");
    // C is an end of CD, but the pipe's own row is unchanged, so the link must stay the same
    // engine object while its node moves from x 100 to 120.
    db->Execute("UPDATE stations SET x = '120' WHERE id = 'C'");
    ASSERT_TRUE(document.Refresh(false));
    EXPECT_EQ(Node(document, u"A"), a);
    EXPECT_EQ(At(a), std::pair(0.0, 0.0));
    EXPECT_EQ(Link(document, u"CD"), cd);
    EXPECT_EQ(At(Node(document, u"C")), std::pair(120.0, 50.0));
    EXPECT_EQ(document.FindObject(u"Station", u"C")->GetUserData(u"CVG_XPOS"), u"120.000000");
    // What lies on links is made again after them.
    EXPECT_NE(Node(document, u"V1"), nullptr);
    EXPECT_EQ(FGetSuperLink(Node(document, u"V1")), Link(document, u"AB"));
}

// A kept object's user data are compared with its row from one read of them all; an object
// with more data than that read holds has the rest asked one by one. Each edited by hand is
// written back, whichever way it was read.
TEST_F(RefreshTest, UserDataEditedByHandAreWrittenBackHoweverManyTheObjectHolds) {
    std::vector<std::u16string> keys;
    for (int i = 1; i <= 20; ++i)
        keys.push_back(u"Extra" + text::FromUtf8(std::to_string(i)));
    // All twenty keys read the Label column, so after the refresh each must again hold "a", the
    // label of A. They are added before opening so that the objects get them from the start.
    for (const std::u16string& key : keys)
        station->AddUserData(key, station->FindAttribute(u"Label", false));
    Document& document = OpenPlan();
    void* a = Node(document, u"A");
    SetTextData(a, keys.front(), u"typed");
    SetTextData(a, keys.back(), u"typed");
    // The edits touch the first key, the last and one between, and include a deletion, so a value
    // that is missing has to be noticed as well as one that differs.
    DeleteData(a, keys[12]);
    SetDoubleData(a, u"CVG_YPOS", 7.0);
    ASSERT_TRUE(document.Refresh(false));
    // The object must be the same one: a node made anew would hold the right data anyway and show
    // nothing about the comparison.
    ASSERT_EQ(Node(document, u"A"), a);
    for (const std::u16string& key : keys)
        EXPECT_EQ(ValueText(UserData(a, key)), u"a") << text::ToUtf8(key);
    EXPECT_EQ(ValueText(UserData(a, u"CVG_YPOS")), u"0.000000");
}

} // namespace
} // namespace vesk::documents::testing

namespace vesk::documents::testing {
namespace {

// A refresh whose data cannot be read (a table renamed, a server gone) changes nothing, keeps
// the modified flag and says it failed, whether it would have refreshed in place or rebuilt
// the net from the archive.
TEST_F(RefreshTest, ARefreshThatCannotReadItsDataLeavesTheDocumentAsItWas) {
    for (const bool archived : {false, true}) {
        SCOPED_TRACE(archived ? "with archive" : "from data");
        Document& document = OpenPlan(archived ? u"Saved" : u"North");
        if (archived) {
            ASSERT_TRUE(document.Save());
        }
        // Set after Save, so the flag is known to be on whatever saving does to it.
        document.SetModified(true);
        const std::vector<std::string> before = Snapshot(document);
        // The drawings line is there even for an empty net, so the size is checked to make sure
        // that the later comparison covers real objects.
        ASSERT_GT(before.size(), 4u);
        // The other tables can still be read, so a refresh that applied rows as it went could stop
        // half way with part of the net changed.
        db->Execute("ALTER TABLE pipes RENAME TO gone");
        EXPECT_FALSE(document.Refresh(false));
        EXPECT_TRUE(document.LoadFailed());
        EXPECT_EQ(Snapshot(document), before);
        EXPECT_TRUE(document.IsModified());
        // With the table back the same document must refresh normally and clear both flags. The
        // next round also needs the table to open its plan.
        db->Execute("ALTER TABLE gone RENAME TO pipes");
        EXPECT_TRUE(document.Refresh(false));
        EXPECT_FALSE(document.LoadFailed());
        EXPECT_FALSE(document.IsModified());
        document.Close(true);
    }
}

} // namespace
} // namespace vesk::documents::testing
