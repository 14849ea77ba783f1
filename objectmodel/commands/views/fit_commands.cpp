#include "commands/views/fit_commands.h"

#include "commands/engine_view.h"
#include "commands/views/fit_box.h"
#include "session/context_store.h"
#include "session/session.h"
#include "vesk/vesk.h"
#include "vesk/vesk_private.h"
#include "views/document_views.h"

#include <optional>
#include <string>
#include <utility>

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

Area WithMargin(const Area& box, Margin margin, bool guardFlat) {
    double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
    if (guardFlat) {
        if (w < kFlat || h / w > kFlatRatio) w = h * 0.01;
        if (h < kFlat || w / h > kFlatRatio) h = w * 0.01;
    }
    const bool relative = margin.mode != kAbsoluteMargin;
    const double mx = relative ? margin.value * w : margin.value;
    const double my = relative ? margin.value * h : margin.value;
    return {box.xMin - mx, box.yMin - my, box.xMax + mx, box.yMax + my};
}

bool Holds(const Area& outer, const Area& inner) {
    return inner.xMin >= outer.xMin && inner.xMax <= outer.xMax && inner.yMin >= outer.yMin &&
           inner.yMax <= outer.yMax;
}

// Frames the box the measure gives, and once more when measured again at the new scale it
// outgrows the area: labels of a fixed size on the screen cover more of the world once zoomed
// out, and the zoom may build or rebuild graphics. A measure that reads graphics alone
// (`graphicsOnly`) gives the same box again when the zoom changed no graphic.
template <class Measure>
void FitTo(void* space, Measure measure, Margin margin, bool guardFlat, bool graphicsOnly) {
    const std::optional<Area> box = measure();
    if (!box) return;
    const Area area = WithMargin(*box, margin, guardFlat);
    const unsigned long long stamp = FGetGraphicsStamp();
    FZoomIn(space, area.xMin, area.xMax, area.yMin, area.yMax, 0);
    if (graphicsOnly && FGetGraphicsStamp() == stamp) return;
    const std::optional<Area> again = measure();
    if (!again || Holds(area, *again)) return;
    const Area wider = WithMargin(*again, margin, guardFlat);
    FZoomIn(space, wider.xMin, wider.xMax, wider.yMin, wider.yMax, 0);
}

} // namespace

void FitObjects(void* space, FObjectList* objects, Margin margin, bool guardFlat) {
    const auto measure = [&] { return FitBox(space, objects); };
    FitTo(space, measure, margin, guardFlat, false);
}

void FitSelectionOf(void* space) {
    if (space == nullptr) return;
    const OwnedList selected(FGetSelectedObjects(space, -1));
    FitObjects(space, selected.get(), FitMargin(), true);
}

void FitNetInto(void* net, void* space) {
    if (net == nullptr || space == nullptr) return;
    // Without labels to measure, the engine finds the box in one walk of the net, no list made.
    if (!AnyLabelShows()) {
        const auto measure = [&] { return NetBox(net, space); };
        FitTo(space, measure, FitAllMargin(), false, true);
        return;
    }
    OwnedList objects(FGetObjectsInNetByType(net, -1));
    // Most nets hide nothing: their list is fitted as it comes, not copied object by object.
    const FListCell* cell = objects != nullptr ? objects->first : nullptr;
    while (cell != nullptr && IsVisible(cell->value))
        cell = cell->next;
    if (cell != nullptr) {
        OwnedList visible(FCreateList());
        for (void* object : Elements(objects.get()))
            if (IsVisible(object)) FInsertObjectInList(object, visible.get(), 0);
        objects = std::move(visible);
    }
    FitObjects(space, objects.get(), FitAllMargin(), false);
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
