// BMP reading and writing, hostile files, and bitmaps on DCs.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"

#include "fifo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

using namespace vesk::gdi;
using Bytes = std::vector<std::uint8_t>;

// Builds a bitmap whose content depends on its shape alone, so two calls with the same arguments
// give equal bitmaps. Depths up to 8 get a full palette of 2, 16 or 256 colours, and 24 bits gets
// none. The byte pattern runs over the row padding too, so comparing bits covers the padding as
// well.
Dib Pattern(int bitCount, int width, int height) {
    Dib dib;
    dib.width = width;
    dib.height = height;
    dib.bitCount = bitCount;
    if (bitCount <= 8) {
        for (int i = 0; i < (1 << bitCount); ++i) {
            dib.colors.push_back({static_cast<std::uint8_t>(i * 3),
                                  static_cast<std::uint8_t>(255 - i),
                                  static_cast<std::uint8_t>(i * 7), 0});
        }
    }
    dib.bits.resize(dib.Stride() * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < dib.bits.size(); ++i)
        dib.bits[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return dib;
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(Bmp, WrittenAndReadBackIsIdenticalForEachDepth) {
    for (int bits : {1, 4, 8, 24}) {
        // 13 pixels fill no whole number of 32-bit units at these depths: the rows take 4, 8, 16
        // and 40 bytes for 13, 52, 104 and 312 bits, so each has padding to carry through.
        const Dib dib = Pattern(bits, 13, 7);
        const Bytes file = EncodeBmp(dib);
        ASSERT_FALSE(file.empty()) << bits;
        Dib back;
        std::string error;
        ASSERT_TRUE(ParseBmp(file, &back, &error)) << bits << ": " << error;
        EXPECT_EQ(back.width, 13);
        EXPECT_EQ(back.height, 7);
        EXPECT_EQ(back.bitCount, bits);
        EXPECT_EQ(back.colors, dib.colors) << bits;
        EXPECT_EQ(back.bits, dib.bits) << bits;
        EXPECT_EQ(EncodeBmp(back), file) << bits;
    }
}

TEST(Bmp, LayoutOfTheFile) {
    const Bytes file = EncodeBmp(Pattern(8, 100, 50));
    // 14 bytes of file header, 40 of info header and 256 colours of 4 bytes make 1078; 50 rows of
    // 100 bytes bring it to 6078.
    EXPECT_EQ(file.size(), 6078u);
    EXPECT_EQ(file[10] | (file[11] << 8), 1078); // pixel offset
    // Rows round up to 4 bytes: 3 bytes become 4, and 33 bits, which need five bytes, become 8.
    EXPECT_EQ(Pattern(8, 100, 50).Stride(), 100u);
    EXPECT_EQ(Pattern(24, 1, 1).Stride(), 4u);
    EXPECT_EQ(Pattern(1, 33, 1).Stride(), 8u);
}

TEST(Bmp, FileIsWrittenWholeAndReadBack) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("vesk-bmp-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const Dib dib = Pattern(4, 9, 5);
    std::string error;
    ASSERT_TRUE(WriteBmpFile(dir / "a.bmp", dib, &error)) << error;
    Dib back;
    ASSERT_TRUE(ReadBmpFile(dir / "a.bmp", &back, &error)) << error;
    EXPECT_EQ(back.bits, dib.bits);
    // A failed write leaves nothing behind.
    EXPECT_FALSE(WriteBmpFile(dir / "missing" / "b.bmp", dib, &error));
    EXPECT_FALSE(WriteBmpFile(dir / "c.bmp", Dib{}, &error));
    EXPECT_FALSE(std::filesystem::exists(dir / "c.bmp"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_FALSE(ReadBmpFile(dir / "none.bmp", &back, &error));
    std::filesystem::remove_all(dir);
}

TEST(Bmp, CoreHeaderReadsThreeByteColours) {
    // File header, 12-byte header, two colours of three bytes and one row padded to four bytes, so
    // the pixels start at 32. Width and height are 16-bit fields in this header, at 18 and 20.
    Bytes file(14 + 12 + 2 * 3 + 4, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 10, 14 + 12 + 6);
    Put32(file, 14, 12);
    file[18] = 3; // width
    file[20] = 1; // height
    file[22] = 1; // planes
    file[24] = 1; // bits
    const std::uint8_t palette[] = {1, 2, 3, 4, 5, 6};
    std::copy(std::begin(palette), std::end(palette), file.begin() + 26);
    // The top bit is the leftmost pixel, so the row reads index 0, 1, 0. Colours are stored blue
    // first, so 4, 5, 6 becomes 0x060504.
    file[32] = 0b01000000;
    Dib dib;
    std::string error;
    ASSERT_TRUE(ParseBmp(file, &dib, &error)) << error;
    ASSERT_EQ(dib.colors.size(), 2u);
    EXPECT_EQ(dib.colors[1], (RgbQuad{4, 5, 6, 0}));
    const auto pixels = DecodeDib(dib);
    EXPECT_EQ(pixels, (std::vector<std::uint32_t>{0x030201, 0x060504, 0x030201}));
}

TEST(Bmp, HostileHeadersAreRefused) {
    const Bytes good = EncodeBmp(Pattern(8, 4, 4));
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // 60000 fits its field, but 60000 x 60000 is 3.6 billion, beyond a signed 32-bit product.
    // 0x80000000 has no positive counterpart in 32 bits. A pixel offset of 20 points into the
    // headers, which end at 54.
    const Case cases[] = {
        {"magic", 0, 0x00004D43},
        {"header size", 14, 41},
        {"header past end", 14, 4000},
        {"negative width", 18, static_cast<std::uint32_t>(-4)},
        {"zero height", 22, 0},
        {"most negative height", 22, 0x80000000u},
        {"huge width", 18, 0x7FFFFFFF},
        {"area overflow", 18, 60000},
        {"planes", 26, 2},
        {"bit count", 28, 32},
        {"compression", 30, 3},
        {"RLE4 on 8 bits", 30, BI_RLE4},
        {"pixel offset past end", 10, 100000},
        {"pixel offset inside header", 10, 20},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        if (c.at == 0) {
            bad[0] = 'C';
        } else if (c.at == 26 || c.at == 28) {
            // Planes and bit count are 16 bits wide. Put32 would spill into the field behind them,
            // and the refusal could then come from the wrong field.
            bad[c.at] = static_cast<std::uint8_t>(c.value);
            bad[c.at + 1] = static_cast<std::uint8_t>(c.value >> 8);
        } else {
            Put32(bad, c.at, c.value);
        }
        if (std::string(c.what) == "area overflow") Put32(bad, 22, 60000);
        Dib dib;
        std::string error;
        EXPECT_FALSE(ParseBmp(bad, &dib, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Truncated anywhere.
    for (std::size_t n : {0u, 10u, 30u, 100u, 1000u, 1000u + 16u - 1u}) {
        Dib dib;
        const std::size_t len = std::min(n, good.size() - 1);
        EXPECT_FALSE(ParseBmp({good.data(), len}, &dib, nullptr)) << n;
    }
    // A top-down RLE bitmap cannot be.
    Bytes rle = good;
    Put32(rle, 30, BI_RLE8);
    Put32(rle, 22, static_cast<std::uint32_t>(-4));
    Dib dib;
    EXPECT_FALSE(ParseBmp(rle, &dib, nullptr));
}

// A bitmap may claim no more pixels than its bytes can hold: an uncompressed one needs them
// all in the file, a run-length one gives at most 255 pixels per two bytes.
TEST(Bmp, ABitmapClaimsNoMoreThanItsBytesCanHold) {
    const char* data = std::getenv("VESK_TEST_DATA");
    ASSERT_NE(data, nullptr);
    // 65,536 x 4,096 pixels declared in 60 bytes.
    const std::filesystem::path crash = std::filesystem::path(data).parent_path() / "fuzz" /
                                        "crashes" / "fuzz_bmp" / "rle8-65536x4096-in-60-bytes.bmp";
    std::ifstream in(crash, std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(file.size(), 60u);
    Dib dib;
    std::string error;
    EXPECT_FALSE(ParseBmp(file, &dib, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadBmpFile(crash, &dib, &error));

    // Runs of 255: two rows of 510 pixels from 8 bytes are fine, 511 are not.
    Bytes rle = file;
    // Keeps the first 58 bytes and appends an eight-byte stream; the sizes at 2 and 34 are then
    // set to match.
    rle.resize(58);
    for (std::uint8_t b : {255, 1, 255, 1, 0, 0, 255, 1})
        rle.push_back(b);
    Put32(rle, 2, static_cast<std::uint32_t>(rle.size()));
    Put32(rle, 34, 8);
    Put32(rle, 22, 2);
    // 8 bytes are four pairs, at most 4 x 255 = 1020 pixels: 2 x 510 just fits, 2 x 511 = 1022
    // does not.
    for (const auto& [width, fits] : {std::pair{510u, true}, std::pair{511u, false}}) {
        Put32(rle, 18, width);
        EXPECT_EQ(ParseBmp(rle, &dib, &error), fits) << width << ": " << error;
    }
    // The refused parse at 511 came last, yet dib still holds the bitmap 510 wide: a failed
    // ParseBmp leaves its output as it was. DecodeDib then makes its own check when the width is
    // changed by hand.
    EXPECT_EQ(DecodeDib(dib).size(), 2u * 510u);
    dib.width = 511;
    EXPECT_TRUE(DecodeDib(dib).empty());

    // Past the pixel budget nothing is decoded or encoded, whatever the bytes.
    Dib huge;
    huge.width = 1 << 14;
    huge.height = 1 << 14;
    huge.bitCount = 8;
    huge.colors.resize(256);
    huge.bits.resize(1);
    EXPECT_TRUE(DecodeDib(huge).empty());
    EXPECT_TRUE(EncodeBmp(huge).empty());
}

TEST(Bmp, OnlyRegularFilesAreRead) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("vesk-bmp-named-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "folder.bmp");
    const auto fifo = dir / "pipe.bmp";
    ASSERT_TRUE(vesk::testing::MakeFifo(fifo));
    // Opening a pipe with no writer can block and /dev/zero never ends, so a reader that ignored
    // the file type could hang. The flag read starts as true, so the check below fails unless
    // ReadBmpFile really returned false.
    for (const std::filesystem::path& p :
         {fifo, dir / "folder.bmp", std::filesystem::path("/dev/zero")}) {
        Dib dib;
        std::string error;
        bool read = true;
        EXPECT_TRUE(vesk::testing::ReturnsPromptly(fifo, [&] {
            read = ReadBmpFile(p, &dib, &error);
        })) << p;
        EXPECT_FALSE(read) << p;
        EXPECT_FALSE(error.empty()) << p;
    }
    std::filesystem::remove_all(dir);
}

TEST(Bmp, ColourCountIsCutToWhatTheBitsIndex) {
    Bytes file = EncodeBmp(Pattern(4, 4, 2));
    // Offset 46 holds the number of colours used. Four bits can index 16 colours, so the claim is
    // cut to 16 and the file is still read.
    Put32(file, 46, 0xFFFFFFFF);
    Dib dib;
    std::string error;
    ASSERT_TRUE(ParseBmp(file, &dib, &error)) << error;
    EXPECT_EQ(dib.colors.size(), 16u);
}

TEST(Bmp, TopDownFilesAreRefused) {
    for (const int compression : {BI_RGB, BI_RLE8}) {
        Bytes file = EncodeBmp(Pattern(8, 2, 3));
        Put32(file, 22, static_cast<std::uint32_t>(-3));
        Put32(file, 30, static_cast<std::uint32_t>(compression));
        Dib back;
        std::string error;
        EXPECT_FALSE(ParseBmp(file, &back, &error)) << compression;
        EXPECT_EQ(error, "top-down bitmap");
    }
}

TEST(Bmp, RunLengthStreamsDecodeAndStayInside) {
    Dib dib;
    dib.width = 4;
    dib.height = 2;
    dib.compression = BI_RLE8;
    dib.bitCount = 8;
    for (int i = 0; i < 4; ++i)
        dib.colors.push_back({static_cast<std::uint8_t>(i), 0, 0, 0});
    // Bottom row: run of 2 x index 1, absolute 3 bytes (2,3,1) padded; top
    // row: delta, a run far too long, then the end.
    dib.bits = {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 0, 200, 3, 0, 1};
    // Bottom row: 1, 1 from the run, then 2, 3; the third absolute byte, 1, is past the width of 4
    // and is dropped. Top row: the delta moves one pixel right, and the run of 200 stops after the
    // three pixels left.
    auto px = DecodeDib(dib);
    ASSERT_EQ(px.size(), 8u);
    EXPECT_EQ(px[4], 1u); // bottom row is the last row of pixels
    EXPECT_EQ(px[5], 1u);
    EXPECT_EQ(px[6], 2u);
    EXPECT_EQ(px[7], 3u);
    EXPECT_EQ(px[0], 0u); // skipped by the delta
    EXPECT_EQ(px[1], 3u);
    EXPECT_EQ(px[3], 3u);

    dib.compression = BI_RLE4;
    dib.bitCount = 4;
    // Run of 3 nibbles alternating 1,2; absolute 3 nibbles 3,1,2 padded.
    dib.bits = {3, 0x12, 0, 3, 0x31, 0x20, 0, 0, 0, 1};
    // The run of three takes its nibbles in turn, 1, 2, 1; the absolute part reads 3, 1, 2 from
    // 0x31 0x20 and leaves the last nibble unused.
    dib.width = 6;
    dib.height = 1;
    px = DecodeDib(dib);
    EXPECT_EQ(px, (std::vector<std::uint32_t>{1, 2, 1, 3, 1, 2}));
    // A stream cut off in an absolute run stops without reading past it.
    dib.bits = {0, 9, 0x11};
    // Nine nibbles need five bytes and only one is there; the run is not drawn even in part.
    px = DecodeDib(dib);
    EXPECT_EQ(px, std::vector<std::uint32_t>(6, 0));
}

TEST(Bitmaps, EightBitPixelsMapToThePaletteAndStretchNearest) {
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP bmp = CreateCompatibleBitmap(dc, 4, 4);
    SelectObject(dc, bmp);
    // Entries other than 5 and 9 are black, so black has many equal matches, and the lowest index,
    // 0, is expected for it.
    std::vector<PaletteEntry> entries(256);
    entries[0] = {0, 0, 0, 0};
    entries[5] = {200, 10, 10, 0};
    entries[9] = {10, 10, 200, 0};
    const HPALETTE pal = CreatePalette(entries);
    SelectPalette(dc, pal, false);
    FillRect(dc, {0, 0, 4, 4}, GetStockObject(BLACK_BRUSH));
    SetPixel(dc, 0, 0, RGB(200, 10, 10)); // exact
    SetPixel(dc, 3, 3, RGB(20, 20, 190)); // nearest is 9
    Dib dib;
    ASSERT_TRUE(GetDIBits(dc, bmp, 8, &dib));
    EXPECT_EQ(dib.colors.size(), 256u);
    EXPECT_EQ(dib.bits[3 * dib.Stride() + 0], 5); // top row is stored last
    EXPECT_EQ(dib.bits[0 * dib.Stride() + 3], 9);
    EXPECT_EQ(dib.bits[dib.Stride() + 1], 0);

    // 2x2 onto 4x4 and mirrored onto another 4x4.
    Dib small;
    small.width = small.height = 2;
    small.bitCount = 24;
    // Blue comes first and each row of six bytes is padded to eight: the bottom row is blue 1, 2
    // and the top row blue 3, 4.
    small.bits = {1, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 4, 0, 0, 0, 0}; // bottom row first
    FillRect(dc, {0, 0, 4, 4}, GetStockObject(WHITE_BRUSH));
    SelectPalette(dc, GetStockObject(DEFAULT_PALETTE), false);
    const HDC big = CreateCompatibleDC(0);
    const HBITMAP bigBmp = CreateCompatibleBitmap(big, 10, 4);
    SelectObject(big, bigBmp);
    // Each source pixel covers a 2 x 2 block of the target; the result counts source rows, hence 2
    // and not 4.
    EXPECT_EQ(StretchDIBits(big, 0, 0, 4, 4, 0, 0, 2, 2, small, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(GetPixel(big, 0, 0), RGB(0, 0, 3));
    EXPECT_EQ(GetPixel(big, 1, 1), RGB(0, 0, 3));
    EXPECT_EQ(GetPixel(big, 2, 1), RGB(0, 0, 4));
    EXPECT_EQ(GetPixel(big, 3, 3), RGB(0, 0, 2));
    EXPECT_EQ(GetPixel(big, 0, 2), RGB(0, 0, 1));
    // A negative width runs left from 9, which is itself outside: columns 5 to 8 are written, with
    // the source's left column ending up on the right.
    StretchDIBits(big, 9, 0, -4, 4, 0, 0, 2, 2, small, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(big, 5, 0), RGB(0, 0, 4));
    EXPECT_EQ(GetPixel(big, 8, 0), RGB(0, 0, 3));
    EXPECT_EQ(StretchDIBits(big, 0, 0, 4, 4, 0, 0, 2, 2, Dib{}, DIB_RGB_COLORS, SRCCOPY), 0);
    // The DCs go first, as GDI wants no bitmap deleted while it is selected into one; pal was
    // already swapped out for the default palette above.
    DeleteDC(dc);
    DeleteDC(big);
    DeleteObject(bmp);
    DeleteObject(bigBmp);
    DeleteObject(pal);
}

} // namespace
