// Legend records: switching the current legend, the errors of the exports, attributes and
// deleting a legend with its effects.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "attributes/legends/legends.h"
#include "attributes_support.h"

namespace vesk::testing {
namespace {

// The fixture gives one node the value 1 of a discrete property whose entry 1 carries a line
// colour effect for each of two legends, so the current legend alone decides which of the two
// looks is on. A bounded property adds a fill colour effect for red_ only. The tests read the
// result from the records of the node's graphic through States.
class LegendTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        group_ = FCreateGroup(F_NODE_TYPE, 0);
        property_ = FCreateProperty(group_, F_DISCRETE, 1, FDiscreteFilter, u"one", 1,
                                    FDiscreteFilter, u"two", 2, 0);
        red_ = FCreateLegend(FObjectName, u"red", FObjectNumber, 7, 0);
        blue_ = FCreateLegend(FObjectName, u"blue", 0);
        // Both effects go on entry 1, the one the node's value selects. Entry 2 gets none.
        FSetDiscreteFilterAttribute(property_, 1, FLegendGraphicEffect, red_, FLineColor, 2, 0);
        FSetDiscreteFilterAttribute(property_, 1, FLegendGraphicEffect, blue_, FLineColor, 4, 0);
        node_ = FCreateNode(0.0, 0.0, 0);
        FInsertObjectInGroup(group_, node_);
        FSetPropertyValue(property_, node_, 1);
        // A range's effect switches with its legend as a value's does.
        void* load = FCreateProperty(group_, F_BOUNDED, 2, FBoundedFilter, u"any", 0.0, 10.0, 0);
        // The value 1.0 set below lies in the range 0.0 to 10.0, so this effect applies to the
        // node. blue_ gets no fill colour, which is why States(FFillColor) shows "-" on its side.
        FSetBoundedFilterAttribute(load, 1, FLegendGraphicEffect, red_, FFillColor, 5, 0);
        FSetPropertyValue(load, node_, 1.0);
        ASSERT_EQ(FErrorCode, 0);
    }
    // The state of the node's line colour entry of each legend in the default space, as
    // "red:blue"; 0 is not shown, "-" none.
    std::string States(int code = FLineColor) {
        // A dash survives only when the graphic has no entry of this code for that legend, which
        // keeps a missing effect apart from one that is merely off.
        std::string red = "-", blue = "-";
        Record* g = FindObjectGraphic(Common(node_), GetDefaultSpace());
        ForEachMember(R_OBJGRAPH_EFFDIR, g, [&](Record* e) {
            Record* effect = RecGetOwner(R_EFFVAR_EFFDIR, e);
            // Entries owned by no filter effect are passed over, since no legend could be found
            // for them.
            if (effect == nullptr || RecGetInt(e, A_EFFDIR_TYPEEFF) != code) return;
            const std::string state = RecGetInt(e, A_EFFDIR_ETAT) == 0 ? "off" : "on";
            Record* legend = RecGetOwner(R_LEGENDE_EFFVAR, effect);
            (legend == red_ ? red : blue) = state;
        });
        return red + ":" + blue;
    }
    // Reads the state held in the legend record itself, so a test can check that it agrees with
    // FGetCurrentLegend.
    static int Etat(void* legend) { return RecGetInt(R(legend), A_LEGENDE_ETAT); }

    void* group_ = nullptr;
    void* property_ = nullptr;
    void* red_ = nullptr;
    void* blue_ = nullptr;
    void* node_ = nullptr;
};

// Each step starts from the legend the previous one left, so the order matters: none to red_, red_
// to blue_, blue_ to none, none to blue_. Every step checks the current legend, the effects on the
// graphic and the state in both legend records.
TEST_F(LegendTest, SwitchingWithdrawsOneLookAndPutsOnTheOther) {
    EXPECT_EQ(FGetCurrentLegend(), nullptr);
    EXPECT_EQ(States(), "off:off");
    struct Step {
        void* legend;
        const char* states;
    };
    for (const Step& s : {Step{red_, "on:off"}, Step{blue_, "off:on"}, Step{nullptr, "off:off"},
                          Step{blue_, "off:on"}}) {
        FSetCurrentLegend(s.legend);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(FGetCurrentLegend(), s.legend);
        EXPECT_EQ(States(), s.states);
        EXPECT_EQ(States(FFillColor), s.legend == red_ ? "on:-" : "off:-");
        EXPECT_EQ(Etat(red_), s.legend == red_ ? 1 : 0);
        EXPECT_EQ(Etat(blue_), s.legend == blue_ ? 1 : 0);
    }
    // The value is untouched by switching.
    FEventParameter v{};
    EXPECT_EQ(FGetPropertyValue(node_, property_, &v), 1);
    EXPECT_EQ(v.integer, 1);
}

// The second call sets FERR_LEGEND_ACTIVE but must not act as a toggle: red_ stays current and its
// effect stays on.
TEST_F(LegendTest, TheCurrentLegendAgainIsRefused) {
    FSetCurrentLegend(red_);
    FSetCurrentLegend(red_);
    EXPECT_EQ(FErrorCode, FERR_LEGEND_ACTIVE);
    EXPECT_EQ(FGetCurrentLegend(), red_);
    EXPECT_EQ(States(), "on:off");
    EXPECT_EQ(Etat(red_), 1);
}

// Runs the same sequence for two ways of disabling: the whole property, then filter entry 1 alone.
// While disabled, a legend can still be made current, but neither effect may show.
TEST_F(LegendTest, EffectsOfDisabledEntriesOrPropertiesStayOff) {
    const std::function<void(bool)> disable[] = {
        [&](bool off) { off ? FDisableProperty(property_) : FEnableProperty(property_); },
        [&](bool off) { FSetDiscreteFilterAttribute(property_, 1, 1165, off ? 0 : 1, 0); },
    };
    for (const auto& set : disable) {
        set(true);
        ASSERT_EQ(FErrorCode, 0);
        FSetCurrentLegend(red_);
        EXPECT_EQ(States(), "off:off");
        FSetCurrentLegend(blue_);
        EXPECT_EQ(States(), "off:off");
        // Enabled again, the current legend's look comes on.
        set(false);
        // blue_ was made current last while the effects were held off, so enabling brings on its
        // look and not that of red_.
        EXPECT_EQ(States(), "off:on");
        // Leaves no legend current, so the second way of disabling starts from the same state as
        // the first.
        FSetCurrentLegend(nullptr);
    }
}

// One v serves all the reads, and its kind tells which member holds the result: 1 for integer, 3
// for text. Notes that were not set when the legend was created read back as an empty text of kind
// 3, not as a failure.
TEST_F(LegendTest, AttributesReadBackAndEmptyTextsAreEmpty) {
    FEventParameter v{};
    EXPECT_EQ(FGetLegendAttribute(red_, FObjectNumber, &v), 1);
    EXPECT_EQ(v.kind, 1);
    EXPECT_EQ(v.integer, 7);
    EXPECT_EQ(FGetLegendAttribute(red_, FObjectName, &v), 1);
    EXPECT_EQ(v.kind, 3);
    EXPECT_EQ(std::u16string(v.text), u"red");
    EXPECT_EQ(FGetLegendAttribute(red_, FNotes, &v), 1);
    EXPECT_EQ(v.kind, 3);
    EXPECT_EQ(std::u16string(v.text), u"");
    FSetLegendAttribute(blue_, FNotes, u"sea", FObjectNumber, 3, 0);
    EXPECT_EQ(FGetLegendAttribute(blue_, FNotes, &v), 1);
    EXPECT_EQ(std::u16string(v.text), u"sea");
    EXPECT_EQ(FGetLegendAttribute(blue_, FObjectNumber, &v), 1);
    EXPECT_EQ(v.integer, 3);
    // Legends are found by name and number like other objects.
    EXPECT_EQ(FGetObjectByName(F_LEGEND_TYPE, u"blue"), blue_);
}

TEST_F(LegendTest, RefusedCallsReportTheirErrors) {
    FEventParameter v{};
    void* notALegend = node_;
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
        const char* function;
    };
    // Each row gives the error number and the function name expected in the error file. For
    // FGetLegendAttribute that name is spelled FGetLegendeAttribute, so a search for the called
    // name would not find it. The default legend is refused for deletion with the same 716 as an
    // object that is no legend.
    const Case cases[] = {
        {"delete a node", [&] { FDeleteLegend(notALegend); }, 716, "FDeleteLegend"},
        {"delete the default legend", [&] { FDeleteLegend(GetDefaultLegend()); }, 716,
         "FDeleteLegend"},
        {"make a node current", [&] { FSetCurrentLegend(notALegend); }, 716, "FSetCurrentLegend"},
        {"read a node", [&] { FGetLegendAttribute(notALegend, FObjectName, &v); }, 716,
         "FGetLegendeAttribute"},
        {"read an unknown code", [&] { FGetLegendAttribute(red_, FLineColor, &v); }, 801,
         "FGetLegendeAttribute"},
        {"set on a node", [&] { FSetLegendAttribute(notALegend, FObjectNumber, 1, 0); }, 716,
         "FSetLegendAttribute"},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_NE(ErrorFile().find(c.function), std::string::npos) << c.what;
    }
    // A refused read returns 0 and sets the kind to -1, which differs from the kinds of an integer
    // and a text.
    EXPECT_EQ(FGetLegendAttribute(red_, FLineColor, &v), 0);
    EXPECT_EQ(v.kind, -1);
    // An unknown code stops the list: the pairs before it are set, those after it not.
    FSetLegendAttribute(red_, FObjectNumber, 8, FLineColor, FObjectName, u"late", 0);
    EXPECT_EQ(FErrorCode, 801);
    FGetLegendAttribute(red_, FObjectNumber, &v);
    EXPECT_EQ(v.integer, 8);
    FGetLegendAttribute(red_, FObjectName, &v);
    EXPECT_EQ(std::u16string(v.text), u"red");
    // This has to come last: once closed, the engine refuses to create a legend, with a null
    // result and error 10.
    FCloseVesk();
    EXPECT_EQ(FCreateLegend(0), nullptr);
    EXPECT_EQ(FErrorCode, 10);
}

TEST_F(LegendTest, DeletingTakesTheEffectsAndTheCurrentReference) {
    FSetCurrentLegend(red_);
    FDeleteLegend(red_);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FGetCurrentLegend(), nullptr);
    // The entry of red_ is gone from the graphic, hence the dash, while the one of blue_ remains
    // and is off.
    EXPECT_EQ(States(), "-:off");
    int count = 0;
    FFilterGraphicEffect* effects = nullptr;
    FGetFilterGraphicEffects(property_, 1, &count, &effects);
    // Entry 1 held one effect per legend, so deleting red_ leaves just the one of blue_.
    EXPECT_EQ(count, 1);
    // The caller owns the returned array and releases it with FFree.
    if (effects != nullptr) FFree(effects);
    // Another legend can be made current afterwards.
    FSetCurrentLegend(blue_);
    EXPECT_EQ(States(), "-:on");
    // Clearing the context takes every legend: none stays current.
    FClearContext();
    EXPECT_EQ(FGetCurrentLegend(), nullptr);
}

} // namespace
} // namespace vesk::testing
