// The filter exports: numbering on insert, their checks, lookups by value and name, objects
// inside and outside an entry, changing an entry's value, the effect records and removing them.
#include <gtest/gtest.h>

#include <functional>

#include "filter_support.h"
#include "store/call_frame.h"

namespace vesk::testing {
namespace {

// Every test starts from one discrete property with three entries: "one" with value 1 and line
// colour 3, "two" with value 2 and no effects, and "three" with value 3, line width 2.0 and the
// notes "big".
class FilterExportTest : public FilterTest {
  protected:
    void SetUp() override {
        FilterTest::SetUp();
        discrete_ = Property(F_DISCRETE, kFilterInt);
        // The argument list is flat: each FDiscreteFilter opens a new entry with its name and
        // value, the codes after it belong to that entry, and a 0 ends the list.
        FAddDiscreteFilter(discrete_, 1, FDiscreteFilter, u"one", 1, FGraphicEffect, FLineColor, 3,
                           FDiscreteFilter, u"two", 2, FDiscreteFilter, u"three", 3, FGraphicEffect,
                           FLineWidth, 2.0, FNotes, u"big", 0);
        // A fatal failure in SetUp keeps the test body from running on a half-built property.
        ASSERT_EQ(FErrorCode, 0);
    }
    // Reads the entries' values in number order, from 1 up to the count, through attribute 1060.
    // The tests use the result to see both the order and that nothing was added or lost.
    std::vector<int> Values() {
        std::vector<int> out;
        for (int n = 1; n <= FGetNumberOfFilters(discrete_); ++n) {
            FEventParameter v{};
            FGetDiscreteFilterAttribute(discrete_, n, &v, 1060);
            out.push_back(v.integer);
        }
        return out;
    }
    Record* discrete_ = nullptr;
};

TEST_F(FilterExportTest, InsertingRenumbers) {
    EXPECT_EQ(Values(), (std::vector<int>{1, 2, 3}));
    // Inserting at 1 pushes the existing entries up by one, so the value 1 moves from number 1 to
    // number 2.
    FAddDiscreteFilter(discrete_, 1, FDiscreteFilter, u"four", 4, 0);
    EXPECT_EQ(Values(), (std::vector<int>{4, 1, 2, 3}));
    // With four entries, number 5 is the first free place and so appends; the two entries of the
    // list take 5 and 6.
    FAddDiscreteFilter(discrete_, 5, FDiscreteFilter, u"five", 5, FDiscreteFilter, u"six", 6, 0);
    EXPECT_EQ(Values(), (std::vector<int>{4, 1, 2, 3, 5, 6}));
    // Number 2 is the entry with value 1 by now; those behind it move down to close the gap.
    FDeleteDiscreteFilter(discrete_, 2);
    EXPECT_EQ(Values(), (std::vector<int>{4, 2, 3, 5, 6}));
    // Mode 2037 looks up by value and 2038 by name. Value 3 went from number 3 to 4 on the insert
    // and back to 3 on the delete; a value no entry has gives 0, which is no entry's number.
    EXPECT_EQ(FGetDiscreteFilterNumber(discrete_, 2037, 3), 3);
    EXPECT_EQ(FGetDiscreteFilterNumber(discrete_, 2038, u"four"), 1);
    EXPECT_EQ(FGetDiscreteFilterNumber(discrete_, 2037, 7), 0);
    FEventParameter v{};
    // The notes travelled with entry "three" through the renumbering.
    EXPECT_EQ(FGetDiscreteFilterAttribute(discrete_, 3, &v, FNotes), 1);
    EXPECT_EQ(std::u16string(v.text), u"big");
    EXPECT_EQ(FGetDiscreteFilterAttribute(discrete_, 3, &v, FGraphicEffect, FLineWidth), 1);
    // The kind tells which member holds the answer: 2 goes with real, as the line width is a
    // double.
    EXPECT_EQ(v.kind, 2);
    EXPECT_EQ(v.real, 2.0);
    // Number 0 returns 1 like a real entry, so the kind of -1 is what tells the two apart.
    EXPECT_EQ(FGetDiscreteFilterAttribute(discrete_, 0, &v, 1060), 1);
    EXPECT_EQ(v.kind, -1);
}

// Each row makes one call that must fail with its own error code and leave both properties as they
// were. As nothing changes, the rows do not affect one another.
TEST_F(FilterExportTest, RefusedCallsChangeNothing) {
    Record* bounded = Property(F_BOUNDED, kFilterDouble);
    // A node stands in wherever a legend, a pattern model or a property is expected, to be a valid
    // object of the wrong type.
    void* notALegend = FCreateNode(0.0, 0.0, 0);
    FEventParameter v{};
    struct Case {
        const char* what;
        int error;
        std::function<void()> call;
    };
    // The lambdas run later, in the loop, and use the locals by reference. With three entries,
    // number 4 would still append, so 5 is the first number that leaves a gap and gives 708.
    const Case cases[] = {
        {"equal to an entry", 705,
         [&] { FAddDiscreteFilter(discrete_, 1, FDiscreteFilter, u"x", 2, 0); }},
        {"equal within the list", 705,
         [&] {
             // The value 8 is not on the property yet, so the clash is between the two new
             // entries, and the first of them must not stay behind.
             FAddDiscreteFilter(discrete_, 1, FDiscreteFilter, u"x", 8, FDiscreteFilter, u"y", 8,
                                0);
         }},
        {"number past the end", 708,
         [&] { FAddDiscreteFilter(discrete_, 5, FDiscreteFilter, u"x", 9, 0); }},
        {"not a legend", 716,
         [&] {
             // Name, value and number are all acceptable here, which leaves the object given as
             // legend as the one cause of the error.
             FAddDiscreteFilter(discrete_, 1, FDiscreteFilter, u"x", 9, FLegendGraphicEffect,
                                notALegend, FLineColor, 1, 0);
         }},
        {"not a pattern model", 410,
         [&] {
             FAddDiscreteFilter(discrete_, 1, FDiscreteFilter, u"x", 9, FGraphicEffect,
                                FPatternModel, notALegend, 0);
         }},
        {"code without value", 713,
         [&] {
             // Notes are an attribute of an entry and not a graphic effect, so the code is refused
             // after FGraphicEffect.
             FAddDiscreteFilter(discrete_, 1, FDiscreteFilter, u"x", 9, FGraphicEffect, FNotes,
                                u"n", 0);
         }},
        {"bounded kind", 707, [&] { FAddDiscreteFilter(bounded, 1, FDiscreteFilter, u"x", 9, 0); }},
        {"inverted bounds", 704,
         [&] { FAddBoundedFilter(bounded, 1, FBoundedFilter, u"x", 5.0, 1.0, 0); }},
        {"no such property", 701, [&] { FDeleteDiscreteFilter(notALegend, 1); }},
        {"delete past the end", 708, [&] { FDeleteDiscreteFilter(discrete_, 4); }},
        {"delete a negative number", 708, [&] { FDeleteDiscreteFilter(discrete_, -1); }},
        {"unknown attribute", 801, [&] { FGetDiscreteFilterAttribute(discrete_, 1, &v, 1500); }},
        {"unknown lookup mode", 801, [&] { FGetDiscreteFilterNumber(discrete_, 2039, 1); }},
        {"unknown selection mode", 801,
         [&] { FGetObjectsByDiscreteFilter(nullptr, discrete_, 1, 2087); }},
        {"unknown set code", 801, [&] { FSetDiscreteFilterAttribute(discrete_, 1, 1500, 0); }},
    };
    for (const Case& c : cases) {
        c.call();
        // The error code is read before Values() and FGetNumberOfFilters, whose own calls could
        // replace it.
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(Values(), (std::vector<int>{1, 2, 3})) << c.what;
        EXPECT_EQ(FGetNumberOfFilters(bounded), 0) << c.what;
    }
}

TEST_F(FilterExportTest, ObjectsInsideAndOutsideARange) {
    Record* bounded = Property(F_BOUNDED, kFilterInt);
    FAddBoundedFilter(bounded, 1, FBoundedFilter, u"low", 0, 9, FBoundedFilter, u"high", 10, 19, 0);
    // The same number is passed as value and as third argument, so the lists read back below can
    // be compared with the values.
    for (int x : {1, 5, 12, 30})
        NodeWith(bounded, x, x);
    void* without = FCreateNode(99.0, 0.0, 0);
    // A member of the group without a value for the property; it appears neither among the objects
    // inside nor among those outside.
    Join(group_, without);
    EXPECT_EQ(Numbers(FGetObjectsByBoundedFilter(nullptr, bounded, 1, 2089)),
              (std::vector<int>{1, 5}));
    // Outside means a value that does not fall in this entry's range: 12 lies in "high" and 30 in
    // no range, and both are listed.
    EXPECT_EQ(Numbers(FGetObjectsByBoundedFilter(nullptr, bounded, 1, 2088)),
              (std::vector<int>{12, 30}));
    // Entry 3 does not exist yet, and a missing entry gives null, unlike the existing but empty
    // range below.
    EXPECT_EQ(FGetObjectsByBoundedFilter(nullptr, bounded, 3, 2089), nullptr);
    EXPECT_EQ(FGetBoundedFilterNumber(bounded, u"high"), 2);
    // A range with nothing inside gives an empty list, not none.
    FAddBoundedFilter(bounded, 3, FBoundedFilter, u"empty", 40, 49, 0);
    FObjectList* none = FGetObjectsByBoundedFilter(nullptr, bounded, 3, 2089);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count, 0);
    FDeleteList(none);
}

// Objects are matched again when an entry's value changes: records appear on objects that now
// match and leave those that no longer do.
TEST_F(FilterExportTest, ChangingAValueMovesItsEffects) {
    void* two = NodeWith(discrete_, 2);
    void* seven = NodeWith(discrete_, 7, 10);
    // The node matches entry "two", which has no effects, and so has no filter records.
    EXPECT_EQ(FilterEntries(Master(two)), "");
    // Setting a value that another entry already has is accepted here, while adding such an entry
    // is refused with 705.
    FSetDiscreteFilterAttribute(discrete_, 1, 1060, 2, 0);
    EXPECT_EQ(FErrorCode, 0);
    // Entry 1 took the value of entry 2; it is the later in list order, so entry 2 still wins.
    EXPECT_EQ(FilterEntries(Master(two)), "");
    // Moving entry 1 from 2 to 7 reaches the node that matched nothing before, and its line colour
    // record appears.
    FSetDiscreteFilterAttribute(discrete_, 1, 1060, 7, 0);
    EXPECT_EQ(FilterEntries(Master(seven)), "1000:1 ");
    // Changing the effect updates the record already on the object: there is still one, in state
    // 1, with the value 5 in place of 3.
    FSetDiscreteFilterAttribute(discrete_, 1, FGraphicEffect, FLineColor, 5, 0);
    EXPECT_EQ(FilterEntries(Master(seven)), "1000:1 ");
    EXPECT_EQ(RecGetInt(Entries(Master(seven), FLineColor)[0], A_EFFDIR_VALINT), 5);
    // The value 7 matches no entry again, so the record is removed outright instead of being kept
    // in another state.
    FSetDiscreteFilterAttribute(discrete_, 1, 1060, 1, 0);
    EXPECT_EQ(FilterEntries(Master(seven)), "");
}

TEST_F(FilterExportTest, EffectRecordsAndRemovingThem) {
    Record* legend = RecCreateLEGENDE();
    RecSetInt(legend, A_LEGENDE_ETAT, 1);
    // Adds a second effect to entry 1, tied to the legend, next to the line colour it already has.
    FSetDiscreteFilterAttribute(discrete_, 1, FLegendGraphicEffect, legend, FSymbol, u"NULL", 0);
    // Starts at -1 so that a call that leaves count alone cannot pass for one that reports 0.
    int count = -1;
    FFilterGraphicEffect* effects = nullptr;
    FGetFilterGraphicEffects(discrete_, 1, &count, &effects);
    // Fatal, because the lines below index both elements.
    ASSERT_EQ(count, 2);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects[0].code, FLineColor);
    // The kind again says which member to read: 1 goes with integer and 3 with symbol.
    EXPECT_EQ(effects[0].kind, 1);
    EXPECT_EQ(effects[0].integer, 3);
    // A null legend marks an effect of the entry itself, as opposed to the legend's effect in the
    // second element.
    EXPECT_EQ(effects[0].legend, nullptr);
    EXPECT_EQ(std::u16string(effects[0].subsymbolName), u"");
    EXPECT_EQ(effects[1].code, FSymbol);
    EXPECT_EQ(effects[1].kind, 3);
    EXPECT_EQ(std::u16string(effects[1].symbol), u"NULL");
    EXPECT_EQ(effects[1].legend, legend);
    // The array belongs to the caller and has to be released with FFree before the pointer is used
    // again.
    FFree(effects);
    // Entry 2 has no effects; the call must overwrite the old pointer with null as well as set the
    // count to 0.
    FGetFilterGraphicEffects(discrete_, 2, &count, &effects);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(effects, nullptr);
    // Removing an effect takes its records off the objects.
    void* one = NodeWith(discrete_, 1);
    EXPECT_EQ(Entries(Master(one), FLineColor).size(), 1u);
    // The null legend selects the entry's own line colour, so the legend's symbol effect stays and
    // the count below is 1.
    FUnsetFilterAttribute(discrete_, 1, FLineColor, nullptr);
    EXPECT_EQ(Entries(Master(one), FLineColor).size(), 0u);
    FGetFilterGraphicEffects(discrete_, 1, &count, &effects);
    EXPECT_EQ(count, 1);
    FFree(effects);
    // Deleting the entry leaves nothing of it on the object.
    FDeleteDiscreteFilter(discrete_, 1);
    EXPECT_EQ(FilterEntries(Master(one)), "");
}

// The pattern model is used by a filter effect and, through it, by a link; deleting the model has
// to clear both places.
TEST_F(FilterExportTest, DeletingAPatternModelTakesItsFilterEffects) {
    void* model = FCreatePatternModel(FSymbol, u"NULL", 0);
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    Record* links = Group(T_ARC);
    // The property is built by hand on the group of links, with mode, type and state set one by
    // one; state 1 makes it enabled.
    Record* property = RecCreateVARAPP(links);
    RecSetInt(property, A_VARAPP_MODEVAR, F_DISCRETE);
    RecSetInt(property, A_VARAPP_TYPEVAR, kFilterInt);
    RecSetInt(property, A_VARAPP_ETAT, 1);
    FAddDiscreteFilter(property, 1, FDiscreteFilter, u"one", 1, FGraphicEffect, FPatternModel,
                       model, 0);
    ASSERT_EQ(FErrorCode, 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    Join(links, link);
    // Writing the value record directly does not run the filter, so the matching entry is looked
    // up and applied explicitly below.
    Record* v = RecCreateVALVAR(Common(link), property);
    RecSetInt(v, A_VALVAR_VALINT, 1);
    ApplyFilterEntryToObject(FindSelectedFilterEntry(property, v), Common(link), true);
    FObjectList* models = FGetLinkPatternModels(link);
    ASSERT_NE(models, nullptr);
    // The link was created without a pattern model, so finding it here shows that it came through
    // the filter effect.
    EXPECT_EQ(models->first->value, model);
    FDeleteList(models);
    FDeletePatternModel(model);
    EXPECT_EQ(FilterEntries(Master(link)), "");
    // Besides the filter record, the link's membership under the pattern model has to go, or it
    // would still refer to a deleted model.
    EXPECT_EQ(FirstMemberOrNull(R_ARC_MOTIF, R(link)), nullptr);
    int count = -1;
    FFilterGraphicEffect* effects = nullptr;
    FGetFilterGraphicEffects(property, 1, &count, &effects);
    // The effect is gone from the entry itself too, so the entry cannot bring the deleted model
    // back to another link.
    EXPECT_EQ(count, 0);
}

} // namespace
} // namespace vesk::testing
