#include "dxf_support.h"
#include "files/dxf/dxf_symbol.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;

const std::string kPlan = Dxf({{9, "$EXTMIN"},
                               {10, "-1"},
                               {20, "-2"},
                               {9, "$EXTMAX"},
                               {10, "30"},
                               {20, "20"},
                               {0, "LINE"},
                               {10, "0"},
                               {20, "0"},
                               {11, "1"},
                               {21, "1"},
                               {0, "EOF"}});

struct Bounds {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

Bounds BoundsOf(const char16_t* name) {
    Bounds b;
    FGetSymbolBoundingBox(name, &b.xmin, &b.ymin, &b.xmax, &b.ymax);
    return b;
}

// A name of a DXF file is read once, from the symbol folder, into a symbol of that name.
TEST_F(DxfTest, ASymbolNamedByAPlanIsReadOnce) {
    Put("plans/site.DXF", kPlan);
    Put("site.dxf", kPlan);
    for (const char16_t* name : {u"site.DXF", u"site.dxf"}) {
        const Bounds b = BoundsOf(name);
        EXPECT_EQ(b.xmin, -1);
        EXPECT_EQ(b.ymin, -2);
        EXPECT_EQ(b.xmax, 30);
        EXPECT_EQ(b.ymax, 20);
        Record* symbol = FindSymbolByName(name);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(LoadDxfSymbol(name), symbol);
        EXPECT_EQ(Items(symbol).size(), 2u);
    }
}

TEST_F(DxfTest, APlanNameNeverLeavesTheSymbolFolder) {
    Put("sub/inner.dxf", kPlan);
    EXPECT_EQ(LoadDxfSymbol(u"../outside.dxf"), nullptr);
    EXPECT_EQ(LoadDxfSymbol(u"missing.dxf"), nullptr);
    EXPECT_EQ(FindSymbolByName(u"missing.dxf"), nullptr);
    EXPECT_NE(LoadDxfSymbol(u"sub/inner.dxf"), nullptr);
    EXPECT_THAT((std::vector<bool>{IsDxfSymbolName(u"a.dxf"), IsDxfSymbolName(u"a.DXF"),
                                   IsDxfSymbolName(u"a.dxf.cgm"), IsDxfSymbolName(u"a.Dxf")}),
                ElementsAre(true, true, false, false));
}

} // namespace
} // namespace vesk::testing
