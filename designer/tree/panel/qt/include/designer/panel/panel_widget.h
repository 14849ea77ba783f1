// The information panel on Qt widgets: the tab strip above the grid, and the editors, buttons
// and swatch as persistent widgets over the grid, shown and placed where the panel manager
// places them. Focus follows what the manager asks for; Up and Down let pending events run.
#pragma once

#include <QWidget>
#include <memory>

#include "designer/panel/control_manager.h"

namespace vesk::forms::qt {
class ButtonWidget;
class ComboWidget;
class GridWidget;
class SwatchWidget;
class TabBar;
class TextBoxBinding;
} // namespace vesk::forms::qt

namespace vesk::designer::panel::qt {

class PanelWidget final : public QWidget, public HostForm {
  public:
    // The manager outlives the widget.
    explicit PanelWidget(ControlManager& manager, QWidget* parent = nullptr);
    ~PanelWidget() override;

    forms::qt::GridWidget* GridView() const { return grid_; }
    forms::qt::TabBar* TabView() const { return tabs_; }
    // The widget of an editor; nullptr for None.
    QWidget* EditorView(Editor editor) const;
    QWidget* SwatchView() const;
    QWidget* ButtonView(const forms::Button& button) const;

    void SetEnabled(bool enabled) override;
    void Focus() override;
    std::uint32_t Handle() override { return 0; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void LayOut();
    void FollowFocus();

    ControlManager& manager_;
    forms::qt::TabBar* tabs_;
    forms::qt::GridWidget* grid_;
    forms::qt::ComboWidget* cmbList_;
    forms::qt::ComboWidget* cmbEdit_;
    forms::qt::TextBoxBinding* txtAscii_;
    forms::qt::TextBoxBinding* txtUnicode_;
    forms::qt::ButtonWidget* btnExt_;
    forms::qt::ButtonWidget* btnEdt_;
    forms::qt::ButtonWidget* btnBrw_;
    forms::qt::SwatchWidget* picColor_;
};

} // namespace vesk::designer::panel::qt
