// BMP files: the reader's refusals and layouts as raster images see them, the picture slots,
// a space's backing written as an 8-bit BMP, and copies to the clipboard.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/devices/bitmap_file.h"
#include "display/devices/window/window_table.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/objects.h"
#include "platform/text/utf.h"
#include "platform/win/clipboard.h"
#include "spaces_support.h"

namespace vesk::testing {
namespace {

namespace fs = std::filesystem;

// BMP fields are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Higher bits of v
// are dropped.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(v & 0xff), b.push_back((v >> 8) & 0xff);
}
// The low half goes first. A negative int passed here wraps to its two's complement, so a height
// of -2 is stored as 0xfffffffe.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xffff), Put16(b, v >> 16);
}

// A BMP with a Windows header (40 bytes) or the 12-byte one, the colour table and the bytes.
std::vector<std::uint8_t> Bmp(int width, int height, int bits, int compression,
                              const std::vector<std::uint8_t>& pixels, bool core = false,
                              int colours = -1) {
    // Without an explicit count the table is full for the depth: 2, 16 or 256 entries for 1, 4 or
    // 8 bits, and none above 8 bits.
    const int entries = colours >= 0 ? colours : bits <= 8 ? 1 << bits : 0;
    const int entry = core ? 3 : 4;
    // The pixels follow the 14-byte file header, the info header and the table. At 8 bits that is
    // 14 + 40 + 256 * 4 = 1078, or 14 + 12 + 256 * 3 = 794 with the short header.
    const std::uint32_t offset = 14 + (core ? 12 : 40) + entries * entry;
    std::vector<std::uint8_t> b = {'B', 'M'};
    Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    if (core) {
        // The short header stores width and height in 16 bits and has no compression field, so
        // that argument is ignored here.
        Put32(b, 12), Put16(b, width), Put16(b, height), Put16(b, 1), Put16(b, bits);
    } else {
        Put32(b, 40), Put32(b, width), Put32(b, height), Put16(b, 1), Put16(b, bits);
        Put32(b, compression), Put32(b, static_cast<std::uint32_t>(pixels.size()));
        // A colour count of 0 in the header stands for the full table of the depth. Passing
        // colours as 0 therefore writes a header that promises 256 entries at 8 bits while none
        // follow.
        Put32(b, 0), Put32(b, 0), Put32(b, colours >= 0 ? colours : 0), Put32(b, 0);
    }
    // Each entry gets recognisable bytes, entry 1 being 16, 17, 18 and, in the long form, 19. The
    // values wrap from entry 16 on.
    for (int i = 0; i < entries; ++i)
        for (int k = 0; k < entry; ++k)
            b.push_back(static_cast<std::uint8_t>(i * 16 + k));
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The copy avoids an unaligned read, as header fields sit at offsets such as 2 and 10. There is no
// bounds check, so callers must make sure that at + 4 bytes exist.
std::uint32_t Word(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST(BmpReader, AcceptedLayoutsAndRefusals) {
    const std::vector<std::uint8_t> rle8 = {2, 7, 0, 0, 0, 1}; // a run, end of line, end
    const std::vector<std::uint8_t> rle4 = {2, 0x12, 0, 0, 0, 1};
    // The stride is the row rounded up to 4 bytes: 33 pixels at 1 bit need 5 bytes and take 8.
    // Run-length data keeps its encoded size, 6 bytes here instead of 2 rows of 4. Compression 1
    // goes with 8 bits and 2 with 4 bits only. The row of 15 bytes is one short of 4 x 4. The last
    // row leaves out its remaining fields, so accepted is false.
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
        bool accepted;
        int stride, bytes;
    } cases[] = {
        {"8 bits", Bmp(3, 2, 8, 0, std::vector<std::uint8_t>(8, 1)), true, 4, 8},
        {"24 bits, 1 pixel wide", Bmp(1, 2, 24, 0, std::vector<std::uint8_t>(8, 9)), true, 4, 8},
        {"1 bit", Bmp(33, 1, 1, 0, std::vector<std::uint8_t>(8, 0xff)), true, 8, 8},
        {"12-byte header", Bmp(2, 1, 8, 0, {5, 6, 0, 0}, true), true, 4, 4},
        {"RLE8 kept encoded", Bmp(2, 2, 8, 1, rle8), true, 4, 6},
        {"RLE4 kept encoded", Bmp(2, 2, 4, 2, rle4), true, 4, 6},
        {"RLE8 at 4 bits", Bmp(2, 2, 4, 1, rle8), false, 0, 0},
        {"RLE4 at 8 bits", Bmp(2, 2, 8, 2, rle4), false, 0, 0},
        {"RLE at 24 bits", Bmp(2, 2, 24, 1, rle8), false, 0, 0},
        {"RLE at 1 bit", Bmp(2, 2, 1, 2, rle8), false, 0, 0},
        {"16 bits", Bmp(2, 2, 16, 0, std::vector<std::uint8_t>(8, 0)), false, 0, 0},
        {"rows past the end", Bmp(4, 4, 8, 0, std::vector<std::uint8_t>(15, 0)), false, 0, 0},
        {"zero width", Bmp(0, 4, 8, 0, {}), false, 0, 0},
        {"huge", Bmp(0x7fffffff, 0x7fffffff, 24, 0, {}), false, 0, 0},
        {"colours past the end", Bmp(1, 1, 8, 0, {}, false, 0)},
    };
    for (const auto& c : cases) {
        gdi::Dib dib;
        std::string error;
        EXPECT_EQ(gdi::ParseBmp(c.file, &dib, &error), c.accepted) << c.what << ": " << error;
        if (!c.accepted) continue;
        EXPECT_EQ(dib.Stride(), static_cast<std::size_t>(c.stride)) << c.what;
        EXPECT_EQ(dib.bits.size(), static_cast<std::size_t>(c.bytes)) << c.what;
    }
    // The 12-byte header's colours are 3 bytes each.
    gdi::Dib core;
    ASSERT_TRUE(gdi::ParseBmp(Bmp(2, 1, 8, 0, {5, 6, 0, 0}, true), &core, nullptr));
    ASSERT_EQ(core.colors.size(), 256u);
    // The bytes 16, 17, 18 come from entry 1 of Bmp. Reading the table with 4 bytes per entry
    // would give 19 or later bytes instead.
    EXPECT_EQ(core.colors[1], (gdi::RgbQuad{16, 17, 18, 0}));

    // A header cut anywhere, a pixel offset past the end or inside the headers.
    const std::vector<std::uint8_t> good = Bmp(3, 2, 8, 0, std::vector<std::uint8_t>(8, 1));
    // Each length stays below 1078, where the pixels start, so the cut falls in the headers or the
    // colour table and never in the rows.
    for (std::size_t n = 0; n < 14 + 40 + 1024; n += 7) {
        gdi::Dib dib;
        EXPECT_FALSE(gdi::ParseBmp(std::span(good.data(), n), &dib, nullptr)) << n;
    }
    for (std::uint32_t offset : {0u, 20u, 0x7fffffffu}) {
        std::vector<std::uint8_t> bad = good;
        // Byte 10 holds the pixel offset. The rest of the file stays valid, so a refusal can only
        // come from the offset.
        std::memcpy(bad.data() + 10, &offset, 4);
        gdi::Dib dib;
        EXPECT_FALSE(gdi::ParseBmp(bad, &dib, nullptr)) << offset;
    }
}

TEST(BmpReader, ANegativeHeightIsRefused) {
    // Uncompressed or run-length encoded: rows stored top row first are not read.
    gdi::Dib dib;
    EXPECT_FALSE(gdi::ParseBmp(Bmp(1, -2, 8, 0, {1, 0, 0, 0, 2, 0, 0, 0}), &dib, nullptr));
    EXPECT_FALSE(gdi::ParseBmp(Bmp(2, -2, 8, 1, {0, 1}), &dib, nullptr));
    // The same bytes as in the first call with a positive height, which shows that the sign alone
    // causes the refusal. Each row is one pixel padded to 4 bytes.
    EXPECT_TRUE(gdi::ParseBmp(Bmp(1, 2, 8, 0, {1, 0, 0, 0, 2, 0, 0, 0}), &dib, nullptr));
}

// Each test gets a scratch directory named after the process, so test processes running at the
// same time don't share files.
class BitmapFileTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        dir_ = fs::temp_directory_path() / ("vesk-bmp-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        SpaceTest::TearDown();
        // Counted after the base class has torn down, so the check covers slots still held by
        // images that lived until then.
        EXPECT_EQ(PictureSlotsInUse(), 0);
    }
    std::u16string Path(const std::string& name) const {
        return text::FromUtf8((dir_ / name).string());
    }
    fs::path dir_;
};

// Checks the file twice: field by field against the header layout, then by decoding it and
// comparing every pixel with the window's backing.
TEST_F(BitmapFileTest, ABackingIsWrittenAsAnEightBitFile) {
    Node(10, 10);
    void* space = DrawnSpace(0, 100, 0, 50, 100, 50);
    const Backing* backing = GetWindowBacking(FirstMemberOrNull(R_ESPACE_NUMFEN, R(space)));
    ASSERT_NE(backing, nullptr);
    const std::uint32_t w = backing->width, h = backing->height;
    // 1078 bytes of headers and 256 colours, then rows padded to a multiple of 4. For 100 x 50
    // that is 1078 + 100 * 50 = 6078.
    const std::uint32_t size = 1078 + (w + 3) / 4 * 4 * h; // 6078 for 100 x 50
    ASSERT_EQ(WriteSpaceBitmapFile(R(space), Path("space.bmp")), 0);
    const std::string b = ReadBytes(dir_ / "space.bmp");
    // Asserted before the fields are read, because Word would run past the end of a short file.
    ASSERT_EQ(b.size(), size);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(Word(b, 2), size);
    EXPECT_EQ(Word(b, 10), 1078u);
    EXPECT_EQ(Word(b, 14), 40u);
    EXPECT_EQ(Word(b, 18), w);
    EXPECT_EQ(Word(b, 22), h);
    // Two 16-bit fields read as one word: 1 plane in the low half and 8 bits per pixel in the high
    // half.
    EXPECT_EQ(Word(b, 26), 1u | (8u << 16));
    EXPECT_EQ(Word(b, 30), 0u);

    // Read back, it holds the backing's colours.
    gdi::Dib dib;
    ASSERT_TRUE(gdi::ReadBmpFile(dir_ / "space.bmp", &dib, nullptr));
    EXPECT_EQ(dib.width, static_cast<int>(w));
    EXPECT_EQ(dib.height, static_cast<int>(h));
    EXPECT_EQ(dib.bitCount, 8);
    const std::vector<std::uint32_t> pixels = gdi::DecodeDib(dib);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * h);
    const gdi::HDC dc = gdi::CreateCompatibleDC(gdi::GetScreenDC());
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, backing->bitmap);
    int different = 0;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const gdi::COLORREF c = gdi::GetPixel(dc, static_cast<int>(x), static_cast<int>(y));
            // A COLORREF has red in its low byte, while the decoded pixels have blue there, so the
            // two are swapped: 0x112233 becomes 0x332211.
            const std::uint32_t rgb = ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);
            different += pixels[y * w + x] != rgb;
        }
    // The backing's bitmap belongs to the window, so it is taken out of the DC before the DC is
    // deleted.
    gdi::SelectObject(dc, old);
    gdi::DeleteDC(dc);
    EXPECT_EQ(different, 0);
    // A raster image made of the file loads into a slot, which its deletion frees.
    const std::u16string file = Path("space.bmp");
    void* image = FCreateRasterImage(file.c_str(), space, 0.0, 0.0, 10.0, 10.0, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PictureSlotsInUse(), 1);
    FDeleteRasterImage(image);
    EXPECT_EQ(PictureSlotsInUse(), 0);
}

TEST_F(BitmapFileTest, FailuresLeaveNoFile) {
    void* drawn = DrawnSpace(0, 100, 0, 50, 100, 50);
    void* windowless = FCreateSpace(0.0, 1.0, 0.0, 1.0, 0);
    std::ofstream(dir_ / "kept.bmp") << "old";
    // A space with no window has no backing to write, so the call fails before any file appears.
    EXPECT_EQ(WriteSpaceBitmapFile(R(windowless), Path("none.bmp")), 1);
    EXPECT_EQ(WriteSpaceBitmapFile(R(drawn), Path("missing/space.bmp")), 1);
    EXPECT_EQ(WriteSpaceBitmapFile(R(drawn), u""), 1);
    EXPECT_EQ(WriteSpaceBitmapFile(nullptr, Path("none.bmp")), 1);
    // A directory already holding the target name makes the write fail, and the directory must
    // survive.
    fs::create_directory(dir_ / "folder.bmp");
    EXPECT_EQ(WriteSpaceBitmapFile(R(drawn), Path("folder.bmp")), 1);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
        names.push_back(e.path().filename().string());
    // The order of a directory listing is unspecified, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    // Neither a partial output nor a temporary file may remain after the five failed writes.
    EXPECT_EQ(names, (std::vector<std::string>{"folder.bmp", "kept.bmp"}));
    EXPECT_EQ(ReadBytes(dir_ / "kept.bmp"), "old");
}

TEST_F(BitmapFileTest, TheHundredAndFirstPictureFails) {
    void* space = DrawnSpace(0, 100, 0, 50, 100, 50);
    // One 24-bit pixel is 3 bytes plus 1 of padding.
    const std::vector<std::uint8_t> bytes = Bmp(1, 1, 24, 0, {1, 2, 3, 0});
    std::ofstream(dir_ / "p.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const std::u16string file = Path("p.bmp");
    std::vector<void*> images;
    // Fills every slot. All the images name the same file, yet each takes a slot of its own, which
    // is why the next creation fails.
    for (int i = 0; i < kPictureSlotCount; ++i) {
        images.push_back(FCreateRasterImage(file.c_str(), space, 0.0, 0.0, 1.0, 1.0, 0));
        ASSERT_NE(images.back(), nullptr) << i;
    }
    EXPECT_EQ(FCreateRasterImage(file.c_str(), space, 0.0, 0.0, 1.0, 1.0, 0), nullptr);
    EXPECT_EQ(FErrorCode, 1906);
    // Deleting one image frees exactly the slot that the next creation needs.
    FDeleteRasterImage(images.back());
    images.pop_back();
    void* again = FCreateRasterImage(file.c_str(), space, 0.0, 0.0, 1.0, 1.0, 0);
    EXPECT_NE(again, nullptr);
    images.push_back(again);
    for (void* image : images)
        FDeleteRasterImage(image);
}

// The clipboard's metafile frame width and height (hundredths of a millimetre); 0, 0 without
// one.
std::pair<int, int> ClipboardFrame() {
    std::pair<int, int> frame{0, 0};
    // A clipboard that can't be opened also gives 0, 0, so callers can't tell that case from a
    // clipboard without a metafile.
    if (!win::OpenClipboard(0)) return frame;
    const gdi::HENHMETAFILE metafile = gdi::GetClipboardMetafile();
    win::CloseClipboard();
    std::vector<std::uint8_t> bytes;
    // The frame is four 32-bit integers at bytes 24 to 39 of the metafile header, left, top, right
    // and bottom, so at least 40 bytes are needed.
    if (metafile != 0 && gdi::GetEnhMetaFileBits(metafile, &bytes) && bytes.size() >= 40) {
        std::int32_t r[4];
        std::memcpy(r, bytes.data() + 24, sizeof r);
        frame = {r[2] - r[0], r[3] - r[1]};
    }
    // The handle is used after the clipboard is closed and is released here, on the footing that
    // it belongs to this function.
    if (metafile != 0) gdi::DeleteEnhMetaFile(metafile);
    return frame;
}

void ClearClipboard() {
    // A failed assertion in this helper returns from the helper alone, and the calling test
    // carries on.
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::CloseClipboard();
}

// Compares the frames of four copies by mode and list. The copies alter the graphics they draw, so
// settle runs before each one to give them all the same starting boxes.
TEST_F(BitmapFileTest, CopiesToTheClipboardByMode) {
    void* a = Node(10, 10);
    Node(20, 20);
    int number = 0;
    void* space = DrawnSpace(0, 100, 0, 50, 200, 100, &number);
    // What the display cycle leaves: every graphic drawn, a unit around its node. The nodes
    // have no symbol of their own, so each copy (which draws them) shrinks their boxes again.
    const auto settle = [&] {
        ForEachMember(R_ESPACE_OBJGRAPH, R(space), [](Record* g) {
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicDisplayed);
            const double x = RecGetDouble(g, A_OBJGRAPH_X), y = RecGetDouble(g, A_OBJGRAPH_Y);
            // With these boxes the node at 10 spans 9 to 11, and both nodes together span 9 to 21
            // of a space 100 wide. The widths compared at the end rest on that order.
            RecSetDouble(g, A_OBJGRAPH_XMIN, x - 1);
            RecSetDouble(g, A_OBJGRAPH_YMIN, y - 1);
            RecSetDouble(g, A_OBJGRAPH_XMAX, x + 1);
            RecSetDouble(g, A_OBJGRAPH_YMAX, y + 1);
        });
    };
    settle();
    ClearClipboard();
    // Errors first: nothing reaches the clipboard.
    FCopyToClipboard(0, nullptr, 0);
    EXPECT_EQ(FErrorCode, 911);
    FCopyToClipboard(100, nullptr, 0);
    EXPECT_EQ(FErrorCode, 911);
    int notAList = 0;
    FCopyToClipboard(number, reinterpret_cast<FObjectList*>(&notAList), 0);
    EXPECT_EQ(FErrorCode, 1301);
    FObjectList* list = FCreateList();
    FInsertObjectInList(a, list, 0);
    // Picks a number that is surely not the space's. With a list this is error 911, while the same
    // number without a list is accepted and does nothing.
    FCopyToClipboard(number == 1 ? 2 : 1, list, 0);
    EXPECT_EQ(FErrorCode, 911);
    EXPECT_EQ(ClipboardFrame(), (std::pair<int, int>{0, 0}));
    // A number with no window, without a list, leaves the clipboard alone.
    FCopyToClipboard(number == 1 ? 2 : 1, nullptr, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(ClipboardFrame(), (std::pair<int, int>{0, 0}));

    settle();
    FCopyToClipboard(number, nullptr, 1);
    EXPECT_EQ(FErrorCode, 0);
    const std::pair<int, int> whole = ClipboardFrame();
    settle();
    FCopyToClipboard(number, nullptr, 2051);
    // Modes 1 and 2051 must give the same frame when no list is passed.
    EXPECT_EQ(ClipboardFrame(), whole);
    settle();
    FCopyToClipboard(number, nullptr, 0);
    const std::pair<int, int> drawn = ClipboardFrame();
    settle();
    FCopyToClipboard(number, list, 1);
    const std::pair<int, int> one = ClipboardFrame();
    EXPECT_GT(whole.first, 0);
    EXPECT_LT(drawn.first, whole.first);
    EXPECT_GT(drawn.first, 0);
    // The list copy uses mode 1, which without a list gave the widest frame, so here the list and
    // not the mode narrows it: one node is narrower than the two copied in mode 0.
    EXPECT_LT(one.first, drawn.first);
    EXPECT_GT(one.first, 0);
    FDeleteList(list);
}

} // namespace
} // namespace vesk::testing
