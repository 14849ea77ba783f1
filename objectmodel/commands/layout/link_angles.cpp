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
    Point near;
    if (g.Port(link, fromOrigin) != 0 || !Shown(g, node, near))
        return LinkAngle(space_, handle, at, fromOrigin, direction_);
    // A far end without a port lies where its node is shown, as the near one does; any other
    // is asked, and that query also brings the points of a link that follows another up to
    // date before they are counted.
    Point far;
    const int farNode = g.OtherEnd(link, node);
    if (g.Port(link, !fromOrigin) != 0 || farNode == TreeGraph::kNone || !Shown(g, farNode, far)) {
        double p[2] = {at.x, at.y};
        if (FGetLinkEndpointXY(space_, handle, fromOrigin ? F_EXTREMITY : F_ORIGIN, p) == 0)
            return LinkAngle(space_, handle, at, fromOrigin, direction_);
        far = {p[0], p[1]};
    }
    if (FGetNumberOfLinkPoints(handle) != 0)
        return LinkAngle(space_, handle, at, fromOrigin, direction_);
    double dx = near.x - at.x;
    double dy = near.y - at.y;
    if (std::sqrt(dx * dx + dy * dy) <= 0.00001) {
        // The end lies on the node's centre: the link leaves towards its far end.
        dx = far.x - at.x;
        dy = far.y - at.y;
    }
    return DirectionAngle(dx, dy, direction_);
}

} // namespace vesk::objectmodel::commands
