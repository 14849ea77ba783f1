// The selection tools: by click, by click or zone (Shift adds and toggles), and zone tracking.
// One worker serves the three; when several are installed they share one gesture, the first
// taking the press and the others joining it.
#include "display/interaction/window_events.h"
#include "display/tools/tool_conventions.h"
#include "display/tools/tools.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/registry.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The variants are separate bits, so that activeVariants can hold several at once.
constexpr int kByClick = 1;
constexpr int kByClickOrZone = 2;
constexpr int kTrackZone = 4;

constexpr int kSelectionChanged = 8196;
constexpr int kZoneTracked = 8195;
constexpr int kAllTypes = -1;
constexpr int kNetType = 2005;

// The single gesture shared by the three tools. activeButton is non-zero from the press taken
// until the last participating variant has handled the release.
struct SelectionGesture {
    GestureAnchor anchor;
    int activeButton = 0;
    int activeVariants = 0;
    bool zoneStarted = false;
    // Set by the first move that draws the zone, so a press and release without a drag stays a
    // click.
    bool zoneDragging = false;
    // Tells the release that its press already did the work.
    bool changedOnPress = false;
    // World points in the order they were dragged, sorted only when the zone is completed.
    Point corner, opposite;
    RubberBand zone;
};
SelectionGesture g_selection;

int BitOfVariant(int variant) {
    return variant; // the variants are the tools' own bits
}

// Which variant draws the zone's box: zone tracking alone, else the click-or-zone tool.
bool DrawsZone(int variant) {
    // With activeVariants 6 the click-or-zone tool draws and tracking does not; with 4 tracking
    // draws. One tool thus handles the shared band for each move.
    const SelectionGesture& g = g_selection;
    if (variant == kByClickOrZone) return true;
    return variant == kTrackZone && (g.activeVariants & kByClickOrZone) == 0;
}

// What the gesture changed: the objects unselected, then those selected.
struct Changes {
    // Both lists stay null until something is added. They belong to this struct, which has no
    // destructor, so a path that fills them has to end in Report.
    FObjectList* unselected = nullptr;
    FObjectList* selected = nullptr;

    bool Any() const {
        // A list can exist and be empty, for instance when the kept object was the only one
        // selected, so the counts are tested as well as the pointers.
        return (unselected != nullptr && unselected->count > 0) ||
               (selected != nullptr && selected->count > 0);
    }
    // Unselects everything selected in the space; those become the unselected list, less the
    // object kept (which stays selected).
    void UnselectAllBut(void* space, void* kept) {
        FObjectList* all = FGetSelectedObjects(space, kAllTypes);
        if (all == nullptr) return;
        // Taken out before the unselect call, so the kept object never loses its selection and is
        // not reported.
        if (kept != nullptr) FRemoveObjectFromList(kept, all);
        if (all->count > 0) FUnselectObject(all, nullptr);
        // Handed over even when empty, so that Report frees it.
        Adopt(&unselected, all);
    }
    void Unselect(void* object) {
        FUnselectObject(object, nullptr);
        Add(&unselected, object, 1);
    }
    void Select(void* object) {
        FSelectObject(object, nullptr);
        Add(&selected, object, 0);
    }
    // Posts the change, frees the lists and shows the new marks.
    void Report(void* space) {
        if (Any()) {
            // The parameters point to the lists themselves, which is why the lists are freed only
            // after the event has been sent.
            const FEventParameter params[] = {ListParameter(unselected), ListParameter(selected)};
            PostToolAction(space, kSelectionChanged, params);
            FDisplayNet(nullptr, nullptr, 0);
        }
        if (unselected != nullptr) FDeleteList(unselected);
        if (selected != nullptr) FDeleteList(selected);
        // Without this reset a second Report would free the same lists again.
        unselected = selected = nullptr;
    }

  private:
    static void Add(FObjectList** list, void* object, int position) {
        if (*list == nullptr) *list = FCreateList();
        FInsertObjectInList(object, *list, position);
    }
    // Takes over the second list in both cases: it either becomes the target or has its objects
    // copied across and is then freed.
    static void Adopt(FObjectList** list, FObjectList* more) {
        if (*list == nullptr) {
            *list = more;
            return;
        }
        for (ResultCell* c = FirstCell(more); c != nullptr; c = c->next)
            FInsertObjectInList(c->value, *list, 0);
        FDeleteList(more);
    }
};

bool InList(FObjectList* list, void* object) {
    for (ResultCell* c = FirstCell(list); c != nullptr; c = c->next)
        if (c->value == object) return true;
    return false;
}

bool IsSelectableNow(void* object) {
    // Starts zeroed, so a value left unwritten reads as not selectable.
    FEventParameter v{};
    return FGetObjectCurrentAttribute(object, FSelectability, &v) != 0 && v.integer == 1;
}

struct Picked {
    void* object = nullptr;
    bool selected = false;
    bool selectable = false;
};

Picked PickOf(FEventBlock* block) {
    Picked p;
    const FPickResult& r = EventPick(block);
    // No hit returns the defaults, and callers read a null object as a press on empty ground.
    if (r.type == -1 || r.object == nullptr) return p;
    p.object = r.object;
    p.selected = FIsSelected(block->space, r.object) != 0;
    p.selectable = IsSelectableNow(r.object);
    return p;
}

// Handles a press on an object not yet selected. Doing it now rather than at the release lets
// tools called later for the same press find the new selection. A press on an object already
// selected changes nothing here, since it may begin a drag of the whole selection; SelectOnRelease
// decides that case.
void SelectOnPress(FEventBlock* block, int variant, int* dragWord, const Picked& pick) {
    SelectionGesture& g = g_selection;
    g.changedOnPress = false;
    // Drops any value left by an earlier drag, which would otherwise make the coming release be
    // ignored.
    if (dragWord != nullptr) *dragWord = 0;
    if (pick.object == nullptr) return;
    Changes changes;
    const bool shift = (block->state & kShiftHeld) != 0;
    // Unselecting goes first, or the picked object would be swept out with the rest. The click
    // variant ignores Shift; the click-or-zone variant keeps the others selected when it is held.
    if (!pick.selected && (variant == kByClick || !shift))
        changes.UnselectAllBut(block->space, nullptr);
    if (!pick.selected && pick.selectable) changes.Select(pick.object);
    // Must be read before Report, which empties the lists.
    if (changes.Any()) g.changedOnPress = true;
    changes.Report(block->space);
}

// The objects of the space's nets inside the zone: selected, or toggled with Shift.
void SelectInZone(void* space, const Box& zone, bool shift, Changes& changes) {
    FObjectList* nets = FGetObjectsAssociatedWithSpace(space, kNetType);
    for (ResultCell* n = FirstCell(nets); n != nullptr; n = n->next) {
        // Each net is made current before its zone is queried, and the last one visited remains
        // current afterwards.
        if (FGetCurrentNet() != n->value) FSetCurrentNet(n->value);
        FObjectList* inside = FGetObjectsInZone(kAllTypes, FRectangle, zone.xmin, zone.ymin,
                                                zone.xmax, zone.ymax, FDisplaySpace, space, 0);
        for (ResultCell* c = FirstCell(inside); c != nullptr; c = c->next) {
            void* object = c->value;
            if (FIsSelected(space, object) == 0 && IsSelectableNow(object)) {
                // Without Shift the old selection has just been cleared into the unselected list.
                // With A and B selected and a zone over B and C, B is selected again and struck
                // from that list, so the report says A unselected and C selected.
                if (InList(changes.unselected, object)) {
                    // Selected before the gesture: it stays so and is not reported.
                    FSelectObject(object, nullptr);
                    FRemoveObjectFromList(object, changes.unselected);
                } else {
                    changes.Select(object);
                }
            } else if (shift) {
                changes.Unselect(object);
            }
        }
        if (inside != nullptr) FDeleteList(inside);
    }
    if (nets != nullptr) FDeleteList(nets);
}

void SelectOnRelease(FEventBlock* block, int variant, int* dragWord, const Picked& pick,
                     const Box* zone) {
    SelectionGesture& g = g_selection;
    // A Shift press that has just selected an object would otherwise be undone here, because the
    // object now counts as selected and Shift would toggle it off.
    if (g.changedOnPress) {
        g.changedOnPress = false;
        return;
    }
    // A non-zero word means another tool dragged during this gesture, so the release is not a
    // click. The word is cleared for the next gesture.
    if (dragWord != nullptr && *dragWord != 0) {
        *dragWord = 0;
        return;
    }
    void* space = block->space;
    const bool shift = (block->state & kShiftHeld) != 0;
    Changes changes;
    if (zone != nullptr && variant == kByClickOrZone) {
        // Shift keeps the present selection as the base that the zone then modifies.
        if (!shift) changes.UnselectAllBut(space, nullptr);
        SelectInZone(space, *zone, shift, changes);
    } else if (pick.object != nullptr && pick.selected) {
        // A plain click on one of several selected objects leaves just that one, or none if it may
        // no longer be selected. A Shift click in the click-or-zone variant removes only the
        // object clicked.
        if (variant == kByClick || (zone == nullptr && !shift))
            changes.UnselectAllBut(space, pick.selectable ? pick.object : nullptr);
        else if (variant == kByClickOrZone && shift && zone == nullptr)
            changes.Unselect(pick.object);
    } else if (pick.object == nullptr && zone == nullptr && (variant == kByClick || !shift)) {
        // A click on empty ground clears the selection; Shift prevents that in the click-or-zone
        // variant.
        changes.UnselectAllBut(space, nullptr);
    }
    changes.Report(space);
}

// Zone handling of the variants that drag one; the zone when the release completes it.
bool HandleZone(FEventBlock* block, int variant, const Picked& pick, bool joinedPress, Box* done) {
    // Called for presses, moves and releases alike; it returns true only for a release that ends a
    // real drag, and only then is the output box written.
    SelectionGesture& g = g_selection;
    const FEventBlock& b = *block;
    if (b.kind == F_EVENT_BUTTON_PRESSED) {
        // Tracking can start over an object, while the click-or-zone variant needs empty ground,
        // since a press on an object belongs to selecting or dragging it.
        if (!joinedPress && (variant == kTrackZone || pick.object == nullptr)) {
            g.corner = g.opposite = {b.x, b.y};
            g.zoneStarted = true;
            g.zoneDragging = false;
            g.anchor.Start(b);
        }
        // Recorded even when no zone was started, so that the gesture stays open until this
        // variant has seen the release.
        g.activeVariants |= variant;
        return false;
    }
    if (b.kind == F_EVENT_MOUSE_MOVED) {
        // The zone starts once both coordinates differ from the corner, so it begins with some
        // width and height. After that every move in the space updates it.
        const bool moving =
            g.zoneDragging || (g.zoneStarted && b.x != g.corner.x && b.y != g.corner.y);
        if (moving && g.anchor.InSpace(b) && DrawsZone(variant)) {
            g.opposite = {b.x, b.y};
            g.zone.Draw(g.anchor.space, BoxOutline(g.corner, g.opposite));
            g.zoneDragging = true;
        }
        return false;
    }
    // The corners may come in any order: a drag from (5, 1) to (2, 4) gives x from 2 to 5 and y
    // from 1 to 4. The far corner is the last one drawn, not the point of the release.
    bool isDone = false;
    // A zone is only taken in the space it was dragged in.
    if (g.zoneDragging && g.anchor.InSpace(b)) {
        *done = {std::min(g.corner.x, g.opposite.x), std::min(g.corner.y, g.opposite.y),
                 std::max(g.corner.x, g.opposite.x), std::max(g.corner.y, g.opposite.y)};
        isDone = true;
    }
    g.activeVariants &= ~variant;
    g.zoneStarted = false;
    // Kept until the last variant leaves. With activeVariants 6, the click-or-zone release leaves
    // 4, so tracking still finds the drag and reports the same zone.
    if (g.activeVariants == 0) g.zoneDragging = false;
    return isDone;
}

int RunSelectionTool(FEventBlock* block, void* datum, int variant) {
    SelectionGesture& g = g_selection;
    const FEventBlock& b = *block;
    auto* dragWord = static_cast<int*>(datum);
    if (b.kind == F_EVENT_KEY_RELEASED) {
        SetEngineCursor(0, 0);
        return 0;
    }
    if (b.kind == F_EVENT_MOUSE_MOVED && !g.anchor.Follows(b)) return 0;
    bool joinedPress = false;
    if (b.kind == F_EVENT_BUTTON_PRESSED) {
        // Another variant has already taken this press. This one only signs up for the release, so
        // the selection is not changed twice.
        if (g.activeButton != 0) {
            g.activeVariants |= variant;
            return 0;
        }
        if (b.button != ToolMouseButton(BitOfVariant(variant)) || b.space == nullptr) return 0;
        joinedPress = g.activeVariants != 0;
        g.activeButton = b.button;
        // Every gesture knows its window, so that closing it ends the gesture even when the
        // press was on an object and no zone was started.
        if (!joinedPress) g.anchor.Start(b);
        g.anchor.heldBit = HeldBitOfButton(b.button);
    }
    // Only the button that opened the gesture can close it.
    if (b.kind == F_EVENT_BUTTON_RELEASED &&
        (b.space == nullptr || g.activeButton == 0 || b.button != g.activeButton))
        return 0;
    ArgumentCheckingOff quiet;
    const bool clicks = variant != kTrackZone;
    const bool pressOrRelease =
        b.kind == F_EVENT_BUTTON_PRESSED || b.kind == F_EVENT_BUTTON_RELEASED;
    // Moves and the tracking variant skip the hit test, as neither uses its result.
    const Picked pick = clicks && pressOrRelease ? PickOf(block) : Picked{};
    // Only the drawing variant erases. Otherwise tracking, called after click-or-zone for the same
    // move, would wipe the band just drawn.
    if (g.zone.Drawn() && DrawsZone(variant)) g.zone.Erase();
    // Ends the gesture for all variants at once. A selection already made by the press stays.
    if (g.anchor.Aborts(b)) {
        g.zoneStarted = g.zoneDragging = false;
        g.activeButton = g.activeVariants = 0;
        return 0;
    }
    if (!pressOrRelease && b.kind != F_EVENT_MOUSE_MOVED) return 0;
    Box zone;
    const bool zoneDone =
        variant != kByClick && HandleZone(block, variant, pick, joinedPress, &zone);
    if (variant == kTrackZone) {
        if (zoneDone) {
            const FEventParameter params[] = {RealParameter(zone.xmin), RealParameter(zone.ymin),
                                              RealParameter(zone.xmax), RealParameter(zone.ymax)};
            // Tracking only reports the bounds and leaves the selection as it is.
            PostToolAction(block->space, kZoneTracked, params);
        }
    } else if (b.kind == F_EVENT_BUTTON_PRESSED) {
        SelectOnPress(block, variant, dragWord, pick);
    } else if (b.kind == F_EVENT_BUTTON_RELEASED) {
        SelectOnRelease(block, variant, dragWord, pick, zoneDone ? &zone : nullptr);
    }
    // Cleared too early, this would make the remaining variants drop the same release at the
    // button test above.
    if (b.kind == F_EVENT_BUTTON_RELEASED && g.activeVariants == 0) g.activeButton = 0;
    return 0;
}

} // namespace

int SelectByClickTool(FEventBlock* block, void* datum) {
    return RunSelectionTool(block, datum, kByClick);
}

int SelectByClickOrZoneTool(FEventBlock* block, void* datum) {
    return RunSelectionTool(block, datum, kByClickOrZone);
}

int TrackZoneTool(FEventBlock* block, void* datum) {
    return RunSelectionTool(block, datum, kTrackZone);
}

} // namespace vesk
