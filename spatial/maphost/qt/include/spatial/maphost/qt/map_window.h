// The map host's window: the toolbar of the map commands, the map, the pane the schematic
// views open in, and a status bar with the status text and a progress bar. It only binds the
// UI-free application to widgets.
#pragma once

#include "spatial/maphost/application.h"

#include <QMainWindow>
#include <memory>

namespace vesk::win {
class QtHost;
}

namespace vesk::maphost::qt {

class MapWindow final : public QMainWindow {
  public:
    MapWindow(Application& app, win::QtHost& host);
    ~MapWindow() override;
    // The map's widget, for screenshots and pixel positions.
    QWidget* Canvas() const;

  protected:
    // Closes the map with its session (which asks about what is unsaved), then ends the loop.
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace vesk::maphost::qt
