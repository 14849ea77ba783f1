/*
 * Checks how a list of attribute codes, each followed by its values, is decoded into entries that
 * hold the code, the number of values, the typed values and whether the code was accepted. A code
 * alone decides how many words follow it and of what type, so one wrong count would shift
 * everything after it; many checks therefore look at the entry after the one in question. The
 * rules passed along change which codes are accepted and how some are read. Decoding ends at a 0,
 * at a refused code if the rules say so, or at kMaxAttrEntries, which marks the list truncated.
 * DecodeAttrSlots reads the same sequence from an array.
 */
#include "store/attr_list.h"
#include "vesk/codes.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <new>
#include <vector>

namespace vesk {
namespace {

// Decodes its own variadic arguments, as an export does.
AttrList Decode(const AttrDecodeRules& rules, int first, ...) {
    va_list args;
    va_start(args, first);
    // The first code is a named parameter and so isn't part of args, which starts at the word
    // after it. Once the callee has read from args, nothing but va_end may be done with it here.
    AttrList list = DecodeAttrList(first, args, rules);
    va_end(args);
    return list;
}

// Refused codes are entries too and show up in this result.
std::vector<int> Codes(const AttrList& list) {
    std::vector<int> codes;
    for (const AttrEntry& e : list.entries)
        codes.push_back(e.code);
    return codes;
}

TEST(AttrList, MixedValuesKeepTheirTypes) {
    // More doubles and integers than there are argument registers, so values
    // come both from registers and from the stack.
    const int model = 0;
    // Variadic arguments aren't converted to a parameter type, so each literal must already have
    // the type its code expects: 3.0 and not 3 for a double. The closing 0 ends the list.
    const AttrList list =
        Decode({}, FLineColor, 3, FLineWidth, 2.5, FObjectName, u"N1", FPoint, 1.5, -2.25,
               FPatternModel, &model, FTextAlignment, 14, FOrigin, FXYPosition, 3.0, 4.0,
               FRectangle, 1.0, 2.0, 3.0, 4.0, FSeparator, u';', FVeskWindow, 1, 2, 3, 4, FText,
               0.5, 0.75, u"label", FExternalWindow, 4000000000u, FObjectNumber, -7, 0);
    ASSERT_EQ(Codes(list),
              (std::vector<int>{FLineColor, FLineWidth, FObjectName, FPoint, FPatternModel,
                                FTextAlignment, FOrigin, FXYPosition, FRectangle, FSeparator,
                                FVeskWindow, FText, FExternalWindow, FObjectNumber}));
    const auto& e = list.entries;
    EXPECT_EQ(e[0].values[0].i, 3);
    EXPECT_EQ(e[1].values[0].d, 2.5);
    EXPECT_EQ(std::u16string_view(e[2].values[0].s), u"N1");
    EXPECT_EQ(e[3].values[0].d, 1.5);
    EXPECT_EQ(e[3].values[1].d, -2.25);
    EXPECT_EQ(e[4].values[0].p, &model);
    EXPECT_EQ(e[5].values[0].i, 14);
    // FOrigin has no value, so the word after it, FXYPosition, is read as the next code.
    EXPECT_EQ(e[6].count, 0);
    EXPECT_EQ(e[7].values[1].d, 4.0);
    EXPECT_EQ(e[8].values[3].d, 4.0);
    // A char16_t passed through the ellipsis is promoted to int, which is why the separator is
    // read from the integer member.
    EXPECT_EQ(e[9].values[0].i, u';');
    EXPECT_EQ(e[10].values[3].i, 4);
    EXPECT_EQ(e[11].values[1].d, 0.75);
    EXPECT_EQ(std::u16string_view(e[11].values[2].s), u"label");
    // 4000000000 is above the largest 32-bit signed int, 2147483647, so the window is compared as
    // unsigned.
    EXPECT_EQ(e[12].values[0].u, 4000000000u);
    EXPECT_EQ(e[13].values[0].i, -7);
    for (const AttrEntry& entry : e)
        EXPECT_TRUE(entry.accepted);
    EXPECT_FALSE(list.truncated);
}

TEST(AttrList, ArraysAreACountAndAPointer) {
    const double points[] = {1, 2, 3, 4, 5, 6};
    const AttrList list =
        Decode({}, FLinkPointsArray, 2, points, FPointsArray, 3, points, FLineWidth, 0.5, 0);
    ASSERT_EQ(Codes(list), (std::vector<int>{FLinkPointsArray, FPointsArray, FLineWidth}));
    EXPECT_EQ(list.entries[0].values[0].i, 2);
    // The entry keeps the caller's pointer and not a copy of the numbers, so the array must live
    // as long as the entry is used.
    EXPECT_EQ(list.entries[0].values[1].p, points);
    EXPECT_EQ(list.entries[1].values[0].i, 3);
    EXPECT_EQ(list.entries[2].values[0].d, 0.5);
}

TEST(AttrList, CodeNotAcceptedHasNoValueSoTheNextWordIsACode) {
    const AttrCodeSet accepted = MakeAttrCodeSet({FLineColor, FLineWidth});
    const AttrList list =
        Decode({.accepted = &accepted}, FLineColor, 5, FStatus, 7, FLineWidth, 2.0, 0);
    // FStatus is refused and takes no value, so 7 is tried as a code and refused in turn. Decoding
    // then meets FLineWidth, which is accepted and reads its 2.0.
    ASSERT_EQ(Codes(list), (std::vector<int>{FLineColor, FStatus, 7, FLineWidth}));
    EXPECT_FALSE(list.entries[1].accepted);
    EXPECT_FALSE(list.entries[2].accepted);
    EXPECT_EQ(list.entries[1].count, 0);
    EXPECT_EQ(list.entries[3].values[0].d, 2.0);

    // Codes outside the table and codes without keyword are unknown to every
    // operation that does not name them.
    const AttrList open = Decode({}, 9999, 1234, FLineColor, 4, 0);
    EXPECT_EQ(Codes(open), (std::vector<int>{9999, 1234, FLineColor}));
    EXPECT_EQ(open.entries[2].values[0].i, 4);
}

// Every member of an entry reads as value-initialized past its own values, whatever a longer
// list left before in the same storage; a code not accepted is a blank entry.
TEST(AttrList, EntriesStartBlank) {
    const AttrCodeSet accepted = MakeAttrCodeSet({FLineColor, FClosedCircleArc});
    const AttrDecodeRules rules{.accepted = &accepted};
    // The second list is decoded right into the storage the first one filled.
    alignas(AttrList) unsigned char storage[sizeof(AttrList)];
    // FClosedCircleArc takes seven doubles and an int, so both entries hold eight values, far more
    // than the list decoded after them.
    auto* full = new (storage)
        AttrList(Decode(rules, FClosedCircleArc, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, F_PIE,
                        FClosedCircleArc, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, F_PIE, 0));
    ASSERT_EQ(full->entries.size(), 2U);
    ASSERT_EQ(full->entries[1].count, 8);
    // An object made by placement new is destroyed by hand, here before its storage is used again
    // and once more at the end.
    full->~AttrList();
    auto* list = new (storage) AttrList(Decode(rules, FLineColor, 5, FStatus, 0));
    ASSERT_EQ(Codes(*list), (std::vector<int>{FLineColor, FStatus}));
    EXPECT_EQ(list->entries[0].count, 1);
    EXPECT_EQ(list->entries[0].values[0].i, 5);
    EXPECT_FALSE(list->entries[1].accepted);
    EXPECT_EQ(list->entries[1].count, 0);
    // Even a refused code has a layout to point to, one that describes no values.
    EXPECT_EQ(list->entries[1].layout->count, 0);
    // The check starts after an entry's own values: from index 1 for FLineColor and from 0 for the
    // refused FStatus.
    for (const AttrEntry& e : list->entries)
        for (int i = e.count; i < kMaxAttrValues; ++i) {
            EXPECT_EQ(e.values[i].type, AttrValueType::Int) << e.code << " value " << i;
            EXPECT_EQ(e.values[i].p, nullptr) << e.code << " value " << i;
        }
    list->~AttrList();
}

TEST(AttrList, EndListStopsAtTheFirstCodeNotAccepted) {
    const AttrList list =
        Decode({.unknown = AttrUnknownCode::EndList}, FLineColor, 5, 9999, 7, FLineStyle, 2, 0);
    // The refused code itself is kept as the last entry. Neither 7 nor FLineStyle is read,
    // although FLineStyle would be a known code.
    ASSERT_EQ(Codes(list), (std::vector<int>{FLineColor, 9999}));
    EXPECT_FALSE(list.entries[1].accepted);
}

TEST(AttrList, EngineDefaultsReadPortMarkersAndCodesWithoutKeyword) {
    // These codes get their form from this table: 1196 and 1243 take a double, 1234 an int.
    static constexpr AttrExtraCode extra[] = {
        {1196, AttrForm::DOUBLE}, {1234, AttrForm::INT}, {1243, AttrForm::DOUBLE}};
    const AttrDecodeRules rules{.context = AttrContext::EngineDefaults, .extra = extra};
    // Of the two zeros at the end, the first is the fourth value of FLabelPort and the second
    // closes the list.
    const AttrList list = Decode(rules, FLinkPoint, 2, 3, 1.5, 1, 1196, 0.25, 1234, 3, 1243, 0.5,
                                 FLabelPort, 1, 5, 1.0, 0, 0);
    ASSERT_EQ(Codes(list), (std::vector<int>{FLinkPoint, 1196, 1234, 1243, FLabelPort}));
    const AttrEntry& point = list.entries[0];
    ASSERT_EQ(point.count, 4);
    EXPECT_EQ(point.values[0].i, 2);
    EXPECT_EQ(point.values[1].i, 3);
    EXPECT_EQ(point.values[2].d, 1.5);
    EXPECT_EQ(point.values[3].i, 1);
    EXPECT_EQ(list.entries[1].values[0].d, 0.25);
    EXPECT_EQ(list.entries[2].values[0].i, 3);
    EXPECT_EQ(list.entries[3].values[0].d, 0.5);
    EXPECT_EQ(list.entries[4].count, 4);
}

TEST(AttrList, ValuesThatDependOnTheCall) {
    // FLabelPort: one int for a property, two doubles elsewhere.
    const AttrList property =
        Decode({.context = AttrContext::PropertyAttributes}, FLabelPort, 3, FLineColor, 1, 0);
    // With one value read, 3, the next word is FLineColor. Reading two would swallow that code.
    EXPECT_EQ(property.entries[0].count, 1);
    EXPECT_EQ(property.entries[1].values[0].i, 1);
    const AttrList other = Decode({}, FLabelPort, 0.5, 1.5, FLineColor, 1, 0);
    EXPECT_EQ(other.entries[0].values[1].d, 1.5);
    EXPECT_EQ(other.entries[1].values[0].i, 1);

    // FGraphicEffect takes a code for a direct property only; the filters take
    // values of the property's value type.
    const AttrList direct =
        Decode({.directProperty = true, .valueType = 2}, FGraphicEffect, FLineWidth,
               FDiscreteFilter, u"low", 2.5, FBoundedFilter, u"mid", 1.0, 2.0, 0);
    ASSERT_EQ(Codes(direct), (std::vector<int>{FGraphicEffect, FDiscreteFilter, FBoundedFilter}));
    // FLineWidth is here the value of FGraphicEffect and not an entry of its own. Value type 2
    // makes the filters read doubles after the name: one for FDiscreteFilter, two for
    // FBoundedFilter.
    EXPECT_EQ(direct.entries[0].values[0].i, FLineWidth);
    EXPECT_EQ(direct.entries[1].values[1].d, 2.5);
    EXPECT_EQ(direct.entries[2].values[2].d, 2.0);
    const AttrList plain = Decode({.valueType = 3}, FGraphicEffect, FDiscreteFilter, u"a", u"b", 0);
    // Without directProperty, FGraphicEffect has no value and the next word is a code again. Value
    // type 3 makes the filter read a string.
    ASSERT_EQ(Codes(plain), (std::vector<int>{FGraphicEffect, FDiscreteFilter}));
    EXPECT_EQ(std::u16string_view(plain.entries[1].values[1].s), u"b");
}

TEST(AttrList, SlotsDecodeLikeArguments) {
    const double points[] = {1, 2};
    const FAttrSlot slots[] = {
        {.i = FLineColor}, {.i = 3},         {.i = FLineWidth},       {.d = 2.5},
        {.i = FSymbol},    {.s = u"Router"}, {.i = FLinkPointsArray}, {.i = 1},
        {.p = points},     {.i = 0}};
    // A slot doesn't say which member was set; as with arguments, the code before it tells the
    // decoder which one to read.
    const AttrList list = DecodeAttrSlots(slots);
    ASSERT_EQ(Codes(list), (std::vector<int>{FLineColor, FLineWidth, FSymbol, FLinkPointsArray}));
    EXPECT_EQ(list.entries[1].values[0].d, 2.5);
    EXPECT_EQ(std::u16string_view(list.entries[2].values[0].s), u"Router");
    EXPECT_EQ(list.entries[3].values[1].p, points);
    EXPECT_TRUE(DecodeAttrSlots(nullptr).entries.empty());
}

TEST(AttrList, UnterminatedListStopsAtTheBound) {
    // FOrigin fills one slot per entry, so there are ten entries more than the bound allows. The 0
    // added behind them is never reached.
    std::vector<FAttrSlot> slots(kMaxAttrEntries + 10, FAttrSlot{.i = FOrigin});
    slots.push_back({.i = 0});
    const AttrList list = DecodeAttrSlots(slots.data());
    EXPECT_TRUE(list.truncated);
    EXPECT_EQ(list.entries.size(), std::size_t{kMaxAttrEntries});
}

TEST(AttrList, NothingIsReadPastTheBound) {
    // Exactly as many entries as the bound and no closing 0: the word after the last entry
    // lies outside the block (the address sanitizer reports a read of it).
    for (const FAttrSlot entry : {FAttrSlot{.i = FOrigin}, FAttrSlot{.i = FLineColor}}) {
        // FOrigin is one word, FLineColor is a code and its int. The block may thus end on a code
        // or on a value, and decoding must stop there in both cases.
        const std::size_t words = entry.i == FOrigin ? 1 : 2;
        std::vector<FAttrSlot> slots(kMaxAttrEntries * words, FAttrSlot{.i = 3});
        // Writes the codes over the filler; with two words per entry, the 3 left in between is the
        // colour.
        for (std::size_t k = 0; k < slots.size(); k += words)
            slots[k] = entry;
        const AttrList list = DecodeAttrSlots(slots.data());
        // Reaching the bound is enough to mark the list truncated, since finding out whether a 0
        // follows would take a read beyond the block.
        EXPECT_TRUE(list.truncated);
        EXPECT_EQ(list.entries.size(), std::size_t{kMaxAttrEntries});
    }
}

} // namespace
} // namespace vesk
