// Which entry a value selects: equal values, range boundaries by value type, the first entry in
// list order among several, and the index following changes of the entries.
#include <gtest/gtest.h>

#include "attributes/filters/filter_lookup.h"
#include "filter_support.h"

namespace vesk::testing {
namespace {

using LookupTest = FilterTest;

// The value is passed to the lookups with its type code as a separate argument, so the helper
// chosen must match that code: Int with kFilterInt, Real with kFilterDouble, Str with
// kFilterString.
FilterValue Int(int i) {
    FilterValue v;
    v.i = i;
    return v;
}
FilterValue Real(double d) {
    FilterValue v;
    v.d = d;
    return v;
}
// Stores the pointer only, which holds here because the callers pass literals that live as long as
// the program.
FilterValue Str(const char16_t* s) {
    FilterValue v;
    v.s = s;
    return v;
}

TEST_F(LookupTest, RangeBoundariesByValueType) {
    Record* ints = Property(F_BOUNDED, kFilterInt);
    Record* reals = Property(F_BOUNDED, kFilterDouble);
    Record* texts = Property(F_BOUNDED, kFilterString);
    // Numbers 1 and 2; list order runs from 2 down, so 2 is found first where both hold.
    Record* i1 = AddBoundedRange(ints, kFilterInt, 1, u"low", Int(0), Int(10));
    // Shares the bound 10 with i1. Integer ranges include both ends, so 10 lies in both and the
    // entry added last is the one returned.
    Record* i2 = AddBoundedRange(ints, kFilterInt, 2, u"high", Int(10), Int(20));
    // Double ranges include the lower end and exclude the upper one: 4.999 falls in r1, 5.0 only
    // in r2, and 10.0 in neither.
    Record* r1 = AddBoundedRange(reals, kFilterDouble, 1, u"low", Real(1.0), Real(5.0));
    Record* r2 = AddBoundedRange(reals, kFilterDouble, 2, u"high", Real(5.0), Real(10.0));
    Record* t1 = AddBoundedRange(texts, kFilterString, 1, u"ab", Str(u"a"), Str(u"b"));
    // The bounds are reversed in code unit order, "z" being above "A", so no text can lie between
    // them. The record is not kept because no case expects it.
    AddBoundedRange(texts, kFilterString, 2, u"none", Str(u"z"), Str(u"A"));
    struct Case {
        const char* what;
        Record* property;
        int type;
        FilterValue value;
        Record* expected;
    };
    // In the text rows "B" sorts before "a" and finds nothing, whereas a comparison ignoring case
    // would take it as the upper bound "b" and return t1. The last row passes 5, which lies in
    // 0..10, so only the type code can make it fail.
    const Case cases[] = {
        {"int lower bound", ints, kFilterInt, Int(0), i1},
        {"int shared bound: first in list order", ints, kFilterInt, Int(10), i2},
        {"int upper bound included", ints, kFilterInt, Int(20), i2},
        {"int above", ints, kFilterInt, Int(21), nullptr},
        {"double lower bound", reals, kFilterDouble, Real(1.0), r1},
        {"double below upper", reals, kFilterDouble, Real(4.999), r1},
        {"double upper bound excluded", reals, kFilterDouble, Real(5.0), r2},
        {"double last upper", reals, kFilterDouble, Real(10.0), nullptr},
        {"text upper bound included", texts, kFilterString, Str(u"b"), t1},
        {"text between", texts, kFilterString, Str(u"az"), t1},
        {"upper case sorts first", texts, kFilterString, Str(u"B"), nullptr},
        {"unknown type", ints, 4, Int(5), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindBoundedFilterRange(GetBoundedFilter(c.property), c.type, c.value), c.expected)
            << c.what;
}

TEST_F(LookupTest, EqualValuesAndListOrder) {
    Record* property = Property(F_DISCRETE, kFilterDouble);
    // Fetched once, before any value exists, and reused below: the same filter record must show
    // every later addition and deletion.
    Record* filter = GetDiscreteFilter(property);
    // A lookup on the empty filter gives null. It also comes before the additions, so an index
    // built at this point must not hide them.
    EXPECT_EQ(FindDiscreteFilterCode(filter, kFilterDouble, Real(1.0)), nullptr);
    Record* a = AddDiscreteValue(property, kFilterDouble, 1, u"a", Real(1.0));
    Record* zero = AddDiscreteValue(property, kFilterDouble, 2, u"z", Real(0.0));
    Record* b = AddDiscreteValue(property, kFilterDouble, 3, u"b", Real(1.0));
    // Both a and b hold 1.0. The one added last comes first in list order, so b is returned.
    EXPECT_EQ(FindDiscreteFilterCode(filter, kFilterDouble, Real(1.0)), b);
    // Negative zero equals 0.0 although its bits differ, so an index keyed on the raw bits would
    // miss this entry.
    EXPECT_EQ(FindDiscreteFilterCode(filter, kFilterDouble, Real(-0.0)), zero);
    EXPECT_EQ(FindDiscreteFilterCode(filter, kFilterDouble, Real(2.0)), nullptr);
    // The index follows deletions and changed values.
    DeleteDiscreteValue(b);
    EXPECT_EQ(FindDiscreteFilterCode(filter, kFilterDouble, Real(1.0)), a);
    // This writes straight into the record, past the functions that add and delete values, so the
    // test has to announce the change itself before it looks up again.
    RecSetDouble(a, A_CODE_VALFLOAT, 2.0);
    NoteFilterEntriesChanged();
    EXPECT_EQ(FindDiscreteFilterCode(filter, kFilterDouble, Real(2.0)), a);
    // Nothing holds 1.0 any more: b is deleted and a now holds 2.0, so an answer here would come
    // from an outdated index.
    EXPECT_EQ(FindDiscreteFilterCode(filter, kFilterDouble, Real(1.0)), nullptr);
}

TEST_F(LookupTest, ManyEntriesAreFoundWithoutWalking) {
    Record* discrete = Property(F_DISCRETE, kFilterInt);
    Record* bounded = Property(F_BOUNDED, kFilterInt);
    constexpr int kCount = 2000;
    for (int i = 0; i < kCount; ++i) {
        // Values are multiples of 3, so i * 3 + 1 is never one of them and serves below as a sure
        // miss.
        AddDiscreteValue(discrete, kFilterInt, i + 1, u"", Int(i * 3));
        // The ranges are 0..9, 10..19 and so on. They neither touch nor overlap, so each probe has
        // one possible answer whatever the list order.
        AddBoundedRange(bounded, kFilterInt, i + 1, u"", Int(i * 10), Int(i * 10 + 9));
    }
    // A stride of 97 samples 21 indices from 0 to 1940, spread over the whole list rather than
    // gathered at one end.
    for (int i = 0; i < kCount; i += 97) {
        Record* code = FindDiscreteFilterCode(GetDiscreteFilter(discrete), kFilterInt, Int(i * 3));
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(RecGetInt(code, A_CODE_VALINT), i * 3);
        // For i = 97 the value 291 is found and 292 is not.
        EXPECT_EQ(FindDiscreteFilterCode(GetDiscreteFilter(discrete), kFilterInt, Int(i * 3 + 1)),
                  nullptr);
        Record* range =
            FindBoundedFilterRange(GetBoundedFilter(bounded), kFilterInt, Int(i * 10 + 5));
        ASSERT_NE(range, nullptr);
        // For i = 97 the probe 975 must give the range that starts at 970.
        EXPECT_EQ(RecGetInt(range, A_PLAGE_INFINT), i * 10);
    }
}

} // namespace
} // namespace vesk::testing
