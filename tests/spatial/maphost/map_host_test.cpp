// The map host without widgets over a generated water network GeoPackage: drawing, selection
// by click and rectangle, the host's own tools, the toolbar's states, bad map files, and the
// schematic session of the real object model opened from the map's ini.
#include "checkout.h"
#include "gdal_priv.h"
#include "ogrsf_frmts.h"
#include "platform/com/registry.h"
#include "platform/forms/help.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"
#include "spatial/commands/application.h"
#include "spatial/commands/session.h"
#include "spatial/maphost/application.h"
#include "spatial_fixture.h"
#include "stubs.h"
#include "temp_dir.h"
#include "water_network.h"

#include <sys/stat.h>

#include <cmath>
#include <fstream>

namespace vesk::maphost {
namespace {

namespace fs = std::filesystem;
using spatial::testing::Utf8;

class MapHostTest : public spatial::testing::SpatialFixture {
  protected:
    static void SetUpTestSuite() {
        folder_ = vesk::testing::MakeTempDir("maphost");
        samples::WaterNetworkOptions options;
        options.junctions = 200;
        samples::WriteGeoPackage(*samples::BuildWaterNetwork(options), folder_ / "water.gpkg");
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }
    // Made after the shared state is reset, so that it is the host the commands know.
    void SetUp() override {
        SpatialFixture::SetUp();
        map.emplace();
    }
    void TearDown() override {
        map.reset();
        SpatialFixture::TearDown();
    }

    std::size_t IndexOf(std::u16string_view className) {
        for (std::size_t i = 0; i < map->Toolbar().size(); ++i)
            if (map->Toolbar()[i].row->className == className) return i;
        ADD_FAILURE() << Utf8(className);
        return 0;
    }
    const ToolbarButton& Button(std::u16string_view className) {
        return map->Toolbar()[IndexOf(className)];
    }
    // The first drawn feature of a layer.
    const DrawnFeature* First(std::string_view layerName) {
        for (const DrawnFeature& item : map->Drawing().Items())
            if (item.layer->name == layerName) return &item;
        return nullptr;
    }
    PixelPoint PixelOf(const DrawnFeature& item) {
        return map->View().ToPixel(map->Drawing().Points()[item.first]);
    }

    static fs::path folder_;
    std::optional<Application> map;
};

fs::path MapHostTest::folder_;

TEST_F(MapHostTest, DrawsTheVisibleLayersWithTheirRenderersColours) {
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    EXPECT_EQ(map->FocusMap().Name(), "Water network");
    const DrawnFeature* hydrant = First("Hydrants");
    ASSERT_NE(hydrant, nullptr);
    EXPECT_EQ(hydrant->rgb, 0xC00000u) << "the renderer's colour, red in its low byte";
    EXPECT_FALSE(hydrant->line);
    const DrawnFeature* main = First("Mains");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->line);
    EXPECT_EQ(First("Pipes by material"), nullptr) << "a hidden layer is not drawn";
    // The whole drawing fits the window.
    const gis::Envelope visible = map->View().Visible();
    const gis::Envelope& bounds = map->Drawing().Bounds();
    EXPECT_LE(visible.xmin, bounds.xmin);
    EXPECT_GE(visible.xmax, bounds.xmax);
    EXPECT_EQ(map->Status(), u"Water network");
}

TEST_F(MapHostTest, RectangleSelectionAndCommandStatesFollow) {
    workspace->enabled = {u"CVGCommandSelectInCorvane"};
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    EXPECT_FALSE(Button(u"CvSelectInCorvane").enabled);
    const PixelPoint at = PixelOf(*First("Hydrants"));
    const std::size_t selected =
        map->SelectRectangle({at.x - 30, at.y - 30}, {at.x + 30, at.y + 30});
    EXPECT_GT(selected, 0u);
    EXPECT_EQ(map->FocusMap().SelectionCount(), selected);
    EXPECT_TRUE(map->IsSelected(First("Hydrants")->classId, First("Hydrants")->oid));
    EXPECT_FALSE(map->SelectedItems().empty());
    EXPECT_TRUE(Button(u"CvSelectInCorvane").enabled);
    EXPECT_NE(Utf8(map->Status()).find("selected"), std::string::npos);
    // Nothing there: the selection empties and the command greys.
    EXPECT_EQ(map->SelectRectangle({-500, -500}, {-400, -400}), 0u);
    EXPECT_FALSE(Button(u"CvSelectInCorvane").enabled);
}

TEST_F(MapHostTest, AClickSelectsTheNearestFeatureWithinTheTolerance) {
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    const DrawnFeature* hydrant = First("Hydrants");
    const PixelPoint at = PixelOf(*hydrant);
    ASSERT_EQ(map->SelectAt({at.x + 2, at.y + 1}), 1u);
    EXPECT_TRUE(map->IsSelected(hydrant->classId, hydrant->oid));
    EXPECT_EQ(map->SelectAt({-300, -300}), 0u);
    // Through the select tool: press and release at one place.
    map->Press(at);
    map->Release(at);
    EXPECT_EQ(map->FocusMap().SelectionCount(), 1u);
}

TEST_F(MapHostTest, ModeCommandsRunTheHostsOwnToolsFoundByIdentifier) {
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    const struct {
        const char16_t* className;
        Tool tool;
    } cases[] = {{u"CvZoomIn", Tool::ZoomIn},
                 {u"CvZoomOutL", Tool::ZoomOut},
                 {u"CvPan", Tool::Pan},
                 {u"CvSelectMode", Tool::Select}};
    for (const auto& c : cases) {
        EXPECT_EQ(map->Click(IndexOf(c.className)), com::S_OK);
        EXPECT_EQ(map->CurrentTool(), c.tool) << Utf8(c.className);
        EXPECT_TRUE(Button(c.className).enabled);
    }
    map->Click(IndexOf(u"CvPan"));
    EXPECT_TRUE(Button(u"CvPan").checked);
    const double before = map->View().ToWorld({0, 0}).x;
    map->Press({100, 100});
    map->Release({150, 100});
    EXPECT_LT(map->View().ToWorld({0, 0}).x, before) << "the map moved with the pointer";
}

TEST_F(MapHostTest, AFailingCommandShowsItsErrorAndTheHostGoesOn) {
    workspace->unknownNames = {u"CVGCommandPrint"};
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    win::ScriptedUi ui;
    EXPECT_EQ(map->Click(IndexOf(u"CvPrint")), 0x80040201);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_NE(Utf8(ui.Calls()[0].text).find("Unknown command name on CVGCommandPrint"),
              std::string::npos);
    EXPECT_NE(Utf8(map->Status()).find("Print View"), std::string::npos);
    EXPECT_FALSE(Button(u"CvPrint").enabled);
}

TEST_F(MapHostTest, EndingTheHostAsksNothingOfTheCommands) {
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    spatial::Application::Reset();
    const int made = workspacesMade;
    map.reset();
    EXPECT_EQ(workspacesMade, made) << "no session made afresh while the host ends";
    EXPECT_EQ(app.osApp(), nullptr);
}

TEST_F(MapHostTest, HelpShowsTheCommandsTopic) {
    forms::RecordingHelp help;
    map->Help(IndexOf(u"CvPrint"));
    map->Help(IndexOf(u"CvAlgoBackbone"));
    EXPECT_EQ(help.shown, (std::vector<int>{223, 100}));
}

// A view the object model names, as the workspace hands it over when it closes one.
struct NamedView final : com::Object<NamedView, cvo::testing::StubView> {
    explicit NamedView(std::u16string n) : name(std::move(n)) {}
    com::HResult GetName(std::u16string* out) override {
        *out = name;
        return com::S_OK;
    }
    std::u16string name;
};

TEST_F(MapHostTest, SchematicViewsOpenInTheHostsWindows) {
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    const auto ask = [&](std::u16string_view title, std::u16string_view name) {
        return workspace->Fire(cvo::WorkspaceEvent::GetViewHandle,
                               {com::Variant(title), com::Variant(name)});
    };
    const auto closing = [&](std::u16string name) {
        return workspace->Fire(cvo::WorkspaceEvent::IsViewDestroyedByCorvane,
                               {com::Variant::Dispatch(com::Make<NamedView>(std::move(name))),
                                com::Variant::Boolean(true)});
    };
    // The workspace's own answers: no window (the view makes its own), and destroyed by it.
    const com::Variant noWindow(std::int32_t{0}), itsOwn = com::Variant::Boolean(true);
    EXPECT_EQ(ask(u"View", u"1"), noWindow);
    EXPECT_EQ(closing(u"1"), itsOwn);

    std::vector<std::u16string> opened, closed;
    map->openViewWindow = [&](std::u16string_view title, std::u16string_view name) {
        opened.push_back(std::u16string(title) + u" " + std::u16string(name));
        return name == u"none" ? win::Hwnd{0} : win::Hwnd{4242};
    };
    map->closeViewWindow = [&](std::u16string_view name) {
        closed.emplace_back(name);
        return name == u"1";
    };
    EXPECT_EQ(ask(u"View", u"1").IntegerValue(), 4242);
    EXPECT_EQ(ask(u"View", u"none"), noWindow) << "none made: the view makes its own";
    EXPECT_EQ(opened, (std::vector<std::u16string>{u"View 1", u"View none"}));
    // The host closes its own window; another view's answer is left to the object model.
    const com::Variant own = closing(u"1");
    EXPECT_EQ(own, com::Variant::Boolean(false));
    EXPECT_EQ(closing(u"2"), itsOwn);
    EXPECT_EQ(closed, (std::vector<std::u16string>{u"1", u"2"}));

    bool stale = false;
    map->onToolbarStale = [&] { stale = true; };
    workspace->Fire(cvo::WorkspaceEvent::OnRefreshToolbar, {});
    EXPECT_TRUE(stale);
}

TEST_F(MapHostTest, BadMapFilesOpenEmptyWithAMessage) {
    const fs::path text = folder_ / "notes.gpkg";
    std::ofstream(text) << "not a map\n";
    const fs::path noMap = folder_ / "nomap.gpkg";
    fs::copy_file(folder_ / "water.gpkg", noMap, fs::copy_options::overwrite_existing);
    {
        GDALDataset* ds = GDALDataset::Open(noMap.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
        ASSERT_NE(ds, nullptr);
        ds->ExecuteSQL("DELETE FROM sch_layer", nullptr, nullptr);
        ds->ExecuteSQL("DELETE FROM sch_map", nullptr, nullptr);
        GDALClose(ds);
    }
    // Reading a pipe would wait for a writer for ever.
    const fs::path pipe = folder_ / "pipe.gpkg";
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        fs::path file;
        const char* says;
    } cases[] = {
        {text, "is not a GeoPackage"},
        {folder_ / "missing.gpkg", "does not exist"},
        {noMap, "holds no map"},
        {pipe, "is not a file"},
        {folder_, "is not a file"},
        {"PG:dbname=water password=secret", "names a password"},
        {"PG:postgresql://vesk:secret@localhost/water", "names a password"},
        {"PG:dbname=water\tpassword=secret", "names a password"},
        {"PG:dbname=water\npassword=secret", "names a password"},
        {"PG:postgresql:///water?sslmode=disable&password=secret", "names a password"},
        {"PG:postgresql:///water?pass%77ord=secret", "names a password"},
        {"PG:dbname=water secret", "is not a connection text libpq can read"},
        // GDAL's driver cuts its own keys out of a value, which would free the password.
        {"PG:host=/nonexistent-vesk user=vesk dbname=water application_name=zzactive_schema=\\ "
         "password=secret",
         "holds active_schema=, schemas= or tables= elsewhere"},
        {"PG:dbname=water active_schema=public password=secret", "names a password"},
        // Named by its database and host only, never by the rest of its connection text.
        {"PG:host=/nonexistent-vesk user=vesk dbname=water",
         "PostGIS database \"water\" on host \"/nonexistent-vesk\" cannot be read"},
    };
    for (const auto& c : cases) {
        win::ScriptedUi ui;
        EXPECT_FALSE(map->Open(c.file));
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_NE(Utf8(ui.Calls()[0].text).find(c.says), std::string::npos)
            << Utf8(ui.Calls()[0].text);
        EXPECT_EQ(Utf8(ui.Calls()[0].text).find("secret"), std::string::npos);
        EXPECT_EQ(Utf8(ui.Calls()[0].text).find("user="), std::string::npos);
        EXPECT_TRUE(map->Drawing().Items().empty());
        EXPECT_EQ(map->SelectAt({10, 10}), 0u);
        EXPECT_EQ(map->Toolbar().size(), 61u);
    }
}

// A database has no file: the session is named after the database, in the working folder, and
// no part of the connection text becomes a file name.
TEST_F(MapHostTest, ADatabaseSessionIsNamedAfterTheDatabase) {
    const struct {
        const char* map;
        const char* session;
    } cases[] = {
        {"PG:host=/nonexistent-vesk user=vesk dbname=water", "water.ini"},
        {"PG:postgresql:///network?host=/nonexistent-vesk", "network.ini"},
        {"PG:host=/nonexistent-vesk dbname=a/b", "a_b.ini"},
        {"PG:host=/nonexistent-vesk", "postgis.ini"},
    };
    for (const auto& c : cases) {
        win::ScriptedUi ui;
        map->Open(c.map);
        std::u16string file;
        ASSERT_EQ(spatial::Application().osApp()->DocumentFileName(&file), com::S_OK);
        EXPECT_EQ(fs::path(spatial::SessionFileOf(file)), fs::current_path() / c.session) << c.map;
    }
}

// The file changed under the host (a hydrant deleted): Refresh Map draws what it holds now,
// where the view was.
TEST_F(MapHostTest, RefreshMapReadsTheLayersAgainKeepingTheView) {
    const fs::path copy = folder_ / "changing.gpkg";
    fs::copy_file(folder_ / "water.gpkg", copy, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(map->Open(copy));
    const DrawnFeature hydrant = *First("Hydrants");
    map->View().ZoomAt({200, 150}, 2);
    const gis::Envelope visible = map->View().Visible();
    {
        GDALDataset* ds = GDALDataset::Open(copy.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
        ASSERT_NE(ds, nullptr);
        const std::string sql = "DELETE FROM hydrants WHERE fid = " + std::to_string(hydrant.oid);
        ds->ExecuteSQL(sql.c_str(), nullptr, nullptr);
        GDALClose(ds);
    }
    EXPECT_FALSE(map->Drawing().ItemsOf(hydrant.classId, hydrant.oid).empty());
    ASSERT_TRUE(map->CanRefreshMap());
    ASSERT_TRUE(map->RefreshMap());
    EXPECT_TRUE(map->Drawing().ItemsOf(hydrant.classId, hydrant.oid).empty());
    EXPECT_NE(First("Hydrants"), nullptr) << "the other hydrants stay";
    EXPECT_EQ(map->View().Visible().xmin, visible.xmin);
    EXPECT_EQ(map->View().Visible().ymax, visible.ymax);
}

// A layout moves the graphics anywhere: the view is fitted to them afterwards, when Fit All
// may run; another command fits nothing.
TEST_F(MapHostTest, ALayoutIsFittedToTheView) {
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    workspace->enabled = {u"CVGCommandFitAll"};
    ASSERT_EQ(map->Click(IndexOf(u"CvAlgoHierarchical")), com::S_OK);
    EXPECT_EQ(workspace->executed, std::vector<std::string>{"CVGCommandFitAll"});
    workspace->executed.clear();
    ASSERT_EQ(map->Click(IndexOf(u"CvAlgoFindLoops")), com::S_OK);
    EXPECT_TRUE(workspace->executed.empty());
    workspace->enabled.clear();
    ASSERT_EQ(map->Click(IndexOf(u"CvAlgoHierarchical")), com::S_OK);
    EXPECT_TRUE(workspace->executed.empty()) << "Fit All is not enabled";
}

// A click with the trace tool traces from the junction under it, and the last trace is what
// the generate-from-trace command reads; a feature off the network says so and traces nothing.
TEST_F(MapHostTest, TheTraceToolTracesFromTheFeatureClicked) {
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    auto* trace =
        dynamic_cast<gis::TraceExtension*>(map->Gis().FindExtension(gis::kTraceExtensionId));
    ASSERT_NE(trace, nullptr);
    map->SetTool(Tool::Trace);
    const PixelPoint at = PixelOf(*First("Junctions"));
    win::ScriptedUi ui;
    map->Press(at);
    map->Release(at);
    ASSERT_NE(trace->LastResult(), nullptr);
    ASSERT_TRUE(trace->LastResult()->junctions);
    EXPECT_GT(trace->LastResult()->junctions->size(), 1u);
    EXPECT_NE(Utf8(map->Status()).find("Traced from the feature"), std::string::npos)
        << Utf8(map->Status());
    EXPECT_TRUE(ui.Calls().empty());
    EXPECT_EQ(map->FocusMap().SelectionCount(), 0u) << "a trace selects nothing";

    // The first hydrant taken off the network with its pipes.
    const fs::path offNetwork = folder_ / "offnetwork.gpkg";
    fs::copy_file(folder_ / "water.gpkg", offNetwork, fs::copy_options::overwrite_existing);
    {
        GDALDataset* ds = GDALDataset::Open(offNetwork.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
        ASSERT_NE(ds, nullptr);
        const std::string hydrant = "(SELECT eid FROM sch_net_element WHERE class_id = 3 "
                                    "ORDER BY feature_oid LIMIT 1)";
        for (const std::string& sql :
             {"DELETE FROM sch_net_element WHERE eid IN (SELECT eid FROM sch_net_edge WHERE "
              "from_eid = " +
                  hydrant + " OR to_eid = " + hydrant + ")",
              "DELETE FROM sch_net_edge WHERE from_eid = " + hydrant + " OR to_eid = " + hydrant,
              "DELETE FROM sch_net_element WHERE eid = " + hydrant})
            ds->ExecuteSQL(sql.c_str(), nullptr, nullptr);
        GDALClose(ds);
    }
    ASSERT_TRUE(map->Open(offNetwork));
    trace = dynamic_cast<gis::TraceExtension*>(map->Gis().FindExtension(gis::kTraceExtensionId));
    ASSERT_NE(trace, nullptr);
    const int before = trace->ResultCount();
    EXPECT_FALSE(map->TraceAt(PixelOf(*First("Hydrants")))) << Utf8(map->Status());
    EXPECT_EQ(trace->ResultCount(), before);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_NE(Utf8(ui.Calls()[0].text).find("is not on the network"), std::string::npos)
        << Utf8(ui.Calls()[0].text);
    EXPECT_FALSE(map->TraceAt({-500, -500}));
}

// One unreadable hydrant (a bad envelope flag), a junction at infinity and another hydrant at
// 1e308 (finite, but it would shrink the map to a dot): each is told by layer and row, the rest
// of the map is drawn at its own extent, and a drag over the whole map selects without failing.
TEST_F(MapHostTest, UnreadableFeaturesAreToldAndTheRestOfTheMapOpens) {
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    std::size_t hydrants = 0;
    for (const DrawnFeature& item : map->Drawing().Items())
        hydrants += item.layer->name == "Hydrants" ? 1 : 0;
    const fs::path damaged = folder_ / "damaged.gpkg";
    fs::copy_file(folder_ / "water.gpkg", damaged, fs::copy_options::overwrite_existing);
    {
        GDALDataset* ds = GDALDataset::Open(damaged.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
        ASSERT_NE(ds, nullptr);
        CPLPushErrorHandler(CPLQuietErrorHandler);
        ds->ExecuteSQL("UPDATE hydrants SET geom = X'4750000B00000000' WHERE fid = "
                       "(SELECT MIN(fid) FROM hydrants)",
                       nullptr, nullptr);
        ds->ExecuteSQL("UPDATE junctions SET geom = "
                       "X'47500001000000000101000000000000000000F07F0000000000000000' "
                       "WHERE fid = (SELECT MIN(fid) FROM junctions)",
                       nullptr, nullptr);
        ds->ExecuteSQL("UPDATE hydrants SET geom = "
                       "X'475000010000000001010000000000000000000000A0C8EB85F3CCE17F' "
                       "WHERE fid = (SELECT MAX(fid) FROM hydrants)",
                       nullptr, nullptr);
        CPLPopErrorHandler();
        GDALClose(ds);
    }
    win::ScriptedUi ui;
    ASSERT_TRUE(map->Open(damaged));
    ASSERT_EQ(ui.Calls().size(), 1u);
    const std::string told = Utf8(ui.Calls()[0].text);
    EXPECT_NE(told.find("3 feature(s)"), std::string::npos) << told;
    EXPECT_NE(told.find("layer \"Hydrants\""), std::string::npos) << told;
    EXPECT_NE(told.find("row "), std::string::npos) << told;
    EXPECT_NE(told.find("layer \"Junctions\", feature "), std::string::npos) << told;
    EXPECT_NE(told.find("outside finite coordinates"), std::string::npos) << told;
    EXPECT_NE(told.find("outside any usable extent"), std::string::npos) << told;
    std::size_t drawn = 0;
    for (const DrawnFeature& item : map->Drawing().Items())
        drawn += item.layer->name == "Hydrants" ? 1 : 0;
    EXPECT_EQ(drawn, hydrants - 2);
    const gis::Envelope& bounds = map->Drawing().Bounds();
    EXPECT_TRUE(bounds.xmax < 1e9 && bounds.ymax < 1e9 && bounds.xmin > -1e9) << bounds.xmax;
    ui.ClearCalls();
    map->Press({0, 0});
    map->Release({double(map->View().Width()), double(map->View().Height())});
    EXPECT_GT(map->FocusMap().SelectionCount(), 0u);
    EXPECT_TRUE(ui.Calls().empty());
}

// Whatever walk drives the progress, the host draws it as it is shown, stepped and hidden; only
// a walk that asks whether to go on can be cancelled, and a cancel is said once it ends.
TEST_F(MapHostTest, TheProgressIsDrawnAsItMovesAndOnlyAnAskingWalkIsCancelled) {
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    int drawn = 0;
    map->onProgressPump = [&drawn] { ++drawn; };
    gis::ProgressIndicator& bar = map->Progress();
    // A refresh's walk: it never asks.
    bar.SetRange(0, 3);
    bar.Show();
    bar.Step();
    bar.Step();
    EXPECT_FALSE(map->Cancellable());
    map->CancelWalk();
    bar.Hide();
    EXPECT_EQ(drawn, 5);
    EXPECT_NE(map->Status(), u"Cancelled: the rows written so far are kept");
    // A generation's: from its first question it can be cancelled, and the next question stops it.
    gis::CancelTracker tracker = map->Gis().NewCancelTracker();
    bar.Show();
    EXPECT_TRUE(tracker.Continue());
    EXPECT_TRUE(map->Cancellable());
    map->CancelWalk();
    EXPECT_FALSE(tracker.Continue());
    bar.Hide();
    EXPECT_EQ(map->Status(), u"Cancelled: the rows written so far are kept");
    map->onProgressPump = nullptr;
}

// Symbology the host cannot understand: the layer named with the value, its features drawn all
// the same (a renderer it cannot read gives them the default look of their kind).
TEST_F(MapHostTest, SymbologyNotUnderstoodIsToldAndItsLayersDrawn) {
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    const std::size_t intact = map->Drawing().Items().size();
    const auto layerOf = [](const char* name, const char* column) {
        return std::string("(SELECT l.") + column +
               " FROM sch_layer l JOIN sch_map m ON l.map_id = m.map_id "
               "WHERE m.name = 'Water network' AND l.name = '" +
               name + "')";
    };
    const struct {
        std::string edit;
        const char* layer; // whose features take the default look; none: the visibility
        std::vector<std::string> told;
    } cases[] = {
        {"UPDATE sch_class_break SET upper = 'NaN' WHERE renderer_id = " +
             layerOf("Pipes", "renderer_id") + " AND seq = (SELECT MIN(seq) FROM sch_class_break)",
         "Pipes",
         {"layer \"Pipes\": the upper bound of its class 1 (\"0 - 100\") is not a number"}},
        {"UPDATE sch_class_break SET upper = NULL WHERE renderer_id = " +
             layerOf("Pipes", "renderer_id") + " AND seq = (SELECT MAX(seq) FROM sch_class_break)",
         "Pipes",
         {"layer \"Pipes\": the upper bound of its class 4"}},
        {"UPDATE sch_renderer SET fields = 'nosuch' WHERE renderer_id = " +
             layerOf("Valves", "renderer_id"),
         "Valves",
         {"layer \"Valves\": its renderer names the field \"nosuch\", which \"Valves\" does "
          "not have; its features are drawn in the default look"}},
        {"UPDATE sch_renderer SET fields = '' WHERE renderer_id = " +
             layerOf("Junctions", "renderer_id"),
         "Junctions",
         {"layer \"Junctions\": its renderer names no field"}},
        {"UPDATE sch_renderer SET fields = 'material' WHERE renderer_id = " +
             layerOf("Pipes", "renderer_id"),
         "Pipes",
         {"layer \"Pipes\": its renderer ranges the field \"material\", which holds no numbers"}},
        {"UPDATE sch_layer SET visible = 'yes' WHERE layer_id = " + layerOf("Network", "layer_id"),
         nullptr,
         {"layer \"Network\": its visibility \"yes\" is not a boolean (0 or 1); it is shown"}},
        {"UPDATE sch_layer SET visible = 2 WHERE layer_id = " + layerOf("Network", "layer_id"),
         nullptr,
         {"layer \"Network\": its visibility \"2\" is not a boolean"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        const fs::path odd = folder_ / ("odd" + std::to_string(++n) + ".gpkg");
        fs::copy_file(folder_ / "water.gpkg", odd, fs::copy_options::overwrite_existing);
        {
            GDALDataset* ds = GDALDataset::Open(odd.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE);
            ASSERT_NE(ds, nullptr);
            ds->ExecuteSQL(c.edit.c_str(), nullptr, nullptr);
            GDALClose(ds);
        }
        win::ScriptedUi ui;
        ASSERT_TRUE(map->Open(odd));
        ASSERT_EQ(ui.Calls().size(), 1u);
        const std::string told = Utf8(ui.Calls()[0].text);
        for (const std::string& part : c.told)
            EXPECT_NE(told.find(part), std::string::npos) << told;
        EXPECT_EQ(told.find("left out"), std::string::npos) << told;
        EXPECT_EQ(map->Drawing().Items().size(), intact);
        if (c.layer != nullptr)
            for (const DrawnFeature& item : map->Drawing().Items())
                if (item.layer->name == c.layer) {
                    EXPECT_EQ(item.rgb, 0x404040u);
                    EXPECT_EQ(item.marker, nullptr);
                }
    }
    // The intact map says nothing.
    win::ScriptedUi ui;
    ASSERT_TRUE(map->Open(folder_ / "water.gpkg"));
    EXPECT_TRUE(ui.Calls().empty());
}

// The real object model: the session opens from the ini named after the map file, and ends
// when the map document closes.
class MapHostSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        spatial::Application::Reset();
        folder = vesk::testing::MakeTempDir("maphost_session");
        samples::WaterNetworkOptions options;
        options.junctions = 60;
        samples::WriteGeoPackage(*samples::BuildWaterNetwork(options), folder / "water.gpkg");
    }
    void TearDown() override {
        spatial::Application::Reset();
        fs::remove_all(folder);
    }
    std::size_t IndexOf(Application& host, std::u16string_view className) {
        for (std::size_t i = 0; i < host.Toolbar().size(); ++i)
            if (host.Toolbar()[i].row->className == className) return i;
        return 0;
    }
    bool Enabled(Application& host, std::u16string_view className) {
        return host.Toolbar()[IndexOf(host, className)].enabled;
    }
    fs::path folder;
};

TEST_F(MapHostSessionTest, OpensTheSessionNamedAfterTheMapAndClosesItWithTheMap) {
    const fs::path samples = vesk::testing::SourcePath("samples/spatial");
    for (const char* ext : {".ini", ".par", ".ctx", ".mdl"})
        fs::copy_file(samples / (std::string("water") + ext),
                      folder / (std::string("water") + ext));
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    {
        Application host;
        ASSERT_TRUE(host.Open(folder / "water.gpkg"));
        EXPECT_TRUE(Enabled(host, u"CvOpenSession"));
        EXPECT_FALSE(Enabled(host, u"CvCloseSession"));
        win::ScriptedUi ui;
        ASSERT_EQ(host.Click(IndexOf(host, u"CvOpenSession")), com::S_OK);
        EXPECT_TRUE(ui.Calls().empty()) << (ui.Calls().empty() ? "" : Utf8(ui.Calls()[0].text));
        EXPECT_FALSE(Enabled(host, u"CvOpenSession"));
        EXPECT_TRUE(Enabled(host, u"CvCloseSession"));
        EXPECT_TRUE(Enabled(host, u"CvSaveWorkspace"));
        std::u16string file;
        spatial::Application().SessionFileName(&file);
        EXPECT_EQ(fs::path(file), folder / "water.ini");
        {
            // The link tools' selection manager follows the workspace, found by its name.
            com::Ptr<cvo::ICvWorkspace> workspace;
            spatial::Application().CvWorkspace(&workspace);
            com::Ptr<cvo::ICvUserProcedureSets> sets;
            ASSERT_EQ(workspace->GetUserProcedureSets(sets.Put()), com::S_OK);
            std::int32_t count = 0, managers = 0;
            sets->Count(&count);
            for (std::int32_t i = 1; i <= count; ++i) {
                com::Ptr<cvo::ICvUserProcedureSet> set;
                std::u16string name;
                sets->GetItem(i, set.Put());
                set->GetName(&name);
                managers += name == u"CvSpatialTools.CvMendrelSelectionMgmt" ? 1 : 0;
            }
            EXPECT_EQ(managers, 1);
            EXPECT_EQ(gis::Application::Running(), &host.Gis());
        }
        host.Close();
        com::Ptr<cvo::ICvWorkspace> workspace;
        spatial::Application().CvWorkspace(&workspace);
        cvo::VariantBool open = -1;
        workspace->IsSessionOpen(&open);
        EXPECT_EQ(open, 0) << "closing the map closed the session";
        EXPECT_TRUE(Enabled(host, u"CvOpenSession"));
    }
    fs::current_path(previous);
}

// A document of two nodes related to two features of the map: the feature selected on the map
// selects its node through the select-in-schematic command, the other node selected in the
// schematic selects its feature on the map, and the export writes them all.
TEST_F(MapHostSessionTest, SelectInSchematicAndExportShapeFileFollowTheMap) {
    const fs::path samples = vesk::testing::SourcePath("samples/spatial");
    for (const char* ext : {".ini", ".par", ".ctx", ".mdl"})
        fs::copy_file(samples / (std::string("water") + ext),
                      folder / (std::string("water") + ext));
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    {
        Application host;
        ASSERT_TRUE(host.Open(folder / "water.gpkg"));
        win::ScriptedUi ui;
        ASSERT_EQ(host.Click(IndexOf(host, u"CvOpenSession")), com::S_OK);
        com::Ptr<cvo::ICvWorkspace> workspace;
        spatial::Application().CvWorkspace(&workspace);
        auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
        com::Ptr<cvo::ICvDocumentType> docType;
        com::Ptr<cvo::ICvGraphicType> nodeType;
        com::Ptr<cvo::ICvAssociation> association;
        ASSERT_EQ(builder->CreateDocumentType(u"Links", nullptr, docType.Put()), com::S_OK);
        ASSERT_EQ(builder->CreateGraphicType(u"Station", 2006, nullptr, -1, nodeType.Put()),
                  com::S_OK);
        ASSERT_EQ(builder->CreateAssociation(docType.Get(), nodeType.Get(), association.Put()),
                  com::S_OK);
        com::Ptr<cvo::ICvDocument> document;
        ASSERT_EQ(workspace->OpenDocument(docType.Get(), u"North", -1, document.Put()), com::S_OK);
        ASSERT_TRUE(document);

        // The first feature layer's first two features: one selected on the map.
        const gis::Layer* layer = nullptr;
        for (const gis::Layer& l : host.FocusMap().Layers())
            if (layer == nullptr && l.kind == gis::LayerKind::Feature && l.feature_class)
                layer = &l;
        ASSERT_NE(layer, nullptr);
        auto cursor = layer->feature_class->Search();
        gis::Feature first, second;
        ASSERT_TRUE(cursor->Next(first));
        ASSERT_TRUE(cursor->Next(second));
        com::Ptr<cvo::ICvUserData> foid, fcid;
        com::CreateInstance(cvo::kCvUserDataClass, cvo::ICvUserData::kIid,
                            reinterpret_cast<void**>(foid.Put()));
        com::CreateInstance(cvo::kCvUserDataClass, cvo::ICvUserData::kIid,
                            reinterpret_cast<void**>(fcid.Put()));
        foid->PutName(u"FOID");
        fcid->PutName(u"FCID");
        std::vector<com::Ptr<cvo::ICvGraphic>> nodes;
        for (const gis::Feature* f : {&first, &second}) {
            com::Ptr<cvo::ICvNode> node;
            const std::u16string name = u"S" + text::FromUtf8(std::to_string(f->oid));
            ASSERT_EQ(document->CreateNode(nodeType.Get(), name, 10.0 * f->oid, 0, -1, node.Put()),
                      com::S_OK);
            auto graphic = node.As<cvo::ICvGraphic>();
            graphic->SetUserDataValue(foid.Get(),
                                      com::Variant(text::FromUtf8(std::to_string(f->oid))));
            graphic->SetUserDataValue(fcid.Get(),
                                      com::Variant(static_cast<std::int32_t>(f->class_id)));
            nodes.push_back(graphic);
        }
        // Exported before any selection went across, each row still names its feature.
        host.RefreshToolbar();
        ASSERT_TRUE(Enabled(host, u"CvExportShapeFile"));
        const fs::path early = folder / "early";
        ui.AnswerFolder(early.u16string());
        ASSERT_EQ(host.Click(IndexOf(host, u"CvExportShapeFile")), com::S_OK);
        {
            GDALDatasetUniquePtr written(GDALDataset::Open((early / "Station.shp").c_str(),
                                                           GDAL_OF_VECTOR | GDAL_OF_READONLY));
            ASSERT_TRUE(written);
            OGRLayer* stations = written->GetLayer(0);
            ASSERT_EQ(stations->GetFeatureCount(), 2);
            for (OGRFeatureUniquePtr row(stations->GetNextFeature()); row;
                 row.reset(stations->GetNextFeature())) {
                EXPECT_TRUE(row->IsFieldSetAndNotNull(row->GetFieldIndex("FeatureOID")));
                EXPECT_EQ(row->GetFieldAsInteger("FeatureCID"), first.class_id);
            }
        }
        // A node far off: fitting the first one alone would show nothing of its neighbourhood.
        com::Ptr<cvo::ICvNode> far;
        ASSERT_EQ(document->CreateNode(nodeType.Get(), u"Far", 6000, 3000, -1, far.Put()),
                  com::S_OK);
        host.FocusMap().ClearSelection();
        host.FocusMap().Select(*layer, first);
        host.SelectionChanged();
        host.RefreshToolbar();
        ASSERT_TRUE(Enabled(host, u"CvSelectInCorvane"));
        ASSERT_EQ(host.Click(IndexOf(host, u"CvSelectInCorvane")), com::S_OK);
        cvo::VariantBool selected = 0;
        nodes[0]->IsSelected(&selected);
        EXPECT_NE(selected, 0);
        nodes[1]->IsSelected(&selected);
        EXPECT_EQ(selected, 0);
        {
            com::Ptr<cvo::ICvViews> views;
            com::Ptr<cvo::ICvView> view;
            ASSERT_EQ(document->GetViews(views.Put()), com::S_OK);
            ASSERT_EQ(views->GetItem(1, view.Put()), com::S_OK);
            com::Ptr<cvo::ICvPoint> a, b;
            ASSERT_EQ(view->GetDisplayArea(a.Put(), b.Put()), com::S_OK);
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            a->GetX(&x1);
            a->GetY(&y1);
            b->GetX(&x2);
            b->GetY(&y2);
            EXPECT_GE(std::max(std::abs(x2 - x1), std::abs(y2 - y1)), 6000.0 / 12 * 0.99)
                << "the fitted node's neighbourhood stays in view";
        }

        // The other way: the second node selected in the schematic selects its feature on the
        // map, which the host counts and draws once the command is over.
        workspace->UnselectAll();
        nodes[1]->Select(-1);
        host.RefreshToolbar();
        ASSERT_TRUE(Enabled(host, u"CvSelectFromCorvane"));
        ASSERT_EQ(host.Click(IndexOf(host, u"CvSelectFromCorvane")), com::S_OK);
        EXPECT_EQ(host.FocusMap().SelectionCount(), 1u);
        EXPECT_TRUE(host.IsSelected(second.class_id, second.oid));
        EXPECT_EQ(host.SelectedItems(), host.Drawing().ItemsOf(second.class_id, second.oid));
        EXPECT_EQ(host.Status(), u"1 feature(s) selected");

        // Export ShapeFile writes the active document into the folder picked, read back by OGR.
        const fs::path shapes = folder / "shapes";
        ui.AnswerFolder(shapes.u16string());
        ASSERT_EQ(host.Click(IndexOf(host, u"CvExportShapeFile")), com::S_OK);
        {
            GDALDatasetUniquePtr written(GDALDataset::Open((shapes / "Station.shp").c_str(),
                                                           GDAL_OF_VECTOR | GDAL_OF_READONLY));
            ASSERT_TRUE(written);
            OGRLayer* stations = written->GetLayer(0);
            ASSERT_EQ(stations->GetFeatureCount(), 3);
            // In the document's order, which the object model keeps.
            std::map<std::string, std::pair<std::int64_t, int>> rows;
            for (OGRFeatureUniquePtr row(stations->GetNextFeature()); row;
                 row.reset(stations->GetNextFeature()))
                rows[row->GetFieldAsString("IDNODE")] = {row->GetFieldAsInteger64("FeatureOID"),
                                                         row->GetFieldAsInteger("FeatureCID")};
            const auto s1 = rows.find("S" + std::to_string(first.oid));
            ASSERT_NE(s1, rows.end());
            EXPECT_EQ(s1->second.first, first.oid);
            EXPECT_EQ(s1->second.second, first.class_id);
        }
        // Again into the same folder: the user is asked, and No leaves it as it is.
        ui.ClearCalls();
        ui.AnswerFolder(shapes.u16string());
        ui.AnswerMessageBox(win::IDNO);
        const auto before = fs::last_write_time(shapes / "Station.dbf");
        ASSERT_EQ(host.Click(IndexOf(host, u"CvExportShapeFile")), com::S_OK);
        EXPECT_EQ(fs::last_write_time(shapes / "Station.dbf"), before);
        bool asked = false;
        for (const win::UiCall& call : ui.Calls())
            asked = asked || Utf8(call.text).find("overwrite them") != std::string::npos;
        EXPECT_TRUE(asked);
        host.Close();
    }
    fs::current_path(previous);
}

TEST_F(MapHostSessionTest, OpeningWithoutTheSessionFileSaysSo) {
    Application host;
    ASSERT_TRUE(host.Open(folder / "water.gpkg"));
    win::ScriptedUi ui;
    host.Click(IndexOf(host, u"CvOpenSession"));
    bool told = false;
    for (const win::UiCall& call : ui.Calls())
        told = told ||
               Utf8(call.text).find("water.ini\": the file does not exist") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_TRUE(Enabled(host, u"CvOpenSession"));
}

} // namespace
} // namespace vesk::maphost
