/*
 * Runs the part of a mouse gesture that ends in a drawing item, from the first press to the
 * finished item. Begin filters each event and takes the band off the screen, the caller then
 * updates phase and feedback, and Show puts the band back, so every accepted event needs both
 * calls. FinishDrawingItem reads none of the gesture's state: the space, extent and preference
 * codes are passed in.
 */
#include "display/tools/item_gesture.h"

#include "display/tools/creation_preferences.h"
#include "store/registry.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kItemAdded = 8200;
constexpr int kFirstItem = 1;

} // namespace

// Abort kinds are tested first and yield false even when they end the gesture, so the caller never
// handles them. Releases and double clicks pass the same space and button test as presses.
bool ItemGesture::Begin(const FEventBlock& block, int bit, bool movesNeedButton) {
    if ((block.kind & kToolAbortKinds) != 0) {
        if (phase != kIdle && anchor.Aborts(block)) End();
        return false;
    }
    if (block.kind == F_EVENT_MOUSE_MOVED) {
        if (movesNeedButton && !anchor.Follows(block)) return false;
    } else if (block.space == nullptr || block.button != ToolMouseButton(bit)) {
        return false;
    }
    band.Erase();
    return true;
}

void ItemGesture::Start(const FEventBlock& block, int bit) {
    phase = kStarted;
    anchor.Start(block);
    anchor.heldBit = HeldBitOfButton(ToolMouseButton(bit));
    FUnselectAll(block.space);
    FDisplayNet(nullptr, nullptr, 0);
}

void ItemGesture::Show() {
    // The space is looked up again because it can be destroyed between two events, and a band
    // needs two points to form a segment.
    if (phase == kDrawing && feedback.size() >= 2 && IsRecordOfType(T_ESPACE, anchor.space))
        band.Draw(anchor.space, feedback);
}

void ItemGesture::End() {
    band.Erase();
    phase = kIdle;
    feedback.clear();
}

Point EventPoint(const FEventBlock& block) {
    return SnapToGrid(Point{block.x, block.y});
}

const int kLineItemCodes[3] = {FLineColor, FLineStyle, FLineWidth};
const int kFilledItemCodes[6] = {FFillColor, FFillStyle, FHatchIndex,
                                 FLineColor, FLineStyle, FLineWidth};
const int kArcClosedItemCodes[6] = {FLineColor, FLineStyle, FLineWidth,
                                    FFillColor, FFillStyle, FHatchIndex};
const int kMarkerItemCodes[3] = {FMarkerColor, FMarkerStyle, FMarkerSize};

void FinishDrawingItem(int bit, Record* space, const Box& extent, std::span<const int> codes,
                       const std::function<void(void* drawing)>& addItem) {
    if (!IsRecordOfType(T_ESPACE, space)) return;
    void* target = ToolPreferenceObject(bit, FDrawing);
    void* net = nullptr;
    if (target != nullptr) {
        net = FGetObjectNet(target);
    } else {
        net = ToolTargetNet(space);
    }
    if (net == nullptr) return;
    // FCreateDrawing is given no net, so the chosen one has to be current before the call.
    if (FGetCurrentNet() != net) FSetCurrentNet(net);
    // An extent of x 10 to 30 and y 0 to 8 puts the new drawing at (20, 4).
    void* drawing = target != nullptr ? target
                                      : FCreateDrawing((extent.xmin + extent.xmax) / 2,
                                                       (extent.ymin + extent.ymax) / 2, 0);
    if (drawing != nullptr) {
        addItem(drawing);
        // Preferences go to item 1, so they must follow addItem, which creates it.
        ApplyItemPreferences(bit, drawing, kFirstItem, codes);
        FSelectObject(drawing, space);
        const FEventParameter added[] = {ObjectParameter(drawing), IntParameter(kFirstItem)};
        PostToolAction(space, kItemAdded, added);
    }
    FDisplayNet(net, nullptr, 0);
}

} // namespace vesk
