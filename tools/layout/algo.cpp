/*
 * Runs the engine's layouts and graph searches on the workspace's active view. Executing a command
 * first builds a ViewContext, which finds the engine's space and net by the names of the view and
 * its document; Run then picks nodes, links and area and calls the engine. Searches go through a
 * NetGraph and end in ShowFound, which selects the result and records highlighted objects in the
 * Algo until Reset. A command works on the parameter copy it last took from its owner, so dialog
 * edits reach it only after InitParametersFromDialog.
 */
#include "layout/algo.h"

#include "containers/graphic_reads.h"
#include "errors/call_failure.h"
#include "layout/net_graph.h"
#include "vesk/vesk.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

namespace vesk::tools {
namespace algo {
namespace {

constexpr int kSpaceType = 2015;
constexpr int kKeepLinkPoints = 2059;
constexpr int kLeaving = 2045;
constexpr int kArriving = 2044;

class HeadlessParameters final : public ParameterPresenter {
  public:
    // False means Cancel, so without an installed presenter the dialog leaves the parameters as
    // they were.
    bool Run(ParameterDialog&) override { return false; }
};

HeadlessParameters& Headless() {
    static HeadlessParameters headless;
    return headless;
}

// Returns a reference to the pointer so that SetParameterPresenter can replace it. It starts at
// the headless presenter and is not null at any time, which lets ShowDialogParameters call through
// it untested.
ParameterPresenter*& InstalledPresenter() {
    static ParameterPresenter* presenter = &Headless();
    return presenter;
}

// Takes over the engine list: the values are copied out in list order and the list is deleted, so
// the caller must not use it again. A null list gives no values.
std::vector<void*> Values(FObjectList* list) {
    std::vector<void*> values;
    if (list == nullptr) return values;
    for (const FListCell* cell = list->first; cell != nullptr; cell = cell->next)
        values.push_back(cell->value);
    FDeleteList(list);
    return values;
}

// An engine list of the objects; the caller deletes it.
FObjectList* ListOf(const std::vector<void*>& objects) {
    FObjectList* list = FCreateList();
    for (void* o : objects)
        FInsertObjectInList(o, list, 0);
    return list;
}

// The active view's engine side: its space, its document's net and what is selected there.
struct ViewContext {
    com::Ptr<cvo::ICvView> view;
    void* space = nullptr;
    void* net = nullptr;
    std::vector<void*> selectedNodes;
    std::vector<void*> selected;
};

// Gives nullopt when there is no workspace or active view, when a name cannot be read, or when the
// engine knows no object by those names. Callers take that as "nothing to do", not as an error,
// which is why the error information is cleared on the way.
std::optional<ViewContext> ActiveContext(cvo::ICvWorkspace* workspace) {
    if (workspace == nullptr) return std::nullopt;
    ViewContext context;
    if (com::Failed(workspace->GetActiveView(context.view.Put())) || !context.view) {
        com::TakeErrorInfo();
        return std::nullopt;
    }
    std::u16string viewName, netName;
    const bool named = Quietly([&] {
        Check(context.view->GetName(&viewName));
        cvo::ICvDocument* raw = nullptr;
        Check(context.view->GetDocument(&raw));
        if (raw == nullptr) Check(com::E_POINTER);
        const auto document = Adopt(raw);
        cvo::ICvDocumentType* type = nullptr;
        Check(document->GetType(&type));
        if (type == nullptr) Check(com::E_POINTER);
        std::u16string documentName;
        Check(document->GetName(&documentName));
        // The engine's net is found by type name and document name joined with "::#::": type
        // "Plan" and document "Doc1" give "Plan::#::Doc1". The text has to match the net's name in
        // the engine exactly, or the lookup below finds nothing.
        netName = NameOf(Adopt(type).Get()) + u"::#::" + documentName;
    });
    com::TakeErrorInfo();
    if (!named) return std::nullopt;
    context.space = FGetObjectByName(kSpaceType, viewName.c_str());
    context.net = FGetObjectByName(F_NET_TYPE, netName.c_str());
    if (context.space == nullptr || context.net == nullptr) return std::nullopt;
    context.selectedNodes = Values(FGetSelectedObjects(context.space, F_NODE_TYPE));
    context.selected = Values(FGetSelectedObjects(context.space, -1));
    return context;
}

NetGraph GraphOf(void* net) {
    // Each link's ends from the links that leave and reach each node.
    NetGraph graph;
    // A link is met once at the node it leaves and once at the node it reaches, in either order,
    // so its ends are filled in separately. The order list keeps the links as first met, because
    // iterating the unordered map would give the edges no fixed order.
    std::unordered_map<void*, std::pair<void*, void*>> ends;
    std::vector<void*> order;
    for (void* node : Values(FGetObjectsInNetByType(net, F_NODE_TYPE))) {
        graph.AddNode(node);
        for (void* link : Values(FGetIncidentLinks(node, kLeaving))) {
            auto [it, added] = ends.emplace(link, std::pair<void*, void*>{nullptr, nullptr});
            if (added) order.push_back(link);
            it->second.first = node;
        }
        for (void* link : Values(FGetIncidentLinks(node, kArriving))) {
            auto [it, added] = ends.emplace(link, std::pair<void*, void*>{nullptr, nullptr});
            if (added) order.push_back(link);
            it->second.second = node;
        }
    }
    for (void* link : order) {
        const auto& [from, to] = ends[link];
        // A link with just one end among the net's nodes is left out, so each edge has two known
        // nodes. A link from a node to itself is met twice at that node and stays, with both ends
        // equal.
        if (from != nullptr && to != nullptr) graph.AddEdge(link, from, to);
    }
    return graph;
}

struct Area {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// The area the objects cover, at least the parameters' smallest area about its centre.
Area AreaOf(void* space, const std::vector<void*>& objects, const Parameters& p) {
    Area a;
    FObjectList* list = ListOf(objects);
    FGetObjectsBoundingBox(space, list, &a.xmin, &a.xmax, &a.ymin, &a.ymax);
    FDeleteList(list);
    // Growing about the centre keeps the layout where the objects are: with x from 100 to 200 and
    // a minimum width of 400, the centre stays 150 and the area runs from -50 to 350. An area
    // already larger than the minimum is unchanged.
    const double cx = (a.xmin + a.xmax) / 2, cy = (a.ymin + a.ymax) / 2;
    const double w = std::max(a.xmax - a.xmin, static_cast<double>(p.minimumWidth));
    const double h = std::max(a.ymax - a.ymin, static_cast<double>(p.minimumHeight));
    return {cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2};
}

// The links a layout works on: the selected ones when asked and there are some, else the net's.
std::vector<void*> LayoutLinks(const ViewContext& c, const Parameters& p) {
    if (p.selectionOnly) {
        std::vector<void*> links = Values(FGetSelectedObjects(c.space, F_LINK_TYPE));
        if (!links.empty()) return links;
    }
    return Values(FGetObjectsInNetByType(c.net, F_LINK_TYPE));
}

// Falls back to the whole net when no node is selected, even with selectionOnly set. LayoutLinks
// makes the same choice for links on its own, so one may use the selection while the other uses
// the net.
std::vector<void*> LayoutNodes(const ViewContext& c, const Parameters& p) {
    if (p.selectionOnly && !c.selectedNodes.empty()) return c.selectedNodes;
    return Values(FGetObjectsInNetByType(c.net, F_NODE_TYPE));
}

// Selects (and highlights, when asked) the found edges and their nodes.
void ShowFound(Algo& owner, const ViewContext& c, const NetGraph& graph,
               const std::vector<std::size_t>& edges, const Parameters& p) {
    // The old selection goes even when the search found nothing, so an empty result shows as an
    // empty selection.
    FUnselectAll(c.space);
    std::vector<void*> found;
    // Neighbouring edges share nodes, so a node is added only once: edges A-B and B-C give the
    // first link, A, B, the second link, C.
    for (const std::size_t e : edges) {
        found.push_back(graph.edges[e].link);
        for (const std::size_t n : {graph.edges[e].from, graph.edges[e].to})
            if (std::find(found.begin(), found.end(), graph.nodes[n]) == found.end())
                found.push_back(graph.nodes[n]);
    }
    if (found.empty()) return;
    FObjectList* list = ListOf(found);
    FSelectObject(list, c.space);
    FDeleteList(list);
    if (p.highlight)
        for (void* o : found)
            owner.Highlight(o);
}

void Run(Algo& owner, Kind kind, const ViewContext& c, const Parameters& p) {
    switch (kind) {
    case Kind::Hierarchical:
    case Kind::Orthogonal:
    case Kind::Grid: {
        const std::vector<void*> nodes = LayoutNodes(c, p);
        if (nodes.empty()) return;
        // The nodes fix the area to fill. The grid layout is then given those nodes, while the
        // other two are given links.
        const Area a = AreaOf(c.space, nodes, p);
        if (kind == Kind::Grid) {
            FObjectList* list = ListOf(nodes);
            FTkApplyMatrixLayout(a.xmin, a.xmax, a.ymin, a.ymax, list);
            FDeleteList(list);
            return;
        }
        FObjectList* links = ListOf(LayoutLinks(c, p));
        if (kind == Kind::Hierarchical)
            FTkApplyComplexTreeLayout(a.xmin, a.xmax, a.ymin, a.ymax, links, 1);
        else
            FTkApplyGeneralLayout(a.xmin, a.xmax, a.ymin, a.ymax, links, nullptr);
        FDeleteList(links);
        return;
    }
    case Kind::Separate: {
        FObjectList* nodes = ListOf(LayoutNodes(c, p));
        FSeparateOverlappingNodes(nodes, nodes, p.separation, 0, kKeepLinkPoints, 0.5);
        FDeleteList(nodes);
        return;
    }
    case Kind::Rotation:
        for (void* node : c.selectedNodes) {
            // Minimums of 0 leave the node's own box, whose centre is the pivot. Each selected
            // node's subtree turns about that node; the default of 50 degrees is passed as about
            // 0.873 radians.
            Area a = AreaOf(c.space, {node}, Parameters{.minimumWidth = 0, .minimumHeight = 0});
            FTkRotateSubtree(node, (a.xmin + a.xmax) / 2, (a.ymin + a.ymax) / 2,
                             p.rotationDegrees * std::numbers::pi / 180);
        }
        return;
    case Kind::Backbone: {
        const NetGraph graph = GraphOf(c.net);
        // front() relies on ExecuteOnActiveView having checked the selection against NodesNeeded.
        // The lookup can still fail when the selected node is not among the net's nodes, and then
        // nothing is laid out.
        const auto root = graph.index.find(c.selectedNodes.front());
        if (root == graph.index.end()) return;
        std::vector<void*> links, nodes{c.selectedNodes.front()};
        // The area covers the root and the far node of each downstream edge. A node reached by
        // several edges is listed more than once, which does not change the bounding box.
        for (const std::size_t e : DownstreamEdges(graph, root->second)) {
            links.push_back(graph.edges[e].link);
            nodes.push_back(graph.nodes[graph.edges[e].to]);
        }
        if (links.empty()) return;
        const Area a = AreaOf(c.space, nodes, p);
        FObjectList* list = ListOf(links);
        FTkApplyTreeLayout(a.xmin, a.xmax, a.ymin, a.ymax, list, p.treeDirection, 0, 0.5);
        FDeleteList(list);
        return;
    }
    case Kind::FindLoops: {
        const NetGraph graph = GraphOf(c.net);
        ShowFound(owner, c, graph, EdgesOnCycles(graph), p);
        return;
    }
    case Kind::FindPath: {
        const NetGraph graph = GraphOf(c.net);
        // The first two nodes of the selection are the ends of the path; further selected nodes
        // are ignored.
        const auto a = graph.index.find(c.selectedNodes[0]);
        const auto b = graph.index.find(c.selectedNodes[1]);
        if (a == graph.index.end() || b == graph.index.end()) return;
        ShowFound(owner, c, graph, ShortestPath(graph, a->second, b->second), p);
        return;
    }
    case Kind::FindTree: {
        const NetGraph graph = GraphOf(c.net);
        const auto root = graph.index.find(c.selectedNodes.front());
        if (root == graph.index.end()) return;
        ShowFound(owner, c, graph, DownstreamEdges(graph, root->second), p);
        return;
    }
    }
}

// How many selected nodes a kind needs.
std::size_t NodesNeeded(Kind kind) {
    // Run indexes the selection without testing its size, so a new kind that reads selected nodes
    // needs its number here. IsEnabled and ExecuteOnActiveView both use it, which keeps them in
    // agreement.
    switch (kind) {
    case Kind::FindPath:
        return 2;
    case Kind::FindTree:
    case Kind::Backbone:
    case Kind::Rotation:
        return 1;
    default:
        return 0;
    }
}

struct Texts {
    std::u16string_view toolTip, status;
};

// Indexed by the value of Kind, so the rows must stay in the order of the enumerators.
constexpr Texts kTexts[kKindCount] = {
    {u"Find loops", u"Selects the links that lie on loops"},
    {u"Shortest path", u"Selects the shortest path between the two selected nodes"},
    {u"Find tree", u"Selects the tree below the selected node"},
    {u"Orthogonal layout", u"Lays the net out with the general layout"},
    {u"Hierarchical layout", u"Lays the net out as a tree"},
    {u"Backbone layout", u"Lays the tree below the selected node out"},
    {u"Separate nodes", u"Spreads nodes that lie on each other"},
    {u"Grid layout", u"Puts the nodes on a grid"},
    {u"Rotate tree", u"Turns the tree below the selected node"},
};

} // namespace

// Converts the value first and writes the parameter only when that succeeds, so a refused value
// leaves the old one in place. Id 52 also checks the range: 3 is taken, 4 returns false.
bool SetParameter(Parameters& p, std::int32_t id, const com::Variant& value) {
    com::Variant v;
    const auto as = [&](com::VarType type) {
        return com::Succeeded(com::ChangeType(value, type, v));
    };
    switch (id) {
    case 52:
        if (!as(com::VarType::I4) || v.IntegerValue() < 0 || v.IntegerValue() > 3) return false;
        p.treeDirection = static_cast<std::int32_t>(v.IntegerValue());
        return true;
    case 50:
    case 51:
        if (!as(com::VarType::Bool)) return false;
        (id == 50 ? p.selectionOnly : p.highlight) = v.IntegerValue() != 0;
        return true;
    case 60:
    case 61:
    case 44:
    case 45: {
        if (!as(com::VarType::I2)) return false;
        // The conversion to I2 has already succeeded, so the number fits 16 bits and the cast
        // loses nothing.
        const auto n = static_cast<std::int16_t>(v.IntegerValue());
        (id == 60   ? p.rotationDegrees
         : id == 61 ? p.separation
         : id == 44 ? p.minimumWidth
                    : p.minimumHeight) = n;
        return true;
    }
    default:
        return false;
    }
}

// The presenter is not owned and must live as long as it is installed. The returned one can be
// passed back later to restore it.
ParameterPresenter* SetParameterPresenter(ParameterPresenter* presenter) {
    ParameterPresenter* previous = InstalledPresenter();
    InstalledPresenter() = presenter != nullptr ? presenter : &Headless();
    return previous;
}

} // namespace algo

Algo::Algo() = default;

Algo::~Algo() {
    // A command can outlive this object through references held elsewhere, and its owner pointer
    // is a plain one. Once detached, it reports itself disabled and executes as a no-op.
    for (auto& command : commands_)
        if (command) command->Detach();
}

com::Ptr<AlgoCommand> Algo::Command(algo::Kind kind) {
    auto& command = commands_[static_cast<std::size_t>(kind)];
    // Each kind's command is made on first request and kept, so later requests get the same object
    // with the parameters it has taken.
    if (!command) command = com::Make<AlgoCommand>(this, kind);
    return command;
}

void Algo::ShowDialogParameters() {
    algo::ParameterDialog dialog(parameters_);
    dialog.Show();
    dialogShown_ = true;
    // The dialog edits its own copy, which reaches parameters_ only through Ok; Cancel drops it.
    // The shown flag is true just while the presenter runs.
    if (algo::InstalledPresenter()->Run(dialog)) dialog.Ok();
    dialogShown_ = false;
}

void Algo::Highlight(void* object) {
    FSetObjectAttribute(object, FHighlighting, 1);
    highlighted_.push_back(object);
}

void Algo::Reset() {
    // Highlighting is removed even without an active view; only the unselecting and redrawing
    // below need one.
    for (void* object : highlighted_)
        FUnsetObjectAttribute(object, FHighlighting, nullptr);
    highlighted_.clear();
    if (const auto context = algo::ActiveContext(workspace_.Get())) {
        FUnselectAll(context->space);
        context->view->Redraw(1);
    }
}

bool AlgoCommand::IsEnabled() {
    if (owner_ == nullptr) return false;
    const auto context = algo::ActiveContext(owner_->Workspace());
    return context && context->selectedNodes.size() >= algo::NodesNeeded(kind_);
}

com::HResult AlgoCommand::ExecuteOnActiveView() {
    if (owner_ == nullptr) return com::S_OK;
    const auto context = algo::ActiveContext(owner_->Workspace());
    // Checked again because the selection may have changed since IsEnabled was asked. Too few
    // nodes is not an error.
    if (!context || context->selectedNodes.size() < algo::NodesNeeded(kind_)) return com::S_OK;
    void* current = FGetCurrentNet();
    // The view's net is current while the algorithm and the display run, and the net that was
    // current before, if there was one, is put back afterwards. Leaving early between these calls
    // would leave the wrong net current.
    FSetCurrentNet(context->net);
    algo::Run(*owner_, kind_, *context, taken_);
    FDisplayNet(nullptr, nullptr, 0);
    if (current != nullptr) FSetCurrentNet(current);
    return context->view->Redraw(1);
}

std::u16string AlgoCommand::ToolTipText() const {
    return std::u16string(algo::kTexts[static_cast<std::size_t>(kind_)].toolTip);
}

std::u16string AlgoCommand::StatusText() const {
    return std::u16string(algo::kTexts[static_cast<std::size_t>(kind_)].status);
}

} // namespace vesk::tools
