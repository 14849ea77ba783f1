/*
 * Drives the real Qt dialogs without a screen and checks that what the user picks reaches the
 * print and layout objects. The first test builds the set-up widget on the dialog logic owned by
 * print_ and clicks through it without a modal loop. The second goes through the public calls,
 * which block until the dialog closes, so its user actions are queued beforehand.
 */
#include "errors/tool_strings.h"
#include "print/document_values.h"
#include "print/print.h"
#include "print_fakes.h"
#include "qt/qt_tool_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

// Memory the desktop's system libraries keep until exit, outside the program's reach.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its unmangled C name and reads one pattern per line.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::tools {
namespace {

// Qt allows one application object per process and keeps using argc and argv, so all of them are
// static. The platform is set before construction because Qt reads it then.
QApplication& App() {
    static int argc = 1;
    static char name[] = "test_tools_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class ToolDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Widgets cannot be created before the application object exists.
        App();
        SetTodayForTesting([] { return std::u16string(u"15/12/2026"); });
        print_->Initialize(world_.workspace);
        for (const char16_t* name : {u"Standard", u"Plain"}) {
            auto block = com::Make<TitleBlock>();
            block->name = name;
            // Comparing through a string_view compares the text; two plain pointers would compare
            // addresses.
            block->cgmName = name == std::u16string_view(u"Standard") ? u"frame" : u"";
            block->titleAttribut = u"CVG_DOCUMENTNAME";
            auto number = com::Make<TitleBlockAttribut>();
            number->attName = u"NUMBER";
            number->label = u"Number";
            block->AddAttribut(number);
            print_->AddTitleBlock(block);
        }
    }
    void TearDown() override { SetTodayForTesting(nullptr); }

    testing::World world_;
    com::Ptr<Print> print_ = com::Make<Print>();
};

TEST_F(ToolDialogsTest, TheSetupDialogShowsAndHandsBackTheUsersChoices) {
    // The widget is a face on this logic, which needs its blocks and view and a call to Show
    // before the widget is built.
    SetupDialog& logic = print_->Dialog();
    logic.SetTitleBlocks(&print_->titleBlocks());
    logic.PutView(world_.view);
    logic.Show();
    SetupDialogWidget dialog(logic);
    EXPECT_EQ(dialog.windowTitle(),
              QString::fromUtf16(ToolString(1021)->data(),
                                 static_cast<qsizetype>(ToolString(1021)->size())));
    EXPECT_EQ(dialog.TitleEdit()->text(), QStringLiteral("North"));
    // Fields count from 1, and the block has a single attribute, so the second field stays hidden.
    EXPECT_FALSE(dialog.Field(1)->isHidden());
    EXPECT_TRUE(dialog.Field(2)->isHidden());
    EXPECT_EQ(dialog.FieldLabel(1)->text(), QStringLiteral("Number"));
    EXPECT_FALSE(dialog.SizeCombo()->isHidden());

    dialog.NameCombo()->setCurrentIndex(1); // a block without symbol: no corner or size
    EXPECT_TRUE(dialog.SizeCombo()->isHidden());
    dialog.NameCombo()->setCurrentIndex(0);
    // Button 2 stands for position 32, and index 1 of the size list below for 0.5.
    QTest::mouseClick(dialog.CornerButton(2), Qt::LeftButton);
    dialog.SizeCombo()->setCurrentIndex(1);
    dialog.TitleEdit()->setText(QStringLiteral("Typed title"));
    dialog.Field(1)->setText(QStringLiteral("N-5"));
    QTest::mouseClick(dialog.PrinterButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
    EXPECT_TRUE(logic.Imprime());
    EXPECT_EQ(logic.Titre(), u"Typed title");
    EXPECT_EQ(logic.nomCartouche(), u"Standard");
    // The choices land in the registered block itself, not in a copy kept by the dialog.
    const TitleBlock& block = *print_->titleBlocks().Find(u"Standard");
    EXPECT_EQ(block.position, 32);
    EXPECT_DOUBLE_EQ(block.size, 0.5);
    EXPECT_EQ(testing::Show(block.Attributs().Items()[0]->value), "N-5");
    // Only the printer button reached the host: the Print button just records the decision, and
    // printing is left to the caller.
    EXPECT_EQ(world_.log, testing::Log{"printer set-up"});
}

TEST_F(ToolDialogsTest, SetupRunsTheDialogModallyAndPrintsOnOk) {
    QtToolPresenters presenters;
    // Setup does not return while the dialog is open, so the click is queued first and runs inside
    // the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<SetupDialogWidget*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->TitleEdit()->setText(QStringLiteral("From the dialog"));
        QTest::mouseClick(dialog->PrintButton(), Qt::LeftButton);
    });
    ASSERT_EQ(print_->Setup(nullptr), com::S_OK);
    bool printed = false;
    for (const auto& line : world_.log)
        printed = printed || line.find("'From the dialog'") != std::string::npos;
    EXPECT_TRUE(printed);

    // The same arrangement for the layout parameters, where accept() both confirms the values and
    // ends the modal loop.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<ParameterDialogWidget*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Rotation()->setValue(90);
        dialog->Direction()->setCurrentIndex(3);
        dialog->accept();
    });
    auto algo = com::Make<Algo>();
    algo->ShowDialogParameters();
    EXPECT_EQ(algo->Parameters().rotationDegrees, 90);
    EXPECT_EQ(algo->Parameters().treeDirection, 3);
}

} // namespace
} // namespace vesk::tools
