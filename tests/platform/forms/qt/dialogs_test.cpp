/*
 * Operates the real dialogs through their widgets and checks that typing, clicks and keys reach
 * the selection logic behind them, and that the logic's answers come back as list contents and
 * enabled buttons. The logic object is built first and handed to the dialog, and results are read
 * from the logic. The last test runs a dialog modally, with timers playing the user.
 */
#include "platform/forms/qt_dialogs.h"
#include "qt_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

// Memory the desktop's system libraries keep until exit, outside the program's reach.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its plain name, hence the C linkage. Each line of
    // the string is one pattern of leaks to ignore.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::forms {
namespace {

// "Water" has two documents, given out of order, and "Power" has none, which provides a case where
// OK must be disabled.
DocumentSelectionSource Source() {
    DocumentSelectionSource s;
    s.types = {u"Water", u"Power"};
    s.documentsOf = [](std::u16string_view type) {
        return type == u"Water" ? std::vector<std::u16string>{u"west", u"east"}
                                : std::vector<std::u16string>{};
    };
    return s;
}

class QtDialogs : public ::testing::Test {
  protected:
    void SetUp() override { testing::App(); }
};

TEST_F(QtDialogs, TypingInTheDocumentDialogDrivesItsOkButton) {
    DocumentSelection logic(Source());
    DocumentSelectionDialog dialog(logic);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select document to open"));
    EXPECT_EQ(dialog.DocumentCombo()->count(), 2);
    EXPECT_EQ(dialog.DocumentCombo()->currentText(), QStringLiteral("east"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());

    QLineEdit* typeEdit = dialog.TypeCombo()->lineEdit();
    // The field is cleared first because keyClicks adds to the text already there.
    typeEdit->clear();
    QTest::keyClicks(typeEdit, QStringLiteral("power"));
    // "power" in small letters selects entry 1, "Power". That type has no documents, so the second
    // list empties and OK goes off.
    EXPECT_EQ(logic.Types().selected, 1);
    EXPECT_EQ(dialog.DocumentCombo()->count(), 0);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());

    dialog.TypeCombo()->lineEdit()->clear();
    QTest::keyClicks(dialog.TypeCombo()->lineEdit(), QStringLiteral("water"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    dialog.DocumentCombo()->lineEdit()->clear();
    QTest::keyClicks(dialog.DocumentCombo()->lineEdit(), QStringLiteral("nor"));
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.DocumentCombo()->lineEdit()->clear();
    QTest::keyClicks(dialog.DocumentCombo()->lineEdit(), QStringLiteral("west"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(logic.ChosenDocument(), u"west");
}

TEST_F(QtDialogs, F1AsksForHelp) {
    int context = 0;
    auto source = Source();
    source.help = [&](int c) { context = c; };
    DocumentSelection logic(source);
    DocumentSelectionDialog dialog(logic);
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(context, 220);
}

TEST_F(QtDialogs, TheDigitDialogShowsAndReadsTheChoice) {
    DigitTypeSource s;
    s.nodeTypes = {u"Pump"};
    s.linkTypes = {u"Pipe", u"Cable"};
    s.drawingTypes = {u"Area"};
    s.accept = [](std::u16string_view) { return true; };
    // The starting choice names only a cable. The node field is empty and takes the first offered
    // name, "Pump".
    DigitTypeSelection logic(s, {kDigitConnectedLink, u"", u"Cable", u""});
    DigitTypeDialog dialog(logic);
    EXPECT_TRUE(dialog.KindButton(kDigitConnectedLink)->isChecked());
    EXPECT_EQ(dialog.LinkCombo()->currentText(), QStringLiteral("Cable"));
    EXPECT_EQ(dialog.NodeCombo()->currentText(), QStringLiteral("Pump"));

    dialog.KindButton(kDigitDrawing)->click();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(logic.Choice(), (DigitChoice{kDigitDrawing, u"Pump", u"Cable", u"Area"}));
}

// The presenter runs the dialog modally; here OK is pressed once it shows.
TEST_F(QtDialogs, ThePresenterRunsTheDialogModally) {
    // Run is called through GetDialogPresenter and this object is not passed on, so it has to
    // exist before that call.
    QtDialogPresenter presenter;
    DocumentSelection logic(Source());
    // Run blocks until the dialog closes, so the click is scheduled beforehand and fires once the
    // dialog's own event loop is running.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<DocumentSelectionDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr) dialog->OkButton()->click();
    });
    EXPECT_TRUE(GetDialogPresenter().Run(logic));
    // The second round rejects the dialog instead, and Run must then return false.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) static_cast<QDialog*>(w)->reject();
    });
    EXPECT_FALSE(GetDialogPresenter().Run(logic));
}

} // namespace
} // namespace vesk::forms
