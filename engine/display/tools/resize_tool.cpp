// The resize tool: dragging a corner handle of the one selected node, flag or drawing grows or
// shrinks it about its centre, its proportions kept, through its XY scaling.
#include <cmath>

#include "display/tools/tool_conventions.h"
#include "display/tools/tools.h"
#include "store/object_state.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The code holds the bit 8192 (8198 = 8192 + 6), the bit PostToolAction looks for in the event
// mask before it sends anything.
constexpr int kObjectResized = 8198;
// Corner handles: tens 1 left, 3 right; units 2 top, 4 bottom.
constexpr int kTopLeft = 12, kBottomLeft = 14, kTopRight = 32, kBottomRight = 34;

// State kept between events. A valid press sets armed, the first diagonal move trades it for
// dragging, and a release or an abort clears both. The box is the one measured at the press, so
// each move is computed afresh from it and rounding does not build up.
struct ResizeGesture {
    bool armed = false;
    bool dragging = false;
    void* object = nullptr;
    int handle = 0;
    Point pressed;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    double aspect = 1; // height / width
    // Growth on each side in world units, negative when shrinking. The width therefore changes by
    // twice ex and the height by twice ey.
    double ex = 0, ey = 0;
    GestureAnchor anchor;
    RubberBand band;
};
ResizeGesture g_resize;

bool IsCorner(int handle) {
    return handle == kTopLeft || handle == kBottomLeft || handle == kTopRight ||
           handle == kBottomRight;
}

// The space's one selected object when it is a node, flag or drawing that may be resized.
void* ResizableSelection(void* space) {
    FObjectList* selection = FGetSelectedObjects(space, -1);
    void* object =
        selection != nullptr && selection->count == 1 ? selection->first->value : nullptr;
    // The object's pointer has been read out by now, so the list can go before any of the early
    // returns below.
    FDeleteList(selection);
    if (object == nullptr) return nullptr;
    const int type = FGetObjectType(object);
    if (type != F_NODE_TYPE && type != F_FLAG_TYPE && type != F_DRAWING_TYPE) return nullptr;
    FEventParameter v{};
    if (FGetObjectCurrentAttribute(object, FResizing, &v) != 1 || v.integer != 1) return nullptr;
    return object;
}

void Press(FEventBlock* block) {
    void* object = ResizableSelection(block->space);
    const FPickResult& pick = EventPick(block);
    // The pick must be the selected object itself, caught by a corner. Any other press arms
    // nothing, and the moves that follow it fall through Follow.
    if (object == nullptr || pick.object != object || !IsCorner(pick.handle)) return;
    FObjectList* one = FCreateList();
    FInsertObjectInList(object, one, 0);
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    const int found = FGetObjectsBoundingBox(block->space, one, &xmin, &xmax, &ymin, &ymax);
    FDeleteList(one);
    // A box without width or height has no proportions to keep.
    if (found != 1 || !(xmax > xmin) || !(ymax > ymin)) return;
    g_resize.armed = true;
    g_resize.object = object;
    g_resize.handle = pick.handle;
    g_resize.pressed = {block->x, block->y};
    g_resize.xmin = xmin;
    g_resize.xmax = xmax;
    g_resize.ymin = ymin;
    g_resize.ymax = ymax;
    g_resize.aspect = (ymax - ymin) / (xmax - xmin);
    g_resize.anchor.Start(*block);
}

void Follow(FEventBlock* block, int* dragWord) {
    // Over another space the drag pauses: the band is already erased, and ex and ey keep their
    // last values.
    if (!g_resize.anchor.InSpace(*block)) return;
    // Both coordinates must differ from the press to start, so a purely horizontal or vertical
    // first move does nothing. Once dragging, such moves count too, as long as the object stays
    // selected.
    const bool starts =
        g_resize.armed && block->x != g_resize.pressed.x && block->y != g_resize.pressed.y;
    const bool continues =
        g_resize.dragging && FIsSelected(g_resize.anchor.space, g_resize.object) != 0;
    if (!starts && !continues) return;
    const double dx = block->x - g_resize.pressed.x, dy = block->y - g_resize.pressed.y;
    // Turns the pointer's travel into outward growth for the corner held. With handle 12, dx = -3
    // and dy = 2 give ex = 3 and ey = 2.
    double ex = g_resize.handle / 10 == 1 ? -dx : dx;
    double ey = g_resize.handle % 10 == 2 ? dy : -dy;
    // The axis asking for the larger size wins and the other follows from the aspect. With aspect
    // 0.5, ex = 3 and ey = 2: 1.5 <= 2, so ex becomes 4 and ey stays 2.
    if (ex * g_resize.aspect <= ey)
        ex = ey / g_resize.aspect;
    else
        ey = ex * g_resize.aspect;
    g_resize.ex = ex;
    g_resize.ey = ey;
    g_resize.band.Draw(g_resize.anchor.space, BoxOutline({g_resize.xmin - ex, g_resize.ymin - ey},
                                                         {g_resize.xmax + ex, g_resize.ymax + ey}));
    if (!g_resize.dragging) {
        // The selection tools share this word: finding it set at the release, they leave the
        // selection alone.
        if (dragWord != nullptr) *dragWord = kResizeObjectBit;
        g_resize.armed = false;
        g_resize.dragging = true;
    }
}

void Release() {
    // The object may have been deleted during the drag, so it is checked before its attributes are
    // touched.
    if (!g_resize.dragging || IsObjectAbsent(g_resize.object)) return;
    FEventParameter own{};
    const double s =
        FGetObjectAttribute(g_resize.object, FXYScaling, &own) == 1 && own.kind == F_EVENT_DOUBLE
            ? own.real
            : 1.0;
    const double w = g_resize.xmax - g_resize.xmin;
    // Scales by new width over old: with s = 2, w = 100 and ex = 25 the result is 2 * 150 / 100 =
    // 3. Dragging past the centre makes the width negative, and the absolute value keeps the
    // scaling from going below zero.
    FSetObjectAttribute(g_resize.object, FXYScaling, std::abs(s * (w + 2 * g_resize.ex) / w));
    const FEventParameter resized = ObjectParameter(g_resize.object);
    PostToolAction(g_resize.anchor.space, kObjectResized, {&resized, 1});
    FDisplayNet(nullptr, nullptr, 0);
}

} // namespace

int ResizeObjectTool(FEventBlock* block, void* datum) {
    if (block == nullptr) return 0;
    const int kind = block->kind;
    if (kind == F_EVENT_MOUSE_MOVED && !g_resize.anchor.Follows(*block)) return 0;
    if ((kind == F_EVENT_BUTTON_PRESSED || kind == F_EVENT_BUTTON_RELEASED) &&
        (block->space == nullptr || block->button != ToolMouseButton(kResizeObjectBit)))
        return 0;
    ArgumentCheckingOff quiet;
    // Comes before every branch, so that an abort or a release leaves no outline behind and
    // Release redraws without it.
    g_resize.band.Erase();
    if (g_resize.anchor.Aborts(*block)) {
        g_resize.armed = g_resize.dragging = false;
        return 0;
    }
    switch (kind) {
    case F_EVENT_BUTTON_PRESSED:
        // Set even when Press arms nothing, since Follows tests the moves against this button's
        // bit.
        g_resize.anchor.heldBit = HeldBitOfButton(block->button);
        Press(block);
        break;
    case F_EVENT_MOUSE_MOVED:
        Follow(block, static_cast<int*>(datum));
        break;
    case F_EVENT_BUTTON_RELEASED:
        Release();
        // Cleared only after Release, which reads dragging to know whether there is a size to
        // apply.
        g_resize.armed = g_resize.dragging = false;
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vesk
