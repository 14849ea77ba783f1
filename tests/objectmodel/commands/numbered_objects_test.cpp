// The numbered commands of the older interface made from the command classes.
#include "commands/interactor.h"
#include "commands/numbered_objects.h"
#include "view_fixture.h"

namespace vesk::objectmodel::commands {
namespace {

class NumberedObjectTest : public testing::ViewTest {
  protected:
    void TearDown() override {
        InstallInteractorMode(kModeSelect);
        ViewTest::TearDown();
    }
};

TEST_F(NumberedObjectTest, ModeRowsInstallTheirModeAndAreCheckedWhileItHolds) {
    const testing::ShownView& view = OpenDocument(u"Plant", u"North");
    SetContext(u"CVG_ViewName", view.name);
    NumberedCommands numbered(&MakeNumberedCommand);
    numbered.Execute(150); // pan
    EXPECT_EQ(CurrentInteractorMode(), kModePan);
    EXPECT_TRUE(numbered.IsChecked(150));
    EXPECT_TRUE(numbered.IsEnabled(150));
    // A mode whose class is built elsewhere still sets its mode.
    numbered.Execute(330);
    EXPECT_EQ(CurrentInteractorMode(), 2);
    EXPECT_FALSE(numbered.IsChecked(150));
    ASSERT_NE(numbered.SelectMode(), nullptr);
    numbered.SelectMode()->Execute();
    EXPECT_EQ(CurrentInteractorMode(), kModeSelect);
}

// Fit all, as if its class were not built here.
TEST_F(NumberedObjectTest, RowsWithoutAClassHereMakeNoObject) {
    const auto withoutClass = [](const NumberedCommand& row) {
        NumberedCommand missing = row;
        if (row.number == 140) missing.className = u"CVGCommandNotBuiltHere";
        return MakeNumberedCommand(missing);
    };
    EXPECT_EQ(withoutClass(*FindNumberedCommand(140)), nullptr);
    NumberedCommands numbered(withoutClass);
    numbered.Execute(140);
    EXPECT_FALSE(numbered.IsEnabled(140)); // nothing to run
    EXPECT_FALSE(numbered.IsChecked(140));
}

} // namespace
} // namespace vesk::objectmodel::commands
