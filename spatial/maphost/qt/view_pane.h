// The pane beside the map that holds the schematic views: a tab per view, its window made in
// the host's window layer and filling the tab, as the object model asks for one.
#pragma once

#include "platform/win/types.h"

#include <QTabWidget>
#include <string_view>

namespace vesk::win {
class QtHost;
}

namespace vesk::maphost::qt {

class ViewPane final : public QTabWidget {
  public:
    ViewPane(win::QtHost& host, QWidget* parent);
    ~ViewPane() override;
    // A new tab with the view's window, shown and laid out; 0 when none can be made.
    win::Hwnd Open(std::u16string_view title, std::u16string_view viewName);
    // Removes the view's tab and its window; false when the pane has no such view.
    bool Close(std::u16string_view viewName);

  private:
    win::QtHost& host_;
};

} // namespace vesk::maphost::qt
