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

// A name of a DXF file is read from the symbol folder into a symbol of that name, once; a bounds
// query reads it only for itself and leaves no symbol behind (the blocks it brought in stay).
TEST_F(DxfTest, ASymbolNamedByAPlanIsReadOnceAndABoundsQueryKeepsNone) {
    const std::string withBlock = Dxf({{0, "BLOCK"}, {2, "Pump"}, {0, "ENDBLK"}}) + kPlan;
    Put("plans/site.DXF", kPlan);
    Put("site.dxf", withBlock);
    for (const char16_t* name : {u"site.DXF", u"site.dxf"}) {
        SCOPED_TRACE(name == std::u16string_view(u"site.dxf") ? "site.dxf" : "site.DXF");
        const Bounds b = BoundsOf(name);
        EXPECT_EQ(b.xmin, -1);
        EXPECT_EQ(b.ymin, -2);
        EXPECT_EQ(b.xmax, 30);
        EXPECT_EQ(b.ymax, 20);
        EXPECT_EQ(FindSymbolByName(name), nullptr);
        EXPECT_EQ(FIsSymbolLoaded(name), 0);
        Record* symbol = LoadDxfSymbol(name);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(LoadDxfSymbol(name), symbol);
        EXPECT_EQ(Items(symbol).size(), 2u);
        // Loaded, it answers from memory and stays.
        EXPECT_EQ(BoundsOf(name).xmax, 30);
        EXPECT_EQ(FindSymbolByName(name), symbol);
    }
    EXPECT_NE(FindSymbolByName(u"Pump"), nullptr);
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

// A CGM symbol drawing a DXF plan as a subsymbol: the plan is read by the DXF reader, once.
TEST_F(DxfTest, ACgmSymbolDrawsAPlanReadFromItsDxfFile) {
    Put("room.CGM", "BEGMF 'x';\nMFVERSION 1;\nBEGPIC 'room';\nBEGPICBODY;\n"
                    "GDP -10 (0,0) (1,0) 'site.dxf'; GDP -10 (5,5) (1,0) 'site.dxf';\n"
                    "ENDPIC;\nENDMF;\n");
    Put("site.dxf", kPlan);
    Record* room = LoadSymbol(u"room");
    ASSERT_NE(room, GetEngineDefaultSymbol());
    Record* site = FindSymbolByName(u"site.dxf");
    ASSERT_NE(site, nullptr);
    EXPECT_THAT(Words(site), ElementsAre("line 0", "512 0,0 1,1"));
    EXPECT_EQ(RecGetDouble(site, A_FIGURINE_XMAX), 30);
    EXPECT_THAT(Words(room), ElementsAre("900 site.dxf 0,0 1,0 3", "900 site.dxf 5,5 1,0 3"));
}

} // namespace
} // namespace vesk::testing
