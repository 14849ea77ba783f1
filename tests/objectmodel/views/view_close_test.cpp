/*
 * Closes, activates, centres, redraws and selects in the views of one open document, starting each
 * test with T::#::D and T::#::D::2 open. Closing a view reports to the host through a hook and
 * ends the view's space and engine window; the native window goes in the same call or later
 * through DestroyViewWindow, depending on who is to end it. The hook entries in log_ end in "api"
 * or "user", after the flag passed to the close. Several tests let the host act in the middle of a
 * close, when table entries can vanish.
 */
#include "views_fixture.h"

#include "platform/win/input.h"
#include "platform/win/styles.h"

namespace vesk::objectmodel::testing {
namespace {

class ViewCloseTest : public ViewsTest {
  protected:
    void SetUp() override {
        ViewsTest::SetUp();
        document_ = Document();
        first_ = OpenFirstView(document_, true, nullptr);
        second_ = NewView(document_);
        // A failure here skips the test body, so the tests can use first_ and second_ without
        // checking them. The log is cleared afterwards to leave out the entries from opening.
        ASSERT_TRUE(first_ && second_);
        log_.clear();
    }
    DocumentViewState document_;
    std::optional<OpenedView> first_, second_;
};

TEST_F(ViewCloseTest, ClosingOneViewEndsItsSpaceAndEngineWindow) {
    // The handle and engine window number are read before the close, since they are needed for
    // checks after the view has ended.
    const win::Hwnd hwnd = second_->window->GetHwnd();
    const int engineWindow = second_->window->EngineWindow();
    CloseViewWindow(u"T::#::D::2", true);
    EXPECT_EQ(log_, (std::vector<std::u16string>{u"close T::#::D::2 api"}));
    EXPECT_EQ(Space(u"T::#::D::2"), nullptr);
    EXPECT_EQ(FGetWindowType(engineWindow), 0);
    // The host said it ends the window itself, so it is still there.
    EXPECT_TRUE(win::IsWindow(hwnd));
    EXPECT_EQ(SpaceCount(document_.net), 1);
    DestroyViewWindow(u"T::#::D::2");
    EXPECT_FALSE(win::IsWindow(hwnd));
}

TEST_F(ViewCloseTest, TheWindowGoesAtOnceWhenTheHostLeavesItToUs) {
    // With this flag off, a close from the API also destroys the native window in the same call,
    // with no DestroyViewWindow needed.
    hostDestroysViews_ = false;
    const win::Hwnd hwnd = second_->window->GetHwnd();
    CloseViewWindow(u"T::#::D::2", true);
    EXPECT_FALSE(win::IsWindow(hwnd));
    EXPECT_EQ(Space(u"T::#::D::2"), nullptr);
    // Closed by the user, the window is not ours to end.
    const win::Hwnd first = first_->window->GetHwnd();
    CloseViewWindow(u"T::#::D", false);
    EXPECT_TRUE(win::IsWindow(first));
}

TEST_F(ViewCloseTest, AWindowTheUserClosedIsClosedAsAViewAfterwards) {
    const win::Hwnd hwnd = second_->window->GetHwnd();
    const int engineWindow = second_->window->EngineWindow();
    // The native window is already gone when CloseViewWindow runs. The view must still be in the
    // table, so that its space and engine window can be ended, and the host hears of the close
    // just once.
    win::InjectClose(hwnd);
    win::Pump();
    EXPECT_FALSE(win::IsWindow(hwnd));
    CloseViewWindow(u"T::#::D::2", false);
    DestroyViewWindow(u"T::#::D::2");
    EXPECT_EQ(log_, (std::vector<std::u16string>{u"close T::#::D::2 user"}));
    EXPECT_EQ(Space(u"T::#::D::2"), nullptr);
    EXPECT_EQ(FGetWindowType(engineWindow), 0);
    EXPECT_EQ(ViewWindowCount(), 1);
}

TEST_F(ViewCloseTest, AHostThatEndsTheViewWindowAsItHearsOfTheCloseStillLeavesNoSpace) {
    ViewHooks hooks = Fakes();
    // This host destroys the window from inside the hook, while CloseViewWindow is still running.
    // Whatever the close needs from the window after that point, such as the engine window number,
    // must be taken before the hook is called.
    hooks.onCloseView = [](const DocumentKey&, std::u16string_view view, bool) {
        DestroyViewWindow(view);
    };
    SetViewHooks(hooks);
    const int engineWindow = second_->window->EngineWindow();
    CloseViewWindow(u"T::#::D::2", true);
    EXPECT_EQ(FindViewWindow(u"T::#::D::2"), nullptr);
    EXPECT_EQ(Space(u"T::#::D::2"), nullptr);
    EXPECT_EQ(FGetWindowType(engineWindow), 0);
}

TEST_F(ViewCloseTest, AViewOfNoOpenDocumentIsLeftAlone) {
    // With no open document to match, the close stops before the hook and before the space is
    // touched.
    documents_.clear();
    CloseViewWindow(u"T::#::D::2", true);
    EXPECT_TRUE(log_.empty());
    EXPECT_NE(Space(u"T::#::D::2"), nullptr);
    CloseViewWindow(u"nothing", true); // not in the table
}

TEST_F(ViewCloseTest, TheLastViewOfADocumentClosesTheDocument) {
    EXPECT_TRUE(CloseView(u"T::#::D::2"));
    EXPECT_EQ(FindViewWindow(u"T::#::D::2"), nullptr);
    // For the last view the document is asked to close instead, so there is no "close T::#::D"
    // entry. The fake host only logs this, which leaves the view and its space in place for the
    // next step.
    EXPECT_TRUE(CloseView(u"T::#::D"));
    EXPECT_EQ(log_, (std::vector<std::u16string>{u"close T::#::D::2 api", u"close document D"}));
    // A view whose space is gone still loses its window, and says so.
    FDeleteSpace(Space(u"T::#::D"));
    // The result is false because there was no space left to close, yet the window must still
    // leave the table.
    EXPECT_FALSE(CloseView(u"T::#::D"));
    EXPECT_EQ(FindViewWindow(u"T::#::D"), nullptr);
}

TEST_F(ViewCloseTest, ClosingTheDocumentClosesEveryViewAndReleasingClosesAsTheUser) {
    CloseDocumentViews(document_.net, true);
    EXPECT_EQ(log_, (std::vector<std::u16string>{u"close T::#::D api", u"close T::#::D::2 api"}));
    EXPECT_EQ(ViewWindowCount(), 0);
    EXPECT_EQ(SpaceCount(document_.net), 0);

    log_.clear();
    DocumentViewState other = Document(u"T", u"E");
    ASSERT_TRUE(OpenFirstView(other, true, nullptr));
    ASSERT_TRUE(NewView(other));
    log_.clear();
    // A host that ends a view's windows as it hears of the close.
    ViewHooks hooks = Fakes();
    // Closing the first view makes this host destroy the second one too. DestroyAllViewWindows
    // must cope with entries that vanish while it works through them, and the second view gets no
    // close entry of its own.
    hooks.onCloseView = [this](const DocumentKey&, std::u16string_view view, bool fromApi) {
        Log(u"close " + std::u16string(view) + (fromApi ? u" api" : u" user"));
        DestroyViewWindow(u"T::#::E::2");
    };
    SetViewHooks(hooks);
    DestroyAllViewWindows();
    EXPECT_EQ(log_, (std::vector<std::u16string>{u"close T::#::E user"}));
    EXPECT_EQ(ViewWindowCount(), 0);
}

TEST_F(ViewCloseTest, ActivatingAViewMakesItCurrent) {
    ContextStore& context = ContextStore::GetInstance();
    // Activating a view must clear the object name left by an earlier context. The net name stays
    // without a view number, while the view name carries ::2.
    context.SetValue(u"CVG_ObjectName", u"stale");
    second_->window->Activate();
    EXPECT_EQ(context.GetValue(u"CVG_ObjectName"), u"");
    EXPECT_EQ(context.GetValue(u"CVG_NetName"), u"T::#::D");
    EXPECT_EQ(context.GetValue(u"CVG_ViewName"), u"T::#::D::2");
    EXPECT_EQ(context.GetValue(u"CVG_DocumentType"), u"T");
    EXPECT_EQ(context.GetValue(u"CVG_DocumentName"), u"D");
    EXPECT_EQ(win::GetActiveWindow(), second_->window->GetHwnd());

    win::ShowWindow(first_->window->GetHwnd(), win::SW_MINIMIZE);
    ActivateViews(document_.net);
    EXPECT_FALSE(win::IsIconic(first_->window->GetHwnd()));
}

TEST_F(ViewCloseTest, CentringPansEveryViewOntoTheObjectAtTheSameScale) {
    FSetCurrentNet(document_.net);
    void* node = FCreateNode(300.0, 250.0, 0);
    FDisplayNet(nullptr, nullptr, FDisplayMode, F_REDRAW, 0);
    // The first view's width is the measure for both views, so they must start out equally wide.
    // The centre may be off by up to 1 unit, but the width must match to 1e-6, so centring that
    // also zooms fails.
    const ViewArea before = first_->window->GetViewArea();
    CenterOnObject(document_.net, node);
    for (const std::optional<OpenedView>* view : {&first_, &second_}) {
        const ViewArea after = (*view)->window->GetViewArea();
        EXPECT_NEAR(0.5 * (after.xmin + after.xmax), 300.0, 1.0);
        EXPECT_NEAR(0.5 * (after.ymin + after.ymax), 250.0, 1.0);
        EXPECT_NEAR(after.xmax - after.xmin, before.xmax - before.xmin, 1e-6);
    }
}

TEST_F(ViewCloseTest, RedisplayingDrawsTheNetInEveryView) {
    FSetCurrentNet(document_.net);
    // The nodes are made after both views were opened, so the views need a redraw to show them.
    void* a = FCreateNode(20.0, 20.0, 0);
    void* b = FCreateNode(200.0, 150.0, 0);
    FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    RedisplayAllViews(document_.net);
    EXPECT_GT(DrawnPixels(first_->window->GetHwnd()), 50);
    EXPECT_GT(DrawnPixels(second_->window->GetHwnd()), 50);
}

TEST_F(ViewCloseTest, SelectingTellsEveryViewWhenAsked) {
    FSetCurrentNet(document_.net);
    void* node = FCreateNode(10.0, 10.0, 0);
    EXPECT_FALSE(IsObjectSelected(document_.net, node));
    // The last argument decides whether the views are told. Without it the object is selected
    // silently; with it both views are told, even though the node is already selected.
    SelectObject(document_.key, document_.net, node, false);
    EXPECT_TRUE(IsObjectSelected(document_.net, node));
    EXPECT_TRUE(log_.empty());
    SelectObject(document_.key, document_.net, node, true);
    EXPECT_EQ(log_, (std::vector<std::u16string>{u"selection T::#::D", u"selection T::#::D::2"}));
}

TEST_F(ViewCloseTest, AClosedViewStillAnswersWithWhatItLastShowed) {
    // The window object outlives the close here because the host is the one to end it. Its space
    // is gone by then, so the area and scaling have to come from values the window kept.
    ViewWindow* window = second_->window;
    const ViewArea shown = window->GetViewArea();
    CloseViewWindow(u"T::#::D::2", true);
    EXPECT_EQ(window->GetViewArea(), shown);
    EXPECT_DOUBLE_EQ(window->GetSymbolScaling(), document_.symbolScaling);
}

} // namespace
} // namespace vesk::objectmodel::testing
