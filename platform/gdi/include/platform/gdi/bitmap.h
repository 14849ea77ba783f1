// Device-independent bitmaps, BMP files and stretching.
#pragma once

#include "platform/gdi/types.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace vesk::gdi {

enum : int { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2 };
enum : int { DIB_RGB_COLORS = 0 };

struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// A bitmap as stored in a BMP file: bottom-up rows padded to 4 bytes for
// BI_RGB, or the encoded stream for BI_RLE4/BI_RLE8.
struct Dib {
    int width = 0;
    int height = 0; // always positive; rows are stored bottom-up
    int bitCount = 8;
    int compression = BI_RGB;
    std::vector<RgbQuad> colors;
    std::vector<std::uint8_t> bits;

    std::size_t Stride() const {
        return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    }
};

// Pixels as 0x00RRGGBB, top row first; empty when the bitmap cannot decode, has more pixels
// than its bits can hold, or more than the pixel budget allows.
std::vector<std::uint32_t> DecodeDib(const Dib& dib);

// Parses a whole BMP file; a malformed or hostile one gives `error` and false, as does one
// that claims more pixels than its data can hold or than the pixel budget allows.
bool ParseBmp(std::span<const std::uint8_t> file, Dib* out, std::string* error);
// Reads only a regular file, and none larger than any bitmap within the pixel budget.
bool ReadBmpFile(const std::filesystem::path& path, Dib* out, std::string* error);
// 1, 4, 8 or 24 bits, BI_RGB. The file appears whole or not at all; a failed write keeps the
// file that was there.
std::vector<std::uint8_t> EncodeBmp(const Dib& dib);
bool WriteBmpFile(const std::filesystem::path& path, const Dib& dib, std::string* error);

// The pixels of a bitmap at 1, 4, 8 or 24 bits. Below 24 bits each pixel maps
// to the palette selected into `dc` (exact entry first, else the nearest).
bool GetDIBits(HDC dc, HBITMAP bitmap, int bitCount, Dib* out);
HBITMAP CreateDIBitmap(HDC dc, const Dib& dib);
bool GetBitmapSize(HBITMAP bitmap, Size* size);

// Nearest-neighbour copy of a source rectangle of `dib` onto the destination
// rectangle; a negative destination width or height mirrors.
int StretchDIBits(HDC dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                  int hSrc, const Dib& dib, int usage, std::uint32_t rop);

} // namespace vesk::gdi
