/*
 * Checks whether a new or edited filter may be stored on a property: its name must be free and its
 * range or value must not collide with a filter already there. Each test builds a property holding
 * one filter, then passes candidate texts to the check, which reads them as the property's value
 * type before comparing. The number argument tells a new filter (-1) from an existing one being
 * edited, which must not collide with itself. The checks answer with a bool and add nothing, so
 * the cases in a table don't affect each other.
 */
#include "designer/tree/checks/filter_checks.h"
#include "tree_fixture.h"

namespace vesk::designer::tree::testing {
namespace {

class FilterChecksTest : public SessionTest {
  protected:
    // Builds a new graphic type for each test, so names and filters made in one test can't collide
    // with those of another.
    void SetUp() override {
        Open();
        type_ = GraphicType(u"Pump", 2006, true);
    }
    // Creates a property with one filter, number 1 and named "first", that covers lower to upper.
    // The cases rely on both: passing 1 means editing this filter, and reusing "first" with -1 is
    // a name clash.
    com::Ptr<cvo::ICvProperty> Bounded(std::u16string_view name, std::int32_t valueType,
                                       const com::Variant& lower, const com::Variant& upper) {
        auto property = Property(type_.Get(), name, 2061, valueType);
        auto bounded = property.As<cvo::ICvBoundedProperty>();
        com::Ptr<cvo::ICvBoundedFilter> filter;
        Check(bounded->AddFilter(1, u"first", lower, upper, filter.Put()));
        return property;
    }

    com::Ptr<cvo::ICvGraphicType> type_;
};

// Floating-point ranges are half-open and may touch.
TEST_F(FilterChecksTest, FloatingPointRanges) {
    auto p = Bounded(u"Flow", 2, com::Variant(0.0), com::Variant(10.0));
    // The stored range is [0, 10). A candidate overlaps when it starts before 10 and ends after 0:
    // -5 to 0.5 is refused, while -5 to 0 just touches and passes.
    const struct {
        const char16_t* name;
        const char16_t* lower;
        const char16_t* upper;
        std::int32_t number;
        bool ok;
    } cases[] = {
        {u"second", u"10", u"20", -1, true}, // begins where the other ends
        {u"second", u"-5", u"0", -1, true},  // ends where the other begins
        {u"second", u"5", u"15", -1, false},  {u"second", u"-5", u"0.5", -1, false},
        {u"second", u"-5", u"50", -1, false}, // holds the other
        {u"second", u"2", u"3", -1, false},   // inside the other
        {u"first", u"0", u"10", -1, false},   // the same range as a new filter
        {u"first", u"0", u"10", 1, true},     // the filter itself, edited
        {u"first", u"20", u"30", -1, false},  // a free range, a taken name
        {u"First", u"20", u"30", -1, true},   // names differ by case
        {u"second", u"20", u"20", -1, false}, // an empty range
        {u"second", u"abc", u"0", -1, false}, // "abc" reads as 0: empty again
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckBoundedFilter(p.Get(), c.name, c.lower, c.upper, c.number), c.ok)
            << Utf8(c.name) << " [" << Utf8(c.lower) << ", " << Utf8(c.upper) << ")";
}

// Integer ranges are closed: they may not share an end value; one value is a range.
TEST_F(FilterChecksTest, IntegerRanges) {
    // The stored range is 0 to 10 with both ends included, so 10 to 20 collides on the value 10
    // and 11 is the first free start. 5 to 5 fails because it lies inside, not because it is a
    // single value: 15 to 15 passes.
    auto p = Bounded(u"Count", 1, com::Variant(std::int32_t{0}), com::Variant(std::int32_t{10}));
    const struct {
        const char16_t* lower;
        const char16_t* upper;
        bool ok;
    } cases[] = {
        {u"10", u"20", false}, {u"11", u"20", true},  {u"5", u"5", false},
        {u"15", u"15", true},  {u"20", u"11", false}, {u"-3", u"-1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckBoundedFilter(p.Get(), u"second", c.lower, c.upper, -1), c.ok)
            << Utf8(c.lower) << ".." << Utf8(c.upper);
}

TEST_F(FilterChecksTest, TextRangesCompareByCodeUnits) {
    // Text ranges follow the half-open rule: "P" to "T" may begin where "M" to "P" ends, and "A"
    // to "A" is empty and refused.
    auto p = Bounded(u"Zone", 3, com::Variant(u"M"), com::Variant(u"P"));
    const struct {
        const char16_t* lower;
        const char16_t* upper;
        bool ok;
    } cases[] = {
        {u"A", u"B", true}, {u"B", u"A", false}, {u"A", u"A", false},
        {u"P", u"T", true}, {u"N", u"Q", false}, {u"a", u"b", true}, // lower case sorts after "P"
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckBoundedFilter(p.Get(), u"second", c.lower, c.upper, -1), c.ok)
            << Utf8(c.lower) << ".." << Utf8(c.upper);
}

// Values compare as the property's value type: one number however it is written.
TEST_F(FilterChecksTest, DiscreteValuesCompareAsTheValueType) {
    auto number = Property(type_.Get(), u"Size", 2060, 1);
    auto discrete = number.As<cvo::ICvDiscreteProperty>();
    com::Ptr<cvo::ICvDiscreteFilter> filter;
    // The value is stored as the integer 12, so "12.0" and "012" are read as integers before they
    // are compared and count as duplicates.
    Check(discrete->AddFilter(1, u"twelve", com::Variant(std::int32_t{12}), filter.Put()));
    auto label = Property(type_.Get(), u"Label", 2060, 3);
    Check(label.As<cvo::ICvDiscreteProperty>()->AddFilter(1, u"code", com::Variant(u"12"),
                                                          filter.Put()));
    // Rounding decides the close cases: "12.4" and "12.5" both become 12 and collide, while "12.6"
    // becomes 13, which is free. The name is checked as well, so "twelve" with the free value 13
    // is still refused for a new filter. The raw property pointers stay valid because number and
    // label outlive the table.
    const struct {
        cvo::ICvProperty* property;
        const char16_t* name;
        const char16_t* value;
        std::int32_t number;
        bool ok;
    } cases[] = {
        {number.Get(), u"other", u"12", -1, false},   {number.Get(), u"other", u"12.0", -1, false},
        {number.Get(), u"other", u"012", -1, false},  {number.Get(), u"other", u"13", -1, true},
        {number.Get(), u"other", u"12.4", -1, false}, // stored as 12
        {number.Get(), u"other", u"12.5", -1, false}, {number.Get(), u"other", u"12.6", -1, true},
        {number.Get(), u"twelve", u"13", -1, false},  {number.Get(), u"Twelve", u"13", -1, true},
        {number.Get(), u"twelve", u"12", 1, true},    {label.Get(), u"other", u"12", -1, false},
        {label.Get(), u"other", u"012", -1, true}, // texts are different values
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckDiscreteFilter(c.property, c.name, c.value, c.number), c.ok)
            << Utf8(c.name) << " = " << Utf8(c.value);
}

TEST_F(FilterChecksTest, NoPropertyOrAGoneOneIsRefused) {
    EXPECT_FALSE(CheckDiscreteFilter(nullptr, u"a", u"1", -1));
    EXPECT_FALSE(CheckBoundedFilter(nullptr, u"a", u"1", u"2", -1));
    auto p = Bounded(u"Gone", 2, com::Variant(0.0), com::Variant(1.0));
    Check(p->Delete());
    // The range 5 to 6 and the name "a" would both be free beside 0 to 1, so the refusal can only
    // come from the deleted property. The pointer itself is still held and not null.
    EXPECT_FALSE(CheckBoundedFilter(p.Get(), u"a", u"5", u"6", -1));
    // The refusal must not leave a COM error object on the thread, where a later caller could take
    // it for its own.
    EXPECT_EQ(com::PeekErrorInfo(), nullptr);
}

} // namespace
} // namespace vesk::designer::tree::testing
