// The designer's main window on Qt's offscreen platform: every menu item and toolbar button
// reaches its command, tiling places the view windows, the toolbar hover, New Workspace through
// the model tree's commands, and the close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QtTest/QTest>
#include <filesystem>
#include <map>

#include "cvo/library.h"
#include "designer/shell/main_window.h"
#include "designer/shell/model_tree.h"
#include "designer/tree/qt/qt_tree_window.h"
#include "library/tool_classes.h"
#include "memory_settings.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_shell.h"
#include "platform/forms/qt_tree.h"
#include "platform/text/utf.h"
#include "platform/win/qt_host.h"
#include "platform/win/scripted_ui.h"
#include "recording_wrapper.h"
#include "temp_dir.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::designer::shell::qt {
namespace {

using testing::MemorySettings;
using testing::RecordingWrapper;

std::string U8(std::u16string_view s) {
    return text::ToUtf8(s);
}

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_designer_shell_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class MainWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        App();
        ASSERT_TRUE(com::Succeeded(cvo::Start()));
        ASSERT_TRUE(com::Succeeded(tools::RegisterToolClasses()));
    }
    void SetUp() override {
        host_ = std::make_unique<win::QtHost>();
        boxes_ = std::make_unique<win::ScriptedUi>();
        ApplicationParts parts = ApplicationParts::FromRegistry();
        parts.wrapper = [w = wrapper_] { return com::Ptr<com::IDispatch>(w); };
        window_ = std::make_unique<MainWindow>(*host_, settings_, std::move(parts));
        ASSERT_TRUE(window_->Logic().Load(u""));
        window_->resize(900, 700);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override {
        window_.reset();
        boxes_.reset();
        host_.reset();
    }
    Frame& GetFrame() { return window_->Logic().GetFrame(); }

    std::unique_ptr<win::QtHost> host_;
    std::unique_ptr<win::ScriptedUi> boxes_;
    MemorySettings settings_;
    com::Ptr<RecordingWrapper> wrapper_ = com::Make<RecordingWrapper>();
    std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, EveryMenuItemAndButtonRunsItsCommandText) {
    Frame& frame = GetFrame();
    int items = 0;
    for (const MenuEntry& e : MenuTable()) {
        if (e.menu.empty() || e.separator || e.action != MenuAction::Run) continue;
        forms::MenuItem& item = frame.Item(e.name);
        item.enabled = item.visible = true;
        window_->FrameChanged();
        QAction* action = window_->Menus().ActionOf(item);
        ASSERT_NE(action, nullptr) << U8(e.name);
        EXPECT_EQ(U8(action->text().toStdU16String()), "tip " + U8(e.command));
        wrapper_->executed.clear();
        action->trigger();
        EXPECT_EQ(wrapper_->executed, std::vector<std::u16string>{std::u16string(e.command)})
            << U8(e.name);
        ++items;
    }
    EXPECT_EQ(items, 48);
    int buttons = 0;
    for (ToolbarId id : {ToolbarId::Standard, ToolbarId::Select}) {
        forms::Toolbar& bar = frame.Bar(id);
        for (int i = 1; i <= bar.Count(); ++i) {
            const forms::ToolButton& b = bar.Button(i);
            if (b.separator || b.key == u"OpenSession" || b.key == u"CloseSession" ||
                b.key.starts_with(u"Workspace") || b.key.starts_with(u"cvTile"))
                continue;
            const std::u16string tag = b.tag;
            bar.Button(i).enabled = bar.Button(i).visible = true;
            window_->FrameChanged();
            QAction* action = window_->Buttons(id).ActionOf(i);
            EXPECT_EQ(U8(action->toolTip().toStdU16String()), "tip " + U8(tag));
            EXPECT_FALSE(action->icon().isNull()) << U8(b.key);
            wrapper_->executed.clear();
            action->trigger();
            EXPECT_EQ(wrapper_->executed, std::vector<std::u16string>{tag}) << U8(b.key);
            ++buttons;
        }
    }
    EXPECT_EQ(buttons, 17 + 32);
}

TEST_F(MainWindowTest, TilingPlacesTheViewWindowsSideBySideOrStacked) {
    for (const char16_t* name : {u"one", u"two", u"three"})
        ASSERT_NE(window_->CreateViewWindow(std::make_shared<ViewWindow>(name, name)), 0u);
    QTest::qWait(50);
    Frame& frame = GetFrame();
    const auto places = [&] {
        std::vector<QRect> out;
        for (ViewSubWindow* v : window_->ViewWindows())
            out.push_back(v->parentWidget()->geometry());
        return out;
    };
    const QRect client = window_->Area()->viewport()->rect();
    for (const char16_t* how : {u"mnuDocumentTileVertically", u"cvTileVertically",
                                u"mnuDocumentTileHorizontally", u"cvTileHorizontally"}) {
        const bool vertical = std::u16string_view(how).ends_with(u"Vertically");
        if (std::u16string_view(how).starts_with(u"mnu")) {
            frame.Item(how).enabled = true;
            window_->FrameChanged();
            window_->Menus().ActionOf(frame.Item(how))->trigger();
        } else {
            const int position = frame.standard.PositionOfKey(how);
            frame.standard.Button(position).enabled = true;
            window_->FrameChanged();
            window_->Buttons(ToolbarId::Standard).ActionOf(position)->trigger();
        }
        const std::vector<QRect> p = places();
        ASSERT_EQ(p.size(), 3u);
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (vertical) {
                EXPECT_EQ(p[i].height(), client.height()) << U8(how);
                if (i > 0) {
                    EXPECT_EQ(p[i].left(), p[i - 1].right() + 1) << U8(how);
                }
            } else {
                EXPECT_EQ(p[i].width(), client.width()) << U8(how);
                if (i > 0) {
                    EXPECT_EQ(p[i].top(), p[i - 1].bottom() + 1) << U8(how);
                }
            }
        }
    }
    EXPECT_TRUE(wrapper_->executed.empty());
}

TEST_F(MainWindowTest, ThePointerOverAButtonShowsItsDescriptionAndElsewhereReady) {
    QToolBar* bar = window_->Toolbar(ToolbarId::Standard);
    const int fit = GetFrame().standard.PositionOfKey(u"Fit");
    QWidget* button = bar->widgetForAction(window_->Buttons(ToolbarId::Standard).ActionOf(fit));
    ASSERT_NE(button, nullptr);
    QMouseEvent middle(QEvent::MouseMove, QPointF(button->rect().center()),
                       button->mapToGlobal(QPointF(button->rect().center())), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &middle);
    EXPECT_EQ(U8(GetFrame().status.Text(kStatusPanel)), "status CVGCommandFit");
    QMouseEvent edge(QEvent::MouseMove, QPointF(0, 0), button->mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &edge);
    EXPECT_EQ(U8(GetFrame().status.Text(kStatusPanel)), "Ready...");
}

TEST_F(MainWindowTest, AViewClosedByTheObjectModelDuringADragLeavesNothingBehind) {
    auto logic = std::make_shared<ViewWindow>(u"North", u"Network::#::North");
    ASSERT_NE(window_->CreateViewWindow(logic), 0u);
    ASSERT_EQ(window_->ViewWindows().size(), 1u);
    QPointer<QWidget> surface = window_->ViewWindows().front()->Surface();
    ASSERT_TRUE(surface);
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(surface, QPoint(40, 30));
    // The object model closes the view in the middle of the drag.
    logic->unloadByCvo = true;
    window_->UnloadViewWindow(*logic);
    window_->UnloadViewWindow(*logic);
    QTest::qWait(50);
    EXPECT_TRUE(window_->ViewWindows().empty());
    if (surface) QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(60, 40));
    QTest::qWait(20);
    EXPECT_FALSE(surface);
}

TEST_F(MainWindowTest, NewWorkspaceMakesTheSessionAndShowsItsTreeBesideTheMainWindow) {
    namespace fs = std::filesystem;
    const fs::path dir = vesk::testing::MakeTempDir("designer_new_workspace");
    Frame& frame = GetFrame();
    EXPECT_FALSE(frame.Item(u"mnuWorkspaceEdit").enabled) << "no session yet";
    EXPECT_FALSE(frame.Item(u"mnuWorkspaceSave").enabled);
    const std::u16string made = text::FromUtf8((dir / "fresh.ini").string());
    boxes_->AnswerFile(win::FileDialogResult{made, 1});
    window_->Menus().ActionOf(frame.Item(u"mnuWorkspaceNew"))->trigger();
    EXPECT_TRUE(fs::exists(dir / "fresh.ini"));
    std::u16string open;
    window_->Logic().App()->Workspace()->GetSessionFileName(&open);
    EXPECT_EQ(U8(open), U8(made));
    tree::qt::TreeWindowWidget* tree = window_->Tree().Dialog().Widget();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(tree->isModal()) << "the main window stays usable";
    EXPECT_GE(tree->Tree()->topLevelItemCount(), 1);
    // The states follow the new session at once.
    EXPECT_TRUE(frame.Item(u"mnuWorkspaceEdit").enabled);
    EXPECT_TRUE(frame.Item(u"mnuWorkspaceSave").enabled);
    // Closing the session unloads the tree window: the next session shows its own model.
    window_->Menus().ActionOf(frame.Item(u"mnuStandardCloseSession"))->trigger();
    EXPECT_FALSE(window_->Tree().Dialog().Loaded());
    fs::remove_all(dir);
}

// A first start opens over most of the desktop, centred; a remembered place comes back, brought
// onto the screen when it lay off it.
TEST_F(MainWindowTest, TheWindowOpensAtADesktopSizeThenWhereItWasLeft) {
    const struct {
        const char* label;
        std::map<std::u16string, std::u16string> stored;
    } cases[] = {
        {"first start", {}},
        {"remembered",
         {{u"MainLeft", u"1500"},
          {u"MainTop", u"900"},
          {u"MainWidth", u"9000"},
          {u"MainHeight", u"6000"}}},
        {"off the screen",
         {{u"MainLeft", u"90000"},
          {u"MainTop", u"-9000"},
          {u"MainWidth", u"9000"},
          {u"MainHeight", u"6000"}}},
    };
    MemorySettings settings[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.label);
        settings[i].values = c.stored;
        ApplicationParts parts = ApplicationParts::FromRegistry();
        parts.wrapper = [w = wrapper_] { return com::Ptr<com::IDispatch>(w); };
        window_.reset();
        window_ = std::make_unique<MainWindow>(*host_, settings[i], std::move(parts));
        ASSERT_TRUE(window_->Logic().Load(u""));
        const QRect desk = window_->screen()->availableGeometry();
        const QRect at = window_->geometry();
        if (c.stored.empty()) {
            EXPECT_GE(at.width(), desk.width() * 3 / 4);
            EXPECT_GE(at.height(), desk.height() * 3 / 4);
            EXPECT_LE(std::abs(at.center().x() - desk.center().x()), 2);
        } else {
            EXPECT_EQ(at.width(), forms::qt::Px(window_.get(), 9000));
            EXPECT_EQ(at.height(), forms::qt::Px(window_.get(), 6000));
            EXPECT_TRUE(desk.contains(at.topLeft())) << at.x() << "," << at.y();
            EXPECT_TRUE(desk.contains(at.bottomRight())) << at.right() << "," << at.bottom();
        }
    }
    window_.reset();
}

TEST_F(MainWindowTest, ClosingTheWindowSavesItsPlaceAndTheRecentList) {
    window_->move(120, 80);
    QTest::qWait(20);
    window_->close();
    EXPECT_TRUE(settings_.values.contains(u"MainLeft"));
    EXPECT_TRUE(settings_.values.contains(u"MainWidth"));
    EXPECT_TRUE(settings_.values.contains(u"File4"));
}

} // namespace
} // namespace vesk::designer::shell::qt
