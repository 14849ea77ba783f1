/*
 * Checks the exported colour calls through an opened engine: reading defined and free entries,
 * refusing indexes outside the table, and repainting a space's backing when its background colour
 * changes. The test that closes the engine opens it again and sets net_ anew, because the net it
 * held was made before the close.
 */
#include <string>

#include "spaces_support.h"

namespace vesk::testing {
namespace {

class ColourExportTest : public SpaceTest {};

TEST_F(ColourExportTest, ReadsDefinedAndFreeEntries) {
    double r = -1, g = -1, b = -1;
    const FChar* name = FGetColorValue(7, &r, &g, &b);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name), u"");
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 165);
    EXPECT_EQ(b, 0);
    // A free entry gives a null name but still writes the components: r goes from 255 to 0.
    EXPECT_EQ(FGetColorValue(100, &r, &g, &b), nullptr);
    EXPECT_EQ(r, 0);

    FSetRGBColor(100, u"teal", 0, 128.7, 128);
    name = FGetColorValue(100, &r, &g, &b);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name), u"teal");
    // The fraction is dropped, not rounded: 128.7 reads back as 128.
    EXPECT_EQ(g, 128);
}

TEST_F(ColourExportTest, IndexesOutsideTheTableAreRefused) {
    for (int index : {-1, 256}) {
        double r = 9;
        EXPECT_EQ(FGetColorValue(index, &r, &r, &r), nullptr);
        EXPECT_EQ(FErrorCode, 1750);
        FSetRGBColor(index, u"x", 1, 2, 3);
        EXPECT_EQ(FErrorCode, 1750);
    }
    FSetVeskDefault(1073, 0, 0);
    FSetRGBColor(256, u"x", 1, 2, 3);
    EXPECT_EQ(FGetColorValue(256, nullptr, nullptr, nullptr), nullptr);
    FSetVeskDefault(1073, 1, 0);
    FCloseVesk();
    FSetRGBColor(5, u"x", 1, 2, 3);
    EXPECT_EQ(FErrorCode, 10);
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    net_ = static_cast<Record*>(FCreateNet(0));
}

TEST_F(ColourExportTest, ChangingABackgroundColourRefillsItsBackingsAtOnce) {
    Node(1, 1);
    FSetRGBColor(12, u"ochre", 200, 100, 50);
    const int first = FCreateWindow(0, 0);
    const int second = FCreateWindow(0, 0);
    void* tinted =
        FCreateSpace(0.0, 10.0, 0.0, 10.0, FWindowNumber, first, FBackgroundColor, 12, 0);
    void* plain = FCreateSpace(0.0, 10.0, 0.0, 10.0, FWindowNumber, second, 0);
    // Neither space shows a net: each is displayed by name.
    FDisplayNet(nullptr, tinted, 0);
    FDisplayNet(nullptr, plain, 0);
    // Red is the high byte of the pixel: 200, 100, 50 is 0xC8, 0x64, 0x32.
    ASSERT_EQ(BackingPixel(tinted, 3, 3), 0xC86432u);
    const std::uint32_t plainBefore = BackingPixel(plain, 3, 3);
    FSetRGBColor(12, u"", 10, 20, 30);
    EXPECT_EQ(BackingPixel(tinted, 3, 3), 0x0A141Eu);
    EXPECT_EQ(BackingPixel(plain, 3, 3), plainBefore);
    // So does a new background colour of the space.
    FSetSpaceAttribute(plain, FBackgroundColor, 12, 0);
    EXPECT_EQ(BackingPixel(plain, 3, 3), 0x0A141Eu);
}

} // namespace
} // namespace vesk::testing
