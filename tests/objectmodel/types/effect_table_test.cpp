/*
 * Checks the effect table from two sides. The first test compares sets of effect codes with the
 * enumerations in both directions: it asks EffectSetHas about the members' values, then about a
 * whole range of codes. The second asks EffectClassOf for the class of sample codes and checks
 * that a code without one is refused.
 */
#include "effect_table.h"

#include "cvo/enums.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk::cvo {
namespace {

// The enumerations hosts see and the table the conversion reads must name the same codes.
TEST(EffectTable, AgreesWithTheEffectEnumerations) {
    struct Row {
        std::u16string_view enumeration;
        EffectSet set;
    };
    const Row rows[] = {
        {u"CvHighlightingEffectConstants", EffectSet::Highlighting},
        {u"CvRasterImageEffectConstants", EffectSet::RasterImage},
        {u"CvVectorImageEffectConstants", EffectSet::VectorImage},
        {u"CvViewEffectConstants", EffectSet::View},
        {u"CvWorkspaceEffectConstants", EffectSet::Workspace},
        {u"CvFlagModelEffectConstants", EffectSet::FlagModel},
        {u"CvPatternModelEffectConstants", EffectSet::PatternModel},
        {u"CvNodeEffectConstants", EffectSet::Node},
        {u"CvFlagEffectConstants", EffectSet::Flag},
        {u"CvDrawingEffectConstants", EffectSet::Drawing},
        {u"CvLinkEffectConstants", EffectSet::Link},
        {u"CvPoleEffectConstants", EffectSet::Pole},
        {u"CvGraphicTypeEffectConstants", EffectSet::GraphicType},
        {u"CvDirectPropertyEffectConstants", EffectSet::DirectProperty},
        {u"CvFilterGraphicEffectConstants", EffectSet::FilterGraphic},
        {u"CvBoundedFilterEffectConstants", EffectSet::BoundedFilter},
        {u"CvDiscreteFilterEffectConstants", EffectSet::DiscreteFilter},
        {u"CvSubSymbolEffectConstants", EffectSet::SubSymbol},
        {u"CvPropertyEffectConstants", EffectSet::Property},
        {u"CvLabelEffectConstants", EffectSet::Label},
    };
    // Counts the enumerations matched by name. Without it, a misspelt name in rows would match
    // nothing and its checks would be skipped in silence.
    std::size_t seen = 0;
    for (const Enumeration& e : kEnumerations)
        for (const Row& row : rows) {
            if (e.name != row.enumeration) continue;
            ++seen;
            for (const EnumMember& m : e.members)
                EXPECT_TRUE(EffectSetHas(row.set, m.value))
                    << std::string(m.name.begin(), m.name.end());
            // And no code of the table is missing from the enumeration.
            std::size_t inTable = 0;
            // Both ends are included, so 4101 codes are asked for. A code of the set outside this
            // range would go unnoticed, so widen it when codes are added beyond either end. Two
            // members sharing one value also fail the comparison below, because the scan counts a
            // code once.
            for (std::int32_t code = -2000; code <= 2100; ++code)
                inTable += EffectSetHas(row.set, code) ? 1 : 0;
            EXPECT_EQ(inTable, e.members.size()) << std::string(e.name.begin(), e.name.end());
        }
    EXPECT_EQ(seen, std::size(rows));
}

TEST(EffectTable, ClassesDecideHowValuesTravel) {
    struct Case {
        std::int32_t code;
        EffectClass cls;
    };
    const Case cases[] = {{1000, EffectClass::Integer}, {1002, EffectClass::Real},
                          {1021, EffectClass::Text},    {1126, EffectClass::Text},
                          {1046, EffectClass::Own},     {-1227, EffectClass::Real}};
    for (const Case& c : cases) {
        EffectClass cls;
        // The class is written through the reference, so a failed lookup must end the test before
        // cls is compared.
        ASSERT_TRUE(EffectClassOf(c.code, cls)) << c.code;
        EXPECT_EQ(cls, c.cls) << c.code;
    }
    EffectClass cls;
    EXPECT_FALSE(EffectClassOf(1003, cls));
}

} // namespace
} // namespace vesk::cvo
