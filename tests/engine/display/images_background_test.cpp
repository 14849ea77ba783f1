// Raster and vector images of a space shown in a window: creation with its refusals, moves by
// mode, drawing and erasing on the window device, symbols shared by vector images.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "graph/graphic_status_chain.h"
#include "graph/open/symbols_default.h"
#include "platform/gdi/bitmap.h"
#include "platform/text/utf.h"
#include "store/error_report.h"
#include "temp_dir.h"
#include "window_device_support.h"

namespace vesk::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder with one good picture, two that must be refused, and plan files that
// differ in their extension.
class ImageTest : public WindowDeviceTest {
  protected:
    void SetUp() override {
        WindowDeviceTest::SetUp();
        folder_ = MakeTempDir("vesk_images");
        gdi::Dib dib;
        dib.width = 4;
        dib.height = 2;
        dib.bitCount = 24;
        dib.bits.assign(dib.Stride() * 2, 0x80);
        ASSERT_TRUE(gdi::WriteBmpFile(folder_ / "plan.bmp", dib, nullptr));
        // The first two bytes are the right BMP signature, so a check of the signature alone would
        // accept this file.
        std::ofstream(folder_ / "broken.bmp", std::ios::binary) << "BM not a bitmap";
        // The same picture with its rows stored top row first: a negative height.
        std::vector<std::uint8_t> topDown = gdi::EncodeBmp(dib);
        // As an unsigned number -2 is 0xFFFFFFFE, which the loop writes low byte first as FE FF FF
        // FF. Offset 22 is the height field: 14 bytes of file header, then 8 bytes into the info
        // header.
        const std::uint32_t height = static_cast<std::uint32_t>(-2);
        for (int i = 0; i < 4; ++i)
            topDown[22 + i] = static_cast<std::uint8_t>(height >> (8 * i));
        std::ofstream(folder_ / "topdown.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(topDown.data()),
                   static_cast<std::streamsize>(topDown.size()));
        // Where the file system ignores case the first three names are one file, which does no
        // harm as the contents are equal.
        for (const char* name : {"site.dxf", "site.DXF", "site.Dxf", "site.cgm"})
            std::ofstream(folder_ / name) << "0\nEOF\n";
        RecordDrawing();
    }
    void TearDown() override {
        WindowDeviceTest::TearDown();
        fs::remove_all(folder_);
    }
    std::u16string Path(const char* name) const {
        return text::FromUtf8((folder_ / name).string());
    }
    // The stored corners in the order xmin, ymin, xmax, ymax, so that a whole rectangle is
    // compared at once.
    std::vector<double> Rect(void* image) const {
        Record* i = static_cast<Record*>(image);
        return {RecGetDouble(i, A_IMAGE_XMIN), RecGetDouble(i, A_IMAGE_YMIN),
                RecGetDouble(i, A_IMAGE_XMAX), RecGetDouble(i, A_IMAGE_YMAX)};
    }
    // Counts by walking the relation, so an owner without members gives 0.
    static int Count(int rel, Record* owner) {
        int n = 0;
        ForEachMember(rel, owner, [&](Record*) { ++n; });
        return n;
    }
    // Matches the start of each recorded call, whatever arguments follow the name.
    int CallsStartingWith(const std::string& what) const {
        int n = 0;
        for (const std::string& c : Calls())
            n += c.rfind(what, 0) == 0 ? 1 : 0;
        return n;
    }
    fs::path folder_;
};

TEST_F(ImageTest, ARasterImageIsStoredNormalisedWithItsListAndDrawn) {
    const std::u16string file = Path("plan.bmp");
    // The corners are passed upper right first, (4, 3) then (0, 1), and must be stored sorted as
    // 0, 1, 4, 3.
    void* image = FCreateRasterImage(file.c_str(), space_, 4.0, 3.0, 0.0, 1.0, FPriority, 7,
                                     FObjectNumber, 12, FObjectName, u"plan", 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    Record* i = static_cast<Record*>(image);
    EXPECT_EQ(Rect(image), (std::vector<double>{0, 1, 4, 3}));
    EXPECT_EQ(RecGetInt(i, A_IMAGE_PRIOR), 7);
    EXPECT_EQ(RecGetInt(i, A_IMAGE_NUM), 12);
    EXPECT_EQ(std::u16string(RecGetString(i, A_IMAGE_NOM)), u"plan");
    EXPECT_EQ(std::u16string(RecGetString(i, A_IMAGE_FICHIER)), file);
    EXPECT_EQ(RecGetOwner(R_ESPACE_IMAGE, i), space_);
    EXPECT_NE(RecGetPointer(i, A_IMAGE_RASTER), nullptr);
    EXPECT_EQ(CallsStartingWith("Blit"), 1) << ::testing::PrintToString(Calls());

    // A hidden one is not drawn; an unknown code is reported and skipped.
    ClearCalls();
    // 1024 stands without a value. Only the code itself is skipped, so the visibility after it is
    // still read as a pair and hides the image. Had a value been skipped too, the list would have
    // ended there and the image would be visible.
    void* hidden =
        FCreateRasterImage(file.c_str(), space_, 0.0, 0.0, 1.0, 1.0, 1024, FVisibility, 0, 0);
    ASSERT_NE(hidden, nullptr);
    // The error is only a notice here: the image exists although the code is set.
    EXPECT_EQ(FErrorCode, 1907);
    EXPECT_EQ(RecGetInt(static_cast<Record*>(hidden), A_IMAGE_VISIB), 0);
    EXPECT_EQ(CallsStartingWith("Blit"), 0);

    // Deleting the visible one erases it with the background.
    ClearCalls();
    FDeleteRasterImage(image);
    EXPECT_EQ(FErrorCode, 0);
    // Erasing shows up as one filled polygon over the image's place.
    EXPECT_EQ(CallsStartingWith("Polygon"), 1);
    FDeleteRasterImage(hidden);
    EXPECT_EQ(Count(R_ESPACE_IMAGE, space_), 0);
}

TEST_F(ImageTest, ARasterImageThatCannotBeMadeLeavesNothing) {
    // A space record made directly, with no window attached to it.
    Record* bare = RecCreateESPACE();
    struct Case {
        const char* what;
        std::u16string file;
        void* space;
        int error;
    };
    // Each row has one reason to fail. A file that is absent gives 1903, while one that exists but
    // cannot be read as a bitmap gives 1906; the folder belongs to the second kind because its
    // path does exist.
    const Case cases[] = {
        {"not a space", Path("plan.bmp"), numfen_, 901},
        {"no such file", Path("none.bmp"), space_, 1903},
        {"a space without window", Path("plan.bmp"), bare, 1908},
        {"not a bitmap", Path("broken.bmp"), space_, 1906},
        {"a top-down bitmap", Path("topdown.bmp"), space_, 1906},
        {"a folder", text::FromUtf8(folder_.string()), space_, 1906},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FCreateRasterImage(c.file.c_str(), c.space, 0.0, 0.0, 1.0, 1.0, 0), nullptr)
            << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
    // A refused image must not stay linked to its space, neither to the one with a window nor to
    // the bare one.
    EXPECT_EQ(Count(R_ESPACE_IMAGE, space_), 0);
    EXPECT_EQ(Count(R_ESPACE_IMAGE, bare), 0);
    // The test made this record itself and has to delete it.
    RecDeleteRecord(bare);
}

TEST_F(ImageTest, RasterMovesFollowTheirMode) {
    const std::u16string file = Path("plan.bmp");
    struct Case {
        const char* what;
        int mode; // 0: no list
        std::vector<double> rect;
    };
    // The image starts as (1, 1) to (3, 4). Moved by (10, 5) it becomes (11, 6) to (13, 9); moved
    // to (10, 5) it becomes (10, 5) to (12, 8), still 2 wide and 3 high.
    const Case cases[] = {
        {"relative by default", 0, {11, 6, 13, 9}},
        {"relative", F_RELATIVE, {11, 6, 13, 9}},
        {"absolute: the lower corner, the size kept", F_ABSOLUTE, {10, 5, 12, 8}},
        {"an unknown mode: nothing", 2086, {1, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        // A new image for each case, so that one move does not add to the one before.
        void* image = FCreateRasterImage(file.c_str(), space_, 1.0, 1.0, 3.0, 4.0, 0);
        ASSERT_NE(image, nullptr);
        if (c.mode == 0)
            FMoveRasterImage(image, 10.0, 5.0, 0);
        else
            FMoveRasterImage(image, 10.0, 5.0, FMoveMode, c.mode, 0);
        EXPECT_EQ(Rect(image), c.rect) << c.what;
        FDeleteRasterImage(image);
    }
    // Clears any code left by the moves above, so that 1901 can only come from the next call.
    FErrorCode = 0;
    FMoveRasterImage(space_, 1.0, 1.0, 0);
    EXPECT_EQ(FErrorCode, 1901);
    FDeleteRasterImage(nullptr);
    EXPECT_EQ(FErrorCode, 1901);
}

TEST_F(ImageTest, VectorImagesOfOneDxfFileShareOneSymbol) {
    const std::u16string dxf = Path("site.dxf");
    // The shift code takes two real values, unlike the other codes in this list, which take one
    // integer each.
    void* first =
        FCreateVectorImage(dxf.c_str(), space_, FXYShift, 2.0, 3.0, FPriority, 4, FLineColor, 5, 0);
    void* second = FCreateVectorImage(dxf.c_str(), space_, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Record* a = static_cast<Record*>(first);
    // The symbol is the owner and the images are its members, so one symbol can serve several
    // images. It is registered under the path of the file, which is how the second image finds it.
    Record* symbol = RecGetOwner(R_FIGURINE_FONDPLAN, a);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_FONDPLAN, static_cast<Record*>(second)), symbol);
    EXPECT_EQ(FindSymbolByName(dxf), symbol);
    EXPECT_EQ(RecGetInt(a, A_FONDPLAN_FORMATDXF), 1);
    EXPECT_EQ(RecGetDouble(a, A_FONDPLAN_X), 2.0);
    EXPECT_EQ(RecGetDouble(a, A_FONDPLAN_Y), 3.0);
    EXPECT_EQ(RecGetInt(a, A_FONDPLAN_PRIOR), 4);
    // Visible although the list did not say so.
    EXPECT_EQ(RecGetInt(a, A_FONDPLAN_VISIB), 1);
    EXPECT_EQ(std::u16string(RecGetString(a, A_FONDPLAN_NOMFIC)), dxf);
    EXPECT_EQ(Count(R_FONDPLAN_EFFETFOND, a), 1);

    FDeleteVectorImage(first);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FindSymbolByName(dxf), symbol) << "the second image still uses it";
    // The symbol goes with the last image that uses it, so after this the name is no longer found.
    FDeleteVectorImage(second);
    EXPECT_EQ(FindSymbolByName(dxf), nullptr);
    EXPECT_EQ(Count(R_ESPACE_FONDPLAN, space_), 0);
}

TEST_F(ImageTest, OnlyTheTwoSpellingsOfTheExtensionMakeADxfImage) {
    struct Case {
        const char* file;
        int dxf;
    };
    // The comparison knows the all-lower and the all-upper spelling only. The mixed one still
    // gives an image, but without the DXF mark and without a symbol under its name.
    const Case cases[] = {{"site.dxf", 1}, {"site.DXF", 1}, {"site.Dxf", 0}, {"site.cgm", 0}};
    for (const Case& c : cases) {
        const std::u16string file = Path(c.file);
        void* image = FCreateVectorImage(file.c_str(), space_, FVisibility, 0, 0);
        ASSERT_NE(image, nullptr) << c.file;
        EXPECT_EQ(RecGetInt(static_cast<Record*>(image), A_FONDPLAN_FORMATDXF), c.dxf) << c.file;
        EXPECT_EQ(FindSymbolByName(file) != nullptr, c.dxf == 1) << c.file;
        // Deleted before the next case, which leaves the space empty for the count at the end.
        FDeleteVectorImage(image);
    }
    EXPECT_EQ(Count(R_ESPACE_FONDPLAN, space_), 0);
}

TEST_F(ImageTest, VectorMovesAreRelativeUnlessAbsoluteIsAsked) {
    const std::u16string file = Path("site.cgm");
    struct Case {
        const char* what;
        int mode;
        double x, y;
    };
    // The image starts at the shift (1, 2), so a move by (10, 5) ends at (11, 7). An unknown mode
    // falls back to relative here, whereas a raster image does not move at all in that case.
    const Case cases[] = {{"relative by default", 0, 11, 7},
                          {"absolute", F_ABSOLUTE, 10, 5},
                          {"an unknown mode: relative", 2086, 11, 7}};
    for (const Case& c : cases) {
        // Created anew for each case, since a relative move depends on where the image stands.
        void* image = FCreateVectorImage(file.c_str(), space_, FXYShift, 1.0, 2.0, 0);
        ASSERT_NE(image, nullptr);
        if (c.mode == 0)
            FMoveVectorImage(image, 10.0, 5.0, 0);
        else
            FMoveVectorImage(image, 10.0, 5.0, FMoveMode, c.mode, 0);
        Record* i = static_cast<Record*>(image);
        EXPECT_EQ(RecGetDouble(i, A_FONDPLAN_X), c.x) << c.what;
        EXPECT_EQ(RecGetDouble(i, A_FONDPLAN_Y), c.y) << c.what;
        FDeleteVectorImage(image);
    }
}

TEST_F(ImageTest, VectorImagesRefuseBadSpacesFilesAndHandles) {
    const std::u16string file = Path("site.dxf");
    // The window number record is no space, so the call fails before any image is made.
    EXPECT_EQ(FCreateVectorImage(file.c_str(), numfen_, 0), nullptr);
    EXPECT_EQ(FErrorCode, 901);
    const std::u16string missing = Path("none.dxf");
    // A file that is absent must leave neither an image in the space nor a symbol under its name,
    // which a later creation would otherwise find and share.
    EXPECT_EQ(FCreateVectorImage(missing.c_str(), space_, 0), nullptr);
    EXPECT_EQ(FErrorCode, 1);
    EXPECT_EQ(FindSymbolByName(missing), nullptr);
    EXPECT_EQ(Count(R_ESPACE_FONDPLAN, space_), 0);
    // Cleared so that the code checked next comes from the deletion and not from the failed
    // creation.
    FErrorCode = 0;
    // The space is a valid record of another type; the handle's type is checked, not only whether
    // it is null.
    FDeleteVectorImage(space_);
    EXPECT_EQ(FErrorCode, 2001);
    FMoveVectorImage(nullptr, 1.0, 1.0, 0);
    EXPECT_EQ(FErrorCode, 2001);
}

} // namespace
} // namespace vesk::testing
