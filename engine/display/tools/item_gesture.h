// What the drawing-item tools share: the gesture state of a press / move / release machine, the
// events that reach it (presses, releases and double clicks of the tool's button in a space,
// moves with or without the held button), the rubber band erased at the start of each event and
// drawn again at its end, the abort, and the finished item put into a drawing.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "display/tools/tool_conventions.h"
#include "graph/geometry.h"
#include "vesk/types.h"

namespace vesk {

struct ItemGesture {
    enum Phase { kIdle, kStarted, kDrawing };

    Phase phase = kIdle;
    GestureAnchor anchor;
    RubberBand band;
    // The rubber band's points, drawn while the phase is kDrawing.
    std::vector<Point> feedback;

    // Takes the event in: false when the tool leaves it alone (another button, no space, a move
    // without the held button when moves need it, or an abort, which ends the gesture). Otherwise
    // the band is off the screen until Show.
    bool Begin(const FEventBlock& block, int bit, bool movesNeedButton);
    // A first press: the gesture runs in the event's space and window from now on, and the
    // selection there is dropped.
    void Start(const FEventBlock& block, int bit);
    // Draws the band again while the gesture shows one.
    void Show();
    // Back to idle, without a band.
    void End();
};

// The grid-snapped world point of the event.
Point EventPoint(const FEventBlock& block);

// The drawing-item tools' preference lists, in the order they are applied.
extern const int kLineItemCodes[3];
extern const int kFilledItemCodes[6];
extern const int kArcClosedItemCodes[6];
extern const int kMarkerItemCodes[3];

// Puts a finished item into the tool's FDrawing preference, or into a new drawing at the centre
// of the item's extent in the first net of the space; gives it the tool's preferences, adds the
// drawing to the selection and reports it. addItem makes the item with FAddDrawingItem
// (drawing, 1, ...).
void FinishDrawingItem(int bit, Record* space, const Box& extent, std::span<const int> codes,
                       const std::function<void(void* drawing)>& addItem);

} // namespace vesk
