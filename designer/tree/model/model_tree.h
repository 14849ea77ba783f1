// The schematic model of the open workspace as one tree: data sources, document types with
// their associations and attributes, graphic types with attributes, properties, user data and
// sub-types, behaviours by kind, and the environment. The tree holds no model data of its
// own: a refresh reads again what the object model's revisions say moved (everything when it
// offers none) and changes only what differs, so nodes that are still wanted keep their
// expansion and selection.
#pragma once

#include "cvo/workspace.h"
#include "designer/tree/model/node_index.h"
#include "designer/tree/model/node_revisions.h"
#include "platform/forms/tree.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::designer::tree {

class ModelTree {
  public:
    using WorkspaceSource = std::function<com::Ptr<cvo::ICvWorkspace>()>;

    ModelTree(forms::Tree& nodes, WorkspaceSource workspace);

    forms::Tree& Nodes() { return tree_; }
    const forms::Tree& Nodes() const { return tree_; }

    // Adds the root and the nine fixed folders to the empty tree; they keep indices 1 to 10.
    void CreateFolders();
    // Brings the tree up to date with the workspace. An object-model failure ends it with a
    // ModelError and leaves the tree as it was before the call.
    void RefreshTree();
    // Brings the tree up to date after the object of a node took that text as its name (a
    // behaviour or an associated property its new label), reading only what the rename
    // touched: the node, the type that shows it, and the nodes that show the name elsewhere.
    // Reads the whole model as RefreshTree does when the node is of no kind it follows or the
    // model does not hold what the rename would leave. Failures as RefreshTree.
    void RefreshRenamed(int node, std::u16string_view text);

    // Look-ups; 0 when nothing matches. Texts compare exactly.
    int GetDocumentTypeNode(std::u16string_view name) const;
    int GetGraphicTypeNode(std::u16string_view name) const;
    int GetGraphicTypeNodeFromAssociation(std::u16string_view graphicType,
                                          std::u16string_view documentType) const;
    int GetDataSourceNode(std::u16string_view name) const;
    int GetPatternModelNode(std::u16string_view name) const;
    int GetFlagModelNode(std::u16string_view name) const;
    int GetUserAttributeNode(std::u16string_view name) const;
    int GetUserProcedureNode(std::u16string_view name) const;
    int GetBehaviorNode(std::u16string_view label, std::int32_t metaType) const;
    int GetAttributeNode(int elementTypeNode, std::u16string_view name) const;
    int GetPropertyNode(int graphicTypeNode, std::u16string_view label) const;
    int GetUserDataNode(int graphicTypeNode, std::u16string_view label) const;

    // The text of a node's parent's parent; empty when it has none.
    std::u16string GrandparentText(int node) const;
    bool IsFixedFolder(int node) const { return node >= 1 && node <= fixed_; }

  private:
    struct Refresh;
    // The lists of the workspace with a revision: document types, graphic types, behaviours.
    static constexpr int kRevisedLists = 3;

    int FindByTag(std::u16string_view tag, std::u16string_view text) const;
    int FindChild(int parent, std::u16string_view text) const;
    bool DepthFirstBefore(int a, int b) const;
    void Reindex();
    // Removes a node with its subtree, and from the indexes.
    void Remove(int node);
    // Gives a node another text, and the indexes with it.
    void Retext(int node, std::u16string text);
    // The end of a refresh that failed: the tree as before it.
    void Undo(Refresh& r);
    // The end of a refresh that succeeded: the tags of the nodes it kept.
    void Finish(Refresh& r);

    forms::Tree& tree_;
    WorkspaceSource workspace_;
    int fixed_ = 0;
    int dataSources_ = 0;
    int documentTypes_ = 0;
    int graphicTypes_ = 0;
    int behaviors_ = 0;
    int userAttributeSets_ = 0;
    int userProcedureSets_ = 0;
    int flagModels_ = 0;
    int patternModels_ = 0;
    // The nodes looked up by name, by tag and text, kept as the tree changes.
    NodeIndex byTagText_;
    // The children of the parents whose children refreshes placed, by parent and text.
    NodeIndex children_;
    // By node: whether the index holds every child of the node.
    std::vector<bool> indexed_;
    // By node: the revision of the type it was last read from (0: none, or not a type).
    NodeRevisions revisions_;
    // The revisions of the lists when last read; -1 before the first read.
    std::int64_t lists_[kRevisedLists] = {-1, -1, -1};
};

} // namespace vesk::designer::tree
