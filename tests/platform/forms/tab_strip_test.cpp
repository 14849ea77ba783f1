/*
 * Checks a strip of keyed tabs counted from 1, where a selected index of 0 stands for no tab. Add
 * takes a position, with 0 for the end, and the selection follows its tab as others come and go
 * around it. Click is raised by Select and UserSelect, and not by Add, Remove or Clear.
 */
#include "platform/forms/forms_error.h"
#include "platform/forms/tab_strip.h"

#include <gtest/gtest.h>

namespace vesk::forms {
namespace {

TEST(TabStrip, SelectingRaisesClickOnceEvenWhenAlreadySelected) {
    TabStrip tabs;
    int clicks = 0;
    tabs.click = [&] { ++clicks; };
    tabs.Add(0, u"General", u"General");
    tabs.Add(0, u"All", u"All");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(tabs.SelectedIndex(), 0);
    EXPECT_EQ(tabs.SelectedKey(), u"");
    tabs.Select(2);
    EXPECT_EQ(clicks, 1);
    tabs.Select(2);
    EXPECT_EQ(clicks, 2);
    tabs.UserSelect(1);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(tabs.SelectedKey(), u"General");
    tabs.Clear();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(tabs.SelectedIndex(), 0);
}

TEST(TabStrip, IndexesFromOneAndKeysAreExact) {
    TabStrip tabs;
    EXPECT_THROW(tabs.Select(1), FormsError);
    tabs.Add(1, u"Synthesis", u"Synthesis");
    // Goes in front, so Synthesis moves from 1 to 2 and is the tab that Select(2) takes.
    tabs.Add(1, u"SubSymbols", u"SubSymbols");
    tabs.Select(2);
    // Inserting before the selected tab keeps the same tab selected.
    tabs.Add(1, u"Text", u"Text");
    EXPECT_EQ(tabs.SelectedIndex(), 3);
    EXPECT_EQ(tabs.SelectedKey(), u"Synthesis");
    EXPECT_EQ(tabs.Item(1).caption, u"Text");
    EXPECT_EQ(tabs.IndexOfKey(u"SubSymbols"), 2);
    for (const char16_t* key : {u"synthesis", u"Synthesis ", u""}) {
        try {
            tabs.IndexOfKey(key);
            FAIL();
        } catch (const FormsError& e) {
            EXPECT_EQ(e.Code(), FormsErrorCode::NotFound);
        }
    }
    EXPECT_THROW(tabs.Add(1, u"Text", u"again"), FormsError);
    // The strip holds three tabs, so 5 would leave a gap at 4.
    EXPECT_THROW(tabs.Add(5, u"Far", u"Far"), FormsError);
    EXPECT_THROW(tabs.Item(0), FormsError);
    EXPECT_THROW(tabs.Select(4), FormsError);
    // A refused Select leaves the selection where it was, still on Synthesis.
    EXPECT_EQ(tabs.SelectedIndex(), 3);
}

// Removing a tab before the selected one keeps that tab selected; removing the selected one
// leaves none selected; nothing raises Click.
TEST(TabStrip, RemovingKeepsOrDropsTheSelection) {
    TabStrip tabs;
    int clicks = 0;
    for (const char16_t* key : {u"General", u"Command", u"CurrentCommand"})
        tabs.Add(0, key, key);
    tabs.Select(3);
    // Set after Select(3), so the counter sees the removals alone.
    tabs.click = [&] { ++clicks; };
    tabs.Remove(1);
    EXPECT_EQ(tabs.SelectedKey(), u"CurrentCommand");
    // CurrentCommand moved from 3 to 2 when General went, so this removes the selected tab and
    // leaves Command.
    tabs.Remove(2);
    EXPECT_EQ(tabs.SelectedIndex(), 0);
    EXPECT_EQ(tabs.Count(), 1);
    EXPECT_THROW(tabs.Remove(2), FormsError);
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace vesk::forms
