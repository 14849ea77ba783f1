// Which space an event belongs to and where in its world, and the space last located, kept
// while the window holds the mouse capture.
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display/interaction/window_events.h"
#include "display/spaces/projection.h"
#include "graph/graphic_status_chain.h"
#include "store/engine_window.h"
#include "store/event.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// The last located space and the window it was located in; the space is checked against the
// registry before use, so a deleted one is never read.
Record* g_last_space = nullptr;
int g_last_window = -1;

// The window record of the window's displayed space whose backing holds the pixel (bounds
// inclusive), or null.
Record* BackingAt(int number, int x, int y) {
    const WindowEntry* w = FindWindowEntry(number);
    if (w == nullptr) return nullptr;
    for (int index : w->backings) {
        const BackingEntry* b = FindBackingEntry(index);
        if (b == nullptr || b->numfen == nullptr) continue;
        const Backing& k = b->backing;
        if (x >= k.x && x <= k.x + k.width && y >= k.y && y <= k.y + k.height)
            return static_cast<Record*>(const_cast<void*>(b->numfen));
    }
    return nullptr;
}

// Whether the space is still shown in the window.
bool IsDisplayedIn(Record* space, int number) {
    if (!IsRecordOfType(T_ESPACE, space)) return false;
    bool shown = false;
    ForEachMember(R_ESPACE_NUMFEN, space, [&](Record* numfen) {
        shown = shown ||
                (RecGetInt(numfen, A_NUMFEN_NUM) == number && GetWindowBacking(numfen) != nullptr);
    });
    return shown;
}

// The space whose first window has that number.
Record* SpaceOfFirstWindow(int number) {
    if (number < 0) return nullptr;
    Record* head = RecTypeHead(T_ESPACE);
    for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != head;
         s = RecNextOfType(T_ESPACE, s)) {
        Record* first = FirstMemberOrNull(R_ESPACE_NUMFEN, s);
        if (first != nullptr && RecGetInt(first, A_NUMFEN_NUM) == number) return s;
    }
    return nullptr;
}

void WorldPoint(FEventBlock* block, Record* space, int x, int y) {
    double point[2] = {static_cast<double>(x), static_cast<double>(y)};
    if (ConvertSpaceCoordinates(space, point, kPixelToPoint)) {
        block->x = point[0];
        block->y = point[1];
    }
}

} // namespace

void LocateEventInSpace(FEventBlock* block, win::Hwnd hwnd, bool capture, int pixelX, int pixelY) {
    block->space = nullptr;
    block->x = block->y = 0;
    if (block->kind == F_EVENT_ENGINE_ACTION) {
        Record* event = FindEventBySerial(block->serial);
        Record* owner = event != nullptr ? RecGetOwner(R_ESPACE_EVENEMENT, event) : nullptr;
        block->window = GetEngineWindowNumber(hwnd);
        if (owner == nullptr) return;
        if (owner->tag == T_RESEAU) {
            block->net = owner;
            return;
        }
        block->space = owner;
        const Record* first = FirstMemberOrNull(R_ESPACE_NUMFEN, owner);
        block->window = first != nullptr ? RecGetInt(first, A_NUMFEN_NUM) : -1;
        return;
    }
    const int number = GetEngineWindowNumber(hwnd);
    block->window = number;
    Record* space = nullptr;
    if (block->kind == F_EVENT_TIMER) {
        space = SpaceOfFirstWindow(number);
    } else if (number >= 0) {
        if (Record* numfen = BackingAt(number, pixelX, pixelY))
            space = RecGetOwner(R_ESPACE_NUMFEN, numfen);
        if (space == nullptr && capture && g_last_window == number &&
            IsDisplayedIn(g_last_space, number))
            space = g_last_space;
    }
    if (space == nullptr) return;
    block->space = space;
    WorldPoint(block, space, pixelX, pixelY);
    g_last_space = space;
    g_last_window = number;
}

void ForgetLastLocatedSpace() {
    g_last_space = nullptr;
    g_last_window = -1;
}

} // namespace vesk
