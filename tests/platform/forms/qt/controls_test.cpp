/*
 * Drives plain control models and the Qt widgets bound to them from both ends: a call on the model
 * has to show in the widget, and simulated mouse and key input has to reach the model and its
 * callbacks. Typically a test builds a model, binds a widget, lets the callbacks append to a Log
 * and compares the whole log, so a missing, extra or misplaced event fails it. Windows are shown,
 * and where focus matters activated, before input is sent, because Qt needs that to place clicks
 * and move focus. The window-arranging tests work on a QMdiArea directly, and the last one renders
 * many bound controls together into one image.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/qt_buttons.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_grid.h"
#include "platform/forms/qt_inputs.h"
#include "platform/forms/qt_shell.h"
#include "platform/forms/qt_tabs.h"
#include "platform/forms/qt_tree.h"
#include "qt_app.h"
#include "temp_dir.h"

namespace vesk::forms::qt {
namespace {

using Log = std::vector<std::string>;

// SetUp fetches the shared application before each test body, since Qt aborts the process when a
// QWidget is built without a QApplication.
class QtControls : public ::testing::Test {
  protected:
    // App() creates the application on the first call and returns the same one afterwards, so
    // tests can run in any order or alone.
    void SetUp() override { testing::App(); }
    // The ASSERT returns from this helper only. If the window is not exposed in time the test is
    // marked failed, but its body goes on after the call.
    void Show(QWidget& w) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};

// A page's grid: captions in column 0, values in column 1.
void FillPage(Grid& grid, int rows) {
    // Row 0 is left as it is, for a header, and filling starts at row 1. The letter is 'A' plus
    // the row number, so row 1 reads "Caption B" and row 3 "Caption D"; past row 25 the captions
    // leave the alphabet.
    grid.SetRows(rows);
    grid.SetCols(2);
    grid.SetColWidth(0, 1800);
    grid.SetColWidth(1, 2400);
    for (int r = 1; r < rows; ++r) {
        grid.SetTextMatrix(r, 0, u"Caption " + std::u16string(1, static_cast<char16_t>('A' + r)));
        grid.SetTextMatrix(r, 1, u"value");
    }
}

TEST_F(QtControls, GridRaisesCellEventsForTheUserOnly) {
    // The model is declared before its widget, so it is destroyed after it. The other tests that
    // put both on the stack keep the same order.
    Grid grid;
    Log log;
    // Builds a handler that logs the event with the cell the model reports at that very moment,
    // which is how the log shows whether an event came before or after the move. The name is
    // captured by value because the parameter is gone by the time the handler runs.
    auto note = [&](const char* e) {
        return [&log, &grid, e] {
            log.push_back(std::string(e) + " @" + std::to_string(grid.Row()) + "," +
                          std::to_string(grid.Col()));
        };
    };
    // The handlers are in place before the grid is filled and its cells are visited by code, so an
    // event raised by those calls would end up in the log.
    grid.events.leaveCell = note("LeaveCell");
    grid.events.enterCell = note("EnterCell");
    grid.events.click = note("Click");
    grid.events.mouseUp = [&](int button, int, int, int) {
        log.push_back("MouseUp " + std::to_string(button));
    };
    GridWidget widget(grid);
    widget.resize(400, 300);
    Show(widget);
    FillPage(grid, 8);
    // Formatting moves the current cell through seven rows from code. The empty log checked
    // further down shows that none of these moves counts as a user leaving or entering a cell.
    for (int r = 1; r < 8; ++r) {
        grid.SetRow(r);
        grid.SetCol(0);
        grid.SetCellFontBold(true);
    }
    grid.SetRow(1);
    grid.SetCol(1);
    EXPECT_TRUE(log.empty());
    // Pending events run before the widget is read, so work it may have put off until the event
    // loop is done by then.
    QApplication::processEvents();
    EXPECT_EQ(widget.currentRow(), 1);
    EXPECT_EQ(widget.currentColumn(), 1);
    EXPECT_EQ(widget.item(3, 0)->text(), QStringLiteral("Caption D"));
    EXPECT_TRUE(widget.item(3, 0)->font().bold());

    // CellPixels answers in the widget's coordinates, while a click sent to the viewport needs the
    // viewport's own. Subtracting the viewport's position converts one to the other; without it
    // the click would land off by the width of the frame and headers.
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {},
                      widget.CellPixels(3, 1).center() - widget.viewport()->pos());
    // The positions prove the order: LeaveCell still sees the old cell 1,1, EnterCell already sees
    // 3,1, and Click comes last, after the button is released.
    EXPECT_EQ(log, (Log{"LeaveCell @1,1", "EnterCell @3,1", "MouseUp 1", "Click @3,1"}));
    log.clear();
    // A caption keeps the value column; the right button moves nothing.
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {},
                      widget.CellPixels(5, 0).center() - widget.viewport()->pos());
    QTest::mouseClick(widget.viewport(), Qt::RightButton, {},
                      widget.CellPixels(2, 1).center() - widget.viewport()->pos());
    // The click in column 0 of row 5 logs 5,1, so the row follows the mouse and the column stays.
    // The right click on row 2 adds its MouseUp and nothing else, and the current row remains 5.
    EXPECT_EQ(log,
              (Log{"LeaveCell @3,1", "EnterCell @5,1", "MouseUp 1", "Click @5,1", "MouseUp 2"}));
    EXPECT_EQ(widget.currentRow(), 5);
    EXPECT_EQ(widget.currentColumn(), 1);
    log.clear();
    // A move by key raises the same leave and enter pair as the mouse, but no Click.
    QTest::keyClick(&widget, Qt::Key_Up);
    EXPECT_EQ(log, (Log{"LeaveCell @5,1", "EnterCell @4,1"}));
    EXPECT_EQ(widget.currentRow(), 4);
}

TEST_F(QtControls, AnOpenEditorValidatesBeforeTheGridLeavesItsCell) {
    Grid grid;
    TextBox editor;
    QWidget form;
    form.resize(500, 300);
    // The form is the parent and deletes this widget, so it must not be deleted here. The models
    // are declared before the form and outlive it.
    GridWidget* widget = new GridWidget(grid, &form);
    widget->setGeometry(0, 0, 400, 300);
    FillPage(grid, 6);
    TextBoxBinding binding(editor, &form);
    Log log;
    // Both handlers log the grid's row when they run. "Validate 1" therefore proves that the
    // editor was checked while the grid was still on the row being edited, not on the one clicked.
    editor.keys.validate = [&](bool&) { log.push_back("Validate " + std::to_string(grid.Row())); };
    grid.events.leaveCell = [&] { log.push_back("LeaveCell " + std::to_string(grid.Row())); };
    Show(form);
    // A widget reports focus only inside the active window, so without this the focus check below
    // would fail and leaving the editor would go unnoticed.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The editor is laid exactly over cell 1,1. The cell's rectangle is relative to the grid,
    // which sits at 0,0 in the form, so the numbers hold for the form too; the model takes its
    // position in twips, hence the conversion.
    const QRect cell = widget->CellPixels(1, 1);
    editor.Move(Twips(&form, cell.left()), Twips(&form, cell.top()), Twips(&form, cell.width()),
                Twips(&form, cell.height()));
    binding.Widget()->setFocus();
    ASSERT_TRUE(binding.Widget()->hasFocus());
    QTest::keyClicks(binding.Widget(), QStringLiteral("12"));
    EXPECT_EQ(editor.Text(), u"12");
    // Clicking row 4 takes the focus from the editor, and that loss of focus is what starts the
    // validation. It has to finish before the grid raises LeaveCell.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                      widget->CellPixels(4, 1).center() - widget->viewport()->pos());
    EXPECT_EQ(log, (Log{"Validate 1", "LeaveCell 1"}));
}

TEST_F(QtControls, TabsRaiseClickOnceAndNothingWhileRebuilt) {
    TabStrip tabs;
    int clicks = 0;
    tabs.click = [&] { ++clicks; };
    TabBar bar(tabs);
    bar.resize(300, 30);
    Show(bar);
    for (const char16_t* key : {u"General", u"Text", u"All"})
        tabs.Add(0, key, key);
    EXPECT_EQ(clicks, 0);
    // The model counts tabs from one and QTabBar from zero, so selecting tab 2 gives the widget
    // index 1. A selection made by code does raise click here, unlike the grid and the tree.
    tabs.Select(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(bar.currentIndex(), 1);
    // The count is read again only after Select(1), so the single step from 1 to 2 covers Clear,
    // both Add calls and the selection together.
    tabs.Clear();
    tabs.Add(0, u"Synthesis", u"Synthesis");
    tabs.Add(0, u"SubSymbols", u"SubSymbols");
    tabs.Select(1);
    EXPECT_EQ(clicks, 2);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(tabs.SelectedKey(), u"SubSymbols");
    // The tab clicked is already the selected one, and the click is still reported: the count goes
    // from 3 to 4.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
    EXPECT_EQ(clicks, 4);
    // The widget keeps the model's key as the tab's data, apart from the visible caption.
    EXPECT_EQ(bar.tabData(1).toString(), QStringLiteral("SubSymbols"));
}

TEST_F(QtControls, ACombosOwnListNeverValidatesAndAFillSelectsNothing) {
    ComboBox model;
    QWidget form;
    ComboWidget* combo = new ComboWidget(model, &form);
    QLineEdit* other = new QLineEdit(&form);
    other->move(0, 40);
    Log log;
    model.keys.validate = [&](bool&) { log.push_back("Validate"); };
    model.click = [&] { log.push_back("Click " + std::to_string(model.ListIndex())); };
    model.dropDown = [&] { log.push_back("DropDown"); };
    for (const char16_t* t : {u"Solid", u"Dash", u"Dot"})
        model.AddItem(t);
    // A plain QComboBox selects its first entry as soon as an empty list is filled. The bound
    // widget has to keep that from happening, so -1 must survive three added items.
    EXPECT_EQ(combo->currentIndex(), -1);
    Show(form);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    combo->setFocus();
    // Opening the list moves the focus into the popup and closing it brings it back. The waits let
    // those focus events be delivered, and the log must then hold DropDown without a Validate.
    combo->showPopup();
    QTest::qWait(20);
    combo->hidePopup();
    QTest::qWait(20);
    EXPECT_EQ(log, (Log{"DropDown"}));
    combo->setFocus();
    // From no selection the first Down goes to entry 0 and the second to entry 1, each with its
    // own Click.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    // While locked, neither a key nor a pick from the list may take effect. Emitting activated(2)
    // stands in for such a pick, and the index must stay 1 with no "Click 2" in the log.
    model.SetLocked(true);
    QTest::keyClick(combo, Qt::Key_Down);
    emit combo->activated(2);
    EXPECT_EQ(combo->currentIndex(), 1);
    // Focus now goes to another control of the form, which is a real departure, and so Validate
    // runs once.
    other->setFocus();
    EXPECT_EQ(log, (Log{"DropDown", "Click 0", "Click 1", "Validate"}));
}

TEST_F(QtControls, TreeSelectsOnTheLeftButtonOnlyAndKeepsSortedPlaces) {
    Tree model;
    Log log;
    model.events.nodeClick = [&](int n) { log.push_back("NodeClick " + std::to_string(n)); };
    // The selection is logged as it stands at the press. "MouseDown 1 sel 2" for a click on node 5
    // shows that the handler runs before the selection moves.
    model.events.mouseDown = [&](int b, int, int, int) {
        log.push_back("MouseDown " + std::to_string(b) + " sel " +
                      std::to_string(model.Selected()));
    };
    // Nodes are numbered in the order they are added: the root is 1, then pole 2, Node 3, arrow 4
    // and Link 5. Sorting changes their places but not their numbers.
    const int root = model.Add(0, u"Workspace");
    model.SetSorted(root, true);
    TreeWidget tree(model);
    tree.resize(300, 300);
    Show(tree);
    for (const char16_t* t : {u"pole", u"Node", u"arrow", u"Link"})
        model.Add(root, t);
    model.SetExpanded(root, true);
    QTreeWidgetItem* top = tree.ItemOf(root);
    ASSERT_EQ(top->childCount(), 4);
    // The order ignores case: arrow, Link, Node, pole. Comparing character codes would put Link
    // and Node ahead of arrow.
    EXPECT_EQ(top->child(0)->text(0), QStringLiteral("arrow"));
    EXPECT_EQ(top->child(3)->text(0), QStringLiteral("pole"));
    // Selecting from code moves the widget's current item but raises no NodeClick, which is kept
    // for the user.
    model.Select(2);
    EXPECT_EQ(tree.currentItem(), tree.ItemOf(2));
    EXPECT_TRUE(log.empty());
    const QPoint node = tree.visualItemRect(top->child(1)).center(); // "Link"
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, node);
    EXPECT_EQ(model.Selected(), 2);
    EXPECT_EQ(tree.currentItem(), tree.ItemOf(2));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, node);
    EXPECT_EQ(model.Selected(), 5);
    EXPECT_EQ(tree.currentItem(), tree.ItemOf(5));
    EXPECT_EQ(log, (Log{"MouseDown 2 sel 2", "MouseDown 1 sel 2", "NodeClick 5"}));
    // The new text changes the sorted place: node 5 moves from second as "Link" to last as "zone",
    // after "pole".
    model.SetText(5, u"zone");
    EXPECT_EQ(top->child(3)->text(0), QStringLiteral("zone"));
    // The removed node is the selected one, so the model has to settle on another selection and
    // the widget has to follow. The test does not say which node that is, only that both agree.
    model.Remove(5);
    EXPECT_EQ(top->childCount(), 3);
    EXPECT_EQ(tree.ItemOf(5), nullptr);
    EXPECT_EQ(tree.currentItem(), tree.ItemOf(model.Selected()));
    // Labels are never edited in place.
    QTest::keyClick(&tree, Qt::Key_F2);
    // Editing in place would put a QLineEdit inside the tree, so finding none after F2 shows that
    // no editor was opened.
    EXPECT_EQ(tree.findChild<QLineEdit*>(), nullptr);
}

// Keys the model leaves to Qt's tree move its current item; the model's selection follows with
// NodeClick, so that whatever shows the selected node follows too.
TEST_F(QtControls, EveryKeyThatMovesTheCurrentItemMovesTheModelsSelection) {
    Tree model;
    // Turns a node number into its label, so the log and the table of steps can be compared as
    // text without knowing the numbers.
    const auto name = [&](int n) { return QString::fromStdU16String(model.Text(n)).toStdString(); };
    Log log;
    model.events.nodeClick = [&](int n) { log.push_back(name(n)); };
    const int root = model.Add(0, u"Types");
    for (const char16_t* t : {u"Branch", u"Main", u"Station", u"Title", u"Valve"})
        model.Add(root, t);
    model.SetExpanded(root, true);
    TreeWidget tree(model);
    tree.resize(200, 200);
    Show(tree);
    tree.setFocus();
    model.Select(model.Next(model.Child(root))); // Main
    // Each step ends on a different node than the one before, starting from Main, so each key must
    // produce exactly one NodeClick. Two equal neighbours in this table would break the comparison
    // with the log at the end.
    const struct {
        Qt::Key key;
        const char* selected;
    } steps[] = {{Qt::Key_V, "Valve"},       {Qt::Key_Home, "Types"}, {Qt::Key_S, "Station"},
                 {Qt::Key_End, "Valve"},     {Qt::Key_Up, "Title"},   {Qt::Key_PageUp, "Types"},
                 {Qt::Key_PageDown, "Valve"}};
    Log expected;
    for (const auto& s : steps) {
        // Letters typed apart, each a search of its own.
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        QTest::keyClick(&tree, s.key);
        EXPECT_EQ(name(model.Selected()), s.selected) << "key " << s.key;
        // Both sides are checked after each key, since the widget's current item could move while
        // the model's selection stays behind.
        EXPECT_EQ(tree.currentItem(), tree.ItemOf(model.Selected())) << "key " << s.key;
        expected.push_back(s.selected);
    }
    EXPECT_EQ(log, expected);
}

TEST_F(QtControls, ManySortedNodesKeepTheModelsOrderInTheWidget) {
    Tree model;
    // The widget is attached before any node exists, so the 10000 nodes reach it one by one and
    // each must be inserted at its sorted place.
    TreeWidget tree(model);
    const int root = model.Add(0, u"Types");
    model.SetSorted(root, true);
    model.SetExpanded(root, true);
    // A fixed seed gives the same labels on each run, so a failure can be repeated. The arithmetic
    // is unsigned and wraps around on overflow, which the language defines.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 10000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // One higher bit of the seed picks the prefix and the remainder gives a number below
        // 100000. The prefixes differ in case, and nothing keeps labels unique, so the widget must
        // also agree with the model on where equal labels go.
        model.Add(root,
                  ((seed >> 16) % 2 ? u"Pole " : u"node ") + U(QString::number(seed % 100000)));
    }
    QTreeWidgetItem* top = tree.ItemOf(root);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    ASSERT_EQ(tree.topLevelItem(0), top);
    ASSERT_EQ(top->childCount(), 10000);
    int i = 0;
    // Next returns 0 after the last sibling. Item pointers are compared, not texts, so two nodes
    // with the same label cannot stand in for each other, and the ASSERT stops at the first
    // mismatch instead of reporting thousands.
    for (int n = model.Child(root); n != 0; n = model.Next(n), ++i)
        ASSERT_EQ(top->child(i), tree.ItemOf(n)) << i;
}

// A renamed node moves alone to its new sorted place: the widget keeps its item, the order, the
// expansion under it and the selection.
TEST_F(QtControls, ARenamedNodeMovesToItsSortedPlaceExpandedAndSelected) {
    Tree model;
    TreeWidget tree(model);
    const int root = model.Add(0, u"Types");
    model.SetSorted(root, true);
    model.SetExpanded(root, true);
    for (int i = 0; i < 2000; ++i)
        model.Add(root, u"T" + U(QString::number(i)));
    // The first child in sorted order is T0. It gets a folder with a child of its own, so that
    // there are two expanded levels to lose during a move.
    const int moved = model.Child(root);
    const int folder = model.Add(moved, u"Attributes");
    model.Add(folder, u"Name");
    model.SetExpanded(moved, true);
    model.SetExpanded(folder, true);
    model.Select(moved);
    // The pointer is taken before any renaming; finding the same one afterwards shows that the
    // item was moved, not deleted and rebuilt.
    QTreeWidgetItem* item = tree.ItemOf(moved);
    QTreeWidgetItem* top = tree.ItemOf(root);
    // Among labels starting with T, "Zone" sends the node from first place to last, "Middle"
    // brings it back to the front, and "A" changes the text while the place stays the same.
    for (const char16_t* text : {u"Zone", u"Middle", u"A"}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        model.SetText(moved, text);
        EXPECT_EQ(tree.ItemOf(moved), item);
        EXPECT_EQ(item->text(0), QString::fromUtf16(text));
        int i = 0;
        for (int n = model.Child(root); n != 0; n = model.Next(n), ++i)
            ASSERT_EQ(top->child(i), tree.ItemOf(n)) << i;
        // QTreeWidget keeps expansion and the current item in the view, not in the item. Taking an
        // item out and putting it back loses both, for the folder below it as well, so they have
        // to be restored after the move.
        EXPECT_TRUE(item->isExpanded());
        EXPECT_TRUE(tree.ItemOf(folder)->isExpanded());
        EXPECT_EQ(tree.currentItem(), item);
    }
}

TEST_F(QtControls, TypingGoesThroughTheTextBoxModel) {
    TextBox model;
    QWidget form;
    TextBoxBinding binding(model, &form);
    Log log;
    // KeyDown receives the code of the key and KeyPress that of the character: typing a small "a"
    // gives 65 and then 97.
    model.keys.keyDown = [&](int& code, int) { log.push_back("KeyDown " + std::to_string(code)); };
    model.keys.keyPress = [&](int& ascii) {
        log.push_back("KeyPress " + std::to_string(ascii));
        // The character is passed by reference, and setting it to 0 swallows it. For "x" the log
        // holds KeyDown 88 and KeyPress 120 but no Change, and the text goes straight from "a" to
        // "ab".
        if (ascii == 'x') ascii = 0;
    };
    model.change = [&] { log.push_back("Change"); };
    Show(form);
    QTest::keyClicks(binding.Widget(), QStringLiteral("axb"));
    EXPECT_EQ(model.Text(), u"ab");
    EXPECT_EQ(binding.Line()->text(), QStringLiteral("ab"));
    EXPECT_EQ(log, (Log{"KeyDown 65", "KeyPress 97", "Change", "KeyDown 88", "KeyPress 120",
                        "KeyDown 66", "KeyPress 98", "Change"}));
    // One character lies outside Latin-1, so the text survives only if it crosses to Qt as UTF-16.
    model.SetText(u"\u00C9tat \u4E2D");
    EXPECT_EQ(binding.Line()->text(), QString::fromUtf16(u"\u00C9tat \u4E2D"));
    // Locking stops typing, not the program: the text set from code just before stays, and the
    // typed "q" is dropped.
    model.SetLocked(true);
    QTest::keyClicks(binding.Widget(), QStringLiteral("q"));
    EXPECT_EQ(model.Text(), u"\u00C9tat \u4E2D");
}

// The editing keys select as in any line editor, and what is typed then replaces the
// selection; a selection the model makes shows in the editor.
TEST_F(QtControls, TheEditingKeysSelectAndTypingReplacesTheSelection) {
    TextBox model;
    QWidget form;
    TextBoxBinding binding(model, &form);
    Show(form);
    binding.Widget()->setFocus();
    // The keys are pressed with the caret at the end of "35", then "4" is typed; the text is what
    // must remain.
    struct Case {
        const char* what;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        const char16_t* text;
    };
    // Shift+Left selects the "5", so typing gives "34". Home followed by Shift+End selects
    // everything from the front and gives "4". End alone selects nothing, so the digit is appended
    // and gives "354".
    const Case cases[] = {
        {"Ctrl+A", {{Qt::Key_A, Qt::ControlModifier}}, u"4"},
        {"Shift+Home", {{Qt::Key_Home, Qt::ShiftModifier}}, u"4"},
        {"Shift+Left", {{Qt::Key_Left, Qt::ShiftModifier}}, u"34"},
        {"Home, Shift+End", {{Qt::Key_Home, {}}, {Qt::Key_End, Qt::ShiftModifier}}, u"4"},
        {"End", {{Qt::Key_End, {}}}, u"354"},
    };
    for (const Case& c : cases) {
        // Text and caret are set again for each case, so nothing carries over from the one before.
        // Position 2 is behind both characters.
        model.SetText(u"35");
        model.SetSelStart(2);
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(binding.Widget(), key, modifiers);
        QTest::keyClicks(binding.Widget(), QStringLiteral("4"));
        EXPECT_EQ(model.Text(), c.text) << c.what;
        EXPECT_EQ(binding.Line()->text(), QString::fromUtf16(c.text)) << c.what;
    }
    model.SetText(u"Valve");
    // Here the selection starts in the model and must appear in the line editor; one Backspace
    // then acts on the whole selection, not on a single character.
    model.SelectAll();
    EXPECT_EQ(binding.Line()->selectedText(), QStringLiteral("Valve"));
    QTest::keyClick(binding.Widget(), Qt::Key_Backspace);
    EXPECT_EQ(model.Text(), u"");
}

TEST_F(QtControls, TilingStacksOrSetsSideBySide) {
    QMdiArea area;
    area.resize(600, 400);
    Show(area);
    // The area takes over each new widget through its subwindow and deletes them with itself.
    for (int i = 0; i < 3; ++i)
        area.addSubWindow(new QWidget)->show();
    // Horizontal tiling stacks the windows, so each one spans the full width. Vertical tiling sets
    // them side by side at full height.
    Arrange(&area, MdiArrangement::TileHorizontally);
    const QRect client = area.viewport()->rect();
    for (QMdiSubWindow* w : area.subWindowList())
        EXPECT_EQ(w->width(), client.width());
    Arrange(&area, MdiArrangement::TileVertically);
    for (QMdiSubWindow* w : area.subWindowList())
        EXPECT_EQ(w->height(), client.height());
    // A cascade keeps three quarters of the area, each window inside it and below the last.
    Arrange(&area, MdiArrangement::Cascade);
    // Starting at -1 lets the first window sit at y 0 and still pass the strict comparison.
    int top = -1;
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
        EXPECT_EQ(w->size(), QSize(client.width() * 3 / 4, client.height() * 3 / 4));
        EXPECT_TRUE(client.contains(w->geometry()));
        EXPECT_GT(w->y(), top);
        top = w->y();
    }
}

TEST_F(QtControls, ANewChildWindowTakesTheNextPlaceOfTheCascadeInsideTheArea) {
    QMdiArea area;
    area.resize(600, 400);
    Show(area);
    const QRect client = area.viewport()->rect();
    QRect last;
    // Twelve windows are placed in turn, each leaving only a quarter of the area free for the
    // steps, so the cascade may have to start again at the corner.
    for (int i = 0; i < 12; ++i) {
        QMdiSubWindow* w = area.addSubWindow(new QWidget);
        // This size is meant to be overridden: PlaceNewWindow must bring the window to three
        // quarters of the area, so a width of 600 would give 450, not 480.
        w->resize(480, 360);
        PlaceNewWindow(&area, w);
        w->show();
        EXPECT_EQ(w->size(), QSize(client.width() * 3 / 4, client.height() * 3 / 4));
        EXPECT_TRUE(client.contains(w->geometry())) << i;
        // A window at 0,0 starts the cascade anew and is exempt. Any other one has to lie below
        // the window placed before it.
        if (i > 0 && w->pos() != QPoint(0, 0)) EXPECT_GT(w->y(), last.y());
        last = w->geometry();
    }
}

TEST_F(QtControls, AFormWithEveryControlRendersToAPicture) {
    // The models come first, then the window, then the bindings. Locals are destroyed in reverse,
    // so the bindings go before the window, and the window with its child widgets goes before the
    // models.
    MenuBar menus;
    Toolbar toolbar;
    StatusBar status(
        {PanelStyle::Text, PanelStyle::Text, PanelStyle::Text, PanelStyle::Date, PanelStyle::Time});
    Tree treeModel;
    TabStrip tabs;
    Grid grid;
    ComboBox list;
    ComboBox edit(ComboStyle::Editable);
    TextBox text;
    TextBox lines(true);
    ListBox listBox;
    CheckBox check;
    OptionGroup options(2);
    Swatch swatch;
    Button ok;
    QMainWindow window;
    MenuItem& fileMenu = menus.Add(nullptr, u"mnuFile", u"&File");
    menus.Add(&fileMenu, u"mnuOpen", u"&Open...");
    menus.AddSeparator(&fileMenu);
    menus.Add(&fileMenu, u"mnuQuit", u"&Quit");
    MenuBarBinding menuBinding(menus, window.menuBar());
    toolbar.Add({.key = u"New", .toolTip = u"New"});
    toolbar.Add({.key = u"Open", .toolTip = u"Open", .value = 1});
    ToolbarBinding toolBinding(toolbar, window.addToolBar(QStringLiteral("tools")), {});
    StatusBarBinding statusBinding(status, window.statusBar());
    status.SetText(1, u"Ready...");

    QWidget* page = new QWidget;
    // The window takes ownership of the page, and the page owns the widgets created on it below,
    // which is why the results of several new expressions are not kept.
    window.setCentralWidget(page);
    const int root = treeModel.Add(0, u"Workspace");
    // The inner Add returns the number of "Graphic types", which becomes the parent of "Pole".
    // Counting in order of adding, "Filters" is node 4, the one made visible next.
    treeModel.Add(treeModel.Add(root, u"Graphic types"), u"Pole");
    treeModel.Add(root, u"Filters");
    treeModel.EnsureVisible(4);
    auto* tree = new TreeWidget(treeModel, page);
    tree->setGeometry(8, 8, 180, 300);
    tabs.Add(0, u"General", u"General");
    tabs.Add(0, u"All", u"All");
    tabs.Select(1);
    auto* bar = new TabBar(tabs, page);
    bar->setGeometry(196, 8, 300, 28);
    auto* gridWidget = new GridWidget(grid, page);
    gridWidget->setGeometry(196, 36, 380, 170);
    FillPage(grid, 6);
    // FillPage leaves row 0 alone, so the header texts are set here.
    grid.SetTextMatrix(0, 0, u"Property");
    grid.SetTextMatrix(0, 1, u"Value");
    for (const char16_t* t : {u"Solid", u"Dash"})
        list.AddItem(t);
    // Positions are given in pixels, as for setGeometry, and converted to the model's twips.
    // Entries and place are set before the widget exists, so it has to take over the model's state
    // when it is built.
    list.Move(Twips(page, 196), Twips(page, 214), Twips(page, 180), Twips(page, 24));
    new ComboWidget(list, page);
    edit.SetText(u"Arial");
    edit.Move(Twips(page, 384), Twips(page, 214), Twips(page, 190), Twips(page, 24));
    new ComboWidget(edit, page);
    text.SetText(u"\u00C9tat \u4E2D\u6587");
    text.Move(Twips(page, 196), Twips(page, 244), Twips(page, 180), Twips(page, 24));
    TextBoxBinding textBinding(text, page);
    lines.SetText(u"one\ntwo");
    lines.Move(Twips(page, 384), Twips(page, 244), Twips(page, 190), Twips(page, 52));
    TextBoxBinding linesBinding(lines, page);
    listBox.AddItem(u"Customers");
    listBox.AddItem(u"Orders");
    listBox.Move(Twips(page, 8), Twips(page, 316), Twips(page, 180), Twips(page, 60));
    new ListWidget(listBox, page);
    check.SetValue(kGrayed);
    check.Move(Twips(page, 196), Twips(page, 300), Twips(page, 120), Twips(page, 24));
    new CheckBoxWidget(check, QStringLiteral("Visible"), page);
    options.Select(0);
    OptionButtons optionButtons(options, {QStringLiteral("Node"), QStringLiteral("Link")}, page);
    optionButtons.Button(0)->setGeometry(196, 328, 80, 24);
    optionButtons.Button(1)->setGeometry(280, 328, 80, 24);
    swatch.SetBackColor(ColourNumber(200, 30, 30));
    swatch.Move(Twips(page, 384), Twips(page, 304), Twips(page, 40), Twips(page, 24));
    new SwatchWidget(swatch, page);
    ok.SetCaption(u"OK");
    ok.Default = true;
    ok.Move(Twips(page, 440), Twips(page, 330), Twips(page, 64), Twips(page, 26));
    new ButtonWidget(ok, page);

    window.resize(600, 460);
    Show(window);
    const QImage picture = window.grab().toImage();
    // The image is measured in device pixels and the window in logical ones, so the ratio has to
    // be applied.
    EXPECT_EQ(picture.width(), window.width() * picture.devicePixelRatio());
    // The swatch shows its colour.
    const QPoint inSwatch = page->mapTo(&window, QPoint(404, 316));
    EXPECT_EQ(picture.pixelColor(inSwatch), QColor(200, 30, 30));
    const std::filesystem::path dir = vesk::testing::MakeTempDir("forms_picture");
    const std::string file = (dir / "every_control.png").string();
    // A failed save ends the test here, so the path is printed only for a picture that was
    // written.
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    std::cout << "picture: " << file << "\n";
}

} // namespace
} // namespace vesk::forms::qt
