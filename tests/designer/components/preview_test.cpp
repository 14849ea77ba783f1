#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "designer/components/preview.h"
#include "designer/components/preview_look.h"
#include "designer/components/symbol_extent.h"
#include "designer/components/symbol_store.h"
#include "engine_folder.h"
#include "platform/text/utf.h"

namespace vesk::designer {
namespace {

// Colours of the engine's default palette.
constexpr std::int32_t kRed = 1;
constexpr std::int32_t kGreen = 2;
constexpr std::int32_t kYellow = 4;

// Pixels of the window near the palette's colour.
int PixelsOf(int window, std::int32_t colour) {
    win::Framebuffer* fb = win::GetWindowFramebuffer(FGetWindowHandle(window));
    if (fb == nullptr) return 0;
    // Holds for the three constants above only: green has no red, red has no green and yellow has
    // both in full. Another palette number would be counted as yellow.
    const int r = colour == kGreen ? 0 : 255, g = colour == kRed ? 0 : 255, b = 0;
    // A channel may be up to 39 off, so (255, 39, 0) still counts as red and (255, 40, 0) does
    // not.
    const auto near = [](int a, int b) { return a > b ? a - b < 40 : b - a < 40; };
    int count = 0;
    for (int y = 0; y < fb->height; ++y)
        for (int x = 0; x < fb->width; ++x) {
            // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is
            // ignored.
            const std::uint32_t p = fb->Row(y)[x];
            if (near(static_cast<int>((p >> 16) & 0xFF), r) &&
                near(static_cast<int>((p >> 8) & 0xFF), g) && near(static_cast<int>(p & 0xFF), b))
                ++count;
        }
    return count;
}

class PreviewTest : public testing::EngineFolder {
  protected:
    void SetUp() override {
        // Goes first, as it opens the engine and creates the window that the rest depends on.
        EngineFolder::SetUp();
        FSetCurrentNet(FCreateNet(FObjectName, u"main", 0));
        node_ = FCreateGroup(F_NODE_TYPE, FObjectName, u"Valve", FFillColor, kRed, 0);
        ASSERT_NE(node_, nullptr);
    }
    int Pixels(std::int32_t colour) const { return PixelsOf(window_, colour); }

    // Constructed before SetUp changes the working directory, with a relative path, so the symbol
    // folder is meant to be whichever directory is current when the store is used.
    SymbolStore store_{"."};
    void* node_ = nullptr;
};

// Objects without a symbol file are drawn as what stands in for them, in their colours.
TEST_F(PreviewTest, ObjectsWithoutASymbolFileAreDrawnAsTheirStandIns) {
    ASSERT_NE(FCreateGroup(F_LINK_TYPE, FObjectName, u"Pipe", FLineColor, kGreen, 0), nullptr);
    ASSERT_NE(FCreateGroup(F_DRAWING_TYPE, FObjectName, u"Title", 0), nullptr);
    ASSERT_NE(FCreateFlagModel(FObjectName, u"Alarm", FFillColor, kYellow, 0), nullptr);
    ASSERT_NE(FCreatePatternModel(FText, u">", FObjectName, u"Flow", FLineColor, kGreen, 0),
              nullptr);
    Preview preview(store_);
    preview.AttachWindow(window_);
    struct Case {
        const char* what;
        std::function<void()> show;
        std::int32_t colour; // -1: nothing drawn
    };
    // The cases share one preview and one window, and the order counts. The drawing type comes
    // last, so finding no colour there also shows that the green text before it was cleared away.
    const Case cases[] = {
        {"node type: a filled circle", [&] { preview.ShowGraphicType(u"Valve"); }, kRed},
        {"link type: a line", [&] { preview.ShowGraphicType(u"Pipe"); }, kGreen},
        {"flag model: a filled circle", [&] { preview.ShowFlagModel(u"Alarm"); }, kYellow},
        {"text pattern: its text along a line", [&] { preview.ShowPatternModel(u"Flow"); }, kGreen},
        {"drawing type: nothing stands in", [&] { preview.ShowGraphicType(u"Title"); }, -1},
    };
    for (const Case& c : cases) {
        c.show();
        if (c.colour < 0) {
            EXPECT_FALSE(preview.Picture().Showing()) << c.what;
            EXPECT_EQ(Pixels(kRed) + Pixels(kGreen) + Pixels(kYellow), 0) << c.what;
        } else {
            EXPECT_TRUE(preview.Picture().Showing()) << c.what;
            // A threshold well above zero, so that a few stray pixels do not pass for a picture.
            EXPECT_GT(Pixels(c.colour), 30) << c.what;
        }
    }
}

// A filter value is drawn with the effects of the filter it falls under, and again after the
// filter changes.
TEST_F(PreviewTest, AFilterValueIsDrawnWithItsFiltersEffects) {
    void* state = FCreateProperty(node_, F_DISCRETE, 1, FObjectName, u"State", 0);
    ASSERT_NE(state, nullptr);
    FAddDiscreteFilter(state, 1, FDiscreteFilter, u"open", 1, FGraphicEffect, FFillColor, kGreen,
                       0);
    // Has no graphic effect, so State 0 falls under a filter and yet keeps the red of its type.
    FAddDiscreteFilter(state, 2, FDiscreteFilter, u"shut", 0, 0);
    void* pressure = FCreateProperty(node_, F_BOUNDED, 2, FObjectName, u"Pressure", 0);
    ASSERT_NE(pressure, nullptr);
    // The two ranges meet at 2.5, which makes that value the edge case for choosing a filter.
    FAddBoundedFilter(pressure, 1, FBoundedFilter, u"low", 0.0, 2.5, FGraphicEffect, FFillColor,
                      kGreen, 0);
    FAddBoundedFilter(pressure, 2, FBoundedFilter, u"high", 2.5, 10.0, FGraphicEffect, FFillColor,
                      kYellow, 0);
    // Confirms that the filters were really added, as the results of the calls above are not
    // looked at.
    ASSERT_EQ(FGetNumberOfFilters(state), 2);
    ASSERT_EQ(FGetNumberOfFilters(pressure), 2);
    struct Case {
        const char16_t* property;
        const char16_t* value;
        std::int32_t colour;
    };
    // Pressure 2.5 goes to the range that starts there, so it is yellow, and 2.50 gives the same
    // because values compare as numbers. 11 is above the upper bound of 10 and falls back to the
    // type's red, as do text that is no number and a property that does not exist.
    const Case cases[] = {
        {u"State", u"1", kGreen},        {u"State", u"0", kRed}, // a filter without a fill
        {u"State", u"7", kRed},          {u"State", u"x", kRed}, // no filter: the type
        {u"Pressure", u"0", kGreen},     {u"Pressure", u"1.5", kGreen},
        {u"Pressure", u"2.5", kYellow}, // a lower bound picks its own filter
        {u"Pressure", u"2.50", kYellow}, {u"Pressure", u"11", kRed},
        {u"Nothing", u"1", kRed},
    };
    // Cleared after the setup, so that a code found in the loop comes from LookOfFilterValue.
    FErrorCode = 0;
    for (const Case& c : cases) {
        const PreviewLook look = LookOfFilterValue(u"Valve", c.property, c.value);
        // Reading what a filter leaves unset is no error.
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(look.fill, c.colour) << text::ToUtf8(c.property) << "=" << text::ToUtf8(c.value);
        EXPECT_EQ(look.standIn, StandIn::Node);
    }

    Preview preview(store_);
    preview.AttachWindow(window_);
    preview.ShowFilterValue(u"Valve", u"State", u"1");
    EXPECT_GT(Pixels(kGreen), 30);
    // The filter's green must replace the type's red fill altogether, not be drawn beside it.
    EXPECT_EQ(Pixels(kRed), 0);
    FSetDiscreteFilterAttribute(state, 1, FGraphicEffect, FFillColor, kYellow, 0);
    // The same request as before, repeated on purpose: it must be worked out again from the
    // changed filter, not answered with the earlier green picture.
    preview.ShowFilterValue(u"Valve", u"State", u"1");
    EXPECT_GT(Pixels(kYellow), 30);
    EXPECT_EQ(Pixels(kGreen), 0);
}

// A page may show its object before its host has a window: attaching one draws it then.
TEST_F(PreviewTest, AttachingAWindowDrawsTheLastRequest) {
    Preview preview(store_);
    preview.ShowGraphicType(u"Valve");
    // With no window the request is only remembered; nothing is showing yet.
    EXPECT_FALSE(preview.Picture().Showing());
    preview.AttachWindow(window_);
    EXPECT_TRUE(preview.Picture().Showing());
    EXPECT_GT(Pixels(kRed), 30);
    // Window 0 detaches the preview, which then shows nothing.
    preview.AttachWindow(0);
    EXPECT_FALSE(preview.Picture().Showing());
}

TEST(StandInSymbols, EachShapeReadsAndHasAnExtent) {
    for (const StandIn shape : {StandIn::Node, StandIn::Link, StandIn::Text}) {
        const std::string text = StandInSymbol(shape, u"it's");
        // No value means the symbol text was read without a complaint.
        EXPECT_EQ(CheckSymbolText(text), std::nullopt) << text;
        EXPECT_TRUE(SymbolExtent(text).has_value()) << text;
    }
    EXPECT_EQ(StandInSymbol(StandIn::None, u""), "");
    // The text is quoted inside the symbol, so its apostrophe is doubled; a single one would end
    // the string after "it".
    EXPECT_NE(StandInSymbol(StandIn::Text, u"it's").find("'it''s'"), std::string::npos);
}

} // namespace
} // namespace vesk::designer
