/*
 * Answers the engine's view events through one table of procedures, each wrapped in a guard before
 * it is registered on a space. Clicks, legend clicks and focus changes write the context; key,
 * selection and object-change events read the current view back from it, so they depend on what
 * the earlier events stored. A double click may reuse the context of the click before it, which
 * g_clickFilledContext records. The zoom and pan functions at the end compute a new visible area
 * and serve the navigation keys.
 */
#include "commands/event_procedures.h"

#include "commands/command_exception.h"
#include "commands/context_keys.h"
#include "commands/engine_view.h"
#include "commands/event_dispatch.h"
#include "commands/interactor.h"
#include "commands/popup_menu.h"
#include "platform/text/format.h"
#include "platform/win/window.h"
#include "session/context_store.h"
#include "session/event_table.h"
#include "session/session.h"
#include "vesk/vesk.h"

#include <array>

namespace vesk::objectmodel::commands {
namespace {

using events::CurrentView;
using events::RefreshToolbar;

constexpr int kResizeCode = 1124;
constexpr int kResizeKeepCorner = 34;

// Engine action codes the procedures answer.
constexpr int kObjectsDropped = 8194;
constexpr int kUnhandledAction = 8195;
constexpr int kSelectionChanged = 8196;
constexpr int kObjectsMoved = 8197;
constexpr int kObjectCreated = 8199;
constexpr int kConnectionChanged = 8201;
constexpr int kLegendClick = 16385;
constexpr int kLegendRelease = 16386;
constexpr int kLegendDoubleClick = 16387;

// Whether the last click filled the context, for the double click after it.
bool g_clickFilledContext = false;

ContextStore& Context() {
    return ContextStore::GetInstance();
}

// A non-zero handle may still name a window that is already destroyed, so the platform is asked as
// well.
bool ValidWindow(const FEventBlock& block) {
    return block.windowHandle != 0 && win::IsWindow(block.windowHandle);
}

bool IsDigitising(int mode) {
    return mode >= kDigitNode && mode <= kDigitConnectedLink;
}

// The number is not used in the body; it just makes Ignore<0> and Ignore<1> separate functions.
template <int> int Ignore(FEventBlock*, void*) {
    return 0;
}

int OnClose(FEventBlock* block, void*) {
    if (!ValidWindow(*block)) return 0;
    if (block->space != nullptr) {
        Context().Clear();
        void* net = SpaceNet(block->space);
        const OwnedList spaces(FGetSpacesAssociatedWithNet(net));
        const auto doc = DocumentOfNet(ObjectName(net));
        // The document is closed when this is the only space on its net. With two spaces on the
        // net, or no owning document, just this view is closed.
        if (spaces && spaces->count == 1 && doc)
            Notify(Hooks().documents.closeDocument, *doc);
        else
            Notify(Hooks().documents.closeView, SpaceName(block->space));
    }
    RefreshToolbar();
    Notify(Hooks().workspace.focusHiddenWindow);
    return 0;
}

int OnMoveOrSize(FEventBlock* block, void*) {
    if (ValidWindow(*block) && block->rectangle[2] > 0 && block->space != nullptr)
        FResizeSpace(block->space, kResizeCode, kResizeKeepCorner, 0);
    return 0;
}

int OnFocus(FEventBlock* block, void*) {
    if (!ValidWindow(*block)) return 0;
    Context().Clear();
    // The space is found from the window, not from block->space. When there is none, the null
    // passes through SpaceNet, ObjectName and SpaceName, and the net and view keys are set to
    // empty text.
    void* space = FGetSpaceAssociatedWithWindow(block->window);
    events::SetViewKeys(ObjectName(SpaceNet(space)), SpaceName(space));
    // Notified directly rather than through RefreshToolbar, so a focus change refreshes the
    // toolbar in debug mode too.
    Notify(Hooks().workspace.onRefreshToolbar);
    return 0;
}

void ShowPendingMenu(const FEventBlock& block) {
    if (PendingPopupMenu() == nullptr) return;
    // The items' enabled and checked tests may throw; the view goes on.
    RunGuarded(u"Popup menu", [&] { ShowPendingPopupMenu(block.windowHandle); });
}

// Also serves the legend release, which OnAction passes on to it. A menu requested while the click
// was handled is shown here, once the button is up.
int OnButtonReleased(FEventBlock* block, void*) {
    RefreshToolbar();
    ShowPendingMenu(*block);
    return 0;
}

int OnKeyReleased(FEventBlock* block, void*) {
    ShowPendingMenu(*block);
    return 0;
}

int OnClick(FEventBlock* block, void*) {
    if (block->space == nullptr) return 0;
    // While digitising, the click neither fills the context nor runs behaviours. Clearing the flag
    // makes a following double click fill the context for itself.
    if (IsDigitising(CurrentInteractorMode())) {
        g_clickFilledContext = false;
        return 0;
    }
    events::FillPointerContext(*block);
    // Set before the dispatch: the context is already filled, and an exception from a behaviour
    // must not hide that from the double click.
    g_clickFilledContext = true;
    events::DispatchClick(*block, events::ButtonEventName(block->button, false));
    return 0;
}

int OnDoubleClick(FEventBlock* block, void*) {
    if (block->space == nullptr) return 0;
    // A click that left the context alone leaves it naming another event.
    if (!g_clickFilledContext) events::FillPointerContext(*block);
    // The mark serves one double click; the next one needs a new click or fills the context
    // itself.
    g_clickFilledContext = false;
    // When the context was reused, nothing has picked for this block yet, and DispatchClick needs
    // the pick.
    events::EnsurePicked(*block);
    events::DispatchClick(*block, events::ButtonEventName(block->button, true));
    return 0;
}

// The navigation keys; false when the key is none of them now.
bool Navigate(void* space, int state, int key, int character) {
    if (space == nullptr || character != 0) return false;
    // The two states of each pair differ by 16, so that bit has no effect on the choice. Other
    // states are left to the bound behaviours.
    const bool normal = state == 0 || state == 16;
    const bool fine = state == 2 || state == 18;
    if (!normal && !fine) return false;
    const NavigationSettings& n = Navigation();
    if (key == 19 || key == 20) {
        const WaitCursor wait;
        ZoomSpace(space, normal ? n.zoom : n.fineZoom, key == 19);
        return true;
    }
    // The position in the array is the direction given to PanSpace: key 14 is 0, right; 13 is 1,
    // left; 15 is 2, up; 16 is 3, down.
    static constexpr std::array<int, 4> kPanKeys = {14, 13, 15, 16};
    for (int direction = 0; direction < 4; ++direction) {
        if (key != kPanKeys[direction]) continue;
        const OwnedList selected(FGetSelectedObjects(space, -1));
        // With something selected the pan keys are not navigation: OnKey goes on and fires them as
        // ordinary key events. The zoom keys above have no such test.
        if (selected && selected->count > 0) return false;
        const WaitCursor wait;
        PanSpace(space, normal ? n.pan : n.finePan, direction);
        return true;
    }
    return false;
}

int OnKey(FEventBlock* block, void*) {
    if (block->key >= 2 && block->key <= 12) return 0;
    // State 0, key 14 and character 0 give "Key0/14/0", the name under which a behaviour must be
    // bound. Keys 2 to 12 never get this far.
    const std::u16string event =
        text::Format(u"Key%d/%d/%d", block->state, block->key, block->character);
    void* space = FGetSpaceAssociatedWithWindow(block->window);
    if (Navigate(space, block->state, block->key, block->character)) return 0;
    // The view comes from the context, not from the window looked up above; OnFocus and the clicks
    // keep the two in step.
    const events::ContextView view = CurrentView();
    if (!view.document) return 0;
    Session::GetInstance().Events().Fire(event, kMetaTypeView, view.document->typeName,
                                         view.viewName);
    Notify(Hooks().workspace.onKeyDownOnView, event, *view.document, view.viewName);
    return 0;
}

struct Parameter {
    FEventParameter value{};
    bool present = false;
};

// The value starts zeroed and present tells a real zero from a missing parameter.
Parameter ActionParameter(const FEventBlock& block, int index) {
    Parameter p;
    p.present = FGetActionParameter(block.serial, index, &p.value) != 0;
    return p;
}

// Integers are widened to double; a missing parameter reads as 0. A value of another kind is read
// through its real member, so the caller must know that the parameter is a number.
double RealParameter(const FEventBlock& block, int index) {
    const Parameter p = ActionParameter(block, index);
    if (!p.present) return 0;
    return p.value.kind == F_EVENT_INT ? p.value.integer : p.value.real;
}

int IntParameter(const FEventBlock& block, int index) {
    const Parameter p = ActionParameter(block, index);
    return p.present && p.value.kind == F_EVENT_INT ? p.value.integer : 0;
}

// A list parameter, released with it.
OwnedList ListParameter(const FEventBlock& block, int index) {
    const Parameter p = ActionParameter(block, index);
    return OwnedList(p.present && p.value.kind == F_EVENT_LIST ? p.value.list : nullptr);
}

std::u16string PropertyName(void* property) {
    FEventParameter name{};
    if (property == nullptr || !FGetPropertyAttribute(property, FObjectName, &name) ||
        name.kind != F_EVENT_STRING || name.text == nullptr)
        return {};
    return name.text;
}

// The action carries x, y, button, group, property and filter as parameters 0 to 5. They are
// turned into names and context keys first, and the behaviours and the workspace hook run last, so
// that both find the context complete.
void LegendClick(FEventBlock& block, bool doubleClick) {
    const int x = IntParameter(block, 0);
    const int y = IntParameter(block, 1);
    // The button arrives as an action parameter; it is stored in the block and read from there for
    // the event name.
    block.button = IntParameter(block, 2);
    const Parameter groupParameter = ActionParameter(block, 3);
    const Parameter propertyParameter = ActionParameter(block, 4);
    const Parameter filterParameter = ActionParameter(block, 5);
    const std::u16string group = GroupName(groupParameter.value.object);
    const std::u16string property = PropertyName(propertyParameter.value.object);
    const bool hasFilter = filterParameter.present && filterParameter.value.kind == F_EVENT_INT;
    const std::u16string filter =
        hasFilter ? text::Format(u"%d", filterParameter.value.integer) : std::u16string();

    ContextStore& context = Context();
    context.Clear();
    const std::u16string view = SpaceName(block.space);
    const std::u16string net = ObjectName(SpaceNet(block.space));
    const auto doc = DocumentOfNet(net);
    std::u16string legendType = group;
    // The type of a group depends on the document's type, so without a document, or when the hook
    // has no answer, the group name serves as the type.
    if (doc && Hooks().documents.graphicTypeOfGroup)
        legendType = Hooks().documents.graphicTypeOfGroup(doc->typeName, group).value_or(group);
    events::SetViewKeys(net, view);
    context.SetValue(keys::kLegendTypeName, legendType);
    context.SetValue(keys::kLegendGroupName, group);
    context.SetValue(keys::kLegendPropName, property);
    context.SetValue(keys::kLegendPropFilterName, filter);
    context.SetValue(keys::kXScreen, text::Format(u"%d", x));
    context.SetValue(keys::kYScreen, text::Format(u"%d", y));

    const std::u16string event = events::ButtonEventName(block.button, doubleClick);
    // The context is already filled at this point and keeps naming the entry even though no event
    // is raised.
    if (!doc) return;
    EventTable& behaviours = Session::GetInstance().Events();
    // A property entry fires under 5 when it has a filter and under 4 when it has none; a plain
    // type entry fires under 2. A right click on a property with filter 7 thus fires "RightClick"
    // with 5, and the hook alone receives the "7".
    if (!property.empty())
        behaviours.Fire(event, hasFilter ? 5 : 4, property, legendType);
    else
        behaviours.Fire(event, 2, legendType, u"");
    Notify(Hooks().workspace.onClickOnLegendEntry, event, *doc, view, legendType, property, filter);
}

void ChangedObjects(FEventBlock& block) {
    const events::ContextView view = CurrentView();
    const auto& ws = Hooks().workspace;
    switch (block.action) {
    case kObjectsDropped: {
        // Taken before the document test, so the list is released on both paths. It lives until
        // the end of the case, and the hook gets a pointer it must not keep.
        const OwnedList objects = ListParameter(block, 0);
        if (view.document)
            Notify(ws.onDropObjects, *view.document, view.viewName, objects.get(),
                   RealParameter(block, 1), RealParameter(block, 2), RealParameter(block, 3),
                   RealParameter(block, 4));
        break;
    }
    case kObjectsMoved: {
        const OwnedList objects = ListParameter(block, 0);
        if (view.document)
            Notify(ws.onMoveObjects, *view.document, view.viewName, objects.get(),
                   RealParameter(block, 1), RealParameter(block, 2));
        break;
    }
    case kConnectionChanged:
        if (view.document)
            Notify(ws.onConnectionChange, *view.document, view.viewName,
                   ActionParameter(block, 0).value.object);
        break;
    // An object created outside the digitising modes causes no call here; OnAction has already
    // marked the document as modified.
    case kObjectCreated: {
        const Parameter created = ActionParameter(block, 0);
        const int mode = CurrentInteractorMode();
        if (created.present && created.value.kind == F_EVENT_OBJECT && IsDigitising(mode))
            Notify(Hooks().documents.completeDigitising, mode, created.value.object);
        break;
    }
    default:
        break;
    }
}

// Selection and legend actions return before the default branch, since they change nothing in the
// document. Any action code without a case of its own counts as a modification.
int OnAction(FEventBlock* block, void*) {
    if (block->space == nullptr) return 0;
    switch (block->action) {
    case kUnhandledAction:
        return 0;
    case kSelectionChanged: {
        const events::ContextView view = CurrentView();
        if (view.document)
            Notify(Hooks().workspace.onSelectionChange, *view.document, view.viewName);
        return 0;
    }
    case kLegendClick:
    case kLegendDoubleClick:
        LegendClick(*block, block->action == kLegendDoubleClick);
        return 0;
    case kLegendRelease:
        return OnButtonReleased(block, nullptr);
    default:
        // The document is found from the event's own space, whereas ChangedObjects takes its view
        // from the context.
        if (const auto doc = DocumentOfNet(ObjectName(SpaceNet(block->space))))
            Notify(Hooks().documents.markModified, *doc);
        ChangedObjects(*block);
        return 0;
    }
}

struct Procedure {
    int mask;
    FEventProcedure procedure;
};

// The row's position is the template argument of its guard, so a new row gets its guarded twin
// without further code.
constexpr Procedure kProcedures[] = {
    {F_EVENT_CLOSE_REQUESTED, &OnClose},     {F_EVENT_TIMER, &Ignore<0>},
    {F_EVENT_MOVED_OR_SIZED, &OnMoveOrSize}, {F_EVENT_KEY_RELEASED, &OnKeyReleased},
    {F_EVENT_KEY_PRESSED, &OnKey},           {F_EVENT_FOCUS_GAINED, &OnFocus},
    {F_EVENT_FOCUS_LOST, &Ignore<1>},        {F_EVENT_BUTTON_RELEASED, &OnButtonReleased},
    {F_EVENT_BUTTON_PRESSED, &OnClick},      {F_EVENT_DOUBLE_CLICKED, &OnDoubleClick},
    {F_EVENT_ENGINE_ACTION, &OnAction},
};

// Nothing a behaviour or host throws may reach the engine's window procedure.
template <std::size_t I> int Guarded(FEventBlock* block, void* datum) {
    // The procedure's own result is dropped and the engine gets 0, also after an exception.
    RunGuarded(u"View event", [&] { kProcedures[I].procedure(block, datum); });
    return 0;
}

// The engine takes plain function pointers, which cannot carry a captured row. The row index is
// therefore compiled into a separate Guarded function for each entry, beside the mask copied from
// the row.
template <std::size_t... I> constexpr auto GuardedTable(std::index_sequence<I...>) {
    return std::array<Procedure, sizeof...(I)>{Procedure{kProcedures[I].mask, &Guarded<I>}...};
}

constexpr auto kGuarded = GuardedTable(std::make_index_sequence<std::size(kProcedures)>());

} // namespace

// Returns the one shared instance by reference, so a caller's change applies from the next key
// press.
NavigationSettings& Navigation() {
    static NavigationSettings settings;
    return settings;
}

void RegisterSpaceEventProcedures(std::u16string_view viewName) {
    void* space = FindSpace(viewName);
    if (space == nullptr) return;
    for (const Procedure& p : kGuarded)
        FAddEventProcedure(space, p.mask, kViewProcedurePriority, p.procedure, nullptr);
}

// With x from 0 to 100 and factor 0.5, zooming in gives 25 to 75 and zooming out, where f is 2,
// gives -50 to 150. A factor of zero or less is refused, which also keeps 1 / factor finite in
// sign and divisor.
void ZoomSpace(void* space, double factor, bool in) {
    const std::optional<Area> area = VisibleArea(space);
    if (!area || factor <= 0) return;
    const double f = in ? factor : 1 / factor;
    const double cx = (area->xMin + area->xMax) / 2, cy = (area->yMin + area->yMax) / 2;
    const double hx = (area->xMax - area->xMin) * f / 2, hy = (area->yMax - area->yMin) * f / 2;
    FZoomIn(space, cx - hx, cx + hx, cy - hy, cy + hy, 0);
}

// With keep 0.75 and x from 0 to 100, dx is 25 and direction 0 gives 25 to 125, so three quarters
// of the old view stay visible. Both edges move by the same amount, which preserves the scale. An
// unknown direction leaves the view alone.
void PanSpace(void* space, double keep, int direction) {
    std::optional<Area> area = VisibleArea(space);
    if (!area) return;
    const double dx = (1 - keep) * (area->xMax - area->xMin);
    const double dy = (1 - keep) * (area->yMax - area->yMin);
    switch (direction) {
    case 0:
        area->xMin += dx, area->xMax += dx;
        break;
    case 1:
        area->xMin -= dx, area->xMax -= dx;
        break;
    case 2:
        area->yMin += dy, area->yMax += dy;
        break;
    case 3:
        area->yMin -= dy, area->yMax -= dy;
        break;
    default:
        return;
    }
    FZoomIn(space, area->xMin, area->xMax, area->yMin, area->yMax, 0);
}

} // namespace vesk::objectmodel::commands
