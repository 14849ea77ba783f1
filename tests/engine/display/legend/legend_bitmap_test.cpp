// A space written as a BMP file with its legend beside it, and the companion's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "display/devices/bitmap_file.h"
#include "legend_support.h"
#include "platform/gdi/bitmap.h"

namespace vesk::testing {
namespace {

TEST(LegendBitmapName, TheLastFourCharactersGiveWay) {
    // Four characters are dropped whatever they are, so a.bmpx loses bmpx and keeps its dot, and
    // plan loses its whole name. A name shorter than four, such as bmp, is kept in full.
    const struct {
        std::u16string file, legend;
    } cases[] = {
        {u"plan.bmp", u"plan_Legend.bmp"}, {u"dir/PLAN.BMP", u"dir/PLAN_Legend.bmp"},
        {u"plan", u"_Legend.bmp"},         {u"plan.png", u"plan_Legend.bmp"},
        {u".bmp", u"_Legend.bmp"},         {u"a.bmpx", u"a._Legend.bmp"},
        {u"bmp", u"bmp_Legend.bmp"},       {u"", u"_Legend.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LegendBitmapName(c.file), c.legend) << text::ToUtf8(c.file);
}

class LegendBitmapTest : public LegendWindowTest {
  protected:
    // The picture is returned even when reading failed, so the caller must check ok before using
    // it.
    static gdi::Dib Read(const std::string& name, bool& ok) {
        gdi::Dib dib;
        std::string error;
        ok = gdi::ReadBmpFile(name, &dib, &error);
        return dib;
    }
};

TEST_F(LegendBitmapTest, TheLegendGoesBesideTheSpacesPicture) {
    Pumps(u"Pumps", {1, 2});
    FDisplayNet(nullptr, space_, 0);
    // The net is displayed but no legend has been shown yet, so only the space's own picture is
    // written.
    FCreateBmpFile(space_, u"alone.bmp");
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(std::filesystem::exists("alone.bmp"));
    EXPECT_FALSE(std::filesystem::exists("alone_Legend.bmp"));

    // From here on the space has a legend, and each picture written gets a companion.
    Show();
    // A name of four characters leaves the suffix alone.
    FCreateBmpFile(space_, u"plan");
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(std::filesystem::exists("plan"));
    EXPECT_TRUE(std::filesystem::exists("_Legend.bmp"));
    FCreateBmpFile(space_, u"plan.bmp");
    EXPECT_EQ(FErrorCode, 0);
    // Each file holds its own window's backing.
    const struct {
        // The legend is drawn in a space of its own, so each file is compared with the window of
        // its own space.
        const char* file;
        void* space;
    } files[] = {{"plan.bmp", space_}, {"plan_Legend.bmp", Parts().space}};
    for (const auto& f : files) {
        bool ok = false;
        const gdi::Dib dib = Read(f.file, ok);
        ASSERT_TRUE(ok) << f.file;
        const Backing* b = GetWindowBacking(SpaceWindowRecord(R(f.space)));
        ASSERT_NE(b, nullptr) << f.file;
        // The picture has the size of the window's backing, pixel for pixel, at 8 bits per pixel.
        EXPECT_EQ(dib.width, b->width) << f.file;
        EXPECT_EQ(dib.height, b->height) << f.file;
        EXPECT_EQ(dib.bitCount, 8) << f.file;
    }
}

TEST_F(LegendBitmapTest, ASpaceWithoutWindowFailsAndWritesNothing) {
    // This space was never shown in a window, so there is no backing to write and no file may
    // appear.
    void* bare = FCreateSpace(0.0, 10.0, 0.0, 10.0, 0);
    FCreateBmpFile(bare, u"bare.bmp");
    EXPECT_EQ(FErrorCode, 1501);
    EXPECT_FALSE(std::filesystem::exists("bare.bmp"));
    EXPECT_FALSE(std::filesystem::exists("bare_Legend.bmp"));
    // A node is not a space, which is a different error from a space without a window.
    FCreateBmpFile(FCreateNode(0.0, 0.0, 0), u"node.bmp");
    EXPECT_EQ(FErrorCode, 901);
}

} // namespace
} // namespace vesk::testing
