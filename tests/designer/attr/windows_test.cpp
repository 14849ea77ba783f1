/*
 * Tests the two windows themselves with stub pages, so that hosting, closing and resizing are seen
 * apart from any effect editing. A window builds its page through the factory on Load, and the
 * stub records in the shared log what Init passed to it. The opener is the panel fixture's page:
 * its displays are counted through host resizes and its saves through the store's writes. The
 * windows differ in how they close, and the tests pin that down: the pole window redisplays the
 * opener on Close but not on Unload, the sub graphic window on Unload.
 */
#include <gmock/gmock.h>

#include "../panel/panel_fixture.h"
#include "designer/pages/poles/pole_window.h"
#include "designer/pages/poles/subgraphic_window.h"

namespace vesk::designer::pages::poles {
namespace {

using panel::Editor;
using panel::IContainer;

// What a window's page was told, and the container it was given.
struct PageLog {
    IContainer* container = nullptr;
    std::u16string name;
    // Stays at -1 until StubSubGraphicPage::Init stores a kind; the pole stub leaves it alone.
    std::int16_t kind = -1;
    int displays = 0;
};

// Stands in for either kind of page: Base is the interface the window expects, and Information()
// returns the same object as the panel's information. InitTab goes straight to Display, so
// starting a page counts as one display.
template <typename Base> class StubPage : public Base, public panel::IInformation {
  public:
    explicit StubPage(PageLog& log) : log_(log) {}
    panel::IInformation& Information() override { return *this; }
    void Save() override {}
    void Display() override { ++log_.displays; }
    Editor SetEdtControl(int) override { return Editor::None; }
    Editor GetEdtControl(int) override { return Editor::None; }
    void clickOnExtBtn(int) override {}
    std::u16string InfoName() const override { return u"Stub"; }
    void InitTab(std::u16string_view) override { Display(); }

  protected:
    PageLog& log_;
};

class StubPolePage final : public StubPage<PoleWindowPage> {
  public:
    using StubPage::StubPage;
    void Init(IContainer& container, com::Ptr<cvo::ICvGraphicType>,
              std::u16string flagModel) override {
        log_.container = &container;
        log_.name = std::move(flagModel);
        // Passes on the key the window's tab strip has at that moment, so the stub touches the
        // container while Init is still running.
        InitTab(container.CtrlManager().tabStrip.SelectedKey());
    }
};

class StubSubGraphicPage final : public StubPage<SubGraphicWindowPage> {
  public:
    using StubPage::StubPage;
    void Init(IContainer& container, com::Ptr<com::IUnknown>, std::u16string subSymbol,
              OwnerKind kind) override {
        log_.container = &container;
        log_.name = std::move(subSymbol);
        log_.kind = static_cast<std::int16_t>(kind);
        InitTab({});
    }
};

// The opener is the panel fixture's page in its host; its saves are the store's writes.
class Windows : public panel::testing::PanelTest {
  protected:
    // Counts the opener's displays by its resizes: every Display ends with one.
    int OpenerDisplays() const { return host.resizes; }
    // Outlives the windows, which are locals of the test bodies, so the reference held by each
    // stub stays valid.
    PageLog log;
};

TEST_F(Windows, ThePoleWindowHostsItsPageAndRedisplaysTheOpenerOnRefreshAndClose) {
    // The factory isn't called until Load, which is why the log is checked after it.
    PoleWindow window(m(), [this] { return std::make_unique<StubPolePage>(log); });
    window.Init(nullptr, u"Flag A", page.get());
    EXPECT_EQ(window.Caption(), u"Pole Effect");
    EXPECT_EQ(window.CloseCaption(), u"Close");
    window.Load();
    ASSERT_TRUE(window.Loaded());
    EXPECT_EQ(log.container, &window);
    EXPECT_EQ(log.name, u"Flag A");
    EXPECT_EQ(log.displays, 1);
    // The window's panel is its own, with the opener's services.
    panel::ControlManager& own = window.CtrlManager();
    EXPECT_NE(&own, &m());
    EXPECT_EQ(own.Cvcvo(), m().Cvcvo());
    EXPECT_EQ(own.CvFont(), m().CvFont());
    EXPECT_EQ(own.Info(), window.Page());
    EXPECT_EQ(own.grid.ColWidth(0), 2599);
    EXPECT_EQ(own.grid.ColWidth(1), 3176);
    EXPECT_EQ(window.BtnAdd(), nullptr);
    EXPECT_EQ(window.BtnAddFlag(), nullptr);

    // Taken once the window is loaded. Refresh and Close must each add exactly one display of the
    // opener.
    const int before = OpenerDisplays();
    window.Refresh(u"ignored");
    EXPECT_EQ(OpenerDisplays(), before + 1);
    window.Close();
    EXPECT_EQ(OpenerDisplays(), before + 2);
    EXPECT_FALSE(window.Loaded());
    // After closing, the panel must no longer point to the page it hosted.
    EXPECT_EQ(window.CtrlManager().Info(), nullptr);
}

TEST_F(Windows, ThePoleWindowsCloseBoxLeavesTheOpenerAsItWas) {
    PoleWindow window(m(), [this] { return std::make_unique<StubPolePage>(log); });
    window.Init(nullptr, u"Flag A", page.get());
    window.Load();
    const int before = OpenerDisplays();
    // Unload is the close box's path. Going through Close would add one display.
    window.Unload();
    EXPECT_EQ(OpenerDisplays(), before);
    // The next opening starts afresh.
    window.Init(nullptr, u"Flag B", page.get());
    window.Load();
    EXPECT_EQ(log.name, u"Flag B");
}

TEST_F(Windows, TheSubGraphicWindowSavesOnlyAnEditStillOpenInTheOpener) {
    struct Case {
        const char* what;
        bool typeInOpener;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"nothing open", false, {}},
        {"an edit typed in the opener", true, {"Name=Tank"}},
    };
    for (const Case& c : cases) {
        // Both cases share one opener and one store, so writes of an earlier case must not count
        // for the next.
        store.writes.clear();
        if (c.typeInOpener) {
            // Opens the editor in the opener's Name row and types without committing, so the edit
            // is still pending when the window appears.
            Click(u"Name");
            m().txtAscii.SetText(u"Tank");
        }
        SubGraphicWindow window(m(), [this] { return std::make_unique<StubSubGraphicPage>(log); });
        window.SetObjet(nullptr);
        window.SetSymbName(u"VALVE");
        window.SetForW(OwnerKind::PropertyFilter);
        window.SetCurInfo(page.get());
        window.Load();
        EXPECT_EQ(log.name, u"VALVE");
        EXPECT_EQ(log.kind, 1);
        EXPECT_EQ(window.Caption(), u"SubSymbol Effect");
        EXPECT_EQ(window.FrameCaption(), u"Preview");
        EXPECT_EQ(window.OkCaption(), u"OK");
        EXPECT_EQ(window.CtrlManager().grid.ColWidth(0), 2262); // two fifths of 5655
        window.Refresh(u"");                                    // does nothing
        // Neither loading nor Refresh may save the pending edit; that is left to the unload below.
        EXPECT_THAT(store.writes, ::testing::IsEmpty()) << c.what;
        const int before = OpenerDisplays();
        window.Unload();
        EXPECT_EQ(store.writes, c.writes) << c.what;
        // At least one, as saving the pending edit may cause displays of its own.
        EXPECT_GE(OpenerDisplays(), before + 1) << c.what;
        EXPECT_FALSE(window.Loaded());
    }
}

TEST_F(Windows, TheSubGraphicWindowFollowsItsSizeAndAsksToSnap) {
    SubGraphicWindow window(m(), [this] { return std::make_unique<StubSubGraphicPage>(log); });
    std::vector<std::pair<int, int>> snaps;
    // The window doesn't resize itself but reports the outer size it wants. The test just records
    // the request, so no second pass follows.
    window.snap = [&](std::int32_t w, std::int32_t h) { snaps.emplace_back(w, h); };
    window.Load();
    window.SizeChanged({6330, 6750, 6330, 6750, false});
    EXPECT_EQ(window.CtrlManager().grid.ColWidth(0), 2388);
    EXPECT_EQ(window.CtrlManager().GridPlace(), (forms::Rect{180, 520, 5970, 2795}));
    // The height of 6750 is enough, the width of 5000 is not, so the request raises the width to
    // 5700 and repeats the height.
    window.SizeChanged({5000, 6750, 5000, 6750, false});
    EXPECT_EQ(snaps, (std::vector<std::pair<int, int>>{{5700, 6750}}));
    EXPECT_EQ(window.Places().grid.width, 5970); // a snapped pass moves nothing
}

} // namespace
} // namespace vesk::designer::pages::poles
