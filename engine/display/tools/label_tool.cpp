// The label tool: drags a property label by its text box, with Shift along one axis only.
#include <cmath>
#include <vector>

#include "display/tools/drag_offset.h"
#include "display/tools/tool_conventions.h"
#include "display/tools/tools.h"
#include "store/object_state.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kLabelPart = 2031;

// A press on a label sets armed, the drag turns that into dragging, and the two are never set
// together. The remaining fields mean something only while one of them is set.
struct LabelGesture {
    int button = 0; // the button of the press the tool took, 0 when none
    bool armed = false;
    bool dragging = false;
    void* object = nullptr;
    void* property = nullptr;
    Point pressed;
    // Total shift since the press, already included in box.
    Point offset;
    std::vector<Point> box;
    GestureAnchor anchor;
    RubberBand band;
};
LabelGesture g_label;

void EndGesture() {
    // Object, property and box keep their old values, which nothing reads until a press arms the
    // tool again.
    g_label.armed = g_label.dragging = false;
    g_label.button = 0;
}

void Press(FEventBlock* block) {
    const FPickResult& pick = EventPick(block);
    // A press that misses a label leaves the tool unarmed but still holding the button, which the
    // matching release clears.
    if (pick.part != kLabelPart || pick.parent == nullptr || pick.ownerRecord == nullptr) return;
    double corners[8] = {};
    if (FGetLabelBoundingBox(block->space, pick.parent, pick.ownerRecord, corners) != 1) return;
    g_label.object = pick.parent;
    g_label.property = pick.ownerRecord;
    g_label.pressed = {block->x, block->y};
    g_label.offset = {0, 0};
    g_label.armed = true;
    g_label.anchor.Start(*block);
    // The first corner is repeated as a fifth point to close the outline.
    g_label.box = {{corners[0], corners[1]},
                   {corners[2], corners[3]},
                   {corners[4], corners[5]},
                   {corners[6], corners[7]},
                   {corners[0], corners[1]}};
    g_label.band.Draw(g_label.anchor.space, g_label.box);
}

void Follow(FEventBlock* block, int* dragWord) {
    if (!g_label.anchor.InSpace(*block) || (!g_label.armed && !g_label.dragging)) return;
    if (g_label.armed && block->x != g_label.pressed.x && block->y != g_label.pressed.y) {
        // Written once per drag, at the change from armed to dragging.
        if (dragWord != nullptr) *dragWord = kMoveLabelBit;
        g_label.armed = false;
        g_label.dragging = true;
    }
    const Point offset = DragOffset(*block, g_label.pressed);
    // The corners already carry the previous offset, so only the difference is added. Going from
    // offset (3, 0) to (5, 1) shifts each corner by (2, 1).
    for (Point& corner : g_label.box) {
        corner.x += offset.x - g_label.offset.x;
        corner.y += offset.y - g_label.offset.y;
    }
    g_label.offset = offset;
    g_label.band.Draw(g_label.anchor.space, g_label.box);
}

void Release() {
    // A click without a drag moves nothing, and the label's object may have been deleted since the
    // press. The offset counts from the press, so one relative move covers the whole drag.
    if (g_label.dragging && !IsObjectAbsent(g_label.object)) {
        FMoveLabel(g_label.object, g_label.property, g_label.offset.x, g_label.offset.y, FMoveMode,
                   F_RELATIVE, 0);
        FDisplayNet(nullptr, nullptr, 0);
    }
    EndGesture();
}

// Whether the tool takes the event at all.
bool Takes(const FEventBlock& block) {
    switch (block.kind) {
    case F_EVENT_MOUSE_MOVED:
        return g_label.anchor.Follows(block);
    case F_EVENT_BUTTON_PRESSED:
        // While one press is held, a second one is refused, so it cannot replace the label being
        // dragged.
        return g_label.button == 0 && block.space != nullptr &&
               block.button == ToolMouseButton(kMoveLabelBit);
    case F_EVENT_BUTTON_RELEASED:
        // Compared with the button that was pressed, not the current preference, so a preference
        // changed during the drag cannot leave the gesture open.
        return block.space != nullptr && block.button == g_label.button;
    default:
        // Other kinds go through so that an abort can reach the tool.
        return true;
    }
}

} // namespace

int MoveLabelTool(FEventBlock* block, void* datum) {
    if (block == nullptr) return 0;
    // Set before the filter, so even events the tool then ignores update the cursor.
    SetToolCursor(*block, kMoveLabelCursor);
    if (!Takes(*block)) return 0;
    ArgumentCheckingOff quiet;
    // The band comes off before any branch runs, and a branch that continues the gesture has to
    // draw it again.
    g_label.band.Erase();
    switch (block->kind) {
    case F_EVENT_BUTTON_PRESSED:
        g_label.button = block->button;
        g_label.anchor.heldBit = HeldBitOfButton(block->button);
        Press(block);
        break;
    case F_EVENT_MOUSE_MOVED:
        Follow(block, static_cast<int*>(datum));
        break;
    case F_EVENT_BUTTON_RELEASED:
        Release();
        break;
    default:
        // An abort needs no undo: the label itself moves only in Release, and the band is already
        // erased. Any other event during a gesture just restores the band.
        if (g_label.anchor.Aborts(*block))
            EndGesture();
        else if (g_label.armed || g_label.dragging)
            g_label.band.Draw(g_label.anchor.space, g_label.box);
        break;
    }
    return 0;
}

} // namespace vesk
