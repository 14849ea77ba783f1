// Creation, destruction, procedures and window longs.
#include "platform/win/window.h"

#include <algorithm>
#include <utility>

#include "platform/win/host.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "state.h"

namespace vesk::win {

using detail::Find;
using detail::S;

namespace {

// Ids stop short of the z-order pseudo handles.
constexpr Hwnd kLastId = 0xFFFFFF00u;

// The default marker in x also decides y, and the one in w also decides h, overwriting what the
// caller passed there. On a 1024 x 768 screen a top-level window gets 768 x 576; a child gets an
// empty size.
void ResolveDefaults(int& x, int& y, int& w, int& h, bool child) {
    const ScreenMetrics& m = GetScreenMetrics();
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : 26;
        y = child ? 0 : 26;
    }
    if (w == CW_USEDEFAULT) {
        w = child ? 0 : m.widthPx * 3 / 4;
        h = child ? 0 : m.heightPx * 3 / 4;
    }
}

} // namespace

// The checks come before any change, so a refused call uses up no id. The window enters the table
// before the first message, because its procedure may look it up by handle. Since handlers may
// also destroy the window, the later steps find it again by id instead of keeping a pointer, and
// the result is 0 if it has gone.
Hwnd CreateWindowEx(std::uint32_t exStyle, std::u16string_view className, std::u16string_view title,
                    std::uint32_t style, int x, int y, int w, int h, Hwnd parent,
                    std::intptr_t menuOrId, void* param) {
    detail::ClassEntry* cls = detail::FindClass(className);
    if (!cls) return 0;
    if (parent && !Find(parent)) return 0;
    if ((style & WS_CHILD) && !parent) return 0;
    // Ids count upwards and are not handed out again, so a stale handle does not come to mean a
    // newer window. Creation fails once the range is used up.
    if (S().nextId >= kLastId) return 0;

    ResolveDefaults(x, y, w, h, (style & WS_CHILD) != 0);
    auto win = std::make_unique<detail::Window>();
    const Hwnd id = S().nextId++;
    win->id = id;
    win->className = cls->cls.name;
    win->classStyle = cls->cls.style;
    win->classCursor = cls->cls.cursor;
    win->proc = cls->cls.proc;
    // The window starts hidden whatever the caller asked for; ShowWindow at the end makes it
    // visible. The CreateStruct still carries the requested style.
    win->style = style & ~WS_VISIBLE;
    win->exStyle = exStyle;
    win->parent = parent;
    win->childId = (style & WS_CHILD) ? menuOrId : 0;
    win->title = std::u16string(title);
    // A negative width or height becomes zero, which keeps right and bottom from falling below
    // left and top.
    win->outer = {x, y, x + std::max(w, 0), y + std::max(h, 0)};
    win->normal = win->outer;
    const Rect client = detail::ClientRectOf(*win);
    win->clientW = client.right;
    win->clientH = client.bottom;
    win->fb.deferred = true;
    win->fb.Resize(client.right, client.bottom);
    S().windows.emplace(id, std::move(win));
    ++cls->windows;

    // The views need not end in a null character, which the CreateStruct pointers require. The
    // class name is copied as well because cls points into a vector that may reallocate when a
    // handler registers a class; cls must not be used once messages are sent.
    const std::u16string titleCopy(title);
    const std::u16string classCopy = cls->cls.name;
    CreateStruct cs{
        param, menuOrId, parent, h, w, y, x, style, titleCopy.c_str(), classCopy.c_str(), exStyle};
    const LParam csParam = reinterpret_cast<LParam>(&cs);
    // WM_CREATE is sent only if WM_NCCREATE returned nonzero. Either refusal goes through the
    // normal teardown, so the procedure gets WM_DESTROY and WM_NCDESTROY even when it saw no
    // WM_CREATE. If a handler has already destroyed the window, the call finds nothing to do.
    if (SendMessage(id, WM_NCCREATE, 0, csParam) == 0 ||
        SendMessage(id, WM_CREATE, 0, csParam) == -1) {
        DestroyWindow(id);
        return 0;
    }
    if (!Find(id)) return 0;
    SendMessage(id, WM_SIZE, SIZE_RESTORED, MakeLParam(client.right, client.bottom));
    if (detail::Window* wnd = Find(id)) {
        // WM_MOVE reports the client origin, so the frame's left and top insets are added to the
        // outer position.
        const Rect ins = detail::Insets(wnd->style, false);
        SendMessage(id, WM_MOVE, 0, MakeLParam(x + ins.left, y + ins.top));
    }
    if ((style & WS_VISIBLE) && Find(id)) ShowWindow(id, SW_SHOW);
    return Find(id) ? id : 0;
}

bool IsWindow(Hwnd hwnd) {
    return Find(hwnd) != nullptr;
}

// The window stays in the table until WM_NCDESTROY has been handled, so both destroy handlers can
// still use its handle. The destroying flag makes a nested call for the same window return false
// instead of starting a second teardown.
bool DestroyWindow(Hwnd hwnd) {
    detail::Window* w = Find(hwnd);
    if (!w || w->destroying) return false;
    w->destroying = true;
    auto forget = [hwnd] {
        detail::State& s = S();
        detail::KillTimersOf(hwnd);
        if (s.capture == hwnd) s.capture = 0;
        if (s.focus == hwnd) s.focus = 0;
        if (s.active == hwnd) s.active = 0;
        if (s.click.hwnd == hwnd) s.click.armed = false;
    };
    forget();
    SendMessage(hwnd, WM_DESTROY, 0, 0);

    // Child ids are collected first because destroying a child erases it from the map being
    // walked. Collecting after WM_DESTROY takes in children that its handler created. A child that
    // disappears in the meantime makes its DestroyWindow call return false, which is harmless
    // here.
    std::vector<Hwnd> children;
    for (const auto& [id, child] : S().windows)
        if (child->parent == hwnd) children.push_back(id);
    for (Hwnd child : children)
        DestroyWindow(child);

    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    forget(); // the handlers may have set timers or capture again
    if (HostSink* sink = S().sink) sink->WindowDestroyed(hwnd);
    w = Find(hwnd);
    // UnregisterClass refuses while this count is above zero, so it has to match the increment in
    // CreateWindowEx.
    if (detail::ClassEntry* cls = detail::FindClass(w->className)) --cls->windows;
    // A picture kept in the window's pixels keeps them.
    w->fb.EndLoan(false);
    S().windows.erase(hwnd);
    return true;
}

WndProc GetWindowProc(Hwnd hwnd) {
    const detail::Window* w = Find(hwnd);
    return w ? w->proc : nullptr;
}

// Returns the replaced procedure, which a subclassing procedure can pass to CallWindowProc. A null
// procedure is refused and the current one stays.
WndProc SetWindowProc(Hwnd hwnd, WndProc proc) {
    detail::Window* w = Find(hwnd);
    if (!w || !proc) return nullptr;
    return std::exchange(w->proc, proc);
}

LResult CallWindowProc(WndProc proc, Hwnd hwnd, std::uint32_t msg, WParam w, LParam l) {
    return proc ? proc(hwnd, msg, w, l) : 0;
}

std::intptr_t GetWindowLongPtr(Hwnd hwnd, int index) {
    const detail::Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<std::intptr_t>(w->proc);
    case GWL_HWNDPARENT:
        return static_cast<std::intptr_t>(w->parent);
    case GWL_ID:
        return w->childId;
    case GWL_STYLE:
        return static_cast<std::intptr_t>(w->style);
    case GWL_EXSTYLE:
        return static_cast<std::intptr_t>(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    default:
        return 0;
    }
}

// Returns the previous value. Zero also stands for an unknown window or index, so a former value
// of 0 looks the same as a failure.
std::intptr_t SetWindowLongPtr(Hwnd hwnd, int index, std::intptr_t value) {
    detail::Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC: {
        auto proc = reinterpret_cast<WndProc>(value);
        return proc ? reinterpret_cast<std::intptr_t>(SetWindowProc(hwnd, proc)) : 0;
    }
    case GWL_ID:
        return std::exchange(w->childId, value);
    case GWL_USERDATA:
        return std::exchange(w->userData, value);
    case GWL_EXSTYLE:
        return static_cast<std::intptr_t>(
            std::exchange(w->exStyle, static_cast<std::uint32_t>(value)));
    case GWL_STYLE: {
        // Visibility changes only through ShowWindow.
        const std::uint32_t old = w->style;
        w->style = (static_cast<std::uint32_t>(value) & ~WS_VISIBLE) | (old & WS_VISIBLE);
        // The outer rectangle is unchanged, but a new style can change the frame insets and with
        // them the client size. This can send messages whose handlers destroy the window, so w is
        // not touched afterwards and the result comes from the saved copy.
        detail::AfterGeometryChange(hwnd, w->outer, SIZE_RESTORED, true);
        return static_cast<std::intptr_t>(old);
    }
    default:
        return 0;
    }
}

LResult DefWindowProc(Hwnd hwnd, std::uint32_t msg, WParam wParam, LParam lParam) {
    detail::Window* w = Find(hwnd);
    if (!w) return 0;
    switch (msg) {
    // A nonzero result is what lets CreateWindowEx continue.
    case WM_NCCREATE:
        return 1;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT:
        w->title = lParam ? std::u16string(reinterpret_cast<const char16_t*>(lParam)) : u"";
        if (HostSink* sink = S().sink) sink->WindowChanged(hwnd);
        return 1;
    case WM_GETTEXTLENGTH:
        return static_cast<LResult>(w->title.size());
    case WM_PAINT: {
        PaintStruct ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, ps);
        return 0;
    }
    case WM_SETCURSOR: {
        // The parent has the first say, then the class cursor applies.
        if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return 1;
        // The parent's handler may have destroyed this window, so the earlier pointer cannot be
        // reused.
        w = Find(hwnd);
        if (w && LoWord(static_cast<std::uintptr_t>(lParam)) == HTCLIENT && w->classCursor) {
            SetCursor(w->classCursor);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

Hwnd GetParent(Hwnd hwnd) {
    const detail::Window* w = Find(hwnd);
    return w ? w->parent : 0;
}

// Only the link changes. The numbers in outer stay as they are and from now on count from the new
// parent's client area. A result of 0 means either failure or that there was no parent before.
Hwnd SetParent(Hwnd hwnd, Hwnd parent) {
    detail::Window* w = Find(hwnd);
    if (!w || (parent && !Find(parent))) return 0;
    if (parent == hwnd || detail::IsDescendant(hwnd, parent)) return 0; // no cycles
    const Hwnd old = w->parent;
    w->parent = parent;
    return old;
}

bool IsChild(Hwnd parent, Hwnd hwnd) {
    return Find(parent) && detail::IsDescendant(parent, hwnd);
}

} // namespace vesk::win
