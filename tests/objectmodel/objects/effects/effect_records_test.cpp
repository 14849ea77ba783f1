/*
 * Builds filter and graphic type effect records from plain data and reads them back, checking that
 * both kinds of record turn a stored value into the same variant and report a missing value as an
 * error.
 */
#include "automation/objects.h"
#include "cvo/errors.h"
#include "effects_fixture.h"

#include <gtest/gtest.h>

namespace vesk::cvo {
namespace {

class EffectRecordsTest : public EffectsFixture {};

TEST_F(EffectRecordsTest, ValuesComeBackByTheirKind) {
    void* pattern = FCreatePatternModel(1109, F(u">"), FObjectName, F(u"arrow"), 0);
    const com::Variant untouched(std::u16string(u"untouched"));
    struct Case {
        const char* label;
        EffectRecordData data;
        com::Variant expected;
    };
    // The second number of the data is the kind and picks the field the value comes from: kind 2
    // gives the real 1.5 and ignores the integer 0. A pattern model comes back as its name, not as
    // its handle.
    const Case cases[] = {
        {"integer", {FLineColor, 1, 7}, com::Variant(std::int32_t(7))},
        {"real", {FLineWidth, 2, 0, 1.5}, com::Variant(1.5)},
        {"text", {FSymbol, 3, 0, 0, u"#79"}, com::Variant(std::u16string(u"#79"))},
        {"pattern model", {1110, 4, 0, 0, u"", pattern}, com::Variant(std::u16string(u"arrow"))},
        // A character (the separator) has no form here: the value is left as it was.
        {"character", {FSeparator, 5}, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool filter : {false, true}) {
            // Starts afresh for each record, so a read that leaves the value alone can be told
            // from one that writes it.
            com::Variant v = untouched;
            const com::HResult hr = filter ? NewFilterEffect(c.data)->GetEffectValue(&v)
                                           : NewGraphicTypeEffect(c.data)->GetEffectValue(&v);
            EXPECT_EQ(hr, com::S_OK);
            EXPECT_EQ(v, c.expected);
        }
    }
}

TEST_F(EffectRecordsTest, ARecordWithoutValueSaysSo) {
    // No kind is given, so there is no value to read, yet the code and the sub-symbol must still
    // be answered.
    const EffectRecordData data{.code = 1000, .subSymbol = u"Body"};
    const auto record = NewFilterEffect(data);
    com::Variant v;
    EXPECT_EQ(record->GetEffectValue(&v), MessageResult(1236));
    EXPECT_EQ(LastError(), "Effect not set");
    std::u16string sub;
    ASSERT_EQ(record->GetSubSymbolName(&sub), com::S_OK);
    EXPECT_EQ(sub, u"Body");
    std::int32_t code = 0;
    ASSERT_EQ(record->GetEffectType(&code), com::S_OK);
    EXPECT_EQ(code, 1000);
}

} // namespace
} // namespace vesk::cvo
