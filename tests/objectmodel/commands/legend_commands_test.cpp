// The legend toggle and the legend entry commands on a view of a document.
#include "commands/legend_commands.h"
#include "view_fixture.h"

namespace vesk::objectmodel::commands {
namespace {

// Runs the legend toggle and legend entry commands on one view, whose document has a group of two
// nodes and a third node outside it. The commands find their target through the CVG_ context
// values, so SetUp fills in a valid set and each test changes a few of them. Effects are read back
// from the engine through Selected and Visibility, while announcements collect in calls_ in the
// order they were made.
class LegendTest : public testing::ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        CommandHooks hooks = Hooks();
        // Pump is the only known type, so naming any other in the context disables the entries.
        hooks.documents.graphicTypeExists = [](std::u16string_view t) { return t == u"Pump"; };
        hooks.workspace.onSelectionChange = [this](const DocumentRef& d, std::u16string_view v) {
            calls_.push_back(u"OnSelectionChange " + d.name + u" " + std::u16string(v));
        };
        SetCommandHooks(std::move(hooks));
        view_ = &OpenDocument(u"Plant", u"North");
        group_ = FCreateGroup(F_NODE_TYPE, FObjectName, u"Pumps", 0);
        // members_ keeps the order of creation, and the tests compare it directly with the
        // selection, so the order counts as well as the content.
        for (double x : {10.0, 20.0}) {
            void* node = FCreateNode(x, 10.0, 0);
            FInsertObjectInGroup(group_, node);
            members_.push_back(node);
        }
        // Belongs to no group. The tests select it beforehand to show that an entry replaces the
        // old selection instead of adding to it.
        other_ = FCreateNode(50, 50, 0);
        SetContext(u"CVG_NetName", u"Plant::#::North");
        SetContext(u"CVG_ViewName", view_->name);
        // The property name is left unset, which makes the entry stand for the group itself.
        SetContext(u"CVG_LegendTypeName", u"Pump");
        SetContext(u"CVG_LegendGroupName", u"Pumps");
    }
    // OwnedList holds the engine's list for the length of this call, and the pointers are copied
    // out before it goes.
    std::vector<void*> Selected() const {
        const OwnedList list(FGetSelectedObjects(view_->space, -1));
        return Elements(list.get());
    }
    // -1 stands for an attribute that was never set, as distinct from 0, which means hidden.
    int Visibility() const {
        FEventParameter v{};
        return FGetGroupAttribute(group_, FVisibility, &v) && v.kind != F_EVENT_NONE ? v.integer
                                                                                     : -1;
    }

    const testing::ShownView* view_ = nullptr;
    void* group_ = nullptr;
    void* other_ = nullptr;
    std::vector<void*> members_;
};

TEST_F(LegendTest, LegendCommandShowsThenHidesTheLegendOfTheCurrentView) {
    LegendCommand legend;
    EXPECT_TRUE(legend.IsEnabled());
    EXPECT_FALSE(legend.IsChecked());
    legend.Execute();
    EXPECT_TRUE(FIsLegendVisible(view_->space));
    EXPECT_TRUE(legend.IsChecked());
    legend.Execute();
    EXPECT_FALSE(FIsLegendVisible(view_->space));
    // Each toggle asks for one toolbar refresh, whether it shows or hides the legend.
    EXPECT_EQ(calls_, (std::vector<std::u16string>{u"OnRefreshToolbar", u"OnRefreshToolbar"}));

    // Without a view the command must neither toggle nor refresh, so the count of calls stays at
    // two.
    SetContext(u"CVG_ViewName", u"");
    EXPECT_FALSE(legend.IsEnabled());
    legend.Execute();
    EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(LegendTest, VisibilityEntryTogglesTheGroupEffect) {
    LegendEntryCommand entry;
    // The short form is accepted in capitals, and the command text gives back the full name.
    entry.Initialize(u"VISIBILITY");
    EXPECT_EQ(entry.GetCommandText(), u"CVGCommandOnLegendEntry#cvGraphicTypeVisibility");
    EXPECT_TRUE(entry.IsEnabled());
    EXPECT_TRUE(entry.IsChecked()); // unset counts as shown
    entry.Execute();
    // Since an unset attribute counts as shown, the first run writes 0 and the second writes 1.
    EXPECT_EQ(Visibility(), 0);
    EXPECT_FALSE(entry.IsChecked());
    entry.Execute();
    EXPECT_EQ(Visibility(), 1);

    // A property entry is no group entry: the effects do not apply to it.
    SetContext(u"CVG_LegendPropName", u"Pressure");
    EXPECT_FALSE(entry.IsEnabled());
    entry.Execute();
    EXPECT_EQ(Visibility(), 1);
}

TEST_F(LegendTest, SelectEntrySelectsTheGroupMembersOnly) {
    FSelectObject(other_, nullptr);
    LegendEntryCommand entry;
    // Text that names no group effect falls back to selecting, and is written back as cvSelect.
    entry.Initialize(u"anything else selects");
    EXPECT_EQ(entry.GetCommandText(), u"CVGCommandOnLegendEntry#cvSelect");
    EXPECT_FALSE(entry.IsChecked());
    entry.Execute();
    EXPECT_EQ(Selected(), members_);
    EXPECT_EQ(calls_.back(), u"OnSelectionChange North " + view_->name);

    // A group made unselectable selects nothing, and nothing is announced.
    calls_.clear();
    FUnselectAll(nullptr);
    // The selection is empty before and after this run, so there is no change to announce.
    FSetGroupAttribute(group_, FSelectability, 0);
    entry.Execute();
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(calls_.empty());
}

TEST_F(LegendTest, SelectEntryOfAFilterSelectsTheObjectsOfThatFilter) {
    // Two filters are defined, low for the value 1 and high for 5, and each member gets one of
    // these values.
    void* pressure = FCreateProperty(group_, F_DISCRETE, 1, FObjectName, u"Pressure",
                                     FDiscreteFilter, u"low", 1, FDiscreteFilter, u"high", 5, 0);
    ASSERT_NE(pressure, nullptr);
    FSetPropertyValue(pressure, members_[0], 1);
    FSetPropertyValue(pressure, members_[1], 5);
    LegendEntryCommand entry;
    entry.Initialize(u"cvSelect");
    SetContext(u"CVG_LegendPropName", u"PRESSURE"); // names compare ignoring case
    // Filters are named by their position, counted from one. "2" is therefore high, which matches
    // the value 5 and selects only members_[1].
    SetContext(u"CVG_LegendPropFilterName", u"2");
    FSelectObject(other_, nullptr);
    entry.Execute();
    EXPECT_EQ(Selected(), std::vector<void*>{members_[1]});

    // A property without a filter selects nothing more than the unselection.
    SetContext(u"CVG_LegendPropFilterName", u"");
    entry.Execute();
    EXPECT_TRUE(Selected().empty());
    // A property the group does not have stops before anything is announced.
    calls_.clear();
    // The group has no property called Flow. The earlier case still dropped the selection, but
    // this one returns before OnSelectionChange.
    SetContext(u"CVG_LegendPropName", u"Flow");
    SetContext(u"CVG_LegendPropFilterName", u"1");
    entry.Execute();
    EXPECT_TRUE(calls_.empty());
}

TEST_F(LegendTest, EntriesNeedAKnownTypeAndGroup) {
    LegendEntryCommand entry;
    entry.Initialize(u"cvGraphicTypeMobility");
    SetContext(u"CVG_LegendTypeName", u"Valve");
    EXPECT_FALSE(entry.IsEnabled());
    SetContext(u"CVG_LegendTypeName", u"Pump");
    // The type is valid again and only the group is missing, so each half of the condition is
    // tested alone.
    SetContext(u"CVG_LegendGroupName", u"Valves");
    EXPECT_FALSE(entry.IsEnabled());
    // Running a disabled entry only has to return without harm, since Execute can be called
    // whatever IsEnabled says.
    entry.Execute();
    SetContext(u"CVG_LegendGroupName", u"Pumps");
    EXPECT_TRUE(entry.IsEnabled());
    Session::GetInstance().CloseSession();
    EXPECT_FALSE(entry.IsEnabled());
}

} // namespace
} // namespace vesk::objectmodel::commands
