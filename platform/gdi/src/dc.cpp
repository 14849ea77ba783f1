/*
 * Keeps the table of device contexts and the state behind each handle: selected objects, colours,
 * modes, coordinate mapping, clipping and saved copies. Public calls find the record with FindDc,
 * then read or change its DcState, and return a failure value for an unknown handle. Drawing calls
 * turn that state into device terms through ToDevice and MakeAttrs before handing it to the DC's
 * target. The live state and its saved copies hold counts on their pen, brush, font and palette,
 * so code that copies, replaces or drops a state must keep Retain and Release in balance.
 */
#include "dc.h"

#include "devices.h"
#include "platform/gdi/dc.h"
#include "platform/win/framebuffer.h"
#include "platform/win/host.h"
#include "platform/win/pixel_buffer.h"
#include "platform/win/window.h"

#include <cmath>
#include <unordered_map>
#include <utility>

namespace vesk::gdi::detail {

namespace {

// Records are held through unique_ptr, so a Dc* stays valid while the map grows, until DeleteDC
// erases the entry. The memory DC's pixel source depends on that.
std::unordered_map<HDC, std::unique_ptr<Dc>>& DcTable() {
    static std::unordered_map<HDC, std::unique_ptr<Dc>> table;
    return table;
}

ScreenMetrics& Metrics() {
    static ScreenMetrics metrics;
    return metrics;
}

void Retain(HGDIOBJ id) {
    if (Object* o = FindObject(id)) ++o->selections;
}
void Release(HGDIOBJ id) {
    if (Object* o = FindObject(id)) --o->selections;
}

// The bitmap is left out on purpose: a saved state holds no count on it. SelectObject and DeleteDC
// count the bitmap for the live state alone.
void RetainState(const DcState& s) {
    for (HGDIOBJ id : {s.pen, s.brush, s.font, s.palette})
        Retain(id);
}
void ReleaseState(const DcState& s) {
    for (HGDIOBJ id : {s.pen, s.brush, s.font, s.palette})
        Release(id);
}

} // namespace

Dc* FindDc(HDC id) {
    auto it = DcTable().find(id);
    return it == DcTable().end() ? nullptr : it->second.get();
}

// Stock objects are selected and counted before the record enters the table, which balances the
// ReleaseState in DeleteDC. The bitmap is left for the caller to select.
HDC AddDc(std::unique_ptr<Dc> dc) {
    dc->state.pen = GetStockObject(BLACK_PEN);
    dc->state.brush = GetStockObject(WHITE_BRUSH);
    dc->state.font = GetStockObject(SYSTEM_FONT);
    dc->state.palette = GetStockObject(DEFAULT_PALETTE);
    RetainState(dc->state);
    const HDC id = NextId();
    DcTable().emplace(id, std::move(dc));
    return id;
}

Device ScreenDevice() {
    const ScreenMetrics& m = Metrics();
    Device d;
    d.widthPixels = m.widthPixels;
    d.heightPixels = m.heightPixels;
    d.widthMm = m.widthMm;
    d.heightMm = m.heightMm;
    // The cast keeps the fraction: 1920 pixels over 480 mm gives 4 pixels per mm. A width of 0 mm
    // falls back to 1 instead of dividing by zero.
    d.pixelsPerMmX = m.widthMm > 0 ? static_cast<double>(m.widthPixels) / m.widthMm : 1;
    d.pixelsPerMmY = m.heightMm > 0 ? static_cast<double>(m.heightPixels) / m.heightMm : 1;
    return d;
}

// Device pixels per logical unit, where a unit is a tenth of a millimetre in MM_LOMETRIC and a
// hundredth in MM_HIMETRIC. At 4 pixels per mm that is 0.4 and 0.04.
double ScaleX(const Dc& dc) {
    switch (dc.state.mapMode) {
    case MM_LOMETRIC:
        return dc.device.pixelsPerMmX / 10;
    case MM_HIMETRIC:
        return dc.device.pixelsPerMmX / 100;
    default:
        return 1;
    }
}

// Metric modes count y upwards while device rows run downwards, hence the minus sign. At 4 pixels
// per mm, logical y 100 in MM_LOMETRIC lands 40 pixels above the viewport origin.
double ScaleY(const Dc& dc) {
    switch (dc.state.mapMode) {
    case MM_LOMETRIC:
        return -dc.device.pixelsPerMmY / 10;
    case MM_HIMETRIC:
        return -dc.device.pixelsPerMmY / 100;
    default:
        return 1;
    }
}

namespace {
// Converting a double outside the int range is undefined, so the limits are tested before the
// cast: 3e9 becomes 2147483647, and -2.7 becomes -2.
int Trunc(double v) {
    const double t = std::trunc(v);
    if (t >= 2147483647.0) return 2147483647;
    if (t <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(t);
}
} // namespace

Point ToDevice(const Dc& dc, Point p) {
    const DcState& s = dc.state;
    if (s.mapMode == MM_TEXT) {
        // 64-bit sums: extreme logical coordinates must not overflow.
        const auto x = static_cast<long long>(p.x) - s.windowOrg.x + s.viewportOrg.x;
        const auto y = static_cast<long long>(p.y) - s.windowOrg.y + s.viewportOrg.y;
        return {Trunc(static_cast<double>(x)), Trunc(static_cast<double>(y))};
    }
    // The viewport origin is added before truncating, so rounding acts on the final coordinate: 3
    // units at 0.4 with origin -5 give -3.8 and so -3, where truncating first would give -4.
    return {Trunc((static_cast<double>(p.x) - s.windowOrg.x) * ScaleX(dc) + s.viewportOrg.x),
            Trunc((static_cast<double>(p.y) - s.windowOrg.y) * ScaleY(dc) + s.viewportOrg.y)};
}

// Falls back to the default palette when the selected handle no longer names one, so callers need
// no null test.
const PaletteObject& PaletteOf(const Dc& dc) {
    if (auto* p = Find<PaletteObject>(dc.state.palette)) return *p;
    return DefaultPalette();
}

DevBrush ResolveBrush(const Dc& dc, const LogBrush& brush) {
    DevBrush b;
    b.style = brush.style;
    b.hatch = brush.hatch;
    b.color = ResolveColorRef(brush.color, PaletteOf(dc));
    b.rgb = ResolveColor(brush.color, PaletteOf(dc));
    return b;
}

// Takes a snapshot of the state with colours resolved against the palette and pen sizes in device
// pixels. The clip is not copied: a.clip points into the DC's state, so use the result before the
// clip changes or the DC is deleted.
Attrs MakeAttrs(const Dc& dc) {
    Attrs a;
    const DcState& s = dc.state;
    const PaletteObject& pal = PaletteOf(dc);
    if (auto* pen = Find<PenObject>(s.pen)) {
        const int style = pen->style & PS_STYLE_MASK;
        a.pen.null = style == PS_NULL;
        a.pen.style = style;
        a.pen.color = ResolveColorRef(pen->color, pal);
        a.pen.rgb = ResolveColor(pen->color, pal);
        a.pen.cosmetic = !pen->geometric;
        if (pen->geometric) {
            // Geometric widths and dashes are logical lengths.
            const double scale = std::fabs(ScaleX(dc));
            // With a scale of 0.4, width 32 gives 12.8 and so 12 pixels, while width 2 gives 0.8,
            // which truncates to 0 and is raised to 1.
            a.pen.width = std::max(1.0, std::trunc(pen->width * scale));
            if (pen->width == 0) a.pen.width = 1;
            a.pen.cap = pen->style & PS_ENDCAP_MASK;
            a.pen.join = pen->style & PS_JOIN_MASK;
            for (std::uint32_t d : pen->userStyle)
                a.pen.dashes.push_back(d * scale);
        }
    } else {
        // A pen that can't be found draws no outline rather than making the call fail; a missing
        // brush likewise fills nothing.
        a.pen.null = true;
    }
    if (auto* brush = Find<LogBrush>(s.brush)) {
        a.brush = ResolveBrush(dc, *brush);
    } else {
        a.brush.style = BS_NULL;
    }
    a.rop2 = s.rop2;
    a.bkMode = s.bkMode;
    a.bkColor = ResolveColorRef(s.bkColor, pal);
    a.bkRgb = ResolveColor(s.bkColor, pal);
    a.polyFillMode = s.polyFillMode;
    a.smooth = s.smooth;
    a.clip = s.clip ? &*s.clip : nullptr;
    return a;
}

} // namespace vesk::gdi::detail

namespace vesk::gdi {

using namespace detail;

// DCs copy these values when created, so existing window and memory DCs keep the old ones. The
// screen DC picks up the new ones at the next GetScreenDC.
void SetScreenMetrics(const ScreenMetrics& metrics) {
    Metrics() = metrics;
}
ScreenMetrics GetScreenMetrics() {
    return Metrics();
}

// One shared DC, made on first use. Later calls refresh its device description, so a change of
// metrics shows up under the same handle.
HDC GetScreenDC() {
    static HDC screen = 0;
    if (screen && FindDc(screen)) {
        FindDc(screen)->device = ScreenDevice();
        return screen;
    }
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Screen;
    dc->device = ScreenDevice();
    dc->target = MakeNullTarget();
    screen = AddDc(std::move(dc));
    return screen;
}

namespace {
Pixels FramebufferPixels(win::Framebuffer* fb) {
    if (!fb) return {};
    // The stride is in bytes and a pixel takes four, so 2560 means 640 pixels per row. A row
    // shorter than the width, or a buffer too small for all rows, yields empty Pixels rather than
    // reads past the end.
    const int stridePixels = fb->stride / 4;
    if (fb->width <= 0 || fb->height <= 0 || stridePixels < fb->width ||
        fb->pixels.size() < static_cast<std::size_t>(stridePixels) * fb->height) {
        return {};
    }
    return {fb->pixels.data(), fb->width, fb->height, stridePixels};
}

// A write through a window's DC first ends a loan of the pixels it may reach.
void BeforeWindowWrite(win::Framebuffer* fb, const Rect* box) {
    if (fb == nullptr || !fb->loan) return;
    if (box == nullptr) {
        fb->BeforeWrite(nullptr);
        return;
    }
    const win::Rect r{box->left, box->top, box->right, box->bottom};
    fb->BeforeWrite(&r);
}
} // namespace

// The DC keeps a pointer to the framebuffer, which must therefore outlive it.
HDC CreateWindowDC(win::Framebuffer& framebuffer) {
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Window;
    dc->device = ScreenDevice();
    win::Framebuffer* fb = &framebuffer;
    dc->target = MakeRasterTarget([fb]() { return FramebufferPixels(fb); },
                                  [fb](const Rect* box) { BeforeWindowWrite(fb, box); });
    return AddDc(std::move(dc));
}

// Makes a new DC with default state on each call, so nothing set on an earlier one carries over.
// It stays in the table until ReleaseDC or DeleteDC removes it.
HDC GetDC(win::Hwnd hwnd) {
    if (!win::PeekWindowFramebuffer(hwnd)) return 0;
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Window;
    dc->device = ScreenDevice();
    // Looked up on every call: the window may be resized or destroyed.
    dc->target = MakeRasterTarget(
        [hwnd]() { return FramebufferPixels(win::PeekWindowFramebuffer(hwnd)); },
        [hwnd](const Rect* box) { BeforeWindowWrite(win::PeekWindowFramebuffer(hwnd), box); });
    return AddDc(std::move(dc));
}

bool ReleaseDC(win::Hwnd hwnd, HDC dc) {
    Dc* d = FindDc(dc);
    // The kind is tested before DeleteDC runs, so a memory DC passed here is refused and left
    // intact.
    if (!d || d->kind != DcKind::Window || !DeleteDC(dc)) return false;
    // What was drawn outside a paint is shown too: a host that presents windows is told.
    if (win::HostSink* sink = win::GetHostSink(); sink && win::IsWindow(hwnd))
        sink->DrawnOutsidePaint(hwnd);
    return true;
}

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height) {
    (void)reference;
    // Beyond 2^28 pixels a request is a mistake, not a picture.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1LL << 28)) return 0;
    BitmapObject bmp;
    bmp.width = width;
    bmp.height = height;
    const std::size_t n = static_cast<std::size_t>(width) * height;
    win::ReservePixels(bmp.pixels, n);
    // Opaque black, so the first read of an undrawn pixel is defined.
    bmp.pixels.assign(n, 0xFF000000u);
    return AddObject(std::move(bmp));
}

HBITMAP CreateWindowBitmap(win::Hwnd hwnd, int left, int top, int width, int height) {
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1LL << 28)) return 0;
    BitmapObject made;
    made.width = width;
    made.height = height;
    // The object is registered before the loan is asked for, because the callback that ends the
    // loan finds the bitmap by this id. If the bitmap has been deleted by then, the lookup fails
    // and nothing is touched.
    const HBITMAP id = AddObject(std::move(made));
    int stride = 0;
    // When the loan ends the bitmap keeps the pixels where they are: only their owner changes.
    std::uint32_t* at = win::LendWindowPixels(
        hwnd, left, top, width, height,
        [id](win::PixelArray&& pixels) {
            if (auto* b = Find<BitmapObject>(id)) {
                b->pixels = std::move(pixels);
                b->window = 0;
                b->lent = nullptr;
            }
        },
        &stride);
    if (at == nullptr) {
        // Without a loan the placeholder is dropped and an ordinary bitmap returned, so a nonzero
        // handle doesn't prove that the pixels are the window's; ask BitmapLivesInWindow.
        RemoveObject(id);
        return CreateCompatibleBitmap(0, width, height);
    }
    auto* b = Find<BitmapObject>(id);
    b->stride = stride;
    b->window = hwnd;
    b->lent = win::PeekWindowFramebuffer(hwnd)->pixels.data();
    // The position is kept as a base and a distance. When the loan ends only the base changes, so
    // offset and stride still hold.
    b->offset = static_cast<std::size_t>(at - b->lent);
    return id;
}

bool BitmapLivesInWindow(HBITMAP bitmap, win::Hwnd hwnd) {
    const auto* b = Find<BitmapObject>(bitmap);
    // A bitmap whose loan has ended has window 0, so without the hwnd test asking about window 0
    // would match it.
    return b != nullptr && hwnd != 0 && b->window == hwnd;
}

HDC CreateCompatibleDC(HDC reference) {
    (void)reference;
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Memory;
    dc->device = ScreenDevice();
    const HBITMAP initial = CreateCompatibleBitmap(0, 1, 1);
    Dc* raw = dc.get();
    // The bitmap is looked up at each fetch, so drawing follows whichever one is selected. The raw
    // pointer outlives the move into the table, and the target holding it is owned by the same
    // record.
    dc->target = MakeRasterTarget([raw]() -> Pixels {
        auto* b = Find<BitmapObject>(raw->state.bitmap);
        if (!b) return {};
        return {b->Data(), b->width, b->height, b->RowPixels()};
    });
    dc->ownBitmap = initial;
    const HDC id = AddDc(std::move(dc));
    // Must follow AddDc, since SelectObject finds the DC by its handle. It counts the bitmap and
    // marks it as selected here.
    SelectObject(id, initial);
    return id;
}

bool IsDC(HDC dc) {
    return FindDc(dc) != nullptr;
}

bool DeleteDC(HDC id) {
    Dc* dc = FindDc(id);
    // The shared screen DC can't be deleted.
    if (!dc || id == GetScreenDC()) return false;
    ReleaseState(dc->state);
    for (const DcState& s : dc->saved)
        ReleaseState(s);
    // Clearing selectedInto lets the bitmap be selected into another DC afterwards.
    if (auto* b = Find<BitmapObject>(dc->state.bitmap)) b->selectedInto = 0;
    if (Object* o = FindObject(dc->state.bitmap)) --o->selections;
    // Copied out first, because erasing the entry destroys the record.
    const HBITMAP own = dc->ownBitmap;
    DcTable().erase(id);
    // The initial bitmap may by now be selected into another memory DC; it is removed only when
    // nothing counts on it any more.
    if (Object* o = FindObject(own); o && o->selections == 0) RemoveObject(own);
    return true;
}

int GetDeviceCaps(HDC id, int index) {
    Dc* dc = FindDc(id);
    if (!dc) return 0;
    const Device& d = dc->device;
    switch (index) {
    case HORZSIZE:
        return d.widthMm;
    case VERTSIZE:
        return d.heightMm;
    case HORZRES:
        return d.widthPixels;
    case VERTRES:
        return d.heightPixels;
    case BITSPIXEL:
        return d.bitsPixel;
    case LOGPIXELSX:
        // Pixels per inch from pixels per mm: 4 * 25.4 = 101.6, reported as 102.
        return static_cast<int>(std::lround(d.pixelsPerMmX * 25.4));
    case LOGPIXELSY:
        return static_cast<int>(std::lround(d.pixelsPerMmY * 25.4));
    case SIZEPALETTE:
        return 256;
    default:
        return 0;
    }
}

int SaveDC(HDC id) {
    Dc* dc = FindDc(id);
    if (!dc) return 0;
    // The copy needs its own counts, since the live state may let go of these objects before it is
    // restored. The result is the 1-based level RestoreDC accepts.
    dc->saved.push_back(dc->state);
    RetainState(dc->state);
    return static_cast<int>(dc->saved.size());
}

bool RestoreDC(HDC id, int saved) {
    Dc* dc = FindDc(id);
    if (!dc) return false;
    const int n = static_cast<int>(dc->saved.size());
    // Negative values count back from the newest. With three saved states, -1 gives level 3 and -3
    // gives level 1; 0 is refused.
    const int level = saved < 0 ? n + 1 + saved : saved;
    if (level < 1 || level > n) return false;
    // The bitmap stays: it belongs to the DC, not to a saved state.
    const HBITMAP bitmap = dc->state.bitmap;
    ReleaseState(dc->state);
    // No Retain here: the counts held by the saved copy pass to the live state.
    dc->state = dc->saved[static_cast<std::size_t>(level - 1)];
    dc->state.bitmap = bitmap;
    // States above the restored level are dropped for good, so their counts go too. Restoring
    // level 1 of 3 releases indexes 1 and 2, while index 0 has become the live state.
    for (int i = level; i < n; ++i)
        ReleaseState(dc->saved[static_cast<std::size_t>(i)]);
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    return true;
}

// Picks the slot from the object's type and returns the handle it replaces, so the caller can
// select it back later. 0 means failure. Palettes aren't taken here; they go through
// SelectPalette.
HGDIOBJ SelectObject(HDC id, HGDIOBJ object) {
    Dc* dc = FindDc(id);
    Object* o = FindObject(object);
    if (!dc || !o) return 0;
    auto swap = [&](HGDIOBJ& slot) {
        const HGDIOBJ old = slot;
        slot = object;
        // Counted up before the old one is released, so reselecting the same object goes from 1 to
        // 2 and back and doesn't touch zero.
        ++o->selections;
        Release(old);
        return old;
    };
    if (std::holds_alternative<PenObject>(o->data)) return swap(dc->state.pen);
    if (std::holds_alternative<LogBrush>(o->data)) return swap(dc->state.brush);
    if (std::holds_alternative<LogFont>(o->data)) return swap(dc->state.font);
    if (std::holds_alternative<Region>(o->data)) {
        // A region is copied into the clip rather than held, and the result is the region's kind,
        // not an earlier handle.
        return static_cast<HGDIOBJ>(SelectClipRgn(id, object));
    }
    if (auto* bmp = std::get_if<BitmapObject>(&o->data)) {
        if (dc->kind != DcKind::Memory) return 0;
        // A bitmap can be in one memory DC at a time; selecting it again into the same DC is
        // allowed.
        if (bmp->selectedInto && bmp->selectedInto != id) return 0;
        // The old mark is cleared before the new one is set. When both are the same bitmap, the
        // reverse order would leave it marked as unselected.
        if (auto* old = Find<BitmapObject>(dc->state.bitmap)) old->selectedInto = 0;
        bmp->selectedInto = id;
        return swap(dc->state.bitmap);
    }
    return 0;
}

COLORREF SetTextColor(HDC id, COLORREF color) {
    Dc* dc = FindDc(id);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->state.textColor, color);
}
COLORREF GetTextColor(HDC id) {
    Dc* dc = FindDc(id);
    return dc ? dc->state.textColor : CLR_INVALID;
}
// The colour is stored as given and resolved only in MakeAttrs, so a palette selected later
// affects how it is drawn.
COLORREF SetBkColor(HDC id, COLORREF color) {
    Dc* dc = FindDc(id);
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->state.bkColor, color);
}
COLORREF GetBkColor(HDC id) {
    Dc* dc = FindDc(id);
    return dc ? dc->state.bkColor : CLR_INVALID;
}
int SetBkMode(HDC id, int mode) {
    Dc* dc = FindDc(id);
    // An unknown mode returns 0 and leaves the current one in place.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->state.bkMode, mode);
}
int GetBkMode(HDC id) {
    Dc* dc = FindDc(id);
    return dc ? dc->state.bkMode : 0;
}
int SetROP2(HDC id, int rop) {
    Dc* dc = FindDc(id);
    if (!dc || rop < R2_BLACK || rop > R2_WHITE) return 0;
    return std::exchange(dc->state.rop2, rop);
}
int GetROP2(HDC id) {
    Dc* dc = FindDc(id);
    return dc ? dc->state.rop2 : 0;
}
// Returns the previous setting; false can also mean an unknown DC.
bool SetSmoothing(HDC id, bool on) {
    Dc* dc = FindDc(id);
    return dc ? std::exchange(dc->state.smooth, on) : false;
}
bool GetSmoothing(HDC id) {
    Dc* dc = FindDc(id);
    // Also true when the target smooths by itself, so the answer can differ from what SetSmoothing
    // stored.
    return dc ? dc->state.smooth || dc->target->Antialias() : false;
}
int SetPolyFillMode(HDC id, int mode) {
    Dc* dc = FindDc(id);
    if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
    return std::exchange(dc->state.polyFillMode, mode);
}
unsigned SetTextAlign(HDC id, unsigned align) {
    Dc* dc = FindDc(id);
    // Failure can't be 0, because that is a valid alignment.
    if (!dc) return 0xFFFFFFFFu;
    return std::exchange(dc->state.textAlign, align);
}
unsigned GetTextAlign(HDC id) {
    Dc* dc = FindDc(id);
    return dc ? dc->state.textAlign : 0xFFFFFFFFu;
}
int SetTextCharacterExtra(HDC id, int extra) {
    Dc* dc = FindDc(id);
    if (!dc) return static_cast<int>(0x80000000u);
    return std::exchange(dc->state.charExtra, extra);
}
int GetTextCharacterExtra(HDC id) {
    Dc* dc = FindDc(id);
    return dc ? dc->state.charExtra : static_cast<int>(0x80000000u);
}

HPALETTE SelectPalette(HDC id, HPALETTE palette, bool) {
    Dc* dc = FindDc(id);
    Object* o = FindObject(palette);
    if (!dc || !o || !std::holds_alternative<PaletteObject>(o->data)) return 0;
    const HPALETTE old = dc->state.palette;
    dc->state.palette = palette;
    ++o->selections;
    Release(old);
    return old;
}

int RealizePalette(HDC id) {
    Dc* dc = FindDc(id);
    // Nothing is remapped here; the result is just the number of entries in the palette in use.
    return dc ? static_cast<int>(PaletteOf(*dc).entries.size()) : -1;
}

int SetMapMode(HDC id, int mode) {
    Dc* dc = FindDc(id);
    if (!dc || mode < MM_TEXT || mode > MM_HIMETRIC) return 0;
    return std::exchange(dc->state.mapMode, mode);
}
int GetMapMode(HDC id) {
    Dc* dc = FindDc(id);
    return dc ? dc->state.mapMode : 0;
}
bool SetWindowOrgEx(HDC id, int x, int y, Point* old) {
    Dc* dc = FindDc(id);
    if (!dc) return false;
    if (old) *old = dc->state.windowOrg;
    // The window origin is in logical units and subtracted before scaling; the viewport origin is
    // in device pixels and added after it.
    dc->state.windowOrg = {x, y};
    return true;
}
bool SetViewportOrgEx(HDC id, int x, int y, Point* old) {
    Dc* dc = FindDc(id);
    if (!dc) return false;
    if (old) *old = dc->state.viewportOrg;
    dc->state.viewportOrg = {x, y};
    return true;
}
bool LPtoDP(HDC id, Point* points, int count) {
    Dc* dc = FindDc(id);
    if (!dc || count < 0 || (count > 0 && !points)) return false;
    for (int i = 0; i < count; ++i)
        points[i] = ToDevice(*dc, points[i]);
    return true;
}
// Inverse of LPtoDP, but it rounds to nearest where ToDevice truncates, so a round trip may not
// return the start: at 0.4 pixels per unit, logical 7 maps to device 2 and comes back as 5.
bool DPtoLP(HDC id, Point* points, int count) {
    Dc* dc = FindDc(id);
    if (!dc || count < 0 || (count > 0 && !points)) return false;
    const DcState& s = dc->state;
    for (int i = 0; i < count; ++i) {
        const double x = (points[i].x - s.viewportOrg.x) / ScaleX(*dc) + s.windowOrg.x;
        const double y = (points[i].y - s.viewportOrg.y) / ScaleY(*dc) + s.windowOrg.y;
        points[i] = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    return true;
}

int SelectClipRgn(HDC id, HRGN region) {
    Dc* dc = FindDc(id);
    if (!dc) return ERROR;
    if (region == 0) {
        dc->state.clip.reset();
        return SIMPLEREGION;
    }
    auto* r = Find<Region>(region);
    if (!r) return ERROR;
    // Stored as a copy, so later changes to the region object don't affect the clip. Its
    // coordinates are taken as device pixels, with no mapping.
    dc->state.clip = *r;
    return r->Kind();
}

int IntersectClipRect(HDC id, int left, int top, int right, int bottom) {
    Dc* dc = FindDc(id);
    if (!dc) return ERROR;
    // The clip is held in device coordinates, so the corners are mapped now and a later change of
    // mapping doesn't move it.
    const Point a = ToDevice(*dc, {left, top});
    const Point b = ToDevice(*dc, {right, bottom});
    Region rect(Rect{a.x, a.y, b.x, b.y});
    if (dc->state.clip) {
        dc->state.clip->Intersect(rect);
    } else {
        dc->state.clip = rect;
    }
    return dc->state.clip->Kind();
}

// The box is in device coordinates. Without a clip it is the DC's whole device area.
int GetClipBox(HDC id, Rect* box) {
    Dc* dc = FindDc(id);
    if (!dc || !box) return ERROR;
    if (!dc->state.clip) {
        *box = {0, 0, dc->device.widthPixels, dc->device.heightPixels};
        return SIMPLEREGION;
    }
    *box = dc->state.clip->Box();
    return dc->state.clip->Kind();
}

} // namespace vesk::gdi
