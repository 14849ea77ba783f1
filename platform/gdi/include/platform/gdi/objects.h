// Pens, brushes, palettes and regions; selection and deletion.
#pragma once

#include "platform/gdi/types.h"

#include <cstdint>
#include <span>

namespace vesk::gdi {

struct LogBrush {
    int style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
};

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

// Width 0 or 1 gives a cosmetic one-pixel pen with the system dash styles;
// a wider pen is geometric with round ends.
HPEN CreatePen(int style, int width, COLORREF color);
// Geometric pens take their width in logical units; PS_USERSTYLE dashes too.
HPEN ExtCreatePen(int style, int width, const LogBrush& brush,
                  std::span<const std::uint32_t> userStyle = {});
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LogBrush& brush);
HGDIOBJ GetStockObject(int which);

// A palette of up to 256 entries.
HPALETTE CreatePalette(std::span<const PaletteEntry> entries);
int SetPaletteEntries(HPALETTE palette, int start, std::span<const PaletteEntry> entries);
int GetPaletteEntries(HPALETTE palette, int start, std::span<PaletteEntry> entries);

// Rectangular regions in device coordinates; right and bottom exclusive.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int GetRgnBox(HRGN region, Rect* box);
bool PtInRegion(HRGN region, int x, int y);

// Returns the previous object of that kind, or 0 when the object or the DC
// is unknown or a bitmap is already selected elsewhere.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Stock objects survive; an object selected into a DC is refused.
bool DeleteObject(HGDIOBJ object);
bool IsGdiObject(HGDIOBJ object);

} // namespace vesk::gdi
