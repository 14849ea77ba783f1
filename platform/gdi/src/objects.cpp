/*
 * Keeps drawing objects of several types in one table and hands out numeric ids in place of
 * pointers. The creators check their arguments, build a value and pass it to AddObject, which
 * files it under an id from NextId; a refused request gives 0. Later calls look the id up through
 * Find, which yields null both for an unknown id and for an object of another type. DeleteObject
 * heeds the stock flag and the selection count before it calls RemoveObject, which checks neither.
 * Colour references are also turned into plain RGB here, through a palette where needed.
 */
#include "objects.h"
#include "platform/win/framebuffer.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace vesk::gdi::detail {

namespace {

// Each object sits behind its own pointer, so what FindObject returns stays valid while others are
// added, until that id is erased.
std::unordered_map<HGDIOBJ, std::unique_ptr<Object>>& Table() {
    static std::unordered_map<HGDIOBJ, std::unique_ptr<Object>> table;
    return table;
}

PaletteObject MakeDefaultPalette() {
    static constexpr std::uint32_t kStatic[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                                  0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
                                                  0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                                  0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    PaletteObject p;
    for (std::uint32_t rgb : kStatic) {
        // The constants have red in the high byte, the reverse of a COLORREF: 0xA6CAF0 gives red
        // 0xA6, green 0xCA, blue 0xF0.
        p.entries.push_back({static_cast<std::uint8_t>(rgb >> 16),
                             static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
                             0});
    }
    return p;
}

} // namespace

// Counting starts at 0x100, away from 0, which the creators return for failure.
std::uint32_t NextId() {
    static std::uint32_t next = 0x100;
    return next++;
}

HGDIOBJ AddObject(ObjectData data) {
    const HGDIOBJ id = NextId();
    auto obj = std::make_unique<Object>();
    obj->data = std::move(data);
    Table().emplace(id, std::move(obj));
    return id;
}

Object* FindObject(HGDIOBJ id) {
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : it->second.get();
}

// The loan must be dropped before the erase, because `b` points into the entry being destroyed. An
// unknown id changes nothing.
void RemoveObject(HGDIOBJ id) {
    // A bitmap living in a window's pixels leaves them to the window.
    if (auto* b = Find<BitmapObject>(id); b != nullptr && b->window != 0)
        if (win::Framebuffer* fb = win::PeekWindowFramebuffer(b->window)) fb->DropLoan();
    Table().erase(id);
}

const PaletteObject& DefaultPalette() {
    static const PaletteObject palette = MakeDefaultPalette();
    return palette;
}

// Swaps the byte order after resolving: RGB(255, 0, 0) is 0x0000FF as a COLORREF and comes out as
// 0xFF0000.
std::uint32_t ResolveColor(COLORREF color, const PaletteObject& palette) {
    const COLORREF c = ResolveColorRef(color, palette);
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           static_cast<std::uint32_t>(GetBValue(c));
}

COLORREF ResolveColorRef(COLORREF color, const PaletteObject& palette) {
    // A top byte of 1 marks a palette index in the low 16 bits. With the default palette
    // 0x01000004 picks entry 4, blue 0x80, and returns 0x800000. An index past the end falls back
    // to entry 0, and an empty palette gives black. Other top bytes are simply masked off.
    if ((color >> 24) == 1) {
        const std::size_t index = color & 0xFFFF;
        if (palette.entries.empty()) return 0;
        const PaletteEntry& e = palette.entries[index < palette.entries.size() ? index : 0];
        return RGB(e.red, e.green, e.blue);
    }
    return color & 0xFFFFFF;
}

} // namespace vesk::gdi::detail

namespace vesk::gdi {

using namespace detail;

HPEN CreatePen(int style, int width, COLORREF color) {
    const int s = style & PS_STYLE_MASK;
    // PS_USERSTYLE lies above this limit, since this call has no way to pass the dash lengths.
    if (s > PS_INSIDEFRAME || width < 0) return 0;
    PenObject pen;
    pen.style = s;
    pen.color = color;
    pen.width = width;
    // Widths 0 and 1 stay cosmetic and keep their dashes; a PS_DASH pen of width 3 becomes
    // geometric and solid.
    pen.geometric = width > 1;
    // Wide pens are always solid.
    if (pen.geometric && s != PS_NULL && s != PS_INSIDEFRAME) pen.style = PS_SOLID;
    return AddObject(pen);
}

HPEN ExtCreatePen(int style, int width, const LogBrush& brush,
                  std::span<const std::uint32_t> userStyle) {
    const int s = style & PS_STYLE_MASK;
    if (s > PS_USERSTYLE || width < 0 || userStyle.size() > 16) return 0;
    if (s == PS_USERSTYLE && userStyle.empty()) return 0;
    PenObject pen;
    // Unlike CreatePen, this keeps the whole style word, so the type and end bits survive
    // alongside the line style.
    pen.style = style;
    pen.width = width;
    pen.color = brush.style == BS_NULL ? 0 : brush.color;
    // A null brush makes the pen draw nothing: only the line style is replaced, the other bits
    // stay.
    if (brush.style == BS_NULL) pen.style = (style & ~PS_STYLE_MASK) | PS_NULL;
    pen.geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // Cosmetic pens are one pixel wide whatever width was asked for.
    if (!pen.geometric) pen.width = 1;
    if (s == PS_USERSTYLE) pen.userStyle.assign(userStyle.begin(), userStyle.end());
    return AddObject(pen);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return AddObject(LogBrush{BS_SOLID, color, 0});
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
    return AddObject(LogBrush{BS_HATCHED, color, hatch});
}

// Solid and hatched brushes go through their own creators, so the hatch range is checked in one
// place and unused fields are reset. Any other style is refused.
HBRUSH CreateBrushIndirect(const LogBrush& brush) {
    switch (brush.style) {
    case BS_SOLID:
        return CreateSolidBrush(brush.color);
    case BS_NULL:
        return AddObject(LogBrush{BS_NULL, 0, 0});
    case BS_HATCHED:
        return CreateHatchBrush(brush.hatch, brush.color);
    default:
        return 0;
    }
}

// Stock objects are made on first request and remembered, so asking again returns the same id. An
// unknown number returns 0 before anything is stored.
HGDIOBJ GetStockObject(int which) {
    static std::unordered_map<int, HGDIOBJ> stock;
    auto it = stock.find(which);
    if (it != stock.end()) return it->second;
    ObjectData data;
    switch (which) {
    case WHITE_BRUSH:
        data = LogBrush{BS_SOLID, RGB(255, 255, 255), 0};
        break;
    case LTGRAY_BRUSH:
        data = LogBrush{BS_SOLID, RGB(192, 192, 192), 0};
        break;
    case GRAY_BRUSH:
        data = LogBrush{BS_SOLID, RGB(128, 128, 128), 0};
        break;
    case DKGRAY_BRUSH:
        data = LogBrush{BS_SOLID, RGB(64, 64, 64), 0};
        break;
    case BLACK_BRUSH:
        data = LogBrush{BS_SOLID, 0, 0};
        break;
    case NULL_BRUSH:
        data = LogBrush{BS_NULL, 0, 0};
        break;
    case WHITE_PEN:
        data = PenObject{PS_SOLID, 1, RGB(255, 255, 255), {}, false};
        break;
    case BLACK_PEN:
        data = PenObject{PS_SOLID, 1, 0, {}, false};
        break;
    case NULL_PEN:
        data = PenObject{PS_NULL, 1, 0, {}, false};
        break;
    case SYSTEM_FONT: {
        LogFont f;
        f.height = 16;
        f.weight = FW_BOLD;
        data = f;
        break;
    }
    case DEFAULT_PALETTE:
        // This is a copy, so SetPaletteEntries on the stock palette leaves DefaultPalette()
        // unchanged.
        data = DefaultPalette();
        break;
    default:
        return 0;
    }
    const HGDIOBJ id = AddObject(std::move(data));
    // Without this flag DeleteObject could erase the object while `stock` still hands out its id.
    FindObject(id)->stock = true;
    stock.emplace(which, id);
    return id;
}

HPALETTE CreatePalette(std::span<const PaletteEntry> entries) {
    if (entries.empty() || entries.size() > 256) return 0;
    return AddObject(PaletteObject{{entries.begin(), entries.end()}});
}

int SetPaletteEntries(HPALETTE palette, int start, std::span<const PaletteEntry> entries) {
    auto* p = Find<PaletteObject>(palette);
    if (!p || start < 0 || static_cast<std::size_t>(start) >= p->entries.size()) return 0;
    // The palette never grows: with 20 entries, start 18 and five new ones, two are written and 2
    // is returned.
    const std::size_t n =
        std::min(entries.size(), p->entries.size() - static_cast<std::size_t>(start));
    std::copy_n(entries.begin(), n, p->entries.begin() + start);
    return static_cast<int>(n);
}

int GetPaletteEntries(HPALETTE palette, int start, std::span<PaletteEntry> entries) {
    auto* p = Find<PaletteObject>(palette);
    if (!p || start < 0 || static_cast<std::size_t>(start) >= p->entries.size()) return 0;
    // Limited by the caller's span as well as by the palette's end, so an empty span yields 0, not
    // the palette's size.
    const std::size_t n =
        std::min(entries.size(), p->entries.size() - static_cast<std::size_t>(start));
    std::copy_n(p->entries.begin() + start, n, entries.begin());
    return static_cast<int>(n);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return AddObject(Region(Rect{left, top, right, bottom}));
}

// `dest` must already be a region, as its contents are replaced. RGN_COPY ignores `b`. Every ERROR
// return comes before the assignment, leaving `dest` as it was.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    auto* d = Find<Region>(dest);
    auto* ra = Find<Region>(a);
    if (!d || !ra) return ERROR;
    if (mode == RGN_COPY) {
        *d = *ra;
        return d->Kind();
    }
    auto* rb = Find<Region>(b);
    if (!rb || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
    // Combined in a temporary because `dest` may be the same region as `a` or `b`, and both must
    // stay intact until the result is ready.
    Region result(*ra);
    result.Combine(*rb, mode);
    *d = result;
    return d->Kind();
}

int GetRgnBox(HRGN region, Rect* box) {
    auto* r = Find<Region>(region);
    if (!r) return ERROR;
    if (box) *box = r->Box();
    return r->Kind();
}

bool PtInRegion(HRGN region, int x, int y) {
    auto* r = Find<Region>(region);
    return r && r->Contains(x, y);
}

bool IsGdiObject(HGDIOBJ object) {
    return FindObject(object) != nullptr;
}

bool DeleteObject(HGDIOBJ object) {
    Object* o = FindObject(object);
    if (!o) return false;
    // Deleting a stock object reports success but keeps it, even while it is selected.
    if (o->stock) return true;
    // A selected object stays in the table; the caller has to deselect it and delete it again.
    if (o->selections > 0) return false;
    RemoveObject(object);
    return true;
}

} // namespace vesk::gdi
