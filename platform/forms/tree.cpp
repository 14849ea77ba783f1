/*
 * Keeps a tree of numbered nodes, where index 0 is the root and a removed index is not given out
 * again. Each parent links its children in a list, and a long list also gets a vector in orders_,
 * valid while the parent's ordered flag is set, so that places can be found by binary search.
 * Links and vector must change together: Insert, Detach, MoveInOrder and Relink see to this, while
 * Link and Unlink touch the links alone. The User methods build on the same calls as a program
 * does and add the events.
 */
#include "platform/forms/tree.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/forms/collation.h"
#include "platform/forms/forms_error.h"
#include "platform/forms/keys.h"
#include "platform/text/case_compare.h"

namespace vesk::forms {

Tree::Tree() {
    // A node to a cache line: a large tree is mostly its nodes.
    static_assert(sizeof(Node) <= 64);
    root_.sorted = false;
}

Tree::Node& Tree::Get(int index) {
    return const_cast<Node&>(std::as_const(*this).Get(index));
}

const Tree::Node& Tree::Get(int index) const {
    if (index == 0) return root_;
    if (!Exists(index))
        throw FormsError(FormsErrorCode::NotFound, "no tree node " + std::to_string(index));
    return Slot(index);
}

// Children of a sorted node in (caption, index) order, others in index order.
bool Tree::Before(const Node& parent, int a, int b) const {
    if (parent.sorted) {
        // Only children are compared: they exist.
        const int c = CompareCaptions(Slot(a).text, Slot(b).text);
        // Equal captions fall through to the index, so no two children tie and a search has just
        // one right place.
        if (c != 0) return c < 0;
    }
    return a < b;
}

// Gives the vector of a parent's children, building it from the links on first use. While ordered
// is set, whoever changes the links must change the vector too.
std::vector<int>& Tree::Order(int parent) const {
    // Only the flag is set here: the order is a cache of what the links say.
    Node& node = const_cast<Node&>(Get(parent));
    std::vector<int>& order = orders_[parent];
    if (!node.ordered) {
        order.clear();
        order.reserve(static_cast<std::size_t>(node.count));
        for (int c = node.first; c != 0; c = Slot(c).next)
            order.push_back(c);
        node.ordered = true;
    }
    return order;
}

// Counts along the links while the list is short and has no vector. Otherwise it may build the
// vector as a side effect, which SetText relies on.
std::size_t Tree::PlaceOf(int parent, int child) const {
    const Node& p = Get(parent);
    if (!p.ordered && p.count < kOrdered) {
        std::size_t at = 0;
        for (int c = p.first; c != 0 && c != child; c = Slot(c).next)
            ++at;
        return at;
    }
    const std::vector<int>& list = Order(parent);
    // Binary search needs a list that follows Before. One that was sorted once and no longer is
    // may not, so it is searched from end to end.
    if (p.sorted || p.inCreationOrder) {
        const auto at = std::lower_bound(list.begin(), list.end(), child,
                                         [&](int a, int b) { return Before(p, a, b); });
        if (at != list.end() && *at == child) return static_cast<std::size_t>(at - list.begin());
    }
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), child) - list.begin());
}

// Puts child behind after, or first when after is 0. The first child's previous names the last
// child, so the end is found without a walk, while the last child's next is 0. Linking 9 behind 7
// in the list 4, 7 gives 7.next = 9, 9.previous = 7 and 4.previous = 9.
void Tree::Link(Node& parent, int child, int after) {
    Node& node = Slot(child);
    if (parent.first == 0) {
        node.previous = child;
        node.next = 0;
        parent.first = child;
    } else if (after == 0) {
        Node& first = Slot(parent.first);
        node.previous = first.previous;
        node.next = parent.first;
        first.previous = child;
        parent.first = child;
    } else {
        Node& before = Slot(after);
        node.previous = after;
        node.next = before.next;
        before.next = child;
        Slot(node.next != 0 ? node.next : parent.first).previous = child;
    }
    ++parent.count;
}

// Places an unlinked child, whose text must already be set, and returns its place counted from 0.
// In a sorted parent it goes behind the last child that does not sort after it.
int Tree::Insert(Node& p, int parent, int child) {
    const int last = Last(p);
    // Most children come in their order: one that sorts after the last needs no search.
    if (!p.sorted || last == 0 || !Before(p, child, last)) {
        if (p.ordered) Order(parent).push_back(child);
        const int at = p.count;
        Link(p, child, last);
        return at;
    }
    const auto before = [&](int a, int b) { return Before(p, a, b); };
    if (p.ordered || p.count >= kOrdered) {
        // Order may build the vector from the links here, so it has to come before Link, or child
        // would be in the vector twice.
        std::vector<int>& order = Order(parent);
        const auto it = std::upper_bound(order.begin(), order.end(), child, before);
        const auto at = it - order.begin();
        Link(p, child, at > 0 ? *(it - 1) : 0);
        order.insert(it, child);
        return static_cast<int>(at);
    }
    int after = 0;
    int at = 0;
    for (int c = p.first; c != 0 && !before(child, c); c = Slot(c).next) {
        after = c;
        ++at;
    }
    Link(p, child, after);
    return at;
}

// Takes child out of the vector and the links. In a sorted parent its caption must still be the
// one it was placed by, or the binary search in PlaceOf can miss it and fall back to a full scan.
void Tree::Detach(int parent, int child) {
    Node& p = Get(parent);
    if (p.ordered) {
        std::vector<int>& order = Order(parent);
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(PlaceOf(parent, child)));
    }
    Unlink(p, child);
}

// Mends the neighbours' links, and the first child's link to the last when either end goes. The
// vector is left alone, so callers must keep it in step.
void Tree::Unlink(Node& p, int child) {
    Node& node = Slot(child);
    if (child == p.first) {
        p.first = node.next;
        if (node.next != 0) Slot(node.next).previous = node.previous;
    } else {
        Slot(node.previous).next = node.next;
        Slot(node.next != 0 ? node.next : p.first).previous = node.previous;
    }
    node.previous = 0;
    node.next = 0;
    --p.count;
}

// Moves a child whose caption has just changed from its old place to the new one, in vector and
// links alike; the other children must still be in order. With captions b, d, f, h, changing b to
// g finds h at 3, gives to = 2 and rotates the vector to d, f, g, h.
int Tree::MoveInOrder(int parent, int child, std::size_t from) {
    Node& p = Get(parent);
    std::vector<int>& order = Order(parent);
    const auto before = [&](int a, int b) { return Before(p, a, b); };
    const auto begin = order.begin();
    const auto at = begin + static_cast<std::ptrdiff_t>(from);
    // Only the children between the old place and the new one shift.
    std::size_t to = 0;
    if (from > 0 && Before(p, child, *(at - 1))) {
        const auto it = std::upper_bound(begin, at, child, before);
        to = static_cast<std::size_t>(it - begin);
        std::rotate(it, at, at + 1);
    } else {
        const auto it = std::upper_bound(at + 1, order.end(), child, before);
        to = static_cast<std::size_t>(it - begin) - 1;
        std::rotate(at, at + 1, it);
    }
    if (to != from) {
        Unlink(p, child);
        Link(p, child, to > 0 ? order[to - 1] : 0);
    }
    return static_cast<int>(to);
}

// Rebuilds the links from a full list of the same children in their new order, so count is not
// touched. For 5, 2, 9 it sets 5.previous = 9 and 9.next = 0.
void Tree::Relink(int parent, std::vector<int> children) {
    Node& p = Get(parent);
    const std::size_t n = children.size();
    for (std::size_t i = 0; i < n; ++i) {
        Node& node = Slot(children[i]);
        node.previous = children[i > 0 ? i - 1 : n - 1];
        node.next = i + 1 < n ? children[i + 1] : 0;
    }
    p.first = n > 0 ? children.front() : 0;
    if (static_cast<int>(children.size()) >= kOrdered) {
        orders_[parent] = std::move(children);
        p.ordered = true;
    } else if (p.ordered) {
        orders_.erase(parent);
        p.ordered = false;
    }
}

int Tree::Add(int parent, std::u16string text, int image) {
    Node& p = Get(parent);
    const int index = next_;
    // Index 1 is the first slot of the first block, hence index - 1. Blocks are held by pointer,
    // so p stays valid when blocks_ grows.
    if (static_cast<std::size_t>(index - 1) >> kBlockBits >= blocks_.size())
        blocks_.push_back(std::make_unique<Block>());
    Node& node = Slot(index);
    ++next_;
    ++count_;
    node.text = std::move(text);
    node.image = image;
    node.parent = parent;
    const int position = Insert(p, parent, index);
    if (view_ != nullptr) view_->NodeAdded(index, position);
    return index;
}

// Kills a node and all below it without touching the parent's links or vector, so the topmost node
// must be detached first. The children need no Detach, as their whole list goes.
void Tree::Erase(int index) {
    Node& node = Get(index);
    for (int child = node.first; child != 0;) {
        // Read before Erase, which resets the child and its links.
        const int next = Slot(child).next;
        Erase(child);
        child = next;
    }
    if (node.ordered) orders_.erase(index);
    // The entry stays, dead, so that later indices keep their places.
    node = Node();
    node.alive = false;
    --count_;
}

void Tree::Remove(int index) {
    Node& node = Get(index);
    if (index == 0) return;
    int newSelection = selected_;
    // If the removed node is the selection or above it, the selection goes to the next sibling,
    // else the previous one, else the parent. This must be settled before Detach clears the links.
    for (int s = selected_; s != 0; s = Get(s).parent) {
        if (s != index) continue;
        newSelection = Next(index);
        if (newSelection == 0) newSelection = Previous(index);
        if (newSelection == 0) newSelection = node.parent;
        break;
    }
    // The view is told while the node can still be read.
    if (view_ != nullptr) view_->NodeRemoving(index);
    Detach(node.parent, index);
    Erase(index);
    if (newSelection != selected_) {
        selected_ = newSelection;
        if (view_ != nullptr) view_->SelectionChanged();
    }
}

void Tree::Clear() {
    while (root_.first != 0)
        Remove(root_.first);
}

const std::u16string& Tree::Text(int index) const {
    return Get(index).text;
}

void Tree::SetText(int index, std::u16string text) {
    Node& node = Get(index);
    const int parent = node.parent;
    const bool sorted = Get(parent).sorted;
    // Found before the text changes, since the binary search compares captions. PlaceOf may also
    // build the vector of a long list, so ordered is tested only after it.
    const int from = sorted ? static_cast<int>(PlaceOf(parent, index)) : 0;
    if (sorted && Get(parent).ordered) {
        // A long list: the node moves within it, as far as its new place and no further.
        node.text = std::move(text);
        const int to = MoveInOrder(parent, index, static_cast<std::size_t>(from));
        if (view_ != nullptr && to != from) view_->NodeMoved(parent, index, from, to);
        if (view_ != nullptr) view_->NodeChanged(index);
        return;
    }
    // Here the list has no vector: the node is taken out, renamed and placed anew. Turning c into
    // f among a, c, e gives from = 1 and to = 2.
    if (sorted) Detach(parent, index);
    node.text = std::move(text);
    if (sorted) {
        // Only this node moves: the view is told of the one move, not the whole order.
        const int to = Insert(Get(parent), parent, index);
        if (view_ != nullptr && to != from) view_->NodeMoved(parent, index, from, to);
    }
    if (view_ != nullptr) view_->NodeChanged(index);
}

const std::u16string& Tree::Tag(int index) const {
    static const std::u16string kNone;
    const std::uint32_t tag = Get(index).tag;
    return tag != 0 ? *tags_[tag - 1] : kNone;
}

void Tree::SetTag(int index, std::u16string_view tag) {
    Node& node = Get(index);
    if (tag.empty()) {
        node.tag = 0;
        return;
    }
    // Nodes of one kind mostly come in a row: the last tag found is tried first.
    for (std::size_t i = 0; i < recentTags_.size(); ++i) {
        // Starts at the slot used last and wraps round: with four slots and lastRecent_ = 3 it
        // would try 3, 0, 1, 2.
        const std::uint32_t recent = recentTags_[(lastRecent_ + i) % recentTags_.size()];
        if (recent != 0 && *tags_[recent - 1] == tag) {
            lastRecent_ = (lastRecent_ + i) % recentTags_.size();
            node.tag = recent;
            return;
        }
    }
    auto at = tagNumbers_.find(tag);
    if (at == tagNumbers_.end()) {
        // The number must fit the node's field.
        if (tags_.size() + 1 >= std::uint32_t{1} << 26)
            throw FormsError(FormsErrorCode::Overflow, "too many tree tags");
        at = tagNumbers_.emplace(tag, static_cast<std::uint32_t>(tags_.size() + 1)).first;
        // tags_ points at the key inside tagNumbers_, so that container must keep its keys in
        // place as it grows.
        tags_.push_back(&at->first);
    }
    // On a miss the slots are replaced in turn, and the next search starts at the new one.
    lastRecent_ = nextRecent_;
    recentTags_[nextRecent_] = at->second;
    nextRecent_ = (nextRecent_ + 1) % recentTags_.size();
    node.tag = at->second;
}

int Tree::Image(int index) const {
    return Get(index).image;
}

void Tree::SetImage(int index, int image) {
    Get(index).image = image;
    if (view_ != nullptr) view_->NodeChanged(index);
}

int Tree::ExpandedImage(int index) const {
    return Get(index).expandedImage;
}

void Tree::SetExpandedImage(int index, int image) {
    Get(index).expandedImage = image;
    if (view_ != nullptr) view_->NodeChanged(index);
}

int Tree::ShownImage(int index) const {
    const Node& node = Get(index);
    // An expandedImage of 0 means none, and the plain image is shown instead.
    return node.expanded && node.expandedImage != 0 ? node.expandedImage : node.image;
}

bool Tree::Bold(int index) const {
    return Get(index).bold;
}

void Tree::SetBold(int index, bool bold) {
    Get(index).bold = bold;
    if (view_ != nullptr) view_->NodeChanged(index);
}

bool Tree::Sorted(int index) const {
    return Get(index).sorted;
}

// Captions then indices order the children wholly. What every caption begins with decides
// nothing and is skipped; the next four units, folded and packed into a number, decide most
// comparisons without reading the texts, and no folded copy of a long list is made.
void Tree::SortChildren(int parent) {
    const Node& node = Get(parent);
    std::vector<int> children;
    // Taking the vector leaves an emptied one in orders_ while ordered is still set; Relink at the
    // end puts a full one back or drops it.
    if (node.ordered)
        children = std::move(Order(parent));
    else {
        children.reserve(static_cast<std::size_t>(node.count));
        for (int c = node.first; c != 0; c = Slot(c).next)
            children.push_back(c);
    }
    const auto same = [](char16_t a, char16_t b) {
        return a == b || text::FoldCaseUnit(a) == text::FoldCaseUnit(b);
    };
    const std::u16string_view first = Slot(children.front()).text;
    // Shrinks to the length of the prefix all captions share. For "Item 10", "item 9" and "Item 1"
    // it ends at 5, and the heads then hold "10", "9" and "1", which sort as "1", "10", "9".
    std::size_t shared = first.size();
    for (int child : children) {
        const std::u16string_view t = Slot(child).text;
        std::size_t i = 0;
        while (i < shared && i < t.size() && same(first[i], t[i]))
            ++i;
        shared = i;
    }
    struct Keyed {
        std::uint64_t head;
        int child;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(children.size());
    for (int child : children) {
        const std::u16string_view t = Slot(child).text;
        // A caption that ends sooner packs zeros: it sorts first, and a tie with a real zero
        // unit is settled by the texts.
        std::uint64_t head = 0;
        // Four units of 16 bits fill head, the first one highest, so comparing two numbers
        // compares them unit by unit.
        for (std::size_t i = shared; i < shared + 4; ++i)
            head = head << 16 | (i < t.size() ? text::FoldCaseUnit(t[i]) : 0u);
        keyed.push_back({head, child});
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.head != b.head) return a.head < b.head;
        const int c =
            text::CompareIgnoringCase(std::u16string_view(Slot(a.child).text).substr(shared),
                                      std::u16string_view(Slot(b.child).text).substr(shared));
        // The index settles equal captions, as it does in Before, through which Insert and PlaceOf
        // later search this list.
        return c != 0 ? c < 0 : a.child < b.child;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        children[i] = keyed[i].child;
    Relink(parent, std::move(children));
}

void Tree::SetSorted(int index, bool sorted) {
    Node& node = Get(index);
    if (node.sorted == sorted) return;
    node.sorted = sorted;
    if (!sorted) {
        // The children keep the sorted order they have; new ones go last.
        bool inOrder = true;
        // Notes whether the indices still rise, as PlaceOf may search an unsorted list by index
        // only then. Later children get higher indices and go last, so they do not upset it.
        for (int c = node.first; c != 0 && inOrder; c = Slot(c).next)
            inOrder = Slot(c).next == 0 || Slot(c).next > c;
        node.inCreationOrder = inOrder;
        return;
    }
    if (node.count > 1) SortChildren(index);
    if (view_ != nullptr) view_->ChildrenReordered(index);
}

bool Tree::Expanded(int index) const {
    return Get(index).expanded;
}

void Tree::SetExpanded(int index, bool expanded) {
    Node& node = Get(index);
    if (index == 0 || node.expanded == expanded) return;
    node.expanded = expanded;
    if (view_ != nullptr) view_->NodeChanged(index);
}

int Tree::Parent(int index) const {
    return Get(index).parent;
}

int Tree::Child(int index) const {
    return Get(index).first;
}

int Tree::Next(int index) const {
    return index == 0 ? 0 : Get(index).next;
}

int Tree::Previous(int index) const {
    if (index == 0) return 0;
    const Node& node = Get(index);
    // The first child's previous names the last child, so it must not be given out as a sibling
    // before it.
    return Get(node.parent).first == index ? 0 : node.previous;
}

int Tree::Children(int index) const {
    return Get(index).count;
}

int Tree::Position(int index) const {
    if (index == 0) return 0;
    return static_cast<int>(PlaceOf(Get(index).parent, index));
}

void Tree::Select(int index) {
    if (index != 0) Get(index);
    if (index == selected_) return;
    selected_ = index;
    if (view_ != nullptr) view_->SelectionChanged();
}

// Opens the nodes above index but not index itself, and raises no expand event.
void Tree::EnsureVisible(int index) {
    for (int p = Get(index).parent; p != 0; p = Get(p).parent)
        SetExpanded(p, true);
}

// Lists the nodes of open branches from top to bottom, each parent before its children. With node
// 1 open over 3 and 4, and node 2 after it, the stack yields 1, 3, 4, 2.
std::vector<int> Tree::VisibleNodes() const {
    std::vector<int> shown;
    std::vector<int> stack;
    // The children go on the stack last first, so that the first comes off first.
    const auto push = [&](const Node& node) {
        // previous wraps from the first child to the last, so the loop has to stop at first
        // itself.
        for (int c = Last(node); c != 0; c = c == node.first ? 0 : Slot(c).previous)
            stack.push_back(c);
    };
    push(root_);
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        shown.push_back(index);
        const Node& node = Get(index);
        if (node.expanded) push(node);
    }
    return shown;
}

int Tree::NodeAtRow(int row) const {
    const std::vector<int> shown = VisibleNodes();
    return row >= 0 && row < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(row)]
                                                            : 0;
}

// nodeClick fires even when the node was selected already, though Select then does nothing.
void Tree::UserSelect(int index) {
    Select(index);
    if (events.nodeClick) events.nodeClick(index);
}

void Tree::UserMoveTo(int index) {
    if (index == 0 || index == selected_) return;
    Get(index);
    UserSelect(index);
}

void Tree::UserMouseDown(int index, int button, int shift, int x, int y) {
    if (index != 0) Get(index);
    if (events.mouseDown) events.mouseDown(button, shift, x, y);
    // The handler may have removed the node.
    if (button == kLeftButton && index != 0 && Exists(index)) UserSelect(index);
}

void Tree::UserMouseUp(int button, int shift, int x, int y) {
    if (events.mouseUp) events.mouseUp(button, shift, x, y);
}

void Tree::UserClick(int index, int button, int shift, int x, int y) {
    UserMouseDown(index, button, shift, x, y);
    UserMouseUp(button, shift, x, y);
}

void Tree::UserSetExpanded(int index, bool expanded) {
    if (index == 0 || Expanded(index) == expanded) return;
    SetExpanded(index, expanded);
    const auto& event = expanded ? events.expand : events.collapse;
    if (event) event(index);
}

void Tree::UserDoubleClick(int index) {
    if (index != 0 && Children(index) > 0) UserSetExpanded(index, !Expanded(index));
    if (events.dblClick) events.dblClick();
}

void Tree::UserKey(int keyCode, int shift) {
    if (events.keyDown) events.keyDown(keyCode, shift);
    if (keyCode == 0) return;
    // Taken after keyDown, whose handler may have changed the tree.
    const std::vector<int> shown = VisibleNodes();
    if (shown.empty()) return;
    // The selection may be 0 or lie inside a closed node. Up and Down then pick the first row,
    // while Left and Right do nothing.
    const auto at = std::find(shown.begin(), shown.end(), selected_);
    const bool none = at == shown.end();
    switch (keyCode) {
    case kKeyDown:
        if (none)
            UserSelect(shown.front());
        else if (at + 1 != shown.end())
            UserSelect(*(at + 1));
        break;
    case kKeyUp:
        if (none)
            UserSelect(shown.front());
        else if (at != shown.begin())
            UserSelect(*(at - 1));
        break;
    case kKeyLeft:
        if (none) break;
        if (Expanded(selected_))
            UserSetExpanded(selected_, false);
        else if (Parent(selected_) != 0)
            UserSelect(Parent(selected_));
        break;
    case kKeyRight:
        if (none || Children(selected_) == 0) break;
        if (!Expanded(selected_))
            UserSetExpanded(selected_, true);
        else
            UserSelect(Child(selected_));
        break;
    default:
        break;
    }
}

} // namespace vesk::forms
