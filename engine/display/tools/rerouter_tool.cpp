// The rerouter tool: a press on a link chooses the first link, a press on another link of the
// same net sharing one of its end nodes the second; two links sharing both ends wait for a press
// on the node the rerouter turns at. The rerouter is made there and selected.
#include "display/tools/creation_preferences.h"
#include "display/tools/tool_conventions.h"
#include "display/tools/tool_preferences.h"
#include "display/tools/tools.h"
#include "store/registry.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kObjectCreated = 8199;
constexpr double kDefaultPosition = 0.5;

struct RerouterGesture {
    bool started = false;
    bool firstChosen = false;
    void* first = nullptr;
    void* p = nullptr; // the first link's end nodes
    void* q = nullptr;
    void* second = nullptr;
    void* net = nullptr;
    GestureAnchor anchor;
};
RerouterGesture g_rerouter;

bool IsEndOfFirst(const RerouterGesture& g, void* node) {
    return node != nullptr && (node == g.p || node == g.q);
}

// Ends a gesture in progress: what it selected is unselected again.
void Reset(RerouterGesture& g) {
    if ((g.started || g.firstChosen) && IsRecordOfType(T_ESPACE, g.anchor.space)) {
        FUnselectAll(g.anchor.space);
        FDisplayNet(nullptr, nullptr, 0);
    }
    g.started = g.firstChosen = false;
    g.second = nullptr;
}

void Create(RerouterGesture& g, void* space, void* node) {
    if (FGetCurrentNet() != g.net) FSetCurrentNet(g.net);
    const double position =
        ToolPreferenceReal(kCreateRerouterBit, FRerouterPosition, kDefaultPosition);
    void* rerouter = FCreateRerouter(g.first, g.second, node, FRerouterPosition, position, 0);
    FUnselectAll(space);
    if (rerouter != nullptr) {
        ApplyObjectPreferences(kCreateRerouterBit, rerouter, kRerouterPreferenceCodes);
        FSelectObject(rerouter, space);
        const FEventParameter created[] = {ObjectParameter(rerouter)};
        PostToolAction(space, kObjectCreated, created);
    }
    FDisplayNet(g.net, nullptr, 0);
    g.firstChosen = false;
    g.second = nullptr;
}

void ChooseFirst(RerouterGesture& g, void* space, void* link) {
    void *p = nullptr, *q = nullptr;
    FGetNodesConnectedToLink(link, &p, &q);
    if (p == q) return;
    g.first = link;
    g.p = p;
    g.q = q;
    g.net = FGetObjectNet(link);
    FSelectObject(link, space);
    FDisplayNet(g.net, nullptr, 0);
    g.started = false;
    g.firstChosen = true;
}

void ChooseSecond(RerouterGesture& g, void* space, void* link) {
    void *a = nullptr, *b = nullptr;
    FGetNodesConnectedToLink(link, &a, &b);
    if (!IsEndOfFirst(g, a) && !IsEndOfFirst(g, b)) return;
    if (FGetObjectNet(link) != g.net) return;
    g.second = link;
    FSelectObject(link, space);
    FDisplayNet(g.net, nullptr, 0);
    // Two links between the same two nodes: the node to turn at is pressed next.
    if (IsEndOfFirst(g, a) && IsEndOfFirst(g, b) && a != b) return;
    Create(g, space, IsEndOfFirst(g, a) ? a : b);
}

void ChooseNode(RerouterGesture& g, void* space, void* node) {
    if (!IsEndOfFirst(g, node) || FGetObjectNet(node) != g.net) return;
    FSelectObject(node, space);
    FDisplayNet(g.net, nullptr, 0);
    Create(g, space, node);
}

} // namespace

int CreateRerouterTool(FEventBlock* block, void* datum) {
    if (block == nullptr) return 0;
    RerouterGesture& g = g_rerouter;
    auto* resetWord = static_cast<int*>(datum);
    // A new installation drops a gesture left from the previous one; the event is then handled
    // as the first of a fresh gesture.
    if (resetWord != nullptr && *resetWord > 0) {
        Reset(g);
        *resetWord = 0;
    }
    if ((block->kind & kToolAbortKinds) != 0) {
        if (g.anchor.Aborts(*block)) Reset(g);
        return 0;
    }
    if (block->kind != F_EVENT_BUTTON_PRESSED || block->space == nullptr ||
        block->button != ToolMouseButton(kCreateRerouterBit))
        return 0;
    const FPickResult pick = EventPick(block);
    void* space = block->space;
    if (!g.started && !g.firstChosen) {
        g.started = true;
        g.anchor.Start(*block);
        g.first = g.second = nullptr;
        FUnselectAll(space);
        if (pick.type != F_LINK_TYPE) {
            FDisplayNet(nullptr, nullptr, 0);
            return 0;
        }
    }
    if (g.started) {
        if (pick.type == F_LINK_TYPE) ChooseFirst(g, space, pick.object);
        return 0;
    }
    if (!g.anchor.InSpace(*block) || block->window != g.anchor.window) return 0;
    if (pick.type == F_LINK_TYPE && pick.object != g.first)
        ChooseSecond(g, space, pick.object);
    else if (pick.type == F_NODE_TYPE && g.second != nullptr)
        ChooseNode(g, space, pick.object);
    return 0;
}

} // namespace vesk
