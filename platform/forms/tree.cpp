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
        if (c != 0) return c < 0;
    }
    return a < b;
}

std::size_t Tree::PlaceOf(const Node& parent, int child) const {
    const auto& list = parent.children;
    if (parent.sorted || parent.inCreationOrder) {
        const auto at = std::lower_bound(list.begin(), list.end(), child,
                                         [&](int a, int b) { return Before(parent, a, b); });
        if (at != list.end() && *at == child) return static_cast<std::size_t>(at - list.begin());
    }
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), child) - list.begin());
}

int Tree::Insert(Node& parent, int child) {
    auto& list = parent.children;
    // Most children come in their order: one that sorts after the last needs no search.
    std::size_t at = list.size();
    if ((parent.sorted || parent.inCreationOrder) && !list.empty() &&
        Before(parent, child, list.back()))
        at = static_cast<std::size_t>(
            std::upper_bound(list.begin(), list.end(), child,
                             [&](int a, int b) { return Before(parent, a, b); }) -
            list.begin());
    // A parent with children mostly has a few: one block for them from the first.
    if (list.capacity() == 0) list.reserve(4);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), child);
    Node& node = Slot(child);
    node.previous = at > 0 ? list[at - 1] : 0;
    node.next = at + 1 < list.size() ? list[at + 1] : 0;
    if (node.previous != 0) Slot(node.previous).next = child;
    if (node.next != 0) Slot(node.next).previous = child;
    return static_cast<int>(at);
}

void Tree::Detach(Node& parent, int child) {
    Node& node = Slot(child);
    parent.children.erase(parent.children.begin() +
                          static_cast<std::ptrdiff_t>(PlaceOf(parent, child)));
    if (node.previous != 0) Slot(node.previous).next = node.next;
    if (node.next != 0) Slot(node.next).previous = node.previous;
    node.previous = 0;
    node.next = 0;
}

void Tree::Relink(Node& parent) {
    int previous = 0;
    for (int child : parent.children) {
        Node& node = Slot(child);
        node.previous = previous;
        if (previous != 0) Slot(previous).next = child;
        previous = child;
    }
    if (previous != 0) Slot(previous).next = 0;
}

int Tree::Add(int parent, std::u16string text, int image) {
    Node& p = Get(parent);
    const int index = next_;
    if (static_cast<std::size_t>(index - 1) >> kBlockBits >= blocks_.size())
        blocks_.push_back(std::make_unique<Node[]>(std::size_t{1} << kBlockBits));
    Node& node = Slot(index);
    ++next_;
    ++count_;
    node.text = std::move(text);
    node.image = image;
    node.parent = parent;
    const int position = Insert(p, index);
    if (view_ != nullptr) view_->NodeAdded(index, position);
    return index;
}

void Tree::Erase(int index) {
    Node& node = Get(index);
    for (int child : node.children)
        Erase(child);
    // The entry stays, dead, so that later indices keep their places.
    node = Node();
    node.alive = false;
    --count_;
}

void Tree::Remove(int index) {
    Node& node = Get(index);
    if (index == 0) return;
    int newSelection = selected_;
    for (int s = selected_; s != 0; s = Get(s).parent) {
        if (s != index) continue;
        newSelection = Next(index);
        if (newSelection == 0) newSelection = Previous(index);
        if (newSelection == 0) newSelection = node.parent;
        break;
    }
    if (view_ != nullptr) view_->NodeRemoving(index);
    Detach(Get(node.parent), index);
    Erase(index);
    if (newSelection != selected_) {
        selected_ = newSelection;
        if (view_ != nullptr) view_->SelectionChanged();
    }
}

void Tree::Clear() {
    for (int child : std::vector<int>(root_.children))
        Remove(child);
}

const std::u16string& Tree::Text(int index) const {
    return Get(index).text;
}

void Tree::SetText(int index, std::u16string text) {
    Node& node = Get(index);
    Node& parent = Get(node.parent);
    const int from = parent.sorted ? static_cast<int>(PlaceOf(parent, index)) : 0;
    if (parent.sorted) Detach(parent, index);
    node.text = std::move(text);
    if (parent.sorted) {
        // Only this node moves: the view is told of the one move, not the whole order.
        const int to = Insert(parent, index);
        if (view_ != nullptr && to != from) view_->NodeMoved(node.parent, index, from, to);
    }
    if (view_ != nullptr) view_->NodeChanged(index);
}

const std::u16string& Tree::Tag(int index) const {
    static const std::u16string kNone;
    const std::u16string* tag = Get(index).tag;
    return tag != nullptr ? *tag : kNone;
}

void Tree::SetTag(int index, std::u16string_view tag) {
    Node& node = Get(index);
    if (tag.empty()) {
        node.tag = nullptr;
        return;
    }
    for (const std::u16string* recent : recentTags_)
        if (recent != nullptr && *recent == tag) {
            node.tag = recent;
            return;
        }
    auto at = tags_.find(tag);
    if (at == tags_.end()) at = tags_.emplace(tag).first;
    recentTags_[nextRecent_] = &*at;
    nextRecent_ = (nextRecent_ + 1) % recentTags_.size();
    node.tag = &*at;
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
void Tree::SortChildren(Node& node) {
    const auto same = [](char16_t a, char16_t b) {
        return a == b || text::FoldCaseUnit(a) == text::FoldCaseUnit(b);
    };
    const std::u16string_view first = Slot(node.children.front()).text;
    std::size_t shared = first.size();
    for (int child : node.children) {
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
    keyed.reserve(node.children.size());
    for (int child : node.children) {
        const std::u16string_view t = Slot(child).text;
        // A caption that ends sooner packs zeros: it sorts first, and a tie with a real zero
        // unit is settled by the texts.
        std::uint64_t head = 0;
        for (std::size_t i = shared; i < shared + 4; ++i)
            head = head << 16 | (i < t.size() ? text::FoldCaseUnit(t[i]) : 0u);
        keyed.push_back({head, child});
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.head != b.head) return a.head < b.head;
        const int c =
            text::CompareIgnoringCase(std::u16string_view(Slot(a.child).text).substr(shared),
                                      std::u16string_view(Slot(b.child).text).substr(shared));
        return c != 0 ? c < 0 : a.child < b.child;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        node.children[i] = keyed[i].child;
}

void Tree::SetSorted(int index, bool sorted) {
    Node& node = Get(index);
    if (node.sorted == sorted) return;
    node.sorted = sorted;
    if (!sorted) {
        // The children keep the sorted order they have; new ones go last.
        node.inCreationOrder = std::is_sorted(node.children.begin(), node.children.end());
        return;
    }
    if (node.children.size() > 1) SortChildren(node);
    Relink(node);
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
    const Node& node = Get(index);
    return node.children.empty() ? 0 : node.children.front();
}

int Tree::Next(int index) const {
    return index == 0 ? 0 : Get(index).next;
}

int Tree::Previous(int index) const {
    return index == 0 ? 0 : Get(index).previous;
}

int Tree::Children(int index) const {
    return static_cast<int>(Get(index).children.size());
}

int Tree::Position(int index) const {
    if (index == 0) return 0;
    return static_cast<int>(PlaceOf(Get(Get(index).parent), index));
}

void Tree::Select(int index) {
    if (index != 0) Get(index);
    if (index == selected_) return;
    selected_ = index;
    if (view_ != nullptr) view_->SelectionChanged();
}

void Tree::EnsureVisible(int index) {
    for (int p = Get(index).parent; p != 0; p = Get(p).parent)
        SetExpanded(p, true);
}

std::vector<int> Tree::VisibleNodes() const {
    std::vector<int> shown;
    std::vector<int> stack(root_.children.rbegin(), root_.children.rend());
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        shown.push_back(index);
        const Node& node = Get(index);
        if (node.expanded) stack.insert(stack.end(), node.children.rbegin(), node.children.rend());
    }
    return shown;
}

int Tree::NodeAtRow(int row) const {
    const std::vector<int> shown = VisibleNodes();
    return row >= 0 && row < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(row)]
                                                            : 0;
}

void Tree::UserSelect(int index) {
    Select(index);
    if (events.nodeClick) events.nodeClick(index);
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
    const std::vector<int> shown = VisibleNodes();
    if (shown.empty()) return;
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
