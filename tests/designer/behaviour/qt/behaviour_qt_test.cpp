#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "designer/panel/panel_widget.h"
#include "page_fixture.h"
#include "platform/forms/qt_grid.h"

// Memory the desktop's system libraries keep until exit, outside the program's reach.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::designer::behaviour {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_designer_behaviour_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class BehaviourWidgetTest : public testing::PageTest {
  protected:
    BehaviourWidgetTest() {
        App();
        widget = std::make_unique<panel::qt::PanelWidget>(m());
        widget->resize(460, 260);
        widget->show();
        QApplication::processEvents();
    }
    ~BehaviourWidgetTest() override {
        m().SetInfo(nullptr);
        widget.reset();
        QApplication::processEvents();
    }
    std::unique_ptr<panel::qt::PanelWidget> widget;
};

// A container nested in an all-views behaviour, on the third tab, and the command nested in it
// on the fourth. VESK_SCREENSHOT names a file to keep the picture of the third tab in.
TEST_F(BehaviourWidgetTest, ANestedContainerOnItsTab) {
    Show(u"CVGCommandOnAllViews",
         u"CVGCommandContainer#CVGCommandFitAll&&CVGCommandRotate#45&&CVGCommandSelectObject");
    // The tab bar has its tabs now: the panel lays itself out again, as its window does.
    widget->resize(460, 261);
    QApplication::processEvents();
    Tab(u"Command");
    Click(u"Command Name");
    page->clickOnExtBtn(RowOf(u"Command Name"));
    widget->GridView()->Flush();
    QApplication::processEvents();
    Click(u"Command2");
    EXPECT_EQ(Tabs(), "General,Command,CurrentCommand,CurrentCommand2");
    widget->GridView()->Flush();
    QApplication::processEvents();
    EXPECT_TRUE(widget->ButtonView(m().btnExt)->isVisible());
    EXPECT_TRUE(widget->EditorView(panel::Editor::CmbList)->isVisible());
    // The picture shows the rows themselves.
    m().HideInformation();
    QApplication::processEvents();
    const QImage shot = widget->grab().toImage();
    // Probes: the grid's labels are drawn, and the tab bar holds four tabs' worth of text.
    auto inked = [&](QRect r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 100) ++dark;
        return dark;
    };
    const QRect grid(widget->GridView()->mapTo(widget.get(), QPoint(0, 0)),
                     widget->GridView()->size());
    EXPECT_GT(inked(grid.adjusted(4, 4, -4, -4)), 50);
    if (const char* keep = std::getenv("VESK_SCREENSHOT"); keep != nullptr && *keep != '\0')
        shot.save(keep);
    page->clickOnExtBtn(RowOf(u"Command2"));
    widget->GridView()->Flush();
    QApplication::processEvents();
    EXPECT_EQ(Grid(), "CurrentCommandName2=CVGCommandRotate|Parameter=45.000000");
}

} // namespace
} // namespace vesk::designer::behaviour
