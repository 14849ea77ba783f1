/*
 * Fills a QTabBar from the tab strip model and reports the user's choice to it. The model counts
 * tabs from 1 and Qt from 0, so each crossing adds or takes one.
 */
#include "platform/forms/qt_tabs.h"

#include "platform/forms/event_guard.h"
#include "platform/forms/qt_convert.h"

namespace vesk::forms::qt {

TabBar::TabBar(TabStrip& tabs, QWidget* parent) : QTabBar(parent), tabs_(tabs) {
    setExpanding(false);
    connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click beside the tabs gives -1 and is dropped; a click on Qt's tab 2 selects the
        // model's tab 3.
        if (!updating_ && index >= 0)
            AnswerEvent(u"The tab", [this, index] { tabs_.UserSelect(index + 1); });
    });
    // Keys that change the tab (the click has already selected it).
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (!updating_ && index >= 0 && index + 1 != tabs_.SelectedIndex())
            AnswerEvent(u"The tab", [this, index] { tabs_.UserSelect(index + 1); });
    });
    tabs_.SetView(this);
    TabsChanged();
}

TabBar::~TabBar() {
    tabs_.SetView(nullptr);
}

void TabBar::TabsChanged() {
    updating_ = true;
    {
        // Removing and adding tabs makes Qt change its current tab, which must not reach the model
        // as a choice.
        const QSignalBlocker block(this);
        while (count() > 0)
            removeTab(count() - 1);
        for (int i = 1; i <= tabs_.Count(); ++i) {
            const int at = addTab(Q(tabs_.Item(i).caption));
            setTabData(at, Q(tabs_.Item(i).key));
        }
    }
    updating_ = false;
    // Qt picked a current tab of its own during the rebuild; this puts the model's back.
    SelectionChanged();
}

void TabBar::SelectionChanged() {
    updating_ = true;
    {
        const QSignalBlocker block(this);
        setCurrentIndex(tabs_.SelectedIndex() - 1);
    }
    updating_ = false;
}

void TabBar::VisibleChanged() {
    setVisible(tabs_.Visible());
}

} // namespace vesk::forms::qt
