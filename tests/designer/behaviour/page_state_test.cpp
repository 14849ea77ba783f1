/*
 * Walks PageState down from a behaviour's command to the commands nested in it, edits one on its
 * own level and checks the text that results for the whole behaviour. Opened makes the descent by
 * choosing and opening level after level, and EditAt passes one level's rows through Decode and
 * Encode before Compose folds the result into the texts above it. Compose runs on const states
 * here, so an edit takes effect once its text is given to Reload. The later tests pin when levels
 * close or refuse to open.
 */
#include "designer/pages/behaviour/page_state.h"
#include "designer/pages/behaviour/parameter_layouts.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

namespace vesk::designer::behaviour {
namespace {

using testing::A;

// Opens the path of indexes from the behaviour's command down.
PageState Opened(TextView name, TextView parameter, std::initializer_list<int> path) {
    PageState state;
    state.Load(name, parameter);
    int level = 0;
    for (int index : path) {
        state.Choose(level, index);
        // An ASSERT cannot be used in a function that returns a value, so a level that fails to
        // open is reported here and the loop goes on.
        EXPECT_TRUE(state.Open(level)) << "level " << level;
        ++level;
    }
    return state;
}

// An edit on a nested level, composed through the level's own rows as the tab shows them.
Text EditAt(const PageState& state, int level, TextView label, TextView value) {
    const LevelState& shown = state.At(level);
    // The depth is used directly as the enumerator, so the Level values must stay numbered in
    // depth order.
    const Level tab = static_cast<Level>(level);
    std::vector<Row> rows = Decode(tab, shown.name, shown.parameter).rows;
    for (Row& row : rows)
        if (row.label == label) row.value = value;
    return state.Compose(level, {shown.name, Encode(tab, shown.name, shown.parameter, rows), {}});
}

// Edits one and two levels down give the whole behaviour's text with every item around the
// edited one kept.
TEST(PageState, NestedEditsKeepTheItemsAround) {
    const struct {
        const char16_t* name;
        const char16_t* stored;
        // In a list the index counts items from 1, not rows: 2 picks "Turn" in the menu although
        // each item takes two rows there. CVGCommandOnAllViews opens its single command at 0.
        std::initializer_list<int> path;
        const char16_t* label;
        const char16_t* value;
        const char* composed;
    } cases[] = {
        {u"CVGCommandContainer",
         u"CVGCommandRotate#90&&CVGCommandOnAllViews#CVGCommandRotate#45&&CVGCommandFitAll",
         {2},
         u"Command Name",
         u"CVGCommandSymmetry",
         "CVGCommandRotate#90&&CVGCommandOnAllViews#CVGCommandSymmetry&&CVGCommandFitAll"},
        {u"CVGCommandContainer",
         u"CVGCommandRotate#90&&CVGCommandOnAllViews#CVGCommandRotate#45&&CVGCommandFitAll",
         {2, 0},
         u"Parameter",
         u"30",
         "CVGCommandRotate#90&&CVGCommandOnAllViews#CVGCommandRotate#30&&CVGCommandFitAll"},
        {u"CVGCommandOnAllViews",
         u"CVGCommandContainer#CVGCommandFitAll&&CVGCommandRotate#45",
         {0, 2},
         u"Parameter",
         u"60",
         "CVGCommandContainer#CVGCommandFitAll&&CVGCommandRotate#60"},
        {u"CVGCommandOnAllViews",
         u"CVGCommandContainer#CVGCommandFitAll&&CVGCommandRotate#45",
         {0},
         u"Command2",
         u"CVGCommandRepaint",
         "CVGCommandContainer#CVGCommandFitAll&&CVGCommandRepaint"},
        {u"CVGCommandPopupMenu",
         u"Fit#CVGCommandFitAll&&Turn#CVGCommandOnAllViews#CVGCommandRotate#45",
         {2, 0},
         u"Parameter",
         u"90",
         "Fit#CVGCommandFitAll&&Turn#CVGCommandOnAllViews#CVGCommandRotate#90"},
        {u"CVGCommandPopupMenu",
         u"Fit#CVGCommandFitAll&&Run#CVGCommandExecuteProcedure#Tools::Go#a",
         {2},
         u"Argument1",
         u"b",
         "Fit#CVGCommandFitAll&&Run#CVGCommandExecuteProcedure#Tools::Go#b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(A(c.stored));
        const PageState state = Opened(c.name, c.stored, c.path);
        // Level 0 is there from Load and each index opens one more, so the path's length is the
        // deepest level.
        const int level = static_cast<int>(c.path.size());
        const Text composed = EditAt(state, level, c.label, c.value);
        EXPECT_EQ(A(composed), c.composed);
        // Composing changes nothing until the text is taken.
        EXPECT_EQ(A(state.At(0).parameter), A(c.stored));
        PageState taken = state;
        taken.Reload(composed);
        EXPECT_EQ(taken.Depth(), level);
    }
}

TEST(PageState, ReloadKeepsChosenItemsWhileTheyExist) {
    PageState state = Opened(u"CVGCommandContainer", u"CVGCommandFitAll&&CVGCommandRotate#90", {2});
    // The opened level holds what follows the nested command's name: "90" out of
    // "CVGCommandRotate#90".
    EXPECT_EQ(A(state.At(1).parameter), "90");
    state.Reload(u"CVGCommandFitAll&&CVGCommandRotate#45");
    EXPECT_EQ(state.Depth(), 1);
    EXPECT_EQ(A(state.At(1).parameter), "45");
    // The chosen second item is gone from this text, so its level closes while level 0 shows the
    // one command left.
    state.Reload(u"CVGCommandFitAll");
    EXPECT_EQ(state.Depth(), 0);
    EXPECT_EQ(state.At(0).commandList.size(), 1u);
}

TEST(PageState, NothingToOpenLeavesTheLevelClosed) {
    PageState state;
    state.Load(u"CVGCommandContainer", u"CVGCommandFitAll");
    // Index 3 lies past the only item; Choose takes it and Open is what refuses.
    state.Choose(0, 3);
    EXPECT_FALSE(state.Open(0));
    EXPECT_EQ(state.Depth(), 0);
    state.Load(u"CVGCommandOnAllViews", u"");
    EXPECT_FALSE(state.Open(0));
    state.Load(u"CVGCommandRotate", u"90");
    EXPECT_FALSE(state.Open(0));
}

// A list of several items inside a Container would split into the Container's items: refused.
TEST(PageState, AListInsideAListHoldsOneCommand) {
    const PageState state = Opened(u"CVGCommandContainer",
                                   u"CVGCommandFitAll&&CVGCommandOnAllViews#CVGCommandFitAll", {2});
    // Joined, the text would end in "CVGCommandContainer#A&&B" and the outer Container would read
    // three items instead of two.
    EXPECT_THROW(state.Compose(1, {u"CVGCommandOnAllViews", u"CVGCommandContainer#A&&B", {}}),
                 NestingError);
    // With one item there is no "&&" to add, so the outer list still splits into two.
    EXPECT_EQ(A(state.Compose(1, {u"CVGCommandOnAllViews", u"CVGCommandContainer#A", {}})),
              "CVGCommandFitAll&&CVGCommandOnAllViews#CVGCommandContainer#A");
}

} // namespace
} // namespace vesk::designer::behaviour
