/*
 * Runs operations on the view named in the context by passing a numeric code to the engine. The
 * table supplies the default code and the enable rule; Initialize may replace the code, IsEnabled
 * applies the rule to the view's selection, and Execute sends the code and marks the view
 * modified. The view is looked up by name on each call, so nothing is held between calls but the
 * table entry and the code.
 */
#include "commands/layout/view_operation_commands.h"

#include "commands/layout/engine_items.h"

#include <charconv>
#include <string>

namespace vesk::objectmodel::commands {
namespace {

constexpr int kDeleteSelection = 20;
constexpr int kLastOperation = 24;

} // namespace

const std::vector<ViewOperation>& ViewOperations() {
    // Commands keep a reference to their entry, so the table is static and constant: its entries
    // must neither move nor go away while a command lives.
    static const std::vector<ViewOperation> table = {
        {u"CVGCommandTreeRightLeft", 0, 0, u"", 0, u"", ViewRule::View},
        {u"CVGCommandTreeTopBottom", 1, 0, u"", 0, u"", ViewRule::View},
        {u"CVGCommandTreeLeftRight", 2, 0, u"", 0, u"", ViewRule::View},
        {u"CVGCommandTreeBottomTop", 3, 0, u"", 0, u"", ViewRule::View},
        {u"CVGCommandRadialTree", 4, 0, u"", 0, u"", ViewRule::View},
        {u"CVGCommandGeneralGraph", 5, 0, u"", 0, u"", ViewRule::View},
        {u"CVGCommandCollapse", 6, 169, u"Collapse Selected Set", 170,
         u"Collapses all selected objects", ViewRule::AnySelected},
        {u"CVGCommandCollapseTree", 7, 167, u"Collapse Hierarchy", 168,
         u"Collapses hierarchically from the selected node", ViewRule::OnlyNodes},
        {u"CVGCommandExpand", 9, 173, u"Expand by Level", 174,
         u"Expands the selected collapse nodes by one level", ViewRule::CollapsedNode},
        {u"CVGCommandExpandAll", 10, 171, u"Expand All", 172,
         u"Expands all selected collapse nodes", ViewRule::CollapsedNode},
        {u"CVGCommandByPassNode", 11, 175, u"Bypass Nodes", 176, u"Bypasses all selected nodes",
         ViewRule::View},
        {u"CVGCommandRemoveLinkPoints", 24, 177, u"Remove Link Points", 178,
         u"Remove all link points of the selected links", ViewRule::View},
    };
    return table;
}

bool ViewOperationCommand::Initialize(std::u16string_view parameters) {
    if (parameters.empty()) return true;
    std::string digits;
    for (char16_t c : parameters) {
        // Without this test the cast to char would fold other characters into digits: U+0137 would
        // become 0x37, the digit 7.
        if (c > 0x7F) return false;
        digits.push_back(static_cast<char>(c));
    }
    int code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The whole text must be one number: "12x" stops early and fails, and a number too large for
    // an int sets the error. A refused text leaves code_ as it was.
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    if (code < 0 || code > kLastOperation || code == kDeleteSelection) return false;
    code_ = code;
    return true;
}

bool ViewOperationCommand::IsEnabled() {
    if (!IsSessionOpen()) return false;
    void* space = FindSpaceByName(ContextValue(u"CVG_ViewName"));
    if (space == nullptr) return false;
    // The rule is the table entry's, so a code given to Initialize does not change when the
    // command is enabled.
    switch (operation_.rule) {
    case ViewRule::View:
        return true;
    case ViewRule::AnySelected:
        return !TakeObjects(FGetSelectedObjects(space, -1)).empty();
    case ViewRule::OnlyNodes: {
        const Objects selected = TakeObjects(FGetSelectedObjects(space, -1));
        if (selected.empty()) return false;
        for (void* o : selected)
            if (FGetObjectType(o) != F_NODE_TYPE) return false;
        return true;
    }
    case ViewRule::CollapsedNode:
        // One collapse node in the selection is enough, unlike OnlyNodes, where a single object of
        // another type disables the command.
        for (void* n : TakeObjects(FGetSelectedObjects(space, F_NODE_TYPE)))
            if (FIsCompactionObject(n) != 0) return true;
        return false;
    }
    return false;
}

void ViewOperationCommand::Execute() {
    const std::u16string view = ContextValue(u"CVG_ViewName");
    void* space = FindSpaceByName(view);
    if (space == nullptr) return;
    LayoutWaitCursor wait;
    CvApplyOnView(space, code_);
    MarkModified(view);
}

} // namespace vesk::objectmodel::commands
