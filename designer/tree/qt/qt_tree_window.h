// The model tree window on Qt: the tree, the splitter and the information panel, bound to the
// window's logic. Widgets only show the logic's state and pass the user's actions to it.
#pragma once

#include "designer/tree/layout/panel_layout.h"
#include "designer/tree/window/panel_host.h"
#include "designer/tree/window/tree_window.h"
#include "platform/forms/control_view.h"

#include <QDialog>
#include <functional>
#include <string_view>

class QFrame;
class QLabel;
class QPushButton;
class QGroupBox;

namespace vesk::designer::qt {
class EngineBox;
}

namespace vesk::forms::qt {
class TreeWidget;
}
namespace vesk::designer::panel::qt {
class PanelWidget;
}

namespace vesk::designer::tree::qt {

class TreeWindowWidget final : public QDialog {
  public:
    // The panel shows the pages of host, the window's container.
    TreeWindowWidget(TreeWindow& window, PanelHost& host, QWidget* parent = nullptr);
    ~TreeWindowWidget() override;

    // Lays the window out again, as a resize does.
    void Relayout();
    // The panel follows the logic's state.
    void Sync();
    // The preview frame and picture as the page left them.
    void SyncPreview();
    // Writes the window's place to the settings, unless it is minimised.
    void SavePlacement();
    // F1: the help topic of the focused control; false when there is none to show.
    bool ShowHelp();

    forms::qt::TreeWidget* Tree() const { return tree_; }
    QLabel* Title() const { return title_; }
    panel::qt::PanelWidget* Panel() const { return panel_; }
    // The box the page's preview draws in.
    designer::qt::EngineBox* Picture() const { return picture_; }
    QFrame* SplitterStrip() const { return strip_; }
    const PanelLayout& Layout() const { return layout_; }
    // Pops the menu of that name at a point of the screen; the default shows a Qt menu.
    std::function<void(std::u16string_view menu, QPoint at)> popupMenu;
    // Runs the context-menu item the user picked; set by the window's owner.
    std::function<void(std::u16string_view item)> runItem;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WindowPlacement PlacementNow() const;

    TreeWindow& window_;
    PanelHost& host_;
    forms::qt::TreeWidget* tree_ = nullptr;
    QFrame* strip_ = nullptr;
    QFrame* bar_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* title_ = nullptr;
    panel::qt::PanelWidget* panel_ = nullptr;
    QFrame* line_ = nullptr;
    QGroupBox* frame_ = nullptr;
    designer::qt::EngineBox* picture_ = nullptr;
    // Follows the page's showing and hiding of the preview.
    struct PreviewView final : forms::ControlView {
        explicit PreviewView(TreeWindowWidget& w) : widget(w) {}
        void ContentChanged() override {}
        void PlacementChanged() override { widget.SyncPreview(); }
        TreeWindowWidget& widget;
    } previewView_{*this};
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* addFlag_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    std::vector<QIcon> icons_;
    std::int32_t split_ = 3500;
    SplitterDrag drag_;
    PanelLayout layout_;
};

// The pictures of the tree's image list, numbered from 1.
std::vector<QIcon> TreeIcons();

} // namespace vesk::designer::tree::qt
