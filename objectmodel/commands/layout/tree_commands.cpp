/*
 * Picks the nodes and links a tree command works on, hands them to the orienting or layout
 * routine, then has the view redrawn. The incremental command goes from the names in the context
 * to a space and a net, from those to a root with its object lists, and on to LayOutTree with the
 * options its parameters set. The build command starts from the nodes selected in the context's
 * view instead. Both look everything up again on each execution, so no handle is kept between
 * calls.
 */
#include "commands/layout/tree_commands.h"

#include "commands/layout/parameters.h"

namespace vesk::objectmodel::commands {
namespace {

constexpr KeywordTable kDirections = {{u"TOP_BOTTOM", kTopBottom},
                                      {u"BOTTOM_TOP", kBottomTop},
                                      {u"LEFT_RIGHT", kLeftRight},
                                      {u"RIGHT_LEFT", kRightLeft}};
constexpr KeywordTable kSides = {
    {u"LEFT", kSideLeft}, {u"RIGHT", kSideRight}, {u"MAIN_LINE", kMainLine}};

Objects Visible(Objects objects) {
    std::erase_if(objects, [](void* o) { return !IsVisible(o); });
    return objects;
}

} // namespace

std::optional<ViewAndNet> ContextViewAndNet() {
    void* space = FindSpaceByName(ContextValue(u"CVG_ViewName"));
    void* net = FindNet(ContextValue(u"CVG_NetName"));
    if (space == nullptr || net == nullptr) return std::nullopt;
    return ViewAndNet{space, net};
}

bool ViewAndNetEnabled() {
    return IsSessionOpen() && ContextViewAndNet().has_value();
}

void RunOnContextTree(const std::function<void(void* space, const TreeObjects&)>& work) {
    const auto target = ContextViewAndNet();
    if (!target) return;
    LayoutWaitCursor wait;
    if (const auto objects = ChooseTreeObjects(target->space, target->net))
        work(target->space, *objects);
    // These two steps follow even when no tree could be chosen; only a missing view or net skips
    // them.
    RedisplaySpace(target->space);
    MarkModified(ContextValue(u"CVG_ViewName"));
}

std::optional<TreeObjects> ChooseTreeObjects(void* space, void* net) {
    const Objects nodes = TakeObjects(FGetSelectedObjects(space, F_NODE_TYPE));
    Objects links = TakeObjects(FGetSelectedObjects(space, F_LINK_TYPE));
    TreeObjects out;
    // A single selected node stands for the whole net, so links selected beside it are ignored.
    if (nodes.size() == 1 || (nodes.empty() && links.empty())) {
        out.nodes = Visible(TakeObjects(FGetObjectsInNetByType(net, F_NODE_TYPE)));
        out.links = Visible(TakeObjects(FGetObjectsInNetByType(net, F_LINK_TYPE)));
        // A selected node stays the root even if hidden, as only the lists are filtered. Without a
        // selection, a net with no visible node leaves the root null.
        out.root = nodes.size() == 1   ? nodes.front()
                   : out.nodes.empty() ? nullptr
                                       : out.nodes.front();
        if (out.root == nullptr) return std::nullopt;
        return out;
    }
    // Three nodes without a link give nothing, and neither do two links without a node. Past this
    // point hidden objects are not filtered out.
    if (nodes.empty() || links.empty()) return std::nullopt;
    out.root = nodes.front();
    out.nodes = nodes;
    out.links = std::move(links);
    return out;
}

bool BuildTreeCommand::IsEnabled() {
    if (!IsSessionOpen()) return false;
    void* space = FindSpaceByName(ContextValue(u"CVG_ViewName"));
    return space != nullptr && TakeObjects(FGetSelectedObjects(space, F_NODE_TYPE)).size() == 1;
}

void BuildTreeCommand::Execute() {
    const std::u16string view = ContextValue(u"CVG_ViewName");
    void* space = FindSpaceByName(view);
    if (space == nullptr) return;
    LayoutWaitCursor wait;
    const Objects selected = TakeObjects(FGetSelectedObjects(space, F_NODE_TYPE));
    if (!selected.empty()) {
        void* root = selected.front();
        // The net comes from the root itself, and hidden objects take part too because the lists
        // go in unfiltered.
        void* net = FGetObjectNet(root);
        OrientTreeFromRoot(root, TakeObjects(FGetObjectsInNetByType(net, F_NODE_TYPE)),
                           TakeObjects(FGetObjectsInNetByType(net, F_LINK_TYPE)));
        RedisplaySpace(space);
    }
    MarkModified(view);
}

bool IncrementalTreeCommand::Initialize(std::u16string_view parameters) {
    // The field order must stay the one GetCommandText writes: direction, x spacing, y spacing,
    // bend ratio, side.
    const StringList fields = SplitFields(parameters);
    SetKeyword(fields, 0, kDirections, options_.direction);
    SetNumber(fields, 1, options_.xSpacing);
    SetNumber(fields, 2, options_.ySpacing);
    SetNumber(fields, 3, options_.bendRatio);
    SetKeyword(fields, 4, kSides, options_.side);
    return true;
}

std::u16string IncrementalTreeCommand::GetCommandText() const {
    return CommandText(kName, {KeywordOf(kDirections, options_.direction),
                               FormatNumber(options_.xSpacing), FormatNumber(options_.ySpacing),
                               FormatNumber(options_.bendRatio), KeywordOf(kSides, options_.side)});
}

bool IncrementalTreeCommand::IsEnabled() {
    return ViewAndNetEnabled();
}

void IncrementalTreeCommand::Execute() {
    RunOnContextTree([this](void* space, const TreeObjects& tree) {
        LayOutTree(tree.root, space, tree.nodes, tree.links, options_);
    });
}

} // namespace vesk::objectmodel::commands
