#include "commands/views/fit_box.h"

#include "vesk/vesk.h"
#include "vesk/vesk_private.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace vesk::objectmodel::commands {
namespace {

constexpr int kLabelsDisabled = 0;

// Whether the property's labels show anything, asked once per property.
class LabelledProperties {
  public:
    bool Shows(void* property) {
        auto [at, added] = shows_.try_emplace(property, false);
        if (added) {
            FEventParameter mode{};
            at->second = FGetPropertyAttribute(property, FLabelDisplayMode, &mode) != 0 &&
                         mode.kind == F_EVENT_INT && mode.integer != kLabelsDisabled;
        }
        return at->second;
    }

    // Whether any property shows labels: when none does, no object has a label to measure.
    bool AnyShows() {
        const OwnedList properties(FGetObjectsByType(F_PROPERTY_TYPE));
        for (void* property : Elements(properties.get()))
            if (Shows(property)) return true;
        return false;
    }

  private:
    std::unordered_map<void*, bool> shows_;
};

// Widens the area by the label's four corners; an empty text has no extent and adds nothing.
void AddLabel(Area& area, const std::array<double, 8>& corners) {
    double xMin = corners[0], xMax = corners[0], yMin = corners[1], yMax = corners[1];
    for (std::size_t i = 2; i < corners.size(); i += 2) {
        xMin = std::min(xMin, corners[i]), xMax = std::max(xMax, corners[i]);
        yMin = std::min(yMin, corners[i + 1]), yMax = std::max(yMax, corners[i + 1]);
    }
    if (xMax <= xMin || yMax <= yMin) return;
    area.xMin = std::min(area.xMin, xMin), area.xMax = std::max(area.xMax, xMax);
    area.yMin = std::min(area.yMin, yMin), area.yMax = std::max(area.yMax, yMax);
}

} // namespace

std::optional<Area> FitBox(void* space, FObjectList* objects) {
    Area area;
    if (objects == nullptr || objects->count == 0 ||
        !FGetObjectsBoundingBox(space, objects, &area.xMin, &area.xMax, &area.yMin, &area.yMax))
        return std::nullopt;
    // The engine's box holds the graphics alone; a label may reach well past its object.
    LabelledProperties labelled;
    if (!labelled.AnyShows()) return area;
    for (void* object : Elements(objects)) {
        const OwnedList properties(FGetObjectProperties(object));
        for (void* property : Elements(properties.get())) {
            std::array<double, 8> corners{};
            if (labelled.Shows(property) &&
                FGetLabelBoundingBox(space, object, property, corners.data()) != 0)
                AddLabel(area, corners);
        }
    }
    return area;
}

bool AnyLabelShows() {
    return LabelledProperties().AnyShows();
}

std::optional<Area> NetBox(void* net, void* space) {
    Area area;
    if (!FGetNetBoundingBox(net, space, &area.xMin, &area.xMax, &area.yMin, &area.yMax))
        return std::nullopt;
    return area;
}

} // namespace vesk::objectmodel::commands
