/*
 * Turns a pointer event into context keys and then into calls. FillPointerContext empties the
 * context, picks the object under the pointer and stores position, names and type; DispatchClick
 * then chooses a graphic, flag or view click from the pick. The click functions take names from
 * the context rather than from the event block, so the context must be filled before the dispatch.
 * Graphic and view clicks fire the event table first and the workspace hook second; flag clicks
 * reach the hook alone.
 */
#include "commands/event_dispatch.h"

#include "commands/context_keys.h"
#include "commands/engine_view.h"
#include "platform/text/format.h"
#include "session/context_store.h"
#include "session/event_table.h"
#include "session/session.h"
#include "vesk/vesk.h"

namespace vesk::objectmodel::commands::events {
namespace {

constexpr std::u16string_view kGraphicObjectData = u"CVG_GRO";
constexpr int kDebugMode = 2;

ContextStore& Context() {
    return ContextStore::GetInstance();
}

bool IsGraphic(int type) {
    return type == F_NODE_TYPE || type == F_LINK_TYPE || type == F_DRAWING_TYPE;
}

// The object layer's mark on an engine object.
bool HasGraphicObject(void* object) {
    // Starts zeroed, so if the call writes nothing the pointer stays null and the object counts as
    // unmarked.
    FEventParameter value{};
    FGetUserData(object, kGraphicObjectData.data(), &value);
    return value.kind == F_EVENT_POINTER && value.pointer != nullptr;
}

// An object in several groups is named after the first one listed. Nodes and links in no group
// fall back to the engine's default group for their type; a drawing in no group gets the empty
// name.
std::u16string FirstGroupName(void* object, int type) {
    const OwnedList groups(FGetObjectGroups(object));
    if (groups && groups->first != nullptr) return GroupName(groups->first->value);
    if (type == F_NODE_TYPE) return GroupName(FDefaultNodeGroup);
    if (type == F_LINK_TYPE) return GroupName(FDefaultLinkGroup);
    return {};
}

void GraphicClick(std::u16string_view event, double x, double y) {
    const ContextView view = CurrentView();
    if (!view.document) return;
    const std::u16string type = Context().GetValue(keys::kTypeName);
    const std::u16string object = Context().GetValue(keys::kObjectName);
    Session::GetInstance().Events().Fire(event, kMetaTypeGraphic, type, object);
    Notify(Hooks().workspace.onClickOnGraphic, event, type, object, *view.document, view.viewName,
           x, y);
}

void ViewClick(std::u16string_view event, double x, double y) {
    const ContextView view = CurrentView();
    if (!view.document) return;
    Session::GetInstance().Events().Fire(event, kMetaTypeView, view.document->typeName,
                                         view.viewName);
    Notify(Hooks().workspace.onClickOnView, event, *view.document, view.viewName, x, y);
}

// False when the flag's object has no graphic object: then it is a view click.
bool FlagClick(void* flag, std::u16string_view event, double x, double y) {
    void* object = FGetFlagObject(flag);
    if (object == nullptr || !HasGraphicObject(object)) return false;
    // The answer is true even when no document owns the net: the click was on a marked object's
    // flag and must not turn into a view click.
    const ContextView view = CurrentView();
    if (view.document)
        Notify(Hooks().workspace.onClickOnFlag, event, object, flag, *view.document, view.viewName,
               x, y);
    return true;
}

} // namespace

std::u16string ButtonEventName(int button, bool doubleClick) {
    static constexpr std::u16string_view kNames[] = {u"Left", u"Middle", u"Right"};
    // Buttons count from 1 and the table from 0, so button 3 with doubleClick reads entry 2 and
    // gives "RightDblClick".
    if (button < 1 || button > 3) return {};
    return std::u16string(kNames[button - 1]) + (doubleClick ? u"DblClick" : u"Click");
}

ContextView CurrentView() {
    ContextView view{Context().GetValue(keys::kViewName), Context().GetValue(keys::kNetName), {}};
    view.document = DocumentOfNet(view.netName);
    return view;
}

void SetViewKeys(std::u16string_view netName, std::u16string_view viewName) {
    Context().SetValue(keys::kNetName, netName);
    Context().SetValue(keys::kViewName, viewName);
    // With no owning document the two document keys keep their former values, so callers clear the
    // context first when these must not linger.
    if (const auto doc = DocumentOfNet(netName)) {
        Context().SetValue(keys::kDocumentName, doc->name);
        Context().SetValue(keys::kDocumentType, doc->typeName);
    }
}

void EnsurePicked(FEventBlock& block) {
    if (block.picked) return;
    FGetObjectAtPoint(block.space, block.x, block.y, &block.pick);
    block.picked = 1;
}

void FillPointerContext(FEventBlock& block) {
    ContextStore& context = Context();
    // Keys of an earlier event, such as the legend keys, would otherwise survive beside the new
    // ones.
    context.Clear();
    const std::u16string view = SpaceName(block.space);
    const std::u16string net = ObjectName(SpaceNet(block.space));
    context.SetValue(keys::kX, text::Format(u"%g", block.x));
    context.SetValue(keys::kY, text::Format(u"%g", block.y));
    context.SetValue(keys::kXScreen, text::Format(u"%d", block.pixelX));
    context.SetValue(keys::kYScreen, text::Format(u"%d", block.pixelY));
    EnsurePicked(block);
    std::u16string type, group, object;
    if (IsGraphic(block.pick.type) && block.pick.object != nullptr) {
        void* picked = block.pick.object;
        // The hook is asked just for objects carrying the object layer's mark. If it gives no
        // type, the group name stands in below: an unmarked node in no group gets the default node
        // group's name as both type and group.
        if (HasGraphicObject(picked) && Hooks().documents.graphicTypeOfObject)
            type = Hooks().documents.graphicTypeOfObject(picked).value_or(u"");
        object = ObjectName(picked);
        group = FirstGroupName(picked, block.pick.type);
        if (type.empty()) type = group;
    }
    SetViewKeys(net, view);
    context.SetValue(keys::kTypeName, type);
    context.SetValue(keys::kGroupName, group);
    context.SetValue(keys::kObjectName, object);
}

// Reads block.pick without picking, so EnsurePicked must have run on this block. A flag that
// FlagClick declines falls through to the view click.
void DispatchClick(FEventBlock& block, std::u16string_view eventName) {
    const int type = block.pick.type;
    if (IsGraphic(type) && block.pick.object != nullptr) {
        GraphicClick(eventName, block.x, block.y);
        return;
    }
    if (type == F_FLAG_TYPE && block.pick.object != nullptr &&
        FlagClick(block.pick.object, eventName, block.x, block.y))
        return;
    ViewClick(eventName, block.x, block.y);
}

bool IsDebugMode() {
    return Session::GetInstance().GetExecutionMode() == kDebugMode;
}

void RefreshToolbar() {
    if (!IsDebugMode()) Notify(Hooks().workspace.onRefreshToolbar);
}

} // namespace vesk::objectmodel::commands::events
