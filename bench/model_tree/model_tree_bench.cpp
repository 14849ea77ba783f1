// The model tree over a generated model of n graphic types (each a node group with four
// attributes, five discrete properties of three filters each and a behaviour; about 25 nodes a
// type): building the tree against reading the same collections through the object model
// alone, a refresh after one rename, and a node click up to the panel showing its page.
#include "cvo/revision.h"
#include "cvo/workspace.h"
#include "designer/panel/application.h"
#include "designer/tree/model/labels.h"
#include "designer/tree/model/model_tree.h"
#include "designer/tree/model/object_model.h"
#include "designer/tree/window/panel_host.h"
#include "designer/tree/window/tree_window.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vesk::designer::tree {
namespace {

namespace fs = std::filesystem;

std::u16string Name(const char16_t* prefix, long i) {
    return prefix + text::FromUtf8(std::to_string(i));
}

class Flag final : public ModifiedFlag {
  public:
    bool Modified() const override { return modified; }
    void SetModified(bool m) override { modified = m; }
    bool modified = false;
};

// One session with the generated model, shared by every benchmark of the run.
struct Session {
    explicit Session(long types) {
        char pattern[] = "/tmp/vesk_bench_tree_XXXXXX";
        dir = ::mkdtemp(pattern);
        const std::string log = (dir / "engine.log").string();
        Write("bench.ini", "VERSION = 220\r\n[FILES]\r\nPAR = bench\r\nCTX = bench\r\nMDL = "
                           "bench\r\nEND\r\n");
        Write("bench.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                               "\"\nFLogFile \"" + log + "\"\n");
        Write("bench.ctx", "FVERSION 610\nFKeyType F_NAME\n");
        Write("bench.mdl", "VERSION = 220\nEND\n");
        workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        builder = workspace.As<cvo::ICvWorkspaceBuilder>();
        workspace->Initialize(text::FromUtf8((dir / "bench.ini").string()));
        workspace->OpenSession(0, 0);
        com::Ptr<cvo::ICvDocumentType> document;
        Check(builder->CreateDocumentType(u"Plan", nullptr, document.Put()));
        for (long i = 0; i < types; ++i) {
            com::Ptr<cvo::ICvGraphicType> type;
            Check(builder->CreateGraphicType(Name(u"T", i), i % 2 == 0 ? 2006 : 2004, nullptr, -1,
                                             type.Put()));
            for (int a = 0; a < 4; ++a) {
                com::Ptr<cvo::ICvAttribute> attribute;
                Check(type->CreateAttribute(Name(u"A", a), a % 2, attribute.Put()));
            }
            for (int p = 0; p < 5; ++p) {
                com::Ptr<cvo::ICvProperty> property;
                Check(type->CreateProperty(Name(u"P", p), 2060, 1, 1000, property.Put()));
                auto discrete = property.As<cvo::ICvDiscreteProperty>();
                for (int f = 1; f <= 3; ++f) {
                    com::Ptr<cvo::ICvDiscreteFilter> filter;
                    Check(discrete->AddFilter(f, Name(u"F", f), com::Variant(std::int32_t{f}),
                                              filter.Put()));
                }
            }
            com::Ptr<cvo::ICvBehavior> behavior;
            Check(builder->CreateBehavior(u"LeftClick", 0, Name(u"T", i), behavior.Put()));
        }
    }
    ~Session() {
        workspace->PutSaveMode(1);
        workspace->CloseSession();
        workspace->Terminate();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const char* leaf, const std::string& bytes) {
        std::ofstream(dir / leaf, std::ios::binary) << bytes;
    }

    fs::path dir;
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder;
};

// Closed by main before the program's statics go: the session's close uses them.
std::unique_ptr<Session>& SharedSession() {
    static std::unique_ptr<Session> session;
    return session;
}

Session& Shared(long types) {
    static long made = -1;
    auto& session = SharedSession();
    if (made != types) {
        session.reset();
        session = std::make_unique<Session>(types);
        made = types;
    }
    return *session;
}

template <typename T> std::int64_t RevisionOf(T* object) {
    std::int64_t revision = 0;
    if (const auto revised = com::Ptr<T>(object).template As<cvo::ICvRevision>())
        Check(revised->GetRevision(&revision));
    return revision;
}

// What the tree reads, read without a tree: the same calls on every collection, and every name,
// type, label and revision.
long ReadModel(cvo::ICvWorkspace* w, cvo::ICvWorkspaceBuilder* b) {
    long read = 0;
    const auto revisions = com::Ptr<cvo::ICvWorkspace>(w).As<cvo::ICvCollectionRevisions>();
    for (std::int32_t list :
         {cvo::kRevisionDocumentTypes, cvo::kRevisionGraphicTypes, cvo::kRevisionBehaviors}) {
        std::int64_t revision = 0;
        Check(revisions->GetCollectionRevision(list, &revision));
        read += static_cast<long>(revision & 1);
    }
    com::Ptr<cvo::ICvDocumentTypes> documents;
    Check(w->GetDocumentTypes(documents.Put()));
    for (const auto& d : Items(documents.Get())) {
        com::Ptr<cvo::ICvDocumentType> father;
        Check(d->GetFather(father.Put()));
        read +=
            static_cast<long>(NameOf(d.Get()).size()) + static_cast<long>(RevisionOf(d.Get()) & 1);
        com::Ptr<cvo::ICvGraphicTypes> associated;
        Check(d->GetGraphicTypes(associated.Put()));
        for (const auto& g : Items(associated.Get())) {
            std::int32_t cls = 0;
            std::int16_t group = 0;
            Check(g->GetGraphicClass(&cls));
            Check(g->GetIsGraphicGroup(&group));
            read += static_cast<long>(NameOf(g.Get()).size()) + cls + group;
        }
        com::Ptr<cvo::ICvAttributes> attributes;
        Check(d->GetAttributes(attributes.Put()));
        for (const auto& a : Items(attributes.Get()))
            read += static_cast<long>(NameOf(a.Get()).size()) + TypeOf(a.Get());
        com::Ptr<cvo::ICvDocumentTypes> children;
        Check(d->GetChildren(children.Put()));
        read += static_cast<long>(Items(children.Get()).size());
    }
    com::Ptr<cvo::ICvGraphicTypes> graphics;
    Check(w->GetGraphicTypes(graphics.Put()));
    for (const auto& g : Items(graphics.Get())) {
        com::Ptr<cvo::ICvGraphicType> father;
        Check(g->GetFather(father.Put()));
        std::int32_t cls = 0;
        std::int16_t group = 0;
        Check(g->GetGraphicClass(&cls));
        Check(g->GetIsGraphicGroup(&group));
        read += static_cast<long>(NameOf(g.Get()).size()) + cls + group +
                static_cast<long>(RevisionOf(g.Get()) & 1);
        com::Ptr<cvo::ICvAttributes> attributes;
        Check(g->GetAttributes(attributes.Put()));
        for (const auto& a : Items(attributes.Get()))
            read += static_cast<long>(NameOf(a.Get()).size()) + TypeOf(a.Get());
        com::Ptr<cvo::ICvProperties> properties;
        Check(g->GetProperties(properties.Put()));
        for (const auto& p : Items(properties.Get())) {
            const std::u16string name = NameOf(p.Get());
            com::Ptr<cvo::ICvAttribute> attribute;
            Check(g->AssociatedPropertyAttribute(name, attribute.Put()));
            read += static_cast<long>(name.size()) + TypeOf(p.Get());
        }
        com::Ptr<cvo::ICvUserDatas> data;
        Check(g->GetAssociatedUserDatas(u"", data.Put()));
        read += static_cast<long>(Items(data.Get()).size());
        com::Ptr<cvo::ICvGraphicTypes> children;
        Check(g->GetChildren(children.Put()));
        read += static_cast<long>(Items(children.Get()).size());
    }
    for (int meta = 0; meta < 7; ++meta) {
        com::Ptr<cvo::ICvBehaviors> list;
        Check(b->GetBehaviorsOf(meta, u"", list.Put()));
        for (const auto& be : Items(list.Get())) {
            std::u16string event;
            std::u16string type;
            Check(be->GetEventName(&event));
            Check(be->GetTypeName(&type));
            read += static_cast<long>(BehaviorLabel(event, type).size());
        }
    }
    const auto names = [&](auto* collection) {
        for (const auto& item : Items(collection))
            read += static_cast<long>(NameOf(item.Get()).size());
    };
    com::Ptr<cvo::ICvDataSources> sources;
    Check(w->GetDataSources(sources.Put()));
    names(sources.Get());
    com::Ptr<cvo::ICvUserAttributeSets> attributeSets;
    Check(w->GetUserAttributeSets(attributeSets.Put()));
    names(attributeSets.Get());
    com::Ptr<cvo::ICvUserProcedureSets> procedureSets;
    Check(w->GetUserProcedureSets(procedureSets.Put()));
    names(procedureSets.Get());
    com::Ptr<cvo::ICvFlagModels> flags;
    Check(w->GetFlagModels(flags.Put()));
    names(flags.Get());
    com::Ptr<cvo::ICvPatternModels> patterns;
    Check(w->GetPatternModels(patterns.Put()));
    for (const auto& p : Items(patterns.Get()))
        read += static_cast<long>(NameOf(p.Get()).size()) + TypeOf(p.Get());
    return read;
}

void BM_ReadModelAlone(benchmark::State& state) {
    Session& s = Shared(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadModel(s.workspace.Get(), s.builder.Get()));
}

// The tree built, not its teardown: the designer keeps its tree.
void BM_BuildTree(benchmark::State& state) {
    Session& s = Shared(state.range(0));
    int nodes = 0;
    for (auto _ : state) {
        auto tree = std::make_unique<forms::Tree>();
        auto model = std::make_unique<ModelTree>(*tree, [&] { return s.workspace; });
        model->CreateFolders();
        model->RefreshTree();
        nodes = tree->Count();
        state.PauseTiming();
        model.reset();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}

// Processor time of this thread, in milliseconds.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One graphic type renamed back and forth, then the tree brought up to date as the window does
// after its page renamed the type of the current node; the expanded nodes stay expanded.
void BM_RefreshAfterRename(benchmark::State& state) {
    Session& s = Shared(state.range(0));
    forms::Tree tree;
    ModelTree model(tree, [&] { return s.workspace; });
    model.CreateFolders();
    model.RefreshTree();
    const int expanded = model.GetGraphicTypeNode(u"T1");
    tree.SetExpanded(expanded, true);
    const int current = model.GetGraphicTypeNode(u"T0");
    com::Ptr<cvo::ICvGraphicType> type;
    Check(s.workspace->GetGraphicType(u"T0", type.Put()));
    bool renamed = false;
    // Renames in a row on one tree: the tree stays in the caches as it does between a user's
    // renames, where BM_Ratios's refresh follows a build and tear-down of another tree.
    const double start = ThreadMs();
    for (auto _ : state) {
        const std::u16string_view name = renamed ? u"T0" : u"Renamed";
        Check(type->PutName(name));
        renamed = !renamed;
        model.RefreshRenamed(current, name);
    }
    state.counters["warm_refresh_us"] =
        1e3 * (ThreadMs() - start) / static_cast<double>(state.iterations());
    if (renamed) Check(type->PutName(u"T0"));
    if (!tree.Expanded(expanded)) state.SkipWithError("expansion lost");
    if (model.GetGraphicTypeNode(renamed ? u"Renamed" : u"T0") != current)
        state.SkipWithError("renamed node lost");
}

// The two ratios with their sides taken in turn within each iteration (a read, a build, a
// rename with the refresh the window makes after it), so that both sides of each meet the same load
// on a shared machine.
void BM_Ratios(benchmark::State& state) {
    Session& s = Shared(state.range(0));
    forms::Tree kept;
    ModelTree keptModel(kept, [&] { return s.workspace; });
    keptModel.CreateFolders();
    keptModel.RefreshTree();
    kept.SetExpanded(keptModel.GetGraphicTypeNode(u"T1"), true);
    const int current = keptModel.GetGraphicTypeNode(u"T0");
    com::Ptr<cvo::ICvGraphicType> type;
    Check(s.workspace->GetGraphicType(u"T0", type.Put()));
    bool renamed = false;
    double read = 0;
    double build = 0;
    double refresh = 0;
    // The object model's own part of the refresh figure: the rename itself.
    double rename = 0;
    for (auto _ : state) {
        const double start = ThreadMs();
        benchmark::DoNotOptimize(ReadModel(s.workspace.Get(), s.builder.Get()));
        const double readEnd = ThreadMs();
        auto tree = std::make_unique<forms::Tree>();
        auto model = std::make_unique<ModelTree>(*tree, [&] { return s.workspace; });
        model->CreateFolders();
        model->RefreshTree();
        const double buildEnd = ThreadMs();
        model.reset();
        tree.reset();
        const double refreshStart = ThreadMs();
        const std::u16string_view name = renamed ? u"T0" : u"Renamed";
        Check(type->PutName(name));
        const double renameEnd = ThreadMs();
        renamed = !renamed;
        keptModel.RefreshRenamed(current, name);
        const double refreshEnd = ThreadMs();
        rename += renameEnd - refreshStart;
        read += readEnd - start;
        build += buildEnd - readEnd;
        refresh += refreshEnd - refreshStart;
    }
    if (renamed) Check(type->PutName(u"T0"));
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read / n;
    state.counters["build_ms"] = build / n;
    state.counters["refresh_ms"] = refresh / n;
    state.counters["rename_ms"] = rename / n;
    state.counters["build/read"] = build / read;
    state.counters["refresh/build"] = refresh / build;
}

// A click on a graphic type node until its page fills the panel's grid.
void BM_NodeClickToPanel(benchmark::State& state) {
    Session& s = Shared(state.range(0));
    panel::OpenApplication application;
    PanelHost host(application);
    Flag flag;
    TreeWindow window(s.workspace, host, flag);
    host.Attach(window);
    window.Load();
    const int a = window.MdlTree().GetGraphicTypeNode(u"T500");
    const int b = window.MdlTree().GetPropertyNode(a, u"P3");
    bool first = true;
    for (auto _ : state) {
        window.NodeClick(first ? a : b);
        first = !first;
    }
    if (host.CtrlManager().Info() == nullptr) state.SkipWithError("no page shown");
}

// Registered by size, so that each model is generated once: every benchmark at 10^3 graphic
// types, then every one at 10^4.
BENCHMARK(BM_ReadModelAlone)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTree)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAfterRename)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratios)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeClickToPanel)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadModelAlone)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTree)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAfterRename)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratios)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeClickToPanel)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::designer::tree

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vesk::designer::tree::SharedSession().reset();
    return 0;
}
