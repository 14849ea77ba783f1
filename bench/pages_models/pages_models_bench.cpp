// Over a model of 1 000 graphic types in 100 chains ten levels deep (four attributes each): the
// pole page and the sub-graphic page shown on their "All" tab in their windows, and the
// attribute list a formatted attribute of the deepest type offers, against reading the same
// attributes through the object model alone.
#include "cvo/workspace.h"
#include "designer/fields/attribute_list.h"
#include "designer/pages/poles/pole_page.h"
#include "designer/pages/poles/pole_window.h"
#include "designer/pages/poles/subgraphic_page.h"
#include "designer/pages/poles/subgraphic_window.h"
#include "designer/panel/application.h"
#include "designer/panel/control_manager.h"
#include "designer/strings/value_labels.h"
#include "designer/tree/model/object_model.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vesk::designer::pages {
namespace {

namespace fs = std::filesystem;
using tree::Check;
using tree::Items;

// Times two pages and two ways of reading attributes over one workspace, which Shared builds on
// first use and main closes. Session keeps two types of the first chain: root carries the effects
// that the page benchmarks show, and deepest starts the walk up the chain in the attribute
// benchmarks. The page benchmarks open their own window and select its tab before the loop, so
// that the loop times Display alone.
constexpr int kChains = 100;
// Levels run from 0 to 9. BM_AttributeListOfADeepType spells out A9_3, an attribute of the last
// level, so a change here needs that name changed too.
constexpr int kDepth = 10;

std::u16string Name(std::string text) {
    return text::FromUtf8(text);
}

// Gives a window the control manager it is opened from. It has no buttons, and its Refresh and
// Resize do nothing, so it adds no work of its own to the timings.
class Opener final : public panel::IContainer {
  public:
    Opener() { manager.SetCvcvo(&application); }
    void Refresh(std::u16string_view) override {}
    panel::ControlManager& CtrlManager() override { return manager; }
    forms::Button* BtnAdd() override { return nullptr; }
    forms::Button* BtnDelete() override { return nullptr; }
    forms::Button* BtnEdit() override { return nullptr; }
    forms::Button* BtnAddFlag() override { return nullptr; }
    void Resize() override {}
    panel::OpenApplication application;
    panel::ControlManager manager;
};

// The information object handed to the windows as their caller. Its methods do nothing and it
// reports no editor for any row.
class Caller final : public panel::IInformation {
  public:
    void Save() override {}
    void Display() override {}
    panel::Editor SetEdtControl(int) override { return panel::Editor::None; }
    panel::Editor GetEdtControl(int) override { return panel::Editor::None; }
    void clickOnExtBtn(int) override {}
    std::u16string InfoName() const override { return u"Caller"; }
    void InitTab(std::u16string_view) override {}
};

struct Session {
    Session() {
        char pattern[] = "/tmp/vesk_bench_attr_XXXXXX";
        dir = ::mkdtemp(pattern);
        const std::string log = (dir / "engine.log").string();
        Write("bench.ini", "VERSION = 220\r\n[FILES]\r\nPAR = bench\r\nCTX = bench\r\nMDL = "
                           "bench\r\nEND\r\n");
        // The error file and the log file are one absolute path inside the temporary folder, so
        // the log goes when the folder is removed.
        Write("bench.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                               "\"\nFLogFile \"" + log + "\"\n");
        Write("bench.ctx", "FVERSION 610\nFKeyType F_NAME\n");
        Write("bench.mdl", "VERSION = 220\nEND\n");
        workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        builder = workspace.As<cvo::ICvWorkspaceBuilder>();
        workspace->Initialize(text::FromUtf8((dir / "bench.ini").string()));
        workspace->OpenSession(0, 0);
        for (int c = 0; c < kChains; ++c) {
            // Null again at the start of a chain, so level 0 is created without a father, and the
            // chains stay separate.
            com::Ptr<cvo::ICvGraphicType> father;
            for (int l = 0; l < kDepth; ++l) {
                com::Ptr<cvo::ICvGraphicType> type;
                std::string name = "T";
                // Names run from T0_0 to T99_9, chain first and then level, which keeps all 1 000
                // distinct.
                name.append(std::to_string(c)).append("_").append(std::to_string(l));
                Check(builder->CreateGraphicType(Name(name), 2006, father.Get(), l == 0 ? -1 : 0,
                                                 type.Put()));
                for (int a = 0; a < 4; ++a) {
                    com::Ptr<cvo::ICvAttribute> attribute;
                    // The level is part of the name, so the forty attributes along a chain are
                    // distinct: A0_0 to A0_3 on the first type, A9_0 to A9_3 on the last. The
                    // kinds alternate 0, 1, 0, 1. The same names come back in the other chains.
                    Check(type->CreateAttribute(Name(std::string("A")
                                                         .append(std::to_string(l))
                                                         .append("_")
                                                         .append(std::to_string(a))),
                                                a % 2, attribute.Put()));
                }
                if (c == 0 && l == 0) root = type;
                if (c == 0 && l == kDepth - 1) deepest = type;
                // The type just made becomes the father of the next level, which is what links the
                // ten into a chain.
                father = type;
            }
        }
        com::Ptr<cvo::ICvFlagModel> alarm;
        // The flag model is created and added to root before the two pole effects refer to it by
        // name. BM_PolePageAllTab opens its window with the same name, so the two have to agree.
        Check(builder->CreateFlagModel(u"Alarm", alarm.Put()));
        Check(root->AddFlagModel(alarm.Get(), 2056));
        Check(root->SetPoleEffect(u"Alarm", 1002, com::Variant(2.5)));
        // The braced std::int32_t fixes the variant's type as a 32-bit integer, while the 2.5
        // above is passed as a double.
        Check(root->SetPoleEffect(u"Alarm", 1001, com::Variant(std::int32_t{2})));
        // These effects are stored under S, the name that BM_SubGraphicPageAllTab gives its
        // window.
        Check(root->SetSubSymbolEffect(u"S", 1000, com::Variant(std::int32_t{255})));
        Check(root->SetSubSymbolEffect(u"S", 1007, com::Variant(std::int32_t{3})));
    }
    ~Session() {
        workspace->PutSaveMode(1);
        workspace->CloseSession();
        workspace->Terminate();
        // With an error code, remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const char* leaf, const std::string& bytes) {
        std::ofstream(dir / leaf, std::ios::binary) << bytes;
    }

    fs::path dir;
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder;
    com::Ptr<cvo::ICvGraphicType> root, deepest;
};

std::unique_ptr<Session>& Shared() {
    static std::unique_ptr<Session> session;
    // The labels are loaded before the session is made, and both happen outside the timed loops.
    // The pointer is returned by reference so that main can reset it.
    if (!session) {
        LoadValueLabels();
        session = std::make_unique<Session>();
    }
    return session;
}

void SelectAll(panel::ControlManager& m) {
    // Tabs count from 1. The tab is found by its key, so its position does not matter; without a
    // tab of that key the selection stays as it was.
    for (int i = 1; i <= m.tabStrip.Count(); ++i)
        if (m.tabStrip.Item(i).key == u"All") m.tabStrip.Select(i);
}

void BM_PolePageAllTab(benchmark::State& state) {
    Session& s = *Shared();
    // Declared before the window, so ui, opener and caller are destroyed after it; the window is
    // given the opener's manager and the caller's address.
    win::ScriptedUi ui;
    Opener opener;
    Caller caller;
    poles::PoleWindow window(opener.manager, [] { return std::make_unique<poles::PolePage>(); });
    window.Init(s.root, u"Alarm", &caller);
    window.Load();
    SelectAll(window.CtrlManager());
    for (auto _ : state)
        window.Page()->Display();
    benchmark::DoNotOptimize(window.CtrlManager().grid.Rows());
}
BENCHMARK(BM_PolePageAllTab)->Unit(benchmark::kMillisecond);

void BM_SubGraphicPageAllTab(benchmark::State& state) {
    Session& s = *Shared();
    win::ScriptedUi ui;
    Opener opener;
    Caller caller;
    // The window calls the outer lambda to make its page, and the page calls the inner one to get
    // the workspace. Both refer to the shared session, which outlives the window.
    poles::SubGraphicWindow window(opener.manager, [&s] {
        return std::make_unique<poles::SubGraphicPage>([&s] { return s.workspace; });
    });
    // The type, the name and the caller are set before Load.
    window.SetObjet(s.root);
    window.SetSymbName(u"S");
    window.SetCurInfo(&caller);
    window.Load();
    SelectAll(window.CtrlManager());
    for (auto _ : state)
        window.Page()->Display();
    benchmark::DoNotOptimize(window.CtrlManager().grid.Rows());
}
BENCHMARK(BM_SubGraphicPageAllTab)->Unit(benchmark::kMillisecond);

// The names a formatted attribute of the deepest type is offered.
void BM_AttributeListOfADeepType(benchmark::State& state) {
    Session& s = *Shared();
    for (auto _ : state) {
        // A new vector for each iteration, so the list does not grow from one pass to the next;
        // its allocations are part of the time.
        std::vector<std::u16string> names;
        fields::AddElementTypeAttributes(names, *s.deepest, u"A9_3");
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_AttributeListOfADeepType)->Unit(benchmark::kMillisecond);

// The same attributes read through the object model alone: the type's and its ancestors' names
// and kinds.
void BM_AttributeReadsAlone(benchmark::State& state) {
    Session& s = *Shared();
    for (auto _ : state) {
        long read = 0;
        com::Ptr<cvo::ICvGraphicTypes> ancestors;
        Check(s.deepest->GetAncestors(ancestors.Put()));
        // The chain starts with the type itself and its ancestors are appended, which covers the
        // attributes of all ten levels.
        std::vector<com::Ptr<cvo::ICvGraphicType>> chain{s.deepest};
        for (const auto& a : Items(ancestors.Get()))
            chain.push_back(a);
        for (const auto& type : chain) {
            com::Ptr<cvo::ICvAttributes> attributes;
            Check(type->GetAttributes(attributes.Put()));
            for (const auto& a : Items(attributes.Get())) {
                std::u16string name;
                std::int32_t kind = 0;
                Check(a->GetName(&name));
                Check(a->GetType(&kind));
                // The sum keeps the reads from being optimised away. The forty attributes made by
                // Session add 40 names of 4 characters and 20 kinds of 1, so 180.
                read += static_cast<long>(name.size()) + kind;
            }
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_AttributeReadsAlone)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::designer::pages

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the workspace while main is still running, rather than during the destruction of
    // statics.
    vesk::designer::pages::Shared().reset();
    return 0;
}
