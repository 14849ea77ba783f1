/*
 * Checks the shell models without any toolkit: window tiling as pure arithmetic on rectangles,
 * then toolbar, status bar, menus and help. User actions are simulated by calling the models, and
 * callbacks collect what was clicked, repainted or shown, so refused actions show up as gaps in
 * those lists. Numbers outside the valid range are expected to throw FormsError.
 */
#include "platform/forms/forms_error.h"
#include "platform/forms/help.h"
#include "platform/forms/mdi_layout.h"
#include "platform/forms/menus.h"
#include "platform/forms/status_bar.h"
#include "platform/forms/string_table.h"
#include "platform/forms/toolbar.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace vesk::forms {
namespace {

TEST(MdiLayout, TilesStackOrSideBySideCoveringTheClientArea) {
    // The height of 601 does not divide by three: each tile gets 200 and the last takes the
    // remaining pixel, 201, so no strip stays uncovered.
    const Rect client{0, 0, 1000, 601};
    EXPECT_EQ(TileHorizontally(client, 3),
              (std::vector<Rect>{{0, 0, 1000, 200}, {0, 200, 1000, 200}, {0, 400, 1000, 201}}));
    // The area starts at 10,20, so the tiles must be offset too. Widths of 333, 333 and 334 end
    // exactly at 1010.
    EXPECT_EQ(TileVertically({10, 20, 1000, 600}, 3),
              (std::vector<Rect>{{10, 20, 333, 600}, {343, 20, 333, 600}, {676, 20, 334, 600}}));
    EXPECT_EQ(TileVertically(client, 1), (std::vector<Rect>{client}));
    EXPECT_TRUE(TileHorizontally(client, 0).empty());
    // Windows are three quarters of 400, so 300. The third, at 80, ends at 380 and fits; the
    // fourth would end at 120 + 300 = 420 and starts over.
    const std::vector<Rect> cascade = Cascade({0, 0, 400, 400}, 4, 40);
    ASSERT_EQ(cascade.size(), 4u);
    EXPECT_EQ(cascade[0], (Rect{0, 0, 300, 300}));
    EXPECT_EQ(cascade[2], (Rect{80, 80, 300, 300}));
    EXPECT_EQ(cascade[3], (Rect{0, 0, 300, 300})); // back to the corner
}

TEST(Toolbar, ButtonsCountFromOneAndTheHoverTestKeepsAStrictMargin) {
    Toolbar bar;
    bar.Add({.key = u"New", .tag = u"1"});
    bar.Add({.key = u"sep", .separator = true});
    bar.Add({.key = u"Open", .tag = u"2"});
    bar.Add({.key = u"Hidden", .visible = false});
    // Buttons are 360 wide and the separator 120, so "Open" begins at 360 + 120 = 480.
    bar.Layout(0, 0, 360, 120, 360);
    EXPECT_EQ(bar.Button(3).place, (Rect{480, 0, 360, 360}));
    EXPECT_EQ(bar.PositionOfKey(u"Open"), 3);
    // Keys are matched with their case, and 0 means not found, which is free because positions
    // count from one.
    EXPECT_EQ(bar.PositionOfKey(u"open"), 0);
    struct Case {
        int x, y, button;
    };
    // The margin is 10 and its edge does not count: on the first button x 11 and 349 hit, 10 and
    // 350 miss. "Open" spans 480 to 840, so 491 hits and 830 misses; 400 falls on the separator.
    const Case cases[] = {{11, 11, 1},   {10, 100, 0},  {349, 349, 1}, {350, 100, 0},
                          {400, 100, 0}, {491, 100, 3}, {830, 100, 0}, {600, 350, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(bar.HoverTest(c.x, c.y), c.button) << c.x << "," << c.y;
    std::vector<std::u16string> clicked;
    bar.buttonClick = [&](const ToolButton& b) { clicked.push_back(b.key); };
    // With the first button disabled, the second a separator and the fourth hidden, only "Open"
    // may report a click.
    bar.Button(1).enabled = false;
    for (int i = 1; i <= 4; ++i)
        bar.UserClick(i);
    EXPECT_EQ(clicked, (std::vector<std::u16string>{u"Open"}));
    EXPECT_THROW(bar.Button(5), FormsError);
}

TEST(StatusBar, PanelsCountFromOneAndRepaintOnChange) {
    StatusBar bar(
        {PanelStyle::Text, PanelStyle::Text, PanelStyle::Text, PanelStyle::Date, PanelStyle::Time});
    std::vector<int> repainted;
    bar.repaint = [&](int panel) { repainted.push_back(panel); };
    bar.SetText(1, u"Ready...");
    // Setting the same text again must not repaint, so panel 1 appears once in the list.
    bar.SetText(1, u"Ready...");
    // The tick fills the date and time panels, 4 and 5, and leaves the text panels alone.
    bar.Tick(0);
    EXPECT_EQ(repainted, (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(bar.Text(4).size(), 10u);
    EXPECT_EQ(bar.Text(5).size(), 5u);
    EXPECT_THROW(bar.SetText(0, u"x"), FormsError);
    EXPECT_THROW(bar.Text(6), FormsError);
}

TEST(Menus, CaptionsComeFromTheTableAndAMissingIdChangesNothing) {
    MenuBar menus;
    MenuItem& file = menus.Add(nullptr, u"mnuFile", u"2010", 2010);
    menus.Add(&file, u"mnuOpen", u"2011", 2011);
    menus.AddSeparator(&file);
    MenuItem& quit = menus.Add(&file, u"mnuQuit", u"Quit");
    EXPECT_EQ(menus.Find(u"MNUQUIT"), &quit);
    EXPECT_EQ(menus.Find(u"mnuNone"), nullptr);
    // Names are compared ignoring case, so "mnuquit" clashes with "mnuQuit".
    EXPECT_THROW(menus.Add(&file, u"mnuquit", u"again"), FormsError);

    // The table knows 2010 but not 2011. The first caption must remain "2010" after the exception,
    // so ids have to be checked before any caption is written.
    const StringTable partial = StringTable::Parse("2010\t&File\n");
    try {
        menus.ApplyCaptions(partial);
        FAIL();
    } catch (const FormsError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("2011"));
    }
    EXPECT_EQ(file.caption, u"2010");
    menus.ApplyCaptions(StringTable::Parse("2010\t&File\n2011\t&Open...\n"));
    EXPECT_EQ(menus.Find(u"mnuOpen")->caption, u"&Open...");
    // This item was added without an id and keeps its own caption.
    EXPECT_EQ(quit.caption, u"Quit");
}

TEST(Menus, ChoosingNeedsTheItemAndItsMenusEnabledAndVisible) {
    MenuBar menus;
    MenuItem& edit = menus.Add(nullptr, u"mnuEdit", u"Edit");
    MenuItem& cut = menus.Add(&edit, u"mnuCut", u"Cut");
    MenuItem& sep = menus.AddSeparator(&edit, u"mnuSep");
    std::vector<std::u16string> clicked;
    menus.click = [&](MenuItem& item) { clicked.push_back(item.name); };
    EXPECT_TRUE(menus.Choose(cut));
    // The item itself is still enabled; its disabled menu alone is enough to refuse the choice.
    edit.enabled = false;
    EXPECT_FALSE(menus.Choose(cut));
    edit.enabled = true;
    cut.visible = false;
    EXPECT_FALSE(menus.Choose(cut));
    EXPECT_FALSE(menus.Choose(sep));
    EXPECT_EQ(clicked, (std::vector<std::u16string>{u"mnuCut"}));
}

TEST(Help, F1ShowsTheInnermostContextAndPagesAreNamedByNumberOnly) {
    RecordingHelp help;
    MenuBar menus;
    MenuItem& tools = menus.Add(nullptr, u"mnuTools", u"Tools");
    tools.helpContext = 1300;
    MenuItem& item = menus.Add(&tools, u"mnuLayout", u"Layout");
    // The item has no context of its own yet, so its menu's 1300 is shown. Once it has 1302, that
    // one wins.
    EXPECT_TRUE(menus.Help(item));
    item.helpContext = 1302;
    EXPECT_TRUE(menus.Help(item));
    // Contexts are tried from the front and 0 means none: two zeros show nothing, while {0, 1270}
    // falls through to 1270.
    EXPECT_FALSE(ShowHelpFor({0, 0}));
    EXPECT_TRUE(ShowHelpFor({0, 1270}));
    EXPECT_EQ(help.shown, (std::vector<int>{1300, 1302, 1270}));

    const std::filesystem::path dir = vesk::testing::MakeTempDir("forms_help");
    std::ofstream(dir / "1270.html") << "<p>workspace</p>";
    std::vector<std::filesystem::path> opened;
    // The callback stands in for the desktop's viewer and records the pages it is asked to open.
    FolderHelp desktop(dir, [&](const std::filesystem::path& page) {
        opened.push_back(page);
        return true;
    });
    EXPECT_TRUE(desktop.ShowTopic(1270));
    // Topic 1271 has no page in the folder, and 0 and -1270 are refused as well. The list of
    // opened pages confirms that the callback ran for 1270 alone.
    EXPECT_FALSE(desktop.ShowTopic(1271));
    EXPECT_FALSE(desktop.ShowTopic(0));
    EXPECT_FALSE(desktop.ShowTopic(-1270));
    EXPECT_EQ(opened, (std::vector<std::filesystem::path>{dir / "1270.html"}));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::forms
