// A document type "Plan" over a SQLite database of its own: stations (nodes), pipes (links),
// valves (nodes on pipes) and branches (sub-links), each read by a query of the source "Net".
// The engine is open, the folder is the test's own and traces are recorded.
#pragma once

#include "data/data_source_table.h"
#include "documents/document.h"
#include "documents/document_layers.h"
#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "session/context_store.h"
#include "session/session.h"
#include "session/trace_recorder.h"
#include "session/workspace.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vesk::documents::testing {

// Gives each test a fresh folder, engine session, database and model, with document callbacks that
// record instead of showing dialogs. SetUp builds them in order of dependence and TearDown takes
// them down, since the document, graphic and source tables are shared by the whole process. Rows
// are left to the tests, which insert through db before opening a plan.
class DocumentTest : public ::testing::Test {
  protected:
    // The only data source: "Net", over the fixture's database.
    void UseNetSource() {
        objectmodel::DataSourceTable::Instance().Clear();
        objectmodel::DataSourceEntry entry;
        entry.name = u"Net";
        entry.kind = objectmodel::kDaoDatabase;
        entry.dao = true;
        // A second connection to the file that db writes. SetUp creates that file first, so this
        // must not run before it.
        entry.connection = data::Connection::Open("sqlite:" + (dir / "net.db").string());
        objectmodel::DataSourceTable::Instance().Insert(u"Net", std::move(entry));
    }

    void SetUp() override {
        // Remembered before the change below, because TearDown has to return there.
        previous_ = std::filesystem::current_path();
        dir = vesk::testing::MakeTempDir("vesk_documents");
        std::filesystem::current_path(dir);
        // A failed ASSERT leaves SetUp at once, and the test body is then skipped, as nothing
        // below works without the engine.
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        data::Options options;
        options.create = true;
        db = data::Connection::Open("sqlite:" + (dir / "net.db").string(), options);
        // Every column is text, coordinates included, so loading has to convert them. No table
        // declares a key or a reference, which lets a test delete a pipe that a valve still names.
        db->Execute("CREATE TABLE stations (id TEXT, x TEXT, y TEXT, label TEXT, plan TEXT)");
        db->Execute("CREATE TABLE pipes (id TEXT, origin TEXT, extremity TEXT, points TEXT)");
        db->Execute("CREATE TABLE valves (id TEXT, pipe TEXT, pos TEXT)");
        db->Execute("CREATE TABLE branches (id TEXT, pipe TEXT, origin TEXT, extremity TEXT)");
        UseNetSource();

        plan = model.AddDocumentType(u"Plan", nullptr, u"", u"", u"CVGDocument");
        // An attribute line has three parts split by "#": its kind, the attribute to fill and the
        // query column to read. Here column x gives the initial X position. Ordering by rowid
        // returns the rows as they were inserted.
        station = AddType(
            u"Station", u"CVGNode", u"Net::SELECT id, x, y, label FROM stations ORDER BY rowid",
            {u"CVGAttributeField#CVG_InitialXPosition#x",
             u"CVGAttributeField#CVG_InitialYPosition#y", u"CVGAttributeField#Label#label"});
        // Looks the attribute up on the type, so it has to follow AddType, which adds it.
        station->AddUserData(u"Label", station->FindAttribute(u"Label", false));
        // Origin and extremity hold station ids, so a pipe row makes sense only with both of its
        // stations present.
        pipe = AddType(u"Pipe", u"CVGLink",
                       u"Net::SELECT id, origin, extremity, points FROM pipes ORDER BY rowid",
                       {u"CVGAttributeField#CVG_OriginNode#origin",
                        u"CVGAttributeField#CVG_ExtremityNode#extremity",
                        u"CVGAttributeField#CVG_InitialListPoints#points"});
        // The position is relative to the link: '0.25' is a quarter of its length.
        valve = AddType(u"Valve", u"CVGNodeOnLink",
                        u"Net::SELECT id, pipe, pos FROM valves ORDER BY rowid",
                        {u"CVGAttributeField#CVG_ReferenceLink#pipe",
                         u"CVGAttributeField#CVG_RelativePosition#pos"});
        branch = AddType(u"Branch", u"CVGSubLink",
                         u"Net::SELECT id, pipe, origin, extremity FROM branches ORDER BY rowid",
                         {u"CVGAttributeField#CVG_ReferenceLink#pipe",
                          u"CVGAttributeField#CVG_OriginNode#origin",
                          u"CVGAttributeField#CVG_ExtremityNode#extremity"});
        // The archive folder comes first and the backup folder second.
        folders = {text::FromUtf8((dir / "graphic").string()),
                   text::FromUtf8((dir / "backup").string())};
        std::filesystem::create_directories(dir / "graphic");
        std::filesystem::create_directories(dir / "backup");
        DocumentLayers layers;
        // The callbacks capture this fixture, so they must not stay installed after it; TearDown
        // puts the previous ones back. The answer is read when the question is asked, so a test
        // can change answerYes at any time before that.
        layers.askYesNo = [this](std::u16string_view text, std::u16string_view caption) {
            // Text and caption are kept as one entry, joined by "|".
            questions.push_back(std::u16string(text) + u"|" + std::u16string(caption));
            return answerYes;
        };
        layers.showMessage = [this](std::u16string_view text) { messages.emplace_back(text); };
        // Events keep the callback and the document name; the first argument is ignored.
        layers.beforeOpenDocument = [this](std::u16string_view, std::u16string_view name) {
            events.push_back(u"BeforeOpenDocument " + std::u16string(name));
        };
        layers.onOpenDocument = [this](std::u16string_view, std::u16string_view name) {
            events.push_back(u"OnOpenDocument " + std::u16string(name));
        };
        layers.onCloseDocument = [this](std::u16string_view, std::u16string_view name, bool) {
            events.push_back(u"OnCloseDocument " + std::u16string(name));
        };
        // Installing returns the layers in force until now, kept for TearDown.
        previousLayers_ = SetDocumentLayers(std::move(layers));
    }

    void TearDown() override {
        // Documents close first, while the engine is still open and this fixture's callbacks still
        // answer.
        DocumentTable::Instance().CloseAll();
        GraphicTable::Instance().Clear();
        SetDocumentLayers(std::move(previousLayers_));
        // Drops the source's connection to the database file; db.reset() below drops the other
        // one.
        objectmodel::DataSourceTable::Instance().Clear();
        objectmodel::ContextStore::Release();
        objectmodel::Session::Delete();
        db.reset();
        FCloseVesk();
        // Left before the folder is removed, since Windows refuses to delete a current directory
        // or a file that is still open.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir);
    }

    // Adds a type keyed on the column "id" and ties it to the Plan document type. A line that is
    // not accepted is reported with its text, and the rest are still added, so one run shows all
    // the bad ones.
    schema::GraphicType* AddType(std::u16string name, std::u16string cls, std::u16string query,
                                 std::initializer_list<std::u16string_view> attributes) {
        schema::GraphicType* type = model.AddGraphicType(name, nullptr, u"id", query, cls);
        for (std::u16string_view line : attributes)
            EXPECT_TRUE(type->AddAttribute(line)) << text::ToUtf8(line);
        model.Associate(plan, type);
        return type;
    }

    // Stations A, B and C with the pipes AB and BC between them.
    void InsertThreeStations() {
        db->Execute("INSERT INTO stations VALUES ('A', '0', '0', 'a', ''), "
                    "('B', '100', '0', 'b', ''), ('C', '100', '50', 'c', '')");
        db->Execute("INSERT INTO pipes VALUES ('AB', 'A', 'B', ''), ('BC', 'B', 'C', '')");
    }

    // The same name gives the same document as long as the table holds it, so a test that wants a
    // fresh one closes the first. The table keeps ownership of the result. Folders are set before
    // Open because restoring reads the archive from them; with restore false the plan is opened
    // without asking for it.
    Document& OpenPlan(std::u16string_view name = u"North", bool restore = false) {
        Document& document = DocumentTable::Instance().GetOrCreate(model, *plan, name);
        document.SetFolders(folders);
        EXPECT_TRUE(document.Open(false, restore));
        return document;
    }

    // The engine node (link) of that name in the document's net.
    void* Node(const Document& document, std::u16string_view name) {
        // The lookup works on the engine's current net, which stays switched to this document
        // afterwards. A name that is not there gives null.
        FSetCurrentNet(document.Net());
        return FindByName(F_NODE_TYPE, name);
    }
    void* Link(const Document& document, std::u16string_view name) {
        FSetCurrentNet(document.Net());
        return FindByName(F_LINK_TYPE, name);
    }
    std::pair<double, double> At(void* node) {
        // A missing coordinate becomes -1e9, far from any position used here, so a comparison
        // fails with a readable value.
        return {DoubleAttribute(node, kXAttribute).value_or(-1e9),
                DoubleAttribute(node, kYAttribute).value_or(-1e9)};
    }
    // Looks for the part anywhere in the lines recorded so far, not just in the latest one.
    bool Traced(std::u16string_view part) const {
        for (const auto& line : traces.Lines())
            if (line.text.find(part) != std::u16string::npos) return true;
        return false;
    }

    std::filesystem::path dir;
    std::unique_ptr<data::Connection> db;
    // The type pointers below come from this model and are not freed by the fixture.
    schema::Model model;
    schema::ObjectType* plan = nullptr;
    schema::GraphicType *station = nullptr, *pipe = nullptr, *valve = nullptr, *branch = nullptr;
    ArchiveFolders folders;
    objectmodel::testing::TraceRecorder traces;
    // Filled by the callbacks in call order; a test reads them to see what was asked, shown or
    // announced.
    std::vector<std::u16string> questions, messages, events;
    bool answerYes = true;

  private:
    std::filesystem::path previous_;
    DocumentLayers previousLayers_;
};

} // namespace vesk::documents::testing
