// BMP files read and written by hand. Every size from a header is checked
// in 64-bit arithmetic before it is used.
#include "platform/gdi/bitmap.h"

#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"

#include <algorithm>
#include <string_view>

namespace vesk::gdi {

namespace {

// Either side is held to this before the two are multiplied, so the product of a parsed width and
// height is at most 2^32.
constexpr long long kMaxSide = 1 << 16;
// The most pixels a bitmap may have, so that decoding one costs at most 256 MiB.
constexpr long long kMaxPixels = 1LL << 26;
// A run-length stream expands at most this much: two bytes give a run of up to 255 pixels.
constexpr std::uint64_t kMaxRlePixelsPerTwoBytes = 255;
// No BMP within the pixel budget is larger (24 bits, rows padded, a full palette and header).
constexpr std::size_t kMaxBmpFileBytes = 3 * kMaxPixels + 4 * kMaxSide + 4096;

// Little-endian. Nothing is checked here: the caller must know that at + 3 lies inside the span.
// The top byte is widened to unsigned first, as a shift by 24 could reach the sign bit of an int.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}

// Low byte first; the casts drop whatever lies above bit 15.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Returns false so that a caller can report and leave in one statement; `error` may be null.
bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// Palette indexes of a run-length encoded bitmap, bottom row first. Runs that
// leave the image are cut; a stream that ends early leaves the rest 0.
std::vector<std::uint8_t> DecodeRle(const Dib& dib) {
    const std::size_t w = static_cast<std::size_t>(dib.width),
                      h = static_cast<std::size_t>(dib.height);
    // DecodeDib has already checked that both sides are positive and w * h is within the budget,
    // so this allocation is bounded. Pixels the stream skips keep index 0 and take the first
    // palette colour.
    std::vector<std::uint8_t> idx(w * h, 0);
    const std::vector<std::uint8_t>& s = dib.bits;
    const bool four = dib.compression == BI_RLE4;
    std::size_t x = 0, y = 0, i = 0;
    // x moves on even beyond the right edge, so an overlong run is cut there and does not wrap
    // into the next row.
    auto put = [&](std::uint8_t v) {
        if (x < w && y < h) idx[y * w + x] = v;
        ++x;
    };
    while (i + 1 < s.size() && y < h) {
        const std::uint8_t n = s[i], c = s[i + 1];
        i += 2;
        if (n > 0) {
            // With 4 bits the two nibbles of c alternate, high one first: n = 5, c = 0x12 gives 1,
            // 2, 1, 2, 1.
            for (unsigned k = 0; k < n; ++k)
                put(four ? ((k % 2) ? (c & 0xF) : (c >> 4)) : c);
            continue;
        }
        // A zero count is an escape: c = 0 ends the row, 1 ends the bitmap, 2 skips ahead by the
        // next two bytes (columns, then rows), and 3 or more announces that many literal pixels.
        if (c == 0) {
            x = 0;
            ++y;
        } else if (c == 1) {
            break;
        } else if (c == 2) {
            if (i + 1 >= s.size()) break;
            x += s[i];
            y += s[i + 1];
            i += 2;
        } else {
            const std::size_t bytes = four ? (c + 1) / 2 : c;
            // A literal run that the data cuts short is dropped whole, since reading it would run
            // past the end of s.
            if (i + bytes > s.size()) break;
            for (unsigned k = 0; k < c; ++k) {
                const std::uint8_t b = s[i + (four ? k / 2 : k)];
                put(four ? ((k % 2) ? (b & 0xF) : (b >> 4)) : b);
            }
            // Five 4-bit pixels take 3 bytes and advance i by 4. The padding may carry i one past
            // the end, which the loop condition catches.
            i += (bytes + 1) & ~std::size_t{1}; // runs are padded to 16 bits
        }
    }
    return idx;
}

// Whether data bytes can hold the pixels a bitmap claims: all of them stored when
// uncompressed, at most 255 per two bytes when run-length encoded.
bool BytesCanHold(long long width, long long height, long long stride, int compression,
                  std::uint64_t data) {
    const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // The stride matters only here; ParseBmp passes 0 for encoded data.
    if (compression == BI_RGB) return static_cast<std::uint64_t>(stride) * height <= data;
    // 100 x 100 pixels need 80 encoded bytes: 80 / 2 * 255 = 10200 is enough, while 78 bytes reach
    // only 9945. A shorter stream is refused even if it would skip most of the picture.
    return pixels <= data / 2 * kMaxRlePixelsPerTwoBytes;
}

} // namespace

std::vector<std::uint32_t> DecodeDib(const Dib& dib) {
    // A Dib need not come from ParseBmp, so its fields are checked again. The sign tests come
    // first because Stride() converts the width to an unsigned type.
    if (dib.width <= 0 || dib.height <= 0 ||
        static_cast<long long>(dib.width) * dib.height > kMaxPixels ||
        !BytesCanHold(dib.width, dib.height, static_cast<long long>(dib.Stride()), dib.compression,
                      dib.bits.size())) {
        return {};
    }
    const std::size_t w = static_cast<std::size_t>(dib.width),
                      h = static_cast<std::size_t>(dib.height);
    std::vector<std::uint32_t> out(w * h, 0);
    auto color = [&](std::size_t i) -> std::uint32_t {
        // An index beyond a short palette gives black instead of reading past it.
        if (i >= dib.colors.size()) return 0;
        const RgbQuad& q = dib.colors[i];
        return (static_cast<std::uint32_t>(q.red) << 16) | (q.green << 8) | q.blue;
    };
    if (dib.compression == BI_RLE8 || dib.compression == BI_RLE4) {
        const std::vector<std::uint8_t> idx = DecodeRle(dib);
        // Stored rows run bottom to top and the result top to bottom: with h = 3, stored row 0
        // lands in row 2.
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x)
                out[(h - 1 - y) * w + x] = color(idx[y * w + x]);
        return out;
    }
    if (dib.compression != BI_RGB) return {};
    const std::size_t stride = dib.Stride();
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = dib.bits.data() + y * stride;
        std::uint32_t* dst = out.data() + (h - 1 - y) * w;
        for (std::size_t x = 0; x < w; ++x) {
            switch (dib.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads bit 5 of row[1].
                dst[x] = color((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                dst[x] = color((x % 2) ? (row[x / 2] & 0xF) : (row[x / 2] >> 4));
                break;
            case 8:
                dst[x] = color(row[x]);
                break;
            case 24:
                // The file stores blue, green, red; the result is 0x00RRGGBB.
                dst[x] = (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
                break;
            // Any other depth fails the whole decode at its first pixel.
            default:
                return {};
            }
        }
    }
    return out;
}

// Everything is checked and built in a local Dib, and `out` is assigned only at the end, so a
// failure leaves it as it was.
bool ParseBmp(std::span<const std::uint8_t> file, Dib* out, std::string* error) {
    if (!out) return Fail(error, "no output");
    // 26 bytes are the 14-byte file header and the smallest info header of 12, so the reads at 10
    // and 14 and all of the core fields are inside the file.
    if (file.size() < 26 || file[0] != 'B' || file[1] != 'M') return Fail(error, "not a BMP file");
    const std::uint32_t offBits = U32(file, 10);
    const std::uint32_t headerSize = U32(file, 14);
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124) {
        return Fail(error, "unknown header size");
    }
    // With this passed, the fields of the longer headers, which end at offset 50, can be read
    // without further checks.
    if (14ULL + headerSize > file.size()) return Fail(error, "header past the end of the file");

    long long width, height;
    unsigned planes, bitCount;
    std::uint32_t compression = BI_RGB, sizeImage = 0, colorsUsed = 0;
    if (core) {
        // The core header has unsigned 16-bit sides, so only the longer headers can give a
        // negative height.
        width = U16(file, 18);
        height = U16(file, 20);
        planes = U16(file, 22);
        bitCount = U16(file, 24);
    } else {
        width = I32(file, 18);
        height = I32(file, 22);
        planes = U16(file, 26);
        bitCount = U16(file, 28);
        compression = U32(file, 30);
        sizeImage = U32(file, 34);
        colorsUsed = U32(file, 46);
    }
    if (planes != 1) return Fail(error, "planes must be 1");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24)
        return Fail(error, "unsupported bit count");
    // Each run-length scheme goes with one depth. After this test compression is 0, 1 or 2, so its
    // later cast to int loses nothing.
    if (compression != BI_RGB && !(compression == BI_RLE8 && bitCount == 8) &&
        !(compression == BI_RLE4 && bitCount == 4)) {
        return Fail(error, "unsupported compression");
    }
    // Rows stored top row first (a negative height) are not read.
    if (height < 0) return Fail(error, "top-down bitmap");
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels) {
        return Fail(error, "bad dimensions");
    }

    // A count above what the bits can index is cut to that.
    const std::uint64_t maxColors = bitCount <= 8 ? (1ULL << bitCount) : 0;
    // A count of 0 means a full palette: 16 entries at 4 bits. At 24 bits a count in the header is
    // ignored and no palette is read.
    std::uint64_t colors = bitCount <= 8 ? (colorsUsed ? colorsUsed : maxColors) : 0;
    if (colors > maxColors) colors = maxColors;
    const std::uint64_t entry = core ? 3 : 4;
    const std::uint64_t paletteAt = 14ULL + headerSize;
    if (paletteAt + colors * entry > file.size())
        return Fail(error, "palette past the end of the file");
    if (offBits < paletteAt || offBits > file.size()) return Fail(error, "bad pixel offset");

    Dib dib;
    dib.width = static_cast<int>(width);
    dib.height = static_cast<int>(height);
    dib.bitCount = static_cast<int>(bitCount);
    dib.compression = static_cast<int>(compression);
    for (std::uint64_t i = 0; i < colors; ++i) {
        const std::size_t at = static_cast<std::size_t>(paletteAt + i * entry);
        // Entries are blue, green, red in both layouts; the fourth byte of the longer one is not
        // kept.
        dib.colors.push_back({file[at], file[at + 1], file[at + 2], 0});
    }
    const std::uint64_t available = file.size() - offBits;
    if (compression == BI_RGB) {
        const std::uint64_t stride = dib.Stride();
        // Padding counts: a 24-bit row of 5 pixels has 15 bytes and a stride of 16, so two rows
        // need 32. Bytes after the last row are ignored.
        const std::uint64_t need = stride * static_cast<std::uint64_t>(height);
        if (need > available) return Fail(error, "pixel data past the end of the file");
        dib.bits.assign(file.begin() + offBits,
                        file.begin() + offBits + static_cast<std::ptrdiff_t>(need));
    } else {
        // A size of 0, or one beyond the end of the file, falls back to all the bytes that are
        // left.
        const std::uint64_t n = sizeImage && sizeImage < available ? sizeImage : available;
        if (!BytesCanHold(width, height, 0, dib.compression, n))
            return Fail(error, "more pixels than the encoded data can hold");
        dib.bits.assign(file.begin() + offBits,
                        file.begin() + offBits + static_cast<std::ptrdiff_t>(n));
    }
    *out = std::move(dib);
    return true;
}

bool ReadBmpFile(const std::filesystem::path& path, Dib* out, std::string* error) {
    std::string bytes;
    switch (file::ReadRegularFile(path, bytes, kMaxBmpFileBytes)) {
    case file::ReadStatus::Ok:
        break;
    case file::ReadStatus::NotRegular:
        return Fail(error, "not a regular file");
    case file::ReadStatus::TooLarge:
        return Fail(error, "file too large");
    default:
        return Fail(error, "cannot read the file");
    }
    // The span only borrows `bytes`; ParseBmp copies what it keeps, so the buffer may go when this
    // returns.
    return ParseBmp({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, out,
                    error);
}

// Empty means refused, which WriteBmpFile relies on.
std::vector<std::uint8_t> EncodeBmp(const Dib& dib) {
    if (dib.width <= 0 || dib.height <= 0 || dib.compression != BI_RGB ||
        static_cast<long long>(dib.width) * dib.height > kMaxPixels) {
        return {};
    }
    if (dib.bitCount != 1 && dib.bitCount != 4 && dib.bitCount != 8 && dib.bitCount != 24)
        return {};
    const std::size_t maxColors = dib.bitCount <= 8 ? (std::size_t{1} << dib.bitCount) : 0;
    // Up to 8 bits a palette is required; at 24 bits maxColors is 0, so one is refused.
    if (dib.colors.size() > maxColors || (dib.bitCount <= 8 && dib.colors.empty())) return {};
    const std::size_t imageSize = dib.Stride() * static_cast<std::size_t>(dib.height);
    if (dib.bits.size() < imageSize) return {};
    const std::size_t offBits = 14 + 40 + 4 * dib.colors.size();
    std::vector<std::uint8_t> out;
    out.reserve(offBits + imageSize);
    out.push_back('B');
    out.push_back('M');
    // Rows take at most 4 bytes per pixel with padding, so 2^26 pixels make at most 256 MiB and
    // the sizes fit 32-bit fields.
    Put32(out, static_cast<std::uint32_t>(offBits + imageSize));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(offBits));
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(dib.width));
    // A positive height marks the rows as bottom-up, which is how `bits` holds them.
    Put32(out, static_cast<std::uint32_t>(dib.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(dib.bitCount));
    Put32(out, BI_RGB);
    Put32(out, static_cast<std::uint32_t>(imageSize));
    Put32(out, 3780); // 96 dpi
    Put32(out, 3780);
    // 0 stands for a full palette, as ParseBmp reads it; a 24-bit bitmap, with no palette, also
    // gets 0.
    Put32(out, dib.colors.size() == maxColors ? 0 : static_cast<std::uint32_t>(dib.colors.size()));
    Put32(out, 0);
    for (const RgbQuad& q : dib.colors) {
        out.push_back(q.blue);
        out.push_back(q.green);
        out.push_back(q.red);
        out.push_back(0);
    }
    // Bits may be longer than the image; the surplus is left out so that the file matches the size
    // in its header.
    out.insert(out.end(), dib.bits.begin(),
               dib.bits.begin() + static_cast<std::ptrdiff_t>(imageSize));
    return out;
}

bool WriteBmpFile(const std::filesystem::path& path, const Dib& dib, std::string* error) {
    const std::vector<std::uint8_t> bytes = EncodeBmp(dib);
    // Checked before saving, so a bitmap that cannot be encoded never touches the file at `path`.
    if (bytes.empty()) return Fail(error, "bitmap cannot be written as BMP");
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!file::SaveFile(path, view)) return Fail(error, "cannot write the file");
    return true;
}

} // namespace vesk::gdi
