// The property page and the filter-effect window over a graphic type whose 10^4 nodes are
// drawn in an open document: the Filters tab of a property of 200 filters shown; one filter row
// saved in the filter-effect window (its preview and the redraw of every open document) against
// the engine's redraw of the document alone.
#include "cvo/enums.h"
#include "cvo/workspace.h"
#include "designer/components/symbol_store.h"
#include "designer/pages/filter/filter_window.h"
#include "designer/pages/page_factory.h"
#include "designer/pages/property/property_page.h"
#include "designer/panel/control_manager.h"
#include "designer/panel/cvo_panel.h"
#include "designer/panel/engine_fonts.h"
#include "platform/com/registry.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "platform/win/headless_host.h"
#include "platform/win/scripted_ui.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vesk::designer::pages::property_bench {
namespace {

namespace fs = std::filesystem;
using panel::ThrowIfFailed;

// The filter table must come out one row longer than this, 201 rows, or the tab benchmark reports
// an error.
constexpr int kFilters = 200;
constexpr int kNodes = 10'000;

// Serves as container and form for the property page alone; the filter-effect window brings its
// own manager. It offers add and delete buttons, returns null for the others and ignores the
// window calls.
class Host final : public panel::IContainer, public panel::HostForm {
  public:
    void Refresh(std::u16string_view) override {}
    panel::ControlManager& CtrlManager() override { return manager; }
    forms::Button* BtnAdd() override { return &add; }
    forms::Button* BtnDelete() override { return &remove; }
    forms::Button* BtnEdit() override { return nullptr; }
    forms::Button* BtnAddFlag() override { return nullptr; }
    void Resize() override {}
    void SetEnabled(bool) override {}
    void Focus() override {}
    std::uint32_t Handle() override { return 0; }
    panel::ControlManager manager;
    forms::Button add;
    forms::Button remove;
};

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::u16string U(const std::string& s) {
    return text::FromUtf8(s);
}

// A session whose graphic type Point has a discrete property of 200 filters and 10^4 nodes in
// the document P1, made once for the run.
struct Bench {
    // Builds in dependency order: database and files, then the session, then the property with its
    // filters, and last the page and the window that show them. A failed engine call throws, so a
    // half-made model is not measured.
    Bench() {
        dir = vesk::testing::MakeTempDir("vesk_bench_property");
        data::Options create;
        create.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir / "net.db").string(), create);
        db->Execute("CREATE TABLE plans (plan TEXT)");
        db->Execute("INSERT INTO plans VALUES ('P1')");
        db->Execute("CREATE TABLE nodes (id TEXT, x REAL, y REAL)");
        // Produces N1 to N10000 on a grid 100 wide. For i = 1234, x is 34 * 10 = 340 and y is 12 *
        // 10 = 120, as SQLite drops the remainder of 1234 / 100.
        db->Execute("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                    std::to_string(kNodes) +
                    ") INSERT INTO nodes SELECT 'N' || i, (i % 100) * 10.0, (i / 100) * 10.0 "
                    "FROM s");
        // The setup's connection is released here, before the workspace opens its own session on
        // net.db.
        db.reset();
        const std::string log = (dir / "engine.log").string();
        Write(dir / "bench.ini", "VERSION = 220\r\n[FILES]\r\nPAR = bench\r\nCTX = bench\r\nMDL = "
                                 "bench\r\n[CONNECTIONS]\r\n0000 = Net, net.db, "
                                 "cvDAOJetEngineDatabase\r\nEND\r\n");
        Write(dir / "bench.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                                     "\"\nFLogFile \"" + log + "\"\n");
        Write(dir / "bench.ctx", "FVERSION 610\nFKeyType F_NAME\n");
        // Point draws one node for each row of nodes, with id as the key and x and y as the
        // starting position. Its association with Plan is what brings those nodes into the
        // document opened later.
        Write(dir / "bench.mdl",
              "VERSION = 220\nDOCUMENT_TYPE\n{\n   Plan\n   CVGDocument\n   NULL\n   Net::plans\n"
              "   plan\n}\n\nGRAPHIC_TYPE\n{\n   Point\n   CVGNode\n   NULL\n"
              "   Net::SELECT id, x, y FROM nodes\n   id\n   ATTRIBUTE\n   {\n"
              "      CVGAttributeField#CVG_InitialXPosition#x\n"
              "      CVGAttributeField#CVG_InitialYPosition#y\n   }\n}\n\n"
              "ASSOCIATION\n{\n   Plan\n   Point\n}\n\nEND\n");
        workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        ThrowIfFailed(workspace->Initialize(U((dir / "bench.ini").string())), "Initialize");
        ThrowIfFailed(workspace->OpenSession(0, 0), "OpenSession");
        auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
        com::Ptr<cvo::ICvGraphicType> point;
        ThrowIfFailed(workspace->GetGraphicType(u"Point", point.Put()), "GetGraphicType");
        ThrowIfFailed(point->PutIsGraphicGroup(-1), "PutIsGraphicGroup");
        // The property is made on Point, the type whose nodes the document draws, so that editing
        // one of its filters concerns the open document. The member property keeps it for both the
        // tab benchmark and the window.
        ThrowIfFailed(point->CreateProperty(u"State", cvo::cvDiscretePropertyType,
                                            cvo::cvIntegerPropertyValue, 1021, property.Put()),
                      "CreateProperty");
        auto discrete = property.As<cvo::ICvDiscreteProperty>();
        // Counts from 1, so the filters are F1 to F200, and each takes its own number as its
        // integer value: F7 gets 7.
        for (int i = 1; i <= kFilters; ++i) {
            com::Ptr<cvo::ICvDiscreteFilter> f;
            ThrowIfFailed(discrete->AddFilter(i, U(std::string("F").append(std::to_string(i))),
                                              com::Variant(std::int32_t{i}), f.Put()),
                          "AddFilter");
            // Keeps the first filter, F1, as the one the filter-effect window edits.
            if (i == 1) filter = f;
        }

        lists = std::make_unique<panel::CvoPanelWorkspace>(workspace);
        panel::ControlManager& m = host.manager;
        m.SetCvcvo(&application);
        m.SetCvWorkspace(lists.get());
        m.SetCvFont(&fonts);
        m.SetCurrentForm(&host);
        m.SetGridPlace({0, 0, 6000, 6000});
        // The filter check accepts whatever it is given, so it can't turn a filter down during a
        // run. Both callbacks reach back into this Bench or outlive nothing in it, which is why
        // the object must not move.
        context = std::make_unique<PageContext>(PageContext{
            .application = application,
            .workspace = [this] { return workspace; },
            .checkDiscreteFilter = [](cvo::ICvProperty*, std::u16string_view, std::u16string_view,
                                      std::int32_t) { return true; },
        });
        page = MakePage(u"InfoProperty", *context);
        m.SetInfo(page.get());
        symbols = std::make_unique<SymbolStore>(dir);
        // The window gets plain pointers to the application, lists, fonts and symbols. It is
        // declared after all four and reset first in the destructor, so they outlive it.
        window = std::make_unique<filter::FilterEffectWindow>(filter::FilterEffectWindow::Services{
            .filter = {.workspace = [this] { return workspace; }},
            .application = &application,
            .panelWorkspace = lists.get(),
            .fonts = &fonts,
            .symbols = symbols.get(),
        });
    }
    // The window is unloaded and destroyed while the workspace it reaches through its callback is
    // still open. Then the page is detached and destroyed, the document closed, the session ended,
    // and at last the folder with the database and log is removed.
    ~Bench() {
        if (window) window->Unload();
        window.reset();
        host.manager.SetInfo(nullptr);
        page.reset();
        if (document) document->Close();
        workspace->PutSaveMode(1);
        workspace->CloseSession();
        workspace->Terminate();
        fs::remove_all(dir);
    }

    // Opens P1 once and returns at once on later calls, so the benchmarks that need the document
    // can run in any order, or alone under a filter.
    void OpenDocument() {
        if (document) return;
        com::Ptr<cvo::ICvDocumentType> plan;
        ThrowIfFailed(workspace->GetDocumentType(u"Plan", plan.Put()), "GetDocumentType");
        ThrowIfFailed(workspace->OpenDocument(plan.Get(), u"P1", -1, document.Put()),
                      "OpenDocument");
    }

    // Members are destroyed from the bottom up, so the headless host and the scripted interface
    // outlast the engine objects and the window.
    win::HeadlessHost headless;
    win::ScriptedUi ui;
    fs::path dir;
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::Ptr<cvo::ICvProperty> property;
    com::Ptr<cvo::ICvDiscreteFilter> filter;
    com::Ptr<cvo::ICvDocument> document;
    panel::OpenApplication application;
    panel::EngineFonts fonts;
    std::unique_ptr<panel::CvoPanelWorkspace> lists;
    Host host;
    std::unique_ptr<PageContext> context;
    std::unique_ptr<panel::ModelPage> page;
    std::unique_ptr<SymbolStore> symbols;
    std::unique_ptr<filter::FilterEffectWindow> window;
};

// Separate from the variable of the same name in pages_bench.cpp, as each sits in its own unnamed
// namespace. This one is reset through Release.
std::unique_ptr<Bench> g_bench;

Bench& Get() {
    if (!g_bench) g_bench = std::make_unique<Bench>();
    return *g_bench;
}

// The Filters tab of the property of 200 filters, shown as the tab strip's click shows it.
void BM_PropertyFiltersTab(benchmark::State& state) {
    Bench& b = Get();
    // Init stays outside the loop, so the figure covers selecting the tab and displaying it, not
    // loading the property into the page.
    b.page->Init(b.host, {com::Ptr<com::IUnknown>(b.property.Get()), {}});
    for (auto _ : state) {
        b.host.manager.tabStrip.SelectKey(u"Filters");
        b.page->Display();
        benchmark::DoNotOptimize(b.host.manager.grid.Rows());
    }
    // With 200 filters the grid must have 201 rows. A shorter table would give a good time for
    // less work, so it counts as an error.
    if (b.host.manager.grid.Rows() != kFilters + 1) state.SkipWithError("the table is short");
}
BENCHMARK(BM_PropertyFiltersTab)->Unit(benchmark::kMillisecond);

// The engine's redraw of the open document of 10^4 nodes, alone, measured in this session.
void BM_FilterEngineRedrawAlone(benchmark::State& state) {
    Bench& b = Get();
    b.OpenDocument();
    for (auto _ : state)
        ThrowIfFailed(b.document->Redraw(cvo::cvRedrawAll), "Redraw");
}
BENCHMARK(BM_FilterEngineRedrawAlone)->Unit(benchmark::kMillisecond);

// One filter row saved in the filter-effect window, its value changing every time: the write,
// the preview and the redraw of the open document.
void BM_FilterEditWithDocument(benchmark::State& state) {
    Bench& b = Get();
    b.OpenDocument();
    filter::FilterEffectWindow& w = *b.window;
    // The window is loaded once and kept in the shared Bench, since this function can be entered
    // several times. The property and the filter are set before Load, and the preview object is
    // asked for after it.
    if (!w.Loaded()) {
        w.PropertyF = b.property;
        w.DiscreteF = b.filter;
        w.Load();
        // The preview paints in an engine window of its own, as the window's picture box.
        const int picture = FCreateWindow(0, FTitle, u"preview", FVeskWindow, 0, 0, 153, 177, 0);
        // Both a window number of 0 and a missing preview object count as failure. After
        // SkipWithError the timing loop below runs no iterations, so no figure is given for an
        // edit without its preview.
        if (picture == 0 || w.PreviewObject() == nullptr)
            state.SkipWithError("the preview has no window");
        else
            w.PreviewObject()->AttachWindow(picture);
    }
    // This is the window's own manager, not the one in host, so the tab, row and text set below
    // act on the filter-effect window.
    panel::ControlManager& m = w.CtrlManager();
    m.tabStrip.SelectKey(u"Effects");
    m.grid.SetRow(m.GetRow(u"Fill Color"));
    long i = 0;
    for (auto _ : state) {
        // Cycles through 1 to 5, so neighbouring saves in a run differ: i = 4 writes 5 and i = 5
        // writes 1 again.
        m.txtAscii.SetText(U(std::to_string(1 + (i++ % 5))));
        // Saves through the page the window's manager currently holds, not through b.page, which
        // belongs to the other manager.
        m.Info()->Save();
    }
}
BENCHMARK(BM_FilterEditWithDocument)->Unit(benchmark::kMillisecond);

} // namespace

// Closes the session before the object model's library goes.
void Release() {
    // Does nothing when no benchmark of this file ran, because the pointer is then still empty.
    g_bench.reset();
}

} // namespace vesk::designer::pages::property_bench
