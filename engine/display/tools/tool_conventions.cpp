/*
 * Supplies the plumbing shared by the mouse tools: matching events to a running gesture, picking,
 * snapping, drawing an erasable outline and posting results. A tool anchors its gesture at the
 * press, tests later events against that anchor, redraws its band as the pointer moves, and
 * finally packs its results into parameters for PostToolAction. Spaces are checked to be live
 * records before they are drawn on or sent events, because a gesture keeps its space pointer from
 * one event to the next.
 */
#include "display/tools/tool_conventions.h"

#include <cmath>

#include "display/interaction/window_events.h"
#include "display/tools/tool_preferences.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/registry.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kDefaultToolButton = 1182;
constexpr int kGridStep = 1207;
constexpr int kNetType = 2005;

} // namespace

// Any button other than middle or right gives 16, the same bit a GestureAnchor starts with.
int HeldBitOfButton(int button) {
    switch (button) {
    case kMiddleButton:
        return 32;
    case kRightButton:
        return 64;
    default:
        return 16;
    }
}

int ToolMouseButton(int bit) {
    return ToolPreferenceInt(bit, FMouseButton, DefaultInt(kDefaultToolButton));
}

void SetToolCursor(const FEventBlock& block, int cursor) {
    SetEngineCursor(block.windowHandle, cursor);
}

bool GestureAnchor::InSpace(const FEventBlock& block) const {
    return block.space != nullptr && block.space == space && IsRecordOfType(T_ESPACE, space);
}

bool GestureAnchor::Aborts(const FEventBlock& block) const {
    // Compares windows rather than spaces, since the focus-lost block built when tools are
    // replaced carries a window number but no space.
    return (block.kind & kToolAbortKinds) != 0 && block.window == window;
}

bool GestureAnchor::Follows(const FEventBlock& block) const {
    return block.space != nullptr && (block.state & heldBit) != 0;
}

const FPickResult& EventPick(FEventBlock* block) {
    // An empty result is stored too, so a miss is not searched for again.
    if (block->picked == 0) {
        block->pick =
            IsRecordOfType(T_ESPACE, block->space)
                ? FindObjectAtPoint(static_cast<Record*>(block->space), block->x, block->y)
                : EmptyPickResult();
        block->picked = 1;
    }
    return block->pick;
}

double SnapToGrid(double c) {
    // The sign of the step is dropped, and a zero step returns early to avoid dividing by it. With
    // a step of 10, 14 gives trunc(1.9) = 1 and so 10, 15 gives 20 and -15 gives -20.
    const double g = std::fabs(DefaultDouble(kGridStep));
    if (g == 0) return c;
    return c >= 0 ? g * std::trunc(c / g + 0.5) : g * std::trunc(c / g - 0.5);
}

Point SnapToGrid(Point p) {
    return {SnapToGrid(p.x), SnapToGrid(p.y)};
}

// Saving the old value lets scopes nest: an inner one saves 0 and puts 0 back.
ArgumentCheckingOff::ArgumentCheckingOff() : saved_(GetArgumentChecking()) {
    SetArgumentChecking(0);
}

ArgumentCheckingOff::~ArgumentCheckingOff() {
    SetArgumentChecking(saved_);
}

void RubberBand::Xor() const {
    // Four numbers make two points, the least a line needs.
    if (!IsRecordOfType(T_ESPACE, space_) || points_.size() < 4) return;
    FDrawPolylineXor(space_, 1, static_cast<int>(points_.size() / 2), points_.data());
}

void RubberBand::Erase() {
    if (drawn_) Xor();
    drawn_ = false;
}

void RubberBand::Draw(Record* space, std::span<const Point> points) {
    // Must precede the new space and points, because erasing redraws the old ones.
    Erase();
    space_ = space;
    points_.clear();
    for (const Point& p : points) {
        points_.push_back(p.x);
        points_.push_back(p.y);
    }
    Xor();
    drawn_ = true;
}

std::vector<Point> BoxOutline(Point corner, Point opposite) {
    return {corner, {opposite.x, corner.y}, opposite, {corner.x, opposite.y}, corner};
}

bool PostToolAction(void* space, int code, std::span<const FEventParameter> parameters) {
    if ((GetEventMask() & 8192) == 0 || !IsRecordOfType(T_ESPACE, space)) return false;
    return FSendEvent(space, code, static_cast<int>(parameters.size()), parameters.data()) != 0;
}

FEventParameter ListParameter(FObjectList* list) {
    FEventParameter p{};
    p.kind = F_EVENT_LIST;
    p.list = list;
    return p;
}

FEventParameter ObjectParameter(void* object) {
    FEventParameter p{};
    p.kind = F_EVENT_OBJECT;
    p.object = object;
    return p;
}

FEventParameter RealParameter(double value) {
    FEventParameter p{};
    p.kind = F_EVENT_DOUBLE;
    p.real = value;
    return p;
}

FEventParameter IntParameter(int value) {
    FEventParameter p{};
    p.kind = F_EVENT_INT;
    p.integer = value;
    return p;
}

Record* ToolTargetNet(void* space) {
    if (!IsRecordOfType(T_ESPACE, space)) return nullptr;
    FObjectList* nets = FGetObjectsAssociatedWithSpace(space, kNetType);
    ResultCell* first = FirstCell(nets);
    auto* net = static_cast<Record*>(first != nullptr ? first->value : nullptr);
    // The net was read from the first cell beforehand, as the cells go with the list.
    FDeleteList(nets);
    if (net != nullptr && FGetCurrentNet() != net) FSetCurrentNet(net);
    return net;
}

ViewBounds ReadViewBounds(void* space) {
    // Accepts integer and double attributes alike and returns both as double.
    auto read = [space](int code) {
        FEventParameter v{};
        FGetSpaceAttribute(space, code, &v);
        return v.kind == F_EVENT_INT ? v.integer : v.real;
    };
    return {read(1201), read(1200), read(1203), read(1202)};
}

} // namespace vesk
