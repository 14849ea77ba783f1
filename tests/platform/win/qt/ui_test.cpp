/*
 * Tests the message boxes, popup menus and file name filters of the Qt user interface. A box or
 * menu blocks its caller until it is answered, so the tests start a one-shot timer beforehand,
 * mostly through AnswerBox or AnswerMenu. It fires inside the modal loop and presses a key or
 * button there, and the test then checks the value the call returns. The filter test only converts
 * text and opens nothing.
 */
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/win/ui_services.h"
#include "qt_host_fixture.h"
#include "qt_ui.h"

namespace vesk::testing {
namespace {

// Once the box is up, presses its button with that text (or Escape with none).
void AnswerBox(const QString& button) {
    QTimer::singleShot(50, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // Button texts may hold an & for the shortcut key, so &No has to match No. text() returns
        // a copy, and the button keeps its own.
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(u'&') == button) b->click();
    });
}

TEST_F(QtHostTest, AMessageBoxAnswersWithTheButtonPressed) {
    AnswerBox(QStringLiteral("No"));
    EXPECT_EQ(win::MessageBox(hwnd_, u"Save the net?", u"vesk", win::MB_YESNOCANCEL), win::IDNO);
    AnswerBox(QStringLiteral("Retry"));
    EXPECT_EQ(win::MessageBox(hwnd_, u"The file is busy", u"vesk", win::MB_RETRYCANCEL),
              win::IDRETRY);
}

TEST_F(QtHostTest, EscapeOnAMessageBoxAnswersCancel) {
    AnswerBox({});
    EXPECT_EQ(win::MessageBox(0, u"Go on?", u"vesk", win::MB_OKCANCEL), win::IDCANCEL);
    // A Yes/No question closed by Escape or its close box is answered neither Yes nor No.
    AnswerBox({});
    EXPECT_EQ(win::MessageBox(0, u"Save?", u"vesk", win::MB_YESNO), win::IDCANCEL);
    // Closes the box as its close button would, a path other than the Escape key.
    QTimer::singleShot(50, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    EXPECT_EQ(win::MessageBox(0, u"Save?", u"vesk", win::MB_YESNO), win::IDCANCEL);
    AnswerBox(QStringLiteral("No"));
    EXPECT_EQ(win::MessageBox(0, u"Save?", u"vesk", win::MB_YESNO), win::IDNO);
}

TEST_F(QtHostTest, AMessageBoxForAWindowAlreadyGoneShowsNothing) {
    win::Hwnd gone = hwnd_;
    FDeleteWindow(window_);
    // No answer is scheduled, so a box that did open would hold the test here.
    EXPECT_EQ(win::MessageBox(gone, u"text", u"caption", win::MB_OK), 0);
}

// Picks the item at that index of the menu once it is up, as the user's Return key does; -1
// dismisses it with Escape. Records what the menu showed.
struct ShownMenu {
    QPoint at;
    QStringList labels;
    std::vector<bool> enabled, checked;
};
// shown is held by reference until the timer fires, so it must outlive the menu call. It is filled
// before the key press, because that closes the menu.
void AnswerMenu(int index, ShownMenu& shown) {
    QTimer::singleShot(50, [index, &shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        shown.at = menu->pos();
        for (QAction* action : menu->actions()) {
            shown.labels << action->text();
            shown.enabled.push_back(action->isEnabled());
            shown.checked.push_back(action->isChecked());
        }
        if (index < 0) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        // Disabled items count too: index 2 is the third item, below the grey one.
        menu->setActiveAction(menu->actions().at(index));
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

TEST_F(QtHostTest, APopupMenuShowsItsItemsAtThePointAndAnswersThePick) {
    const win::PopupMenuRequest request{
        hwnd_,
        {40, 50},
        {{u"Fit", 50000}, {u"Grey", 50001, false}, {u"Ticked", 50002, true, true}}};
    ShownMenu shown;
    AnswerMenu(2, shown);
    // The answer is the item's id, not its index: index 2 gives 50002.
    EXPECT_EQ(win::GetUiServices().TrackPopupMenu(request), 50002);
    EXPECT_EQ(shown.at, QPoint(40, 50));
    EXPECT_EQ(shown.labels, (QStringList{"Fit", "Grey", "Ticked"}));
    EXPECT_EQ(shown.enabled, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(shown.checked, (std::vector<bool>{false, false, true}));

    // A fresh record, because AnswerMenu appends: a reused one would hold six labels.
    ShownMenu dismissed;
    AnswerMenu(-1, dismissed);
    EXPECT_EQ(win::GetUiServices().TrackPopupMenu(request), 0);
    EXPECT_EQ(dismissed.labels.size(), 3);
}

TEST(QtNameFilters, FilterPairsBecomeQtNameFilters) {
    EXPECT_EQ(win::qt::NameFiltersOf(u"Net files|*.NET|All files|*.*"),
              (QStringList{"Net files (*.NET)", "All files (*.*)"}));
    // Semicolons between patterns become spaces, and the closing bar adds no empty filter.
    EXPECT_EQ(win::qt::NameFiltersOf(u"Pictures|*.png;*.bmp|"),
              (QStringList{"Pictures (*.png *.bmp)"}));
    // An unpaired description is dropped.
    EXPECT_EQ(win::qt::NameFiltersOf(u"Lonely"), QStringList{});
}

} // namespace
} // namespace vesk::testing
