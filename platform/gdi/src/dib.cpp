// Bitmaps to and from device-independent form; stretching onto a DC.
#include "dc.h"
#include "platform/gdi/bitmap.h"

#include <climits>
#include <unordered_map>

namespace vesk::gdi {

using namespace detail;

bool GetBitmapSize(HBITMAP bitmap, Size* size) {
    auto* b = Find<BitmapObject>(bitmap);
    if (!b || !size) return false;
    *size = {b->width, b->height};
    return true;
}

// Converts the bitmap to 1, 4, 8 or 24 bits per pixel, using the DC's palette for the indexed
// depths. The result is built aside and moved to *out at the end, so a refused call leaves *out
// unchanged.
bool GetDIBits(HDC id, HBITMAP bitmap, int bitCount, Dib* out) {
    Dc* dc = FindDc(id);
    auto* b = Find<BitmapObject>(bitmap);
    if (!dc || !b || !out) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return false;
    Dib dib;
    dib.width = b->width;
    dib.height = b->height;
    dib.bitCount = bitCount;
    const std::size_t stride = dib.Stride();
    // Zeroed because the 4-bit and 1-bit cases OR their pixels in, and so that row padding is
    // defined.
    dib.bits.assign(stride * static_cast<std::size_t>(b->height), 0);
    std::vector<std::uint32_t> table;
    if (bitCount <= 8) {
        const auto& entries = PaletteOf(*dc).entries;
        // Entries beyond the reach of an index are left out: at 4 bits, a palette of 256
        // contributes its first 16.
        const std::size_t n = std::min(entries.size(), std::size_t{1} << bitCount);
        for (std::size_t i = 0; i < n; ++i) {
            dib.colors.push_back({entries[i].blue, entries[i].green, entries[i].red, 0});
            table.push_back((entries[i].red << 16) | (entries[i].green << 8) | entries[i].blue);
        }
    }
    // Exact entry first, else the nearest by squared distance.
    std::unordered_map<std::uint32_t, std::uint8_t> cache;
    // Results are cached per colour, so the search runs once for each distinct one. On a tie the
    // lower index wins. With black and white as entries, 0x808080 is 49152 from black and 48387
    // from white, so it becomes index 1.
    auto index = [&](std::uint32_t rgb) -> std::uint8_t {
        auto it = cache.find(rgb);
        if (it != cache.end()) return it->second;
        long best = -1;
        std::size_t found = 0;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const long dr = static_cast<long>((rgb >> 16) & 0xFF) - ((table[i] >> 16) & 0xFF);
            const long dg = static_cast<long>((rgb >> 8) & 0xFF) - ((table[i] >> 8) & 0xFF);
            const long db = static_cast<long>(rgb & 0xFF) - (table[i] & 0xFF);
            const long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                found = i;
                if (d == 0) break;
            }
        }
        cache.emplace(rgb, static_cast<std::uint8_t>(found));
        return static_cast<std::uint8_t>(found);
    };
    for (int y = 0; y < b->height; ++y) {
        // Rows are stored bottom-up: in a bitmap 10 high, y 0 is written to row 9.
        std::uint8_t* row = dib.bits.data() + static_cast<std::size_t>(b->height - 1 - y) * stride;
        const std::uint32_t* src = b->Data() + static_cast<std::size_t>(y) * b->RowPixels();
        for (int x = 0; x < b->width; ++x) {
            const std::uint32_t rgb = src[x] & 0xFFFFFF;
            switch (bitCount) {
            case 24:
                row[3 * x] = rgb & 0xFF;
                row[3 * x + 1] = (rgb >> 8) & 0xFF;
                row[3 * x + 2] = (rgb >> 16) & 0xFF;
                break;
            case 8:
                row[x] = index(rgb);
                break;
            case 4:
                // Two pixels share a byte, the even one in the high half: x 5 goes to the low half
                // of byte 2.
                row[x / 2] |= static_cast<std::uint8_t>(index(rgb) << ((x % 2) ? 0 : 4));
                break;
            case 1:
                // The leftmost pixel takes the highest bit: x 10 goes to byte 1, shifted by 5.
                row[x / 8] |= static_cast<std::uint8_t>(index(rgb) << (7 - x % 8));
                break;
            }
        }
    }
    *out = std::move(dib);
    return true;
}

HBITMAP CreateDIBitmap(HDC, const Dib& dib) {
    std::vector<std::uint32_t> pixels = DecodeDib(dib);
    // An empty result means there is nothing to make a bitmap from.
    if (pixels.empty()) return 0;
    BitmapObject b;
    b.width = dib.width;
    b.height = dib.height;
    // Sets the alpha byte to opaque, matching the pixels of CreateCompatibleBitmap.
    for (std::uint32_t& p : pixels)
        p |= 0xFF000000u;
    b.pixels.assign(pixels.begin(), pixels.end());
    return AddObject(std::move(b));
}

// Returns the number of source rows asked for, not destination rows, and 0 on refusal. Source
// sizes must be positive; destination sizes may be negative, which gives a rectangle with its
// corners reversed.
int StretchDIBits(HDC id, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                  int hSrc, const Dib& dib, int usage, std::uint32_t rop) {
    Dc* dc = FindDc(id);
    if (!dc || usage != DIB_RGB_COLORS || wSrc <= 0 || hSrc <= 0) return 0;
    auto fits = [](long long v) { return v >= INT_MIN && v <= INT_MAX; };
    // The sums are checked in 64 bits first, because the rectangles below compute them as int,
    // where overflow would be undefined.
    if (!fits(static_cast<long long>(xSrc) + wSrc) ||
        !fits(static_cast<long long>(xDest) + wDest) ||
        !fits(static_cast<long long>(yDest) + hDest) ||
        !fits(static_cast<long long>(dib.height) - ySrc - hSrc)) {
        return 0;
    }
    PixelImage image;
    image.pixels = DecodeDib(dib);
    if (image.pixels.empty()) return 0;
    image.width = dib.width;
    image.height = dib.height;
    // Source y counts from the bottom row, as in a bottom-up bitmap.
    const long long top = static_cast<long long>(dib.height) - ySrc - hSrc;
    const Rect src{xSrc, static_cast<int>(top), xSrc + wSrc, static_cast<int>(top + hSrc)};
    const Point a = ToDevice(*dc, {xDest, yDest});
    const Point b = ToDevice(*dc, {xDest + wDest, yDest + hDest});
    dc->target->Blit(MakeAttrs(*dc), {a.x, a.y, b.x, b.y}, image, src, rop);
    return hSrc;
}

} // namespace vesk::gdi
