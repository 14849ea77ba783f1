// The attributes of raster and vector images read back and set, with the erasing and drawing
// each change needs on the window device.
#include <filesystem>
#include <fstream>

#include "display/devices/transform_slots.h"
#include "graph/drawings/symbol_items.h"
#include "platform/gdi/bitmap.h"
#include "platform/text/utf.h"
#include "render_support.h"
#include "temp_dir.h"
#include "vesk/errors.h"
#include "window_device_support.h"

namespace vesk::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder with a 4 by 2 pixel picture and a plan file, and records the
// drawing calls made from the end of the setup on.
class ImageAttributeTest : public WindowDeviceTest {
  protected:
    void SetUp() override {
        WindowDeviceTest::SetUp();
        folder_ = MakeTempDir("vesk_image_attributes");
        gdi::Dib dib;
        dib.width = 4;
        dib.height = 2;
        dib.bitCount = 24;
        // A row of 4 pixels at 24 bits is 12 bytes, already a multiple of the 4 bytes that BMP
        // rows are aligned to.
        dib.bits.assign(dib.Stride() * 2, 0x80);
        ASSERT_TRUE(gdi::WriteBmpFile(folder_ / "plan.bmp", dib, nullptr));
        // A DXF file with nothing but its end marker, so any shape in the plan is one the test put
        // there.
        std::ofstream(folder_ / "site.dxf") << "0\nEOF\n";
        RecordDrawing();
    }
    void TearDown() override {
        WindowDeviceTest::TearDown();
        fs::remove_all(folder_);
    }
    std::u16string Path(const char* name) const {
        return text::FromUtf8((folder_ / name).string());
    }
    // Searching backwards from position 0 can match only at the very start, so this counts the
    // calls by name whatever arguments follow.
    int CallsStartingWith(const std::string& what) const {
        int n = 0;
        for (const std::string& c : Calls())
            n += c.rfind(what, 0) == 0 ? 1 : 0;
        return n;
    }
    fs::path folder_;
};

TEST_F(ImageAttributeTest, ARasterImageReadsBackAndAHiddenOneIsResizedUndrawn) {
    const std::u16string file = Path("plan.bmp");
    // The corners (1, 2) and (5, 4) make an image 4 wide and 2 high, created hidden.
    void* image = FCreateRasterImage(file.c_str(), space_, 1.0, 2.0, 5.0, 4.0, FVisibility, 0,
                                     FObjectName, u"plan", 0);
    ASSERT_NE(image, nullptr);
    ClearCalls();
    // Codes and values alternate until the closing 0. The compiler cannot convert variadic
    // arguments to the type the callee reads, so real values must be written as 10.0 and not 10.
    FSetRasterImageAttribute(image, FWidth, 10.0, FHeight, 3.0, FPriority, 6, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(Calls().empty()) << ::testing::PrintToString(Calls());
    struct Case {
        int code;
        int kind;
        double value;
    };
    // Kind 2 is a real value and kind 1 an integer. Codes 1168 and 1169 read back 1 and 2, the
    // lower corner, which shows that a new width and height leave that corner in place.
    const Case cases[] = {{FWidth, 2, 10}, {FHeight, 2, 3},   {1168, 2, 1},
                          {1169, 2, 2},    {FPriority, 1, 6}, {FVisibility, 1, 0}};
    for (const Case& c : cases) {
        FEventParameter v{};
        EXPECT_EQ(FGetRasterImageAttribute(image, c.code, &v), 1) << c.code;
        EXPECT_EQ(v.kind, c.kind) << c.code;
        EXPECT_EQ(c.kind == 2 ? v.real : v.integer, c.value) << c.code;
    }
    FEventParameter v{};
    FGetRasterImageAttribute(image, FObjectName, &v);
    EXPECT_EQ(std::u16string(v.text), u"plan");
    FGetRasterImageAttribute(image, FFileName, &v);
    EXPECT_EQ(std::u16string(v.text), file);
    // A raster image has no line colour: the answer is 0 and the kind becomes -1, so the text read
    // before is not taken for a value.
    EXPECT_EQ(FGetRasterImageAttribute(image, FLineColor, &v), 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
    EXPECT_EQ(v.kind, -1);

    // Showing it draws it once with its new size; a code it does not take ends the list.
    FSetRasterImageAttribute(image, FVisibility, 1, FLineColor, 3, FPriority, 9, 0);
    // The refused code ends the list without an error here, whereas the vector setter reports one
    // for the same situation.
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(CallsStartingWith("Blit"), 1) << ::testing::PrintToString(Calls());
    // Priority 9 stood after the refused code, so the 6 set earlier remains.
    FGetRasterImageAttribute(image, FPriority, &v);
    EXPECT_EQ(v.integer, 6);
    // A valid record of another type is refused as well as a null one.
    FSetRasterImageAttribute(space_, FPriority, 1, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_RASTER_IMAGE);
    EXPECT_EQ(FGetRasterImageAttribute(nullptr, FPriority, &v), 0);
    FDeleteRasterImage(image);
}

TEST_F(ImageAttributeTest, AVectorImageIsErasedOnceAndDrawnOnceAtTheEnd) {
    // One line of the plan, in every band of the window's view.
    SetTransformWindow(kSlot, -50, 50, -50, 50);
    const std::u16string file = Path("site.dxf");
    void* image = FCreateVectorImage(file.c_str(), space_, 0);
    ASSERT_NE(image, nullptr);
    // The plan belongs to a symbol record that owns the image. Its file is empty, so the extent
    // and the one line are written into the symbol by hand.
    Record* plan = RecGetOwner(R_FIGURINE_FONDPLAN, static_cast<Record*>(image));
    RecSetDouble(plan, A_FIGURINE_XMAX, 10);
    RecSetDouble(plan, A_FIGURINE_YMAX, 10);
    ItemPlace place{plan, nullptr, nullptr};
    Record* line = RecCreatePOLYLINE2(InsertItem(place, 512));
    // -1 has all bits set, so the line matches whichever band bit it is tested against.
    RecSetInt(line, A_POLYLINE2_XMASK, -1);
    RecSetInt(line, A_POLYLINE2_YMASK, -1);
    RenderRecorder device;
    // The recorder lives on this test's stack, so the previous device is kept and must be put back
    // before the test ends.
    DrawingDevice* previous = InstallDrawingDevice(&device);

    FSetVectorImageAttribute(image, FLineColor, 5, 0);
    EXPECT_EQ(FErrorCode, 0);
    // A change of colour alone needs no erasing, since the same line is drawn again over the old
    // one.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"polyline lc=5"})) << "drawn over";
    device.calls.clear();
    FSetVectorImageAttribute(image, FLineColor, 4, FLineWidth, 2.0, FLineStyle, 2, 0);
    EXPECT_EQ(FErrorCode, 0);
    // A new width or style may not cover the old line, so that one is first drawn in white. Three
    // changes in one list still cause a single erase and a single draw.
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"polyline lc=" + std::to_string(kWhite), "polyline lc=4"}))
        << "erased once in the background colour, drawn once";

    struct Case {
        int code;
        int result, error, kind;
        double value;
    };
    // The result is 1 in all rows, even for codes that give no value, so a caller has to look at
    // the error code or at kind -1 to notice a failure.
    const Case cases[] = {
        {FLineColor, 1, 0, 1, 4},
        {FLineWidth, 1, 0, 2, 2.0},
        {FFillColor, 1, FERR_VECTOR_IMAGE_ATTRIBUTE, -1, 0},
        {FSeparator, 1, FERR_VECTOR_IMAGE_ATTRIBUTE, -1, 0},
        {FVisibility, 1, 0, 1, 1},
        {1168, 1, 0, 2, 0},
        {FArrowMode, 1, FERR_NO_SUCH_ATTRIBUTE, -1, 0},
    };
    for (const Case& c : cases) {
        FEventParameter v{};
        EXPECT_EQ(FGetVectorImageAttribute(image, c.code, &v), c.result) << c.code;
        EXPECT_EQ(FErrorCode, c.error) << c.code;
        EXPECT_EQ(v.kind, c.kind) << c.code;
        // The kind tells which field holds the value; for -1 there is none to compare.
        if (c.kind == 1) {
            EXPECT_EQ(v.integer, c.value) << c.code;
        }
        if (c.kind == 2) {
            EXPECT_EQ(v.real, c.value) << c.code;
        }
    }
    FEventParameter v{};
    FGetVectorImageAttribute(image, FSymbol, &v);
    EXPECT_EQ(std::u16string(v.text), file);

    // Hiding clears the space's surface and draws nothing back; an unknown code ends the list.
    device.calls.clear();
    FSetVectorImageAttribute(image, FVisibility, 0, FArrowMode, 2, FPriority, 8, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
    EXPECT_TRUE(device.calls.empty());
    // Priority 8 came after the unknown code and was never set, so the initial 0 remains.
    FGetVectorImageAttribute(image, FPriority, &v);
    EXPECT_EQ(v.integer, 0);
    FSetVectorImageAttribute(image, FLineColor, 6, FLineWidth, 1.0, 0);
    EXPECT_TRUE(device.calls.empty()) << "a hidden image is neither erased nor drawn";
    // Put back before the image is deleted, so that no later drawing reaches the recorder.
    InstallDrawingDevice(previous);
    FSetVectorImageAttribute(numfen_, FLineColor, 6, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_VECTOR_IMAGE);
    FDeleteVectorImage(image);
}

} // namespace
} // namespace vesk::testing
