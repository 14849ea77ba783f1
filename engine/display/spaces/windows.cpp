// Engine windows: creating or adopting them, binding spaces to them, and what callers ask of
// them.
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display/spaces/projection.h"
#include "display/spaces/spaces.h"
#include "platform/text/utf.h"
#include "platform/win/window.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/engine_window.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Serves the exported window calls: making and deleting windows, tying spaces to them, answering
// questions about them, converting between pixels and world points, and resizing. The exports run
// their work inside RunExport with a CallFrame, enter it, check their arguments, and where they
// change something journal the call before acting. A window-number record, owned by a space, is
// the link between the two, and the lookups walk those records or the window table. A window has
// to exist before a space can be bound to it, and the space must have been drawn there before its
// coordinates can be converted.
constexpr int kWindowPosition = 1206;
constexpr int kEngineWindowType = 2087;
constexpr int kAdoptedWindowType = 2086;

// Built on the first call and kept for good. rules holds a pointer to accepted and refers to
// extra, so both must be static as well. kWindowPosition is added apart because it is a bare code,
// read in the same four-value form as a window position.
const AttrDecodeRules& WindowRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FTitle, FVeskWindow, FExternalWindow, FWindowProjection,
                         FEffectiveDisplayArea, FBackgroundColor, FParentWindow});
    static constexpr AttrExtraCode extra[] = {{kWindowPosition, AttrForm::WINDOW}};
    static const AttrDecodeRules rules{.accepted = &accepted, .extra = extra};
    return rules;
}

bool InTable(int number) {
    return number >= 0 && number <= kMaxWindowNumber;
}

// Searches from the top down, so with nothing in use the first window gets kMaxWindowNumber and
// the next one less. Number 0 is never tried, which leaves 0 free to mean that the table is full.
int FirstFreeNumber() {
    for (int n = kMaxWindowNumber; n >= 1; --n)
        if (GetEngineWindowHandle(n) == 0) return n;
    return 0;
}

// Window-number records are at most one per space, so there are never more than 99.
template <class Fn> void ForEachWindowRecord(Fn fn) {
    Record* head = RecTypeHead(T_NUMFEN);
    for (Record* r = RecFirstOfType(T_NUMFEN); r != nullptr && r != head;) {
        // The next record is fetched before fn runs, because fn may unbind and so remove r;
        // FDeleteWindow does this. The list is a ring, so the walk ends at its head as well as at
        // null.
        Record* next = RecNextOfType(T_NUMFEN, r);
        fn(r);
        r = next;
    }
}

Record* FindWindowRecord(int number) {
    Record* found = nullptr;
    ForEachWindowRecord([&](Record* r) {
        if (found == nullptr && RecGetInt(r, A_NUMFEN_NUM) == number) found = r;
    });
    return found;
}

Record* SpaceWindowRecordOfNumber(Record* space, int number) {
    // The members of a space form a ring that comes back to the space itself, which is why
    // reaching space ends the search.
    for (Record* r = RecFirstMember(R_ESPACE_NUMFEN, space); r != nullptr && r != space;
         r = RecNextMember(R_ESPACE_NUMFEN, r))
        if (RecGetInt(r, A_NUMFEN_NUM) == number) return r;
    return nullptr;
}

// A space drawn on its window, whose projection the conversions can use: 901 for what is no
// space, 1701 for a space never drawn on a window.
bool CheckDrawnSpace(CallFrame& f, void* space) {
    if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return false;
    // The type is tested before the cast, so a handle that is no space is not read as one even if
    // CheckRecord lets it pass. The result of drawn is joined in again below for the same reason:
    // the caller goes on just with a space that has a projection.
    const bool drawn = IsRecordOfType(T_ESPACE, space) &&
                       HasProjection(SpaceWindowRecord(static_cast<Record*>(space)));
    return f.Check(drawn, FERR_UNKNOWN_WINDOW) && drawn;
}

// A title "X" or "x" followed by decimal digits, and nothing else, names the host window of that
// handle to adopt; any other title (such as "Xylem") is only a title. A number too large for a
// handle names no window (0).
int g_titlesAdoptNoWindow = 0;

// Returns whether the title asks for adoption, not whether the window exists. "X1234" gives handle
// 1234, while "X" alone and "X12a" return false and leave handle unchanged. "X4294967296" returns
// true with handle 0.
bool ReadAdoptionTitle(std::u16string_view title, win::Hwnd& handle) {
    if (g_titlesAdoptNoWindow > 0 || title.size() < 2 || (title[0] != u'X' && title[0] != u'x'))
        return false;
    std::uint64_t value = 0;
    for (char16_t c : title.substr(1)) {
        if (c < u'0' || c > u'9') return false;
        // Digits stop being added once the value is past 32 bits. The largest result, 4294967295 *
        // 10 + 9, still fits in 64 bits, so a long row of digits cannot wrap round to a valid
        // handle, and the rest are still checked.
        if (value <= UINT32_MAX) value = value * 10 + static_cast<unsigned>(c - u'0');
    }
    handle = value <= UINT32_MAX ? static_cast<win::Hwnd>(value) : 0;
    return true;
}

void CopyRect(const AttrEntry& e, double out[4]) {
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = e.values[i].d;
}

} // namespace

// A count, not a flag, so that these objects can be nested: titles name host windows again when
// the last one is destroyed.
TitlesAdoptNoWindow::TitlesAdoptNoWindow() {
    ++g_titlesAdoptNoWindow;
}

TitlesAdoptNoWindow::~TitlesAdoptNoWindow() {
    --g_titlesAdoptNoWindow;
}

} // namespace vesk

using namespace vesk;

// Returns the window's number, or 0 on failure. The attributes are gathered into one request with
// the title deciding between making and adopting, then a number is chosen and the device is asked
// for the window.
extern "C" VESK_API int FCreateWindow(int number, int code, ...) {
    va_list args;
    va_start(args, code);
    // The variable arguments have to be read in this function itself, before the lambda, which
    // cannot call va_start on them.
    const AttrList list = DecodeAttrList(code, args, WindowRules());
    va_end(args);
    return RunExport<int>(u"FCreateWindow", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.Check(InTable(number), FERR_WINDOW_NUMBER)) return 0;
        f.Journal({JournalInt(number)}, &list);
        // The number is tested again after Check, so that a bad one stops here even when argument
        // checking is switched off.
        if (!InTable(number) || !IsEngineOpen()) return 0;
        DeviceWindowRequest r;
        r.title = u"VESK";
        // Attributes apply in the order given, and a later one replaces an earlier one. FTitle and
        // FExternalWindow both set the title, so the last of the two decides whether a host window
        // is adopted.
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) continue;
            switch (e.code) {
            case FTitle:
                r.title = e.values[0].s != nullptr ? e.values[0].s : u"";
                break;
            case FVeskWindow:
            case kWindowPosition:
                // Height before width.
                r.x = e.values[0].i;
                r.y = e.values[1].i;
                r.height = e.values[2].i;
                r.width = e.values[3].i;
                break;
            case FExternalWindow:
                // Reaches the device as a title that names the handle.
                r.title = u"X" + text::FromUtf8(std::to_string(e.values[0].u));
                break;
            case FWindowProjection:
                CopyRect(e, r.box);
                break;
            case FEffectiveDisplayArea:
                CopyRect(e, r.area);
                break;
            case FBackgroundColor:
                r.background = e.values[0].i;
                break;
            case FParentWindow:
                r.parent = e.values[0].u;
                break;
            default:
                break;
            }
        }
        r.adopting = ReadAdoptionTitle(r.title, r.adopt);
        r.number = number != 0 ? number : FirstFreeNumber();
        if (r.number == 0) return 0;
        // An existing window is returned as it is, and the attributes of this call have no effect
        // on it. A free number found for 0 has no handle, so this concerns a number given by the
        // caller.
        if (GetEngineWindowHandle(r.number) != 0) return r.number;
        if (!CreateDeviceWindow(r)) {
            // Only a live host window that is not an engine window already is adopted.
            if (r.adopting) f.Check(false, FERR_UNKNOWN_WINDOW);
            return 0;
        }
        return r.number;
    });
}

extern "C" VESK_API void FDeleteWindow(int number) {
    RunExport(u"FDeleteWindow", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(IsWindowNumber(number), FERR_WINDOW_NUMBER)) return;
        f.Journal({JournalInt(number)});
        if (!IsWindowNumber(number)) return;
        // The records are unbound before the window is destroyed, so that no space is left tied to
        // a number without a window.
        ForEachWindowRecord([&](Record* r) {
            if (RecGetInt(r, A_NUMFEN_NUM) == number) UnbindWindowRecord(r);
        });
        DestroyEngineWindow(number);
    });
}

extern "C" VESK_API void FAssociateSpaceWithWindow(void* space, int number) {
    RunExport(u"FAssociateSpaceWithWindow", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        if (!f.Check(IsWindowNumber(number), FERR_WINDOW_NUMBER)) return;
        Record* s = static_cast<Record*>(space);
        // This check and the next keep the tie one to one: a space has one window and a window one
        // space. Each condition also passes when its argument is of the wrong kind, so the error
        // reported is the one about the tie, not a second one about the argument.
        if (!f.Check(!IsRecordOfType(T_ESPACE, space) || SpaceWindowRecord(s) == nullptr,
                     FERR_SPACE_HAS_WINDOW))
            return;
        if (!f.Check(!IsWindowNumber(number) || FindWindowRecord(number) == nullptr,
                     FERR_WINDOW_ASSOCIATED))
            return;
        f.Journal({JournalObject(space), JournalInt(number)});
        if (!IsRecordOfType(T_ESPACE, space) || !IsWindowNumber(number)) return;
        BindSpaceToWindow(s, number);
    });
}

extern "C" VESK_API void FDissociateSpaceFromWindow(void* space, int number) {
    RunExport(u"FDissociateSpaceFromWindow", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        if (!f.Check(IsWindowNumber(number), FERR_WINDOW_NUMBER)) return;
        f.Journal({JournalObject(space), JournalInt(number)});
        if (!IsRecordOfType(T_ESPACE, space) || !IsWindowNumber(number)) return;
        // A space that is not tied to this number is left alone, without an error.
        if (Record* r = SpaceWindowRecordOfNumber(static_cast<Record*>(space), number))
            UnbindWindowRecord(r);
    });
}

extern "C" VESK_API void* FGetSpaceAssociatedWithWindow(int number) {
    return RunExport<void*>(u"FGetSpaceAssociatedWithWindow", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        if (!f.Check(IsWindowNumber(number), FERR_WINDOW_NUMBER)) return nullptr;
        if (!IsWindowNumber(number)) return nullptr;
        Record* r = FindWindowRecord(number);
        // Null also answers for a valid window that no space is tied to.
        return r != nullptr ? RecGetOwner(R_ESPACE_NUMFEN, r) : nullptr;
    });
}

extern "C" VESK_API int FGetWindowAssociatedWithSpace(void* space) {
    return RunExport<int>(u"FGetWindowAssociatedWithSpace", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return 0;
        if (!IsRecordOfType(T_ESPACE, space)) return 0;
        const Record* r = SpaceWindowRecord(static_cast<Record*>(space));
        return r != nullptr ? RecGetInt(r, A_NUMFEN_NUM) : 0;
    });
}

extern "C" VESK_API uint32_t FGetWindowHandle(int number) {
    return RunExport<uint32_t>(u"FGetWindowHandle", 0, [&](CallFrame& f) -> uint32_t {
        if (!f.Enter()) return 0;
        if (!f.Check(IsWindowNumber(number), FERR_WINDOW_NUMBER)) return 0;
        return IsWindowNumber(number) ? GetEngineWindowHandle(number) : 0;
    });
}

extern "C" VESK_API int FGetWindowType(int number) {
    return RunExport<int>(u"FGetWindowType", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.Check(IsWindowNumber(number), FERR_WINDOW_NUMBER)) return 0;
        const WindowEntry* w = IsWindowNumber(number) ? FindWindowEntry(number) : nullptr;
        // Gives 0 for no window, 2086 for an adopted host window and 2087 for one the engine made.
        if (w == nullptr || w->hwnd == 0) return 0;
        return w->adopted ? kAdoptedWindowType : kEngineWindowType;
    });
}

extern "C" VESK_API int FGetActiveWindow() {
    return RunExport<int>(u"FGetActiveWindow", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        return GetActiveEngineWindow();
    });
}

extern "C" VESK_API void FGetScreenSize(int* width, int* height) {
    RunExport(u"FGetScreenSize", [&](CallFrame& f) {
        if (!f.Enter()) return;
        GetDeviceScreenSize(width, height);
    });
}

// On a refused number or a missing entry, width and height keep what the caller had in them.
// Either pointer may be null.
extern "C" VESK_API void FGetEffectiveDisplayArea(int number, int* width, int* height) {
    RunExport(u"FGetEffectiveDisplayArea", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(IsWindowNumber(number), FERR_WINDOW_NUMBER)) return;
        const WindowEntry* w = IsWindowNumber(number) ? FindWindowEntry(number) : nullptr;
        if (w == nullptr) return;
        // An area given in pixels is made fractions first, as the projection does.
        const SpaceRect e = NormalisedDisplayArea(
            {w->displayArea[0], w->displayArea[1], w->displayArea[2], w->displayArea[3]}, w->width,
            w->height);
        // The area is a fraction of the client size, cut down to whole pixels: from 0.1 to 0.9 of
        // 801 pixels is 640.8, which gives 640.
        if (width != nullptr) *width = static_cast<int>(std::trunc((e[1] - e[0]) * w->width));
        if (height != nullptr) *height = static_cast<int>(std::trunc((e[3] - e[2]) * w->height));
    });
}

extern "C" VESK_API void FConvertPixelToPoint(void* space, int pixelX, int pixelY, double* x,
                                              double* y) {
    RunExport(u"FConvertPixelToPoint", [&](CallFrame& f) {
        // The results are set to 0 before anything can fail, so a caller that ignores errors does
        // not read unset values.
        if (x != nullptr) *x = 0;
        if (y != nullptr) *y = 0;
        if (!f.Enter()) return;
        if (!CheckDrawnSpace(f, space)) return;
        double p[2] = {static_cast<double>(pixelX), static_cast<double>(pixelY)};
        if (!ConvertSpaceCoordinates(static_cast<Record*>(space), p, kPixelToPoint)) return;
        if (x != nullptr) *x = p[0];
        if (y != nullptr) *y = p[1];
    });
}

extern "C" VESK_API void FConvertPointToPixel(void* space, double x, double y, int* pixelX,
                                              int* pixelY) {
    RunExport(u"FConvertPointToPixel", [&](CallFrame& f) {
        if (pixelX != nullptr) *pixelX = 0;
        if (pixelY != nullptr) *pixelY = 0;
        if (!f.Enter()) return;
        // Finite input is asked for first, because turning a NaN or an infinity into an int below
        // would be undefined.
        if (!f.CheckFinite({x, y})) return;
        if (!CheckDrawnSpace(f, space)) return;
        double p[2] = {x, y};
        if (!ConvertSpaceCoordinates(static_cast<Record*>(space), p, kPointToPixel)) return;
        // The cast cuts towards zero: 10.9 becomes 10 and -0.5 becomes 0.
        if (pixelX != nullptr) *pixelX = static_cast<int>(p[0]);
        if (pixelY != nullptr) *pixelY = static_cast<int>(p[1]);
    });
}

extern "C" VESK_API void FResizeSpace(void* space, int code, ...) {
    constexpr int kResizeMode = 1124;
    constexpr int kResizeWithoutMode = 1125;
    va_list args;
    va_start(args, code);
    int mode = 0;
    bool known = true;
    // The list ends with 0, and 1124 takes one int after it while 1125 takes none, as in 1124,
    // mode, 0. The reading is done before RunExport, so a bad list is remembered in known and
    // reported inside.
    for (int c = code; c != 0; c = va_arg(args, int)) {
        if (c == kResizeMode) {
            mode = va_arg(args, int);
            // A bad mode does not stop the loop, since its value has been read and the next code
            // is still in its place.
            if (!IsResizeMode(mode)) known = false;
        } else if (c != kResizeWithoutMode) {
            // What follows an unknown code cannot be read.
            known = false;
            break;
        }
    }
    va_end(args);
    RunExport(u"FResizeSpace", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!CheckDrawnSpace(f, space)) return;
        if (!f.Check(known, FERR_USER_COORDINATES_CHANGE) || !known) return;
        // The request is rebuilt as a list of one accepted entry, the form ResizeDeviceWindow
        // takes: the mode's code with one int, or the other code with a count of 0.
        AttrList list;
        AttrEntry& e = list.entries.emplace_back();
        e.accepted = true;
        e.code = mode != 0 ? kResizeMode : kResizeWithoutMode;
        e.count = mode != 0 ? 1 : 0;
        e.values[0].type = AttrValueType::Int;
        e.values[0].i = mode;
        ResizeDeviceWindow(static_cast<Record*>(space), list);
    });
}
