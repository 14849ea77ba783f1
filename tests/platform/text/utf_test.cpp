#include "platform/text/utf.h"
#include <gtest/gtest.h>

TEST(Utf, AsciiRoundTrip) { EXPECT_EQ(vesk::text::ToUtf8(vesk::text::FromUtf8("abc")), "abc"); }
