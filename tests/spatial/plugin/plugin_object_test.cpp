// The plug-in object in a real session of the sample model: a schema built through the new-
// document dialog and shown, its layout saved to the tables and put back when it is opened
// again through the plug-in's own open dialog, a refresh, a delete, and its place with the map
// commands.
#include "plug_in.h"

#include "cvo/collections.h"
#include "cvo/document.h"
#include "cvo/enums.h"
#include "cvo/graphics.h"
#include "cvo/types.h"
#include "cvo/views.h"
#include "cvo/workspace.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/data/connection.h"
#include "platform/gis/application.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"
#include "spatial/commands/application.h"
#include "spatial/plugin/builtin_providers.h"
#include "spatial/plugin/fixed_provider.h"
#include "spatial/plugin/network_provider.h"
#include "spatial/plugin/schema_tables.h"
#include "temp_dir.h"
#include "water_network.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace vesk::plugin {
namespace {

// Each test gets its own directory, SQLite file and open session. Dialogs are answered by the two
// script members and message boxes by ui_. A test assigns its script before the call that shows
// the dialog, because the callbacks read the member at the time they run.
class PluginObject : public ::testing::Test {
  protected:
    // The order matters: tables and type rows first, then the provider class, then the plug-in's
    // Setup, and the session last. The first test expects the connection and the types to be there
    // as soon as this returns.
    void SetUp() override {
        const char* source = std::getenv("VESK_SOURCE_DIR");
        // A null pointer must not reach std::filesystem::path, so setup stops here when the
        // variable is missing.
        ASSERT_NE(source, nullptr);
        dir_ = vesk::testing::MakeTempDir("plugin-object");
        const std::filesystem::path samples = std::filesystem::path(source) / "samples/spatial";
        // Copies are used so that the session works on files inside the temporary directory and
        // leaves the samples as they are.
        for (const char* f : {"plugin.ini", "plugin.mdl", "water.par", "water.ctx"})
            std::filesystem::copy_file(samples / f, dir_ / f);
        {
            // The inner scope lets go of this connection before the session opens the same
            // database through the plug-in.
            data::Options create;
            create.create = true;
            auto db = data::Connection::Open("sqlite:" + (dir_ / "schema.db").string(), create);
            CreateSchemaTables(*db);
            // Both types name the provider registered below, but the model knows only WaterSchema.
            // The second row is there to show that loading drops a type without a counterpart in
            // the model.
            db->Execute("INSERT INTO KVR_SCHEMA_TYPE VALUES ('WaterSchema', 'Test.Fixed', "
                        "'Water network schema', 'T', 'T'), ('Other', 'Test.Fixed', 'Not in the "
                        "model', 'T', 'T')");
        }
        // The old directory is kept for TearDown. From here on, relative paths resolve inside the
        // temporary directory.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        ASSERT_FALSE(
            com::Failed(com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                                            reinterpret_cast<void**>(workspace_.Put()))));
        workspace_->Initialize(text::FromUtf8((dir_ / "plugin.ini").string()));
        plugin_ = std::make_shared<PlugIn>();
        // The name registered here must match the one in the type rows, since that is how a type
        // leads to its provider. It supplies three nodes and two links. BC carries one vertex in
        // the count;x;y form, so "1;120;25" is a single point at 120, 25. The last argument, "v1",
        // turns up later as VERSION_NAME.
        ASSERT_EQ(com::RegisterClass(ProviderClass(
                      u"Test.Fixed",
                      []() -> com::IUnknown* {
                          return new FixedDataProvider(
                              {{"A", 0, 0, "a"}, {"B", 100, 0, "b"}, {"C", 100, 50, "c"}},
                              {{"AB", "A", "B", "0;"}, {"BC", "B", "C", "1;120;25"}}, "v1");
                      })),
                  com::S_OK);
        // Setup comes before OpenSession so that the plug-in is attached when the session starts.
        plugin_->Setup(workspace_.Get(), nullptr);
        workspace_->OpenSession(0, 0);
        // The callbacks capture the fixture, so the earlier set is kept and put back in TearDown
        // before the fixture goes away.
        previous_ui_ = SetPlugInUi({[this](DocumentDialog& d) { document_script(d); },
                                    [this](ChoiceDialog& d) { choice_script(d); },
                                    [this](ProgressModel* m) {
                                        // A null model is the signal that the progress window
                                        // closes. It is recorded too, so a test can check that the
                                        // window went away after the last phase.
                                        if (m == nullptr) return progress_.push_back("closed");
                                        // The message is read at each repaint and not here,
                                        // because the model's text changes from phase to phase.
                                        m->repaint = [this, m] {
                                            progress_.push_back(text::ToUtf8(m->Message()));
                                        };
                                    }});
    }

    void TearDown() override {
        // This goes first, so that nothing during shutdown can call back into the test's scripts.
        SetPlugInUi(previous_ui_);
        if (workspace_) {
            workspace_->PutSaveMode(1);
            workspace_->CloseSession();
            workspace_->Terminate();
        }
        // The workspace is released before the plug-in object, and only after its session has been
        // closed and it has been terminated.
        workspace_ = nullptr;
        plugin_.reset();
        // The class registration and the map application's state outlive a single test. Both are
        // cleared so that the next SetUp can register the same name again and starts with no
        // leftover builder.
        com::UnregisterClass(com::Guid::FromName("Test.Fixed"));
        spatial::Application::Reset();
        // The process has to leave the directory before it is removed, because some platforms
        // refuse to delete the current directory.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    // Picks the first type, then takes the named row or types the name, and presses OK.
    void Choose(DocumentDialog& d, const std::u16string& name) {
        d.type_box.UserSelect(0);
        // The search starts at row 1, so a name in row 0 would not be found. If no row matches, as
        // in a first build, nothing is clicked.
        for (int r = 1; r < d.list.Rows(); ++r)
            if (d.list.TextMatrix(r, 0) == name) {
                // The click lands one unit inside the cell's upper left corner, so it hits this
                // cell and not its neighbour.
                const forms::Rect c = d.list.CellRect(r, 0);
                d.list.UserClick(r, 0, 1, 0, c.left + 1, c.top + 1);
            }
        // After a click on a matching row the box may already hold the name, and typing it again
        // is skipped. For a new name this is the step that enters it.
        if (d.name_box.Text() != name) d.name_box.UserTypeText(name);
        d.ok.UserClick();
    }

    // The lookup goes by the schema's identifier as text, such as "1", and not by its title
    // "North". An empty pointer means that the type or the document was not found, which the tests
    // use to tell that a document is closed.
    com::Ptr<cvo::ICvDocument> Document(std::u16string_view name) {
        com::Ptr<cvo::ICvDocumentType> type;
        workspace_->GetDocumentType(u"WaterSchema", type.Put());
        com::Ptr<cvo::ICvDocument> document;
        if (type) type->GetDocument(name, document.Put());
        return document;
    }

    // Turns each row into one string to compare: cells are joined by "|", NULL becomes "~", and
    // reals go through std::to_string with six decimals, so -40 reads "-40.000000".
    std::vector<std::string> Rows(const std::string& sql) {
        data::Snapshot rows;
        // The query uses the plug-in's own connection, so it needs an open session.
        plugin_->Connection()->Select(sql, {}, rows);
        std::vector<std::string> out;
        for (std::size_t r = 0; r < rows.RowCount(); ++r) {
            std::string line;
            for (std::size_t c = 0; c < rows.Width(); ++c) {
                const data::Value v = rows.Cell(r, c);
                line += c ? "|" : "";
                line += v.kind == data::ValueKind::Null   ? "~"
                        : v.kind == data::ValueKind::Int  ? std::to_string(v.i)
                        : v.kind == data::ValueKind::Real ? std::to_string(v.r)
                                                          : std::string(v.bytes);
            }
            out.push_back(line);
        }
        return out;
    }

    // A missing node gives -1, -1, a place that no test here expects, so a wrong name shows up as
    // a failed comparison.
    static std::pair<double, double> At(cvo::ICvDocument& document, std::u16string_view node) {
        com::Ptr<cvo::ICvNode> n;
        document.GetNode(node, n.Put());
        std::pair<double, double> at{-1, -1};
        if (n) {
            n->GetX(&at.first);
            n->GetY(&at.second);
        }
        return at;
    }

    std::filesystem::path dir_, previous_;
    com::Ptr<cvo::ICvWorkspace> workspace_;
    std::shared_ptr<PlugIn> plugin_;
    PlugInUi previous_ui_;
    // By default both dialogs are dismissed, so a test that sets no script makes no choice by
    // accident.
    std::function<void(DocumentDialog&)> document_script = [](DocumentDialog& d) { d.Close(); };
    std::function<void(ChoiceDialog&)> choice_script = [](ChoiceDialog& d) {
        d.cancel.UserClick();
    };
    // Holds the answers to message boxes. A test queues an answer before the call that asks.
    win::ScriptedUi ui_;
    std::vector<std::string> progress_; // the progress window's messages
};

TEST_F(PluginObject, RegistersWithTheMapCommandsAndLoadsTheModelsTypes) {
    EXPECT_EQ(spatial::Application().ISpatialDocument().get(), plugin_.get());
    ASSERT_NE(plugin_->Connection(), nullptr) << "the session's first data source";
    ASSERT_EQ(plugin_->Types().ForSelection().size(), 1u) << "a type the model has not is left out";
    EXPECT_EQ(plugin_->Types().ForSelection()[0].name, "WaterSchema");
    bool enabled = true;
    // The flag starts as true, so the false below must have been written by the call.
    plugin_->IsDocumentBySelectionEnabled(&enabled);
    EXPECT_FALSE(enabled) << "no map application runs";

    // The session's end withdraws whichever builder is registered by then.
    auto other = std::make_shared<spatial::ICvSpatialDocument>();
    // Another builder replaces the plug-in before the session ends. The slot must still be empty
    // afterwards, which shows that the end of the session does not compare the registered builder
    // with the plug-in.
    spatial::Application().PutISpatialDocument(other);
    workspace_->CloseSession();
    EXPECT_EQ(spatial::Application().ISpatialDocument(), nullptr);
    EXPECT_EQ(plugin_->Connection(), nullptr);

    // A named data source: only that one serves.
    plugin_->SetConnectionName("Nope");
    // The name is set while the session is closed and is looked at when the next one opens. With
    // an unknown name there is no falling back to the first data source.
    workspace_->OpenSession(0, 0);
    EXPECT_EQ(plugin_->Connection(), nullptr);
    workspace_->CloseSession();
    plugin_->SetConnectionName("Schema");
    workspace_->OpenSession(0, 0);
    EXPECT_NE(plugin_->Connection(), nullptr);
    workspace_->CloseSession();

    // The automation class sets itself up on a workspace and registers, with the plug-in's own
    // provider classes.
    ASSERT_FALSE(com::Failed(RegisterPlugInClass()));
    EXPECT_TRUE(CreateProvider(NetworkProvider::kName));
    EXPECT_TRUE(com::Create<GraphDataProvider>(kGetGraphDataProgId));
    // From here the plug-in is created by its registered name and driven through IDispatch, as an
    // automation client would do it. The workspace travels as a dispatch argument.
    auto object = com::Create<com::IDispatch>(kPlugInProgId);
    ASSERT_TRUE(object);
    const com::Variant args[] = {com::Variant::Dispatch(com::Ptr<com::IUnknown>(workspace_.Get()))};
    com::Variant result;
    ASSERT_FALSE(com::Failed(com::CallByName(object.Get(), u"Initialize", args, &result)));
    // No session is open at this point, so Initialize alone has to register the builder.
    EXPECT_NE(spatial::Application().ISpatialDocument(), nullptr);
}

TEST_F(PluginObject, BuildingFromATraceIsOfferedOnceTheMapHasOne) {
    gis::Application app(samples::BuildWaterNetwork({60, 7}));
    app.MakeRunning();
    // Preset to the opposite of the expected answer, so a call that writes nothing fails the
    // check.
    bool tracing = true;
    plugin_->IsDocumentByTracingEnabled(&tracing);
    EXPECT_FALSE(tracing);
    auto* trace = dynamic_cast<gis::TraceExtension*>(app.FindExtension(gis::kTraceExtensionId));
    ASSERT_NE(trace, nullptr);
    // A running map application is not enough, as the check above shows. This trace from the first
    // junction gives the command something to build from.
    trace->Trace(app.Document().Data().GetNetwork()->ElementIds(gis::ElementType::Junction).front(),
                 {});
    plugin_->IsDocumentByTracingEnabled(&tracing);
    EXPECT_TRUE(tracing);
}

TEST_F(PluginObject, BuildSaveAndReopenRestoresTheLayout) {
    document_script = [this](DocumentDialog& d) { Choose(d, u"North"); };
    plugin_->CreateAndDisplayNewDocument(true, nullptr);
    EXPECT_EQ(Rows("SELECT SCHEMA_ID, SCHEMA_NAME, VERSION_NAME FROM KVR_SCHEMA"),
              std::vector<std::string>{"1|North|v1"});
    // The document is named after the identifier in the row just checked, and its graphics add
    // that identifier to their external names: node B of schema 1 is "B-1".
    com::Ptr<cvo::ICvDocument> document = Document(u"1");
    ASSERT_TRUE(document) << "the stored schema is shown";
    EXPECT_EQ(At(*document, u"B-1"), (std::pair{100.0, 0.0}));

    // The user moves and turns a node and bends a link, then saves into the schema tables.
    com::Ptr<cvo::ICvNode> a;
    document->GetNode(u"A-1", a.Put());
    ASSERT_TRUE(a);
    // The target is an absolute place, and the flag deletes the vertices of the node's links. The
    // bend in AB is therefore added after the move, or it would be lost.
    a->Move(-40, 30, cvo::cvDeleteLinkPoints, cvo::cvAbsoluteMove);
    a->SetEffect(cvo::cvNodeRotation, com::Variant(45.0));
    com::Ptr<cvo::ICvLink> ab;
    document->GetLink(u"AB-1", ab.Put());
    ASSERT_TRUE(ab);
    com::Ptr<cvo::ICvPoint> point;
    com::CreateInstance(cvo::kCvPointClass, cvo::ICvPoint::kIid,
                        reinterpret_cast<void**>(point.Put()));
    ASSERT_TRUE(point);
    point->PutX(30);
    // A fraction is used so that the saved text also shows the decimal point, as "1;30;20.5".
    point->PutY(20.5);
    ab->AddPoint(1, point.Get());
    choice_script = [](ChoiceDialog& d) {
        d.options.UserClick(0); // in the schematic database
        d.ok.UserClick();
    };
    // Saving runs the choice script above, writes the rows and fills progress_ on the way.
    ASSERT_FALSE(com::Failed(document->Save()));
    // Without a map application the plug-in's own window shows the progress.
    EXPECT_EQ(progress_, (std::vector<std::string>{"Save position of nodes",
                                                   "Save position of links", "closed"}));
    // Cleared so that the list checked after reopening holds the restore messages only.
    progress_.clear();
    EXPECT_EQ(Rows("SELECT EXTERNAL_ID, X_ALGO, Y_ALGO, ANGLE, INITIALIZE FROM KVR_NODES WHERE "
                   "EXTERNAL_ID = 'A'"),
              std::vector<std::string>{"A|-40.000000|30.000000|45.000000|T"});
    EXPECT_EQ(Rows("SELECT SAVE_POINTS FROM KVR_LINKS WHERE EXTERNAL_ID = 'AB'"),
              std::vector<std::string>{"1;30;20.5"});
    EXPECT_EQ(Rows("SELECT INITIALIZE FROM KVR_SCHEMA"), std::vector<std::string>{"T"});
    // Starts as true, so the 0 expected below has to come from the call.
    cvo::VariantBool archived = -1;
    document->IsArchiveExist(&archived);
    EXPECT_EQ(archived, 0) << "the layout now lives in the tables";

    // Closing must not leave an archive behind, because the layout in the tables is put back only
    // when there is none.
    document->PutSaveMode(cvo::cvNotSaveByCorvane);
    document->Close();
    // With the old document gone, whatever is found after reopening must come from the tables.
    ASSERT_FALSE(Document(u"1"));

    // Opened again through the plug-in's own dialog: the saved layout comes back.
    document_script = [this](DocumentDialog& d) { Choose(d, u"North"); };
    EXPECT_FALSE(plugin_->IsDocumentOpenedByCorvane()) << "the model shows no chooser of its own";
    // The call above returned false although it opened the document, so success is judged by the
    // lookup and not by the return value.
    document = Document(u"1");
    ASSERT_TRUE(document);
    EXPECT_EQ(progress_, (std::vector<std::string>{"Restore nodes position",
                                                   "Restore links position", "closed"}));
    EXPECT_EQ(At(*document, u"A-1"), (std::pair{-40.0, 30.0}));
    EXPECT_EQ(At(*document, u"C-1"), (std::pair{100.0, 50.0})) << "unsaved nodes stay";
    document->GetNode(u"A-1", a.Put());
    com::Variant angle;
    a->GetEffect(cvo::cvNodeRotation, &angle);
    EXPECT_EQ(angle, com::Variant(45.0));
    document->GetLink(u"AB-1", ab.Put());
    std::int32_t points = 0;
    // One point, not two: the saved vertex must not be added on top of a copy of itself.
    ab->GetNumberOfPoints(&points);
    EXPECT_EQ(points, 1);

    // Cancelling the open dialog opens nothing and still keeps the model's chooser away.
    document_script = [](DocumentDialog& d) { d.cancel.UserClick(); };
    EXPECT_FALSE(plugin_->IsDocumentOpenedByCorvane());
}

TEST_F(PluginObject, SaveToTheLocalLayoutOrCancelLeavesTheTables) {
    document_script = [this](DocumentDialog& d) { Choose(d, u"North"); };
    plugin_->CreateAndDisplayNewDocument(false, nullptr);
    com::Ptr<cvo::ICvDocument> document = Document(u"1");
    ASSERT_TRUE(document);
    // The dialogs' fonts follow the user's locale, here a Japanese one.
    SetDialogLocale([] { return LocaleInfo{0x0411, [](std::uint32_t) { return "932"; }}; });
    // The first round picks the local layout and the second cancels. Neither may mark a row as
    // saved.
    for (bool cancel : {false, true}) {
        choice_script = [cancel](ChoiceDialog& d) {
            // 128 is the Windows character set for Shift-JIS, which belongs to the code page 932
            // reported above.
            EXPECT_EQ(d.control_fonts[0].charset, 128);
            EXPECT_EQ(d.control_fonts[0].size, 9);
            // The database is picked first in both rounds. This shows that a later pick replaces
            // it and that Cancel discards it.
            d.options.UserClick(0);
            if (cancel)
                d.cancel.UserClick();
            else {
                d.options.UserClick(1); // the local layout folder, last
                d.ok.UserClick();
            }
        };
        // Save reports success even when the user cancels the choice.
        ASSERT_FALSE(com::Failed(document->Save()));
        // The node rows exist since the build. What must be missing is the mark 'T' that saving a
        // layout sets.
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_NODES WHERE INITIALIZE = 'T'"),
                  std::vector<std::string>{"0"});
        cvo::VariantBool archived = 0;
        document->IsArchiveExist(&archived);
        EXPECT_NE(archived, 0) << "the archive stays";
    }
    // The locale hook is global, so it is reset for the tests that follow.
    SetDialogLocale(nullptr);
}

TEST_F(PluginObject, OverwriteRefreshAndDelete) {
    document_script = [this](DocumentDialog& d) { Choose(d, u"North"); };
    plugin_->CreateAndDisplayNewDocument(true, nullptr);
    // The same name again: replaced only after a Yes, under its identifier.
    ui_.AnswerMessageBox(win::IDYES);
    plugin_->CreateAndDisplayNewDocument(true, nullptr);
    EXPECT_EQ(Rows("SELECT SCHEMA_ID FROM KVR_SCHEMA"), std::vector<std::string>{"1"});
    // Three rows and not six: the second build replaced the nodes of the first.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_NODES"), std::vector<std::string>{"3"});
    com::Ptr<cvo::ICvDocument> document = Document(u"1");
    ASSERT_TRUE(document);

    // Refreshed from the provider the document's attributes name.
    plugin_->Connection()->Execute("DELETE FROM KVR_NODES WHERE EXTERNAL_ID = 'C'");
    choice_script = [](ChoiceDialog& d) {
        d.options.UserClick(0); // from the geographic database
        d.ok.UserClick();
    };
    plugin_->RefreshDocument(document.Get());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_NODES"), std::vector<std::string>{"3"});
    EXPECT_EQ(At(*document, u"C-1"), (std::pair{100.0, 50.0}));

    // Delete answered No keeps everything; Yes removes the rows and closes the document.
    ui_.AnswerMessageBox(win::IDNO);
    // The answer No was queued just before, and the schema row must still be there afterwards. The
    // second call gets Yes.
    plugin_->DeleteDocument(document.Get());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_SCHEMA"), std::vector<std::string>{"1"});
    ui_.AnswerMessageBox(win::IDYES);
    plugin_->DeleteDocument(document.Get());
    // All three tables are checked, so node or link rows left without their schema would be
    // noticed.
    for (const char* table : {"KVR_SCHEMA", "KVR_NODES", "KVR_LINKS"})
        EXPECT_EQ(Rows(std::string("SELECT COUNT(*) FROM ") + table), std::vector<std::string>{"0"})
            << table;
    EXPECT_FALSE(Document(u"1"));
}

} // namespace
} // namespace vesk::plugin
