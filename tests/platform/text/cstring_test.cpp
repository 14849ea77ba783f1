/*
 * Checks the helpers for zero-terminated UTF-16 strings, where null counts as empty for length and
 * comparison but duplicates to null.
 */
#include "platform/text/cstring.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk::text;

TEST(CString, LengthCompareDuplicate) {
    EXPECT_EQ(StringLength(u"N\u00e9ud"), 4u);
    EXPECT_EQ(StringLength(u""), 0u);
    EXPECT_EQ(StringLength(nullptr), 0u);

    EXPECT_EQ(CompareStrings(u"abc", u"abc"), 0);
    EXPECT_LT(CompareStrings(u"ab", u"abc"), 0);
    EXPECT_GT(CompareStrings(u"abc", u"ab"), 0);
    EXPECT_LT(CompareStrings(u"ABC", u"abc"), 0);  // exact units, no case folding
    EXPECT_GT(CompareStrings(u"\uFFFF", u"a"), 0); // units compare unsigned
    EXPECT_EQ(CompareStrings(nullptr, u""), 0);

    // The copy belongs to the caller and goes back through FreeString, after the last comparison
    // that reads it.
    char16_t* copy = DuplicateString(u"n\u0153ud");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CompareStrings(copy, u"n\u0153ud"), 0);
    FreeString(copy);
    EXPECT_EQ(DuplicateString(nullptr), nullptr);
}

} // namespace
