// Vertex texts, and positions saved into the rows, read back as the reopened document's user
// data and restored.
#include "plugin_fixture.h"
#include "spatial/plugin/document_events.h"
#include "spatial/plugin/positions.h"
#include "spatial/plugin/sql_text.h"

#include <algorithm>
#include <map>

namespace vesk::plugin {
namespace {

// Each case pairs a text with the vertices that must come out. Damaged text gives the complete
// pairs before its end and raises no error.
TEST(PluginPointList, ParsesWhatThereIsAndStopsAtTheEnd) {
    struct Case {
        std::string text;
        std::vector<std::pair<double, double>> vertices;
    } cases[] = {
        {"2;10.5;20;30;40.25", {{10.5, 20}, {30, 40.25}}},
        {"3;0;0;10;0;10;10", {{0, 0}, {10, 0}, {10, 10}}},
        {"5;1;2", {{1, 2}}},   // the count is not trusted
        {"3;1;2;3", {{1, 2}}}, // an x without its y
        {"1;x;-2", {{0, -2}}}, // no number reads as 0
        {"1;1e400;2", {{0, 2}}},
        {"abc", {}},
        {"", {}},
        {"0", {}},
        {"0;", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<double, double>> got;
        for (const Vertex& v : ParsePointList(c.text))
            got.emplace_back(v.x, v.y);
        EXPECT_EQ(got, c.vertices) << c.text;
    }
    // A text of a million numbers is far beyond the limit. A vertex takes at least four
    // characters, as in ";1;1", so the limit divided by four bounds how many may be read, whatever
    // the leading count says.
    std::string huge = "1000000";
    for (int k = 0; k < 1000000; ++k)
        huge += ";1";
    EXPECT_LE(ParsePointList(huge).size(), kMaxPointListText / 4);
}

// The writer has three outcomes: a text with its count in front, "0;" for no vertices, and no
// value at all when the text would be too long.
TEST(PluginPointList, WritesInvariantTextWithinItsLimit) {
    EXPECT_EQ(FormatPointList({{10, 20.5}, {30, 40}}), "2;10;20.5;30;40");
    EXPECT_EQ(FormatPointList({}), "0;");
    // Each vertex of 1234.5, 1234.5 takes 14 characters.
    std::vector<Vertex> many(1000, Vertex{1234.5, 1234.5});
    // 1000 vertices need about 14000 characters. The result is empty and not a shortened list,
    // since a cut list would silently change the link's shape.
    EXPECT_EQ(FormatPointList(many), std::nullopt);
    // 250 vertices take 250 * 14 = 3500 characters plus three for the count, which fits. Reading
    // the text back must give all 250.
    many.resize(250);
    auto fits = FormatPointList(many);
    ASSERT_TRUE(fits);
    EXPECT_LE(fits->size(), kMaxPointListText);
    EXPECT_EQ(ParsePointList(*fits).size(), 250u);
}

// The whole text has to be a number. Trailing words, a fraction, a leading space and a value
// beyond 32 bits are refused. 0 and -1 are refused as well, while -5 passes, so the sign alone
// does not decide.
TEST(PluginPointList, SchemaIdentifiersAreWholeNumbers) {
    EXPECT_EQ(ParseSchemaId("12"), 12);
    EXPECT_EQ(ParseSchemaId("-5"), -5);
    for (const char* bad : {"", "0", "-1", "12 OR 1=1", "1.5", "99999999999", " 12"})
        EXPECT_EQ(ParseSchemaId(bad), std::nullopt) << bad;
}

// An open schema document: graphics by name with their places, vertices and user data.
class FakeDocument final : public SchemaDocument {
  public:
    // One record serves nodes and links: nodes use place and moved, links use vertices and ends,
    // and both have user data.
    struct Graphic {
        NodePlace place;
        std::vector<Vertex> vertices;
        std::map<std::string, std::string, std::less<>> user;
        // Set only by MoveNode, so a test can tell a node that was restored from one that merely
        // stands at its default place.
        bool moved = false;
        std::vector<std::string> ends; // a link's nodes
    };
    // std::less<> lets these maps be searched with a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> attributes;
    std::map<std::string, Graphic, std::less<>> nodes, links;
    ViewScalings scalings{2, 3};

    std::optional<std::string> Attribute(std::string_view name) const override {
        auto it = attributes.find(name);
        if (it == attributes.end()) return std::nullopt;
        return it->second;
    }
    std::vector<std::string> NodeNames() const override { return Names(nodes); }
    std::vector<std::string> LinkNames() const override { return Names(links); }
    std::optional<std::string> UserData(std::string_view graphic,
                                        std::string_view name) const override {
        const Graphic* g = Find(graphic);
        if (!g) return std::nullopt;
        auto it = g->user.find(name);
        if (it == g->user.end()) return std::nullopt;
        return it->second;
    }
    // An unknown graphic is ignored here, unlike in MoveNode and SetNodeRotation, which need an
    // existing node.
    void SetUserData(std::string_view graphic, std::string_view name, std::string value) override {
        if (Graphic* g = Find(graphic)) g->user[std::string(name)] = std::move(value);
    }
    // An empty result tells the caller that a row has no graphic in the document, as for GONE in
    // the fixture below.
    std::optional<NodePlace> Node(std::string_view name) const override {
        auto it = nodes.find(name);
        if (it == nodes.end()) return std::nullopt;
        return it->second.place;
    }
    void MoveNode(std::string_view name, double x, double y) override {
        // There is no check for a missing name; the caller must pass a node that exists.
        Graphic& g = nodes.find(name)->second;
        g.place.x = x;
        g.place.y = y;
        g.moved = true;
        // As the object model moves a node: its links lose their vertices.
        for (auto& [link, l] : links)
            if (std::find(l.ends.begin(), l.ends.end(), name) != l.ends.end()) l.vertices.clear();
    }
    void SetNodeRotation(std::string_view name, double angle) override {
        nodes.find(name)->second.place.rotation = angle;
    }
    std::optional<std::vector<Vertex>> LinkVertices(std::string_view name) const override {
        auto it = links.find(name);
        if (it == links.end()) return std::nullopt;
        return it->second.vertices;
    }
    // An empty list removes the link's vertices, and any other list goes in front of them. Adding
    // 5, 6 to a link that holds -1, -1 gives 5, 6 and then -1, -1.
    void AddLinkVertices(std::string_view name, const std::vector<Vertex>& v) override {
        std::vector<Vertex>& vertices = links.find(name)->second.vertices;
        if (v.empty()) vertices.clear();
        vertices.insert(vertices.begin(), v.begin(), v.end());
    }
    ViewScalings Scalings() const override { return scalings; }
    void SetScalings(const ViewScalings& s) override { scalings = s; }

  private:
    // The names come out in the map's sorted order, which keeps the order of a save or restore the
    // same from run to run.
    template <typename Map> static std::vector<std::string> Names(const Map& map) {
        std::vector<std::string> names;
        for (const auto& [name, g] : map)
            names.push_back(name);
        return names;
    }
    // Nodes are searched before links, so a name used by both would mean the node.
    const Graphic* Find(std::string_view name) const {
        if (auto it = nodes.find(name); it != nodes.end()) return &it->second;
        if (auto it = links.find(name); it != links.end()) return &it->second;
        return nullptr;
    }
    Graphic* Find(std::string_view name) {
        // Reuses the const search. Casting the const away is allowed because this overload runs
        // only on a document that is not const.
        return const_cast<Graphic*>(std::as_const(*this).Find(name));
    }
};

// Stores a small schema in the tables and sets up an open document that matches it except for one
// node, GONE, which has a row but no graphic.
class PluginPositions : public testing::PluginDatabase {
  protected:
    void SetUp() override {
        // The base class goes first because Store below needs its database.
        PluginDatabase::SetUp();
        testing::Records r;
        r.Node("N1");
        r.Node("N2");
        r.Node("GONE");
        r.Link("L1", "N1", "N2");
        r.Link("L2", "N2", "N1");
        StoreResult stored = Store(r, "Main");
        ASSERT_TRUE(stored.stored);
        // The identifier is known only after storing. It is kept as text because it becomes both
        // an attribute and the ending of each graphic's name, as in "N1-" + id.
        id = std::to_string(stored.schema_id);
        doc.attributes["ID_SCHEMA"] = id;
        // N1 has a rotation and N2 has none, so both ways of saving an angle are covered.
        doc.nodes["N1-" + id].place = {100, -20.5, 90};
        doc.nodes["N2-" + id].place = {7.25, 8, std::nullopt};
        doc.links["L1-" + id].vertices = {{10, 20.5}, {30, 40}};
        // Indexing alone creates the entry: L2 is drawn but has no vertices.
        doc.links["L2-" + id];
    }

    // The document as the model opens it again: user data from the rows.
    FakeDocument Reopened() {
        FakeDocument again;
        data::Snapshot rows;
        // NULL, and any value that is neither text nor real, becomes an empty string. The text is
        // copied out because the same snapshot is filled again by the next Select.
        auto text = [](data::Value v) {
            if (v.kind == data::ValueKind::Text) return std::string(v.bytes);
            if (v.kind == data::ValueKind::Real) return NumberToInvariantText(v.r);
            return std::string();
        };
        db->Select("SELECT LABEL_SCALING, SYMBOL_SCALING FROM KVR_SCHEMA", {}, rows);
        again.attributes["SCALING_LABEL"] = text(rows.Cell(0, 0));
        again.attributes["SCALING_SYMBOL"] = text(rows.Cell(0, 1));
        db->Select("SELECT EXTERNAL_ID, X_ALGO, Y_ALGO, ANGLE, INITIALIZE FROM KVR_NODES", {},
                   rows);
        for (std::size_t r = 0; r < rows.RowCount(); ++r) {
            // Each row becomes a node here, so GONE is present in the reopened document, with an
            // empty INITIALIZE.
            auto& user = again.nodes[text(rows.Cell(r, 0)) + "-" + id].user;
            user = {{"X_ALGO", text(rows.Cell(r, 1))},
                    {"Y_ALGO", text(rows.Cell(r, 2))},
                    {"ANGLE", text(rows.Cell(r, 3))},
                    {"INITIALIZE", text(rows.Cell(r, 4))}};
        }
        db->Select("SELECT EXTERNAL_ID, SAVE_POINTS, INITIALIZE FROM KVR_LINKS", {}, rows);
        for (std::size_t r = 0; r < rows.RowCount(); ++r) {
            auto& link = again.links[text(rows.Cell(r, 0)) + "-" + id];
            link.user = {{"SAVE_POINTS", text(rows.Cell(r, 1))},
                         {"INITIALIZE", text(rows.Cell(r, 2))}};
            link.vertices = {{-1, -1}}; // what the model drew before the restore
        }
        // Without the ends, moving a node would not clear the placeholder vertices set above.
        again.links["L1-" + id].ends = {"N1-" + id, "N2-" + id};
        again.links["L2-" + id].ends = {"N2-" + id, "N1-" + id};
        return again;
    }

    // The connection is a parameter so that a test can pass one that fails partway.
    SaveResult Save(data::Connection& connection) {
        return SavePositions(connection, doc,
                             [this](const std::string& m) { messages.push_back(m); });
    }

    std::string id;
    FakeDocument doc;
};

TEST_P(PluginPositions, SaveCloseAndReopenRestoresTheLayout) {
    SaveResult saved = Save(*db);
    ASSERT_TRUE(saved.saved) << (messages.empty() ? "" : messages[0]);
    EXPECT_TRUE(messages.empty());
    // GONE keeps its NULL mark because no graphic supplied a place for it.
    EXPECT_EQ(Rows("SELECT EXTERNAL_ID, INITIALIZE FROM KVR_NODES ORDER BY EXTERNAL_ID"),
              (std::vector<std::string>{"GONE|~", "N1|T", "N2|T"}));
    // L2 is saved as "0;" and not left NULL, so a link saved without vertices differs from one
    // that was not saved.
    EXPECT_EQ(Rows("SELECT EXTERNAL_ID, SAVE_POINTS FROM KVR_LINKS ORDER BY EXTERNAL_ID"),
              (std::vector<std::string>{"L1|2;10;20.5;30;40", "L2|0;"}));
    EXPECT_EQ(Rows("SELECT INITIALIZE, LABEL_SCALING, SYMBOL_SCALING FROM KVR_SCHEMA"),
              std::vector<std::string>{"T|2.000000|3.000000"});
    // The open document learns what was saved.
    EXPECT_EQ(doc.nodes["N1-" + id].user["ANGLE"], "90");
    // A missing rotation is kept in the user data as the word NULL, not as an empty string or 0.
    EXPECT_EQ(doc.nodes["N2-" + id].user["ANGLE"], "NULL");
    EXPECT_EQ(doc.nodes["N1-" + id].user["Y_ALGO"], "-20.5");
    EXPECT_EQ(doc.links["L1-" + id].user["SAVE_POINTS"], "2;10;20.5;30;40");
    // The row of L2 holds "0;", but its user data gets no such entry.
    EXPECT_FALSE(doc.links["L2-" + id].user.contains("SAVE_POINTS"));

    FakeDocument again = Reopened();
    RestorePositions(again);
    EXPECT_EQ(again.scalings.label, 2);
    EXPECT_EQ(again.scalings.symbol, 3);
    const NodePlace& n1 = again.nodes["N1-" + id].place;
    EXPECT_EQ(std::tuple(n1.x, n1.y, n1.rotation), std::tuple(100.0, -20.5, std::optional(90.0)));
    const NodePlace& n2 = again.nodes["N2-" + id].place;
    EXPECT_EQ(std::tuple(n2.x, n2.y, n2.rotation), std::tuple(7.25, 8.0, std::optional<double>()));
    EXPECT_FALSE(again.nodes["GONE-" + id].moved) << "never saved";
    // Moving N1 and N2 clears the placeholder, then the saved vertices are added, which leaves
    // exactly two.
    ASSERT_EQ(again.links["L1-" + id].vertices.size(), 2u);
    EXPECT_EQ(again.links["L1-" + id].vertices[1].y, 40);
    EXPECT_TRUE(again.links["L2-" + id].vertices.empty());
}

// Records the phases and steps a save or restore shows.
class RecordedProgress final : public PositionProgress {
  public:
    // Each phase starts a line with its text and count, and Step adds a dot to the last line. A
    // step therefore needs a phase before it, since back() on an empty vector is undefined.
    void Phase(const std::string& text, std::int32_t count) override {
        lines.push_back(text + " " + std::to_string(count));
    }
    void Step() override { lines.back() += "."; }
    std::vector<std::string> lines;
};

TEST_P(PluginPositions, SaveAndRestoreShowTheirProgress) {
    // The document draws two nodes, but the table has three node rows with GONE, hence a count of
    // 2 followed by three dots.
    RecordedProgress saving;
    ASSERT_TRUE(SavePositions(
                    *db, doc, [](const std::string&) {}, &saving)
                    .saved);
    // A step per row, against the count of graphics drawn.
    EXPECT_EQ(saving.lines, (std::vector<std::string>{"Save position of nodes 2...",
                                                      "Save position of links 2.."}));
    FakeDocument again = Reopened();
    RecordedProgress restoring;
    RestorePositions(again, &restoring);
    // After reopening, GONE has a graphic too, so count and steps agree at three.
    EXPECT_EQ(restoring.lines, (std::vector<std::string>{"Restore nodes position 3...",
                                                         "Restore links position 2.."}));
}

TEST_P(PluginPositions, RestoreTakesOnlyGraphicsMarkedSaved) {
    FakeDocument d;
    // A scaling of 0 is not taken and the label falls back to 1, while 1.5 is taken as it is.
    d.attributes = {{"SCALING_LABEL", "0"}, {"SCALING_SYMBOL", "1.5"}};
    struct Case {
        const char* name;
        const char* initialize;
        bool moves;
    } cases[] = {{"a", "T", true}, {"b", "t", false}, {"c", "", false}, {"d", nullptr, false}};
    for (const Case& c : cases) {
        auto& g = d.nodes[c.name];
        g.user = {{"X_ALGO", "1"}, {"Y_ALGO", "2"}};
        // A null pointer leaves the entry out altogether, so a missing mark and an empty one are
        // tested separately. Only a capital T counts.
        if (c.initialize) g.user["INITIALIZE"] = c.initialize;
    }
    // Marked as saved, but "1,5" has a decimal comma and the saved numbers use a point. The node
    // must stay put instead of moving to a half-read place.
    d.nodes["e"].user = {{"INITIALIZE", "T"}, {"X_ALGO", "1,5"}, {"Y_ALGO", "2"}};
    RestorePositions(d);
    for (const Case& c : cases)
        EXPECT_EQ(d.nodes[c.name].moved, c.moves) << c.name;
    EXPECT_FALSE(d.nodes["e"].moved) << "not a number";
    EXPECT_EQ(d.scalings.label, 1);
    EXPECT_EQ(d.scalings.symbol, 1.5);

    // Saved vertices become the link's first ones; none of its own is removed but by moving
    // its nodes, and "0;" removes them all.
    auto& kept = d.links["f"];
    kept.user = {{"INITIALIZE", "T"}, {"SAVE_POINTS", "1;5;6"}};
    kept.vertices = {{-1, -1}};
    auto& moved = d.links["g"];
    moved.user = kept.user;
    moved.vertices = {{-1, -1}};
    moved.ends = {"a"};
    auto& emptied = d.links["h"];
    emptied.user = {{"INITIALIZE", "T"}, {"SAVE_POINTS", "0;"}};
    emptied.vertices = {{-1, -1}};
    RestorePositions(d);
    // Flattens a link's vertices to x, y, x, y so that they can be compared as plain numbers.
    const auto xs = [&](const char* link) {
        std::vector<double> out;
        for (const Vertex& v : d.links[link].vertices)
            out.insert(out.end(), {v.x, v.y});
        return out;
    };
    EXPECT_EQ(xs("f"), (std::vector<double>{5, 6, -1, -1}));
    EXPECT_EQ(xs("g"), (std::vector<double>{5, 6}));
    EXPECT_TRUE(xs("h").empty());
}

TEST_P(PluginPositions, VerticesTooLongToKeepAreReportedNotReset) {
    // This first save puts known vertices in the row, which the next one must leave alone.
    ASSERT_TRUE(Save(*db).saved);
    doc.links["L1-" + id].vertices.assign(1000, Vertex{1234.5, 1234.5});
    // A node is changed in the same save to show that one link too long to store does not hold
    // back the rest.
    doc.nodes["N1-" + id].place.x = 5;
    messages.clear();
    SaveResult again = Save(*db);
    ASSERT_TRUE(again.saved);
    // The save still counts as done, so a caller has to look at this number to learn that some
    // vertices are missing from the tables.
    EXPECT_EQ(again.links_not_saved, 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("L1"), std::string::npos);
    EXPECT_EQ(Rows("SELECT SAVE_POINTS FROM KVR_LINKS WHERE EXTERNAL_ID = 'L1'"),
              std::vector<std::string>{"2;10;20.5;30;40"});
    // The document's user data also keeps the old text, in step with the row.
    EXPECT_EQ(doc.links["L1-" + id].user["SAVE_POINTS"], "2;10;20.5;30;40");
    EXPECT_EQ(Rows("SELECT X_ALGO FROM KVR_NODES WHERE EXTERNAL_ID = 'N1'"),
              std::vector<std::string>{"5.000000"});
}

// A save is all or nothing. Wherever it breaks off, no row stays marked, one message is given and
// the document's user data is untouched.
TEST_P(PluginPositions, FailedSaveChangesNothing) {
    // Several points of failure are tried, so that rows written before the break must be undone as
    // well.
    for (int fail_at : {1, 2, 4, 5}) {
        testing::FailingConnection failing(*db, fail_at);
        messages.clear();
        EXPECT_FALSE(Save(failing).saved) << fail_at;
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_NODES WHERE INITIALIZE = 'T'"),
                  std::vector<std::string>{"0"});
        EXPECT_EQ(Rows("SELECT INITIALIZE FROM KVR_SCHEMA"), std::vector<std::string>{"~"});
        // The user data may change only once the save has succeeded; otherwise the open document
        // would claim a layout that the tables do not hold.
        EXPECT_TRUE(doc.nodes["N1-" + id].user.empty()) << fail_at;
    }
    // The identifier is no whole number, so the save is refused with a message and the added
    // condition cannot widen a statement to other schemas.
    doc.attributes["ID_SCHEMA"] = id + " OR 1=1";
    messages.clear();
    EXPECT_FALSE(Save(*db).saved);
    EXPECT_EQ(messages.size(), 1u);
}

// A single flag stands for the stored archive, and deleting simply clears it.
class FakeArchive final : public DocumentArchive {
  public:
    bool exists = true;
    bool Exists() const override { return exists; }
    void Delete() override { exists = false; }
};

TEST_P(PluginPositions, ArchiveGoesOnlyWhenTheTablesHoldTheLayout) {
    FakeArchive archive;
    auto quiet = [this](const std::string& m) { messages.push_back(m); };
    // The result is true only when the tables have taken over the layout. Neither a local save nor
    // a cancel does that, so the archive stays.
    EXPECT_FALSE(OnSaveDocument(db.get(), doc, archive, SaveTarget::LocalLayout, quiet));
    EXPECT_FALSE(OnSaveDocument(db.get(), doc, archive, SaveTarget::Cancelled, quiet));
    EXPECT_TRUE(archive.exists);
    {
        testing::FailingConnection failing(*db, 3);
        EXPECT_FALSE(OnSaveDocument(&failing, doc, archive, SaveTarget::SchemaDatabase, quiet));
        EXPECT_TRUE(archive.exists) << "a failed save keeps the archive";
    }
    // These vertices are too long for the row. The rest is saved, but the result is false and the
    // archive stays, since deleting it would lose the link's shape.
    doc.links["L2-" + id].vertices.assign(1000, Vertex{1234.5, 1234.5});
    EXPECT_FALSE(OnSaveDocument(db.get(), doc, archive, SaveTarget::SchemaDatabase, quiet));
    EXPECT_TRUE(archive.exists) << "vertices kept only in the archive";
    doc.links["L2-" + id].vertices.clear();
    // With the long vertices gone the tables hold everything, and only now is the archive deleted.
    EXPECT_TRUE(OnSaveDocument(db.get(), doc, archive, SaveTarget::SchemaDatabase, quiet));
    EXPECT_FALSE(archive.exists);

    // Reopening: the tables' layout comes back only without an archive and once saved.
    FakeDocument again = Reopened();
    FakeArchive kept;
    // Reopened does not set this attribute, so the schema's mark is given by hand. Restoring needs
    // both this mark and the absence of an archive, and each condition is broken once below.
    again.attributes["INITIALIZE"] = "T";
    // The archive takes precedence: although the schema is marked as saved, no node is moved.
    EXPECT_FALSE(OnOpenDocument(again, kept));
    EXPECT_FALSE(again.nodes["N1-" + id].moved);
    kept.exists = false;
    // A small t does not count as the mark, the same rule as for the single graphics.
    again.attributes["INITIALIZE"] = "t";
    EXPECT_FALSE(OnOpenDocument(again, kept));
    again.attributes["INITIALIZE"] = "T";
    EXPECT_TRUE(OnOpenDocument(again, kept));
    EXPECT_TRUE(again.nodes["N1-" + id].moved);
}

// Every TEST_P above runs once on SQLite and once on PostgreSQL, so texts, reals and NULLs have to
// come back alike from both.
INSTANTIATE_TEST_SUITE_P(Backends, PluginPositions,
                         ::testing::Values(data::Backend::Sqlite, data::Backend::Postgres),
                         data::testing::BackendName);

} // namespace
} // namespace vesk::plugin
