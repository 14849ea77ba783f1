/*
 * Measures the angle at which a link leaves a node, from the node's shown position where that
 * suffices and from the link's own end otherwise. The clipping setting is read once, at
 * construction, so later changes to it do not reach an existing object.
 */
#include "commands/layout/link_angles.h"

#include "commands/layout/tree_walks.h"

namespace vesk::objectmodel::commands {
namespace {

bool ClippingOff() {
    // A default that is unset or not an integer counts as clipping on, which selects the full
    // measure.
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
    // A node that is not shown is remembered too, so it costs one query as well.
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
    Point near;
    if (!unclipped_ || g.Port(link, fromOrigin) != 0 || !Shown(g, node, near))
        return LinkAngle(space_, handle, at, fromOrigin, direction_);
    return DirectionAngle(near.x - at.x, near.y - at.y, direction_);
}

} // namespace vesk::objectmodel::commands
