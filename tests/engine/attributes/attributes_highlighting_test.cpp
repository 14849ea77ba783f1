// The engine-wide highlighting attributes: read, set and unset by code, with or without an open
// engine, and unknown codes refused without a change.
#include "log_text.h"
#include "store/journal.h"
#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <iterator>
#include <string>

#include "attributes_support.h"
#include "graph/open/engine_defaults.h"

namespace vesk::testing {
namespace {

using HighlightingTest = AttributesTest;

// Says for each code whether its value is a double, which decides both the type of the argument
// passed to the setter and the member to read back.
struct Slot {
    int code;
    bool real;
};
const Slot kSlots[] = {{1000, false}, {1001, false}, {1002, true},  {1006, false}, {1007, false},
                       {1008, false}, {1009, false}, {1186, false}, {1187, false}, {1188, false},
                       {1189, false}, {1190, false}, {1191, true},  {1192, false}};

// The journal and error file as plain ASCII.
std::string Log() {
    std::string text = testing::ReadLogBytes("vesk.log");
    // Dropping the zero bytes turns two-byte characters of the ASCII range into single ones, so
    // plain string searches match.
    std::erase(text, '\0');
    return text;
}

// Counting sets does not pick up unsets: "FSetHighlighting" does not occur within
// "FUnsetHighlighting".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// All three fields start at 99, a value the tests never set, so a field the reader fails to write
// shows up in the comparison.
FEventParameter Get(int code, int* result = nullptr) {
    FEventParameter v{};
    v.kind = 99;
    v.integer = 99;
    v.real = 99;
    const int r = FGetHighlightingGraphicEffect(code, &v);
    if (result != nullptr) *result = r;
    return v;
}

TEST_F(HighlightingTest, EachCodeIsSetReadAndUnsetOnItsOwn) {
    for (const Slot& s : kSlots) {
        int result = 0;
        FEventParameter v = Get(s.code, &result);
        EXPECT_EQ(result, 1) << s.code;
        EXPECT_EQ(v.kind, -1) << s.code << " starts unset";
        // An unset code must have its integer cleared to 0, not left at the 99 put there before
        // the call.
        EXPECT_EQ(v.integer, 0) << s.code;
        if (s.real)
            FSetHighlightingGraphicEffect(s.code, 2.5);
        else
            FSetHighlightingGraphicEffect(s.code, s.code - 990);
        // The value passed for an integer code is the code less 990, so 1000 gets 10 and 1192 gets
        // 202. No two of them agree, and a write into a neighbour's place would show in the second
        // loop.
        EXPECT_EQ(FErrorCode, 0) << s.code;
        v = Get(s.code);
        EXPECT_EQ(v.kind, s.real ? 2 : 1) << s.code;
        if (s.real)
            EXPECT_EQ(v.real, 2.5) << s.code;
        else
            EXPECT_EQ(v.integer, s.code - 990) << s.code;
    }
    // Every other code still holds its own value.
    for (const Slot& s : kSlots) {
        const FEventParameter v = Get(s.code);
        if (s.real)
            EXPECT_EQ(v.real, 2.5) << s.code;
        else
            EXPECT_EQ(v.integer, s.code - 990) << s.code;
        // Each code is unset only after its own value was checked, so an unset that also cleared a
        // later code would make that code's check fail.
        FUnsetHighlightingGraphicEffect(s.code);
        EXPECT_EQ(Get(s.code).kind, -1) << s.code;
    }
    // With every code unset the whole structure equals a freshly built one, which also covers
    // fields that no code reads.
    EXPECT_EQ(Highlighting(), HighlightingAttributes{});
}

TEST_F(HighlightingTest, AWidthReadsAsUnsetAfterItsUnset) {
    FSetHighlightingGraphicEffect(FLineWidth, 3.0);
    FUnsetHighlightingGraphicEffect(FLineWidth);
    int result = 0;
    EXPECT_EQ(Get(FLineWidth, &result).kind, -1);
    EXPECT_EQ(result, 1);
    // An unset width is stored as DBL_MAX, since 0 could be a real width. The reader has to turn
    // that into kind -1 and not hand it out as a number.
    EXPECT_EQ(Highlighting().lineWidth, DBL_MAX);
}

TEST_F(HighlightingTest, UnknownCodesAreRefusedAndChangeNothing) {
    // One real setting, so that "nothing changed" is compared with something other than the
    // defaults.
    FSetHighlightingGraphicEffect(FLineColor, 4);
    const HighlightingAttributes before = Highlighting();
    // Mostly the neighbours of the accepted codes: 1003 follows 1002, 1010 follows 1009, 1185
    // precedes 1186 and 1193 follows 1192. A range test that is one too wide would let them in.
    for (int code : {0, 1003, 1010, 1185, 1193, -1}) {
        // A mark that differs from both 0 and 801, showing that the call itself wrote the error.
        FErrorCode = 5;
        int result = -1;
        // Read as unset, with the result of any read: only the error tells.
        EXPECT_EQ(Get(code, &result).kind, -1) << code;
        EXPECT_EQ(result, 1) << code;
        EXPECT_EQ(FErrorCode, 801) << code;
        FErrorCode = 5;
        FSetHighlightingGraphicEffect(code, 9);
        EXPECT_EQ(FErrorCode, 801) << code;
        FUnsetHighlightingGraphicEffect(code);
        EXPECT_EQ(FErrorCode, 801) << code;
    }
    EXPECT_EQ(Highlighting(), before);
    // The refused sets write nothing; each unset is journaled before its test.
    const std::string log = Log();
    // The one set found is the accepted FLineColor at the top.
    EXPECT_EQ(Count(log, "FSetHighlightingGraphicEffect("), 1u) << log;
    // One for each of the six refused codes.
    EXPECT_EQ(Count(log, "FUnsetHighlightingGraphicEffect("), 6u) << log;
    EXPECT_EQ(FGetHighlightingGraphicEffect(FLineColor, nullptr), 0);
    // Without checking nothing is reported and the read still gives 1.
    SetArgumentChecking(0);
    FErrorCode = 5;
    int result = -1;
    EXPECT_EQ(Get(1003, &result).kind, -1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(FErrorCode, 5);
    // Checking is a global switch, so it is put back for whatever runs next.
    SetArgumentChecking(1);
}

TEST_F(HighlightingTest, TheSettingsAreKeptWithTheEngineClosed) {
    FCloseVesk();
    // Clears what closing may have left, so the 0 expected below speaks for the two sets alone.
    FErrorCode = 0;
    FSetHighlightingGraphicEffect(FFrameLineWidth, 0.5);
    FSetHighlightingGraphicEffect(FTextColor, 3);
    EXPECT_EQ(FErrorCode, 0);
    // The values are held outside the engine's open state: set and read both work after the close.
    EXPECT_EQ(Get(FFrameLineWidth).real, 0.5);
    EXPECT_EQ(Get(FTextColor).integer, 3);
}

TEST_F(HighlightingTest, TheSetIsJournaledAsACodeAndItsValue) {
    FSetHighlightingGraphicEffect(FLineWidth, 1.5);
    FSetHighlightingGraphicEffect(FFillColor, 6);
    const std::string log = Log();
    // A width is written with two decimals and a colour as a plain integer, both followed by the 0
    // that ends the list. A journal reader depends on this exact text.
    EXPECT_EQ(Count(log, "FSetHighlightingGraphicEffect(FLineWidth,1.50,0)"), 1u) << log;
    EXPECT_EQ(Count(log, "FSetHighlightingGraphicEffect(FFillColor,6,0)"), 1u) << log;
}

} // namespace
} // namespace vesk::testing
