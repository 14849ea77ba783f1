// The node and drawing-object tools: a press of the tool's button creates the object at the
// pressed point in the space's first net, gives it the tool's group or look, and selects it.
#include "display/tools/creation_preferences.h"
#include "display/tools/tool_conventions.h"
#include "display/tools/tools.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kObjectCreated = 8199;

struct ObjectKind {
    int bit;
    void* (*create)(double x, double y);
    void* const* defaultGroup;
};

void* NewNode(double x, double y) {
    return FCreateNode(x, y, 0);
}
void* NewDrawing(double x, double y) {
    return FCreateDrawing(x, y, 0);
}

const ObjectKind kNode{kCreateNodeBit, &NewNode, &FDefaultNodeGroup};
const ObjectKind kDrawing{kCreateDrawingBit, &NewDrawing, &FDefaultDrawingGroup};

int CreateAtPress(FEventBlock* block, const ObjectKind& kind) {
    if (block == nullptr || block->kind != F_EVENT_BUTTON_PRESSED || block->space == nullptr ||
        block->button != ToolMouseButton(kind.bit))
        return 0;
    Record* net = ToolTargetNet(block->space);
    if (net == nullptr) return 0;
    void* object = kind.create(block->x, block->y);
    if (object != nullptr) {
        // A group of the tool's own gives the look; the kind's default group is no choice.
        void* group = ToolPreferenceObject(kind.bit, FGroup);
        if (group != nullptr && group != *kind.defaultGroup)
            FInsertObjectInGroup(group, object);
        else
            ApplyObjectPreferences(kind.bit, object, kObjectPreferenceCodes);
    }
    FUnselectAll(block->space);
    if (object != nullptr) {
        FSelectObject(object, block->space);
        const FEventParameter created[] = {ObjectParameter(object)};
        PostToolAction(block->space, kObjectCreated, created);
    }
    FDisplayNet(net, nullptr, 0);
    return 0;
}

} // namespace

int CreateNodeTool(FEventBlock* block, void* /*datum*/) {
    return CreateAtPress(block, kNode);
}

int CreateDrawingTool(FEventBlock* block, void* /*datum*/) {
    return CreateAtPress(block, kDrawing);
}

} // namespace vesk
