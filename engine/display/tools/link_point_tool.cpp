// The link point tool: edits the one selected link with the mouse. Dragging from a segment
// inserts a point, dragging a point moves it (onto the line between its neighbours: deletes
// it), Alt deletes it at once, Ctrl on a middle segment moves the segment, and Ctrl on an end
// segment detaches that end, which the release reconnects to a node or leaves free there.
#include <algorithm>
#include <cmath>

#include "display/tools/tool_conventions.h"
#include "display/tools/tools.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kLinkPointPart = 2030;
constexpr int kPortPart = 2027;
constexpr int kOriginEnd = 2045;
constexpr int kExtremityEnd = 2044;
constexpr int kEditedAction = 8197;
constexpr int kReconnectedAction = 8201;
constexpr long kRedundantPixels2 = 16;

// Argument checking on for the scope, back as it was on every way out.
class ArgumentCheckingOn {
  public:
    ArgumentCheckingOn() : saved_(GetArgumentChecking()) { SetArgumentChecking(1); }
    ~ArgumentCheckingOn() { SetArgumentChecking(saved_); }
    ArgumentCheckingOn(const ArgumentCheckingOn&) = delete;
    ArgumentCheckingOn& operator=(const ArgumentCheckingOn&) = delete;

  private:
    int saved_;
};

enum Operation {
    kNone = 0,
    kInsert,
    kMovePoint,
    kDragOrigin,
    kDragExtremity,
    kMoveSegment,
    kDelete
};

struct EditGesture {
    int operation = kNone;
    bool armed = false;
    bool dragging = false;
    void* target = nullptr;
    int number = 0; // the link point concerned
    int a = 0, b = 0;
    double s[2] = {}, e[2] = {}; // the fixed points the redundancy test measures against
    Point feedback[4] = {};
    int count = 0;
    int moving = 0; // index of the moving point (of the first of the moving pair)
    double x0 = 0, y0 = 0;
    double lastX = 0, lastY = 0;
    ViewBounds view;
    GestureAnchor anchor;
    RubberBand band;
    int* dragWord = nullptr;
};
EditGesture g_edit;

void DrawFeedback() {
    if (g_edit.count >= 2)
        g_edit.band.Draw(g_edit.anchor.space,
                         std::span<const Point>(g_edit.feedback, g_edit.count));
}

void SetDragWord() {
    if (g_edit.dragWord != nullptr) *g_edit.dragWord = kEditLinkPointsBit;
}

void Push(const double* p) {
    if (g_edit.count >= 4) return;
    g_edit.feedback[g_edit.count++] = {p[0], p[1]};
}

// Pushes the moving point and remembers its place.
void PushMoving(const double* p) {
    g_edit.moving = g_edit.count;
    Push(p);
}

void EndAt(void* link, int end, double* p) {
    FGetLinkEndpointXY(g_edit.anchor.space, link, end, p);
}

void PointAt(void* link, int number, double* p) {
    FGetLinkPointXY(g_edit.anchor.space, link, number, p);
}

// The selected link when it is the one the press names (itself or through a sublink) and it
// may be moved.
void* PressedLink(FEventBlock* block, const FPickResult& pick) {
    FObjectList* selection = FGetSelectedObjects(block->space, -1);
    void* selected =
        selection != nullptr && selection->count == 1 ? selection->first->value : nullptr;
    FDeleteList(selection);
    if (selected == nullptr || FGetObjectType(selected) != F_LINK_TYPE || pick.object == nullptr)
        return nullptr;
    if (pick.object != selected && FGetSuperLink(pick.object) != selected) return nullptr;
    void* super = FGetSuperLink(pick.object);
    void* target = super != nullptr ? super : pick.object;
    FEventParameter v{};
    if (FGetObjectCurrentAttribute(target, FMobility, &v) != 1 || v.integer != 1) return nullptr;
    return target;
}

// A press on link point `a` of a link of n points.
void PressOnPoint(FEventBlock* block, void* link, int a, int n, bool hasOrigin, bool hasExtremity) {
    double p[2], q[2];
    PointAt(link, a, p);
    if (a == 1 && !hasOrigin) {
        g_edit.operation = kDragOrigin;
        if (n < 2)
            EndAt(link, F_EXTREMITY, q);
        else
            PointAt(link, 2, q);
        Push(q);
        PushMoving(p);
    } else if (a == n && !hasExtremity) {
        g_edit.operation = kDragExtremity;
        if (n < 2)
            EndAt(link, F_ORIGIN, q);
        else
            PointAt(link, n - 1, q);
        Push(q);
        PushMoving(p);
    } else if ((block->state & kAltHeld) == 0) {
        g_edit.operation = kMovePoint;
        if (a == 1)
            EndAt(link, F_ORIGIN, g_edit.s);
        else
            PointAt(link, a - 1, g_edit.s);
        if (a == n)
            EndAt(link, F_EXTREMITY, g_edit.e);
        else
            PointAt(link, a + 1, g_edit.e);
        Push(g_edit.s);
        PushMoving(p);
        Push(g_edit.e);
    } else {
        FDeleteLinkPoint(link, a);
        g_edit.operation = kDelete;
        SetDragWord();
        return;
    }
    g_edit.number = a;
    g_edit.armed = true;
}

// Ctrl on a segment: an end segment detaches its end, a middle one moves whole.
void PressOnSegmentWithCtrl(void* link, int n, const double* projected, bool hasOrigin,
                            bool hasExtremity) {
    int operation = kNone;
    if (g_edit.a == 0) {
        const double ds = std::hypot(projected[0] - g_edit.s[0], projected[1] - g_edit.s[1]);
        const double de = std::hypot(projected[0] - g_edit.e[0], projected[1] - g_edit.e[1]);
        operation = g_edit.b == 0 && de <= ds ? kDragExtremity : kDragOrigin;
    } else if (g_edit.b == 0) {
        operation = kDragExtremity;
    } else if (g_edit.a != g_edit.b) {
        operation = kMoveSegment;
    } else {
        return;
    }
    g_edit.operation = operation;
    if (operation == kDragOrigin) {
        FAddLinkPoint(link, 1, FLinkPoint, projected[0], projected[1], 0);
        FChangeLinkEndpoint(link, F_ORIGIN, FNode, nullptr, 0);
        g_edit.number = 1;
        Push(g_edit.e);
        PushMoving(projected);
    } else if (operation == kDragExtremity) {
        FAddLinkPoint(link, 0, FLinkPoint, projected[0], projected[1], 0);
        FChangeLinkEndpoint(link, F_EXTREMITY, FNode, nullptr, 0);
        g_edit.number = n + 1;
        Push(g_edit.s);
        PushMoving(projected);
    } else {
        double p[2];
        bool before = true, after = true;
        if (g_edit.a == 1 && hasOrigin)
            EndAt(link, F_ORIGIN, p);
        else if (g_edit.a == 1)
            before = false;
        else
            PointAt(link, g_edit.a - 1, p);
        if (before) Push(p);
        PushMoving(g_edit.s);
        Push(g_edit.e);
        if (g_edit.b == n && hasExtremity)
            EndAt(link, F_EXTREMITY, p);
        else if (g_edit.b == n)
            after = false;
        else
            PointAt(link, g_edit.b + 1, p);
        if (after) Push(p);
    }
    g_edit.armed = true;
}

void Press(FEventBlock* block) {
    g_edit.operation = kNone;
    g_edit.count = 0;
    const FPickResult& pick = EventPick(block);
    void* link = PressedLink(block, pick);
    if (link == nullptr) return;
    g_edit.anchor.Start(*block);
    g_edit.x0 = g_edit.lastX = block->x;
    g_edit.y0 = g_edit.lastY = block->y;
    g_edit.target = link;
    const double point[2] = {block->x, block->y};
    double projected[2] = {};
    const int end = FGetLinkSegmentAtPoint(block->space, link, point, projected, &g_edit.a,
                                           g_edit.s, &g_edit.b, g_edit.e);
    void *origin = nullptr, *extremity = nullptr;
    FGetNodesConnectedToLink(link, &origin, &extremity);
    const int n = FGetNumberOfLinkPoints(link);
    // A point the pick names wins over what the segment search found near it.
    int onPoint = pick.part == kLinkPointPart && pick.object == link ? pick.partNumber : 0;
    if (onPoint == 0 && g_edit.a == g_edit.b && g_edit.a >= 1) onPoint = g_edit.a;
    if (onPoint >= 1 && onPoint <= n) {
        PressOnPoint(block, link, onPoint, n, origin != nullptr, extremity != nullptr);
        return;
    }
    // On an end itself, or on no segment at all: nothing to edit.
    if (end == kOriginEnd || end == kExtremityEnd || g_edit.a < 0) return;
    if ((block->state & kCtrlHeld) != 0) {
        PressOnSegmentWithCtrl(link, n, projected, origin != nullptr, extremity != nullptr);
        return;
    }
    g_edit.operation = kInsert;
    g_edit.number = g_edit.b == 0 ? n + 1 : g_edit.b;
    Push(g_edit.s);
    PushMoving(projected);
    Push(g_edit.e);
    g_edit.armed = true;
}

// A point dragged out of the window stays within the view shown when the drag started.
Point Clamp(double x, double y) {
    const ViewBounds& v = g_edit.view;
    return {std::clamp(x, v.left, std::max(v.left, v.right)),
            std::clamp(y, v.bottom, std::max(v.bottom, v.top))};
}

void Follow(FEventBlock* block) {
    if (!g_edit.anchor.InSpace(*block)) return;
    const bool starts = g_edit.armed && block->x != g_edit.x0 && block->y != g_edit.y0;
    if (!g_edit.dragging && !starts) return;
    if (!g_edit.dragging) {
        g_edit.armed = false;
        g_edit.dragging = true;
        SetDragWord();
        g_edit.view = ReadViewBounds(g_edit.anchor.space);
    }
    const Point p = SnapToGrid(Clamp(block->x, block->y));
    Point* m = &g_edit.feedback[g_edit.moving];
    if (g_edit.operation == kMoveSegment) {
        const double dx = p.x - g_edit.lastX, dy = p.y - g_edit.lastY;
        for (Point* q : {m, m + 1}) {
            q->x += dx;
            q->y += dy;
        }
    } else {
        *m = p;
    }
    g_edit.lastX = p.x;
    g_edit.lastY = p.y;
    DrawFeedback();
}

// Whether the released point lies on the line through S and E, within 4 pixels and between
// them in y (or S and E on one pixel row).
bool IsRedundant(double x, double y) {
    int sx, sy, ex, ey, px, py;
    void* space = g_edit.anchor.space;
    FConvertPointToPixel(space, g_edit.s[0], g_edit.s[1], &sx, &sy);
    FConvertPointToPixel(space, g_edit.e[0], g_edit.e[1], &ex, &ey);
    FConvertPointToPixel(space, x, y, &px, &py);
    double fx = px, fy = py;
    if (sx == ex) {
        fx = sx;
    } else if (sy == ey) {
        fy = sy;
    } else {
        const double dx = ex - sx, dy = ey - sy;
        const double t = ((px - sx) * dx + (py - sy) * dy) / (dx * dx + dy * dy);
        fx = sx + t * dx;
        fy = sy + t * dy;
    }
    const double d2 = (px - fx) * (px - fx) + (py - fy) * (py - fy);
    const bool between = (py > std::min(sy, ey) && py < std::max(sy, ey)) || sy == ey;
    return d2 < kRedundantPixels2 && between;
}

// Reconnects the detached end to the node under the released point, or leaves it free there.
void ReconnectEnd(FEventBlock* block, double x, double y) {
    void* link = g_edit.target;
    const FPickResult& pick = EventPick(block);
    const bool origin = g_edit.operation == kDragOrigin;
    // A node of another net is no end for the link.
    if (pick.object != nullptr && FGetObjectType(pick.object) == F_NODE_TYPE &&
        FIsCompactionObject(pick.object) == 0 &&
        FGetObjectNet(pick.object) == FGetObjectNet(link)) {
        FConnectLink(link, pick.object, origin ? kOriginEnd : kExtremityEnd,
                     pick.part == kPortPart ? pick.partNumber : 0);
        void *from = nullptr, *to = nullptr;
        FGetNodesConnectedToLink(link, &from, &to);
        // The temporary end point goes only once the end is really attached; a refused
        // connection leaves the end free where it was released.
        if ((origin ? from : to) == pick.object) {
            FDeleteLinkPoint(link, g_edit.number);
            return;
        }
    }
    FMoveLinkPoint(link, g_edit.number, x, y, FMoveMode, F_ABSOLUTE, 0);
}

void Commit(FEventBlock* block) {
    void* link = g_edit.target;
    if (IsObjectAbsent(link)) return;
    // The commit runs checked, so that what the engine refuses reports its own error.
    ArgumentCheckingOn checking;
    const int operation = g_edit.operation;
    const bool redundant =
        (operation == kInsert || operation == kMovePoint) && IsRedundant(block->x, block->y);
    const Point p = SnapToGrid(Clamp(block->x, block->y));
    const double x = p.x, y = p.y;
    switch (operation) {
    case kInsert:
        if (!redundant) FAddLinkPoint(link, g_edit.number, FLinkPoint, x, y, 0);
        break;
    case kMovePoint:
        if (redundant)
            FDeleteLinkPoint(link, g_edit.number);
        else
            FMoveLinkPoint(link, g_edit.number, x, y, FMoveMode, F_ABSOLUTE, 0);
        break;
    case kDragOrigin:
    case kDragExtremity:
        ReconnectEnd(block, x, y);
        break;
    case kMoveSegment:
        if (g_edit.a != 0)
            FMoveLinkPoint(link, g_edit.a, x - g_edit.x0, y - g_edit.y0, FMoveMode, F_RELATIVE, 0);
        if (g_edit.b != 0)
            FMoveLinkPoint(link, g_edit.b, x - g_edit.x0, y - g_edit.y0, FMoveMode, F_RELATIVE, 0);
        break;
    default:
        break;
    }
    if (operation == kDragOrigin || operation == kDragExtremity) {
        const FEventParameter p = ObjectParameter(link);
        PostToolAction(g_edit.anchor.space, kReconnectedAction, {&p, 1});
    } else {
        FObjectList* list = FCreateList();
        FInsertObjectInList(link, list, 0);
        const FEventParameter p = ListParameter(list);
        PostToolAction(g_edit.anchor.space, kEditedAction, {&p, 1});
        FDeleteList(list);
    }
    FDisplayNet(nullptr, nullptr, 0);
}

} // namespace

int EditLinkPointsTool(FEventBlock* block, void* datum) {
    if (block == nullptr) return 0;
    const int kind = block->kind;
    if (kind == F_EVENT_MOUSE_MOVED && !g_edit.anchor.Follows(*block)) return 0;
    if ((kind == F_EVENT_BUTTON_PRESSED || kind == F_EVENT_BUTTON_RELEASED) &&
        (block->space == nullptr || block->button != ToolMouseButton(kEditLinkPointsBit)))
        return 0;
    ArgumentCheckingOff quiet;
    g_edit.dragWord = static_cast<int*>(datum);
    g_edit.band.Erase();
    if (g_edit.anchor.Aborts(*block)) {
        g_edit.armed = g_edit.dragging = false;
        g_edit.operation = kNone;
        return 0;
    }
    switch (kind) {
    case F_EVENT_BUTTON_PRESSED:
        g_edit.anchor.heldBit = HeldBitOfButton(block->button);
        Press(block);
        break;
    case F_EVENT_MOUSE_MOVED:
        Follow(block);
        break;
    case F_EVENT_BUTTON_RELEASED:
        if (g_edit.dragging || g_edit.operation == kDelete) Commit(block);
        g_edit.armed = g_edit.dragging = false;
        g_edit.operation = kNone;
        break;
    default:
        break;
    }
    return 0;
}

} // namespace vesk
