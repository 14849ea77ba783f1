// The tab strip on a QTabBar (one page below is shared by all tabs). The bar's own signals are
// silenced while the model rebuilds it; a click on a tab, even the selected one, raises the
// model's Click once.
#pragma once

#include <QTabBar>

#include "platform/forms/tab_strip.h"

namespace vesk::forms::qt {

class TabBar final : public QTabBar, private TabStripView {
  public:
    explicit TabBar(TabStrip& tabs, QWidget* parent = nullptr);
    ~TabBar() override;

  private:
    void TabsChanged() override;
    void SelectionChanged() override;
    void VisibleChanged() override;

    TabStrip& tabs_;
    bool updating_ = false;
};

} // namespace vesk::forms::qt
