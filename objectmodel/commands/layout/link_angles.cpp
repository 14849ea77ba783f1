#include "commands/layout/link_angles.h"

#include "commands/layout/tree_walks.h"

#include <cmath>

namespace vesk::objectmodel::commands {
namespace {

bool ClippingOff() {
    FEventParameter v{};
    v.kind = -1;
    return FGetVeskDefault(FSymbolClipping, &v) != 0 && v.kind == 1 && v.integer != 1;
}

bool NoPortAt(void* link, bool origin) {
    FEventParameter v{};
    v.kind = -1;
    FGetObjectAttribute(link, origin ? FOriginPortNumber : FExtremityPortNumber, &v);
    return v.kind == 1 && v.integer == 0;
}

} // namespace

LinkAngles::LinkAngles(void* space, std::size_t nodes, int direction)
    : space_(space), direction_(direction), unclipped_(ClippingOff()), shown_(nodes),
      shownKnown_(nodes, 0) {}

bool LinkAngles::Shown(const TreeGraph& g, int node, Point& out) {
    const auto n = static_cast<std::size_t>(node);
    if (shownKnown_[n] == 0) {
        double p[2] = {0, 0};
        const bool shown = FGetPortXY(space_, g.NodeHandle(node), 0, kLinkPort, p) != 0;
        shown_[n] = {p[0], p[1]};
        shownKnown_[n] = shown ? 1 : 2;
    }
    out = shown_[n];
    return shownKnown_[n] == 1;
}

double LinkAngles::Of(TreeGraph& g, int link, int node) {
    const Point at = g.Position(node);
    void* handle = g.LinkHandle(link);
    const bool fromOrigin = g.Origin(link) == node;
    if (!unclipped_) return LinkAngle(space_, handle, at, fromOrigin, direction_);
    // The far end is asked first: the query brings the points of a link that
    // follows another up to date before they are counted.
    double far[2] = {at.x, at.y};
    Point near;
    if (FGetLinkEndpointXY(space_, handle, fromOrigin ? F_EXTREMITY : F_ORIGIN, far) == 0 ||
        FGetNumberOfLinkPoints(handle) != 0 || !NoPortAt(handle, fromOrigin) ||
        !Shown(g, node, near))
        return LinkAngle(space_, handle, at, fromOrigin, direction_);
    double dx = near.x - at.x;
    double dy = near.y - at.y;
    if (std::sqrt(dx * dx + dy * dy) <= 0.00001) {
        // The end lies on the node's centre: the link leaves towards its far end.
        dx = far[0] - at.x;
        dy = far[1] - at.y;
    }
    return DirectionAngle(dx, dy, direction_);
}

} // namespace vesk::objectmodel::commands
