// The filter-effect window on Qt: the panel (tab strip, grid, editors), the preview frame and
// the Add, Delete and Close buttons, placed by the window's layout. Widgets only show the
// controller's state and pass the user's actions to it.
#pragma once

#include <QDialog>

#include "designer/pages/filter/filter_window.h"

class QGroupBox;
class QPushButton;

namespace vesk::designer::panel::qt {
class PanelWidget;
}
namespace vesk::designer::qt {
class EngineBox;
}

namespace vesk::designer::pages::filter::qt {

class FilterWindowDialog final : public QDialog {
  public:
    FilterWindowDialog(FilterEffectWindow& window, QWidget* parent = nullptr);
    ~FilterWindowDialog() override;

    // The buttons follow the controller.
    void Sync();
    FilterEffectWindow& Window() const { return window_; }
    panel::qt::PanelWidget* Panel() const { return panel_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* CloseButton() const { return close_; }
    // The box the preview draws in.
    designer::qt::EngineBox* Picture() const { return picture_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    FilterEffectWindow& window_;
    panel::qt::PanelWidget* panel_ = nullptr;
    QGroupBox* frame_ = nullptr;
    designer::qt::EngineBox* picture_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* close_ = nullptr;
};

// Loads the window, shows it modally until it closes, and unloads it.
void ShowFilterWindow(FilterEffectWindow& window, QWidget* parent);

} // namespace vesk::designer::pages::filter::qt
