/*
 * Runs tables of inputs through the number parser, the splitters, the trimmer and the
 * constant-name parsers and compares with literal results. Escaping and SplitStringByChar form a
 * pair: one puts a backslash before separators inside a piece, the other takes it away again,
 * whereas SplitStringBySeparator knows no escapes. The name tests hold a TraceRecorder around the
 * parsers, because three of them report an unknown name by a trace line besides returning a
 * default.
 */
#include "session/constant_names.h"
#include "session/locale_number.h"
#include "session/split.h"
#include "trace_recorder.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

using testing::TraceLine;
using testing::TraceRecorder;

// Parsing keeps what was read before the first character that cannot continue the number. Comma
// and point are equal decimal marks and a second mark ends the number, so 1.234,5 gives 1.234. An
// exponent without digits is dropped, and 1e400 overflows to HUGE_VAL.
TEST(ParseLocaleDouble, ReadsTheLeadingNumberWithEitherDecimalMark) {
    const struct {
        std::u16string_view text;
        double value;
    } cases[] = {
        {u"1,5", 1.5},   {u"1.234,5", 1.234},   {u"-2.5e3", -2500.0}, {u"abc", 0.0},
        {u"", 0.0},      {u"  +7.25xyz", 7.25}, {u"1.-5", 1.0},       {u"3e", 3.0},
        {u".5", 0.5},    {u"-.", 0.0},          {u"inf", 0.0},        {u"0x10", 0.0},
        {u"1,2,3", 1.2}, {u"1e400", HUGE_VAL},  {u"12E-1", 1.2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseLocaleDouble(c.text), c.value)
            << std::string(c.text.begin(), c.text.end());
}

TEST(ParseLocaleDouble, IgnoresACommaDecimalProcessLocale) {
    // Copied because setlocale returns storage that a later setlocale call may overwrite.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8";
    const double point = ParseLocaleDouble(u"2.75");
    const double comma = ParseLocaleDouble(u"2,75");
    const std::string during = std::setlocale(LC_ALL, nullptr);
    // Put back before the checks, so that a failing one cannot leave the German locale to later
    // tests.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_DOUBLE_EQ(point, 2.75);
    EXPECT_DOUBLE_EQ(comma, 2.75);
    EXPECT_EQ(during.find("de_DE"), 0u) << "the call changed the process locale";
}

struct SplitCase {
    std::u16string_view text;
    char16_t separator;
    int maxCount;
    std::vector<std::u16string> parts;
};

// A limit of zero or less means no limit. With a limit the last part takes the rest of the text
// verbatim, escapes included: x\#y#z\#w with limit 2 gives x#y and z\#w. Empty parts are kept, and
// an empty text counts as one empty part.
TEST(SplitStringByChar, SplitsAtUnescapedSeparators) {
    const SplitCase cases[] = {
        {u"", u'#', 0, {u""}},
        {u"a#b#c", u'#', 0, {u"a", u"b", u"c"}},
        {u"a#b#c", u'#', 2, {u"a", u"b#c"}},
        {u"a#b#c", u'#', -1, {u"a", u"b", u"c"}},
        {u"a\\#b#c", u'#', 1, {u"a\\#b#c"}},
        {u"a\\,b,c", u',', 0, {u"a,b", u"c"}},
        {u"\\#a", u'#', 0, {u"#a"}},
        {u"#a", u'#', 0, {u"", u"a"}},
        {u"a##b#", u'#', 0, {u"a", u"", u"b", u""}},
        {u"a\\#b\\#c", u'#', 0, {u"a#b#c"}},
        {u"x\\#y#z\\#w", u'#', 2, {u"x#y", u"z\\#w"}},
    };
    for (const SplitCase& c : cases) {
        // The element already there shows that parts are appended, while the returned count covers
        // the new parts alone.
        std::vector<std::u16string> out{u"kept"};
        const int n = SplitStringByChar(out, c.text, c.separator, c.maxCount);
        std::vector<std::u16string> want{u"kept"};
        want.insert(want.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(out, want) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(n, static_cast<int>(c.parts.size()));
    }
}

TEST(SplitStringBySeparator, SplitsAtTheSeparatorText) {
    const struct {
        std::u16string_view text, separator;
        int maxCount;
        std::vector<std::u16string> parts;
    } cases[] = {
        {u"x::y::z", u"::", 0, {u"x", u"y", u"z"}}, {u"x::y::z", u"::", 1, {u"x::y::z"}},
        {u"x::y::z", u"::", 2, {u"x", u"y::z"}},    {u"a&&&&b", u"&&", 0, {u"a", u"", u"b"}},
        {u"src::", u"::", 0, {u"src", u""}},        {u"plain", u"#", 0, {u"plain"}},
        {u"a\\#b", u"#", 0, {u"a\\", u"b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::u16string> out;
        EXPECT_EQ(SplitStringBySeparator(out, c.text, c.separator, c.maxCount),
                  static_cast<int>(c.parts.size()));
        EXPECT_EQ(out, c.parts) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(EscapeSeparator, SplitGivesTheEscapedTextsBack) {
    EXPECT_EQ(EscapeSeparator(u"a#b#", u'#'), u"a\\#b\\#");
    const std::vector<std::u16string> pieces{u"a#b", u"##", u"", u"plain", u"#lead"};
    // Builds a\#b#\#\###plain#\#lead, where the two bare separators in a row stand for the empty
    // piece.
    std::u16string joined = EscapeSeparator(pieces[0], u'#');
    for (std::size_t i = 1; i < pieces.size(); ++i)
        joined += u"#" + EscapeSeparator(pieces[i], u'#');
    std::vector<std::u16string> out;
    SplitStringByChar(out, joined, u'#', 0);
    EXPECT_EQ(out, pieces);
}

// An element of nothing but white space becomes empty yet stays in the list, so positions do not
// shift.
TEST(TrimStrings, TrimsEveryElementInPlace) {
    std::vector<std::u16string> list{u"  a b \t", u"\r\n", u"c", u"\v\fd"};
    TrimStrings(list);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"a b", u"", u"c", u"d"}));
}

TEST(ConstantNames, ParsersTakeNamesInAnyCase) {
    using Parser = int (*)(std::u16string_view);
    const struct {
        Parser parse;
        std::u16string_view name;
        int value;
    } cases[] = {
        {InteractorModeFromName, u"cvModeSelect", 0},
        {InteractorModeFromName, u"CVMODEZOOMOUTLOGIC", 8},
        {InteractorModeFromName, u"cvDigitConnectedLink", 12},
        {MetaTypeFromName, u"", 6},
        {MetaTypeFromName, u"graphic", 0},
        {MetaTypeFromName, u"Schema", 1},
        {MetaTypeFromName, u"cvMetaTypeDocument", 1},
        {MetaTypeFromName, u"legend_property_filter", 5},
        {MetaTypeFromName, u"View", 3},
        {ExecutionModeFromName, u"debug", 2},
        {ExecutionModeFromName, u"cvCreation", 1},
        {GraphicTypeEffectFromName, u"selectability", 5},
        {GraphicTypeEffectFromName, u"cvGraphicTypeMobility", 3},
        {GraphicTypeEffectFromName, u"unknown", 0},
        {DataSourceKindFromName, u"CVDAOODBCDIRECTCONNECTION", 1},
        {DataSourceKindFromName, u"cvADOConnectionWithParameters", 2},
        {DataSourceKindFromName, u"cvADOConnectionWithoutParameters", 3},
        {DataSourceKindFromName, u"cvDAOJet", 3},
    };
    TraceRecorder traces;
    for (const auto& c : cases)
        EXPECT_EQ(c.parse(c.name), c.value) << std::string(c.name.begin(), c.name.end());
    // The empty meta type name giving 6 and the effect name "unknown" giving 0 must also pass
    // without a trace.
    EXPECT_TRUE(traces.Lines().empty());
}

// The effect and data source parsers fall back silently, to 0 and 3; the other three give 0 and a
// trace at level 0.
TEST(ConstantNames, UnknownNamesGiveTheDefaultAndATraceWhereTheParserHasOne) {
    TraceRecorder traces;
    EXPECT_EQ(InteractorModeFromName(u"cvModeFly"), 0);
    EXPECT_EQ(MetaTypeFromName(u"Legend"), 0);
    EXPECT_EQ(ExecutionModeFromName(u"Fast"), 0);
    EXPECT_EQ(GraphicTypeEffectFromName(u"Fast"), 0);
    EXPECT_EQ(DataSourceKindFromName(u"Fast"), 3);
    EXPECT_EQ(traces.Lines(), (std::vector<TraceLine>{
                                  {0, u"string cvModeFly is not an interactor"},
                                  {0, u"string Legend is not a meta type"},
                                  {0, u"string Fast is not an execution mode"},
                              }));
}

TEST(ConstantNames, NothingIsTracedWithoutASink) {
    EXPECT_EQ(MetaTypeFromName(u"nothing"), 0);
}

} // namespace
} // namespace vesk::objectmodel
