/*
 * Keeps the tree of nodes in step with the workspace and finds nodes by what they show.
 * CreateFolders lays down the fixed folders first; RefreshTree then reads the lists that moved
 * through a Refresh, which records what it did. On a model error Undo takes that back, otherwise
 * Finish completes it. Two indexes speed the lookups, one by tag number and text, the other by
 * parent and text, and both depend on the node's current text, so a node leaves them before its
 * text, tag or place changes. Node number 0 stands for no node throughout.
 */
#include "model_tree.h"

#include "refresh.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace vesk::designer::tree {

// The listed tags give 1 to 8 by their place in the table. Behaviour tags follow: meta type 0
// gives 8 + 1 + 0 = 9 and meta type 6 gives 15. A result of 0 means the tag is not indexed, and
// callers test for it.
int LookupNumber(std::u16string_view t) {
    constexpr std::u16string_view kTags[] = {
        tag::kDocumentType, tag::kGraphicType,  tag::kAssociation,      tag::kDataSource,
        tag::kFlagModel,    tag::kPatternModel, tag::kUserAttributeSet, tag::kUserProcedureSet,
    };
    for (std::size_t i = 0; i < std::size(kTags); ++i)
        if (t == kTags[i]) return static_cast<int>(i) + 1;
    const int meta = MetaTypeOfBehaviorTag(t);
    return meta >= 0 ? static_cast<int>(std::size(kTags)) + 1 + meta : 0;
}

ModelTree::ModelTree(forms::Tree& nodes, WorkspaceSource workspace)
    : tree_(nodes), workspace_(std::move(workspace)), byTagText_(nodes, 1024),
      children_(nodes, 4096) {}

void ModelTree::Remove(int node) {
    if (!tree_.Exists(node)) return;
    // The node and everything under it leave both indexes.
    std::vector<int> stack{node};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        // Erased while the node still has its parent, text and tag, since the indexes are keyed by
        // them.
        children_.Erase(tree_.Parent(n), n);
        if (static_cast<std::size_t>(n) < indexed_.size())
            indexed_[static_cast<std::size_t>(n)] = false;
        revisions_.Set(n, 0);
        if (const int number = LookupNumber(tree_.Tag(n))) byTagText_.Erase(number, n);
        for (int c = tree_.Child(n); c != 0; c = tree_.Next(c))
            stack.push_back(c);
    }
    // Comes last: the walk above reads parents, children and tags from the tree, which are gone
    // after this.
    tree_.Remove(node);
}

void ModelTree::CreateFolders() {
    struct Folder {
        std::u16string_view caption;
        std::u16string_view tag;
        bool underEnvironment;
        bool sorted;
        // Where the new node's number goes: a member that refreshes use later, or the local that
        // the folders under Environment need as their parent.
        int* index;
    };
    const int root = tree_.Add(0, u"Workspace", icon::kFolder);
    tree_.SetTag(root, tag::kWorkspace);
    tree_.SetBold(root, true);
    tree_.SetExpandedImage(root, icon::kFolderOpen);
    int environment = 0;
    // Environment must stand before the folders placed under it, because its number is filled in
    // as the loop passes it.
    const Folder folders[] = {
        {u"Data Sources", tag::kDataSources, false, true, &dataSources_},
        {u"Document Types", tag::kDocumentTypes, false, true, &documentTypes_},
        {u"Graphic Types", tag::kGraphicTypes, false, true, &graphicTypes_},
        {u"Behaviors", tag::kBehaviors, false, true, &behaviors_},
        {u"Environment", tag::kEnvironment, false, false, &environment},
        {u"User Attribute Sets", tag::kUserAttributeSets, true, true, &userAttributeSets_},
        {u"User Procedure Sets", tag::kUserProcedureSets, true, true, &userProcedureSets_},
        {u"Flag Models", tag::kFlagModels, true, true, &flagModels_},
        {u"Pattern Models", tag::kPatternModels, true, true, &patternModels_},
    };
    fixed_ = root;
    for (const Folder& f : folders) {
        const int node = tree_.Add(f.underEnvironment ? environment : root,
                                   std::u16string(f.caption), icon::kFolder);
        tree_.SetTag(node, f.tag);
        tree_.SetBold(node, true);
        tree_.SetSorted(node, f.sorted);
        tree_.SetExpandedImage(node, icon::kFolderOpen);
        *f.index = node;
        // Ends as the number of the last fixed folder. RefreshTree and Finish take the fixed nodes
        // to be numbers 1 up to this one, so they must be the first nodes made in the tree.
        fixed_ = node;
        if (f.index == &environment) tree_.EnsureVisible(node);
    }
    // The new folders hold nothing read yet.
    std::fill(std::begin(lists_), std::end(lists_), -1);
    Reindex();
}

void ModelTree::RefreshTree() {
    // Without a workspace source the pointer is null, which the check below turns into a model
    // error.
    Refresh r{*this, tree_, workspace_ ? workspace_() : nullptr};
    // A tree of the fixed folders only has nothing to sweep.
    const bool filled = tree_.Count() > fixed_;
    r.filled = filled;
    try {
        if (!r.workspace) throw ModelError{com::E_POINTER, u"No workspace"};
        // A list whose revision has not moved keeps its folder as it is; a workspace without
        // revisions is read whole.
        const auto revisions = r.workspace.As<cvo::ICvCollectionRevisions>();
        constexpr std::int32_t kLists[kRevisedLists] = {
            cvo::kRevisionDocumentTypes, cvo::kRevisionGraphicTypes, cvo::kRevisionBehaviors};
        bool moved[kRevisedLists];
        for (int i = 0; i < kRevisedLists; ++i) {
            // The revision is read before its list. If the list changes in between, the older
            // number is the one remembered and the next refresh reads it again.
            if (revisions) Check(revisions->GetCollectionRevision(kLists[i], &r.lists[i]));
            moved[i] = !revisions || r.lists[i] != lists_[i];
        }
        if (moved[0]) {
            com::Ptr<cvo::ICvDocumentTypes> documentTypes;
            Check(r.workspace->GetDocumentTypes(documentTypes.Put()));
            r.DocumentTypes(Items(documentTypes.Get()), documentTypes_, Refresh::Of::Workspace);
        }
        if (moved[1]) {
            com::Ptr<cvo::ICvGraphicTypes> graphicTypes;
            Check(r.workspace->GetGraphicTypes(graphicTypes.Put()));
            r.GraphicTypes(Items(graphicTypes.Get()), graphicTypes_, Refresh::Of::Workspace);
        }
        if (moved[2]) r.Behaviors(behaviors_);
        // Has no revision to compare, so it is read at every refresh.
        r.Environment();
    } catch (const ModelError&) {
        Undo(r);
        // The caller still sees the error, but with the tree put back.
        throw;
    }
    // Old nodes go only after every read has succeeded, so a failure halfway never costs a node
    // that was there before.
    if (filled) r.Sweep();
    // Remembered only on success: after a failure the old numbers stay and the next refresh tries
    // the same lists again.
    std::copy(std::begin(r.lists), std::end(r.lists), std::begin(lists_));
    Finish(r);
}

// Changes a node's text without losing it from the indexes: out under the old text, change, in
// under the new one. The child index is touched only when it covers the parent.
void ModelTree::Retext(int node, std::u16string text) {
    const int parent = tree_.Parent(node);
    const bool indexed = static_cast<std::size_t>(parent) < indexed_.size() &&
                         indexed_[static_cast<std::size_t>(parent)];
    const int number = LookupNumber(tree_.Tag(node));
    // Both indexes find a node by its text: it leaves them under the old one.
    if (indexed) children_.Erase(parent, node);
    if (number != 0) byTagText_.Erase(number, node);
    tree_.SetText(node, std::move(text));
    if (indexed) children_.Insert(parent, node, false);
    if (number != 0) byTagText_.Insert(number, node, false);
}

void ModelTree::Undo(Refresh& r) {
    // Nothing of a failed refresh stays: the nodes it made go, the others keep their texts,
    // their tags and the revisions they were read with.
    for (const auto& [node, revision] : r.revised)
        revisions_.Set(node, revision);
    // Goes from the newest number down. A node already gone with its parent is skipped by Remove,
    // and firstMade 0 means that nothing was made.
    for (int node = r.lastMade; r.firstMade != 0 && node >= r.firstMade; --node)
        Remove(node);
    // Backwards, so a node renamed twice ends with its first text: "A" to "B" to "C" is recorded
    // as A, B and put back as B, then A.
    for (auto it = r.retexted.rbegin(); it != r.retexted.rend(); ++it)
        if (tree_.Exists(it->first)) Retext(it->first, std::move(it->second));
}

void ModelTree::Finish(Refresh& r) {
    // Tag changes of kept nodes wait until the refresh has succeeded, which is why Undo has no
    // tags to restore. A node may have been swept since it was recorded.
    for (const auto& [node, t] : r.kept) {
        if (!tree_.Exists(node) || tree_.Tag(node) == t) continue;
        if (const int number = LookupNumber(tree_.Tag(node))) byTagText_.Erase(number, node);
        tree_.SetTag(node, t);
        if (const int number = LookupNumber(t)) byTagText_.Insert(number, node, false);
    }
    // A fixed folder left without children is closed.
    for (int node = 1; node <= fixed_; ++node)
        if (tree_.Exists(node) && tree_.Child(node) == 0) tree_.SetExpanded(node, false);
}

// Compares the paths from the top down to each node. For 1, 3, 12 and 1, 4, 9 the first difference
// is 3 against 4, and their positions decide.
bool ModelTree::DepthFirstBefore(int a, int b) const {
    auto path = [this](int n) {
        std::vector<int> p;
        for (; n != 0; n = tree_.Parent(n))
            p.push_back(n);
        std::reverse(p.begin(), p.end());
        return p;
    };
    const std::vector<int> pa = path(a);
    const std::vector<int> pb = path(b);
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i])
        ++i;
    if (i == pa.size()) return true; // a is b's ancestor (or b itself)
    // Here b is an ancestor of a and so comes first.
    if (i == pb.size()) return false;
    // The first nodes that differ share a parent, so their positions can be compared.
    return tree_.Position(pa[i]) < tree_.Position(pb[i]);
}

// Rebuilds only the index by tag and text; the child index is left as it is.
void ModelTree::Reindex() {
    byTagText_.Clear();
    // Depth first: a node, then its children in display order.
    std::vector<int> stack;
    for (int c = tree_.Child(0); c != 0; c = tree_.Next(c))
        stack.push_back(c);
    // The last entry is taken first, so the list is reversed to visit the first top node first.
    // The children are pushed in reverse for the same reason.
    std::reverse(stack.begin(), stack.end());
    std::vector<int> kids;
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        if (const int number = LookupNumber(tree_.Tag(node)))
            byTagText_.Insert(number, node, false);
        kids.clear();
        for (int c = tree_.Child(node); c != 0; c = tree_.Next(c))
            kids.push_back(c);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
}

// Several nodes may share a tag and a text; the one highest in display order wins, whatever order
// the index gives them in. The tag is compared again because the index is keyed by its number.
int ModelTree::FindByTag(std::u16string_view t, std::u16string_view text) const {
    const int number = LookupNumber(t);
    int first = 0;
    byTagText_.ForEachMatch(number, text, [&](int node) {
        if (tree_.Tag(node) == t && (first == 0 || DepthFirstBefore(node, first))) first = node;
    });
    return first;
}

int ModelTree::FindChild(int parent, std::u16string_view text) const {
    if (parent == 0 || !tree_.Exists(parent)) return 0;
    // The index holds every child of a parent that refreshes filled.
    if (static_cast<std::size_t>(parent) < indexed_.size() &&
        indexed_[static_cast<std::size_t>(parent)])
        return children_.Find(parent, text);
    // A parent the index does not cover is searched directly, and the first child with exactly
    // this text wins.
    for (int c = tree_.Child(parent); c != 0; c = tree_.Next(c))
        if (tree_.Text(c) == text) return c;
    return 0;
}

std::u16string ModelTree::GrandparentText(int node) const {
    if (node == 0 || !tree_.Exists(node)) return {};
    const int parent = tree_.Parent(node);
    const int grandparent = parent != 0 ? tree_.Parent(parent) : 0;
    return grandparent != 0 ? tree_.Text(grandparent) : std::u16string();
}

int ModelTree::GetDocumentTypeNode(std::u16string_view name) const {
    return FindByTag(tag::kDocumentType, name);
}

int ModelTree::GetGraphicTypeNode(std::u16string_view name) const {
    return FindByTag(tag::kGraphicType, name);
}

// The same graphic type can be linked to several document types, so the text alone is not enough:
// the node two levels up must carry the document type's name.
int ModelTree::GetGraphicTypeNodeFromAssociation(std::u16string_view graphicType,
                                                 std::u16string_view documentType) const {
    int first = 0;
    byTagText_.ForEachMatch(LookupNumber(tag::kAssociation), graphicType, [&](int node) {
        if (tree_.Tag(node) == tag::kAssociation && GrandparentText(node) == documentType &&
            (first == 0 || DepthFirstBefore(node, first)))
            first = node;
    });
    return first;
}

int ModelTree::GetDataSourceNode(std::u16string_view name) const {
    return FindByTag(tag::kDataSource, name);
}

int ModelTree::GetPatternModelNode(std::u16string_view name) const {
    return FindByTag(tag::kPatternModel, name);
}

int ModelTree::GetFlagModelNode(std::u16string_view name) const {
    return FindByTag(tag::kFlagModel, name);
}

int ModelTree::GetUserAttributeNode(std::u16string_view name) const {
    return FindByTag(tag::kUserAttributeSet, name);
}

int ModelTree::GetUserProcedureNode(std::u16string_view name) const {
    return FindByTag(tag::kUserProcedureSet, name);
}

int ModelTree::GetBehaviorNode(std::u16string_view label, std::int32_t metaType) const {
    // Guards the array access below: the valid kinds are 0 to 6.
    if (metaType < 0 || metaType > 6) return 0;
    return FindByTag(kBehaviorKinds[metaType].itemTag, label);
}

int ModelTree::GetAttributeNode(int elementTypeNode, std::u16string_view name) const {
    // A missing folder gives 0, and the outer search answers 0 for parent 0, so no check is needed
    // in between.
    return FindChild(FindChild(elementTypeNode, u"Attributes"), name);
}

int ModelTree::GetPropertyNode(int graphicTypeNode, std::u16string_view label) const {
    // The label is compared whole: for an associated property, the name alone does not match
    // "Speed - (Value)".
    return FindChild(FindChild(graphicTypeNode, u"Properties"), label);
}

int ModelTree::GetUserDataNode(int graphicTypeNode, std::u16string_view label) const {
    return FindChild(FindChild(graphicTypeNode, u"User Data"), label);
}

} // namespace vesk::designer::tree
