/*
 * Keeps the items of a QTreeWidget in step with the nodes of a tree model. Each item carries its
 * node's number and items_ leads from the number back to the item, so both have to change
 * together. Mouse and key input goes to the model, whose callbacks then bring the change to the
 * items. Changes made here set updating_ where Qt would answer with expansion or current-item
 * signals, so these do not return to the model as user input.
 */
#include "platform/forms/qt_tree.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

#include "platform/forms/event_guard.h"
#include "platform/forms/keys.h"
#include "platform/forms/qt_convert.h"

namespace vesk::forms::qt {
namespace {

constexpr int kIndexRole = Qt::UserRole + 1;
// Holds the image number an item shows now, so that Fill can tell whether the icon has to change.
constexpr int kImageRole = Qt::UserRole + 2;

} // namespace

TreeWidget::TreeWidget(Tree& tree, QWidget* parent) : QTreeWidget(parent), tree_(tree) {
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click is reported to the model, and Qt does not open or close the node on it.
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!updating_)
            Answer(u"Opening", IndexOf(item), [&] { tree_.UserSetExpanded(IndexOf(item), true); });
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!updating_)
            Answer(u"Closing", IndexOf(item), [&] { tree_.UserSetExpanded(IndexOf(item), false); });
    });
    // Keys the model does not take (letters, Home, End, the page keys) move Qt's current item:
    // the model follows, so that whatever shows its selection does too.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const int index = IndexOf(item);
        if (updating_ || index == 0 || index == tree_.Selected()) return;
        Answer(u"The move to", index, [&] { tree_.UserMoveTo(index); });
    });
    tree_.SetView(this);
    // Nodes the model held before the widget came.
    std::vector<int> stack;
    for (int n = tree_.Child(0); n != 0; n = tree_.Next(n))
        stack.push_back(n);
    // Level by level, so that a parent's item exists before NodeAdded looks for it, and siblings
    // come in order. With roots 1 and 2 and a child 3 under 1 the order is 1, 2, 3. The loop goes
    // by index because the vector grows as it runs.
    for (std::size_t i = 0; i < stack.size(); ++i) {
        NodeAdded(stack[i], tree_.Position(stack[i]));
        for (int n = tree_.Child(stack[i]); n != 0; n = tree_.Next(n))
            stack.push_back(n);
    }
    SelectionChanged();
}

TreeWidget::~TreeWidget() {
    tree_.SetView(nullptr);
}

void TreeWidget::SetImages(std::vector<QIcon> images) {
    images_ = std::move(images);
    for (const auto& [index, item] : items_) {
        // The same number may now mean another icon; -1 makes Fill see a difference and set it
        // again.
        item->setData(0, kImageRole, -1);
        ShowNode(index);
    }
}

QTreeWidgetItem* TreeWidget::ItemOf(int index) const {
    const auto found = items_.find(index);
    return found != items_.end() ? found->second : nullptr;
}

// 0 stands for no node, and is also what an item without a stored number gives.
int TreeWidget::IndexOf(const QTreeWidgetItem* item) const {
    return item != nullptr ? item->data(0, kIndexRole).toInt() : 0;
}

// What a node's event names when its answer fails: the event and the node's text.
void TreeWidget::Answer(std::u16string_view event, int index, const std::function<void()>& answer) {
    // The text is put together before the answer runs, since the answer may rename or remove the
    // node.
    std::u16string what(event);
    if (index != 0 && tree_.Exists(index))
        what += u" \"" + tree_.Text(index) + u"\"";
    else
        what += u" the tree";
    AnswerEvent(what, answer);
}

int TreeWidget::HitTest(const QPoint& pos) const {
    // itemAt expects a point of the viewport, which can lie offset within the widget.
    return IndexOf(itemAt(viewport()->mapFrom(this, pos)));
}

// Parent 0 is the root that is not shown. The result is null when the parent has no item, and
// callers must test for it.
QTreeWidgetItem* TreeWidget::Container(int parent) const {
    return parent == 0 ? invisibleRootItem() : ItemOf(parent);
}

// Sets only what differs: each change of an attached item repaints it.
void TreeWidget::Fill(QTreeWidgetItem* item, int index) const {
    const QString text = Q(tree_.Text(index));
    if (item->text(0) != text) item->setText(0, text);
    const bool bold = tree_.Bold(index);
    if (item->font(0).bold() != bold) {
        QFont font = this->font();
        font.setBold(bold);
        item->setFont(0, font);
    }
    const int image = tree_.ShownImage(index);
    // A new item has no number stored and reads as 0, which is no image. A number past the list,
    // such as 3 with two images, clears the icon.
    const int shown = item->data(0, kImageRole).toInt();
    if (image != shown) {
        item->setData(0, kImageRole, image);
        item->setIcon(0, image >= 1 && image <= static_cast<int>(images_.size())
                             ? images_[static_cast<std::size_t>(image - 1)]
                             : QIcon());
    }
}

void TreeWidget::ShowNode(int index) {
    QTreeWidgetItem* item = ItemOf(index);
    if (item == nullptr) return;
    updating_ = true;
    Fill(item, index);
    if (item->isExpanded() != tree_.Expanded(index)) item->setExpanded(tree_.Expanded(index));
    updating_ = false;
}

void TreeWidget::NodeAdded(int index, int position) {
    QTreeWidgetItem* container = Container(tree_.Parent(index));
    if (container == nullptr) return;
    // Made whole before it joins the tree, so that joining is its one change.
    auto* item = new QTreeWidgetItem;
    item->setData(0, kIndexRole, index);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    Fill(item, index);
    container->insertChild(position, item);
    items_[index] = item;
    // Qt can expand an item only once it belongs to a tree, so this follows the insertion.
    if (tree_.Expanded(index)) ShowNode(index);
}

// Walks the model's children, so it has to run while the node still has them.
void TreeWidget::Forget(int index) {
    for (int n = tree_.Child(index); n != 0; n = tree_.Next(n))
        Forget(n);
    items_.erase(index);
}

void TreeWidget::NodeRemoving(int index) {
    // Looked up first, because Forget erases the entry. Deleting the item destroys the items below
    // it as well, so their entries must be gone too.
    QTreeWidgetItem* item = ItemOf(index);
    Forget(index);
    // Deleting the current item makes Qt move to another one, which is no choice of the user's.
    updating_ = true;
    delete item;
    updating_ = false;
}

void TreeWidget::NodeChanged(int index) {
    ShowNode(index);
}

void TreeWidget::ChildrenReordered(int parent) {
    QTreeWidgetItem* container = Container(parent);
    if (container == nullptr) return;
    updating_ = true;
    // Taken out together and added again in the model's order; the list is kept to restore their
    // expansion afterwards.
    const QList<QTreeWidgetItem*> taken = container->takeChildren();
    for (int n = tree_.Child(parent); n != 0; n = tree_.Next(n))
        if (QTreeWidgetItem* item = ItemOf(n)) container->addChild(item);
    // Children are taken collapsed; show them as the model holds them.
    for (QTreeWidgetItem* item : taken)
        item->setExpanded(tree_.Expanded(IndexOf(item)));
    updating_ = false;
    // Taking items out can cost Qt its current item, so the model's selection is shown again.
    SelectionChanged();
}

void TreeWidget::NodeMoved(int parent, int index, int from, int to) {
    QTreeWidgetItem* container = Container(parent);
    QTreeWidgetItem* item = ItemOf(index);
    // When the items are not where the move expects them, the whole level is put in order instead.
    if (container == nullptr || item == nullptr || container->child(from) != item) {
        ChildrenReordered(parent);
        return;
    }
    updating_ = true;
    container->takeChild(from);
    // The place counts after the removal: moving A from 0 to 2 in A, B, C leaves B, C and then
    // gives B, C, A.
    container->insertChild(to, item);
    // An item taken out comes back collapsed, with everything under it.
    ShowExpanded(item);
    updating_ = false;
    SelectionChanged();
}

// Callers set updating_ first, since each expansion raises itemExpanded.
void TreeWidget::ShowExpanded(QTreeWidgetItem* item) {
    std::vector<QTreeWidgetItem*> stack{item};
    while (!stack.empty()) {
        QTreeWidgetItem* at = stack.back();
        stack.pop_back();
        if (!tree_.Expanded(IndexOf(at))) continue;
        at->setExpanded(true);
        for (int i = 0; i < at->childCount(); ++i)
            stack.push_back(at->child(i));
    }
}

void TreeWidget::SelectionChanged() {
    updating_ = true;
    {
        const QSignalBlocker block(this);
        // With nothing selected ItemOf gives null, which clears Qt's current item.
        setCurrentItem(ItemOf(tree_.Selected()));
    }
    updating_ = false;
}

// Apart from the arrow, the press is not passed to Qt, which would select the node itself, even on
// a right press. The selection shows when the model reports it. Qt gives the point in the
// viewport, the model gets it in twips of the widget, and buttons other than the right count as
// left.
void TreeWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint inViewport = event->position().toPoint();
    const QPoint pos = viewport()->mapTo(this, inViewport);
    QTreeWidgetItem* item = itemAt(inViewport);
    // The expand arrow left of a node stays Qt's, and reaches the model as an expansion.
    if (item != nullptr && event->button() == Qt::LeftButton &&
        inViewport.x() < visualItemRect(item).left()) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int button = event->button() == Qt::RightButton ? kRightButton : kLeftButton;
    const int index = IndexOf(item);
    Answer(u"The click on", index, [&] {
        tree_.UserMouseDown(index, button, ShiftOf(event->modifiers()), Twips(this, pos.x()),
                            Twips(this, pos.y()));
    });
    event->accept();
}

void TreeWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = viewport()->mapTo(this, event->position().toPoint());
    const int button = event->button() == Qt::RightButton ? kRightButton : kLeftButton;
    // The release carries no node; the selected one is named only for the message.
    Answer(u"The click on", tree_.Selected(), [&] {
        tree_.UserMouseUp(button, ShiftOf(event->modifiers()), Twips(this, pos.x()),
                          Twips(this, pos.y()));
    });
    event->accept();
}

void TreeWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = IndexOf(itemAt(event->position().toPoint()));
    if (event->button() == Qt::LeftButton && index != 0)
        Answer(u"The double click on", index, [&] { tree_.UserDoubleClick(index); });
    event->accept();
}

void TreeWidget::keyPressEvent(QKeyEvent* event) {
    // The model moves the selection on arrow keys. Handing them to Qt as well would move its
    // current item a second time.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        Answer(u"The key on", tree_.Selected(),
               [&] { tree_.UserKey(KeyCodeOf(event), ShiftOf(event)); });
        return;
    default:
        break;
    }
    if (tree_.events.keyDown) {
        // The handler gets a copy of the code; Qt receives the event unchanged afterwards. A key
        // such as Home then moves Qt's current item, and the model follows through
        // currentItemChanged.
        int code = KeyCodeOf(event);
        Answer(u"The key on", tree_.Selected(),
               [&] { tree_.events.keyDown(code, ShiftOf(event)); });
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace vesk::forms::qt
