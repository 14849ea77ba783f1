// The host's own commands on the toolbar beside the map commands: Refresh Map, and Add Map
// Selection to Document. Each is enabled as the application says.
#pragma once

#include "spatial/maphost/application.h"

#include <QObject>

class QAction;
class QToolBar;

namespace vesk::maphost::qt {

class HostActions final : public QObject {
  public:
    HostActions(QToolBar& bar, Application& app);
    // Enables each as the application now says.
    void Show();

  private:
    Application& app_;
    QAction* refresh_;
    QAction* add_;
};

} // namespace vesk::maphost::qt
