// A small water network in memory with every case the row writers tell apart: two junction
// classes (one with subtypes), simple pipes, a self-looping pipe, a main of three edge
// elements and a class outside the network; a generator over it with a database in a folder
// of its own, scripted message boxes and stand-ins of the workspace's data sources and
// documents.
#pragma once

#include "generator.h"
#include "population.h"
#include "schema.h"

#include "platform/data/connection.h"
#include "platform/gis/application.h"
#include "platform/gis/fake.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"
#include "temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vesk::spatial::docgen::testing {

// These numbers are written as they are into the CLASSID column, so the row texts the tests expect
// depend on them: a junction's row begins with "1|", an element of a main with "5|". Renumbering a
// class means changing those texts as well.
enum : gis::ClassId { kJunctions = 1, kValves = 2, kPipes = 4, kMains = 5, kPoles = 6 };

// Element ids: junctions 1..6, pipes 11..14, the main's elements 21..23.
inline std::unique_ptr<gis::fake::Source> BuildNet() {
    using namespace gis;
    // The classes go in before anything else because put looks them up by id and uses the result
    // at once. Each feature is likewise put before the network element that refers to it.
    auto s = std::make_unique<fake::Source>("water");
    // The second subtype name has 26 characters, one more than the 25 a row keeps, so a row shows
    // whether it was cut.
    s->AddClass({kJunctions,
                 "junctions",
                 "Junctions",
                 "",
                 FeatureType::SimpleJunction,
                 GeometryType::Point,
                 "subtype",
                 {{1, "Tee"}, {2, "A bend of a long name, cut"}}},
                {{"subtype", "Subtype", FieldType::Integer, 0, {}}});
    s->AddClass(
        {kValves, "valves", "Valves", "", FeatureType::SimpleJunction, GeometryType::Point, "", {}},
        {});
    s->AddClass(
        {kPipes, "pipes", "Pipes", "", FeatureType::SimpleEdge, GeometryType::Polyline, "", {}},
        {});
    s->AddClass(
        {kMains, "mains", "Mains", "", FeatureType::ComplexEdge, GeometryType::Polyline, "", {}},
        {});
    s->AddClass({kPoles, "poles", "Poles", "", FeatureType::Simple, GeometryType::Point, "", {}},
                {});
    Network& net = s->MakeNetwork("water");
    // Creates a feature of the class and overwrites its id and values. The values stand in the
    // order of the class's fields, so a junction takes one number, its subtype code; the other
    // classes have no fields and take none.
    auto put = [&](ClassId c, ObjectId oid, std::vector<Value> values = {}) {
        Feature f = s->ClassById(c)->Create();
        f.oid = oid;
        f.values = std::move(values);
        return s->Put(std::move(f));
    };
    // J1..J4 junctions (subtypes 1, 2, 1, 7: the last has no name), J5..J6 valves.
    const std::int64_t codes[] = {1, 2, 1, 7};
    // Element id and object id are the same number for this class, and the points lie on y = 5
    // with x ten times the id: junction 2 is at (20, 5).
    for (int i = 1; i <= 4; ++i) {
        put(kJunctions, i, {codes[i - 1]});
        net.AddJunction({i, ElementType::Junction, kJunctions, i, 0}, {double(i * 10), 5.0});
    }
    // Here element id and object id differ: valve 1 is element 5 at (100, 7) and valve 2 is
    // element 6 at (200, 7). A row that mixes up the two ids shows it on these.
    for (int i = 1; i <= 2; ++i) {
        put(kValves, i);
        net.AddJunction({4 + i, ElementType::Junction, kValves, i, 0}, {double(i * 100), 7.0});
    }
    // From and to ends as junction element ids: 11 runs 1 to 2, 12 runs 2 to 3, 13 starts and ends
    // at 4, and 14 runs 3 to 5, which is a valve.
    const std::pair<int, int> pipes[] = {{1, 2}, {2, 3}, {4, 4}, {3, 5}};
    for (int i = 1; i <= 4; ++i) {
        put(kPipes, i);
        net.AddEdge({10 + i, ElementType::Edge, kPipes, i, 0}, pipes[i - 1].first,
                    pipes[i - 1].second);
    }
    put(kMains, 1);
    // One feature gives three elements in a chain, 1 to 4 to 6 to 5. They share object id 1 and
    // are told apart by sub-ids 1 to 3, where the simple elements have 0; element 22 is sub-id 2
    // and runs from 4 to 6.
    const std::pair<int, int> spans[] = {{1, 4}, {4, 6}, {6, 5}};
    for (int i = 1; i <= 3; ++i)
        net.AddEdge({20 + i, ElementType::Edge, kMains, 1, i}, spans[i - 1].first,
                    spans[i - 1].second);
    // Put as a feature but given no element, so it can be selected on the map and yet has nothing
    // to write to a document.
    put(kPoles, 1);
    net.Finish();
    auto layer = [&](std::string name, ClassId c) {
        Layer l;
        l.name = std::move(name);
        l.feature_class = s->ClassById(c);
        return l;
    };
    // The layer names are what Select in the fixture compares with. Two layers share the junction
    // class, which lets a test select the same feature twice.
    s->AddMap({"Network",
               {layer("Junctions", kJunctions), layer("Junctions again", kJunctions),
                layer("Valves", kValves), layer("Pipes", kPipes), layer("Mains", kMains),
                layer("Poles", kPoles)}});
    return s;
}

// Holds the connections by exact name in memory. The map is public so that a test can look into it
// or empty it.
class TestDataSources final : public DataSources {
  public:
    struct Entry {
        std::int32_t kind = 0;
        std::shared_ptr<data::Connection> connection;
    };
    bool Exists(std::u16string_view name) override {
        return entries.contains(std::u16string(name));
    }
    // Looks up with find, since indexing the map would insert an empty entry and Exists would then
    // report a source that was not added.
    std::shared_ptr<data::Connection> Connection(std::u16string_view name) override {
        auto it = entries.find(std::u16string(name));
        return it == entries.end() ? nullptr : it->second.connection;
    }
    void Add(std::u16string_view name, std::int32_t kind,
             std::shared_ptr<data::Connection> connection) override {
        // A name already there is replaced, but the counter still goes up: added counts the calls,
        // not the entries.
        entries[std::u16string(name)] = {kind, std::move(connection)};
        ++added;
    }
    std::map<std::u16string, Entry> entries;
    int added = 0;
};

// Reports no graphics for any class and counts its refreshes instead of drawing, so a test can
// tell whether a call led to one.
class TestDocument final : public DocumentHandle {
  public:
    explicit TestDocument(std::u16string name,
                          std::u16string type = std::u16string(kDefaultDocType))
        : name_(std::move(name)), type_(std::move(type)) {}
    std::u16string Name() const override { return name_; }
    std::u16string TypeName() const override { return type_; }
    std::int32_t GraphicCount(std::int32_t) const override { return 0; }
    void Refresh() override { ++refreshed; }
    int refreshed = 0;

  private:
    std::u16string name_, type_;
};

class TestGraphic final : public GraphicHandle {
  public:
    TestGraphic(std::u16string document, std::u16string name, std::int32_t cls, int links = 0)
        : document_(std::move(document)), name_(std::move(name)), class_(cls), links_(links) {}
    std::u16string DocumentName() const override { return document_; }
    std::u16string Name() const override { return name_; }
    std::int32_t GraphicClass() const override { return class_; }
    std::int32_t IncidentLinkCount() const override { return links_; }
    void Unselect() override { selected = false; }
    bool selected = true;

  private:
    std::u16string document_, name_;
    std::int32_t class_;
    int links_;
};

// The node and link texts also become the messages of the progress bar, which the population tests
// compare. Any other number gives an empty text.
inline std::u16string MessageText(std::int32_t n) {
    switch (n) {
    case kAskOverwriteDocument:
        return u"Document already exist. Do you want to overwrite it ?";
    case kNodesText:
        return u"Nodes";
    case kLinksText:
        return u"Links";
    case kAskRefreshDocument:
        return u"Update document from dataset ";
    }
    return u"";
}

// The generator's host holds plain pointers to app_ and sources_. Members are destroyed in reverse
// order, so gen_ stays declared after both and goes first.
class DocGenFixture : public ::testing::Test {
  protected:
    DocGenFixture() : dir_(vesk::testing::MakeTempDir("docgen")) {
        auto net = BuildNet();
        // Taken before the move, which leaves net null. The pointer lets tests reach the source
        // after the application has taken it over. The application in turn has to exist before
        // MakeHost reads its address.
        data_ = net.get();
        app_ = std::make_unique<gis::Application>(std::move(net));
        gen_ = std::make_unique<Generator>(MakeHost());
    }
    ~DocGenFixture() override { std::filesystem::remove_all(dir_); }

    Host MakeHost() {
        Host h;
        h.application = app_.get();
        h.data_sources = &sources_;
        h.text = MessageText;
        h.session_open = [] { return true; };
        // Reads stop_at_ at each call and not when the host is made, so a test can set or reset
        // the count after the generator exists.
        h.cancel_tracker = [this] {
            gis::CancelTracker t;
            t.stop_at = stop_at_;
            return t;
        };
        return h;
    }

    // Writes the session file with these lines of its section and initialises the generator.
    void Init(const std::vector<std::string>& lines = {}, const data::Options& options = {}) {
        // Opening the stream empties an earlier file, so a second Init replaces the settings and
        // does not add to them.
        std::ofstream ini(dir_ / "session.ini");
        ini << "[SCHEMATIC_WORKSPACE]\n";
        for (const std::string& l : lines)
            ini << l << "\n";
        // Closed before Settings reads the file, or the lines could still be in the stream's
        // buffer.
        ini.close();
        gen_->Initialize(Settings(), options);
    }
    // Reads the file anew at each call, so Init must have written it. Tests pass the result to a
    // second generator to give both the same settings.
    SessionSettings Settings() const {
        return ReadSessionSettings(text::FromUtf8((dir_ / "session.ini").string()));
    }
    // For use once the generator has opened its database: GetConnection gives null when that
    // failed, and this dereferences it.
    data::Connection& Db() { return *gen_->GetConnection(); }

    // A new record under the name, its id.
    std::int32_t NewDocument(std::u16string_view name) {
        Record r = gen_->PrepareRecord(name);
        // The name must be new to the database, hence the running numbers in the names of the
        // table tests.
        EXPECT_EQ(r.outcome, Record::Outcome::Created);
        return r.id;
    }

    // The rows of a document as "N<eid>" and "L<eid>", with the fields a case names.
    std::vector<std::string> Rows(std::int32_t doc) {
        std::vector<std::string> out;
        data::Snapshot s;
        const data::OwnedValue p[] = {IntParam(doc)};
        Db().Select("SELECT EID FROM CVIT_NODE WHERE DOCID = ?", p, s);
        for (std::size_t r = 0; r < s.RowCount(); ++r)
            out.push_back("N" + std::to_string(s.Cell(r, 0).i));
        Db().Select("SELECT EID FROM CVIT_LINK WHERE DOCID = ?", p, s);
        for (std::size_t r = 0; r < s.RowCount(); ++r)
            out.push_back("L" + std::to_string(s.Cell(r, 0).i));
        // Sorted as text, links before nodes, so expected lists are written as "L11", "N1", "N2".
        // A row written twice stays in the list twice and fails the comparison.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::int64_t Count(const std::string& sql) {
        data::Snapshot s;
        Db().Select(sql, {}, s);
        return s.Cell(0, 0).i;
    }
    // Adds to the selection without clearing it. A layer name that matches nothing selects nothing
    // and raises no failure, so spell it as BuildNet does; the feature itself must exist, since
    // the result of Find is dereferenced.
    void Select(const char* layer, gis::ClassId c, gis::ObjectId oid) {
        gis::Map& map = app_->Document().View().FocusMap();
        for (const gis::Layer& l : map.Layers())
            if (l.name == layer) map.Select(l, *data_->ClassById(c)->Find(oid));
    }
    std::vector<std::u16string> Messages() const {
        std::vector<std::u16string> texts;
        for (const win::UiCall& c : ui_.Calls())
            texts.push_back(c.text);
        return texts;
    }

    std::filesystem::path dir_;
    win::ScriptedUi ui_;
    gis::fake::Source* data_ = nullptr;
    std::unique_ptr<gis::Application> app_;
    TestDataSources sources_;
    // Empty means no stop by count.
    std::optional<int> stop_at_;
    std::unique_ptr<Generator> gen_;
};

} // namespace vesk::spatial::docgen::testing
