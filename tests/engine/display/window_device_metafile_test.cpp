// Recording a window into an enhanced metafile, culling far points, and handing the metafile
// to the clipboard; engine open and close leave no window, backing or record behind.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gdi/metafile.h"
#include "platform/win/clipboard.h"
#include "window_device_support.h"

namespace vesk::testing {
namespace {

// Records a window's drawing into an enhanced metafile, then checks the file's bytes, the
// clipboard or the engine's state. SetUp runs one empty drawing round first, since that round is
// what gives the window its backing. BeginMetafile opens a recording, DrawScene puts something in
// it, and CopyMetafileToClipboard ends it: with a file name the result is left on disk, with an
// empty path it goes to the clipboard.
class WindowMetafileTest : public WindowDeviceTest {
  protected:
    void SetUp() override {
        WindowDeviceTest::SetUp();
        win::ResetClipboard();
        BeginDeviceDrawing(space_);
        EndDeviceDrawing(space_);
    }
    void TearDown() override {
        // The failure switch outlives a test body, so it is cleared here as well, even when an
        // assertion ended the test early.
        win::SetClipboardOpenFailure(false);
        win::ResetClipboard();
        WindowDeviceTest::TearDown();
    }
    // Copies four bytes out, so the offset needs no alignment. The caller must make sure that at +
    // 4 does not pass the end.
    static std::int32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
        std::int32_t v = 0;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        return v;
    }
    // Frame width and height in hundredths of a millimetre of a pixel size on the screen.
    static int Hundredths(int pixels, int sizeCap, int resCap) {
        const gdi::HDC screen = gdi::GetScreenDC();
        // Multiplies before it divides, so the fraction is cut only once. On a screen 508 mm and
        // 1920 pixels wide, 100 pixels give 508 * 100 * 100 / 1920 = 2645.
        return gdi::GetDeviceCaps(screen, sizeCap) * pixels * 100 /
               gdi::GetDeviceCaps(screen, resCap);
    }
    void DrawScene() {
        SetLineWidth(2);
        SetLineStyle(3);
        DrawPointChainPolyline(Shape(kItemPolyline, {{0, 0}, {5, 2}, {8, 1}}), IdentityTransform());
        SetFillStyle(1);
        DrawPolygon(Shape(kItemPolygon, {{1, 1}, {3, 1}, {2, 3}}), IdentityTransform());
    }
};

TEST_F(WindowMetafileTest, ARecordedWindowIsAValidMetafileWithItsFrame) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "vesk_window_device_test.emf";
    // A file left by an earlier run would otherwise be read as this run's result.
    std::filesystem::remove(file);
    // World (0, 0) to (10, 5): 100 by 50 pixels.
    BeginMetafile(space_, kWindow, file, 0, 0, 10, 5);
    EXPECT_GT(GetDeviceScaleFactor(), 26.0);
    EXPECT_LT(GetDeviceScaleFactor(), 27.0) << "hundredths of a millimetre per pixel, unrounded";
    DrawScene();
    EXPECT_TRUE(CopyMetafileToClipboard(space_, file));
    // Ending the recording also resets the scale factor and leaves no space current.
    EXPECT_EQ(GetDeviceScaleFactor(), 1.0);
    EXPECT_EQ(GetCurrentDrawingSpace(), nullptr);

    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Stops the test here on a short file, because Word reads header fields at fixed offsets
    // without a length check.
    ASSERT_GT(bytes.size(), 88u);
    EXPECT_EQ(Word(bytes, 0), 1) << "EMR_HEADER first";
    EXPECT_EQ(Word(bytes, 40), 0x464D4520) << "the EMF signature";
    // The frame is four words from offset 24: left, top, right, bottom. Right less left is
    // therefore the word at 32 less the word at 24.
    EXPECT_EQ(Word(bytes, 24 + 8) - Word(bytes, 24), Hundredths(100, gdi::HORZSIZE, gdi::HORZRES));
    EXPECT_EQ(Word(bytes, 24 + 12) - Word(bytes, 24 + 4),
              Hundredths(50, gdi::VERTSIZE, gdi::VERTRES));
    // Records of whole 32-bit words chain to the end of the file, the last one EMR_EOF.
    std::size_t at = 0, records = 0;
    std::int32_t last = 0;
    // Each record starts with its type and its length in bytes, so eight bytes must remain to read
    // both. A length below 8 has to end the test, as a length of 0 would never move the offset on.
    // A last record that is too long leaves the offset past the end, which the size comparison
    // after the loop catches.
    while (at + 8 <= bytes.size()) {
        last = Word(bytes, at);
        const auto length = static_cast<std::size_t>(Word(bytes, at + 4));
        ASSERT_TRUE(length >= 8 && length % 4 == 0) << "record " << records;
        at += length;
        ++records;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(last, 14);
    EXPECT_EQ(Word(bytes, 48), static_cast<std::int32_t>(bytes.size())) << "the header's size";
    EXPECT_EQ(Word(bytes, 52), static_cast<std::int32_t>(records)) << "the header's count";
    EXPECT_GT(records, 4u) << "the scene's records follow the header";
    std::filesystem::remove(file);
    // Nothing went to the clipboard.
    EXPECT_FALSE(win::IsClipboardFormatAvailable(win::CF_ENHMETAFILE));
}

TEST_F(WindowMetafileTest, OnlyTheRecordedWindowDrawsAndFarPointsAreCulled) {
    BeginMetafile(space_, kWindow, {}, 0, 0, 10, 5);
    const int w = Hundredths(100, gdi::HORZSIZE, gdi::HORZRES);
    // A run of points beyond the left side keeps only its last; a single point beyond the
    // right side stays.
    const Point points[] = {{-100, 1}, {-200, 1}, {-300, 1}, {-400, 1}, {5, 1}, {20, 1}};
    gdi::Point out[6];
    // The ten world units span w, so x becomes x * w / 10. Of the four points on the left only
    // -400 stays, since the line back into view starts there; with 5 and 20 that makes three. For
    // w = 2645 the results are -105800, 1322 and 5290.
    EXPECT_EQ(WorldToPixels(numfen_, points, out, kCullForMetafile), 3);
    EXPECT_EQ(out[0].x, -400 * w / 10);
    EXPECT_EQ(out[1].x, w / 2);
    EXPECT_EQ(out[2].x, 2 * w);
    EXPECT_EQ(WorldToPixels(numfen_, points, out, 0), 6) << "without the flag nothing is culled";

    // Another window's record draws nothing while the metafile records.
    Record* other = RecCreateESPACE();
    Record* otherWindow = RecCreateNUMFEN(other);
    RecSetInt(otherWindow, A_NUMFEN_NUM, 6);
    EXPECT_FALSE(PrepareDrawingContext(otherWindow, kLinePen));
    DrawingContext dc = PrepareDrawingContext(numfen_, kLinePen);
    EXPECT_TRUE(dc);
    ReleaseDrawingContext(numfen_, dc);
    // Nor are selection handles recorded.
    const Point box[2] = {{0, 0}, {1, 1}};
    DrawSelectionHandles(9999, 2, box);

    ASSERT_TRUE(CopyMetafileToClipboard(space_, {}));
    EXPECT_TRUE(win::OpenClipboard(0));
    EXPECT_TRUE(win::IsClipboardFormatAvailable(win::CF_ENHMETAFILE));
    win::CloseClipboard();
}

TEST_F(WindowMetafileTest, AClipboardThatCannotOpenKeepsWhatItHad) {
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::SetClipboardText(u"kept");
    win::CloseClipboard();

    BeginMetafile(space_, kWindow, {}, 0, 0, 10, 5);
    DrawScene();
    // Set only after the text is in place and the scene is recorded, so that the copy is the one
    // step that fails.
    win::SetClipboardOpenFailure(true);
    EXPECT_FALSE(CopyMetafileToClipboard(space_, {}));
    win::SetClipboardOpenFailure(false);
    // A failed copy still ends the recording.
    EXPECT_EQ(GetCurrentDrawingSpace(), nullptr);
    ASSERT_TRUE(win::OpenClipboard(0));
    EXPECT_EQ(win::GetClipboardText(), u"kept");
    EXPECT_FALSE(win::IsClipboardFormatAvailable(win::CF_ENHMETAFILE));
    win::CloseClipboard();
    // Drawing goes back to the backing.
    DrawingContext dc = PrepareDrawingContext(numfen_, kLinePen);
    EXPECT_TRUE(dc);
    ReleaseDrawingContext(numfen_, dc);
}

TEST_F(WindowMetafileTest, OpenAndCloseRoundsLeaveNoWindowBackingOrRecord) {
    // The first round closes the engine the fixture opened; the second opens it again and builds a
    // space, a window and a backing by hand, which shows that a close leaves a state that can be
    // reopened.
    for (int round = 0; round < 2; ++round) {
        if (round > 0) {
            ASSERT_EQ(FOpenVesk(nullptr), 610);
            Record* space = RecCreateESPACE();
            const win::Hwnd hwnd = win::CreateWindowEx(0, u"VeskV6", u"", 0, 0, 0, 50, 50, 0);
            SetEngineWindowHandle(kWindow, hwnd);
            FindWindowEntry(kWindow)->width = FindWindowEntry(kWindow)->height = 50;
            RecSetInt(RecCreateNUMFEN(space), A_NUMFEN_NUM, kWindow);
            BeginDeviceDrawing(space);
            EndDeviceDrawing(space);
            // The checks after the close must look at this round's window, not the one destroyed
            // in the first round.
            hwnd_ = hwnd;
        }
        EXPECT_EQ(CountBackingsInUse(), 1);
        FCloseVesk();
        EXPECT_EQ(CountBackingsInUse(), 0);
        EXPECT_FALSE(win::IsWindow(hwnd_));
        EXPECT_EQ(GetEngineWindowHandle(kWindow), 0u);
        EXPECT_EQ(GetEngineWindowNumber(hwnd_), -1);
        EXPECT_EQ(GetActiveEngineWindow(), -1);
        // The test frees no record itself, so the close has to release the space and window
        // records too.
        EXPECT_EQ(GetStoreMemory().live_records, 0u);
    }
}

} // namespace
} // namespace vesk::testing
