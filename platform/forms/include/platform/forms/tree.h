// A tree of nodes. Each node has an index from 1 in creation order, kept for the tree's life:
// removing nodes never renumbers the others and an index is never given twice, so the first ten
// nodes keep 1 to 10. A node whose Sorted flag is set keeps its children in caption order
// (ignoring case, equal captions in creation order); others keep the order they were added in.
//
// Code that selects, expands or removes raises no event. A left click selects and raises
// NodeClick; a right press raises only MouseDown, and never selects: its handler decides. Every
// move of the selection the user makes raises NodeClick, so that what shows the selected node
// follows it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesk::forms {

struct TreeEvents {
    std::function<void(int index)> nodeClick;
    std::function<void()> dblClick;
    std::function<void(int index)> expand;
    std::function<void(int index)> collapse;
    std::function<void(int button, int shift, int x, int y)> mouseDown;
    std::function<void(int button, int shift, int x, int y)> mouseUp;
    std::function<void(int& keyCode, int shift)> keyDown;
};

class TreeModelView {
  public:
    virtual ~TreeModelView() = default;
    // The node is at `position` among its parent's children (0 the first).
    virtual void NodeAdded(int index, int position) = 0;
    // Called before the node and its subtree go.
    virtual void NodeRemoving(int index) = 0;
    // Text, image, bold or expanded state.
    virtual void NodeChanged(int index) = 0;
    // The node's children were put in a new order.
    virtual void ChildrenReordered(int parent) = 0;
    // One child moved from one position to another, the others keeping their order (a new text
    // under a sorted parent). A view that does not follow single moves takes the whole order.
    virtual void NodeMoved(int parent, int index, int from, int to) {
        (void)index;
        (void)from;
        (void)to;
        ChildrenReordered(parent);
    }
    virtual void SelectionChanged() = 0;
};

class Tree {
  public:
    Tree();

    // Adds a node as the last child of parent (0 for a top node), or at its sorted place, and
    // returns its index. FormsErrorCode::NotFound for a parent that does not exist.
    int Add(int parent, std::u16string text, int image = 0);
    // Removes the node with its subtree. A selection inside it moves to the next sibling, else
    // the previous one, else the parent.
    void Remove(int index);
    void Clear();
    bool Exists(int index) const { return index >= 1 && index < next_ && Slot(index).alive; }
    int Count() const { return count_; }

    // FormsErrorCode::NotFound for an index that names no node.
    const std::u16string& Text(int index) const;
    void SetText(int index, std::u16string text);
    const std::u16string& Tag(int index) const;
    void SetTag(int index, std::u16string_view tag);
    // Image numbers are 1-based in the image list; 0 is no image.
    int Image(int index) const;
    void SetImage(int index, int image);
    int ExpandedImage(int index) const;
    void SetExpandedImage(int index, int image);
    // The image shown now: the expanded image of an expanded node that has one.
    int ShownImage(int index) const;
    bool Bold(int index) const;
    void SetBold(int index, bool bold);
    bool Sorted(int index) const;
    void SetSorted(int index, bool sorted);
    bool Expanded(int index) const;
    void SetExpanded(int index, bool expanded);

    // 0 when there is none. Child(0) is the first top node.
    int Parent(int index) const;
    int Child(int index) const;
    int Next(int index) const;
    int Previous(int index) const;
    int Children(int index) const;
    // The node's place among its siblings, from 0.
    int Position(int index) const;

    // 0 when nothing is selected.
    int Selected() const { return selected_; }
    void Select(int index);
    // Expands every ancestor.
    void EnsureVisible(int index);
    // Nodes shown now (under expanded ancestors), top to bottom; the node on a row of the tree.
    std::vector<int> VisibleNodes() const;
    int NodeAtRow(int row) const;

    // The user's actions. A click is a press (MouseDown, then for the left button on a node
    // the selection and NodeClick) and a release (MouseUp); index 0 is a press off the nodes.
    void UserMouseDown(int index, int button, int shift = 0, int x = 0, int y = 0);
    void UserMouseUp(int button, int shift = 0, int x = 0, int y = 0);
    void UserClick(int index, int button = 1, int shift = 0, int x = 0, int y = 0);
    void UserDoubleClick(int index);
    void UserSetExpanded(int index, bool expanded);
    // Up and Down select the node above or below; Left collapses or goes to the parent; Right
    // expands or goes to the first child. A selection so made raises NodeClick.
    void UserKey(int keyCode, int shift = 0);
    // The user moved to the node some other way the view offers (a typed letter, Home, End, the
    // page keys): it is selected and, when that changed the selection, NodeClick is raised.
    void UserMoveTo(int index);

    TreeEvents events;
    void SetView(TreeModelView* view) { view_ = view; }

  private:
    // A node is one cache line: its children are links between siblings, with no list of
    // their own. A parent with many children also keeps them in order in a list of its own
    // (made when a position or a sorted insert among them is asked), so that neither walks.
    struct Node {
        std::u16string text;
        int parent = 0;
        int next = 0;     // the next sibling, 0 after the last
        int previous = 0; // the previous sibling; the first child's is the last one
        int first = 0;    // the first child, 0 for none
        int count = 0;    // the children
        int image = 0;
        int expandedImage = 0;
        // One of the tree's tags, from 1; 0 for none. Most nodes share a few tags, so each
        // text is held once.
        std::uint32_t tag : 26 = 0;
        std::uint32_t bold : 1 = 0;
        std::uint32_t sorted : 1 = 0;
        std::uint32_t expanded : 1 = 0;
        // Children ordered by index (not after a sort is undone).
        std::uint32_t inCreationOrder : 1 = 1;
        std::uint32_t alive : 1 = 1;
        // The children are also in orders_.
        std::uint32_t ordered : 1 = 0;
    };
    // From this many children a parent's positions and sorted inserts use a list in order.
    static constexpr int kOrdered = 32;

    Node& Get(int index);
    const Node& Get(int index) const;
    bool Before(const Node& parent, int a, int b) const;
    int Last(const Node& parent) const {
        return parent.first != 0 ? Slot(parent.first).previous : 0;
    }
    // The parent's children in order, made from the links when it has none yet.
    std::vector<int>& Order(int parent) const;
    std::size_t PlaceOf(int parent, int child) const;
    // Puts the child among the parent's children at its place, returning its position.
    int Insert(Node& p, int parent, int child);
    // Links the child in after a sibling (0: first).
    void Link(Node& parent, int child, int after);
    // Takes the child out of the parent's children.
    void Detach(int parent, int child);
    // Takes the child out of the parent's links alone.
    void Unlink(Node& parent, int child);
    // Moves a child whose caption changed from its place in its parent's ordered list to its
    // sorted place, returning that place.
    int MoveInOrder(int parent, int child, std::size_t from);
    // Links the parent's children anew in that order.
    void Relink(int parent, std::vector<int> children);
    // Orders the children of a sorted node.
    void SortChildren(int parent);
    void Erase(int index);
    void UserSelect(int index);

    // Node i, alive or not: indices are never given twice, and a removed node stays as a dead
    // entry. Nodes live in blocks that never move, so neither do their texts.
    static constexpr int kBlockBits = 8;
    struct alignas(64) Block {
        Node nodes[std::size_t{1} << kBlockBits];
    };
    const Node& Slot(int index) const {
        const auto i = static_cast<std::size_t>(index - 1);
        return blocks_[i >> kBlockBits]->nodes[i & ((std::size_t{1} << kBlockBits) - 1)];
    }
    Node& Slot(int index) { return const_cast<Node&>(std::as_const(*this).Slot(index)); }

    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view t) const {
            return std::hash<std::u16string_view>{}(t);
        }
    };
    // Every tag given to a node, kept for the tree's life and numbered from 1 in the order
    // first given; the few given last are tried first, as a tree is mostly filled a few kinds
    // of node at a time.
    std::unordered_map<std::u16string, std::uint32_t, TagHash, std::equal_to<>> tagNumbers_;
    std::vector<const std::u16string*> tags_;
    std::array<std::uint32_t, 8> recentTags_{};
    std::size_t nextRecent_ = 0;
    std::size_t lastRecent_ = 0;
    // The children in order of the parents that keep them so, by parent.
    mutable std::unordered_map<int, std::vector<int>> orders_;

    Node root_;
    std::vector<std::unique_ptr<Block>> blocks_;
    int count_ = 0;
    int next_ = 1;
    int selected_ = 0;
    TreeModelView* view_ = nullptr;
};

} // namespace vesk::forms
