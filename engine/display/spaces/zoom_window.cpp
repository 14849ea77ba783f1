// The magnifier: a child window over a space's window showing a tenth of its view at twice
// the size, panned by dragging with the right button.
#include <algorithm>
#include <cmath>
#include <string>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "display/spaces/projection.h"
#include "display/spaces/spaces.h"
#include "graph/graphic_status_chain.h"
#include "platform/text/format.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "store/call_frame.h"
#include "store/engine_window.h"
#include "store/event_dispatch.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Makes a small child window that shows the middle of a space enlarged, and lets the user drag its
// view. FCreateZoomWindow works out the part to show, creates an internal space and a window for
// it, ties them together, shares the source's nets and displays them. It then registers
// ZoomWindowProcedure, which handles the mouse and focus events of the new space. The procedure
// keeps the drag in g_drag between events, so there is one drag at a time for all magnifiers.
constexpr int kMagnifierBackground = 255;
constexpr int kMagnifierMask = F_EVENT_CLOSE_REQUESTED | F_EVENT_MOVED_OR_SIZED |
                               F_EVENT_FOCUS_LOST | F_EVENT_BUTTON_PRESSED |
                               F_EVENT_BUTTON_RELEASED | F_EVENT_MOUSE_MOVED;
constexpr int kRightButton = 3;
constexpr int kRightButtonHeld = 64;
constexpr int kPanCursor = 14;
constexpr int kStandardZoom = 2056;

// Journal, argument checking and events are off while the magnifier is made, and come back
// however it ends.
class QuietEngine {
  public:
    // The old settings are saved by the initialisers before the body clears them. The destructor
    // puts them back on each way out of the scope, early returns included; a copy would restore
    // them twice, so copying is deleted.
    QuietEngine()
        : journal_(GetJournalRecording()), checking_(GetArgumentChecking()),
          events_(GetEventMask()) {
        SetJournalRecording(0);
        SetArgumentChecking(0);
        SetEventMask(0);
    }
    ~QuietEngine() {
        SetJournalRecording(journal_);
        SetArgumentChecking(checking_);
        SetEventMask(events_);
    }
    QuietEngine(const QuietEngine&) = delete;
    QuietEngine& operator=(const QuietEngine&) = delete;

  private:
    int journal_, checking_, events_;
};

// The drag under way. The pixel position and world window are those of the last step, not of the
// button press, and are moved on with each pan.
struct Drag {
    bool active = false;
    int pixelX = 0, pixelY = 0;
    void* space = nullptr;
    int window = 0;
    SpaceRect world{};
};
Drag g_drag;

double SpaceValue(void* space, int code) {
    FEventParameter v{};
    FGetSpaceAttribute(space, code, &v);
    return v.real;
}

} // namespace
} // namespace vesk

using namespace vesk;

// A right press starts the drag, moves with that button held pan the view, and a release, a lost
// focus or a close request ends it. The return value is 0 on all paths.
extern "C" VESK_API int ZoomWindowProcedure(FEventBlock* block, void* /*datum*/) {
    if (block == nullptr) return 0;
    const bool rightHeld = (block->state & kRightButtonHeld) != 0;
    // Moves without the right button held are dropped before the cursor is touched, so simply
    // passing over the magnifier keeps the normal cursor. The test is on one bit, so a state of 65
    // still counts as held.
    if (block->kind == F_EVENT_MOUSE_MOVED && (block->space == nullptr || !rightHeld)) return 0;
    if (block->kind == F_EVENT_BUTTON_PRESSED && block->button != kRightButton) return 0;
    win::SetCursor(win::LoadCursor(kPanCursor));
    switch (block->kind) {
    case F_EVENT_BUTTON_PRESSED:
        // world has to be filled in SpaceRect order, both x bounds and then both y bounds, because
        // the pan shifts the first two by dx and the last two by dy.
        g_drag = {true,
                  block->pixelX,
                  block->pixelY,
                  block->space,
                  block->window,
                  {SpaceValue(block->space, 1201), SpaceValue(block->space, 1200),
                   SpaceValue(block->space, 1203), SpaceValue(block->space, 1202)}};
        return 0;
    case F_EVENT_CLOSE_REQUESTED:
    case F_EVENT_FOCUS_LOST:
        // Closing or leaving another window does not disturb a drag that belongs to this one.
        if (block->window == g_drag.window) {
            g_drag.active = false;
            win::SetCursor(win::LoadCursor(win::IDC_ARROW));
        }
        return 0;
    case F_EVENT_BUTTON_RELEASED:
        g_drag.active = false;
        if (block->button == kRightButton) win::SetCursor(win::LoadCursor(win::IDC_ARROW));
        return 0;
    case F_EVENT_MOUSE_MOVED: {
        // The space may have been deleted since the button went down, so its handle is tested
        // again before it is used as a record.
        if (!g_drag.active || !IsRecordOfType(T_ESPACE, g_drag.space)) return 0;
        if (block->pixelX == g_drag.pixelX && block->pixelY == g_drag.pixelY) return 0;
        const Record* record = SpaceWindowRecord(static_cast<Record*>(g_drag.space));
        if (!HasProjection(record)) return 0;
        const double a = RecGetDouble(record, A_NUMFEN_A);
        const double c = RecGetDouble(record, A_NUMFEN_C);
        // y runs down on the screen and up in the world: its own scale, -C.
        const double dx = (block->pixelX - g_drag.pixelX) / a;
        // A and -C are pixels per world unit. With A = 4, 8 pixels to the right give dx = 2 and
        // the window moves 2 to the left, so the picture follows the mouse. With C = -4, 10 pixels
        // down give dy = -2.5 and the window moves up by 2.5.
        const double dy = (g_drag.pixelY - block->pixelY) / -c;
        SpaceRect& w = g_drag.world;
        w = {w[0] - dx, w[1] - dx, w[2] - dy, w[3] - dy};
        FZoomIn(g_drag.space, w[0], w[1], w[2], w[3], FZoomMode, kStandardZoom, 0);
        // The start point moves along with the mouse, as w already holds this step; measuring from
        // the press again would count it twice.
        g_drag.pixelX = block->pixelX;
        g_drag.pixelY = block->pixelY;
        return 0;
    }
    default:
        return 0;
    }
}

extern "C" VESK_API void FCreateZoomWindow(void* handle) {
    RunExport(u"FCreateZoomWindow", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, handle, FERR_NO_SUCH_SPACE)) return;
        if (!IsRecordOfType(T_ESPACE, handle)) return;
        Record* source = static_cast<Record*>(handle);
        const Record* record = SpaceWindowRecord(source);
        const SpaceSlot* slot = SlotOfSpace(source);
        if (record == nullptr || slot == nullptr) return;
        // Made after the caller's handle has been checked, since checking is off from here on. The
        // exported calls below would otherwise be journalled as if the user had made them.
        const QuietEngine quiet;
        const int number = RecGetInt(record, A_NUMFEN_NUM);
        const std::u16string name = text::Format(u"Zoom #%d", number);
        // The name doubles as the mark that a magnifier exists: for window 5 it is "Zoom #5", and
        // a second call finds it and does nothing.
        if (FGetObjectByName(F_SPACE_TYPE, name.c_str()) != nullptr) return;

        const SpaceRect& w = slot->window;
        const double cx = (w[0] + w[1]) / 2;
        const double cy = (w[2] + w[3]) / 2;
        // The part shown is a square, a tenth of the longer side, about the centre. A window of 0
        // to 100 by 0 to 50 gives s = 10 and a box of 45 to 55 by 20 to 30.
        const double s = std::max(0.1 * (w[1] - w[0]), 0.1 * (w[3] - w[2]));
        const SpaceRect box{cx - s / 2, cx + s / 2, cy - s / 2, cy + s / 2};
        // Corners and centre in pixels of the source window, before anything changes.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, pcx = 0, pcy = 0;
        FConvertPointToPixel(source, box[0], box[2], &x0, &y0);
        FConvertPointToPixel(source, box[1], box[3], &x1, &y1);
        FConvertPointToPixel(source, cx, cy, &pcx, &pcy);
        const int wpx = x1 - x0;
        // Pixel y runs against world y, so y1 is normally the smaller and the difference needs its
        // sign removed.
        const int hpx = std::abs(y1 - y0);

        void* magnifier =
            FCreateSpace(box[0], box[1], box[2], box[3], FObjectName, name.c_str(), FObjectNumber,
                         kInternalSpaceNumber, FBackgroundColor, kMagnifierBackground,
                         FSymbolScaling, RecGetDouble(source, A_ESPACE_TAILLEFIG), FLabelScaling,
                         RecGetDouble(source, A_ESPACE_TAILLETEXTE), 0);
        if (magnifier == nullptr) return;
        // The size goes in as height, then width, the order FCreateWindow reads. Twice the box's
        // pixels, started one box size left and above its centre, keeps the child centred: at 8
        // pixels a unit the box of 10 is 80 wide and the child 160.
        const int window = FCreateWindow(0, FTitle, u"", FVeskWindow, pcx - wpx, pcy - hpx, 2 * hpx,
                                         2 * wpx, FParentWindow, GetEngineWindowHandle(number), 0);
        if (window == 0) {
            // Without this the space would keep its name, and later calls would take it for a
            // working magnifier.
            FDeleteSpace(magnifier);
            return;
        }
        FAssociateSpaceWithWindow(magnifier, window);
        // The nets themselves are shared, not copied, so the magnifier shows the same objects as
        // the source. They are attached before FDisplayNet, which is to draw them.
        ForEachMember(R_ESPACE_RESESP, source, [&](Record* a) {
            if (Record* net = RecGetOwner(R_RESEAU_RESESP, a))
                FAssociateNetWithSpace(net, magnifier);
        });
        FDisplayNet(nullptr, magnifier, 0);
        if (IsRecordOfType(T_ESPACE, magnifier))
            RegisterEventProcedure(static_cast<Record*>(magnifier), kMagnifierMask, 1,
                                   &ZoomWindowProcedure, nullptr);
    });
}
