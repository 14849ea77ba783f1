// The sample's automatic layout: the ring with its spur laid out as a tree growing downwards.
// The ring is a cycle, which a tree layout refuses, so the step passes a spanning tree of it.
#include <cstdio>
#include <string>

#include "sample_steps.h"

namespace sample {

namespace {

std::string Label(void* node) {
    // The parameter starts zeroed, so a node without a text label leaves kind other than 3 and
    // prints as "?".
    FEventParameter label{};
    FGetUserData(node, u"label", &label);
    return label.kind == 3 ? Narrow(label.text) : std::string("?");
}

} // namespace

int LayOutSampleTree() {
    void* net = FGetObjectByName(F_NET_TYPE, u"sample");
    if (net == nullptr) return 1;
    FSetCurrentNet(net);
    FObjectList* spaces = FGetSpacesAssociatedWithNet(net);
    // The first space's pointer is read before the list holding it is deleted; with no space it is
    // null, and the positions further down stay at their zeros.
    void* space = spaces != nullptr && spaces->first != nullptr ? spaces->first->value : nullptr;
    FDeleteList(spaces);
    FObjectList* tree = FCreateList();
    // W-N is left out because it would close the ring; these four links still reach all five
    // stations. A name that is not found is skipped, so the printed count can fall below 4.
    for (const char16_t* name : {u"N-E", u"E-S", u"S-W", u"E-Depot"})
        if (void* link = FGetObjectByName(F_LINK_TYPE, name)) FInsertObjectInList(link, tree, 0);
    const int result = FTkApplyTreeLayout(-50, 50, -50, 50, tree, 1, 0, 0.5);
    std::printf("  tree layout of the ring's spanning tree (%d links) in (-50, 50) x (-50, 50): "
                "%s\n",
                tree->count, result == 0 ? "placed" : "refused");
    bool first = true;
    // Each link prints its extremity and only the first also its origin. With N-E first that gives
    // North, East, then South, West and Depot, each once; North is no link's extremity, so another
    // first link would lose it.
    for (FListCell* c = tree->first; c != nullptr; c = c->next) {
        void* origin = nullptr;
        void* extremity = nullptr;
        FGetNodesConnectedToLink(c->value, &origin, &extremity);
        double at[2] = {0, 0};
        if (first && origin != nullptr && space != nullptr) {
            FGetPortXY(space, origin, 0, 2027, at);
            std::printf("    %s at (%.2f, %.2f)\n", Label(origin).c_str(), at[0], at[1]);
        }
        first = false;
        if (space != nullptr) FGetPortXY(space, extremity, 0, 2027, at);
        std::printf("    %s at (%.2f, %.2f)", Label(extremity).c_str(), at[0], at[1]);
        double bend[2] = {0, 0};
        // Link points count from 1, and only the first bend is printed.
        if (space != nullptr && FGetNumberOfLinkPoints(c->value) > 0 &&
            FGetLinkPointXY(space, c->value, 1, bend) == 1)
            std::printf(", its link bent at (%.2f, %.2f)\n", bend[0], bend[1]);
        else
            std::printf(", its link straight\n");
    }
    FDeleteList(tree);
    return result;
}

} // namespace sample
