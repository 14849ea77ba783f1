// The table of drawing objects.
#pragma once

#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/win/pixel_buffer.h"
#include "platform/win/types.h"
#include "region.h"

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace vesk::gdi::detail {

struct PenObject {
    int style = PS_SOLID; // full style word, type and end bits included
    int width = 1;
    COLORREF color = 0;
    std::vector<std::uint32_t> userStyle;
    bool geometric = false;
};

struct PaletteObject {
    std::vector<PaletteEntry> entries;
};

// Pixels are 0xFFRRGGBB (cairo ARGB32, opaque), rows of `stride` pixels from `offset` on: in
// `pixels`, or, while `window` lends them, in that window's framebuffer (`lent`).
struct BitmapObject {
    int width = 0;
    int height = 0;
    win::PixelArray pixels;
    HDC selectedInto = 0;
    int stride = 0; // 0: `width`
    std::size_t offset = 0;
    win::Hwnd window = 0;
    std::uint32_t* lent = nullptr;

    std::uint32_t* Data() { return (window != 0 ? lent : pixels.data()) + offset; }
    int RowPixels() const { return stride > 0 ? stride : width; }
};

struct MetafileObject {
    std::vector<std::uint8_t> bytes;
};

using ObjectData =
    std::variant<PenObject, LogBrush, LogFont, PaletteObject, Region, BitmapObject, MetafileObject>;

struct Object {
    ObjectData data;
    bool stock = false;
    int selections = 0;
};

// Ids come from one counter shared with DCs and are never reused.
std::uint32_t NextId();
HGDIOBJ AddObject(ObjectData data);
Object* FindObject(HGDIOBJ id);
template <class T> T* Find(HGDIOBJ id) {
    Object* o = FindObject(id);
    return o ? std::get_if<T>(&o->data) : nullptr;
}
void RemoveObject(HGDIOBJ id);

// The default palette holds the 20 static colours.
const PaletteObject& DefaultPalette();
// 0x00RRGGBB for a COLORREF, palette-relative ones through `palette`.
std::uint32_t ResolveColor(COLORREF color, const PaletteObject& palette);
// Same, as a plain COLORREF (0x00BBGGRR).
COLORREF ResolveColorRef(COLORREF color, const PaletteObject& palette);

} // namespace vesk::gdi::detail
