// Symbol files that each draw the next one twice: the drawing of a graphic stays bounded however
// deep the files nest.
#include <string>

#include "graph/open/symbols_default.h"
#include "nested_symbols.h"
#include "render_support.h"

namespace vesk::testing {
namespace {

class NestingTest : public RenderTest {
  protected:
    // Files S0 ... S<levels>: each a line and the next drawn twice at the scale; the last a line.
    // The top symbol, loaded, with FErrorCode cleared.
    static Record* LoadChain(int levels, const std::string& scale) {
        WriteNestedSymbolFiles(levels, scale);
        Record* top = LoadSymbol(u"S0");
        EXPECT_NE(top, GetEngineDefaultSymbol());
        FErrorCode = 0;
        return top;
    }
    // Draws the node with the symbol at the scale, on a device that only counts.
    long DrawCounted(Record* symbol, double scale) {
        UseSymbol(graphic_, symbol);
        CountingDevice counting;
        InstallDrawingDevice(&counting);
        PlacementTransform t;
        t.m11 = t.m22 = scale;
        t.mode = 3;
        Draw(graphic_, t);
        InstallDrawingDevice(&device_);
        return counting.drawn;
    }
};

TEST_F(NestingTest, SubsymbolsTooSmallToShowAreNotExpanded) {
    Record* top = LoadChain(40, "0.5");
    // At 1000 units a symbol unit, about ten levels are a device unit or more in size.
    const long drawn = DrawCounted(top, 1000.0);
    EXPECT_GE(drawn, (1L << 10) - 1) << "the levels that show are drawn";
    EXPECT_LT(drawn, 1L << 13);
    EXPECT_EQ(FErrorCode, 0) << "nothing that shows was left out";
    // Larger, more levels show.
    EXPECT_GT(DrawCounted(top, 64000.0), drawn * 16);
}

TEST_F(NestingTest, NestingThatDoesNotShrinkStopsAtTheItemBudgetWithOneError) {
    Record* top = LoadChain(30, "1");
    const long drawn = DrawCounted(top, 10.0);
    EXPECT_GT(drawn, 50000);
    EXPECT_LE(drawn, 200000);
    EXPECT_EQ(FErrorCode, 99);
    const auto lines = [] {
        const std::string log = ErrorFile();
        std::size_t n = 0;
        for (std::size_t at = log.find("S0"); at != std::string::npos; at = log.find("S0", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(lines(), 1u) << ErrorFile();
    FErrorCode = 0;
    EXPECT_EQ(DrawCounted(top, 10.0), drawn);
    EXPECT_EQ(lines(), 1u) << "reported once";
}

} // namespace
} // namespace vesk::testing
