// The enabled, checked and pressed state of every menu item and toolbar button in the four
// situations the designer meets: no workspace, a workspace without a session, an open session,
// and view windows open or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "designer/shell/command_states.h"
#include "platform/text/utf.h"
#include "test_text.h"

namespace vesk::designer::shell {
namespace {

using testing::U8;

// The wrapper's answers: everything enabled except "off", checked only for "on".
struct World {
    // By default there is a workspace, no session and no view window, with each command enabled
    // and none checked. A test changes just the fields its situation needs.
    bool workspace = true;
    // An answer has three values: true, false, and empty for a question that could not be
    // answered.
    Answer session = false;
    int views = 0;
    std::set<std::u16string> off, on, failing;
    // Records the enabled questions only, in the order they came; the checked questions leave no
    // trace here.
    std::vector<std::u16string> asked;

    // The functions hold a pointer to this World, so it must outlive the inputs, and they see
    // later changes to its sets. The workspace flag and the number of views are copied at the
    // call.
    StateInputs Inputs() {
        StateInputs in;
        in.workspace = workspace;
        in.sessionOpen = [this] { return session; };
        in.enabled = [this](std::u16string_view c) -> Answer {
            // Recorded before the failing check, so a question that fails still counts as asked.
            asked.emplace_back(c);
            if (failing.contains(std::u16string(c))) return std::nullopt;
            return !off.contains(std::u16string(c));
        };
        in.checked = [this](std::u16string_view c) -> Answer {
            if (failing.contains(std::u16string(c))) return std::nullopt;
            return on.contains(std::u16string(c));
        };
        // A new workspace can be had at any time; the other workspace commands follow the session,
        // and a session that cannot be asked counts as closed.
        in.workspaceCommandEnabled = [this](std::u16string_view c) -> Answer {
            if (c == u"WorkspaceNew") return true;
            return session.value_or(false);
        };
        in.viewWindows = views;
        return in;
    }
};

// Every state a refresh left, as "E" (enabled) / "-" and "C" (checked or pressed) / "-".
std::map<std::string, std::string> Refresh(Frame& frame, World& world) {
    // Works in two steps, first computing the states from the toolbars and the answers, then
    // writing them into the frame. The map below is read back from the frame, so it also shows the
    // states that were left alone.
    ApplyCommandStates(ComputeCommandStates(frame.standard, frame.select, world.Inputs()), frame);
    std::map<std::string, std::string> out;
    for (const forms::MenuItem* item : frame.menus.Items())
        if (!item->separator && item->parent != nullptr)
            out[U8(item->name)] =
                std::string(item->enabled ? "E" : "-") + (item->checked ? "C" : "-");
    for (ToolbarId id : {ToolbarId::Standard, ToolbarId::Select})
        for (int i = 1; i <= frame.Bar(id).Count(); ++i) {
            const forms::ToolButton& b = frame.Bar(id).Button(i);
            // Buttons without a key cannot be named in the map and are left out. The prefix
            // "button " on the others keeps them apart from the menu items.
            if (b.key.empty()) continue;
            out["button " + U8(b.key)] =
                std::string(b.enabled ? "E" : "-") + (b.value != 0 ? "C" : "-");
        }
    return out;
}

// Marks every state "x" so that the ones a refresh leaves alone show.
void Scramble(Frame& frame) {
    // A frame marked this way reads "EC" throughout, so a "C" that survives a refresh in a world
    // that checks nothing was not touched.
    for (forms::MenuItem* item : frame.menus.Items()) {
        item->enabled = true;
        item->checked = true;
    }
    for (ToolbarId id : {ToolbarId::Standard, ToolbarId::Select})
        for (int i = 1; i <= frame.Bar(id).Count(); ++i) {
            frame.Bar(id).Button(i).enabled = true;
            frame.Bar(id).Button(i).value = 1;
        }
}

TEST(CommandStates, WithoutAWorkspaceOnlyOpeningASessionIsOffered) {
    Frame frame;
    Scramble(frame);
    World world;
    world.workspace = false;
    const auto s = Refresh(frame, world);
    // Goes over the whole map, so an item added later falls under one of the rules here. The order
    // of the branches matters: the single names and the prefixes come before the last case, which
    // takes the rest.
    for (const auto& [name, state] : s) {
        if (name == "mnuStandardOpenSession")
            EXPECT_EQ(state, "E-") << name;
        else if (name.starts_with("mnuStandardFile"))
            EXPECT_EQ(state, "EC") << name; // enabled as Open Session, checked state untouched
        else if (name == "button OpenSession")
            EXPECT_EQ(state, "EC") << name; // its pressed state is never touched
        else if (name.starts_with("button "))
            EXPECT_EQ(state[0], '-') << name; // disabled, pressed state untouched
        else if (name.starts_with("mnuWorkspace"))
            EXPECT_EQ(state, "-C") << name; // disabled, checked state untouched
        else if (name == "mnuStandardQuit")
            EXPECT_EQ(state, "EC") << name; // never touched
        else
            EXPECT_EQ(state, "--") << name;
    }
    // With no workspace there is nothing to ask, so the wrapper must not be called.
    EXPECT_TRUE(world.asked.empty());
}

TEST(CommandStates, AWorkspaceWithoutASessionFollowsTheWrapper) {
    Frame frame;
    Scramble(frame);
    World world;
    // The Close Session item and its button part ways below: the item is disabled because no
    // session is open, while the button follows the wrapper, which does not list the command as
    // off, and stays enabled.
    world.off = {u"CVGCommandPrint", u"CVGCommandSaveSession"};
    world.on = {u"CVGCommandSetSelectMode", u"CVGCommandOpenSession"};
    const auto s = Refresh(frame, world);
    // A "C" next to a "-" is the mark left by Scramble, as for the workspace items. The tiling
    // item shows "--" because its check is cleared, whereas its button keeps its pressed state.
    const std::map<std::string, std::string> expected = {
        {"mnuStandardOpenSession", "EC"},
        {"mnuStandardSaveSession", "--"},
        {"mnuStandardCloseSession", "--"},
        {"mnuStandardPrint", "--"},
        {"mnuStandardFile1", "EC"},
        {"mnuWorkspaceNew", "EC"},
        {"mnuWorkspaceEdit", "-C"},
        {"mnuWorkspaceSave", "-C"},
        {"mnuSelectSetSelectMode", "EC"},
        {"mnuToolsAlgoFindLoops", "E-"},
        {"mnuDocumentTileCascade", "--"},
        {"button OpenSession", "EC"},
        {"button SaveSession", "--"},
        {"button CloseSession", "E-"},
        {"button Print", "--"},
        {"button WorkspaceNew", "EC"},
        {"button WorkspaceEdit", "-C"},
        {"button WorkspaceSeparator1", "E-"},
        {"button cvTileVertically", "-C"},
        {"button SetSelectMode", "EC"},
        {"button SetMoveLabelMode", "E-"},
        {"button AlgoDialogParameters", "E-"},
    };
    for (const auto& [name, state] : expected)
        EXPECT_EQ(s.at(name), state) << name;
}

// The frame is not scrambled here, because just the enabled half of each state is compared.
TEST(CommandStates, AnOpenSessionClosesTheWaysToOpenAnother) {
    Frame frame;
    World world;
    world.session = true;
    const auto s = Refresh(frame, world);
    for (const char* name :
         {"mnuStandardOpenSession", "mnuStandardFile1", "mnuStandardFile4", "button OpenSession"})
        EXPECT_EQ(s.at(name)[0], '-') << name;
    for (const char* name : {"mnuStandardSaveSession", "mnuStandardCloseSession",
                             "mnuWorkspaceEdit", "mnuWorkspaceSave", "button WorkspaceSave"})
        EXPECT_EQ(s.at(name)[0], 'E') << name;
}

TEST(CommandStates, TilingFollowsTheViewWindowsAndIsNeverChecked) {
    Frame frame;
    World world;
    world.session = true;
    // The wrapper claims the cascade command is checked, which must have no effect: the expected
    // state ends in "-" even with windows open.
    world.on = {u"CVGCommandTileWindows#cvTileCascade"};
    // One frame serves the three rounds, so going from 0 to 1 view also shows that a disabled item
    // is enabled again.
    for (int views : {0, 1, 3}) {
        world.views = views;
        const auto s = Refresh(frame, world);
        const std::string expected = views > 0 ? "E-" : "--";
        for (const char* name :
             {"mnuDocumentTileCascade", "mnuDocumentTileHorizontally", "mnuDocumentTileVertically"})
            EXPECT_EQ(s.at(name), expected) << name << " with " << views;
        // Just the enabled half is compared for the buttons; their pressed state is not part of
        // this rule.
        for (const char* name :
             {"button cvTileCascade", "button cvTileHorizontally", "button cvTileVertically"})
            EXPECT_EQ(s.at(name)[0], expected[0]) << name << " with " << views;
    }
}

TEST(CommandStates, AFailingQuestionLeavesItsStateAndTheRestGoesOn) {
    Frame frame;
    Scramble(frame);
    World world;
    // Copy keeps its scrambled "EC" in menu and toolbar, since neither of its questions gets an
    // answer. Fit, which is off, still turns to "--", so one failure does not stop the rest.
    world.failing = {u"CVGCommandCopy", u""};
    world.off = {u"CVGCommandFit"};
    world.session = std::nullopt; // the session cannot be asked either
    const auto s = Refresh(frame, world);
    EXPECT_EQ(s.at("mnuStandardCopy"), "EC");
    EXPECT_EQ(s.at("button Copy"), "EC");
    EXPECT_EQ(s.at("button WorkspaceSeparator2"), "EC");
    EXPECT_EQ(s.at("mnuStandardFit"), "--");
    EXPECT_EQ(s.at("button Fit"), "--");
    // Open Session kept its state, and the recent entries copy it.
    EXPECT_EQ(s.at("mnuStandardOpenSession"), "E-");
    // Only the enabled half is copied to a recent entry, so its scrambled check mark remains.
    EXPECT_EQ(s.at("mnuStandardFile2"), "EC");
    EXPECT_EQ(s.at("mnuStandardSaveSession"), "E-");
}

TEST(CommandStates, TheWrapperIsAskedInRefreshOrder) {
    Frame frame;
    World world;
    // The states are of no interest here; the refresh is run for the order it leaves in
    // world.asked.
    Refresh(frame, world);
    ASSERT_FALSE(world.asked.empty());
    // Standard toolbar first (its first command button is Save Session), then the selection
    // toolbar, then the menus.
    EXPECT_EQ(U8(world.asked.front()), "CVGCommandSaveSession");
    const auto select =
        std::find(world.asked.begin(), world.asked.end(), u"CVGCommandSetSelectMode");
    // The search starts at the selection toolbar's command because Print may already have been
    // asked for by the standard toolbar. Had the first search found nothing, this one would end at
    // once and both checks would fail.
    const auto fileMenuPrint = std::find(select, world.asked.end(), u"CVGCommandPrint");
    EXPECT_NE(select, world.asked.end());
    EXPECT_NE(fileMenuPrint, world.asked.end());
    EXPECT_EQ(U8(world.asked.back()), "AlgoDialogParameters");
}

} // namespace
} // namespace vesk::designer::shell
