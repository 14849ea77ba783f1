// Every row of the effect code data file against the table the conversion uses and against the
// engine: the class a code travels as, which enumerations carry it, and which values it accepts.
#include "automation/effect_table.h"
#include "checkout.h"
#include "effects_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vesk::cvo {
namespace {

// One line of the data file: the code, the class it travels as, the rule for its values, and the
// marks of the enumerations that carry it. Words are split at blanks, so a rule must be written
// without any.
struct CodeRow {
    std::int32_t code;
    std::string cls, allowed;
    std::vector<std::string> marks;
};

// Reads the rows, skipping empty lines and those that start with #. A file that cannot be opened
// gives no rows, which the count in the first test catches.
std::vector<CodeRow> ReadRows() {
    std::ifstream in(
        vesk::testing::SourcePath("tests/objectmodel/objects/effects/effect_codes.txt"));
    std::vector<CodeRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        CodeRow row;
        words >> row.code >> row.cls >> row.allowed;
        for (std::string mark; words >> mark;)
            row.marks.push_back(mark);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The position of a mark is used as the number of its EffectSet, so this list must keep the order
// of that enumeration.
const char* const kMarks[] = {"Hl", "RI", "VI", "Vw", "Ws", "FM", "PM", "N",  "F",  "D",
                              "L",  "P",  "GT", "DP", "FG", "BF", "DF", "SS", "Pr", "Lb"};

// Values on both sides of what the row allows: (value, accepted).
std::vector<std::pair<com::Variant, bool>> Samples(const CodeRow& row) {
    const bool real = row.cls == "real";
    // A sample is made in the type of the row's class, so a refusal tells about the value and not
    // about its type.
    auto number = [&](double v) { return real ? com::Variant(v) : com::Variant(std::int32_t(v)); };
    const std::string& a = row.allowed;
    if (a == "any") return {{number(-123456), true}, {number(987654), true}};
    if (a == ">=0") return {{number(0), true}, {number(42), true}, {number(-1), false}};
    if (a == "noquote")
        return {{com::Variant(std::u16string(u"name")), true},
                {com::Variant(std::u16string(u"a\"b")), false}};
    // A character is given as a text of at most one: the empty text passes and two characters are
    // refused.
    if (a == "char")
        return {{com::Variant(std::u16string(u";")), true},
                {com::Variant(std::u16string(u"")), true},
                {com::Variant(std::u16string(u";;")), false}};
    // Both bounds belong to the range. An integer rule of 0..5 would give 0 and 5 as accepted and
    // -1 and 6 as refused; a real one steps outside by 0.5 instead.
    if (const auto dots = a.find(".."); dots != std::string::npos) {
        const double low = std::stod(a.substr(0, dots)), high = std::stod(a.substr(dots + 2));
        const double step = real ? 0.5 : 1;
        return {{number(low), true},
                {number(high), true},
                {number(low - step), false},
                {number(high + step), false}};
    }
    // The braces are cut off and each listed number is a good sample. The number below the lowest
    // is the bad one.
    if (a.front() == '{') {
        std::vector<std::pair<com::Variant, bool>> out;
        std::istringstream items(a.substr(1, a.size() - 2));
        int lowest = 1 << 30;
        for (std::string item; std::getline(items, item, ',');) {
            out.push_back({number(std::stoi(item)), true});
            lowest = std::min(lowest, std::stoi(item));
        }
        out.push_back({number(lowest - 1), false});
        // This set has a gap, and 2 lies inside it. It would be accepted if the rule were checked
        // as a range from 0 to 4.
        if (a == "{0,1,3,4}") out.push_back({number(2), false});
        return out;
    }
    // A rule of no form handled above gives no samples, so no value is tried for it.
    return {};
}

class EffectRows : public EffectsFixture {};

TEST_F(EffectRows, EveryRowIsTheTablesRow) {
    const auto rows = ReadRows();
    // Fixes the size of the data file, so a row lost or added there shows up before the rows are
    // compared.
    ASSERT_EQ(rows.size(), 92u);
    for (const CodeRow& row : rows) {
        SCOPED_TRACE(row.code);
        EffectClass cls;
        ASSERT_TRUE(EffectClassOf(row.code, cls));
        // A class that is not integer, real or text counts as one with its own handling.
        const char* expected = cls == EffectClass::Integer ? "int"
                               : cls == EffectClass::Real  ? "real"
                               : cls == EffectClass::Text  ? "text"
                                                           : "own";
        EXPECT_EQ(row.cls, expected);
        for (std::size_t i = 0; i < std::size(kMarks); ++i) {
            // Compared both ways: a mark missing from the row fails just as one too many does.
            const bool listed =
                std::find(row.marks.begin(), row.marks.end(), kMarks[i]) != row.marks.end();
            EXPECT_EQ(EffectSetHas(static_cast<EffectSet>(i), row.code), listed) << kMarks[i];
        }
    }
}

// A target whose enumeration carries the code and that the engine answers for it.
EffectTarget TargetFor(const CodeRow& row, void* group, void* flagModel, void* patternModel,
                       void* space) {
    auto has = [&](const char* m) {
        return std::find(row.marks.begin(), row.marks.end(), m) != row.marks.end();
    };
    // The first match wins, so a row carried by both flag models and groups is tried on the flag
    // model. A row with none of these marks falls back to the group.
    if (has("FM")) return {EffectTargetKind::FlagModel, flagModel};
    if (has("PM")) return {EffectTargetKind::PatternModel, patternModel};
    if (has("GT")) return {EffectTargetKind::Group, group};
    if (has("Vw")) return {EffectTargetKind::Space, space};
    if (has("Ws")) return {EffectTargetKind::Defaults};
    if (has("Hl")) return {EffectTargetKind::Highlighting};
    return {EffectTargetKind::Group, group};
}

TEST_F(EffectRows, EveryRowAcceptsAndRefusesWhatItSays) {
    void* group = FCreateGroup(F_NODE_TYPE, FObjectName, F(u"Rows"), 0);
    void* flagModel = FCreateFlagModel(FObjectName, F(u"rows"), 0);
    void* patternModel = FCreatePatternModel(1109, F(u"t"), FObjectName, F(u"rows"), 0);
    void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, 0);
    // Stops here if the engine made one of the targets not at all, since the rows below would be
    // tried on a null handle.
    ASSERT_TRUE(group && flagModel && patternModel && space);
    // Positioning codes of pattern models and shifts of flag models take their own path;
    // the common conversion still checks them.
    for (const CodeRow& row : ReadRows()) {
        SCOPED_TRACE(row.code);
        const EffectTarget target = TargetFor(row, group, flagModel, patternModel, space);
        // Codes with their own handling are refused by the common conversion whatever the value,
        // so there are no samples to go through.
        if (row.cls == "own") {
            EXPECT_EQ(SetEngineEffect(target, row.code, com::Variant(std::int32_t(1))),
                      u"Effect not implemented");
            continue;
        }
        // A text that is no number gives a type error, apart from the one for a number out of
        // bounds. Text codes are left out because abc is a proper value for them.
        if (row.cls != "text") {
            EXPECT_EQ(SetEngineEffect(target, row.code, com::Variant(std::u16string(u"abc"))),
                      u"Type and value incompatible");
        }
        for (const auto& [value, accepted] : Samples(row)) {
            com::Variant before, after;
            // Taken before each write, because an accepted sample earlier in the loop may have set
            // the code already. The refused sample is then held against this state.
            const bool wasSet = GetEngineEffect(target, row.code, before).empty();
            const std::u16string error = SetEngineEffect(target, row.code, value);
            if (accepted) {
                EXPECT_EQ(error, u"") << A(value.Text());
                // What the engine keeps of it is the engine's; it comes back as the class's type.
                com::Variant back;
                if (GetEngineEffect(target, row.code, back).empty()) {
                    EXPECT_EQ(back.Type(), value.Type());
                }
                continue;
            }
            EXPECT_EQ(error, u"Invalid value");
            // A refused value leaves what was there.
            EXPECT_EQ(GetEngineEffect(target, row.code, after).empty(), wasSet);
            // With nothing set before, there is no value to compare, and it is enough that the
            // code is still unset.
            if (wasSet) {
                EXPECT_EQ(after, before);
            }
        }
    }
}

} // namespace
} // namespace vesk::cvo
