// What a legend window answers: a press highlights the row under it and reports it to the owner
// space, a release and a double click are reported too, a move or resize redraws.
#include "attributes/legends/legend_entries.h"
#include "display/devices/window/window_device.h"
#include "display/legend/legend_window.h"
#include "graph/object_record.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kPressed = 16385;
constexpr int kReleased = 16386;
constexpr int kDoubleClicked = 16387;
// Rows are created with the number 999, so a drawing that carries 1 is one a press has marked;
// HighlightedRow relies on that.
constexpr int kHighlightedNumber = 1;

// One pointer serves all legend windows, so a press in one legend also takes away the highlight
// left in another. It can outlive its row, which is why a press reads it back through
// HighlightedRow.
void* highlighted = nullptr;

// The highlighted row while it is still a row drawing of a legend net: a net cleared or deleted
// behind the legend's back takes its rows with it.
void* HighlightedRow() {
    // The type is tested first because the pointer may no longer lead to a drawing; only then is
    // its common record read.
    if (!IsRecordOfType(T_HABILLAGE, highlighted)) return nullptr;
    const Record* common = GetObjectCommonRecord(static_cast<Record*>(highlighted));
    if (common == nullptr || RecGetInt(common, A_OBJAPP_NUM) != kHighlightedNumber ||
        !IsLegendNet(RecGetOwner(R_RESEAU_OBJAPP, common)))
        return nullptr;
    return highlighted;
}

void SetParameter(FEventParameter& p, int kind) {
    p = FEventParameter{};
    p.kind = kind;
}

// The owner gets x, y and the button, then what the row carries: its group, its property and the
// index of its filter value. A release passes no row and so sends 3 parameters; a row with all
// three data sends 6, which is the size of params.
void SendLegendEvent(const FEventBlock* block, void* row, int action) {
    Record* legendSpace = static_cast<Record*>(block->space);
    Record* owner = GetLegendOwnerSpace(legendSpace);
    if (owner == nullptr) return;
    int x = block->pixelX, y = block->pixelY;
    // The point was measured in the legend space, while the event is sent to the owner, so it is
    // converted first.
    MapWindowPointBetweenSpaces(legendSpace, owner, &x, &y);
    FEventParameter params[6];
    int count = 0;
    for (int v : {x, y, block->button}) {
        SetParameter(params[count], F_EVENT_INT);
        params[count++].integer = v;
    }
    if (row != nullptr) {
        FEventParameter datum{};
        FGetUserData(row, u"GROUP", &datum);
        SetParameter(params[count], F_EVENT_OBJECT);
        params[count++].object = datum.kind == F_EVENT_POINTER ? datum.pointer : nullptr;
        // Each datum is looked up only when the one before it was a pointer, so a parameter's
        // position tells what it is.
        if (datum.kind == F_EVENT_POINTER) {
            FGetUserData(row, u"PROPERTY", &datum);
            if (datum.kind == F_EVENT_POINTER) {
                SetParameter(params[count], F_EVENT_OBJECT);
                params[count++].object = datum.pointer;
                FGetUserData(row, u"FILTER", &datum);
                if (datum.kind == F_EVENT_POINTER) {
                    SetParameter(params[count], F_EVENT_INT);
                    params[count++].integer =
                        GetFilterValueIndex(static_cast<const Record*>(datum.pointer));
                }
            }
        }
    }
    FSendEvent(owner, action, count, params);
}

// The object under the block's point, stored in the block; null when none.
void* Pick(FEventBlock* block) {
    FPickResult pick{};
    const int found = FGetObjectAtPoint(block->space, block->x, block->y, &pick);
    // This is set whether or not an object was found; only the returned pointer tells a hit from a
    // miss.
    block->picked = 1;
    block->pick = pick;
    return found != 0 ? pick.object : nullptr;
}

void RedrawWindowSpace(int window) {
    if (void* space = FGetSpaceAssociatedWithWindow(window)) FRedrawSpace(space);
}

} // namespace

void ForgetHighlightedRow() {
    highlighted = nullptr;
}

int HandleLegendWindowEvent(FEventBlock* block, void*) {
    if (block == nullptr) return 0;
    switch (block->kind) {
    case F_EVENT_BUTTON_PRESSED: {
        // The old highlight comes off before the new pick overwrites the only pointer to it.
        if (void* row = HighlightedRow())
            for (int code : {FTextColor, FFillColor, FLineColor, FObjectNumber})
                FUnsetObjectAttribute(row, code, nullptr);
        highlighted = nullptr;
        // Nothing can be picked without a space, but a highlight may just have been removed, so
        // the window is still redrawn.
        if (block->space == nullptr) {
            RedrawWindowSpace(block->window);
            return 0;
        }
        highlighted = Pick(block);
        if (highlighted != nullptr) {
            FSetObjectAttribute(highlighted, FObjectNumber, kHighlightedNumber);
            FSetObjectAttribute(highlighted, FTextColor, 255);
            FSetObjectAttribute(highlighted, FLineColor, 255);
            FSetObjectAttribute(highlighted, FFillColor, 11);
            SendLegendEvent(block, highlighted, kPressed);
        }
        FRedrawSpace(block->space);
        return 0;
    }
    case F_EVENT_BUTTON_RELEASED:
        if (block->space != nullptr) SendLegendEvent(block, nullptr, kReleased);
        return 0;
    case F_EVENT_DOUBLE_CLICKED:
        // A double click leaves the highlight as it is and is reported only when it hits
        // something.
        if (block->space != nullptr)
            if (void* row = Pick(block)) SendLegendEvent(block, row, kDoubleClicked);
        return 0;
    case F_EVENT_MOVED_OR_SIZED:
        if (block->rectangle[2] != -1 && block->window > 0) RedrawWindowSpace(block->window);
        return 0;
    default:
        return 0;
    }
}

} // namespace vesk
