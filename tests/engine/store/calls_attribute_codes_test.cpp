/*
 * Checks the attribute code table in both directions, from number to entry and from keyword to
 * entry, along with the form and value kind that belong to a code. The tests share no state and
 * need no order: they read the engine's table through its lookup functions and compare it with
 * numbers written out here. A keyword added to the table or taken out has to be matched in the set
 * of codes without keyword, or the range test fails.
 */
#include "store/attribute_codes.h"
#include "vesk/codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vesk {
namespace {

// The codes of the range that have no keyword.
std::set<int> CodesWithoutKeyword() {
    // Eighteen single codes here and 47 from the ranges below make 65. Both ends of a range are
    // included, so 1060 to 1062 adds three.
    std::set<int> codes = {1048, 1049, 1065, 1068, 1094, 1095, 1103, 1105, 1124,
                           1125, 1141, 1142, 1153, 1168, 1169, 1172, 1195, 1196};
    for (auto [first, last] : {std::pair{1060, 1062},
                               {1077, 1079},
                               {1087, 1089},
                               {1198, 1203},
                               {1205, 1224},
                               {1228, 1231},
                               {1234, 1241}})
        for (int c = first; c <= last; ++c)
            codes.insert(c);
    return codes;
}

TEST(AttributeCodes, EveryCodeOfTheRangeHasAKeywordOrIsKnownToHaveNone) {
    const std::set<int> without = CodesWithoutKeyword();
    for (int code = kFirstAttrCode; code <= kLastAttrCode; ++code) {
        const bool hasKeyword = FindAttributeCode(code) != nullptr;
        // The two flags must differ: a code listed above that has gained a keyword fails, just
        // like an unlisted one that has lost its keyword.
        EXPECT_NE(hasKeyword, without.contains(code)) << code;
    }
    // The loop looks only at codes of the range; the sum also catches a table entry outside it or
    // a code entered twice.
    EXPECT_EQ(AttributeCodes().size() + without.size(), std::size_t{kAttrCodeCount});
    EXPECT_EQ(FindAttributeCode(999), nullptr);
    EXPECT_EQ(FindAttributeCode(1243), nullptr);
    EXPECT_EQ(FindAttributeCode(0), nullptr);
}

TEST(AttributeCodes, KeywordsAreUniqueAndFindTheirCode) {
    std::set<std::u16string_view> seen;
    for (const AttrCodeInfo& info : AttributeCodes()) {
        EXPECT_TRUE(seen.insert(info.keyword).second) << info.code;
        ASSERT_NE(FindAttributeKeyword(info.keyword), nullptr) << info.code;
        EXPECT_EQ(FindAttributeKeyword(info.keyword)->code, info.code);
        // Compares addresses, so the lookup must hand out the table's own entry and not a copy.
        EXPECT_EQ(FindAttributeCode(info.code), &info);
    }
    EXPECT_EQ(FindAttributeKeyword(u"FLinecolor"), nullptr);
    EXPECT_EQ(FindAttributeKeyword(u""), nullptr);
}

TEST(AttributeCodes, PublicConstantsCarryTheirCodes) {
// The empty u literal joins the stringified keyword and makes it a UTF-16 literal; form and effect
// are not used.
#define CHECK_CONSTANT(keyword, number, form, effect)                                              \
    EXPECT_EQ(keyword, number);                                                                    \
    EXPECT_EQ(FindAttributeKeyword(u"" #keyword)->code, number);
    VESK_ATTRIBUTE_CODES(CHECK_CONSTANT)
#undef CHECK_CONSTANT
}

TEST(AttributeCodes, FormsOfRepresentativeCodes) {
    const std::pair<int, AttrForm> cases[] = {
        {FLineColor, AttrForm::INT},
        {FLineWidth, AttrForm::DOUBLE},
        {FSymbol, AttrForm::STRING},
        {FPatternModel, AttrForm::OBJECT},
        {FOrigin, AttrForm::NONE},
        {FLinkPoint, AttrForm::PORT_POINT},
        {FLinkPointsArray, AttrForm::LINK_POINTS},
        {FPointsArray, AttrForm::POINTS},
        {FClosedCircleArc, AttrForm::CLOSED_ARC},
        {FSeparator, AttrForm::CHAR},
        {FInterlineSpacing, AttrForm::DOUBLE6},
        {FTitle, AttrForm::TEXT},
        {FExternalWindow, AttrForm::HOST_WINDOW},
        {FLegendVisibility, AttrForm::VISIBILITY},
        {FZoomRate, AttrForm::DOUBLE},
    };
    for (auto [code, form] : cases) {
        ASSERT_NE(FindAttributeCode(code), nullptr) << code;
        EXPECT_EQ(FindAttributeCode(code)->form, form) << code;
    }
}

TEST(AttributeCodes, ValueKindsOfGraphicEffects) {
    const std::set<int> integers = {1000, 1001, 1003, 1004, 1006, 1007, 1008, 1009, 1011,
                                    1013, 1015, 1017, 1019, 1022, 1023, 1024, 1025, 1031,
                                    1173, 1174, 1175, 1186, 1187, 1188, 1189, 1190, 1192};
    const std::set<int> doubles = {1002, 1005, 1010, 1012, 1014, 1016,
                                   1018, 1020, 1127, 1191, 1193, 1194};
    // Starts below and ends above the listed codes, so that unlisted neighbours are checked to
    // give 0. For 1021 and 1030 the kind is the code itself.
    for (int code = 990; code <= 1250; ++code) {
        int expected = 0;
        if (integers.contains(code)) expected = 1;
        if (doubles.contains(code)) expected = 2;
        if (code == 1126) expected = 5;
        if (code == 1021 || code == 1030) expected = code;
        EXPECT_EQ(GetAttributeValueKind(code), expected) << code;
    }
}

} // namespace
} // namespace vesk
