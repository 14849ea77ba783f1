// The designer's shell over the object model on a copy of the sample session whose model holds
// a thousand graphic types more:
//  - OpenSessionAlone / DesignerStart: the workspace's session opening, against the designer's
//    whole start-up on the same session (application object, wrapper, captions, states, the
//    session of the command line);
//  - WrapperAnswersAlone / StateRefresh: the commands wrapper's answers for every item and
//    button, against the full command-state refresh, with a document open;
//  - PointerOverView: what the designer does for one pointer move over a view window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "checkout.h"
#include "cvo/library.h"
#include "cvo/types.h"
#include "designer/shell/command_states.h"
#include "designer/shell/designer.h"
#include "library/tool_classes.h"
#include "platform/com/registry.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "platform/win/headless_host.h"
#include "platform/win/scripted_ui.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"
#include "sql_script.h"
#include "temp_dir.h"

namespace {

using namespace vesk;
using namespace vesk::designer::shell;
namespace fs = std::filesystem;

// Measures the shell without a real screen: QuietUi stands in for the main window, MemorySettings
// for the stored settings, and a headless host for the window system. Session() writes the
// enlarged model and its database once per process, and Start() brings up the host and object
// model once; the benchmarks call both before timing. The two start-up benchmarks open and close
// the session again in each round. The other three build an Opened, which holds a loaded designer
// with a document, and time calls on it.
constexpr int kExtraTypes = 1000;

// Keeps nothing: a lookup gives back the caller's own default, so a designer starts from the same
// settings however many ran before it.
class MemorySettings final : public SettingsStore {
  public:
    std::u16string Get(std::u16string_view, std::u16string_view absent) override {
        return std::u16string(absent);
    }
    void Save(std::u16string_view, std::u16string_view) override {}
};

// A main window with nothing to show: view windows of the headless host.
class QuietUi final : public ShellUi {
  public:
    void ShowMain() override {}
    bool CloseMain() override { return true; }
    void Place(const Placement&) override {}
    Bounds CurrentBounds() override { return {}; }
    bool IsMinimized() override { return false; }
    void Arrange(MenuAction) override {}
    void FrameChanged() override {}
    // Registers the window class on the first call; later calls find it through GetClassInfo. The
    // benchmarks take a non-empty windows list as the sign that the document opened.
    win::Hwnd CreateViewWindow(const std::shared_ptr<ViewWindow>& window) override {
        static constexpr char16_t kClass[] = u"BenchView";
        win::WndClass cls;
        if (!win::GetClassInfo(kClass, &cls)) {
            cls.proc = &win::DefWindowProc;
            cls.name = kClass;
            win::RegisterClass(cls);
        }
        // The shared pointer keeps the ViewWindow alive for the benchmarks, and UnloadViewWindow
        // does not take it out again.
        windows.push_back(window);
        return win::CreateWindowEx(0, kClass, window->Caption(), 0, 0, 0, 800, 600, 0);
    }
    void UnloadViewWindow(ViewWindow&) override {}
    std::vector<std::shared_ptr<ViewWindow>> windows;
};

// The session folder, made once: the sample session, its database, and its model with the
// extra graphic types.
const fs::path& Session() {
    // Built on the first call and kept for the process. The value is the path of plant.ini, not of
    // the folder around it.
    static const fs::path session = [] {
        const fs::path dir = vesk::testing::MakeTempDir("designer_shell_bench");
        const fs::path samples = vesk::testing::SourceDir() / "samples" / "session";
        vesk::testing::CopySampleSession(dir);
        // The extra types go with the model's own, before its associations.
        std::ifstream in(samples / "plant.mdl", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string types;
        // Station0 to Station999 differ in name alone; the rest of the entry is the same text.
        for (int i = 0; i < kExtraTypes; ++i)
            types += "GRAPHIC_TYPE\n{\n   Station" + std::to_string(i) +
                     "\n   CVGNode\n   NULL\n   Plant::stations\n   station\n   ATTRIBUTE\n"
                     "   {\n      CVGAttributeField#Name#name\n   }\n}\n\n";
        // Goes in before the first occurrence of the word, so the sample model must contain it:
        // with no match, insert would throw std::out_of_range.
        text.insert(text.find("ASSOCIATION"), types);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a session reads it.
        std::ofstream(dir / "plant.mdl", std::ios::binary) << text;
        data::Options options;
        options.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir / "plant.db").string(), options);
        samples::RunSqlScript(*db, samples / "plant.sql");
        return dir / "plant.ini";
    }();
    return session;
}

std::u16string SessionText() {
    return text::FromUtf8(Session().string());
}

// Members are constructed before the constructor's body runs, so the host and the scripted message
// boxes are in place when the object model starts. Keep them as members for that order.
struct Started {
    Started() {
        cvo::Start();
        tools::RegisterToolClasses();
    }
    win::HeadlessHost host;
    win::ScriptedUi boxes;
};

// Benchmarks call this first, since creating a workspace or a designer needs the registered
// classes. Calls after the first return the same object.
Started& Start() {
    static Started started;
    return started;
}

void BM_OpenSessionAlone(benchmark::State& state) {
    Start();
    const std::u16string session = SessionText();
    auto workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
    for (auto _ : state) {
        // The timed part is these two calls. Asking whether the session opened, and closing it,
        // happen with the clock stopped.
        workspace->Initialize(session);
        workspace->OpenSession(0, 0);
        state.PauseTiming();
        cvo::VariantBool open = 0;
        workspace->IsSessionOpen(&open);
        if (open == 0) {
            state.SkipWithError("the session did not open");
            break;
        }
        workspace->PutSaveMode(1);
        // The workspace is reused, so the session must be closed before the next round opens it
        // again.
        workspace->CloseSession();
        state.ResumeTiming();
    }
    workspace->Terminate();
}
BENCHMARK(BM_OpenSessionAlone)->Unit(benchmark::kMillisecond);

void BM_DesignerStart(benchmark::State& state) {
    Start();
    const std::u16string session = SessionText();
    QuietUi ui;
    MemorySettings settings;
    for (auto _ : state) {
        // Construction and Load are timed together, as both belong to the start-up.
        auto designer = std::make_unique<Designer>(ui, settings);
        if (!designer->Load(session)) {
            state.SkipWithError("the designer did not start");
            break;
        }
        state.PauseTiming();
        // Destroyed with the clock stopped, so that a round shows starting and not shutting down.
        designer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DesignerStart)->Unit(benchmark::kMillisecond);

// A designer on the session with the document North open.
struct Opened {
    // Declared before the designer and therefore destroyed after it, since it is handed both
    // objects.
    QuietUi ui;
    MemorySettings settings;
    std::unique_ptr<Designer> designer;

    Opened() {
        Start();
        designer = std::make_unique<Designer>(ui, settings);
        designer->Load(SessionText());
        cvo::ICvWorkspace* workspace = designer->App()->Workspace();
        com::Ptr<cvo::ICvDocumentType> type;
        workspace->GetDocumentType(u"Network", type.Put());
        com::Ptr<cvo::ICvDocument> document;
        // If the document type is not found nothing is opened; StateRefresh and PointerOverView
        // notice that by the empty window list.
        if (type) workspace->OpenDocument(type.Get(), u"North", -1, document.Put());
    }
};

void BM_WrapperAnswersAlone(benchmark::State& state) {
    Opened opened;
    Designer& d = *opened.designer;
    // The questions a refresh asks, in its order.
    std::vector<std::pair<bool, std::u16string>> questions;
    // A trial run of ComputeCommandStates with recording callbacks collects the questions. Session
    // and workspace commands answer true and one view window is reported, so that the run
    // resembles a refresh with a document open.
    StateInputs in;
    in.workspace = true;
    in.sessionOpen = [] { return Answer(true); };
    in.enabled = [&](std::u16string_view c) {
        // Stored as an owned string, because the view passed in need not outlive the callback. The
        // flag tells an enabled question (true) from a checked one (false).
        questions.emplace_back(true, c);
        return Answer(true);
    };
    in.checked = [&](std::u16string_view c) {
        questions.emplace_back(false, c);
        return Answer(false);
    };
    in.workspaceCommandEnabled = [](std::u16string_view) { return Answer(true); };
    in.viewWindows = 1;
    ComputeCommandStates(d.GetFrame().standard, d.GetFrame().select, in);
    for (auto _ : state) {
        // Made anew in each round, so preparing the wrapper counts towards the time.
        const CommandCalls calls(d.App()->PrepareWrapper());
        for (const auto& [enabled, text] : questions)
            benchmark::DoNotOptimize(enabled ? calls.Enabled(text) : calls.Checked(text));
    }
    // Lets a reader divide the round's time into a cost per question.
    state.counters["questions"] = static_cast<double>(questions.size());
}
BENCHMARK(BM_WrapperAnswersAlone)->Unit(benchmark::kMillisecond);

void BM_StateRefresh(benchmark::State& state) {
    Opened opened;
    // No return is needed here: after SkipWithError the benchmark loop does not run its body.
    // PointerOverView does return, because it calls front() on the list.
    if (opened.ui.windows.empty()) state.SkipWithError("the document did not open");
    for (auto _ : state)
        opened.designer->RefreshCommandStates();
}
BENCHMARK(BM_StateRefresh)->Unit(benchmark::kMillisecond);

void BM_PointerOverView(benchmark::State& state) {
    Opened opened;
    if (opened.ui.windows.empty()) {
        state.SkipWithError("the document did not open");
        return;
    }
    const ViewWindow& window = *opened.ui.windows.front();
    float x = 0;
    for (auto _ : state) {
        opened.designer->ViewPointerMoved(window, x, 1000, 12000, 9000);
        // Steps x through 0, 15, ... 12000 and starts over, 801 positions in all, so no two
        // successive moves are at the same point. The extent of 12000 x 9000 is 15 times the 800 x
        // 600 of QuietUi's windows, which makes a step one pixel.
        x = x < 12000 ? x + 15 : 0;
    }
}
BENCHMARK(BM_PointerOverView)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
