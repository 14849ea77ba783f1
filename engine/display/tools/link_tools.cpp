// The link drawing tools: a link from a node or port (or a free point) through the points
// clicked on the way to a node or port (or a free end closed by a double click). A link drawn
// between nodes already joined becomes a parallel beside them; Ctrl on a link copies it as a
// parallel at once. Only presses end a link: releases and keys do not reach these tools.
#include <cmath>
#include <vector>

#include "display/tools/tool_conventions.h"
#include "display/tools/tool_preferences.h"
#include "display/tools/tools.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kPortPart = 2027;
constexpr int kObjectX = 1168, kObjectY = 1169;
constexpr int kBypassShownNodes = 2090;
constexpr int kLinkCreated = 8199;
// tan 22.5 and tan 67.5 degrees: where Shift turns a segment horizontal, diagonal or vertical.
constexpr double kTan22 = 0.4142, kTan67 = 2.4142;
// A click counts as a new point once more than 4 pixels from the last one.
constexpr long kPointPixels2 = 16;

// One gesture for both tools; the last point is the moving end.
struct LinkGesture {
    bool started = false;
    bool drawing = false;
    bool pointPending = false;
    std::vector<Point> points;
    int intermediate = 0;
    void* origin = nullptr;
    int originPort = 0;
    void* destination = nullptr;
    int destinationPort = 0;
    void* net = nullptr;
    GestureAnchor anchor;
    RubberBand band;
};
LinkGesture g_link;

void EndGesture() {
    g_link.points.clear();
    g_link.started = g_link.drawing = g_link.pointPending = false;
}

// Drops a gesture in progress, with the selection it made.
void Reset(int* resetWord) {
    if (g_link.drawing || g_link.pointPending || g_link.started) {
        if (IsRecordOfType(T_ESPACE, g_link.anchor.space)) FUnselectAll(g_link.anchor.space);
        FDisplayNet(nullptr, nullptr, 0);
    }
    EndGesture();
    if (resetWord != nullptr) *resetWord = 0;
}

bool IsPlainNode(void* object) {
    return object != nullptr && FGetObjectType(object) == F_NODE_TYPE &&
           FIsCompactionObject(object) == 0;
}

int PortOf(const FPickResult& pick) {
    return pick.part == kPortPart ? pick.partNumber : 0;
}

// The world length of 10 pixels in the space.
double TenPixels(void* space) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    FConvertPixelToPoint(space, 0, 0, &x0, &y0);
    FConvertPixelToPoint(space, 10, 0, &x1, &y1);
    return std::abs(x1 - x0);
}

// With Shift the last segment keeps to a multiple of 45 degrees from its fixed point.
Point KeepTo45(Point fixed, Point p) {
    const double dx = p.x - fixed.x, dy = p.y - fixed.y;
    const double ax = std::abs(dx), ay = std::abs(dy);
    if (ay < kTan22 * ax) return {p.x, fixed.y};
    if (ay > kTan67 * ax) return {fixed.x, p.y};
    if (ay <= ax) return {p.x, fixed.y + (dy < 0 ? -ax : ax)};
    return {fixed.x + (dx < 0 ? -ay : ay), p.y};
}

// The link to lay a parallel beside: the Ctrl-pressed one, else, between two ends without
// points, the link already joining them with the fewest points; then what that one follows.
void* ParallelModel(void* pressed) {
    void* model = pressed;
    if (model == nullptr && g_link.origin != nullptr && g_link.destination != nullptr &&
        g_link.intermediate == 0) {
        FObjectList* joined =
            FGetLinksBetweenPorts(g_link.origin, g_link.originPort, g_link.destination,
                                  g_link.destinationPort, F_NOT_ORIENTED);
        int fewest = 0;
        for (FListCell* c = joined != nullptr ? joined->first : nullptr; c; c = c->next) {
            const int n = FGetNumberOfLinkPoints(c->value);
            if (model == nullptr || n < fewest) {
                model = c->value;
                fewest = n;
            }
        }
        FDeleteList(joined);
    }
    if (model == nullptr) return nullptr;
    void* reference = FGetReferenceLink(model);
    return reference != nullptr ? reference : model;
}

// Successive parallels alternate sides at a growing distance: d, -d, 2d, -2d ...
void* CreateParallel(void* model, void* space) {
    double d = 0, s = 0;
    FEventParameter v{};
    if (FindToolPreference(kDrawLinkBit, FDistanceBetweenLinks, &v)) {
        d = v.real;
        s = ToolPreferenceReal(kDrawLinkBit, FLinkPointShift, d);
    } else {
        d = s = TenPixels(space);
    }
    if (FObjectList* parallels = FGetParallelLinks(model, F_NOT_ORIENTED)) {
        const int n = parallels->count;
        const int k = n / 2 + 1;
        d = d != 0 ? k * d : k * s;
        if (n % 2 == 1) d = -d;
        FDeleteList(parallels);
    }
    return FCreateParallelLink(model, d, s, 0);
}

void* CreateByEnds(void* space) {
    FSetCurrentNet(g_link.net);
    void* origin = g_link.origin;
    void* destination = g_link.destination;
    void* link = nullptr;
    if (origin == nullptr && destination == nullptr)
        link = FCreateLink(0);
    else if (origin == nullptr)
        link = FCreateLink(FExtremityNode, destination, FExtremityPortNumber,
                           g_link.destinationPort, 0);
    else if (destination == nullptr)
        link = FCreateLink(FOriginNode, origin, FOriginPortNumber, g_link.originPort, 0);
    else
        link =
            FCreateLink(FOriginNode, origin, FOriginPortNumber, g_link.originPort, FExtremityNode,
                        destination, FExtremityPortNumber, g_link.destinationPort, 0);
    if (link == nullptr) return nullptr;
    if (g_link.intermediate > 0) {
        // A free origin's point is the first of the band; after an origin node, the second.
        const std::size_t first = origin == nullptr ? 0 : 1;
        for (int i = 1; i <= g_link.intermediate && first + i - 1 < g_link.points.size(); ++i) {
            const Point p = g_link.points[first + i - 1];
            FAddLinkPoint(link, i, FLinkPoint, p.x, p.y, 0);
        }
        return link;
    }
    const double expansion = ToolPreferenceReal(kDrawLinkBit, FXYExpansion, 0);
    if (expansion > 0) {
        FEventParameter scaling{};
        FGetSpaceAttribute(space, FSymbolScaling, &scaling);
        const double e = expansion * scaling.real;
        FBypassNodes(link, kBypassShownNodes, FXYExpansion, e, e, 0);
    }
    return link;
}

// Applied to a new link in this order, each when the tool has it.
constexpr int kLinkPreferences[] = {FPatternModel, FArrowMode,     FLineColor,  FLineStyle,
                                    FLineWidth,    FDetectability, FVisibility, FHighlighting,
                                    FPriority,     FSelectability, FMobility};

void ApplyPreferences(void* link, int bit) {
    FEventParameter group{};
    if (FindToolPreference(bit, FGroup, &group) && group.object != nullptr &&
        group.object != FDefaultLinkGroup) {
        FInsertObjectInGroup(group.object, link);
        return;
    }
    for (int code : kLinkPreferences) {
        FEventParameter v{};
        if (!FindToolPreference(bit, code, &v)) continue;
        if (v.kind == F_EVENT_DOUBLE)
            FSetObjectAttribute(link, code, v.real);
        else if (v.kind == F_EVENT_OBJECT)
            FSetObjectAttribute(link, code, v.object);
        else if (v.kind == F_EVENT_INT)
            FSetObjectAttribute(link, code, v.integer);
    }
}

// Makes the link of the gesture, or the parallel copy of the Ctrl-pressed link, selects it,
// reports it and ends the gesture.
void CreateLink(int bit, void* pressed) {
    Record* space = g_link.anchor.space;
    void* first = ToolTargetNet(space);
    // Ends deleted while the link was drawn end the gesture as well.
    const bool endGone = (g_link.origin != nullptr && IsObjectAbsent(g_link.origin)) ||
                         (g_link.destination != nullptr && IsObjectAbsent(g_link.destination));
    if (first == nullptr || endGone) {
        EndGesture();
        return;
    }
    if (g_link.net == nullptr) g_link.net = first;
    FUnselectAll(space);
    void* model = ParallelModel(pressed);
    void* link = model != nullptr ? CreateParallel(model, space) : CreateByEnds(space);
    if (link != nullptr) {
        ApplyPreferences(link, bit);
        FSelectObject(link, space);
        const FEventParameter created = ObjectParameter(link);
        PostToolAction(space, kLinkCreated, {&created, 1});
    }
    FDisplayNet(link != nullptr ? FGetObjectNet(link) : g_link.net, nullptr, 0);
    EndGesture();
}

void CopyPressedLink(FEventBlock* block, int bit, void* link) {
    FUnselectAll(block->space);
    FSelectObject(link, block->space);
    FDisplayNet(nullptr, nullptr, 0);
    g_link.anchor.Start(*block);
    g_link.net = FGetObjectNet(link);
    g_link.origin = g_link.destination = nullptr;
    g_link.intermediate = 0;
    CreateLink(bit, link);
}

void Start(FEventBlock* block, int bit, const FPickResult& pick) {
    g_link.anchor.Start(*block);
    g_link.started = true;
    g_link.intermediate = 0;
    g_link.origin = g_link.destination = g_link.net = nullptr;
    g_link.originPort = g_link.destinationPort = 0;
    g_link.points.clear();
    FUnselectAll(block->space);
    Point first{block->x, block->y};
    if (IsPlainNode(pick.object)) {
        FSelectObject(pick.object, block->space);
        FDisplayNet(nullptr, nullptr, 0);
        g_link.origin = pick.object;
        g_link.net = FGetObjectNet(pick.object);
        g_link.originPort = PortOf(pick);
        if (g_link.originPort != 0) {
            double p[2] = {};
            FGetPortXY(block->space, pick.object, g_link.originPort, kPortPart, p);
            first = {p[0], p[1]};
        } else {
            FEventParameter x{}, y{};
            FGetObjectAttribute(pick.object, kObjectX, &x);
            FGetObjectAttribute(pick.object, kObjectY, &y);
            first = {x.real, y.real};
        }
    } else {
        FDisplayNet(nullptr, nullptr, 0);
        // A straight link starts on a node; a free link's first point is its free origin.
        if (bit == kDrawStraightLinkBit) {
            g_link.started = false;
            return;
        }
        g_link.intermediate = 1;
    }
    g_link.points = {first, first};
}

void FollowPointer(FEventBlock* block, int bit) {
    if (!g_link.drawing && !g_link.started) return;
    if (block->space != g_link.anchor.space) return;
    const Point start = g_link.points.front();
    if (g_link.started && (block->x == start.x || block->y == start.y)) return;
    if (g_link.pointPending) {
        g_link.points.push_back(g_link.points.back());
        g_link.pointPending = false;
    }
    Point p{block->x, block->y};
    if (bit == kDrawLinkBit && (block->state & kShiftHeld) != 0)
        p = KeepTo45(g_link.points[g_link.points.size() - 2], p);
    g_link.points.back() = p;
    if (g_link.started) {
        g_link.drawing = true;
        g_link.started = false;
    }
}

// A node that ends the link drawn: not the origin itself unless points were taken on the way,
// and of the origin's net.
bool Closes(void* node) {
    const bool closes = node != g_link.origin || g_link.intermediate > 0;
    return closes && (g_link.origin == nullptr || FGetObjectNet(node) == g_link.net);
}

void EndAt(int bit, const FPickResult& pick) {
    g_link.destination = pick.object;
    g_link.destinationPort = PortOf(pick);
    CreateLink(bit, nullptr);
}

void PressWhileDrawing(FEventBlock* block, int bit, const FPickResult& pick) {
    if (IsPlainNode(pick.object)) {
        FSelectObject(pick.object, block->space);
        FDisplayNet(nullptr, nullptr, 0);
        if (Closes(pick.object)) EndAt(bit, pick);
        return;
    }
    if (bit != kDrawLinkBit || g_link.pointPending) return;
    const Point last = g_link.points[g_link.points.size() - 2];
    const Point end = g_link.points.back();
    int ax = 0, ay = 0, bx = 0, by = 0;
    FConvertPointToPixel(block->space, last.x, last.y, &ax, &ay);
    FConvertPointToPixel(block->space, end.x, end.y, &bx, &by);
    const long dx = bx - ax, dy = by - ay;
    if (dx * dx + dy * dy > kPointPixels2) {
        // The moving end becomes a link point at the next move.
        g_link.pointPending = true;
        ++g_link.intermediate;
    }
}

int RunLinkTool(FEventBlock* block, int* resetWord, int bit) {
    if (block == nullptr) return 0;
    const int kind = block->kind;
    const bool press = kind == F_EVENT_BUTTON_PRESSED;
    const bool doubleClick = kind == F_EVENT_DOUBLE_CLICKED;
    if ((press || doubleClick) &&
        (block->space == nullptr || block->button != ToolMouseButton(bit)))
        return 0;
    g_link.band.Erase();
    if (g_link.anchor.Aborts(*block) || (resetWord != nullptr && *resetWord != 0) ||
        (doubleClick && bit == kDrawStraightLinkBit))
        Reset(resetWord);
    if (block->space == nullptr) return 0;
    if (press && !g_link.started && !g_link.drawing) {
        const FPickResult& pick = EventPick(block);
        if (pick.object != nullptr && FGetObjectType(pick.object) == F_LINK_TYPE &&
            (block->state & kCtrlHeld) != 0)
            CopyPressedLink(block, bit, pick.object);
        else
            Start(block, bit, pick);
    } else if (kind == F_EVENT_MOUSE_MOVED) {
        FollowPointer(block, bit);
    } else if (press && g_link.drawing) {
        PressWhileDrawing(block, bit, EventPick(block));
    } else if (doubleClick && g_link.drawing && bit == kDrawLinkBit &&
               (g_link.destination != g_link.origin || g_link.intermediate > 0)) {
        CreateLink(bit, nullptr);
    }
    // The band goes on while the link is drawn.
    if (g_link.drawing) g_link.band.Draw(g_link.anchor.space, g_link.points);
    return 0;
}

} // namespace

int DrawLinkTool(FEventBlock* block, void* datum) {
    return RunLinkTool(block, static_cast<int*>(datum), kDrawLinkBit);
}

int DrawStraightLinkTool(FEventBlock* block, void* datum) {
    return RunLinkTool(block, static_cast<int*>(datum), kDrawStraightLinkBit);
}

} // namespace vesk
