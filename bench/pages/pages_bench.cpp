// The graphic type page over a model of 1 000 graphic types (node and link groups) and a
// document type whose document holds 10^4 nodes: each tab of the page shown; and with that
// document open, showing the page (its preview redraws the open documents) and saving one row
// with its redraw, each against the engine's redraw of the document alone.
#include "cvo/enums.h"
#include "cvo/workspace.h"
#include "designer/pages/page_factory.h"
#include "designer/pages/rows/row_page.h"
#include "designer/panel/control_manager.h"
#include "designer/panel/cvo_panel.h"
#include "designer/panel/engine_fonts.h"
#include "platform/com/registry.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "platform/win/headless_host.h"
#include "platform/win/scripted_ui.h"
#include "temp_dir.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vesk::designer::pages {
namespace {

namespace fs = std::filesystem;
using panel::ThrowIfFailed;

// The constructor creates this many types in memory, T0 to T999, even numbers as node groups and
// odd ones as link groups. They enlarge the model but get no association with Plan, whose only
// association in the model file is with Point.
constexpr int kTypes = 1000;
constexpr int kNodes = 10'000;

// Plays both roles the page expects around it, the container and the form. The buttons it lacks
// are returned as null and the window calls do nothing, so what the page does is measured without
// a real form.
class Host final : public panel::IContainer, public panel::HostForm {
  public:
    void Refresh(std::u16string_view) override {}
    panel::ControlManager& CtrlManager() override { return manager; }
    forms::Button* BtnAdd() override { return nullptr; }
    forms::Button* BtnDelete() override { return &remove; }
    forms::Button* BtnEdit() override { return nullptr; }
    forms::Button* BtnAddFlag() override { return &addFlag; }
    void Resize() override {}
    void SetEnabled(bool) override {}
    void Focus() override {}
    std::uint32_t Handle() override { return 0; }
    panel::ControlManager manager;
    forms::Button remove;
    forms::Button addFlag;
};

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The session, its model and its database, made once for the run.
struct Bench {
    // The order matters: the database and the four bench files must exist before Initialize and
    // OpenSession read them, the types need the open session's builder, and the page comes last
    // because it is made from a context that hands out the workspace. A failed engine call throws
    // through ThrowIfFailed, which stops the setup.
    Bench() {
        dir = vesk::testing::MakeTempDir("vesk_bench_pages");
        data::Options create;
        create.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir / "net.db").string(), create);
        db->Execute("CREATE TABLE plans (plan TEXT)");
        db->Execute("INSERT INTO plans VALUES ('P1')");
        db->Execute("CREATE TABLE nodes (id TEXT, x REAL, y REAL)");
        // Lays the nodes out on a grid 100 wide with a step of 10. SQLite divides integers without
        // a remainder, so i = 250 gives N250 at x = (250 % 100) * 10 = 500 and y = (250 / 100) *
        // 10 = 20.
        db->Execute("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                    std::to_string(kNodes) +
                    ") INSERT INTO nodes SELECT 'N' || i, (i % 100) * 10.0, (i / 100) * 10.0 "
                    "FROM s");
        // Lets go of the setup's own connection once the tables are filled, before the workspace
        // opens its session on the same database.
        db.reset();
        const std::string log = (dir / "engine.log").string();
        // The names here must agree with the rest of the setup: bench is the stem of the .par,
        // .ctx and .mdl files written next, and Net is the connection that the model's Net::plans
        // and Net::SELECT refer to.
        Write(dir / "bench.ini", "VERSION = 220\r\n[FILES]\r\nPAR = bench\r\nCTX = bench\r\nMDL = "
                                 "bench\r\n[CONNECTIONS]\r\n0000 = Net, net.db, "
                                 "cvDAOJetEngineDatabase\r\nEND\r\n");
        Write(dir / "bench.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                                     "\"\nFLogFile \"" + log + "\"\n");
        Write(dir / "bench.ctx", "FVERSION 610\nFKeyType F_NAME\n");
        Write(dir / "bench.mdl",
              "VERSION = 220\nDOCUMENT_TYPE\n{\n   Plan\n   CVGDocument\n   NULL\n   Net::plans\n"
              "   plan\n}\n\nGRAPHIC_TYPE\n{\n   Point\n   CVGNode\n   NULL\n"
              "   Net::SELECT id, x, y FROM nodes\n   id\n   ATTRIBUTE\n   {\n"
              "      CVGAttributeField#CVG_InitialXPosition#x\n"
              "      CVGAttributeField#CVG_InitialYPosition#y\n   }\n}\n\n"
              "ASSOCIATION\n{\n   Plan\n   Point\n}\n\nEND\n");
        workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        ThrowIfFailed(workspace->Initialize(text::FromUtf8((dir / "bench.ini").string())),
                      "Initialize");
        ThrowIfFailed(workspace->OpenSession(0, 0), "OpenSession");
        auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
        for (int i = 0; i < kTypes; ++i) {
            com::Ptr<cvo::ICvGraphicType> type;
            std::u16string name = u"T";
            name += text::FromUtf8(std::to_string(i));
            ThrowIfFailed(builder->CreateGraphicType(
                              name, i % 2 == 0 ? cvo::cvGraphicNode : cvo::cvGraphicLink, nullptr,
                              -1, type.Put()),
                          "CreateGraphicType");
        }
        // 500 is even, so the type shown is a node group, which is what the tab benchmark needs.
        ThrowIfFailed(workspace->GetGraphicType(u"T500", shown.Put()), "GetGraphicType");

        lists = std::make_unique<panel::CvoPanelWorkspace>(workspace);
        // The manager is handed the addresses of other Bench members. Those are declared before
        // host, so they are destroyed after it.
        panel::ControlManager& m = host.manager;
        m.SetCvcvo(&application);
        m.SetCvWorkspace(lists.get());
        m.SetCvFont(&fonts);
        m.SetCurrentForm(&host);
        m.SetGridPlace({0, 0, 6000, 6000});
        m.SetPicturePreview(&picture);
        m.SetFrame(&frame);
        // The callback captures this, so a Bench must stay at one address. Holding it in a
        // unique_ptr and never copying it keeps that true.
        context =
            std::make_unique<PageContext>(PageContext{application, [this] { return workspace; }});
        page = MakePage(u"InfoGraphicType", *context);
        m.SetInfo(page.get());
    }
    // Takes things down in reverse: the manager forgets the page before the page is destroyed, the
    // document closes before its session, and the folder goes last because the database and the
    // engine's log lie in it.
    ~Bench() {
        host.manager.SetInfo(nullptr);
        page.reset();
        if (document) document->Close();
        workspace->PutSaveMode(1);
        workspace->CloseSession();
        workspace->Terminate();
        fs::remove_all(dir);
    }

    // Can be called repeatedly: the library may enter a benchmark function several times while it
    // settles the iteration count, and three benchmarks share the document. P1 is the one row put
    // into plans.
    void OpenDocument() {
        if (document) return;
        com::Ptr<cvo::ICvDocumentType> plan;
        ThrowIfFailed(workspace->GetDocumentType(u"Plan", plan.Put()), "GetDocumentType");
        ThrowIfFailed(workspace->OpenDocument(plan.Get(), u"P1", -1, document.Put()),
                      "OpenDocument");
    }

    // Declared first so that both exist before the constructor's body makes the workspace, and are
    // destroyed after the other members.
    win::HeadlessHost headless;
    win::ScriptedUi ui;
    fs::path dir;
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::Ptr<cvo::ICvGraphicType> shown;
    com::Ptr<cvo::ICvDocument> document;
    panel::OpenApplication application;
    panel::EngineFonts fonts;
    std::unique_ptr<panel::CvoPanelWorkspace> lists;
    forms::Placement picture;
    forms::Placement frame;
    Host host;
    std::unique_ptr<PageContext> context;
    std::unique_ptr<panel::ModelPage> page;
};

// A global rather than a static inside Get, so that main can destroy it at a chosen moment.
std::unique_ptr<Bench> g_bench;

// Builds the session on first use. The benchmarks call it ahead of their timing loops, so the
// setup is not in the figures.
Bench& Get() {
    if (!g_bench) g_bench = std::make_unique<Bench>();
    return *g_bench;
}

// Indexed by the benchmark's argument: 0 is General and 4 is All. The DenseRange below must cover
// the same five entries.
constexpr const char16_t* kTabs[] = {u"General", u"Effects", u"Frame", u"Others", u"All"};

// One tab of the page of a node group, shown as the tab strip's click shows it.
void BM_GraphicTypeTab(benchmark::State& state) {
    Bench& b = Get();
    const std::u16string tab = kTabs[state.range(0)];
    b.page->Init(b.host, {com::Ptr<com::IUnknown>(b.shown.Get()), {}});
    for (auto _ : state) {
        b.host.manager.tabStrip.SelectKey(tab);
        b.page->Display();
        benchmark::DoNotOptimize(b.host.manager.grid.Rows());
    }
    state.SetLabel(text::ToUtf8(tab));
}
BENCHMARK(BM_GraphicTypeTab)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The engine's redraw of the open document of 10^4 nodes, alone.
void BM_EngineRedrawAlone(benchmark::State& state) {
    Bench& b = Get();
    b.OpenDocument();
    for (auto _ : state)
        ThrowIfFailed(b.document->Redraw(cvo::cvRedrawAll), "Redraw");
}
BENCHMARK(BM_EngineRedrawAlone)->Unit(benchmark::kMillisecond);

// The page shown for the type with the document open: the preview redraws it.
void BM_ShowPageWithDocument(benchmark::State& state) {
    Bench& b = Get();
    b.OpenDocument();
    // The manager is shared by the benchmarks, so the strip may still hold tabs from an earlier
    // one. Clearing it makes the first Init start from an empty strip.
    b.host.manager.tabStrip.Clear();
    for (auto _ : state)
        b.page->Init(b.host, {com::Ptr<com::IUnknown>(b.shown.Get()), {}});
    // Without a visible preview the time would leave out the redraw this benchmark is about, so
    // the result is marked as an error.
    if (!b.picture.Visible()) state.SkipWithError("the preview is not shown");
}
BENCHMARK(BM_ShowPageWithDocument)->Unit(benchmark::kMillisecond);

// One row saved, its value changing every time, with the redraw that follows.
void BM_SaveRowWithDocument(benchmark::State& state) {
    Bench& b = Get();
    b.OpenDocument();
    panel::ControlManager& m = b.host.manager;
    b.page->Init(b.host, {com::Ptr<com::IUnknown>(b.shown.Get()), {}});
    m.tabStrip.SelectKey(u"Effects");
    // The row is looked up by its caption, so the benchmark does not depend on the order of the
    // rows in the tab.
    const int row = m.GetRow(u"Line Width");
    m.grid.SetRow(row);
    long i = 0;
    for (auto _ : state) {
        // The text runs 1, 2, 3, 4, 5, 1 and so on, so two saves in a row within a run never carry
        // the same value.
        m.txtAscii.SetText(text::FromUtf8(std::to_string(1 + (i++ % 5))));
        b.page->Save();
    }
}
BENCHMARK(BM_SaveRowWithDocument)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::designer::pages

namespace vesk::designer::pages::property_bench {
// Defined in property_bench.cpp, outside its unnamed namespace so that this main can link to it.
void Release();
}

// Runs the benchmarks of both files, as they register themselves in one program. Each file keeps
// its own session, and a session that a filter left unmade is simply an empty pointer to reset.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The session closes before the object model's library goes.
    vesk::designer::pages::g_bench.reset();
    vesk::designer::pages::property_bench::Release();
    return 0;
}
