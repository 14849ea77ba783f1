#include "checkout.h"
#include "page_fixture.h"

#include <gtest/gtest.h>

namespace vesk::designer::behaviour {
namespace {

namespace fs = std::filesystem;

class SampleSessionTest : public testing::PageTest {
  protected:
    // The sample session copied into the test's folder, opened.
    void OpenSample() {
        vesk::testing::CopySampleSession(dir_);
        Reopen(dir_ / "plant.ini");
        // The sample's database is not built here: its data source reports it missing.
        ui.ClearCalls();
    }
    com::Ptr<cvo::ICvBehavior> ValveClick() {
        com::Ptr<cvo::ICvBehaviors> list;
        EXPECT_EQ(builder_->GetBehaviorsOf(0, u"Valve", list.Put()), com::S_OK);
        com::Ptr<cvo::ICvBehavior> found;
        EXPECT_EQ(list->GetItem(1, found.Put()), com::S_OK);
        return found;
    }
};

// A click's command changed on the page is saved with the workspace, read back when the session
// opens again, and runs: the click on a valve now switches the views to panning.
TEST_F(SampleSessionTest, AChangedCommandIsSavedReopenedAndRuns) {
    OpenSample();
    Open(ValveClick());
    EXPECT_EQ(Grid(), "EventName=LeftClick|MetaType=Graphic|Object Type Name=Valve|"
                      "Command=CVGCommandSetSelectMode");
    Edit(u"Command", u"CVGCommandSetPanMode");
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(builder_->SaveWorkspace(text::FromUtf8(dir_.string()), u"plant"), com::S_OK);
    shown_ = nullptr;
    page = std::make_unique<BehaviourPage>([this] { return workspace_; });
    host.manager.SetInfo(page.get());

    Reopen(dir_ / "plant.ini");
    ui.ClearCalls();
    Open(ValveClick());
    EXPECT_EQ(Stored(), "CVGCommandSetPanMode#");
    com::Ptr<cvo::ICvCommand> command;
    ASSERT_EQ(shown_->GetCommand(command.Put()), com::S_OK);
    ASSERT_EQ(command->Execute(), com::S_OK);
    std::int32_t mode = -1;
    ASSERT_EQ(workspace_->GetInteractorMode(&mode), com::S_OK);
    EXPECT_EQ(mode, 3);
}

} // namespace
} // namespace vesk::designer::behaviour
