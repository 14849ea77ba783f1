// WAITING FOR ITS OWNER (the window device); see the header.
#include "display/spaces/window_device_standin.h"

#include <vector>

#include "display/spaces/projection.h"
#include "platform/gdi/dc.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "store/engine_window.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Keeps the engine windows in a fixed table indexed by window number, and their backings in a
// growing table indexed by the SSWIN value of a window record. CreateDeviceWindow and
// DestroyEngineWindow fill and blank the window entries and keep the store's handle in step. A
// backing here holds no pixels, just a rectangle, a colour and a count of fills; released entries
// go on a free list and are handed out again. ResizeDeviceWindow ties both together: it takes the
// new client size, drops the backing, scales the world window and renews the projection.
// ResetDeviceWindows blanks the shared state but destroys no window, so the windows must be gone
// by then.
std::array<DeviceWindow, kMaxEngineWindows> g_windows;
// Entry 0 is never given out: SSWIN 0 means no backing.
std::vector<WindowBacking> g_backings(1);
// Entry numbers whose backing was released, reused last in, first out. An entry listed here has a
// null windowRecord, which is how GetWindowBacking tells it from a live one.
std::vector<int> g_freeBackings;
PlacementTransform g_deviceTransform;

int g_childId = 0;
int g_activeWindow = 0;

bool ClientSize(win::Hwnd hwnd, int* width, int* height) {
    win::Rect r;
    if (!win::GetClientRect(hwnd, &r)) return false;
    *width = r.Width();
    *height = r.Height();
    return true;
}

} // namespace

DeviceWindow* GetDeviceWindow(int number) {
    if (number < 0 || number >= kMaxEngineWindows) return nullptr;
    return &g_windows[static_cast<std::size_t>(number)];
}

// Works on a local DeviceWindow and copies it into the table at the end, so a failure leaves the
// old entry as it was. A number with a live window succeeds at once and keeps its old settings.
bool CreateDeviceWindow(const SpaceRect& projection, const SpaceRect& area, int x, int y, int width,
                        int height, std::u16string_view title, win::Hwnd adopt, int number,
                        int background, win::Hwnd parent) {
    DeviceWindow* entry = GetDeviceWindow(number);
    if (entry == nullptr) return false;
    if (entry->hwnd != 0 && win::IsWindow(entry->hwnd)) return true;
    DeviceWindow w;
    w.projection = projection;
    w.area = area;
    w.background = background;
    if (adopt != 0) {
        win::Point origin;
        // Both questions to the host window come before its procedure is replaced, so a failed
        // adoption leaves that window untouched. The point starts at 0, 0 in client coordinates
        // and comes back as the screen position of the client area.
        if (!win::ClientToScreen(adopt, &origin) || !ClientSize(adopt, &w.width, &w.height))
            return false;
        w.x = origin.x;
        w.y = origin.y;
        w.hwnd = adopt;
        w.adopted = true;
        w.savedProcedure = win::SetWindowProc(adopt, &VeskWindowProc);
    } else {
        std::uint32_t style = win::WS_OVERLAPPEDWINDOW;
        std::intptr_t id = 0;
        if (parent != 0) {
            win::SetWindowLongPtr(parent, win::GWL_STYLE,
                                  win::GetWindowLongPtr(parent, win::GWL_STYLE) |
                                      win::WS_CLIPCHILDREN);
            style = win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS | win::WS_BORDER;
            if (!title.empty()) style |= win::WS_CAPTION | win::WS_SYSMENU | win::WS_THICKFRAME;
            id = ++g_childId;
        }
        win::Rect outer{0, 0, width, height};
        // The style must be final here, since the caption and borders it names decide how much is
        // added around the client area.
        win::AdjustWindowRectEx(&outer, style, false, 0);
        w.hwnd = win::CreateWindowEx(0, u"VeskV6", title, style, x, y, outer.Width(),
                                     outer.Height(), parent, id);
        if (w.hwnd == 0) return false;
        win::ShowWindow(w.hwnd, win::SW_SHOW);
        win::UpdateWindow(w.hwnd);
        // Windows may give another size than the one asked for, so the real client size is read
        // back; later resize ratios are taken against it.
        ClientSize(w.hwnd, &w.width, &w.height);
        w.x = x;
        w.y = y;
    }
    *entry = w;
    SetEngineWindowHandle(number, w.hwnd);
    return true;
}

// Undoes CreateDeviceWindow. The entry is blanked after the window is dealt with, because
// savedProcedure and adopted live in it. If the window has already gone, the entry and the stored
// handle are still cleared.
void DestroyEngineWindow(int number) {
    DeviceWindow* entry = GetDeviceWindow(number);
    if (entry == nullptr) return;
    if (entry->hwnd != 0 && win::IsWindow(entry->hwnd)) {
        if (entry->adopted)
            win::SetWindowProc(entry->hwnd, entry->savedProcedure);
        else
            win::DestroyWindow(entry->hwnd);
    }
    *entry = DeviceWindow{};
    SetEngineWindowHandle(number, 0);
}

void CreateWindowBacking(Record* windowRecord, int color) {
    const DeviceWindow* window = GetDeviceWindow(RecGetInt(windowRecord, A_NUMFEN_NUM));
    if (window == nullptr) return;
    int entry;
    if (!g_freeBackings.empty()) {
        entry = g_freeBackings.back();
        g_freeBackings.pop_back();
    } else {
        entry = static_cast<int>(g_backings.size());
        g_backings.emplace_back();
    }
    // Taken after emplace_back, which may move the vector's storage and leave an earlier reference
    // dangling.
    WindowBacking& b = g_backings[static_cast<std::size_t>(entry)];
    // The fill count starts at 1, as making the backing counts as its first fill.
    b = {
        windowRecord, window->clip[0], window->clip[1], window->clip[2], window->clip[3], color, 1};
    RecSetInt(windowRecord, A_NUMFEN_SSWIN, entry);
}

// The pointer is into the vector, so it must not be kept across a CreateWindowBacking that may
// grow it. Entry 0, entries past the end and released entries give null.
const WindowBacking* GetWindowBacking(int entry) {
    if (entry <= 0 || entry >= static_cast<int>(g_backings.size())) return nullptr;
    const WindowBacking& b = g_backings[static_cast<std::size_t>(entry)];
    return b.windowRecord != nullptr ? &b : nullptr;
}

void ReleaseWindowBacking(Record* windowRecord) {
    const int entry = RecGetInt(windowRecord, A_NUMFEN_SSWIN);
    // Just a live entry goes on the free list, so a second release cannot list the same number
    // twice and hand it to two records. SSWIN goes back to 0 either way.
    if (GetWindowBacking(entry) != nullptr) {
        g_backings[static_cast<std::size_t>(entry)] = WindowBacking{};
        g_freeBackings.push_back(entry);
    }
    RecSetInt(windowRecord, A_NUMFEN_SSWIN, 0);
}

void FillWindowBacking(Record* windowRecord, int color) {
    const int entry = RecGetInt(windowRecord, A_NUMFEN_SSWIN);
    if (GetWindowBacking(entry) == nullptr) return;
    WindowBacking& b = g_backings[static_cast<std::size_t>(entry)];
    b.color = color;
    ++b.fills;
}

void ClearSpaceBackground(Record* space) {
    if (Record* record = SpaceWindowRecord(space))
        FillWindowBacking(record, GetTransformBackground(RecGetInt(space, A_ESPACE_NUMTRANS)));
}

void ReleaseSpaceDisplay(Record* space) {
    Record* record = SpaceWindowRecord(space);
    if (record == nullptr || !HasProjection(record)) return;
    ClearSpaceBackground(space);
    // The window is marked for repainting without erasing its background; the painting itself
    // comes with a later paint message.
    if (const DeviceWindow* w = GetDeviceWindow(RecGetInt(record, A_NUMFEN_NUM));
        w != nullptr && w->hwnd != 0)
        win::InvalidateRect(w->hwnd, nullptr, false);
    ReleaseWindowBacking(record);
}

void RefreshEngineWindow(int number, int /*color*/) {
    const DeviceWindow* w = GetDeviceWindow(number);
    if (w == nullptr || w->hwnd == 0) return;
    win::InvalidateRect(w->hwnd, nullptr, false);
    // UpdateWindow has the invalid area painted now instead of when the message queue is next
    // empty.
    win::UpdateWindow(w->hwnd);
}

int GetWindowBackgroundColor(int number) {
    const DeviceWindow* w = GetDeviceWindow(number);
    return w != nullptr ? w->background : kDefaultBackgroundColor;
}

void GetDeviceScreenSize(int* width, int* height) {
    const gdi::ScreenMetrics m = gdi::GetScreenMetrics();
    if (width != nullptr) *width = m.widthPixels;
    if (height != nullptr) *height = m.heightPixels;
}

int GetActiveEngineWindow() {
    return g_activeWindow;
}

void SetActiveEngineWindow(int number) {
    g_activeWindow = number;
}

void SetDeviceTransform(const PlacementTransform& transform) {
    g_deviceTransform = transform;
}

const PlacementTransform& GetDeviceTransform() {
    return g_deviceTransform;
}

void ResizeDeviceWindow(Record* space, int mode) {
    Record* record = SpaceWindowRecord(space);
    SpaceSlot* slot = SlotOfSpace(space);
    DeviceWindow* w =
        record != nullptr ? GetDeviceWindow(RecGetInt(record, A_NUMFEN_NUM)) : nullptr;
    if (slot == nullptr || w == nullptr || w->hwnd == 0) return;
    int width = 0, height = 0;
    // A minimised window has an empty client area; stopping below 3 pixels keeps the last usable
    // size as the base for the next ratio.
    if (!ClientSize(w->hwnd, &width, &height) || width < 3 || height < 3) return;
    // Ratios of new size to old, so they must be worked out before the stored size is overwritten.
    // Going from 400 to 600 pixels wide gives rx = 1.5; an old size of 0 gives 1.0, which avoids
    // dividing by zero.
    const double rx = w->width > 0 ? static_cast<double>(width) / w->width : 1.0;
    const double ry = w->height > 0 ? static_cast<double>(height) / w->height : 1.0;
    w->width = width;
    w->height = height;
    ReleaseWindowBacking(record);
    if (IsResizeMode(mode)) {
        slot->window = ResizeWorldWindow(slot->window, mode, rx, ry);
        // With ZOOME at 1 the space's stored extent is scaled by the same mode and ratios as the
        // slot's window, so the two stay in proportion.
        if (RecGetInt(space, A_ESPACE_ZOOME) == 1) {
            const SpaceRect extent{
                RecGetDouble(space, A_ESPACE_XMIN), RecGetDouble(space, A_ESPACE_XMAX),
                RecGetDouble(space, A_ESPACE_YMIN), RecGetDouble(space, A_ESPACE_YMAX)};
            const SpaceRect scaled = ResizeWorldWindow(extent, mode, rx, ry);
            RecSetDouble(space, A_ESPACE_XMIN, scaled[0]);
            RecSetDouble(space, A_ESPACE_XMAX, scaled[1]);
            RecSetDouble(space, A_ESPACE_YMIN, scaled[2]);
            RecSetDouble(space, A_ESPACE_YMAX, scaled[3]);
        }
    }
    // The whole space is redrawn by the display cycle; here only the projection is renewed.
    BeginWindowDrawing(space);
}

void ResetDeviceWindows() {
    g_windows.fill(DeviceWindow{});
    // One blank entry is put back, so the next backing gets entry 1 and 0 keeps its meaning of no
    // backing.
    g_backings.assign(1, WindowBacking{});
    g_freeBackings.clear();
    g_deviceTransform = PlacementTransform{};
    g_activeWindow = 0;
}

} // namespace vesk
