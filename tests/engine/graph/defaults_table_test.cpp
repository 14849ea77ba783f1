/*
 * Checks the engine's settings, which are written as lists of code and values ended by 0 and read
 * back one code at a time into an FEventParameter whose kind tells which field holds the value.
 * The tests go through the public set and get calls and, for settings that get refuses, look at
 * the stored value through the setting's row. They also cover unknown codes with the checks on and
 * off, the reset on opening, the journal line and the agreement of the row table with the
 * attribute codes. Settings, the error code and the symbol query are global, so the fixture cleans
 * them before and after each test.
 */
#include "defaults_support.h"
#include "files/text/saved_files.h"
#include "graph/typed_value.h"
#include "store/error_report.h"

#include <cmath>
#include <set>
#include <string>
#include <variant>

namespace vesk {
namespace {

using testing::DefaultsTest;

using Value = std::variant<int, double, std::u16string>;

// The alternative held by the variant decides the type passed in the list. A case for a real
// setting must therefore be written 390.0 and not 390, which would go in as an int.
void Set(int code, const Value& v) {
    if (const int* i = std::get_if<int>(&v))
        FSetVeskDefault(code, *i, 0);
    else if (const double* d = std::get_if<double>(&v))
        FSetVeskDefault(code, *d, 0);
    else
        FSetVeskDefault(code, std::get<std::u16string>(v).c_str(), 0);
}

// The expected value stands apart from the one set because some settings change what they are
// given: 1012 turns 390 into 30, a full turn less, and 1207 drops the sign of -2.5.
struct RoundTrip {
    int code;
    Value set;
    int kind;
    Value expected;
};

class EngineDefaults : public DefaultsTest {};

TEST_F(EngineDefaults, EveryReadableSettingRoundTripsThroughSetAndGet) {
    // Setting 1076 accepts only a folder that exists, so its case uses the temporary folder of
    // this test.
    const std::u16string folder = std::u16string(root.u16string());
    const RoundTrip cases[] = {
        {1000, 5, 1, 5},           {1001, 3, 1, 3},
        {1002, 2.5, 2, 2.5},       {1003, 7, 1, 7},
        {1004, 2, 1, 2},           {1005, 0.75, 2, 0.75},
        {1006, 4, 1, 4},           {1007, 3, 1, 3},
        {1008, 2, 1, 2},           {1009, 6, 1, 6},
        {1010, 3.25, 2, 3.25},     {1011, 3, 1, 3},
        {1012, 390.0, 2, 30.0},    {1013, 0, 1, 0},
        {1014, 1.5, 2, 1.5},       {1015, 23, 1, 23},
        {1016, 0.2, 2, 0.2},       {1017, 1, 1, 1},
        {1066, 2.0, 2, 2.0},       {1067, 0.5, 2, 0.5},
        {1072, 1, 1, 1},           {1073, 1, 1, 1},
        {1074, 0, 1, 0},           {1075, u"/data/meta", 3, u"/data/meta"},
        {1076, folder, 3, folder}, {1126, int(u'|'), 5, int(u'|')},
        {1127, 0.3, 2, 0.3},       {1180, 2, 1, 2},
        {1182, 2, 1, 2},           {1183, 64, 1, 64},
        {1184, 2000, 1, 2000},     {1196, 0.25, 2, 0.25},
        {1207, -2.5, 2, 2.5},      {1234, 3, 1, 3},
        {1241, u"Key", 3, u"Key"}, {1243, 0.5, 2, 0.5},
        {1244, 0.125, 2, 0.125},
    };
    std::set<int> covered;
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.code);
        Set(c.code, c.set);
        EXPECT_EQ(FErrorCode, 0);
        FEventParameter out;
        ASSERT_EQ(FGetVeskDefault(c.code, &out), 1);
        // Stops here on a wrong kind, since the switch below would then read a field of the result
        // that was not filled.
        ASSERT_EQ(out.kind, c.kind);
        switch (c.kind) {
        case 1:
            EXPECT_EQ(out.integer, std::get<int>(c.expected));
            break;
        case 2:
            EXPECT_NEAR(out.real, std::get<double>(c.expected), 1e-9);
            break;
        case 3:
            EXPECT_EQ(std::u16string(out.text), std::get<std::u16string>(c.expected));
            break;
        case 5:
            EXPECT_EQ(out.shortValue, static_cast<unsigned>(std::get<int>(c.expected)));
            break;
        }
        covered.insert(c.code);
    }
    // Every setting that FGetVeskDefault answers is in the cases above.
    for (const DefaultRow& row : EngineDefaultRows()) {
        // Walking the table makes a newly added readable row fail until it gets a case above. Rows
        // of kind SymbolName are left out because their value comes from a query and not from a
        // set; they have their own test.
        if (row.code != 0 && row.gettable && row.kind != DefaultKind::SymbolName) {
            EXPECT_TRUE(covered.contains(row.code)) << row.code;
        }
    }
    // The engine file folder follows its setting.
    EXPECT_EQ(GetEngineFileFolder(), u"/data/meta");
}

TEST_F(EngineDefaults, StoredFormsReadBackAsGiven) {
    struct Case {
        int code;
        double set;
        double expected;
    };
    // Angles come back in (-180, 180]; alignments split and join again.
    for (const Case& c : {Case{1012, -180.0, 180.0}, Case{1012, 90.0, 90.0},
                          Case{1012, -90.0, -90.0}, Case{1012, 720.0, 0.0}}) {
        // -180 comes back as 180 because the lower end is outside the range, and 720 loses two
        // full turns and gives 0.
        FSetVeskDefault(c.code, c.set, 0);
        FEventParameter out;
        ASSERT_EQ(FGetVeskDefault(c.code, &out), 1);
        EXPECT_NEAR(out.real, c.expected, 1e-9) << c.set;
    }
    // 37 is kept as tens and units, 3 and 7, and joined again as 3 * 10 + 7.
    FSetVeskDefault(1015, 37, 0);
    const DefaultValue& alignment = DefaultValueOf(*FindDefaultRow(1015));
    EXPECT_EQ(alignment.i[0], 3);
    EXPECT_EQ(alignment.i[1], 7);
    EXPECT_EQ(DefaultTextAlignment(), 37);
}

TEST_F(EngineDefaults, SetOnlySettingsAreStoredAndRefusedByGet) {
    // One list carries five settings with four, three, three, one and one values. The real value
    // of a marker goes to d[0], so the integer after it lands in i[2] and not in i[3].
    FSetVeskDefault(1028, 2, 3, 1.5, 1, 1070, 4, 2, 3.5, 1071, 5, 3, 2, 1079, 2047, 1205, 9, 0);
    ASSERT_EQ(FErrorCode, 0);
    const DefaultValue& marker = DefaultValueOf(*FindDefaultRow(1028));
    EXPECT_EQ(marker.i[0], 2);
    EXPECT_EQ(marker.i[1], 3);
    EXPECT_EQ(marker.d[0], 1.5);
    EXPECT_EQ(marker.i[2], 1);
    const DefaultValue& line = DefaultValueOf(*FindDefaultRow(1070));
    EXPECT_EQ(line.i[0], 4);
    EXPECT_EQ(line.i[1], 2);
    EXPECT_EQ(line.d[0], 3.5);
    EXPECT_EQ(DefaultValueOf(*FindDefaultRow(1071)).i, (std::array<std::int32_t, 3>{5, 3, 2}));
    EXPECT_EQ(DefaultInt(1079), 2047);
    EXPECT_EQ(DefaultInt(1205), 9);
    // The list also holds codes that were not set above: the refusal depends on the code and not
    // on whether a value was stored.
    for (int code :
         {1028, 1068, 1069, 1070, 1071, 1079, 1106, 1107, 1108, 1143, 1144, 1145, 1205, 1235}) {
        FEventParameter out;
        EXPECT_EQ(FGetVeskDefault(code, &out), 0) << code;
        EXPECT_EQ(FErrorCode, 801) << code;
        EXPECT_EQ(out.kind, -1);
    }
}

// The callback is a plain function pointer and cannot capture, so the codes go to a global. It
// outlives a test and has to be cleared before use.
std::vector<int> g_callbackCodes;
void Callback(int code) {
    g_callbackCodes.push_back(code);
}

TEST_F(EngineDefaults, ErrorCallbackIsTheOneErrorsReach) {
    FSetVeskDefault(1235, &Callback, 0);
    EXPECT_EQ(GetErrorCallback(), &Callback);
    g_callbackCodes.clear();
    OpenErrorStreams();
    // The unknown code is refused even with no place for a result, and the callback must hear of
    // it exactly once.
    FGetVeskDefault(9999, nullptr);
    EXPECT_EQ(g_callbackCodes, (std::vector<int>{801}));
}

TEST_F(EngineDefaults, UnknownCodesAndRefusedValues) {
    // Checks on: the settings before stay, 801, the rest is not read.
    FSetVeskDefault(1000, 5, 9999, 7, 1009, 3, 0);
    EXPECT_EQ(FErrorCode, 801);
    // Values before the unknown code are already stored when the error is found; nothing is rolled
    // back. 1009 still has its starting value 1, as the list was left at 9999.
    EXPECT_EQ(DefaultInt(1000), 5);
    EXPECT_EQ(DefaultInt(1009), 1);
    // A code with a keyword that is no setting is just as unknown.
    FSetVeskDefault(1080, 2070, 0);
    EXPECT_EQ(FErrorCode, 801);

    // Not a folder: 13 whatever the checks, the path stays, the list goes on.
    FSetVeskDefault(1073, 0, 0);
    // The code still holds the 801 from above and is cleared, so that a 13 can only come from the
    // next call.
    FErrorCode = 0;
    FSetVeskDefault(1076, u"/no/such/folder", 1000, 8, 0);
    EXPECT_EQ(FErrorCode, 13);
    EXPECT_EQ(DefaultString(1076), u".");
    EXPECT_EQ(DefaultInt(1000), 8);

    // Checks off: an unknown code ends the list quietly.
    FErrorCode = 0;
    // 9999 has no value here, since the reading ends at the code itself. The pair 1009, 4 is not
    // reached.
    FSetVeskDefault(1000, 6, 9999, 1009, 4, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(DefaultInt(1000), 6);
    EXPECT_EQ(DefaultInt(1009), 1);
    FEventParameter out;
    // With the checks off the call reports success for an unknown code too, so a caller has to
    // look at the kind: -1 means that there is no value.
    EXPECT_EQ(FGetVeskDefault(9999, &out), 1);
    EXPECT_EQ(out.kind, -1);
    // The checks must be on again for the last block, which expects the refusal.
    FSetVeskDefault(1073, 1, 0);

    // A label position outside 0..1 is ignored.
    FSetVeskDefault(1196, 0.5, 0);
    FSetVeskDefault(1196, 1.5, 0);
    EXPECT_EQ(DefaultDouble(1196), 0.5);

    FErrorCode = 0;
    EXPECT_EQ(FGetVeskDefault(9999, &out), 0);
    EXPECT_EQ(FErrorCode, 801);
    // A refused get still leaves a blank result: no kind, zeros, and a text that is empty but not
    // null, so it can be read.
    EXPECT_EQ(out.kind, -1);
    EXPECT_EQ(out.integer, 0);
    EXPECT_EQ(out.real, 0.0);
    EXPECT_EQ(std::u16string(out.text), u"");
}

TEST_F(EngineDefaults, GetNeedsAnOpenEngineSetDoesNot) {
    // The fixture has opened the engine, so it is closed here first. The set works all the same,
    // while the get gives error 10 and a blank kind.
    SetEngineOpen(false);
    FSetVeskDefault(1000, 7, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(DefaultInt(1000), 7);
    FEventParameter out;
    EXPECT_EQ(FGetVeskDefault(1000, &out), 0);
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_EQ(out.kind, -1);
}

const char16_t kRouter[] = u"Router";
const char16_t kNull[] = u"NULL";
const char16_t* g_nodeSymbol = nullptr;
// Answers for 1078 alone, and only while a name is set. Returning false leaves the setting without
// a symbol, which get reports as success with kind -1.
bool QuerySymbol(int code, DefaultSymbol& out) {
    if (code != 1078 || g_nodeSymbol == nullptr) return false;
    out.name = g_nodeSymbol;
    return true;
}

TEST_F(EngineDefaults, DefaultSymbolNamesComeFromTheOpenEngine) {
    FEventParameter out;
    // No query is installed yet: the call succeeds and has nothing to give.
    EXPECT_EQ(FGetVeskDefault(1078, &out), 1);
    EXPECT_EQ(out.kind, -1);
    SetDefaultSymbolQuery(&QuerySymbol);
    g_nodeSymbol = kRouter;
    ASSERT_EQ(FGetVeskDefault(1078, &out), 1);
    ASSERT_EQ(out.kind, 3);
    EXPECT_EQ(std::u16string(out.text), u"Router");
    g_nodeSymbol = kNull;
    // The text NULL counts as no symbol, so the kind is -1 although the query returned true.
    EXPECT_EQ(FGetVeskDefault(1078, &out), 1);
    EXPECT_EQ(out.kind, -1);
    EXPECT_EQ(FGetVeskDefault(1077, &out), 1);
    EXPECT_EQ(out.kind, -1);
}

TEST_F(EngineDefaults, OpeningResetsAllButTheKeptSettings) {
    FSetVeskDefault(1000, 5, 1183, 16, 1205, 3, 1207, 4.0, 1243, 0.5, 1244, 0.75, 1241, u"T", 0);
    ResetEngineDefaults();
    // 1000 and 1241 go back to their starting values, while the other five settings of the list
    // keep what was given. 1183 is read through EventMask, which must follow the setting.
    EXPECT_EQ(DefaultInt(1000), 1);
    EXPECT_EQ(DefaultString(1241), u"Legend");
    EXPECT_EQ(EventMask(), 16);
    EXPECT_EQ(DefaultInt(1205), 3);
    EXPECT_EQ(DefaultDouble(1207), 4.0);
    EXPECT_EQ(DefaultDouble(1243), 0.5);
    EXPECT_EQ(DefaultDouble(1244), 0.75);
}

TEST_F(EngineDefaults, JournalLineFollowsTheWorkAndSkipsFlagChanges) {
    OpenErrorStreams();
    FSetVeskDefault(1000, 5, 1002, 2.0, 0);
    FSetVeskDefault(1073, 0, 0);
    FSetVeskDefault(1073, 1, 0);
    FSetVeskDefault(1000, 5, 9999, 7, 0);
    FSetVeskDefault(1235, nullptr, 0);
    FSetVeskDefault(1028, 2, 3, 1.5, 1, 0);
    // The streams are closed before the file is read, so that everything written has reached it.
    CloseErrorStreams();
    const std::u16string log = ReadText(root / "vesk.log");
    // The refused list leaves its error line but no journal line.
    EXPECT_NE(log.find(u"FSetVeskDefault(FLineColor,5,FLineWidth,2.00,0)\n"), std::u16string::npos)
        << std::string(log.begin(), log.end());
    // Real values appear in the journal with two decimals, so 1.5 is looked for as 1.50.
    EXPECT_NE(log.find(u"FSetVeskDefault(FLinkPoint,2,3,1.50,1,0)\n"), std::u16string::npos);
    EXPECT_EQ(log.find(u"FErrorTesting"), std::u16string::npos);
    // This is how the refused list would read with just its accepted part. The accepted call above
    // also starts with FLineColor,5 but goes on with the width, so the two cannot be confused.
    EXPECT_EQ(log.find(u"FLineColor,5,0)"), std::u16string::npos);
}

TEST_F(EngineDefaults, ListFormsAgreeWithTheAttributeCodes) {
    // A code with a keyword is read as the codes table says: its values
    // must be those the setting keeps.
    const AttrDecodeRules& rules = EngineDefaultDecodeRules();
    for (const DefaultRow& row : EngineDefaultRows()) {
        if (row.code == 0 || !row.settable) continue;
        // A code without a keyword has no entry in the codes table, and the form in its own row is
        // used instead.
        const AttrCodeInfo* info = FindAttributeCode(row.code);
        const AttrLayout& layout = ResolveAttrLayout(info ? info->form : row.listForm, rules);
        std::vector<AttrValueType> types;
        for (int i = 0; i < layout.count; ++i)
            types.push_back(layout.values[i].type);
        using T = AttrValueType;
        std::vector<T> expected;
        // Maps each kind to the values its stored form holds. Characters and alignments travel as
        // plain integers. SymbolName leaves the list empty, so a settable row of that kind would
        // have to take no values at all.
        switch (row.kind) {
        case DefaultKind::Int:
        case DefaultKind::Char:
        case DefaultKind::Alignment:
            expected = {T::Int};
            break;
        case DefaultKind::Double:
        case DefaultKind::Angle:
            expected = {T::Double};
            break;
        case DefaultKind::String:
            expected = {T::String};
            break;
        case DefaultKind::Pointer:
            expected = {T::Pointer};
            break;
        case DefaultKind::Marker:
            expected = {T::Int, T::Int, T::Double, T::Int};
            break;
        case DefaultKind::LineAttributes:
            expected = {T::Int, T::Int, T::Double};
            break;
        case DefaultKind::FillAttributes:
            expected = {T::Int, T::Int, T::Int};
            break;
        case DefaultKind::SymbolName:
            break;
        }
        EXPECT_EQ(types, expected) << row.code;
    }
}

} // namespace
} // namespace vesk
