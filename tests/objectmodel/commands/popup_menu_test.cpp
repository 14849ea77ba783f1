// The popup menu: reading its items, the pending and shown states, the item
// states it shows and the choice handed back.
#include "commands/popup_menu.h"
#include "view_fixture.h"

namespace vesk::objectmodel::commands {
namespace {

using testing::Log;
using Strings = std::vector<std::u16string>;

// Follows a popup menu from its text to the chosen item. Initialize reads items of the form
// label#class#parameters separated by &&, Execute or ExecuteEvent makes the menu pending,
// ShowPendingPopupMenu hands the items to the tracking hook and marks the menu as shown, and
// ChoosePopupItem runs one by its id. The pending and shown menus are state outside the menu
// object, so the tests also destroy menus in both states.
class PopupMenuTest : public testing::ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Starts from the fixture's hooks and replaces just the tracking one, which records the
        // items and position instead of opening a menu. The choice is then made by calling
        // ChoosePopupItem.
        CommandHooks hooks = Hooks();
        hooks.workspace.trackPopupMenu = [this](const std::vector<MenuItem>& items, win::Point at) {
            shown_ = items;
            at_ = at;
        };
        SetCommandHooks(std::move(hooks));
        view_ = &OpenDocument(u"Plant", u"North");
    }
    std::vector<MenuItem> shown_;
    win::Point at_;
    const testing::ShownView* view_ = nullptr;
};

TEST_F(PopupMenuTest, AnEventMenuWaitsForTheReleaseThenRunsTheChosenItemWithTheEvent) {
    PopupMenuCommand menu;
    ASSERT_TRUE(menu.Initialize(u"Fit#Rec#first&&Fit all#Rec#second"));
    ShowPendingPopupMenu(view_->hwnd);
    EXPECT_TRUE(shown_.empty()); // nothing pending yet

    // The event's details are kept with the menu and passed on to the item chosen later, as the
    // log entry below shows.
    menu.ExecuteEvent(3, u"Plant", view_->name, u"RightClick");
    EXPECT_EQ(PendingPopupMenu(), &menu);
    SetContext(u"CVG_XScreen", u"30");
    SetContext(u"CVG_YScreen", u"40");
    ShowPendingPopupMenu(view_->hwnd);
    EXPECT_EQ(PendingPopupMenu(), nullptr);
    EXPECT_EQ(ShownPopupMenu(), &menu);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].label, u"Fit all");
    // Ids count up from 50000 in item order, so the second item has 50001.
    EXPECT_EQ(shown_[1].id, 50001);
    win::Point expected{30, 40};
    // The context holds client coordinates of the view while the menu is tracked in screen
    // coordinates, so 30,40 must be converted before comparing.
    win::ClientToScreen(view_->hwnd, &expected);
    EXPECT_EQ(at_, expected);

    ChoosePopupItem(50001);
    EXPECT_EQ(Log(), Strings{u"second Event 3/Plant/" + view_->name + u"/RightClick"});
    EXPECT_EQ(ShownPopupMenu(), nullptr);
    ChoosePopupItem(50000); // nothing is shown any more
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(PopupMenuTest, ItemsShowTheirCommandsStatesAndAPlainRunExecutes) {
    PopupMenuCommand menu;
    ASSERT_TRUE(menu.Initialize(u"A#Rec#disabled&&B#Rec#checked&&C#Rec"));
    menu.Execute();
    ShowPendingPopupMenu(view_->hwnd);
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_FALSE(shown_[0].enabled);
    EXPECT_FALSE(shown_[0].checked);
    EXPECT_TRUE(shown_[1].enabled);
    EXPECT_TRUE(shown_[1].checked);
    EXPECT_TRUE(shown_[2].enabled);
    // Three items use 50000 to 50002, so these two ids lie just outside either end. They must run
    // nothing and leave the menu recorded as shown.
    ChoosePopupItem(49999);
    ChoosePopupItem(50003);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(ShownPopupMenu(), &menu); // dismissed menus stay recorded
    ChoosePopupItem(50002);
    // The third item has no parameters, so its log entry starts with an empty name.
    EXPECT_EQ(Log(), Strings{u" Execute " + Context(u"CVG_ViewName")});
}

TEST_F(PopupMenuTest, EveryItemCanBeChosenEvenPastTheTwentyFirst) {
    std::u16string text;
    // Each item is followed by &&, so the text ends in a separator, and Initialize must accept the
    // empty piece after it.
    for (int i = 0; i < 25; ++i)
        text += u"L#Rec#" + std::u16string(1, u'a' + i) + u"&&";
    PopupMenuCommand menu;
    ASSERT_TRUE(menu.Initialize(text));
    menu.Execute();
    ShowPendingPopupMenu(view_->hwnd);
    // Index 21 is the twenty-second item, and 'a' + 21 is 'v'.
    ChoosePopupItem(50021);
    EXPECT_EQ(Log(), Strings{u"v Execute "});
}

TEST_F(PopupMenuTest, AMenuThatGoesAwayIsNeitherPendingNorShown) {
    auto pending = std::make_shared<PopupMenuCommand>();
    ASSERT_TRUE(pending->Initialize(u"A#Rec#a"));
    pending->Execute();
    // Destroying the menu must clear the pending record, or the call to show it would use a dead
    // object.
    pending.reset();
    EXPECT_EQ(PendingPopupMenu(), nullptr);
    ShowPendingPopupMenu(view_->hwnd);

    auto shown = std::make_shared<PopupMenuCommand>();
    ASSERT_TRUE(shown->Initialize(u"A#Rec#a"));
    shown->Execute();
    ShowPendingPopupMenu(view_->hwnd);
    shown.reset();
    EXPECT_EQ(ShownPopupMenu(), nullptr);
    ChoosePopupItem(50000);
    EXPECT_TRUE(Log().empty());

    // An empty menu never becomes pending.
    PopupMenuCommand empty;
    empty.Execute();
    EXPECT_EQ(PendingPopupMenu(), nullptr);
}

TEST_F(PopupMenuTest, ReadingStopsAtTheFirstBadItemAndTheTextReadsBack) {
    // The number is how many items come before the bad one: B without a class stops the reading,
    // so C is never reached and 1 is kept. An unknown class and a refused parameter text also drop
    // their own item.
    const struct {
        std::u16string_view text;
        std::size_t kept;
    } bad[] = {
        {u"A#Rec#a&&B&&C#Rec#c", 1},
        {u"A#Rec#a&&B#Nope", 1},
        {u"A#Rec#refuse", 0},
    };
    for (const auto& c : bad) {
        PopupMenuCommand menu;
        EXPECT_FALSE(menu.Initialize(c.text)) << text::ToUtf8(c.text);
        EXPECT_EQ(menu.Size(), c.kept) << text::ToUtf8(c.text);
    }
    PopupMenuCommand menu;
    EXPECT_EQ(menu.GetCommandText(), u"CVGCommandPopupMenu");
    // Only the first two hashes divide an item, so "a#b" stays whole as the parameters, and the
    // empty item between the doubled separators is skipped.
    ASSERT_TRUE(menu.Initialize(u"Fit#Rec#a#b&&&&Legend#CVGCommandLegend"));
    const std::u16string text = menu.GetCommandText();
    EXPECT_EQ(text, u"CVGCommandPopupMenu#\\ \n      Fit#Rec#a#b&&\\ \n      "
                    u"Legend#CVGCommandLegend");
    PopupMenuCommand again;
    // The parameters start with the line continuation that GetCommandText wrote, so Initialize
    // must skip it for the text to survive the round trip.
    ASSERT_TRUE(again.Initialize(SplitCommandText(text).parameters));
    EXPECT_EQ(again.GetCommandText(), text);
}

} // namespace
} // namespace vesk::objectmodel::commands
