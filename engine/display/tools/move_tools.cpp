// The move tools: MoveSelectionTool moves the selection by dragging it or with the arrow keys;
// DragSelectionTool drags the selection's outlines and only reports where they were dropped.
// Both run one gesture, so that when both are installed the one that took the press (the drag
// tool, registered first) also takes the release.
#include <cmath>
#include <vector>

#include "display/tools/drag_offset.h"
#include "display/tools/tool_conventions.h"
#include "display/tools/tools.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kKeepLinkPoints = 2059;
constexpr int kLinksLeaving = 2045, kLinksArriving = 2044;
constexpr int kObjectsMoved = 8197;
constexpr int kSelectionDropped = 8194;
constexpr int kKeyLeft = 13, kKeyRight = 14, kKeyUp = 15, kKeyDown = 16;

// One outline: its points, of which those from firstMoving to lastMoving follow the pointer.
struct Outline {
    std::vector<Point> points;
    std::size_t firstMoving = 0;
    std::size_t lastMoving = 0;
    RubberBand band;
};

struct MoveGesture {
    int button = 0;  // the button of the press the gesture took, 0 when none
    int variant = 0; // the bit of the tool that took it
    bool armed = false;
    bool dragging = false;
    FObjectList* list = nullptr;      // what moves
    FObjectList* selection = nullptr; // the selection it was copied from
    Point pressed;
    Point offset;
    GestureAnchor anchor;
    std::vector<Outline> outlines;
};
MoveGesture g_move;

void EraseOutlines() {
    for (Outline& o : g_move.outlines)
        o.band.Erase();
}

void EndGesture() {
    EraseOutlines();
    FDeleteList(g_move.list);
    FDeleteList(g_move.selection);
    g_move.list = g_move.selection = nullptr;
    g_move.outlines.clear();
    g_move.armed = g_move.dragging = false;
    g_move.button = g_move.variant = 0;
}

bool InList(const FObjectList* list, const void* object) {
    for (const FListCell* c = list != nullptr ? list->first : nullptr; c; c = c->next)
        if (c->value == object) return true;
    return false;
}

bool IsMobile(void* object) {
    FEventParameter v{};
    return FGetObjectCurrentAttribute(object, FMobility, &v) == 1 && v.integer == 1;
}

bool IsSelectedIn(void* object) {
    return object != nullptr && FIsSelected(g_move.anchor.space, object) != 0;
}

// A copy of the selection; the move tool leaves out what may not move and sublinks, which
// follow their parent link.
FObjectList* MovableCopy(FObjectList* selection, int variant) {
    FObjectList* list = FMergeLists(1, selection);
    if (list == nullptr || variant != kMoveSelectionBit) return list;
    std::vector<void*> staying;
    for (FListCell* c = list->first; c != nullptr; c = c->next)
        if (!IsMobile(c->value) || FGetSuperLink(c->value) != nullptr) staying.push_back(c->value);
    for (void* o : staying)
        FRemoveObjectFromList(o, list);
    return list;
}

bool HasEndNode(void* link) {
    void *origin = nullptr, *extremity = nullptr;
    FGetNodesConnectedToLink(link, &origin, &extremity);
    return origin != nullptr || extremity != nullptr;
}

// Whether the list holds something the tool drags: a node, flag or drawing; any link for the
// drag tool; a link without end nodes among other objects for the move tool.
bool HoldsDraggable(const FObjectList* list, int variant) {
    for (const FListCell* c = list->first; c != nullptr; c = c->next) {
        const int type = FGetObjectType(c->value);
        if (type == F_NODE_TYPE || type == F_FLAG_TYPE || type == F_DRAWING_TYPE) return true;
        if (type == F_LINK_TYPE &&
            (variant == kDragSelectionBit || (list->count > 1 && !HasEndNode(c->value))))
            return true;
    }
    return false;
}

void Press(FEventBlock* block) {
    const FPickResult& pick = EventPick(block);
    FObjectList* selection = FGetSelectedObjects(block->space, -1);
    FObjectList* list = pick.object != nullptr && selection != nullptr
                            ? MovableCopy(selection, g_move.variant)
                            : nullptr;
    // A press on a handle of a single selected object belongs to the resize tool.
    if (list == nullptr || !InList(list, pick.object) || !HoldsDraggable(list, g_move.variant) ||
        (pick.handle != 0 && list->count <= 1)) {
        FDeleteList(list);
        FDeleteList(selection);
        return;
    }
    g_move.list = list;
    g_move.selection = selection;
    g_move.armed = true;
    g_move.pressed = {block->x, block->y};
    g_move.offset = {0, 0};
    g_move.anchor.Start(*block);
}

// The link's path in the space: its origin end, its points, its extremity end.
std::vector<Point> PathOf(void* link) {
    void* space = g_move.anchor.space;
    std::vector<Point> path;
    double p[2] = {};
    if (FGetLinkEndpointXY(space, link, F_ORIGIN, p) == 1) path.push_back({p[0], p[1]});
    const int n = FGetNumberOfLinkPoints(link);
    for (int i = 1; i <= n; ++i)
        if (FGetLinkPointXY(space, link, i, p) == 1) path.push_back({p[0], p[1]});
    if (FGetLinkEndpointXY(space, link, F_EXTREMITY, p) == 1) path.push_back({p[0], p[1]});
    return path;
}

void AddOutline(std::vector<Point> points, std::size_t firstMoving, std::size_t lastMoving) {
    g_move.outlines.push_back({std::move(points), firstMoving, lastMoving, {}});
}

// The link's outline. The move tool keeps an end at a node that stays, and leaves where it is
// a link all of whose end nodes stay: false then.
bool AddLinkOutline(void* link) {
    std::vector<Point> path = PathOf(link);
    if (path.size() < 2) return true;
    std::size_t first = 0, last = path.size() - 1;
    if (g_move.variant == kMoveSelectionBit) {
        void *origin = nullptr, *extremity = nullptr;
        FGetNodesConnectedToLink(link, &origin, &extremity);
        const bool originStays = origin != nullptr && !IsSelectedIn(origin);
        const bool extremityStays = extremity != nullptr && !IsSelectedIn(extremity);
        if ((origin != nullptr || extremity != nullptr) && (origin == nullptr || originStays) &&
            (extremity == nullptr || extremityStays))
            return false;
        if (extremityStays)
            --last;
        else if (originStays)
            ++first;
    }
    AddOutline(std::move(path), first, last);
    return true;
}

void AddBoxOutline(void* object) {
    FObjectList* one = FCreateList();
    FInsertObjectInList(object, one, 0);
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    const int found = FGetObjectsBoundingBox(g_move.anchor.space, one, &xmin, &xmax, &ymin, &ymax);
    FDeleteList(one);
    if (found == 1) AddOutline(BoxOutline({xmin, ymin}, {xmax, ymax}), 0, 4);
}

// A node's links to nodes that stay are rubber segments from their fixed point to the node; a
// link to another moving node joins the list and moves whole.
void AddNodeLinks(void* node) {
    void* space = g_move.anchor.space;
    for (int direction : {kLinksLeaving, kLinksArriving}) {
        FObjectList* links = FGetIncidentLinks(node, direction);
        for (FListCell* c = links != nullptr ? links->first : nullptr; c; c = c->next) {
            void* link = c->value;
            if (IsSelectedIn(link) || FGetReferenceLink(link) != nullptr ||
                FGetSuperLink(link) != nullptr || FIsDisplayed(space, link) == 0)
                continue;
            void *origin = nullptr, *extremity = nullptr;
            FGetNodesConnectedToLink(link, &origin, &extremity);
            const bool endsHere = direction == kLinksArriving;
            if (!IsSelectedIn(endsHere ? origin : extremity)) {
                const std::vector<Point> path = PathOf(link);
                if (path.size() < 2) continue;
                // The fixed point is the link's point next to this node, or its other end.
                const std::size_t n = path.size();
                const Point fixed = endsHere ? path[n - 2] : path[1];
                const Point moving = endsHere ? path[n - 1] : path[0];
                AddOutline({fixed, moving}, 1, 1);
            } else if (endsHere && !InList(g_move.list, link)) {
                FInsertObjectInList(link, g_move.list, 0);
            }
        }
        FDeleteList(links);
    }
}

void BuildOutlines() {
    std::vector<void*> staying;
    // The walk sees the links that nodes append to the list.
    for (FListCell* c = g_move.list->first; c != nullptr; c = c->next) {
        void* object = c->value;
        if (FIsDisplayed(g_move.anchor.space, object) == 0) continue;
        const int type = FGetObjectType(object);
        if (type == F_LINK_TYPE) {
            if (!AddLinkOutline(object)) staying.push_back(object);
            continue;
        }
        if (type == F_NODE_TYPE) AddNodeLinks(object);
        if (type == F_NODE_TYPE || type == F_FLAG_TYPE || type == F_DRAWING_TYPE)
            AddBoxOutline(object);
    }
    // A selected link between nodes that stay is not moved either.
    for (void* link : staying)
        FRemoveObjectFromList(link, g_move.list);
}

void Follow(FEventBlock* block, int* dragWord) {
    if (!g_move.anchor.InSpace(*block)) return;
    const bool starts =
        g_move.armed && block->x != g_move.pressed.x && block->y != g_move.pressed.y;
    if (!g_move.dragging && !starts) return;
    if (!g_move.dragging) {
        if (dragWord != nullptr) *dragWord = g_move.variant;
        g_move.armed = false;
        g_move.dragging = true;
        BuildOutlines();
    }
    const Point offset = DragOffset(*block, g_move.pressed);
    const double dx = offset.x - g_move.offset.x, dy = offset.y - g_move.offset.y;
    for (Outline& o : g_move.outlines) {
        for (std::size_t i = o.firstMoving; i <= o.lastMoving && i < o.points.size(); ++i) {
            o.points[i].x += dx;
            o.points[i].y += dy;
        }
        o.band.Draw(g_move.anchor.space, o.points);
    }
    g_move.offset = offset;
}

void Commit(int variant, void* space, FObjectList* list, Point offset, Point released) {
    if (variant == kMoveSelectionBit) {
        if (list != nullptr && list->count > 0)
            FMoveObjects(list, offset.x, offset.y, kKeepLinkPoints);
        FDisplayNet(nullptr, nullptr, 0);
        const FEventParameter moved[] = {ListParameter(list), RealParameter(offset.x),
                                         RealParameter(offset.y)};
        PostToolAction(space, kObjectsMoved, moved);
    } else {
        const FEventParameter dropped[] = {ListParameter(list), RealParameter(released.x),
                                           RealParameter(released.y), RealParameter(offset.x),
                                           RealParameter(offset.y)};
        PostToolAction(space, kSelectionDropped, dropped);
    }
}

// The arrow keys move the selection of the window's space by 10 pixels, by 1 with Ctrl.
void MoveByKey(const FEventBlock& block) {
    void* space = FGetSpaceAssociatedWithWindow(block.window);
    FObjectList* selection = space != nullptr ? FGetSelectedObjects(space, -1) : nullptr;
    FObjectList* list = selection != nullptr ? MovableCopy(selection, kMoveSelectionBit) : nullptr;
    FDeleteList(selection);
    if (list == nullptr || list->count == 0) {
        FDeleteList(list);
        return;
    }
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    FConvertPixelToPoint(space, 0, 0, &x0, &y0);
    FConvertPixelToPoint(space, 10, -10, &x1, &y1);
    const double scale = (block.state & kCtrlHeld) != 0 ? 0.1 : 1.0;
    const double sx = std::abs(x1 - x0) * scale, sy = std::abs(y1 - y0) * scale;
    Point offset{0, 0};
    switch (block.key) {
    case kKeyLeft:
        offset.x = -sx;
        break;
    case kKeyRight:
        offset.x = sx;
        break;
    case kKeyUp:
        offset.y = sy;
        break;
    default:
        offset.y = -sy;
        break;
    }
    Commit(kMoveSelectionBit, space, list, offset, {});
    FDeleteList(list);
    EndGesture();
}

// Whether the tool takes the event at all.
bool Takes(const FEventBlock& block, int variant) {
    switch (block.kind) {
    case F_EVENT_MOUSE_MOVED:
        return g_move.anchor.Follows(block);
    case F_EVENT_BUTTON_PRESSED:
        return g_move.button == 0 && block.space != nullptr &&
               block.button == ToolMouseButton(variant);
    case F_EVENT_BUTTON_RELEASED:
        return block.space != nullptr && block.button == g_move.button && variant == g_move.variant;
    case F_EVENT_KEY_PRESSED:
        return variant == kMoveSelectionBit && block.window != -1 && g_move.outlines.empty();
    default:
        return true;
    }
}

int RunMoveTool(FEventBlock* block, int* dragWord, int variant) {
    if (block == nullptr) return 0;
    SetToolCursor(*block, kMoveCursor);
    if (!Takes(*block, variant)) return 0;
    ArgumentCheckingOff quiet;
    EraseOutlines();
    switch (block->kind) {
    case F_EVENT_BUTTON_PRESSED:
        g_move.button = block->button;
        g_move.variant = variant;
        g_move.anchor.heldBit = HeldBitOfButton(block->button);
        Press(block);
        break;
    case F_EVENT_MOUSE_MOVED:
        Follow(block, dragWord);
        break;
    case F_EVENT_BUTTON_RELEASED:
        if (g_move.dragging)
            Commit(g_move.variant, g_move.anchor.space, g_move.list, g_move.offset,
                   {block->x, block->y});
        EndGesture();
        break;
    case F_EVENT_KEY_PRESSED:
        if (block->key >= kKeyLeft && block->key <= kKeyDown) MoveByKey(*block);
        break;
    default:
        if (g_move.anchor.Aborts(*block)) {
            EndGesture();
            break;
        }
        // A key let go during the drag changes nothing: the outlines stay on the screen.
        for (Outline& o : g_move.outlines)
            o.band.Draw(g_move.anchor.space, o.points);
        break;
    }
    return 0;
}

} // namespace

int MoveSelectionTool(FEventBlock* block, void* datum) {
    return RunMoveTool(block, static_cast<int*>(datum), kMoveSelectionBit);
}

int DragSelectionTool(FEventBlock* block, void* datum) {
    return RunMoveTool(block, static_cast<int*>(datum), kDragSelectionBit);
}

} // namespace vesk
