// The refresh after a rename: only the node, the type that shows it and the nodes that show
// the name elsewhere are read again.
#include "model_tree.h"

#include "refresh.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace vesk::designer::tree {

void ModelTree::Refresh::Retext(int node, std::u16string_view text) {
    retexted.emplace_back(node, tree.Text(node));
    self.Retext(node, std::u16string(text));
}

// The sibling of that text, other than the node; 0 when there is none.
int ModelTree::Refresh::Sibling(int node, std::u16string_view text) {
    const int parent = tree.Parent(node);
    IndexChildren(parent);
    int found = 0;
    self.children_.ForEachMatch(parent, text, [&](int n) {
        if (n != node && found == 0) found = n;
    });
    return found;
}

// Reads a type's node again whatever revision it was read at.
void ModelTree::Refresh::ForceRead(int node) {
    self.revisions_.Set(node, 0);
}

// The behaviours that name a type renamed from one name to the other take their new
// labels. False when the tree does not show one of them as the old name's.
bool ModelTree::Refresh::RelabelBehaviors(std::initializer_list<int> metaTypes,
                                          std::u16string_view from, std::u16string_view to) {
    const auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
    if (!builder) return false;
    for (int meta : metaTypes) {
        // A kind the tree shows no folder of has no behaviour to relabel: the object model
        // is not asked, as it walks every behaviour to answer.
        const int legend = self.FindChild(self.behaviors_, u"Legend Behaviors");
        const bool inLegend = meta == 2 || meta == 4 || meta == 5;
        if (self.FindChild(inLegend ? legend : self.behaviors_, kBehaviorKinds[meta].caption) == 0)
            continue;
        com::Ptr<cvo::ICvBehaviors> list;
        Check(builder->GetBehaviorsOf(meta, to, list.Put()));
        const tag::Tag itemTag = kBehaviorKinds[meta].itemTag;
        for (const auto& b : Items(list.Get())) {
            std::u16string event;
            Check(b->GetEventName(&event));
            const int node = self.FindByTag(itemTag, BehaviorLabel(event, from));
            const std::u16string label = BehaviorLabel(event, to);
            if (node == 0 || Sibling(node, label) != 0) return false;
            Retext(node, label);
        }
    }
    return true;
}

// What a rename of the node's object to that text touched, read again: the node, the
// type that shows it, and every other node that shows the name. False when the rename is
// not one it can follow (the caller reads the whole model then); what it did stays valid.
bool ModelTree::Refresh::Renamed(int node, std::u16string_view text) {
    cvo::ICvWorkspace* w = workspace.Get();
    const std::u16string old = tree.Text(node);
    const std::u16string nodeTag = tree.Tag(node);
    const auto graphic = [&](std::u16string_view name) {
        com::Ptr<cvo::ICvGraphicType> type;
        Check(w->GetGraphicType(name, type.Put()));
        return type;
    };
    const auto document = [&](std::u16string_view name) {
        com::Ptr<cvo::ICvDocumentType> type;
        Check(w->GetDocumentType(name, type.Put()));
        return type;
    };
    if (nodeTag == tag::kGraphicType || nodeTag == tag::kAssociation) {
        const int typeNode =
            nodeTag == tag::kGraphicType ? node : self.FindByTag(tag::kGraphicType, old);
        const auto type = graphic(text);
        if (typeNode == 0 || !type || graphic(old) || Sibling(typeNode, text) != 0) return false;
        Retext(typeNode, text);
        ForceRead(typeNode);
        GraphicType(type.Get(), tree.Parent(typeNode));
        // Document types show the types associated with them by name.
        std::vector<int> shown;
        self.byTagText_.ForEachMatch(LookupNumber(tag::kAssociation), old, [&](int n) {
            if (tree.Tag(n) == tag::kAssociation) shown.push_back(n);
        });
        for (int n : shown) {
            if (Sibling(n, text) != 0) return false;
            Retext(n, text);
        }
        return RelabelBehaviors({0, 2, 4, 5}, old, text);
    }
    if (nodeTag == tag::kDocumentType) {
        const auto type = document(text);
        if (!type || document(old) || Sibling(node, text) != 0) return false;
        Retext(node, text);
        ForceRead(node);
        DocumentType(type.Get(), tree.Parent(node));
        return RelabelBehaviors({1, 3}, old, text);
    }
    if (nodeTag == tag::kGraphicTypeAttribute || nodeTag == tag::kDocumentTypeAttribute ||
        nodeTag == tag::kProperty || nodeTag == tag::kAssociatedProperty ||
        nodeTag == tag::kUserData) {
        // A part of a type: the type is read again with its sub-types, which inherit it.
        const int owner = tree.Parent(tree.Parent(node));
        if (owner == 0 || Sibling(node, text) != 0) return false;
        Retext(node, text);
        ForceRead(owner);
        if (tree.Tag(owner) == tag::kGraphicType) {
            const auto type = graphic(tree.Text(owner));
            if (!type) return false;
            GraphicType(type.Get(), tree.Parent(owner));
        } else if (tree.Tag(owner) == tag::kDocumentType) {
            const auto type = document(tree.Text(owner));
            if (!type) return false;
            DocumentType(type.Get(), tree.Parent(owner));
        } else {
            return false;
        }
        return true;
    }
    if (const int meta = MetaTypeOfBehaviorTag(nodeTag); meta >= 0) {
        // The label is the event and the type name: the behaviour of the new label must be
        // there, of the node's kind, and the old one gone.
        const auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
        if (!builder || Sibling(node, text) != 0) return false;
        const auto holds = [&](std::u16string_view label) {
            const BehaviorKey key = SplitBehaviorLabel(label);
            com::Ptr<cvo::ICvBehaviors> list;
            Check(builder->GetBehaviorsOf(meta, key.typeName, list.Put()));
            for (const auto& b : Items(list.Get())) {
                std::u16string event;
                std::u16string typeName;
                Check(b->GetEventName(&event));
                Check(b->GetTypeName(&typeName));
                if (event == key.event && typeName == key.typeName) return true;
            }
            return false;
        };
        if (!holds(text) || holds(old)) return false;
        Retext(node, text);
        return true;
    }
    constexpr tag::Tag kEnvironmentTags[] = {tag::kDataSource, tag::kFlagModel, tag::kPatternModel,
                                             tag::kUserAttributeSet, tag::kUserProcedureSet};
    if (std::find(std::begin(kEnvironmentTags), std::end(kEnvironmentTags), nodeTag) !=
        std::end(kEnvironmentTags)) {
        // The environment's short lists are read whole, as every refresh does.
        if (Sibling(node, text) != 0) return false;
        Retext(node, text);
        Environment();
        return true;
    }
    return false;
}

void ModelTree::RefreshRenamed(int node, std::u16string_view text) {
    if (node <= fixed_ || !tree_.Exists(node) || text.empty() || tree_.Text(node) == text ||
        tree_.Count() <= fixed_) {
        RefreshTree();
        return;
    }
    Refresh r{*this, tree_, workspace_ ? workspace_() : nullptr};
    r.filled = true;
    bool followed = false;
    try {
        if (!r.workspace) throw ModelError{com::E_POINTER, u"No workspace"};
        followed = r.Renamed(node, text);
    } catch (const ModelError&) {
        Undo(r);
        throw;
    }
    // The lists' revisions stay those of the last whole read: the rename moved them, and
    // only a whole read may say the tree shows everything they cover.
    r.Sweep();
    Finish(r);
    if (!followed) RefreshTree();
}

} // namespace vesk::designer::tree
