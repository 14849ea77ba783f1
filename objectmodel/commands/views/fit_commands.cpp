#include "commands/views/fit_commands.h"

#include "commands/engine_view.h"
#include "session/context_store.h"
#include "session/session.h"
#include "vesk/vesk.h"
#include "views/document_views.h"

#include <string>

namespace vesk::objectmodel::commands {
namespace {

constexpr double kFlat = 1e-13;
constexpr double kFlatRatio = 100;

std::u16string Context(std::u16string_view key) {
    return ContextStore::GetInstance().GetValue(key);
}

bool IsVisible(void* object) {
    FEventParameter value{};
    FGetObjectAttribute(object, FVisibility, &value);
    return value.kind == F_EVENT_NONE || value.integer == 1;
}

// The view the event names, else the first view of the open document it names.
void* SpaceOfEvent(std::u16string_view typeName, std::u16string_view objectName) {
    if (void* space = FindSpace(objectName)) return space;
    const std::u16string netName =
        DocumentNetName({std::u16string(typeName), std::u16string(objectName)});
    if (!DocumentOfNet(netName)) return nullptr;
    void* net = FindByName(kNetType, netName);
    return net != nullptr ? GetFirstSpace(net) : nullptr;
}

} // namespace

void FitObjects(void* space, FObjectList* objects, Margin margin, bool guardFlat) {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    if (objects == nullptr || objects->count == 0 ||
        !FGetObjectsBoundingBox(space, objects, &xmin, &xmax, &ymin, &ymax))
        return;
    double w = xmax - xmin, h = ymax - ymin;
    if (guardFlat) {
        if (w < kFlat || h / w > kFlatRatio) w = h * 0.01;
        if (h < kFlat || w / h > kFlatRatio) h = w * 0.01;
    }
    const bool relative = margin.mode != kAbsoluteMargin;
    const double mx = relative ? margin.value * w : margin.value;
    const double my = relative ? margin.value * h : margin.value;
    FZoomIn(space, xmin - mx, xmax + mx, ymin - my, ymax + my, 0);
}

void FitSelectionOf(void* space) {
    if (space == nullptr) return;
    const OwnedList selected(FGetSelectedObjects(space, -1));
    FitObjects(space, selected.get(), FitMargin(), true);
}

void FitNetInto(void* net, void* space) {
    if (net == nullptr || space == nullptr) return;
    const OwnedList all(FGetObjectsInNetByType(net, -1));
    const OwnedList visible(FCreateList());
    for (void* object : Elements(all.get()))
        if (IsVisible(object)) FInsertObjectInList(object, visible.get(), 0);
    FitObjects(space, visible.get(), FitAllMargin(), false);
}

bool ContextViewEnabled() {
    return Session::GetInstance().IsOpen() && FindSpace(Context(u"CVG_ViewName")) != nullptr;
}

void FitCommand::Execute() {
    WaitCursor wait;
    FitSelectionOf(FindSpace(Context(u"CVG_ViewName")));
}

void FitCommand::ExecuteEvent(int, std::u16string_view typeName, std::u16string_view objectName,
                              std::u16string_view) {
    WaitCursor wait;
    FitSelectionOf(SpaceOfEvent(typeName, objectName));
}

bool FitCommand::IsEnabled() {
    if (!ContextViewEnabled()) return false;
    const OwnedList selected(FGetSelectedObjects(FindSpace(Context(u"CVG_ViewName")), -1));
    return selected && selected->count > 0;
}

void FitAllCommand::Execute() {
    WaitCursor wait;
    FitNetInto(FindByName(kNetType, Context(u"CVG_NetName")), FindSpace(Context(u"CVG_ViewName")));
}

void FitAllCommand::ExecuteEvent(int, std::u16string_view typeName, std::u16string_view objectName,
                                 std::u16string_view) {
    WaitCursor wait;
    void* space = SpaceOfEvent(typeName, objectName);
    FitNetInto(SpaceNet(space), space);
}

} // namespace vesk::objectmodel::commands
