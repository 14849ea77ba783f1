// Opens the sample session through its command, shows a document net in a
// view of a headless host, runs commands on it by class name and prints what
// each did. The documents layer is stood in for by a table of one document.
#include "commands/command_hooks.h"
#include "commands/command_registry.h"
#include "commands/engine_view.h"
#include "commands/event_procedures.h"
#include "commands/interactor.h"
#include "commands/popup_menu.h"
#include "commands/session_commands.h"
#include "commands/session_layers.h"
#include "platform/text/utf.h"
#include "platform/win/headless_host.h"
#include "session/context_store.h"
#include "session/session.h"
#include "session/trace.h"
#include "vesk/vesk.h"
#include "vesk/vesk_host.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace cmd = vesk::objectmodel::commands;
using vesk::objectmodel::ContextStore;
using vesk::objectmodel::Session;

// The same constants name the engine objects, answer the hooks and fill the context store, so the
// three must agree.
constexpr char16_t kNet[] = u"Plant::#::North";
constexpr char16_t kView[] = u"Plant::#::North::1";

void Print(const char* what, std::u16string_view text) {
    std::printf("commands: %s%s\n", what, vesk::text::ToUtf8(text).c_str());
}

// Handling one message can queue others, so the pump is called until it reports nothing more done.
void Pump() {
    while (FHostPump() > 0) {
    }
}

// Creates the command by name, runs it and prints how that went.
void Run(std::u16string_view className, std::u16string_view parameters = u"") {
    const cmd::CreatedCommand made = cmd::CreateCommand(className, parameters);
    // Indexed by the numeric value of CreateStatus, so the order must follow that enum, and a new
    // status needs a text here.
    static constexpr const char* kStatus[] = {"created", "unknown class", "no creator here",
                                              "parameters refused"};
    std::printf("commands: run %s%s%s: %s", vesk::text::ToUtf8(className).c_str(),
                parameters.empty() ? "" : "#", vesk::text::ToUtf8(parameters).c_str(),
                kStatus[static_cast<int>(made.status)]);
    // The command is used only past this point, once its creation has succeeded.
    if (made.status != cmd::CreateStatus::Created) {
        std::printf("\n");
        return;
    }
    std::printf(", enabled %s, text \"%s\"\n", made.command->IsEnabled() ? "yes" : "no",
                vesk::text::ToUtf8(made.command->GetCommandText()).c_str());
    // IsEnabled is printed but does not hold the command back. Pumping straight afterwards lets
    // queued work finish before the next result is printed.
    made.command->Execute();
    Pump();
}

void PrintArea(void* space) {
    // A space that reports no visible area prints a default Area instead of ending the demo.
    const auto area = cmd::VisibleArea(space).value_or(cmd::Area{});
    std::printf("commands: visible area x %g..%g, y %g..%g\n", area.xMin, area.xMax, area.yMin,
                area.yMax);
}

// Answers for a single document, North of type Plant, with a single view. The hooks that print
// show in the output when the command layer calls out and with what.
cmd::CommandHooks DemoHooks(const std::u16string& sessionFile) {
    cmd::CommandHooks hooks;
    auto& docs = hooks.documents;
    // The whole net name has to match; any other net belongs to no document.
    docs.documentOfNet = [](std::u16string_view net) -> std::optional<cmd::DocumentRef> {
        if (net != kNet) return std::nullopt;
        return cmd::DocumentRef{u"Plant", u"North"};
    };
    docs.viewNames = [] { return std::vector<std::u16string>{kView}; };
    docs.viewPlacement = [](std::u16string_view) {
        vesk::win::WindowPlacement p;
        p.showCmd = 1;
        // Left, top, right and bottom, so the view is 594 wide and 420 high.
        p.normalPosition = {0, 200, 594, 620};
        return std::optional(p);
    };
    docs.documentTypeExists = [](std::u16string_view type) { return type == u"Plant"; };
    docs.restoreView = [](const cmd::ViewRestore& v) {
        Print("restore view of document ", v.documentType + u"::" + v.documentName);
    };
    docs.markModified = [](const cmd::DocumentRef& d) { Print("modified ", d.name); };
    auto& ws = hooks.workspace;
    ws.isReady = [] { return true; };
    // Captured by value, because the hook is called after DemoHooks has returned and must not
    // depend on its reference parameter.
    ws.sessionFileName = [sessionFile] { return sessionFile; };
    ws.beforeInitSession = [] { Print("event    ", u"BeforeInitSession"); };
    ws.onInitSession = [] { Print("event    ", u"OnInitSession"); };
    ws.onOpenSession = [] { Print("event    ", u"OnOpenSession"); };
    ws.onRefreshToolbar = [] { Print("event    ", u"OnRefreshToolbar"); };
    ws.onClickOnView = [](std::u16string_view e, const cmd::DocumentRef& d, std::u16string_view v,
                          double x, double y) {
        std::printf("commands: event    OnClickOnView %s on %s at (%g, %g)\n",
                    vesk::text::ToUtf8(e).c_str(), vesk::text::ToUtf8(v).c_str(), x, y);
        (void)d;
    };
    // Prints the menu but picks nothing; main supplies the choice later through ChoosePopupItem.
    ws.trackPopupMenu = [](const std::vector<cmd::MenuItem>& items, vesk::win::Point at) {
        std::printf("commands: popup menu at (%d, %d):", at.x, at.y);
        for (const cmd::MenuItem& item : items)
            std::printf(" [%s%s]", vesk::text::ToUtf8(item.label).c_str(),
                        item.enabled ? "" : ", greyed");
        std::printf("\n");
    };
    return hooks;
}

} // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "session/plant.ini";
    // Made absolute so that the name does not depend on the working directory of whoever opens it.
    const std::u16string sessionFile =
        vesk::text::FromUtf8(std::filesystem::absolute(file).string());
    vesk::win::HeadlessHost host;
    vesk::objectmodel::SetTraceSink([](int level, std::u16string_view text) {
        // Messages of level 2 and above are dropped.
        if (level < 2) Print("trace    ", text);
    });
    vesk::objectmodel::SessionLayers layers;
    cmd::FillCommandLayers(layers);
    Session::GetInstance().SetLayers(std::move(layers));
    // Layers and hooks are set before the session opens, so that the opening can already reach
    // them.
    cmd::SetCommandHooks(DemoHooks(sessionFile));

    // Built directly instead of through Run, because Run gives no access to the command and the
    // option has to be set before Execute.
    cmd::OpenSessionCommand open;
    open.SetRestoreViews(false);
    open.Execute();
    // Success is read from the session's state, not from the command.
    if (!Session::GetInstance().IsOpen()) return 1;

    // The document's net in a 400 x 300 window over (0, 200) x (0, 150).
    void* net = FCreateNet(FObjectName, kNet, 0);
    FSetCurrentNet(net);
    for (double x : {40.0, 100.0, 160.0})
        FCreateNode(x, 75.0, FSymbol, u"#79", 0);
    // FVeskWindow takes the height before the width. 400 x 300 pixels and the 200 x 150 world have
    // the same 4:3 shape, so the drawing is not distorted.
    const int window = FCreateWindow(0, FVeskWindow, 0, 0, 300, 400, 0);
    void* space = FCreateSpace(0, 200, 0, 150, FWindowNumber, window, FObjectName, kView, 0);
    FAssociateNetWithSpace(net, space);
    // The procedures are registered by space name, so the space must already exist under kView.
    cmd::RegisterSpaceEventProcedures(kView);
    cmd::ApplyInteractorModeToSpace(space);
    FDisplayNet(nullptr, space, 0);
    Pump();
    // Run passes just a class name and parameters, with no view among them; these entries name the
    // net and view in use.
    ContextStore::GetInstance().SetValue(u"CVG_NetName", kNet);
    ContextStore::GetInstance().SetValue(u"CVG_ViewName", kView);

    // A right click bound to a popup menu, and the zoom-in key.
    Session::GetInstance().Events().BindCommandByName(
        u"RightClick", 3, u"Plant", u"CVGCommandPopupMenu",
        u"Show/Hide Legend#CVGCommandLegend&&Select mode#CVGCommandSetInteractor", 0);
    // The host functions take the window's handle, not the engine's window number.
    const std::uint32_t hwnd = FGetWindowHandle(window);
    FHostMouseButton(hwnd, F_HOST_BUTTON_RIGHT, 1, 100, 100);
    FHostMouseButton(hwnd, F_HOST_BUTTON_RIGHT, 0, 100, 100);
    // The press and release are handled here, so the popup hook has to run before an item can be
    // chosen below.
    Pump();
    cmd::ChoosePopupItem(cmd::kFirstMenuItem); // the host hands back the first item
    Pump();
    std::printf("commands: legend shown %s\n", FIsLegendVisible(space) ? "yes" : "no");
    // Printed before and after the key press, so that the two lines show what the key changed.
    PrintArea(space);
    FHostKey(hwnd, 0x21, 1);
    FHostKey(hwnd, 0x21, 0);
    Pump();
    PrintArea(space);

    Run(u"CVGCommandSetPanMode");
    std::printf("commands: interactor mode %d\n", cmd::CurrentInteractorMode());
    // The container's parameter is a list of class names joined by "&&". The mode printed next is
    // the one the pair leaves behind.
    Run(u"CVGCommandContainer", u"CVGCommandSetZoomInMode&&CVGCommandSetInteractor");
    std::printf("commands: interactor mode %d\n", cmd::CurrentInteractorMode());
    Run(u"CVGCommandLegend");
    std::printf("commands: legend shown %s\n", FIsLegendVisible(space) ? "yes" : "no");
    // Runs the legend command again, this time wrapped in another command; comparing the flag with
    // the line before shows whether it took effect.
    Run(u"CVGCommandOnAllViews", u"CVGCommandLegend");
    std::printf("commands: legend shown %s\n", FIsLegendVisible(space) ? "yes" : "no");
    Run(u"CVGCommandPopupMenu", u"Legend#CVGCommandLegend&&Pan#CVGCommandSetPanMode");
    Run(u"CVGCommandDigitDrawing");
    Run(u"CVGCommandBuildTree");

    Run(u"CVGCommandSaveSession");
    // Swaps the extension, so session/plant.ini leads to session/plant.ses. If the file cannot be
    // opened, bytes stays empty and the demo reports 0 bytes.
    std::ifstream saved(std::filesystem::path(file).replace_extension(".ses"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(saved), {}};
    std::printf("commands: view-state file of %zu bytes:\n", bytes.size());
    std::u16string text;
    // Decodes little-endian UTF-16, starting at 2 to skip the byte order mark; an odd last byte is
    // ignored. Bytes 0x16 0x04 become 0x0416. The unsigned casts keep a byte such as 0xE9 from
    // being sign-extended and spoiling the upper half.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
    std::printf("%s", vesk::text::ToUtf8(text).c_str());
    Run(u"CVGCommandLoadSession");
    Run(u"CVGCommandCloseSession");
    std::printf("commands: session open %s\n", Session::GetInstance().IsOpen() ? "yes" : "no");
    // The session is deleted while the host still exists, since the host is a local that lasts
    // until main returns.
    Session::Delete();
    return 0;
}
