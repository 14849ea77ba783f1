// A display pass draws tens of thousands of items, each asking for a context with a pen or a
// brush. Making, selecting and deleting them every time cost more than drawing the items: the
// memory context keeps its palette, pen and brush from one call to the next, and pens and
// brushes are kept by what they are made of until the engine closes.
#include "display/devices/window/window_held_context.h"

#include "display/devices/window/window_state.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace vesk {
namespace {

// Kinds of kept objects.
enum KeptKind {
    kKeptLinePen = 1,
    kKeptNullPen,
    kKeptFillBrush,
    kKeptMarkerPen,
    kKeptMarkPen,
    kKeptMarkBrush
};

// Beyond this many kept objects they are all deleted and made again as needed.
constexpr std::size_t kMaxKept = 256;

template <class Make> gdi::HGDIOBJ Kept(const KeptObjectKey& key, Make make) {
    auto& kept = WindowDevice().kept;
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    const gdi::HGDIOBJ object = make();
    if (object != 0) kept.emplace(key, object);
    return object;
}

struct Selection {
    gdi::HGDIOBJ pen = 0, brush = 0; // 0: left as it is
};

// The pen and brush of the kind on the memory context; none for kinds held calls do not take.
bool SelectionOf(int kind, gdi::HDC dc, Selection& out) {
    const WindowDeviceState& s = WindowDevice();
    if ((kind & (kTextContext | kOnWindow | kLabelText)) != 0) return false;
    if ((kind & kMarkerPen) != 0) {
        const gdi::COLORREF colour = DeviceColor(s.markerColor, dc);
        out.pen = Kept({kKeptMarkerPen, 0, 1, colour, 0},
                       [&] { return gdi::CreatePen(gdi::PS_SOLID, 1, colour); });
        return true;
    }
    if ((kind & kLinePen) != 0) {
        // A one-pixel pen takes no dashes of its own.
        const int dashes = s.pixelWidth == 1 ? 0 : CurrentGraphicAttributes().lineStyle;
        out.pen =
            Kept({kKeptLinePen, s.systemStyle, s.pixelWidth, DeviceColor(s.lineColor, dc), dashes},
                 [&] { return MakeLinePen(dc); });
        return true;
    }
    if ((kind & kFillBrush) != 0) {
        out.pen =
            Kept({kKeptNullPen, 0, 0, 0, 0}, [] { return gdi::CreatePen(gdi::PS_NULL, 0, 0); });
        out.brush = Kept({kKeptFillBrush, s.brushStyle, 0, DeviceColor(s.fillColor, dc), s.hatch},
                         [&] { return MakeFillBrush(dc); });
        return true;
    }
    if ((kind & kMarkPen) != 0) {
        const gdi::COLORREF colour = gdi::PALETTEINDEX(s.markColor);
        out.pen = Kept({kKeptMarkPen, 0, 1, colour, 0},
                       [&] { return gdi::CreatePen(gdi::PS_SOLID, 1, colour); });
        out.brush =
            Kept({kKeptMarkBrush, 0, 0, colour, 0}, [&] { return gdi::CreateSolidBrush(colour); });
        return true;
    }
    return false;
}

void Select(gdi::HDC dc, gdi::HGDIOBJ object, gdi::HGDIOBJ& current, gdi::HGDIOBJ& old) {
    if (object == 0 || object == current) return;
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc, object);
    if (old == 0) old = previous;
    current = object;
}

} // namespace

bool PrepareHeldContext(const Backing& backing, int kind, DrawingContext& c) {
    WindowDeviceState& s = WindowDevice();
    const gdi::HDC dc = s.memoryDc;
    // Made again as needed; never between making a pen and its brush.
    if (s.kept.size() >= kMaxKept) ReleaseKeptObjects();
    Selection want;
    if (dc == 0 || backing.bitmap == 0 || !SelectionOf(kind, dc, want)) return false;
    const gdi::HGDIOBJ oldBitmap = gdi::SelectObject(dc, backing.bitmap);
    if (oldBitmap == 0) return false;
    HeldContext& h = s.held;
    if (!h.active) {
        h.active = true;
        h.oldPalette = gdi::SelectPalette(dc, s.palette, false);
        gdi::RealizePalette(dc);
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::SetROP2(dc, gdi::R2_COPYPEN);
    }
    Select(dc, want.pen, h.pen, h.oldPen);
    Select(dc, want.brush, h.brush, h.oldBrush);
    gdi::SelectClipRgn(dc, s.passClip);
    c.dc = dc;
    c.oldBitmap = oldBitmap;
    c.memory = true;
    c.held = true;
    return true;
}

void DropHeldContext() {
    WindowDeviceState& s = WindowDevice();
    HeldContext& h = s.held;
    if (!h.active) return;
    const gdi::HDC dc = s.memoryDc;
    if (h.oldBrush != 0) gdi::SelectObject(dc, h.oldBrush);
    if (h.oldPen != 0) gdi::SelectObject(dc, h.oldPen);
    gdi::SelectClipRgn(dc, 0);
    if (h.oldPalette != 0) gdi::SelectPalette(dc, h.oldPalette, false);
    h = HeldContext{};
}

void ReleaseKeptObjects() {
    DropHeldContext();
    WindowDeviceState& s = WindowDevice();
    for (const auto& [key, object] : s.kept)
        gdi::DeleteObject(object);
    s.kept.clear();
}

} // namespace vesk
