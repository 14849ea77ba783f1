#include "checkout.h"
#include "cvo/document.h"
#include "cvo/graphics.h"
#include "cvo/types.h"
#include "cvo/views.h"
#include "page_fixture.h"
#include "platform/data/connection.h"
#include "platform/win/headless_host.h"
#include "sql_script.h"
#include "vesk/vesk.h"
#include "vesk/vesk_host.h"

#include <gtest/gtest.h>

namespace vesk::designer::behaviour {
namespace {

namespace fs = std::filesystem;

// The screen the views open on; it comes before the workspace the page fixture opens.
struct HeadlessScreen {
    win::HeadlessHost screen;
};

class SampleSessionTest : private HeadlessScreen, public testing::PageTest {
  protected:
    // The sample session copied into the test's folder with its database, opened.
    void OpenSample() {
        vesk::testing::CopySampleSession(dir_);
        data::Options options;
        options.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir_ / "plant.db").string(), options);
        ASSERT_GT(
            samples::RunSqlScript(*db, vesk::testing::SourcePath("samples/session/plant.sql")), 0);
        db.reset();
        Reopen(dir_ / "plant.ini");
        ui.ClearCalls();
    }
    com::Ptr<cvo::ICvBehavior> ValveClick() {
        com::Ptr<cvo::ICvBehaviors> list;
        EXPECT_EQ(builder_->GetBehaviorsOf(0, u"Valve", list.Put()), com::S_OK);
        com::Ptr<cvo::ICvBehavior> found;
        EXPECT_EQ(list->GetItem(1, found.Put()), com::S_OK);
        return found;
    }

    // The document North in its view, with a valve halfway along its first main. The sample
    // loads no valves but lets them into its networks, where they draw with their group's
    // symbol: the click has something to hit.
    void ShowNorthWithAValve() {
        com::Ptr<cvo::ICvDocumentType> network;
        ASSERT_EQ(workspace_->GetDocumentType(u"Network", network.Put()), com::S_OK);
        com::Ptr<cvo::ICvGraphicType> valve;
        ASSERT_EQ(workspace_->GetGraphicType(u"Valve", valve.Put()), com::S_OK);
        com::Ptr<cvo::ICvAssociations> associations;
        ASSERT_EQ(builder_->GetAssociations(network.Get(), valve.Get(), associations.Put()),
                  com::S_OK);
        std::int32_t count = 0;
        ASSERT_EQ(associations->Count(&count), com::S_OK);
        ASSERT_EQ(count, 1) << "valves are let into networks";
        document_ = nullptr;
        ASSERT_EQ(workspace_->OpenDocument(network.Get(), u"North", -1, document_.Put()),
                  com::S_OK);
        ASSERT_TRUE(document_);
        com::Ptr<cvo::ICvLink> main;
        ASSERT_EQ(document_->GetLink(u"M1", main.Put()), com::S_OK);
        // The document keeps the valve placed in an earlier session.
        com::Ptr<cvo::ICvNode> node;
        ASSERT_EQ(document_->GetNode(u"V1", node.Put()), com::S_OK);
        if (!node) {
            com::Ptr<cvo::ICvNodeOnLink> placed;
            ASSERT_EQ(document_->CreateNodeOnLink(valve.Get(), u"V1", main.Get(), 2084, 0.5, -1,
                                                  placed.Put()),
                      com::S_OK);
            node = placed.As<cvo::ICvNode>();
            ASSERT_TRUE(node);
        }
        ASSERT_EQ(node->GetX(&valveX_), com::S_OK);
        ASSERT_EQ(node->GetY(&valveY_), com::S_OK);
        com::Ptr<cvo::ICvViews> views;
        ASSERT_EQ(document_->GetViews(views.Put()), com::S_OK);
        view_ = nullptr;
        ASSERT_EQ(views->GetItem(1, view_.Put()), com::S_OK);
        ASSERT_TRUE(view_);
    }

    // A left press and release where the world point lies in the view, as the mouse gives it.
    void ClickAt(double x, double y) {
        std::u16string name;
        ASSERT_EQ(view_->GetName(&name), com::S_OK);
        void* space = FGetObjectByName(2015, name.c_str());
        ASSERT_NE(space, nullptr) << A(name);
        std::int32_t hwnd = 0;
        ASSERT_EQ(view_->GetHandle(&hwnd), com::S_OK);
        int px = 0;
        int py = 0;
        FConvertPointToPixel(space, x, y, &px, &py);
        screen.Advance(1000); // never the second half of a double click
        const auto window = static_cast<std::uint32_t>(hwnd);
        FHostMouseButton(window, F_HOST_BUTTON_LEFT, 1, px, py);
        FHostMouseButton(window, F_HOST_BUTTON_LEFT, 0, px, py);
        while (FHostPump() > 0) {
        }
    }
    std::int32_t Mode() {
        std::int32_t mode = -1;
        EXPECT_EQ(workspace_->GetInteractorMode(&mode), com::S_OK);
        return mode;
    }

    com::Ptr<cvo::ICvDocument> document_;
    com::Ptr<cvo::ICvView> view_;
    double valveX_ = 0;
    double valveY_ = 0;
};

constexpr std::int32_t kSelecting = 0;
constexpr std::int32_t kPanning = 3;

// A click's command changed on the page is saved with the workspace, read back when the session
// opens again, and runs when a valve is clicked in a view: the views switch to panning.
TEST_F(SampleSessionTest, AChangedCommandIsSavedReopenedAndRuns) {
    OpenSample();
    ASSERT_NO_FATAL_FAILURE(ShowNorthWithAValve());
    // As the sample stands, the click puts the views back to selecting.
    ASSERT_EQ(workspace_->SetInteractorMode(kPanning, nullptr, 0), com::S_OK);
    ClickAt(valveX_, valveY_);
    EXPECT_EQ(Mode(), kSelecting);

    Open(ValveClick());
    EXPECT_EQ(Grid(), "EventName=LeftClick|MetaType=Graphic|Object Type Name=Valve|"
                      "Command=CVGCommandSetSelectMode");
    Edit(u"Command", u"CVGCommandSetPanMode");
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(builder_->SaveWorkspace(text::FromUtf8(dir_.string()), u"plant"), com::S_OK);
    shown_ = nullptr;
    page = std::make_unique<BehaviourPage>([this] { return workspace_; });
    host.manager.SetInfo(page.get());
    view_ = nullptr;
    document_ = nullptr;

    Reopen(dir_ / "plant.ini");
    ui.ClearCalls();
    Open(ValveClick());
    EXPECT_EQ(Stored(), "CVGCommandSetPanMode#");
    ASSERT_NO_FATAL_FAILURE(ShowNorthWithAValve());
    ASSERT_EQ(Mode(), kSelecting);
    // Beside the valve, on the empty view, nothing is bound.
    ClickAt(valveX_ + 40, valveY_ + 40);
    EXPECT_EQ(Mode(), kSelecting);
    ClickAt(valveX_, valveY_);
    EXPECT_EQ(Mode(), kPanning);
}

} // namespace
} // namespace vesk::designer::behaviour
