// The tools' preferences: one entry per code and tool bit, values of every kind, the zoom rate's
// fallback, unknown codes with checking on and off, and the table emptied by closing.
#include "display/tools/tool_conventions.h"
#include "display/tools/tool_preferences.h"
#include "gesture_harness.h"

namespace vesk::testing {
namespace {

// Writes preferences for masks of tool bits, reads them back one bit at a time, and checks the
// value, the return and the error left behind. FSetEventProcedurePreference stores an entry per
// bit of the mask, FUnsetEventProcedurePreference takes entries away by the same kind of mask, and
// Get reads through a zeroed FEventParameter. A return of 1 means an entry was found; the
// parameter can still be filled when the return is 0. The last test closes and reopens the engine,
// which it must do in that order to see the table emptied.
class ToolPreferenceTest : public SpaceTest {
  protected:
    // Starts kind at 99, which no test expects, so a kind of -1 must have been written by the read
    // itself, even when that read returns 0.
    static FEventParameter Get(int bit, int code, int* result = nullptr) {
        FEventParameter v{};
        v.kind = 99;
        const int r = FGetEventProcedurePreference(bit, code, &v);
        if (result != nullptr) *result = r;
        return v;
    }
};

TEST_F(ToolPreferenceTest, EachKindIsKeptPerToolBit) {
    void* drawing = FCreateDrawing(10.0, 10.0, 0);
    FSetEventProcedurePreference(0x800000, FMouseButton, 3);
    // One call, two entries: the loop below reads 0x1000000 and 0x2000000 separately and finds
    // 0.25 under both.
    FSetEventProcedurePreference(0x1000000 | 0x2000000, FZoomRate, 0.25);
    FSetEventProcedurePreference(0x4000, FDrawing, drawing);
    // The character goes in as an int, like the mouse button's 3, but comes back as F_EVENT_CHAR
    // in shortValue: the code decides the kind, not the argument's type.
    FSetEventProcedurePreference(0x4000, FSeparator, static_cast<int>(u'|'));
    std::u16string symbol = u"#79";
    FSetEventProcedurePreference(0x80 | 0x4000000, FSymbol, symbol.c_str());
    symbol[1] = u'8'; // the engine keeps its own copy
    EXPECT_EQ(FErrorCode, 0);

    int r = 0;
    FEventParameter v = Get(0x800000, FMouseButton, &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(v.kind, F_EVENT_INT);
    EXPECT_EQ(v.integer, 3);
    for (int bit : {0x1000000, 0x2000000}) {
        v = Get(bit, FZoomRate, &r);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(v.kind, F_EVENT_DOUBLE);
        EXPECT_EQ(v.real, 0.25);
    }
    v = Get(0x4000, FDrawing, &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(v.kind, F_EVENT_OBJECT);
    EXPECT_EQ(v.object, drawing);
    v = Get(0x4000, FSeparator, &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(v.kind, F_EVENT_CHAR);
    EXPECT_EQ(v.shortValue, u'|');
    const FEventParameter a = Get(0x80, FSymbol, &r);
    EXPECT_EQ(r, 1);
    const FEventParameter b = Get(0x4000000, FSymbol);
    // Stops the test here if no string came back, because the next lines read through the text
    // pointers.
    ASSERT_EQ(a.kind, F_EVENT_STRING);
    EXPECT_EQ(std::u16string(a.text), u"#79");
    EXPECT_EQ(std::u16string(b.text), u"#79");
    EXPECT_NE(a.text, b.text) << "one copy per bit";

    // Unsetting for one bit leaves the other; the bit beside it never had the entry.
    FUnsetEventProcedurePreference(0x80, FSymbol);
    Get(0x80, FSymbol, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(std::u16string(Get(0x4000000, FSymbol).text), u"#79");
    Get(0x100, FMouseButton, &r);
    EXPECT_EQ(r, 0);
}

// Had the second call added an entry instead of replacing the value, the unset below would leave
// one behind and a later read would return 1.
TEST_F(ToolPreferenceTest, ASecondValueReplacesTheFirstInTheSameEntry) {
    FSetEventProcedurePreference(0x1, FLineColor, 3);
    FSetEventProcedurePreference(0x1, FLineColor, 5);
    FSetEventProcedurePreference(0x1, FSymbol, u"#79");
    FSetEventProcedurePreference(0x1, FSymbol, u"#80");
    EXPECT_EQ(Get(0x1, FLineColor).integer, 5);
    EXPECT_EQ(std::u16string(Get(0x1, FSymbol).text), u"#80");
    // One entry each: a single unset leaves nothing behind.
    FUnsetEventProcedurePreference(0x1, FLineColor);
    FUnsetEventProcedurePreference(0x1, FSymbol);
    int r = 0;
    Get(0x1, FLineColor, &r);
    EXPECT_EQ(r, 0);
    Get(0x1, FSymbol, &r);
    EXPECT_EQ(r, 0);
}

TEST_F(ToolPreferenceTest, ReadingAnswersOneBitAndFillsWhatItHas) {
    // Both bits get the entry, so the two-bit read of 0x3 fails because of its mask and not for
    // want of a value.
    FSetEventProcedurePreference(0x3, FLineColor, 4);
    struct Case {
        const char* what;
        int bit, code;
        int result, kind;
        double value;
        int error;
    };
    // In the zoom rate's row the result is 0 although a value of 0.5 is filled in: the result
    // reports an entry, not whether the value is usable.
    const Case cases[] = {
        {"one bit", 0x1, FLineColor, 1, F_EVENT_INT, 4, 0},
        {"two bits, both set", 0x3, FLineColor, 0, -1, 0, 0},
        {"no bit", 0, FLineColor, 0, -1, 0, 0},
        {"a code without entry", 0x1, FLineStyle, 0, -1, 0, 0},
        {"the zoom rate's fallback", 0x80, FZoomRate, 0, F_EVENT_DOUBLE, 0.5, 0},
        {"a code tools do not take", 0x1, FObjectName, 0, -1, 0, 801},
    };
    for (const Case& c : cases) {
        int r = -1;
        const FEventParameter v = Get(c.bit, c.code, &r);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(v.kind, c.kind) << c.what;
        // Both branches become double, so the integer 4 compares equal to 4.0. Where kind is -1
        // the integer still has to be 0.
        EXPECT_EQ(v.kind == F_EVENT_DOUBLE ? v.real : v.integer, c.value) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
}

TEST_F(ToolPreferenceTest, UnknownCodesAreRefusedOnlyWhileCheckingIsOn) {
    FSetEventProcedurePreference(0x1, FObjectName, 7);
    EXPECT_EQ(FErrorCode, 801);
    int r = 0;
    Get(0x1, FObjectName, &r);
    EXPECT_EQ(r, 0);
    FUnsetEventProcedurePreference(0x1, FObjectName);
    EXPECT_EQ(FErrorCode, 801);

    FSetVeskDefault(FErrorTesting, 0, 0);
    // With checking off, a code without any value still makes an entry. It is read after checking
    // is back on and returns 1 with kind -1, so an existing entry is found despite its unknown
    // code.
    FSetEventProcedurePreference(0x1, FObjectName);
    FSetVeskDefault(FErrorTesting, 1, 0);
    const FEventParameter v = Get(0x1, FObjectName, &r);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(v.kind, -1);
    // Once an entry went, an unknown code is no longer refused for the later bits.
    FUnsetEventProcedurePreference(0x1 | 0x2, FObjectName);
    EXPECT_EQ(FErrorCode, 0);
    Get(0x1, FObjectName, &r);
    EXPECT_EQ(r, 0);
}

TEST_F(ToolPreferenceTest, ClosingTheEngineEmptiesTheTable) {
    // A mask of -1 has all 32 bits set, so the read of 0x80000000 further down covers the topmost
    // one.
    FSetEventProcedurePreference(-1, FSymbol, u"#79");
    FSetEventProcedurePreference(0x800000, FMouseButton, 3);
    FCloseVesk();
    FGetEventProcedurePreference(0x800000, FMouseButton, nullptr);
    EXPECT_EQ(FErrorCode, 10);
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    int r = 1;
    Get(0x800000, FMouseButton, &r);
    EXPECT_EQ(r, 0);
    Get(static_cast<int>(0x80000000u), FSymbol, &r);
    EXPECT_EQ(r, 0);
    // The button falls back to 1; a surviving entry would give the 3 set above.
    EXPECT_EQ(ToolMouseButton(0x800000), 1);
}

} // namespace
} // namespace vesk::testing
