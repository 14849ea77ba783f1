/*
 * Drives the panel through real Qt widgets, with mouse, keyboard and scroll bar, to check that the
 * toolkit's events reach the ControlManager as intended. The fixture puts a PanelWidget over the
 * host's manager, fills it from a TablePage, and turns captions into pixel places to click. The
 * tests then compare the visible widgets with the grid's cells and with the writes recorded by the
 * store. Events are processed after most actions, because Qt may deliver focus, layout and
 * visibility changes later.
 */
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <gmock/gmock.h>

#include "designer/panel/panel_widget.h"
#include "panel_fixture.h"
#include "platform/forms/qt_grid.h"

// Memory the desktop's system libraries keep until exit, outside the program's reach.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this function by its fixed name and skips leaks whose stack passes
    // through a library matching one of these lines.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::designer::panel::testing {
namespace {

using ::testing::ElementsAre;

// Qt allows one QApplication in a process, so the tests share this one. The arguments are static
// because Qt keeps a reference to argc and expects argv to live as long as the application. The
// platform is chosen before construction, as Qt reads it there, and offscreen needs no display.
QApplication& App() {
    static int argc = 1;
    static char name[] = "test_designer_panel_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Not deleted, so it outlives the widgets of all tests.
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A page of forty rows in a panel too low for them, so that it scrolls.
class PanelWidgetTest : public PanelTest {
  protected:
    // Replaces the base set-up instead of calling it, so only the two values set here exist and
    // other rows start empty.
    void SetUp() override {
        App();
        std::vector<TableTab> tabs = SampleTabs();
        for (int i = 0; i < 30; ++i)
            tabs[0].rows.push_back({u"Extra " + text::FromUtf8(std::to_string(i))});
        store.values = {{u"Name", u"Pump"}, {u"Line Style", u"Dashed"}};
        page = std::make_unique<TablePage>(u"InfoTest", std::move(tabs), store);
        // The widget exists, has its size and is shown before the page fills the grid, so places
        // are worked out against a real window.
        widget = std::make_unique<qt::PanelWidget>(m());
        widget->resize(420, 300);
        widget->show();
        QApplication::processEvents();
        m().SetInfo(page.get());
        page->Init(host);
        // Brings the grid view up to date before a test asks it for cell pixels.
        widget->GridView()->Flush();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The page is detached first, then the widget goes. Events still queued run while the host
        // and the store are alive.
        m().SetInfo(nullptr);
        widget.reset();
        QApplication::processEvents();
    }
    // The value cell of a row, in the panel's pixels.
    QRect CellOf(std::u16string_view caption) {
        // CellPixels counts from the grid widget's corner, while the editors are placed in the
        // panel, so the corner is mapped before the two are compared.
        const QRect cell = widget->GridView()->CellPixels(Row(caption), 1);
        return QRect(widget->GridView()->mapTo(widget.get(), cell.topLeft()), cell.size());
    }
    void ClickValue(std::u16string_view caption) {
        forms::qt::GridWidget* grid = widget->GridView();
        const QRect cell = grid->CellPixels(Row(caption), 1);
        // A Qt scroll area takes mouse events on its viewport. The centre of the cell is therefore
        // mapped from the grid to the viewport, or a frame would shift the click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->viewport()->mapFrom(grid, cell.center()));
        QApplication::processEvents();
    }
    // The user empties the editor and types the text.
    void Retype(const char* typed) {
        // Each round puts the cursor at the end without selecting, so Backspace removes one
        // character. The loop ends only when the editor accepts these keys.
        while (!TextEditor()->text().isEmpty()) {
            TextEditor()->end(false);
            QTest::keyClick(TextEditor(), Qt::Key_Backspace);
        }
        QTest::keyClicks(TextEditor(), typed);
    }
    QLineEdit* TextEditor() {
        // The cast is unchecked: it relies on the view of TxtAscii being a QLineEdit.
        return static_cast<QLineEdit*>(widget->EditorView(Editor::TxtAscii));
    }

    std::unique_ptr<qt::PanelWidget> widget;
};

TEST_F(PanelWidgetTest, AClickOpensTheEditorOverTheCellWithItsValue) {
    std::vector<std::string> events;
    forms::GridEvents& e = m().grid.events;
    // Each handler is replaced by one that notes its name and then calls the handler it replaced,
    // so the panel still reacts while the order is recorded. The old handler is copied into the
    // capture before the assignment, otherwise it would call itself.
    for (auto [handler, name] :
         {std::pair{&e.leaveCell, "LeaveCell"}, std::pair{&e.enterCell, "EnterCell"},
          std::pair{&e.click, "Click"}})
        *handler = [&events, event = name, inner = *handler] {
            events.push_back(event);
            if (inner) inner();
        };
    // Wrapped apart from the others because it takes four arguments.
    e.mouseUp = [&events, inner = e.mouseUp](int b, int s, int x, int y) {
        events.push_back("MouseUp");
        if (inner) inner(b, s, x, y);
    };
    ClickValue(u"Name");
    // The old cell is left before the new one is entered, and Click comes last, after the button
    // is released.
    EXPECT_THAT(events, ElementsAre("LeaveCell", "EnterCell", "MouseUp", "Click"));

    QLineEdit* editor = TextEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("Pump"));
    EXPECT_TRUE(editor->hasFocus());
    const QRect cell = CellOf(u"Name");
    EXPECT_TRUE(cell.contains(editor->geometry().center()))
        << "cell " << cell.x() << "," << cell.y() << " " << cell.width() << "x" << cell.height()
        << ", editor " << editor->x() << "," << editor->y();
    EXPECT_LE(std::abs(editor->geometry().top() - cell.top()), 2);
}

TEST_F(PanelWidgetTest, ATypedLetterReplacesTheTextAndEscapeRestoresIt) {
    ClickValue(u"Line Style");
    // Moving here from another row makes the click a change of cell, as in ordinary use.
    ClickValue(u"Name");
    QTest::keyClick(TextEditor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(TextEditor()->isVisible());
    // The focus must be back on the grid, since the next key is sent there.
    EXPECT_TRUE(widget->GridView()->hasFocus());

    QTest::keyClick(widget->GridView(), 'X');
    QApplication::processEvents();
    ASSERT_TRUE(TextEditor()->isVisible());
    EXPECT_EQ(TextEditor()->text(), QStringLiteral("X"));
    // The cursor stands behind the letter with nothing selected, so "yz" is appended instead of
    // typed over the "X".
    EXPECT_EQ(TextEditor()->cursorPosition(), 1);
    QTest::keyClicks(TextEditor(), "yz");
    EXPECT_EQ(TextEditor()->text(), QStringLiteral("Xyz"));

    QTest::keyClick(TextEditor(), Qt::Key_Escape);
    QApplication::processEvents();
    // Escape returns to the value from before the typing, "Pump", in the editor as well as in the
    // cell.
    EXPECT_EQ(m().txtAscii.Text(), u"Pump");
    EXPECT_EQ(Cell(u"Name"), u"Pump");
    EXPECT_TRUE(store.writes.empty());
    EXPECT_FALSE(host.application.Modified());
}

TEST_F(PanelWidgetTest, AScrollSavesTheOpenEditor) {
    ClickValue(u"Name");
    Retype("Valve");
    QScrollBar* bar = widget->GridView()->verticalScrollBar();
    // Without room to scroll, setValue(3) would be cut to 0, no scroll would happen and the test
    // would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    // Moving the bar emits the same change signal as a user's scroll, and the open text must be
    // saved before its row moves away.
    bar->setValue(3);
    QApplication::processEvents();
    EXPECT_THAT(store.writes, ElementsAre("Name=Valve"));
    EXPECT_EQ(Cell(u"Name"), u"Valve");
    EXPECT_FALSE(TextEditor()->isVisible());
    EXPECT_TRUE(host.application.Modified());
}

TEST_F(PanelWidgetTest, EnterInTheTextEditorSavesAsItsFocusLeaves) {
    ClickValue(u"Name");
    Retype("Valve");
    QTest::keyClick(TextEditor(), Qt::Key_Return);
    QApplication::processEvents();
    // Exactly one write: Enter and the loss of focus that follows it must not both save.
    EXPECT_THAT(store.writes, ElementsAre("Name=Valve"));
    EXPECT_FALSE(TextEditor()->isVisible());
    // A click on another row leaves nothing more to save.
    ClickValue(u"Line Style");
    // Still the one write from before, as the editor was already closed when the click came.
    EXPECT_EQ(store.writes.size(), 1u);
    EXPECT_TRUE(widget->EditorView(Editor::CmbList)->isVisible());
}

// The editors and buttons of rows in a grid that holds all its rows and has no fixed row (as
// most pages have): each lies over the row being edited, and a scrolled grid keeps them there.
TEST_F(PanelWidgetTest, EditorsAndButtonsLieOverTheRowBeingEdited) {
    for (const bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "scrolled" : "all rows shown");
        // 1400 pixels show every row and 300 do not; the check after it confirms this, so each
        // pass tests the case it names.
        widget->resize(420, scrolled ? 300 : 1400);
        QApplication::processEvents();
        ASSERT_EQ(widget->GridView()->verticalScrollBar()->maximum() > 0, scrolled);
        if (scrolled) {
            widget->GridView()->verticalScrollBar()->setValue(2);
            QApplication::processEvents();
        }
        // One row for each kind of control: text editor, list and extension button, the last on
        // two rows.
        const struct {
            const char16_t* row;
            QWidget* shown;
        } cases[] = {
            {u"Name", TextEditor()},
            {u"Line Style", widget->EditorView(Editor::CmbList)},
            {u"Query", widget->ButtonView(m().btnExt)},
            {u"Backup Path", widget->ButtonView(m().btnExt)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(text::ToUtf8(c.row));
            ClickValue(c.row);
            ASSERT_TRUE(c.shown->isVisible());
            // Taken after the click, so it is the cell's place in the grid as it is scrolled now.
            const QRect cell = CellOf(c.row);
            // Only the height is compared, because the button stands at the grid's right edge and
            // not at a fixed place within the cell.
            const int middle = c.shown->geometry().center().y();
            EXPECT_GE(middle, cell.top());
            EXPECT_LE(middle, cell.bottom());
        }
    }
}

} // namespace
} // namespace vesk::designer::panel::testing
