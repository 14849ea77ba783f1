/*
 * Takes a colour picked on the graphic type page through saving, closing and reopening, using the
 * panel's controls without widgets. The sample is copied once and then opened twice by the same
 * steps, the second time with a new workspace object, so the last check reads what was stored on
 * disk.
 */
#include "designer/pages/page_factory.h"
#include "page_fixture.h"
#include "sql_script.h"

namespace vesk::designer::pages::testing {
namespace {

using tree::Check;

// The sample session in a folder of the test's own: a graphic type's line colour picked on its
// page, the workspace saved and opened again, and the page shows the new colour.
class RoundTripTest : public PageTest {
  protected:
    // Called once, before the first opening; calling it again would copy the sample over the saved
    // result.
    void OpenSample() {
        const std::filesystem::path sample = vesk::testing::SourcePath("samples/session");
        vesk::testing::CopySampleSession(dir_);
        data::Options options;
        options.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir_ / "plant.db").string(), options);
        ASSERT_GT(samples::RunSqlScript(*db, sample / "plant.sql"), 0);
    }
    // Used for the first opening as well. Success is judged by asking whether the session is open.
    void Reopen() {
        ASSERT_EQ(workspace_->Initialize(Path("plant.ini")), com::S_OK);
        workspace_->OpenSession(0, 0);
        cvo::VariantBool open = 0;
        workspace_->IsSessionOpen(&open);
        ASSERT_TRUE(open);
    }
    void ShowValve(rows::RowPage& page) {
        com::Ptr<cvo::ICvGraphicType> valve;
        Check(workspace_->GetGraphicType(u"Valve", valve.Put()));
        ASSERT_TRUE(valve);
        // Effects is given as the previously selected tab, which the page keeps because it has
        // one.
        Show(page, {com::Ptr<com::IUnknown>(valve.Get()), {}}, u"Effects");
    }
    PageContext context{host.application, [this] { return workspace_; }};
};

TEST_F(RoundTripTest, APickedLineColourIsThereAfterSavingAndOpeningAgain) {
    OpenSample();
    Reopen();
    auto made = MakePage(u"InfoGraphicType", context);
    // A plain view of the page; made stays the owner, so this pointer is dead after made is reset.
    auto* page = dynamic_cast<rows::RowPage*>(made.get());
    ASSERT_NE(page, nullptr);
    ShowValve(*page);
    ASSERT_EQ(m().tabStrip.SelectedKey(), u"Effects");

    m().grid.UserClick(Row(u"Line Color"), 1);
    // Yellow, an engine palette colour: the page stores its index.
    ui.AnswerColor(0x00FFFF);
    // Opens the colour dialog, which takes the answer queued just before.
    m().picColor.UserClick();
    const std::u16string picked = u"4";
    EXPECT_EQ(Cell(u"Line Color"), picked);
    EXPECT_TRUE(host.application.Modified());

    const auto builder = workspace_.As<cvo::ICvWorkspaceBuilder>();
    ASSERT_TRUE(builder);
    Check(builder->SaveWorkspace(u"", u""));
    // The manager must drop the page before the page is destroyed.
    m().SetInfo(nullptr);
    made.reset();
    workspace_->PutSaveMode(1);
    Check(workspace_->CloseSession());
    Check(workspace_->Terminate());

    workspace_ = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
    builder_ = workspace_.As<cvo::ICvWorkspaceBuilder>();
    Reopen();
    auto again = MakePage(u"InfoGraphicType", context);
    ShowValve(*dynamic_cast<rows::RowPage*>(again.get()));
    EXPECT_EQ(Cell(u"Line Color"), picked);
    // The second page is a local and dies before the fixture's host, so the manager has to let go
    // of it here.
    m().SetInfo(nullptr);
}

} // namespace
} // namespace vesk::designer::pages::testing
