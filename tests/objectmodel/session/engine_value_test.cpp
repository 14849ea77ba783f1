/*
 * Checks the conversions between Variant and EngineValue in both directions, each from a table of
 * cases. An engine value is told apart by its kind, and its text travels in a separate string
 * beside it.
 */
#include "session/engine_value.h"

#include <gtest/gtest.h>

namespace vesk::objectmodel {
namespace {

using com::Variant;
using com::VarType;

// For a case that is not converted, kind is the -1 that the conversion must leave behind.
struct FromCase {
    const char* label;
    Variant variant;
    bool converted;
    int kind;
    std::int32_t integer;
    double real;
    std::u16string text;
};

TEST(EngineValueTest, VariantsBecomeEngineValues) {
    // True becomes -1, the value a variant boolean holds for true. Unsigned values keep their
    // size: 65535 does not turn into -1.
    const FromCase cases[] = {
        // A signed byte is an integer of its value, not a character.
        {"signed byte", Variant::Integer(VarType::I1, -5), true, 1, -5, 0, u""},
        {"short", Variant::Integer(VarType::I2, -300), true, 1, -300, 0, u""},
        {"true", Variant::Boolean(true), true, 1, -1, 0, u""},
        {"long", Variant(123456), true, 1, 123456, 0, u""},
        {"error code", Variant::Error(com::HResult(-2147467259)), true, 1, -2147467259, 0, u""},
        {"unsigned byte", Variant::Integer(VarType::UI1, 200), true, 1, 200, 0, u""},
        {"unsigned short", Variant::Integer(VarType::UI2, 65535), true, 1, 65535, 0, u""},
        {"single", Variant::Single(1.5f), true, 2, 0, 1.5, u""},
        {"double", Variant(-2.25), true, 2, 0, -2.25, u""},
        {"text", Variant(u"pump 1"), true, 3, 0, 0, u"pump 1"},
        {"empty", Variant(), false, -1, 0, 0, u""},
        {"null", Variant::Null(), false, -1, 0, 0, u""},
        {"date", Variant::Date(3.0), false, -1, 0, 0, u""},
    };
    for (const FromCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts with values no case expects, so a conversion that forgets to write the kind
        // fails.
        EngineValue value{.kind = 7, .integer = 99};
        std::u16string text;
        EXPECT_EQ(AttributeValueFromVariant(c.variant, value, text), c.converted);
        EXPECT_EQ(value.kind, c.kind);
        // Just the member that belongs to the kind is compared.
        if (c.kind == 1) {
            EXPECT_EQ(value.integer, c.integer);
        }
        if (c.kind == 2) {
            EXPECT_EQ(value.real, c.real);
        }
        EXPECT_EQ(text, c.text);
    }
}

TEST(EngineValueTest, EngineValuesBecomeVariants) {
    struct Case {
        const char* label;
        EngineValue value;
        std::u16string text;
        bool converted;
        Variant expected;
    };
    // A refused conversion must leave the target variant as it was, unlike the other direction,
    // which resets the kind to -1.
    const Variant untouched(u"untouched");
    const Case cases[] = {
        {"integer", {.kind = 1, .integer = -7}, u"", true, Variant(-7)},
        {"double", {.kind = 2, .real = 0.5}, u"", true, Variant(0.5)},
        {"text", {.kind = 3}, u"abc", true, Variant(u"abc")},
        {"character", {.kind = 5, .character = u'Z'}, u"", true, Variant(u"Z")},
        {"no value", {.kind = -1}, u"", false, untouched},
        {"object kind", {.kind = 4}, u"", false, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Variant variant = untouched;
        EXPECT_EQ(VariantFromAttributeValue(c.value, c.text, variant), c.converted);
        EXPECT_EQ(variant, c.expected);
    }
}

} // namespace
} // namespace vesk::objectmodel
