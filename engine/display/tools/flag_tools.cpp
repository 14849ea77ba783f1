// The flag tools: a press of the tool's button hangs a flag of the tool's flag model on the
// object under the point (any object, a node only or a link only), unless it already carries
// one of that model, and selects it.
#include "display/tools/creation_preferences.h"
#include "display/tools/tool_conventions.h"
#include "display/tools/tool_preferences.h"
#include "display/tools/tools.h"
#include "graph/query/object_list.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kObjectCreated = 8199;
constexpr int kShortestPole = 2075;
constexpr int kPoleObjectEnd = 2043;
constexpr int kObjectX = 1168;
constexpr int kObjectY = 1169;

bool PassesFilter(int variant, const FPickResult& pick) {
    switch (variant) {
    case kCreateNodeFlagBit:
        return pick.object != nullptr && pick.type == F_NODE_TYPE;
    case kCreateLinkFlagBit:
        return pick.object != nullptr && pick.type == F_LINK_TYPE;
    default:
        return pick.object != nullptr;
    }
}

bool CarriesFlagOfModel(void* object, void* model) {
    FObjectList* flags = FGetObjectFlags(object);
    bool found = false;
    for (ResultCell* c = FirstCell(flags); c != nullptr && !found; c = c->next)
        found = FGetFlagModel(c->value) == model;
    FDeleteList(flags);
    return found;
}

double ObjectCoordinate(void* object, int code) {
    FEventParameter v{};
    FGetObjectAttribute(object, code, &v);
    return v.kind == F_EVENT_INT ? v.integer : v.real;
}

// With both shift preferences, the flag goes that far from where its pole meets a link, or from
// the position of any other object.
void PlaceDefaultFlag(int variant, void* space, void* object, int type, void* flag) {
    FEventParameter dx{}, dy{};
    if (!FindToolPreference(variant, FXShift, &dx) || !FindToolPreference(variant, FYShift, &dy) ||
        dx.kind != F_EVENT_DOUBLE || dy.kind != F_EVENT_DOUBLE)
        return;
    double at[2] = {0, 0};
    if (type == F_LINK_TYPE) {
        if (FGetPoleEndpointXY(space, FGetObjectPole(FDefaultFlagModel, object), kPoleObjectEnd,
                               at) == 0)
            return;
    } else {
        at[0] = ObjectCoordinate(object, kObjectX);
        at[1] = ObjectCoordinate(object, kObjectY);
    }
    FMoveFlag(flag, at[0] + dx.real, at[1] + dy.real, FMoveMode, F_ABSOLUTE, 0);
}

int RunFlagTool(FEventBlock* block, int variant) {
    if (block == nullptr || block->kind != F_EVENT_BUTTON_PRESSED || block->space == nullptr ||
        block->button != ToolMouseButton(variant))
        return 0;
    const FPickResult pick = EventPick(block);
    void* space = block->space;
    FUnselectAll(space);
    void* model = ToolPreferenceObject(variant, FFlagModel);
    if (model == nullptr) model = FDefaultFlagModel;
    if (PassesFilter(variant, pick) && !CarriesFlagOfModel(pick.object, model)) {
        void* net = FGetObjectNet(pick.object);
        if (net != nullptr && FGetCurrentNet() != net) FSetCurrentNet(net);
        FCreateFlag(model, kShortestPole, pick.object, 0);
        void* flag = FGetObjectFlag(pick.object, model);
        // A flag of another model takes its whole look from its model.
        if (flag != nullptr && model == FDefaultFlagModel) {
            PlaceDefaultFlag(variant, space, pick.object, pick.type, flag);
            ApplyObjectPreferences(variant, flag, kObjectPreferenceCodes);
        }
        if (flag != nullptr) {
            FSelectObject(flag, space);
            const FEventParameter created[] = {ObjectParameter(flag)};
            PostToolAction(space, kObjectCreated, created);
        }
    }
    FDisplayNet(nullptr, nullptr, 0);
    return 0;
}

} // namespace

int CreateFlagTool(FEventBlock* block, void* /*datum*/) {
    return RunFlagTool(block, kCreateFlagBit);
}

int CreateNodeFlagTool(FEventBlock* block, void* /*datum*/) {
    return RunFlagTool(block, kCreateNodeFlagBit);
}

int CreateLinkFlagTool(FEventBlock* block, void* /*datum*/) {
    return RunFlagTool(block, kCreateLinkFlagBit);
}

} // namespace vesk
