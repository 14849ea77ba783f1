// The behaviour page over a behaviour whose command is a Container of n items (rotations and
// selections): the Command tab shown, against reading the command's name and parameter through
// the object model alone; Add of a row and Delete of an item, each with the tab shown again.
#include "cvo/workspace.h"
#include "designer/pages/behaviour/behaviour_page.h"
#include "designer/panel/application.h"
#include "designer/panel/control_manager.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vesk::designer::behaviour {
namespace {

namespace fs = std::filesystem;

// Drives the behaviour page through a stub host over a workspace whose four input files are
// written to a temporary folder. Shared hands the benchmarks one Session, so they work on the same
// behaviour and command, and a change made by one is met by the next. BM_DeleteItem therefore puts
// the command's text back before it deletes. Check aborts on a failed result, so that a broken
// call cannot pass for a fast one. The session lives until main resets it after the run.
void Check(com::HResult hr) {
    if (com::Failed(hr)) std::abort();
}

class Host final : public panel::IContainer, public panel::HostForm {
  public:
    // The manager is given the addresses of this object and of its application, so a Host has to
    // stay where it was built.
    Host() {
        manager.SetCvcvo(&application);
        manager.SetCurrentForm(this);
    }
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

    panel::OpenApplication application;
    panel::ControlManager manager;
    forms::Button add, remove;
};

// The Container's text of n items.
std::u16string Items(long n) {
    std::u16string text;
    for (long i = 0; i < n; ++i) {
        if (i > 0) text += u"&&";
        // Three items give CVGCommandRotate#0&&CVGCommandSelectObject&&CVGCommandRotate#2. The
        // number starts again at 0 for item 360, and n of 0 gives an empty text.
        text += i % 2 == 0 ? u"CVGCommandRotate#" + text::FromUtf8(std::to_string(i % 360))
                           : std::u16string(u"CVGCommandSelectObject");
    }
    return text;
}

struct Session {
    explicit Session(long items) : text(Items(items)) {
        // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable array
        // and not a literal.
        char pattern[] = "/tmp/vesk_bench_behaviour_XXXXXX";
        dir = ::mkdtemp(pattern);
        const std::string log = (dir / "engine.log").string();
        // PAR, CTX and MDL give the stem shared by the three files written next. All four are on
        // disk before Initialize receives the ini's path.
        Write("bench.ini", "VERSION = 220\r\n[FILES]\r\nPAR = bench\r\nCTX = bench\r\nMDL = "
                           "bench\r\nEND\r\n");
        Write("bench.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                               "\"\nFLogFile \"" + log + "\"\n");
        Write("bench.ctx", "FVERSION 610\nFKeyType F_NAME\n");
        Write("bench.mdl", "VERSION = 220\nEND\n");
        workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        const auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
        Check(workspace->Initialize(text::FromUtf8((dir / "bench.ini").string())));
        workspace->OpenSession(0, 0);
        Check(builder->CreateBehavior(u"LeftClick", 0, u"", behaviour.Put()));
        com::Ptr<cvo::ICvCommand> command;
        Check(workspace->CreateCommand(command.Put()));
        Check(command->PutName(u"CVGCommandContainer"));
        Check(command->PutParameter(text));
        Check(behaviour->PutCommand(command.Get()));
        // The page fetches the workspace through a callback that captures this, so the Session
        // must not move while the page lives.
        page = std::make_unique<BehaviourPage>([this] { return workspace; });
        host.manager.SetInfo(page.get());
        panel::PageArgs args;
        args.first = com::Ptr<com::IUnknown>(behaviour);
        page->Init(host, args);
    }
    // The order matters: the page goes first because its callback reads the workspace, then the
    // behaviour's reference is dropped before the session closes, and the folder is removed once
    // the engine has terminated.
    ~Session() {
        page.reset();
        behaviour = nullptr;
        workspace->PutSaveMode(1);
        workspace->CloseSession();
        workspace->Terminate();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // engine reads them. Binary mode keeps the line ends as written.
    void Write(const char* leaf, const std::string& bytes) {
        std::ofstream(dir / leaf, std::ios::binary) << bytes;
    }
    void Restore() {
        com::Ptr<cvo::ICvCommand> command;
        Check(behaviour->GetCommand(command.Put()));
        Check(command->PutParameter(text));
    }

    fs::path dir;
    std::u16string text;
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::Ptr<cvo::ICvBehavior> behaviour;
    Host host;
    std::unique_ptr<BehaviourPage> page;
};

// Closed by main before the program's statics go: the session's close uses them.
std::unique_ptr<Session>& SharedSession() {
    static std::unique_ptr<Session> session;
    return session;
}

Session& Shared(long items) {
    static long made = -1;
    auto& session = SharedSession();
    // A new item count rebuilds the session. The old one is reset first, since make_unique would
    // otherwise open the second workspace while the first was still open.
    if (made != items) {
        session.reset();
        session = std::make_unique<Session>(items);
        made = items;
    }
    return *session;
}

void BM_ReadCommandAlone(benchmark::State& state) {
    Session& s = Shared(state.range(0));
    for (auto _ : state) {
        com::Ptr<cvo::ICvCommand> command;
        Check(s.behaviour->GetCommand(command.Put()));
        std::u16string name, parameter;
        Check(command->GetName(&name));
        Check(command->GetParameter(&parameter));
        benchmark::DoNotOptimize(parameter.size() + name.size());
    }
}
BENCHMARK(BM_ReadCommandAlone)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_CommandTab(benchmark::State& state) {
    Session& s = Shared(state.range(0));
    forms::TabStrip& tabs = s.host.manager.tabStrip;
    for (auto _ : state)
        tabs.Select(2);
    state.counters["rows"] = s.host.manager.grid.Rows();
}
BENCHMARK(BM_CommandTab)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_AddThenShow(benchmark::State& state) {
    Session& s = Shared(state.range(0));
    forms::TabStrip& tabs = s.host.manager.tabStrip;
    // Selected once untimed, so that the first Add already acts on the Command tab.
    tabs.Select(2);
    for (auto _ : state) {
        s.page->ClickOnAdd();
        tabs.Select(2);
    }
}
BENCHMARK(BM_AddThenShow)->Arg(200)->Unit(benchmark::kMillisecond);

// The middle item deleted: the list re-joined, stored and the tab shown again. The text is put
// back between iterations, untimed.
void BM_DeleteItem(benchmark::State& state) {
    Session& s = Shared(state.range(0));
    panel::ControlManager& m = s.host.manager;
    for (auto _ : state) {
        state.PauseTiming();
        s.Restore();
        // The tab is shown after the text is restored, so the grid holds the full list when the
        // row is set: row 100 for 200 items.
        m.tabStrip.Select(2);
        m.grid.SetRow(static_cast<int>(state.range(0) / 2));
        state.ResumeTiming();
        s.page->ClickOnDelete();
    }
    // The last iteration ended with an item deleted, and the session outlives this benchmark.
    s.Restore();
}
BENCHMARK(BM_DeleteItem)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vesk::designer::behaviour

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vesk::designer::behaviour::SharedSession().reset();
    return 0;
}
