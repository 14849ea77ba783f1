/*
 * Runs the commands that work on views. The print, repaint and engine-operation commands look up
 * the context's "CVG_ViewName" anew on each call, so a command object holds no view and follows
 * the context. From the space they reach its net and the document owning that net, which decides
 * whether deleting or printing may go on and who is told of a change. Unselecting walks every
 * space and tiling arranges view windows, so neither reads the view name. Initialize turns
 * parameter text into a code or mode, and GetCommandText writes it back.
 */
#include "commands/views/view_commands.h"

#include "commands/command_hooks.h"
#include "commands/command_registry.h"
#include "commands/command_strings.h"
#include "commands/engine_view.h"
#include "commands/views/fit_commands.h"
#include "commands/views/view_command_hooks.h"
#include "platform/text/path.h"
#include "session/context_store.h"
#include "session/event_table.h"
#include "session/session.h"
#include "vesk/vesk.h"
#include "views/view_windows.h"

#include <array>
#include <optional>

namespace vesk::objectmodel::commands {
namespace {

std::u16string ViewCommandContext(std::u16string_view key) {
    return ContextStore::GetInstance().GetValue(key);
}

bool SessionOpen() {
    return Session::GetInstance().IsOpen();
}

// None when the space has no net or no open document owns the net.
std::optional<DocumentRef> DocumentOfSpace(void* space) {
    void* net = SpaceNet(space);
    return net != nullptr ? DocumentOfNet(ObjectName(net)) : std::nullopt;
}

// A null space counts as having no selection.
bool HasSelection(void* space) {
    const OwnedList selected(space != nullptr ? FGetSelectedObjects(space, -1) : nullptr);
    return selected && selected->count > 0;
}

struct TileMode {
    std::u16string_view name;
    std::u16string_view constant;
    int toolTip;
    int status;
};
// A row's index is the mode handed to TileViewWindowsByNumber, so the order of the rows matters. A
// text number of 0 means the mode has no such text.
constexpr std::array<TileMode, 5> kTileModes = {{
    {u"TILE_HORIZONTALLY", u"cvTileHorizontally", 157, 158},
    {u"TILE_VERTICALLY", u"cvTileVertically", 159, 160},
    {u"TILE_CASCADE", u"cvTileCascade", 155, 156},
    {u"SET_TILE_AREA", u"cvSetTileArea", 0, 0},
    {u"UNSET_TILE_AREA", u"cvUnsetTileArea", 0, 0},
}};

std::u16string StringOrEmpty(int number) {
    return number != 0 ? CommandString(number) : std::u16string();
}

} // namespace

bool OnViewCommand::Initialize(std::u16string_view parameters) {
    if (parameters.empty()) return true;
    // Leading digits count, as the decimal reading of a text does; none gives 0.
    std::size_t i = 0;
    const bool negative = parameters[0] == u'-';
    if (negative || parameters[0] == u'+') i = 1;
    long long value = 0;
    // Once the value reaches 1,000,000 further digits are passed over, so it stays below
    // 10,000,000 and fits an int: "12345678" gives 1234567, and "-12ab" gives -12.
    for (; i < parameters.size() && parameters[i] >= u'0' && parameters[i] <= u'9'; ++i)
        if (value < 1'000'000) value = value * 10 + (parameters[i] - u'0');
    code_ = static_cast<int>(negative ? -value : value);
    return true;
}

// Only the general class needs its code in the text, as in "CVGCommandOnView#14"; a derived class
// is told apart by its name.
std::u16string OnViewCommand::GetCommandText() const {
    if (ClassName() != u"CVGCommandOnView") return ClassName();
    const std::string digits = std::to_string(code_);
    return ClassName() + u"#" + std::u16string(digits.begin(), digits.end());
}

void OnViewCommand::Execute() {
    WaitCursor wait;
    void* space = FindSpace(ViewCommandContext(u"CVG_ViewName"));
    if (space == nullptr) return;
    const std::optional<DocumentRef> document = DocumentOfSpace(space);
    // Checked here as well as in DeleteCommand::IsEnabled, because the general class accepts code
    // 20 as a parameter and its own IsEnabled asks only for an existing view.
    if (code_ == kDeleteSelection && document) return;
    CvApplyOnView(space, code_);
    // Any code outside these four marks the document modified, unknown ones included. The document
    // was looked up before the operation, so the notice does not depend on the space afterwards.
    const bool changes =
        code_ != 8 && code_ != kPrintView && code_ != kRedrawView && code_ != kCopySelection;
    if (changes && document) Notify(Hooks().documents.markModified, *document);
}

bool OnViewCommand::IsEnabled() {
    return ContextViewEnabled();
}

bool DeleteCommand::IsEnabled() {
    if (!SessionOpen() || DocumentOfNet(ViewCommandContext(u"CVG_NetName"))) return false;
    return HasSelection(FindSpace(ViewCommandContext(u"CVG_ViewName")));
}

bool RepaintCommand::Initialize(std::u16string_view parameters) {
    partial_ = text::EqualIgnoringCase(parameters, u"F_NO_REDRAW") ||
               text::EqualIgnoringCase(parameters, u"cvRedrawChange");
    return true;
}

// "F_NO_REDRAW" comes back as "cvRedrawChange"; Initialize reads both as the same partial repaint.
std::u16string RepaintCommand::GetCommandText() const {
    return partial_ ? u"CVGCommandRepaint#cvRedrawChange" : u"CVGCommandRepaint#cvRedrawAll";
}

void RepaintCommand::Execute() {
    const std::u16string view = ViewCommandContext(u"CVG_ViewName");
    if (view.empty()) return;
    WaitCursor wait;
    void* space = FindSpace(view);
    if (space == nullptr) return;
    if (partial_)
        FDisplayNet(nullptr, space, 0);
    else
        FDisplayNet(nullptr, space, FDisplayMode, 1, 0);
    if (FIsLegendVisible(space)) FDisplayLegend(space, 1);
}

bool RepaintCommand::IsEnabled() {
    return ContextViewEnabled();
}

void PrintCommand::Execute() {
    WaitCursor wait;
    const std::u16string view = ViewCommandContext(u"CVG_ViewName");
    void* space = FindSpace(view);
    const std::optional<DocumentRef> document = DocumentOfSpace(space);
    // A false answer means the host has taken over the printing, so nothing more is done. A view
    // without a document is not printed by this command either.
    if (!document || !IsPrintMadeByHost(*document, view)) return;
    constexpr std::u16string_view kOverride = u"OnOverridePrintDocument";
    EventTable& events = Session::GetInstance().Events();
    const EventBinding* binding =
        events.FindAction(kOverride, kMetaTypeDocument, document->typeName);
    // A binding that carries neither command counts as none, and the engine prints the view.
    if (binding != nullptr && (binding->command || binding->overrideCommand)) {
        events.Fire(kOverride, kMetaTypeDocument, document->typeName, document->name);
        return;
    }
    CvApplyOnView(space, kPrintView);
}

bool PrintCommand::IsEnabled() {
    return ContextViewEnabled();
}

void UnselectAllCommand::Execute() {
    WaitCursor wait;
    FUnselectAll(nullptr);
    FDisplayNet(nullptr, nullptr, 0);
    const OwnedList spaces(FGetObjectsByType(kSpaceType));
    // Views are notified whether or not they had a selection, and a document with two views gets
    // two notices, one for each view name.
    for (void* space : Elements(spaces.get()))
        if (const std::optional<DocumentRef> document = DocumentOfSpace(space))
            Notify(Hooks().workspace.onSelectionChange, *document, SpaceName(space));
}

bool UnselectAllCommand::IsEnabled() {
    if (!SessionOpen()) return false;
    const OwnedList spaces(FGetObjectsByType(kSpaceType));
    for (void* space : Elements(spaces.get()))
        if (HasSelection(space)) return true;
    return false;
}

// Unknown or empty text selects mode 0, horizontal tiling, so the mode is a valid index into the
// table and the text methods need no range check.
bool TileWindowsCommand::Initialize(std::u16string_view parameters) {
    mode_ = 0;
    for (std::size_t i = 0; i < kTileModes.size(); ++i)
        if (text::EqualIgnoringCase(parameters, kTileModes[i].name) ||
            text::EqualIgnoringCase(parameters, kTileModes[i].constant))
            mode_ = static_cast<int>(i);
    return true;
}

std::u16string TileWindowsCommand::GetCommandText() const {
    return u"CVGCommandTileWindows#" + std::u16string(kTileModes[mode_].constant);
}

std::u16string TileWindowsCommand::GetToolTipText() const {
    return StringOrEmpty(kTileModes[mode_].toolTip);
}

std::u16string TileWindowsCommand::GetStatusText() const {
    return StringOrEmpty(kTileModes[mode_].status);
}

void TileWindowsCommand::Execute() {
    if (!TileViewWindowsByNumber(mode_)) UnsetTileArea();
}

bool TileWindowsCommand::IsEnabled() {
    return SessionOpen() && HasVisibleViewWindow();
}

// These names repeat the ones the constructors pass on, and command texts begin with them;
// changing a name in one place only would part a command's text from its creator.
void ProvideViewCommandClasses() {
    ProvideCommandClass<OnViewCommand>(u"CVGCommandOnView");
    ProvideCommandClass<PrintStdCommand>(u"CVGCommandPrintStd");
    ProvideCommandClass<DeleteCommand>(u"CVGCommandDelete");
    ProvideCommandClass<CopyCommand>(u"CVGCommandCopy");
    ProvideCommandClass<RepaintCommand>(u"CVGCommandRepaint");
    ProvideCommandClass<PrintCommand>(u"CVGCommandPrint");
    ProvideCommandClass<UnselectAllCommand>(u"CVGCommandUnselectAll");
    ProvideCommandClass<TileWindowsCommand>(u"CVGCommandTileWindows");
    ProvideCommandClass<FitCommand>(u"CVGCommandFit");
    ProvideCommandClass<FitAllCommand>(u"CVGCommandFitAll");
}

} // namespace vesk::objectmodel::commands
