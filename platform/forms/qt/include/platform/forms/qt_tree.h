// The tree on a QTreeWidget. Items are made and removed as the model's nodes are, at the
// model's places, so per-node sorting holds. A left click on a node runs the model's click
// (select, NodeClick); a right press only reports MouseDown and never selects; code that
// selects raises nothing; labels are never edited in place.
#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/forms/tree.h"

namespace vesk::forms::qt {

class TreeWidget final : public QTreeWidget, private TreeModelView {
  public:
    explicit TreeWidget(Tree& tree, QWidget* parent = nullptr);
    ~TreeWidget() override;

    // Node images by number from 1 (0 is none).
    void SetImages(std::vector<QIcon> images);
    QTreeWidgetItem* ItemOf(int index) const;
    int IndexOf(const QTreeWidgetItem* item) const;
    // The node under a point of the widget; 0 for none.
    int HitTest(const QPoint& pos) const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Answer(std::u16string_view event, int index, const std::function<void()>& answer);
    void NodeAdded(int index, int position) override;
    void NodeRemoving(int index) override;
    void NodeChanged(int index) override;
    void ChildrenReordered(int parent) override;
    void NodeMoved(int parent, int index, int from, int to) override;
    // Shows the expanded state of an item and everything under it as the model holds it.
    void ShowExpanded(QTreeWidgetItem* item);
    void SelectionChanged() override;
    void Forget(int index);
    void ShowNode(int index);
    void Fill(QTreeWidgetItem* item, int index) const;
    QTreeWidgetItem* Container(int parent) const;

    Tree& tree_;
    std::unordered_map<int, QTreeWidgetItem*> items_;
    std::vector<QIcon> images_;
    bool updating_ = false;
};

} // namespace vesk::forms::qt
