#include "designer/panel/application.h"
#include "designer/tree/window/panel_host.h"
#include "window_fixture.h"

namespace vesk::designer::tree::testing {
namespace {

// The window hosting real panel pages: each node's page becomes the panel manager's page and
// fills the grid; a page's refresh after a rename selects the renamed node.
class PanelHostTest : public WindowTest {
  protected:
    PanelHostTest() : host_(application_) {}
    void LoadWithPanel() {
        Open();
        BuildFullModel();
        window_ = std::make_unique<TreeWindow>(workspace_, host_, flag_);
        // The window takes the host in its constructor, so the host can learn of the window only
        // afterwards. Attaching comes before Load so that the host knows its window while Load
        // runs.
        host_.Attach(*window_);
        window_->Load();
    }
    std::u16string Value(std::u16string_view caption) {
        panel::ControlManager& m = host_.CtrlManager();
        // A negative row means that the caption is not in the grid. The text "(no row)" keeps that
        // apart from a row with an empty value, which several cases expect for Owner.
        const int row = m.GetRow(caption);
        return row < 0 ? u"(no row)" : m.grid.TextMatrix(row, 1);
    }

    // Has to stay declared before host_, which is constructed with a reference to it; members are
    // initialised in the order of their declaration.
    panel::OpenApplication application_;
    PanelHost host_;
};

TEST_F(PanelHostTest, EveryNodeKindShowsAPageInThePanel) {
    LoadWithPanel();
    const struct {
        int node;
        const char16_t* info;
        const char16_t* name;
        const char16_t* owner;
    } cases[] = {
        {Model().GetGraphicTypeNode(u"Station"), u"InfoGraphicType", u"Station", u""},
        {Model().GetDocumentTypeNode(u"Network"), u"InfoDocumentType", u"Network", u""},
        {Model().GetPropertyNode(Model().GetGraphicTypeNode(u"Valve"), u"State - (Size)"),
         u"InfoAssociatedProperty", u"State", u"Valve"},
        {Model().GetUserDataNode(Model().GetGraphicTypeNode(u"Station"), u"Id - (Name)"),
         u"InfoAssociatedUserData", u"Id", u"Station"},
        {Model().GetBehaviorNode(u"LeftClick-Station", 0), u"InfoBehavior", u"LeftClick", u""},
        {Model().GetPatternModelNode(u"Arrow"), u"InfoPatternModel", u"Arrow", u""},
        {Model().GetUserProcedureNode(u"Plant.Tools"), u"InfoUserProcedure", u"Plant.Tools", u""},
    };
    // The order of the cases matters at the end: the user procedure comes last, and its page is
    // the one expected to remain after the folder is clicked.
    for (const auto& c : cases) {
        ASSERT_NE(c.node, 0) << Utf8(c.info);
        window_->NodeClick(c.node);
        panel::ControlManager& m = host_.CtrlManager();
        ASSERT_NE(m.Info(), nullptr);
        EXPECT_EQ(m.Info()->InfoName(), c.info);
        EXPECT_TRUE(m.grid.Visible()) << Utf8(c.info);
        EXPECT_EQ(Value(u"Name"), c.name) << Utf8(c.info);
        EXPECT_EQ(Value(u"Owner"), c.owner) << Utf8(c.info);
        EXPECT_EQ(Value(u"Page"), c.info);
    }
    // A folder hides the grid and leaves the page as it was.
    window_->NodeClick(4);
    // Node 4 is the Graphic Types folder.
    EXPECT_FALSE(host_.CtrlManager().grid.Visible());
    EXPECT_EQ(host_.CtrlManager().Info()->InfoName(), u"InfoUserProcedure");
}

TEST_F(PanelHostTest, APageReachesButtonsAndRefreshThroughItsContainer) {
    LoadWithPanel();
    panel::IContainer& container = host_;
    EXPECT_EQ(container.BtnAdd(), window_->BtnAdd());
    EXPECT_EQ(container.BtnAddFlag(), window_->BtnAddFlag());
    int laidOut = 0;
    // Counts the layout requests, so the check below needs at least one and does not fix their
    // number.
    host_.resize = [&] { ++laidOut; };
    window_->NodeClick(Model().GetGraphicTypeNode(u"Main"));
    EXPECT_GT(laidOut, 0) << "a page lays the panel out after it displayed";
    com::Ptr<cvo::ICvGraphicType> main;
    Check(workspace_->GetGraphicType(u"Main", main.Put()));
    Check(main->PutName(u"Pipe"));
    // The name passed is the new one. The refresh replaces the node of the renamed type, so the
    // old index is of no use for selecting it again.
    container.Refresh(u"Pipe");
    EXPECT_EQ(window_->CurrentNode(), Model().GetGraphicTypeNode(u"Pipe"));
    EXPECT_EQ(window_->PanelHeader().title, u"Pipe");
    // Placeholder pages answer no panel button.
    EXPECT_FALSE(host_.HasButtons(Page::GraphicType));
}

} // namespace
} // namespace vesk::designer::tree::testing
