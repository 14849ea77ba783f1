// Enhanced-metafile records, little-endian, appended one by one.
#pragma once

#include "platform/gdi/types.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vesk::gdi::detail {

// These numbers are written to the file as they stand and are fixed by the metafile format, so
// they must not be renumbered.
enum EmrType : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_FILLRGN = 71,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_EXTCREATEPEN = 95,
};

// Collects the bytes of one record. The writers return the record itself, so fields are chained in
// file order. The size at bytes 4 to 7 stays zero until whoever stores the record fills it in.
class EmfRecord {
  public:
    explicit EmfRecord(std::uint32_t type) {
        U32(type);
        U32(0); // size, set when appended
    }
    EmfRecord& U32(std::uint32_t v) {
        // Shifting makes the byte order independent of the machine: 0x12345678 becomes 78 56 34
        // 12.
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Negative numbers keep their two's complement form, so -1 is written as four FF bytes.
    EmfRecord& I32(int v) { return U32(static_cast<std::uint32_t>(v)); }
    EmfRecord& U16(std::uint16_t v) {
        bytes_.push_back(static_cast<std::uint8_t>(v));
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    EmfRecord& U8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    EmfRecord& Box(const Rect& r) { return I32(r.left).I32(r.top).I32(r.right).I32(r.bottom); }
    EmfRecord& Pt(Point p) { return I32(p.x).I32(p.y); }
    // Adds no padding; the record is aligned later.
    EmfRecord& Raw(std::span<const std::uint8_t> b) {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    // UTF-16 code units, zero-padded to `units`.
    EmfRecord& Text(std::u16string_view s, std::size_t units) {
        // A longer string is cut at `units`, and one that fills them gets no terminator.
        for (std::size_t i = 0; i < units; ++i)
            U16(i < s.size() ? s[i] : 0);
        return *this;
    }
    EmfRecord& Align4() {
        // Six bytes grow to eight; an aligned record stays as it is.
        while (bytes_.size() % 4)
            bytes_.push_back(0);
        return *this;
    }
    std::size_t Size() const { return bytes_.size(); }
    // Writable so that the size can be patched in after the fields.
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Region data: a header and the rectangles, for clip and fill records.
void AppendRegionData(EmfRecord& r, std::span<const Rect> rects);
std::uint32_t RegionDataSize(std::size_t rects);

} // namespace vesk::gdi::detail
