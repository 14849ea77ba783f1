// Filter entries on objects: the states written per graphic status, switching effects off and
// on, withdrawing them, and behaviour effects put in force and restored.
#include <gtest/gtest.h>

#include "filter_support.h"
#include "graph/graphic_status.h"
#include "store/object_state.h"

namespace vesk::testing {
namespace {

// Starts from one discrete integer property whose entry number 1 matches the value 3 and sets the
// line colour to 2. FilterEntries prints an object's filter records as "code:state ", where 1000
// is that line colour.
class FilterEffectTest : public FilterTest {
  protected:
    // A value as a list gives it; kept until the next one.
    const AttrListValue& Int(int i) {
        // Each call overwrites the one shared listed_, so two results cannot be used side by side.
        // The type says which member counts; the other may still hold an older value.
        listed_.type = AttrValueType::Int;
        listed_.i = i;
        return listed_;
    }
    const AttrListValue& Double(double d) {
        listed_.type = AttrValueType::Double;
        listed_.d = d;
        return listed_;
    }
    AttrListValue listed_{};
    void SetUp() override {
        // The base set-up has to run first, since the property made below is built with its
        // helpers.
        FilterTest::SetUp();
        property_ = Property(F_DISCRETE, kFilterInt);
        FilterValue three;
        three.i = 3;
        entry_ = AddDiscreteValue(property_, kFilterInt, 1, u"three", three);
        lineColour_ = AddFilterValueEffect(entry_, nullptr, FLineColor, u"", u"", &Int(2));
    }
    Record* property_ = nullptr;
    Record* entry_ = nullptr;
    Record* lineColour_ = nullptr;
};

// An object that is displayed, hidden or modified gets state 2, while a new, off-screen or
// refreshed one gets state 1. Of the six statuses just the displayed one changes, to modified.
TEST_F(FilterEffectTest, StatesFollowTheGraphicStatus) {
    struct Case {
        int status;
        const char* entries;
        int statusAfter;
    };
    const Case cases[] = {
        {kGraphicDisplayed, "1000:2 ", kGraphicModified},
        {kGraphicHidden, "1000:2 ", kGraphicHidden},
        {kGraphicModified, "1000:2 ", kGraphicModified},
        {kGraphicNew, "1000:1 ", kGraphicNew},
        {kGraphicHiddenOffScreen, "1000:1 ", kGraphicHiddenOffScreen},
        {kGraphicRefreshed, "1000:1 ", kGraphicRefreshed},
    };
    for (const Case& c : cases) {
        // The node is not joined to a group and has no value, so the explicit call below is the
        // one thing that writes a filter record on it.
        void* node = FCreateNode(0.0, 0.0, 0);
        Record* g = Master(node);
        // The status is set before the entry is applied because the state written depends on it.
        RecSetInt(g, A_OBJGRAPH_STATUT, c.status);
        ApplyFilterEntryToObject(entry_, Common(node), true);
        EXPECT_EQ(FilterEntries(g), c.entries) << c.status;
        EXPECT_EQ(GetGraphicStatus(g), c.statusAfter) << c.status;
        // Inactive (a disabled property) writes state 0 and leaves the graphic alone.
        void* off = FCreateNode(0.0, 0.0, 0);
        RecSetInt(Master(off), A_OBJGRAPH_STATUT, c.status);
        ApplyFilterEntryToObject(entry_, Common(off), false);
        EXPECT_EQ(FilterEntries(Master(off)), "1000:0 ") << c.status;
        EXPECT_EQ(GetGraphicStatus(Master(off)), c.status) << c.status;
    }
}

TEST_F(FilterEffectTest, FilterEntriesGoBehindOwnEntries) {
    // The value 3 matches entry_, so the line colour record 1000 is already on the node when its
    // own effect is set.
    void* node = NodeWith(property_, 3);
    EffectValue own;
    own.i = 7;
    SetObjectGraphicEffect(Common(node), FLineColor, kEffectInt, own);
    FilterValue four;
    four.i = 4;
    Record* other = AddDiscreteValue(property_, kFilterInt, 2, u"four", four);
    AddFilterValueEffect(other, nullptr, FLineWidth, u"", u"", &Double(2));
    // Applied directly although the node's value is 3, not 4; what matters here is where the
    // record is put.
    ApplyFilterEntryToObject(other, Common(node), true);
    Record* g = Master(node);
    Record* first = RecFirstMember(R_OBJGRAPH_EFFDIR, g);
    // An own effect has no owning filter effect, so a null owner shows that it still stands first.
    EXPECT_EQ(RecGetOwner(R_EFFVAR_EFFDIR, first), nullptr);
    // The later filter record, 1002, goes right behind the own effect and ahead of the earlier
    // 1000. The own line colour is not printed.
    EXPECT_EQ(FilterEntries(g), "1002:1 1000:1 ");
}

TEST_F(FilterEffectTest, DisablingThenEnablingRestoresTheStates) {
    Record* hidden = RecCreateLEGENDE();
    // A legend with state 0 makes its effect inactive, so its record 1001 is written with state 0
    // and stays at 0 through disabling and enabling.
    RecSetInt(hidden, A_LEGENDE_ETAT, 0);
    AddFilterValueEffect(entry_, hidden, FLineStyle, u"", u"", &Int(3));
    void* fresh = NodeWith(property_, 3);
    void* drawn = NodeWith(property_, 3, 10);
    // Set after the entry was applied, so the record still has state 1 and only the status differs
    // from the fresh node's.
    RecSetInt(Master(drawn), A_OBJGRAPH_STATUT, kGraphicDisplayed);
    const std::string freshBefore = FilterEntries(Master(fresh));
    EXPECT_EQ(freshBefore, "1000:1 1001:0 ");
    FDisableDiscreteFilter(property_, 1);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FilterEntries(Master(fresh)), "1000:0 1001:0 ");
    // On a displayed object the disabled record goes to state 3 instead of 0 and the object
    // becomes modified; enabling then gives 2, not the 1 it started with.
    EXPECT_EQ(FilterEntries(Master(drawn)), "1000:3 1001:0 ");
    EXPECT_EQ(GetGraphicStatus(Master(drawn)), kGraphicModified);
    FEnableDiscreteFilter(property_, 1);
    EXPECT_EQ(FilterEntries(Master(fresh)), freshBefore);
    EXPECT_EQ(FilterEntries(Master(drawn)), "1000:2 1001:0 ");
    // On a disabled property only the entry's state changes.
    RecSetInt(property_, A_VARAPP_ETAT, 0);
    // The property was switched off straight in its record, which touched no object, so unchanged
    // records here show that the call stopped at the entry.
    FDisableDiscreteFilter(property_, 1);
    EXPECT_EQ(RecGetInt(entry_, A_CODE_ETAT), 0);
    EXPECT_EQ(FilterEntries(Master(fresh)), freshBefore);
}

TEST_F(FilterEffectTest, WithdrawingFollowsTheGraphicStatus) {
    void* fresh = NodeWith(property_, 3);
    void* drawn = NodeWith(property_, 3, 10);
    RecSetInt(Master(drawn), A_OBJGRAPH_STATUT, kGraphicDisplayed);
    WithdrawFilterEntryFromObject(entry_, Common(fresh));
    WithdrawFilterEntryFromObject(entry_, Common(drawn));
    // Never drawn: nothing to erase, the record goes at once.
    EXPECT_EQ(FilterEntries(Master(fresh)), "");
    // A displayed object keeps the record in state 4 and becomes modified, so the change can still
    // be drawn.
    EXPECT_EQ(FilterEntries(Master(drawn)), "1000:4 ");
    EXPECT_EQ(GetGraphicStatus(Master(drawn)), kGraphicModified);
}

TEST_F(FilterEffectTest, BehaviourEffectsAreRestoredFromTheGroup) {
    // Both effects are added before the node is made, so giving the node its value puts them in
    // force together with the line colour.
    Record* hide = AddFilterValueEffect(entry_, nullptr, FVisibility, u"", u"", &Int(0));
    Record* fixed = AddFilterValueEffect(entry_, nullptr, FSelectability, u"", u"", &Int(0));
    void* node = NodeWith(property_, 3);
    Record* common = Common(node);
    EXPECT_EQ(RecGetInt(common, A_OBJAPP_VISIB), 0);
    EXPECT_EQ(IsSelectable(common), 0);
    // The third argument selects which entries are looked at: with 2 the filter's value 0 is
    // found, with 1 there is none and the answer is -1.
    EXPECT_EQ(GetAttributeEntryValue(common, FVisibility, 2), 0);
    EXPECT_EQ(GetAttributeEntryValue(common, FVisibility, 1), -1);
    // Deactivating takes one effect out of force at a time, here bringing both values back to 1.
    DeactivateFilterEffect(hide);
    DeactivateFilterEffect(fixed);
    EXPECT_EQ(RecGetInt(common, A_OBJAPP_VISIB), 1);
    EXPECT_EQ(IsSelectable(common), 1);
    // The entries stay; activating puts their values in force again.
    ActivateFilterEffect(hide);
    ActivateFilterEffect(fixed);
    EXPECT_EQ(RecGetInt(common, A_OBJAPP_VISIB), 0);
    EXPECT_EQ(IsSelectable(common), 0);
    // Withdrawing works on the whole entry, so one call undoes visibility and selectability
    // together and the lookup below finds nothing.
    WithdrawFilterEntryFromObject(entry_, common);
    EXPECT_EQ(RecGetInt(common, A_OBJAPP_VISIB), 1);
    EXPECT_EQ(IsSelectable(common), 1);
    EXPECT_EQ(GetAttributeEntryValue(common, FVisibility, 0), -1);
}

} // namespace
} // namespace vesk::testing
