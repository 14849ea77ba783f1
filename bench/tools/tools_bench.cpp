// What the tool components add to the object-model calls they make, over stand-ins whose
// members cost next to nothing: a cached command text asked and run through the commands
// wrapper against the same two calls made on the command directly; a drag of n contents of a
// container with its refit; a print with a title block against the print alone.
#include "commands/commands_wrapper.h"
#include "container_fakes.h"
#include "containers/container_management.h"
#include "platform/win/scripted_ui.h"
#include "print/print.h"
#include "print_fakes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vesk;
using tools::testing::World;

struct CheapCommand final : com::Object<CheapCommand, cvo::testing::StubCommand> {
    com::HResult PutName(std::u16string_view) override { return com::S_OK; }
    com::HResult PutParameter(std::u16string_view) override { return com::S_OK; }
    com::HResult IsEnabled(cvo::VariantBool* out) override {
        *out = -1;
        return com::S_OK;
    }
    com::HResult Execute() override {
        ++runs;
        return com::S_OK;
    }
    std::int64_t runs = 0;
};

struct CommandWorkspace final : com::Object<CommandWorkspace, cvo::testing::StubWorkspace> {
    com::HResult CreateCommand(cvo::ICvCommand** out) override {
        *out = com::Ptr<cvo::ICvCommand>(command).Detach();
        return com::S_OK;
    }
    com::Ptr<CheapCommand> command = com::Make<CheapCommand>();
};

void BM_CommandDirect(benchmark::State& state) {
    auto command = com::Make<CheapCommand>();
    cvo::ICvCommand* c = command.Get();
    for (auto _ : state) {
        cvo::VariantBool enabled = 0;
        c->IsEnabled(&enabled);
        if (enabled != 0) c->Execute();
        benchmark::DoNotOptimize(enabled);
    }
}
BENCHMARK(BM_CommandDirect);

void BM_CommandThroughWrapper(benchmark::State& state) {
    auto workspace = com::Make<CommandWorkspace>();
    auto wrapper = com::Make<tools::CommandsWrapper>();
    wrapper->PutCvWorkspace(workspace);
    const std::u16string text = u"CVGCommandTileWindows#cvTileCascade";
    bool enabled = false;
    wrapper->IsCommandEnabled(text, &enabled);
    for (auto _ : state) {
        wrapper->IsCommandEnabled(text, &enabled);
        wrapper->ExecuteCommand(text);
        benchmark::DoNotOptimize(enabled);
    }
}
BENCHMARK(BM_CommandThroughWrapper);

void BM_PrintView(benchmark::State& state) {
    World world;
    for (auto _ : state)
        world.view->PrintView(u"North", -1);
    world.log.clear();
}
BENCHMARK(BM_PrintView);

void BM_PrintWithTitleBlock(benchmark::State& state) {
    World world;
    win::ScriptedUi ui;
    auto print = com::Make<tools::Print>();
    print->Initialize(world.workspace);
    auto block = com::Make<tools::TitleBlock>();
    block->name = u"Standard";
    block->cgmName = u"frame";
    for (const char16_t* name : {u"DATE", u"NUMBER", u"CVG_DOCUMENTNAME"}) {
        auto a = com::Make<tools::TitleBlockAttribut>();
        a->attName = name;
        a->value = com::Variant(u"x");
        block->AddAttribut(a);
    }
    print->AddTitleBlock(block);
    for (auto _ : state) {
        print->PrintDirect(u"Standard", nullptr);
        world.log.clear();
    }
}
BENCHMARK(BM_PrintWithTitleBlock);

// A room holding n pumps, all of them dragged by (1, 1).
struct Drag {
    explicit Drag(int n) {
        room = &doc->Add(rooms, u"R", 0, 0, 10, 10);
        moved = com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>);
        for (int i = 0; i < n; ++i) {
            tools::testing::Item& pump =
                doc->Add(pumps, u"P" + text::FromUtf8(std::to_string(i)), i, i, i + 1, i + 1);
            pump.In(*room);
            moved->Add(static_cast<cvo::ICvGraphic*>(&pump));
        }
        manager->InitContainerTypeGraphicType(u"Room", u"Pump");
        manager->Initialize(workspace);
    }
    com::Ptr<tools::testing::Doc> doc = com::Make<tools::testing::Doc>();
    tools::testing::Type* rooms = doc->AddType(u"Room", cvo::cvGraphicNode);
    tools::testing::Type* pumps = doc->AddType(u"Pump", cvo::cvGraphicNode);
    com::Ptr<tools::testing::Workspace> workspace = com::Make<tools::testing::Workspace>(*doc);
    com::Ptr<tools::ContainerManagement> manager = com::Make<tools::ContainerManagement>();
    tools::testing::Item* room;
    com::Ptr<cvo::ICvGraphics> moved;
};

// The moves themselves, as the object model makes them for a drag.
void BM_DragMovesAlone(benchmark::State& state) {
    Drag drag(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& item : drag.doc->items)
            if (item.Get() != drag.room)
                item->Move(1, 1, cvo::cvKeepLinkPoints, cvo::cvRelativeMove);
        drag.doc->log.clear();
    }
}
BENCHMARK(BM_DragMovesAlone)->Arg(100)->Arg(1000);

// The same moves, then what the container management does on the workspace's event.
void BM_DragMovesAndRefit(benchmark::State& state) {
    Drag drag(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& item : drag.doc->items)
            if (item.Get() != drag.room)
                item->Move(1, 1, cvo::cvKeepLinkPoints, cvo::cvRelativeMove);
        drag.manager->OnMoveObjects(drag.doc.Get(), drag.moved.Get(), 1, 1);
        drag.doc->log.clear();
    }
}
BENCHMARK(BM_DragMovesAndRefit)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
