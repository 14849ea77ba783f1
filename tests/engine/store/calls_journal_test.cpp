/*
 * Checks the text of journal lines, one call per line, built by FormatJournalLine from a function
 * name, typed arguments and a decoded attribute list. Small helpers turn variadic attributes into
 * a list and pass it on, so that a test reads as a call beside its expected line. The cases cover
 * keywords, escapes, unknown kinds and codes, object numbering and number formats. Numbers are
 * compared with the general text conversions, and also under a locale with a decimal comma.
 */
#include "platform/text/format.h"
#include "store/journal.h"
#include "store/list_registry.h"
#include "store/result_list.h"
#include "store/store.h"
#include "vesk/codes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vesk {
namespace {

// Reads attributes as an export would: a code, its values, then the next code, up to a closing 0.
// The rules come first because va_start needs the last named parameter, and that one must not be a
// reference.
AttrList Decode(const AttrDecodeRules& rules, int first, ...) {
    va_list args;
    va_start(args, first);
    AttrList list = DecodeAttrList(first, args, rules);
    va_end(args);
    return list;
}

// Takes the arguments as a vector so that a test can write them as a braced list. Without a list
// the line still ends in the closing 0.
std::u16string Line(std::u16string_view name, std::vector<JournalArg> args,
                    const AttrList* list = nullptr) {
    return FormatJournalLine(name, args, list);
}

std::u16string ListLine(const AttrList& list) {
    return Line(u"F", {}, &list);
}

TEST(JournalLines, CallsFromTheirArguments) {
    const AttrList color = Decode({}, FLineColor, 3, 0);
    EXPECT_EQ(Line(u"FCreateNode", {JournalDouble(12.5), JournalDouble(30.0)}, &color),
              u"FCreateNode(12.50,30.00,FLineColor,3,0)\n");

    // The context changes how many values a code takes. Among engine defaults FLinkPoint is
    // followed by four values, here 2, 3, 1.5 and 1, and not by the two coordinates of a point.
    const AttrDecodeRules defaults{.context = AttrContext::EngineDefaults};
    const AttrList set = Decode(defaults, FLineColor, 5, FLineWidth, 2.0, 0);
    EXPECT_EQ(Line(u"FSetVeskDefault", {}, &set),
              u"FSetVeskDefault(FLineColor,5,FLineWidth,2.00,0)\n");
    const AttrList marker = Decode(defaults, FLinkPoint, 2, 3, 1.5, 1, 0);
    EXPECT_EQ(Line(u"FSetVeskDefault", {}, &marker), u"FSetVeskDefault(FLinkPoint,2,3,1.50,1,0)\n");

    EXPECT_EQ(Line(u"FClearNet", {}), u"FClearNet(0)\n");
    // A null object and a null string are both written as NULL, but a null list as an empty
    // LIST(). -0.125 is an exact half of a hundredth and rounds to the even digit, giving -0.12.
    EXPECT_EQ(Line(u"FMoveNode", {JournalObject(nullptr), JournalDouble(-0.125),
                                  JournalString(u"A b"), JournalString(nullptr), JournalChar(u';'),
                                  JournalLong(-40), JournalList(nullptr)}),
              u"FMoveNode(NULL,-0.12,\"A b\",NULL,';',-40,LIST(),0)\n");
}

TEST(JournalLines, IntegerArgumentsNamePropertyTypes) {
    // An integer argument that equals a property type is written as its name. 2062 lies between
    // named values but has no name of its own, so it stays a number.
    const std::pair<int, std::u16string_view> cases[] = {
        {2060, u"F_DISCRETE,"}, {2061, u"F_BOUNDED,"}, {2062, u"2062,"},
        {2063, u"F_TEXTUAL,"},  {2064, u"F_DIRECT,"},  {-3, u"-3,"}};
    for (auto [value, written] : cases)
        EXPECT_EQ(Line(u"F", {JournalInt(value)}), u"F(" + std::u16string(written) + u"0)\n");
}

TEST(JournalLines, ValueTypeIsRememberedNotWritten) {
    // The value type tells the decoder how to read the filter values: with 2 they are doubles, one
    // after the text of a discrete filter and two after that of a bounded one. The argument that
    // carries the type leaves no trace in the line.
    const AttrDecodeRules rules{
        .context = AttrContext::PropertyAttributes, .directProperty = true, .valueType = 2};
    // FLineWidth is the value of FGraphicEffect here, not a code of its own, so it is written as
    // the number 1002 and takes no width after it.
    const AttrList list = Decode(rules, FGraphicEffect, FLineWidth, FDiscreteFilter, u"low", 2.5,
                                 FBoundedFilter, u"mid", 1.0, 2.0, FLabelPort, 4, 0);
    EXPECT_EQ(Line(u"FCreateProperty", {JournalInt(F_DIRECT), JournalValueType(2)}, &list),
              u"FCreateProperty(F_DIRECT,FGraphicEffect,1002,FDiscreteFilter,\"low\",2.50,"
              u"FBoundedFilter,\"mid\",1.00,2.00,FLabelPort,4,0)\n");
}

TEST(JournalLines, UnknownKindEndsTheLineAtOnce) {
    // Kind 6 is not one the writer knows. The line stops there, without the later argument, the
    // closing 0 or the bracket, but still with its line end.
    EXPECT_EQ(Line(u"F", {JournalInt(1), JournalArg{6, {}}, JournalInt(2)}), u"F(1, UNKNOWN\n");
    EXPECT_EQ(Line(u"F", {JournalArg{8, {}}}), u"F( UNKNOWN\n");
}

TEST(JournalLines, CodeWithoutKeywordEndsTheList) {
    static constexpr AttrExtraCode extra[] = {{1234, AttrForm::INT}};
    // The extra entry tells the decoder that 1234 takes one int, so it can step over the 3 and go
    // on to FLineWidth: three entries in all. The writer has no keyword for 1234 and drops it and
    // all that follows, but still closes the line.
    const AttrList list = Decode({.extra = extra}, FLineColor, 5, 1234, 3, FLineWidth, 1.0, 0);
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(ListLine(list), u"F(FLineColor,5,0)\n");
}

TEST(JournalLines, CodesWithAFormOfTheirOwn) {
    // Two points as x, y pairs; the array codes take the count 2 and this address.
    // FLinkPointsArray is written out as separate FLinkPoint entries, while FPointsArray keeps its
    // count and lists the bare numbers.
    const double xy[] = {1, 2, 3, 4};
    // The address of a plain int stands in for a space. It is not a known record, so FSpace is
    // written with NULL.
    const int space = 0;
    // Each row is a decoded list and the text expected between "F(" and the closing "0)". Many
    // codes name their value, and an unnamed value is not treated alike everywhere: FDetectability
    // 2 gives UNKNOWN, FArrowMode 7 leaves the keyword alone, and FDisplayMode 5 counts as
    // F_REDRAW like any value tested here but 0. FInterlineSpacing has six decimals where other
    // doubles have two, and FTitle is written without quotes.
    const struct {
        AttrList list;
        std::u16string_view written;
    } cases[] = {
        {Decode({}, FDetectability, 2, 0), u"FDetectability,UNKNOWN,"},
        {Decode({}, FVisibility, 0, FResizing, 1, 0),
         u"FVisibility,F_INVISIBLE,FResizing,F_RESIZABLE,"},
        {Decode({}, FLegendVisibility, 1, FColorMode, 0, 0),
         u"FLegendVisibility,F_VISIBLE,FColorMode,F_NOT_SLAVE,"},
        {Decode({}, FArrowMode, 2049, 0), u"FArrowMode,F_ENDPOINTS,"},
        {Decode({}, FArrowMode, 7, FRelaterArrowMode, 2046, 0), u"FArrowMode,FRelaterArrowMode,"},
        {Decode({}, FDisplayMode, 0, FDisplayMode, 5, 0),
         u"FDisplayMode,F_NO_REDRAW,FDisplayMode,F_REDRAW,"},
        {Decode({}, FZoomMode, 2057, FLinkDrawMode, 1, 0),
         u"FZoomMode,F_NO_SCALE,FLinkDrawMode,F_CONTINUOUS,"},
        {Decode({}, FOrientation, 2055, FMoveMode, 1, 0),
         u"FOrientation,F_LANDSCAPE,FMoveMode,UNKNOWN,"},
        {Decode({}, FLabelDisplayMode, 2038, FLabelPlacement, 2066, 0),
         u"FLabelDisplayMode,F_FILTER_NAME,FLabelPlacement,F_ABOVE,"},
        {Decode({}, FCompactionDisplayMode, 2080, 0), u"FCompactionDisplayMode,F_COMPACTED,"},
        {Decode({}, FPositionOnLink, 2084, 0.5, 0), u"FPositionOnLink,F_RELATIVE,0.50,"},
        {Decode({}, FClosedCircleArc, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 2035, 0),
         u"FClosedCircleArc,1.00,2.00,3.00,4.00,5.00,6.00,7.00,F_PIE,"},
        {Decode({}, FTextBkColor, -2, FTextBkColor, 12, 0),
         u"FTextBkColor,F_TRANSPARENT,FTextBkColor,12,"},
        {Decode({}, FLinkPointsArray, 2, xy, 0),
         u"FLinkPointsArray,FLinkPoint,1.00,2.00,FLinkPoint,3.00,4.00,"},
        {Decode({}, FPointsArray, 2, xy, 0), u"FPointsArray,2,1.00,2.00,3.00,4.00,"},
        {Decode({}, FInterlineSpacing, 0.1, 0), u"FInterlineSpacing,0.100000,"},
        {Decode({}, FXShift, 1.5, FMouseButton, 2, 0), u"FXShift,1.50,FMouseButton,2,"},
        {Decode({}, FExternalWindow, 4000000000u, 0), u"FExternalWindow,4000000000,"},
        {Decode({}, FSeparator, u';', FTitle, u"Plan 1", 0), u"FSeparator,';',FTitle,Plan 1,"},
        {Decode({}, FText, 1.0, 2.0, u"t", FSubsymbol, u"s", 1.0, 2.0, 3.0, 4.0, 0),
         u"FText,1.00,2.00,\"t\",FSubsymbol,\"s\",1.00,2.00,3.00,4.00,"},
        {Decode({}, FLegendSubGraphicEffect, nullptr, u"a", u"b", 0),
         u"FLegendSubGraphicEffect,NULL,\"a\",\"b\","},
        {Decode({}, FRerouterLineAttributes, 1, 2, 0.5, FVeskWindow, 1, 2, 3, 4, 0),
         u"FRerouterLineAttributes,1,2,0.50,FVeskWindow,1,2,3,4,"},
        {Decode({}, FSpace, &space, FOrigin, FNoBorder, 0), u"FSpace,NULL,FOrigin,FNoBorder,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListLine(c.list), u"F(" + std::u16string(c.written) + u"0)\n");
}

// Whole numbers at every width and sign, as "%d" writes them, and a line far longer than any
// the buffer held before.
TEST(JournalLines, WholeNumbersAtEveryWidthAndLongLines) {
    // The values sit on both sides of each change in length or sign. The smallest one has no
    // positive counterpart in 32 bits, so a writer that simply negated it would overflow.
    for (std::int32_t v :
         {std::numeric_limits<std::int32_t>::min(), -2147483647, -100, -10, -9, -1, 0, 1, 9, 10, 99,
          100, 101, 999999999, 1000000000, std::numeric_limits<std::int32_t>::max()}) {
        const std::u16string digits = text::Format(u"%d", v);
        EXPECT_EQ(Line(u"F", {JournalInt(v), JournalLong(v)}),
                  u"F(" + digits + u"," + digits + u",0)\n")
            << v;
    }
    const std::u16string text(70000, u'x');
    EXPECT_EQ(Line(u"F", {JournalString(text.c_str()), JournalDouble(0.25)}),
              u"F(\"" + text + u"\",0.25,0)\n");
}

TEST(JournalLines, TextsCannotBreakTheLine) {
    // A raw quote or line break in a text would end the text or the line early. FTitle has no
    // quotes around it, but its carriage return is escaped all the same.
    const AttrList list = Decode({}, FObjectName, u"a\"b\nc\\d", FTitle, u"x\ry", 0);
    EXPECT_EQ(Line(u"FCreateNet", {JournalString(u"q\"\t")}, &list),
              u"FCreateNet(\"q\\\"\\t\",FObjectName,\"a\\\"b\\nc\\\\d\",FTitle,x\\ry,0)\n");
}

// Every unit that needs an escape, in a quoted text, as a character and in an escaped
// function name, against escapes spelt out here; and a long text dense with them, so that
// escapes fall on every place where the line takes more room.
TEST(JournalLines, EveryEscapeWrittenInFull) {
    // Written out separately from the code under test, so that a mistake in the writer's own
    // escapes cannot hide in the expected text.
    const auto escape = [](char16_t c) -> std::u16string {
        switch (c) {
        case u'"':
            return u"\\\"";
        case u'\\':
            return u"\\\\";
        case u'\n':
            return u"\\n";
        case u'\r':
            return u"\\r";
        case u'\t':
            return u"\\t";
        default:
            // Other control characters become two hex digits: 0x1F gives \x1f. From 0x20 up a
            // character stands for itself, 0x7F included.
            return c < 0x20 ? text::Format(u"\\x%02x", static_cast<unsigned>(c))
                            : std::u16string(1, c);
        }
    };
    for (char16_t c = 0; c < 0x80; ++c) {
        EXPECT_EQ(Line(u"F", {JournalChar(c)}), u"F('" + escape(c) + u"',0)\n") << int(c);
        // Zero can be tested only as a single character, where it gives '\x00'; in the two C
        // strings below it would cut the text short.
        if (c == 0) continue; // ends a C string
        const std::u16string text = u"a" + std::u16string(1, c) + u"b";
        // Appended one by one: gcc 12 sees no bound on a string added to a literal's front.
        std::u16string escaped = u"a";
        escaped += escape(c);
        escaped += u"b";
        EXPECT_EQ(Line(u"F", {JournalString(text.c_str())}), u"F(\"" + escaped + u"\",0)\n")
            << int(c);
        // The function name is escaped as well, but it gets no quotes.
        EXPECT_EQ(Line(text, {}), escaped + u"(0)\n") << int(c);
    }

    std::u16string dense, written;
    for (int i = 0; i < 5000; ++i) {
        // The first matching rule wins: 0 and 77 give a line break, 11 gives 0x1F, 13 a quote, and
        // the rest run through the alphabet. No unit is zero, so c_str() passes the whole text.
        const char16_t c = i % 7 == 0    ? u'\n'
                           : i % 11 == 0 ? char16_t{0x1F}
                           : i % 13 == 0 ? u'"'
                                         : static_cast<char16_t>(u'a' + i % 26);
        dense += c;
        written += escape(c);
    }
    EXPECT_EQ(Line(u"F", {JournalString(dense.c_str()), JournalInt(7)}),
              u"F(\"" + written + u"\",7,0)\n");
}

class JournalObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildSchema();
        // The order of adding matters: an object's number in the journal is its place in the list
        // of its type, oldest first.
        for (Record*& node : nodes) {
            node = RecAllocate(T_NOEUD);
            RecAddToTypeList(T_NOEUD, node);
        }
        link = RecAllocate(T_ARC);
        RecAddToTypeList(T_ARC, link);
    }
    void TearDown() override {
        // A test that frees a node itself sets its entry to null, which keeps it from being freed
        // twice here.
        for (Record* node : nodes)
            if (node != nullptr) RecUnlinkAndFree(T_NOEUD, node);
        RecUnlinkAndFree(T_ARC, link);
    }
    Record* nodes[3] = {};
    Record* link = nullptr;
};

TEST_F(JournalObjects, OldestRecordOfItsTypeIsOne) {
    // Each type counts on its own: the third node is NOEUD(3) while the only link is ARC(1).
    EXPECT_EQ(Line(u"F", {JournalObject(nodes[0]), JournalObject(nodes[2]), JournalObject(link)}),
              u"F(NOEUD(1),NOEUD(3),ARC(1),0)\n");
    // An address that was never registered as a record is written as NULL.
    int local = 0;
    EXPECT_EQ(Line(u"F", {JournalObject(&local)}), u"F(NULL,0)\n");

    FObjectList* list = NewObjectList();
    // Each cell goes in front of the one before, so the link comes first and the node second, and
    // the list is written in that order.
    auto* cells = PrependResult(link, PrependResult(nodes[1], nullptr));
    list->first = reinterpret_cast<FListCell*>(cells);
    // With two cells the one after the first is also the last. First, last and count must agree,
    // since they are filled in by hand here.
    list->last = reinterpret_cast<FListCell*>(cells->next);
    list->count = 2;
    FObjectList* empty = NewObjectList();
    EXPECT_EQ(Line(u"F", {JournalList(list), JournalList(empty)}),
              u"F(LIST(ARC(1),NOEUD(2)),LIST(),0)\n");
    DeleteObjectList(list);
    DeleteObjectList(empty);
}

TEST_F(JournalObjects, DeletedRecordIsNullAndOthersRenumber) {
    Record* gone = nodes[1];
    RecUnlinkAndFree(T_NOEUD, gone);
    nodes[1] = nullptr;
    // The number is a place in the list, not an identity: once the second node is gone the third
    // becomes NOEUD(2).
    EXPECT_EQ(Line(u"F", {JournalObject(gone), JournalObject(nodes[0]), JournalObject(nodes[2])}),
              u"F(NULL,NOEUD(1),NOEUD(2),0)\n");
}

// Doubles are written with two decimals exactly as the general fixed-point conversion writes
// them: halves of a hundredth round to even, large and special values alike.
TEST(JournalLines, DoublesAsTheFixedPointConversionWritesThem) {
    // 0.125 and 0.375 are exact in binary and so are true ties, giving 0.12 and 0.38. 2.675 is
    // stored slightly below its decimal value and gives 2.67. The powers of two lie where doubles
    // no longer hold fractions, and the rest are extremes and special values.
    std::vector<double> values = {0,
                                  -0.0,
                                  0.005,
                                  0.015,
                                  0.125,
                                  0.375,
                                  -0.125,
                                  2.675,
                                  1.005,
                                  99.995,
                                  -0.001,
                                  1e15 + 0.5,
                                  0x1p56,
                                  0x1p56 - 8,
                                  0x1p53 + 2,
                                  1e300,
                                  5e-324,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Whole hundredths and their halves, then arbitrary bit patterns.
        const double k = static_cast<double>(random() % 2000000) - 1000000;
        values.push_back(k / 100);
        values.push_back((k + 0.5) / 100);
        std::uint64_t bits = random();
        double any;
        // Copying the bits reaches the whole range of doubles, with subnormals, infinities and
        // NaNs among them.
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
        // A whole number below a million divided by a power of two up to 2^39, so the values range
        // from large to tiny and some are exact ties.
        values.push_back(std::ldexp(static_cast<double>(random() % 1000000), -int(random() % 40)));
    }
    for (double v : values) {
        std::u16string expected = u"F(";
        text::AppendFixed(expected, v, 2);
        expected += u",0)\n";
        // Stops at the first mismatch; with more than 80000 values a general fault would otherwise
        // flood the output.
        ASSERT_EQ(Line(u"F", {JournalDouble(v)}), expected) << v;
    }
}

TEST(JournalLines, NumbersIgnoreTheUserLocale) {
    // Copied at once, because a later setlocale call may overwrite the string it returned.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    const AttrList list = Decode({}, FLineWidth, 2.5, FInterlineSpacing, 0.25, FPoint, -1.0, 1234.5,
                                 FObjectNumber, 1234567, 0);
    const std::u16string line = Line(u"FCreateNode", {JournalDouble(12.5)}, &list);
    // Put back before the comparison, so that the locale is restored whatever the result.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(line, u"FCreateNode(12.50,FLineWidth,2.50,FInterlineSpacing,0.250000,FPoint,-1.00,"
                    u"1234.50,FObjectNumber,1234567,0)\n");
}

} // namespace
} // namespace vesk
