// The dialogs as the user meets them: typing a type, clicking a stored schema, the keys, the
// options, the close box, and the progress window following its model.
#include "spatial/plugin/qt/plugin_windows.h"

#include "platform/data/connection.h"
#include "spatial/plugin/schema_tables.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace vesk::plugin {
namespace {

// Qt allows one application object per process, so it is made on first use and shared by all
// tests. It keeps references to argc and argv, which is why these are static.
QApplication& App() {
    static int argc = 1;
    static char name[] = "test_spatial_plugin_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Qt picks its platform when the application is constructed, so the variable has to be set
        // before this. With "offscreen" the tests need no display.
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Runs the steps on the modal window once it shows.
void WhenShown(std::function<void(QDialog&)> steps) {
    // Showing a modal window blocks until it closes, so the steps must be queued before the show
    // call. The timer fires once the window's event loop runs. The steps are copied, because
    // WhenShown has returned by then.
    QTimer::singleShot(0, [steps] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        steps(*window);
    });
}

class PluginWindows : public ::testing::Test {
  protected:
    // The application must exist before any widget is made. Each test gets a database of its own
    // in memory, with two stored schemas of type Water and none of type Gas.
    void SetUp() override {
        App();
        data::Options create;
        create.create = true;
        db = data::Connection::Open("sqlite::memory:", create);
        CreateSchemaTables(*db);
        db->Execute("INSERT INTO KVR_SCHEMA (SCHEMA_TYPE_NAME, SCHEMA_NAME, VERSION_NAME) VALUES "
                    "('Water', 'North', 'v1'), ('Water', 'South', 'v2')");
    }
    // The dialog receives a bare pointer to the database and a callback into the fixture; both
    // outlive it, since the tests hold their dialogs as locals. "Water" is the type's key and
    // "Water mains" the text the user sees.
    std::unique_ptr<DocumentDialog> Dialog(DocumentDialogKind kind) {
        return std::make_unique<DocumentDialog>(
            kind, db.get(),
            std::vector<SchemaType>{{"Water", "P", "Water mains", true, true},
                                    {"Gas", "P", "Gas mains", true, true}},
            [this](const std::string& m) { messages.push_back(m); });
    }
    std::unique_ptr<data::Connection> db;
    std::vector<std::string> messages;
};

TEST_F(PluginWindows, NewDocumentByTypingAndByTakingARow) {
    auto d = Dialog(DocumentDialogKind::New);
    WhenShown([](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "New document");
        auto* ok = w.findChild<QPushButton*>("cmdOk");
        // With neither a type nor a name there is nothing to confirm yet.
        EXPECT_FALSE(ok->isEnabled());
        // Typing the whole label must work like picking it from the list: it selects the type and
        // fills the table with its two schemas.
        QTest::keyClicks(w.findChild<QComboBox*>("cboTypeDoc")->lineEdit(), "Water mains");
        auto* list = w.findChild<QTableWidget*>("lvwDocument");
        ASSERT_EQ(list->rowCount(), 2);
        EXPECT_EQ(list->item(1, 1)->text(), "v2");
        // A click on the version header twice puts the last version first.
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(list->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        // The first click sorts upwards and the second downwards, so v2, which is South, comes
        // first.
        EXPECT_EQ(list->item(0, 0)->text(), "South");
        // After sorting, North is in row 1, where South was before. The click therefore fails the
        // test if the row number is used as an index into the unsorted schemas.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1, 0)).center());
        EXPECT_EQ(w.findChild<QLineEdit*>("txtDocName")->text(), "North");
        EXPECT_TRUE(ok->isEnabled());
        // Return has to act like the OK button, or the window would stay open and the show call
        // would not come back.
        QTest::keyClick(&w, Qt::Key_Return);
    });
    ShowDocumentWindow(*d);
    EXPECT_FALSE(d->IsCancel());
    // The user typed the label, but the dialog gives back the type's key.
    EXPECT_EQ(d->DocType(), "Water");
    ASSERT_TRUE(d->Chosen());
    EXPECT_EQ(d->Chosen()->name, "North");

    // Shown again: the name edited by hand is a new schema's, the row stays taken.
    d->ShowAgain();
    WhenShown([](QDialog& w) {
        auto* name = w.findChild<QLineEdit*>("txtDocName");
        EXPECT_EQ(name->text(), "North") << "as the user left it";
        // This moves the cursor to the end without selecting, so the keys add to "North" and give
        // "Northern".
        name->end(false);
        QTest::keyClicks(name, "ern");
        w.findChild<QPushButton*>("cmdOk")->click();
    });
    ShowDocumentWindow(*d);
    EXPECT_EQ(d->DocName(), "Northern");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PluginWindows, OpenDocumentByDoubleClickAndCancelledByEscapeOrCloseBox) {
    auto d = Dialog(DocumentDialogKind::Open);
    WhenShown([](QDialog& w) {
        EXPECT_TRUE(w.findChild<QLineEdit*>("txtDocName")->isReadOnly());
        auto* type = w.findChild<QComboBox*>("cboTypeDoc");
        type->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the
        // user, so the test sends it itself.
        emit type->activated(0);
        auto* list = w.findChild<QTableWidget*>("lvwDocument");
        const QPoint row = list->visualItemRect(list->item(1, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        // The double click must take the row and close the window by itself, since OK is never
        // pressed here.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    });
    ShowDocumentWindow(*d);
    ASSERT_TRUE(d->Chosen());
    EXPECT_EQ(d->Chosen()->name, "South");

    for (bool escape : {true, false}) {
        // A new dialog for each way of closing, so that the second turn cannot pass on a cancel
        // left by the first.
        auto e = Dialog(DocumentDialogKind::Open);
        WhenShown([escape](QDialog& w) {
            if (escape)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                w.close();
        });
        ShowDocumentWindow(*e);
        EXPECT_TRUE(e->IsCancel()) << escape;
        EXPECT_FALSE(e->Shown());
    }
}

TEST_F(PluginWindows, ChoiceWindowTakesTheClickedOption) {
    // The buttons are named by the option's number: option1 is preset, and a click on option0 must
    // change the result to kSaveSchema.
    ChoiceDialog save(SaveDialogForm());
    WhenShown([](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "Save document");
        auto* local = w.findChild<QRadioButton*>("option1");
        EXPECT_TRUE(local->isChecked()) << "the local layout folder at first";
        EXPECT_EQ(local->text(), "In local layout folder");
        QTest::mouseClick(w.findChild<QRadioButton*>("option0"), Qt::LeftButton);
        QTest::keyClick(&w, Qt::Key_Return);
    });
    ShowChoiceWindow(save);
    EXPECT_FALSE(save.IsCancel());
    EXPECT_EQ(save.GetOption(), kSaveSchema);

    ChoiceDialog refresh(RefreshDialogForm());
    WhenShown([](QDialog& w) {
        // An option is picked before closing, to show that the close box cancels even when a
        // choice has been made.
        QTest::mouseClick(w.findChild<QRadioButton*>("option2"), Qt::LeftButton);
        w.close();
    });
    ShowChoiceWindow(refresh);
    EXPECT_TRUE(refresh.IsCancel()) << "the close box cancels";
}

TEST_F(PluginWindows, ProgressWindowFollowsItsModel) {
    // The window works from a pointer to this model, so it has to be taken away before the model
    // goes out of scope.
    ProgressModel model;
    ShowProgressWindow(&model);
    QWidget* window = nullptr;
    // ShowProgressWindow hands back no widget, so the window is looked up by its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ProgressWindow") window = w;
    ASSERT_NE(window, nullptr);
    model.SetMessage(u"Restore nodes position");
    model.SetPosition(150);
    auto* gauge = window->findChild<QProgressBar*>("pgpGauge");
    // At position 150 the maximum is 151, one more, so the gauge does not look finished while work
    // goes on.
    EXPECT_EQ(gauge->maximum(), 151);
    EXPECT_EQ(gauge->value(), 150);
    EXPECT_EQ(window->findChild<QLabel*>()->text(), "Restore nodes position");
    // A null model removes the window. No event loop runs before the check, so it must be gone at
    // once; a deferred deletion would still leave it in the list.
    ShowProgressWindow(nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "ProgressWindow");
}

} // namespace
} // namespace vesk::plugin
