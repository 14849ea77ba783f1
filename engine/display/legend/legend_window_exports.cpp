// Showing, hiding and asking after a space's legend window.
#include <algorithm>
#include <vector>

#include "attributes/legends/legend_entries.h"
#include "display/devices/metafile_export.h"
#include "display/legend/legend_window.h"
#include "display/spaces/spaces.h"
#include "graph/geometry.h"
#include "graph/query/bounding_box.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kLegendTitle = 1241;
constexpr int kRedraw = 1; // FDisplayMode: cleared and drawn whole
constexpr int kWhite = 255;
constexpr double kNoRowWidth = 100.0;
constexpr int kMaxWindowHeight = 100;
constexpr int kMaxWindowWidth = 160;

// The legend is built through the exports with the journal and events off and checking on; the
// caller's settings and current net come back however the build ends.
class LegendBuildScope {
  public:
    // The settings are saved in the initializer list, before the body changes them. The scope has
    // to be created ahead of the first export call of a build.
    LegendBuildScope()
        : journal_(GetJournalRecording()), checking_(GetArgumentChecking()),
          events_(GetEventMask()), net_(GetCurrentNet()) {
        SetJournalRecording(0);
        SetEventMask(0);
        SetArgumentChecking(1);
    }
    ~LegendBuildScope() {
        // The build may have removed the net that was current, so it is set again only if it is
        // still a net, or if there was none.
        if (net_ == nullptr || IsRecordOfType(T_RESEAU, net_)) SetCurrentNet(net_);
        SetEventMask(events_);
        SetArgumentChecking(checking_);
        SetJournalRecording(journal_);
    }
    LegendBuildScope(const LegendBuildScope&) = delete;
    LegendBuildScope& operator=(const LegendBuildScope&) = delete;

  private:
    int journal_, checking_, events_;
    Record* net_;
};

double SpaceDouble(Record* space, int code) {
    FEventParameter v{};
    FGetSpaceAttribute(space, code, &v);
    return v.real;
}

// The right edge of the rows: the largest x of their drawings plus 3.
double RightEdge(Record* space, const std::vector<void*>& rows) {
    // An empty legend has nothing to measure and gets the default width; so does one whose box
    // cannot be found.
    if (rows.empty()) return kNoRowWidth;
    FObjectList* list = FCreateList();
    for (void* row : rows)
        FInsertObjectInList(row, list, 0);
    Box box;
    const bool found = GetObjectsBoundingBox(space, list, box);
    // The list serves only this measurement and is freed whether or not a box was found.
    FDeleteList(list);
    return found ? box.xmax + 3.0 : kNoRowWidth;
}

// Backgrounds come after all the rows are built, because they share one right edge that depends on
// the widest row. Each is 22 high, 11 to either side of the row's y, which leaves 2 units free
// within the pitch of 24.
void AddRowBackgrounds(const std::vector<void*>& rows, double right) {
    for (void* row : rows) {
        FEventParameter v{};
        FGetObjectAttribute(row, 1169, &v);
        const double y = v.real;
        FAddDrawingItem(row, 1, FFillStyle, 1, FFillColor, kWhite, FRectangle, 4.0, y - 11.0, right,
                        y + 11.0, 0);
    }
}

void OpenLegendWindow(Record* legendSpace, int ownerWindow, double h, double right) {
    const LegendWindowLayout l = LayOutLegendWindow(h, right);
    // A window is not resized: the old one is deleted and another is created with the size of the
    // new layout.
    if (const int old = FGetWindowAssociatedWithSpace(legendSpace); old != 0) {
        FDeleteWindow(old);
        FSetSpaceAttribute(legendSpace, FYmax, h, 0);
    }
    FSetSpaceAttribute(legendSpace, FXmax, right, 0);
    FEventParameter title{};
    // The title is the default kept under kLegendTitle, or "Legend" when that does not give a
    // string.
    FGetVeskDefault(kLegendTitle, &title);
    const int window = FCreateWindow(
        0, FTitle, title.kind == F_EVENT_STRING && title.text != nullptr ? title.text : u"Legend",
        FVeskWindow, 0, 0, l.height, l.width, FBackgroundColor, kWhite, FEffectiveDisplayArea,
        l.area[0], l.area[1], l.area[2], l.area[3], FParentWindow, FGetWindowHandle(ownerWindow),
        0);
    // The space is tied to the window only if one was created.
    if (window != 0) FAssociateSpaceWithWindow(legendSpace, window);
    FAddEventProcedure(legendSpace, kLegendEventMask, 1, &HandleLegendWindowEvent, nullptr);
}

void DisplayLegend(Record* owner, int ownerWindow, bool showCounts) {
    const LegendBuildScope scope;
    // This order is also the order on screen: node groups on top, then links, then drawings.
    const LegendEntries lists[] = {CollectLegendEntries(owner, T_NOEUD),
                                   CollectLegendEntries(owner, T_ARC),
                                   CollectLegendEntries(owner, T_HABILLAGE)};
    int n = 0;
    for (const LegendEntries& list : lists)
        n += CountLegendEntries(list);
    // Three entries give h = 24 * 3 + 10 = 82. The rows then sit at y = 60, 36 and 12, and the
    // lowest background reaches down to y = 1.
    const double h = kRowPitch * n + 10.0;

    const std::u16string name = LegendSpaceName(owner);
    LegendParts parts = FindLegendParts(owner);
    if (parts.net != nullptr) {
        // Clearing the net deletes its rows, so the pointer to the highlighted one is dropped
        // first.
        ForgetHighlightedRow();
        FClearNet(parts.net);
    } else {
        parts.net = static_cast<Record*>(FCreateNet(FObjectName, name.c_str(), 0));
    }
    bool newWindow = false;
    if (parts.space == nullptr) {
        // The width is provisional, since the rows are not built yet; OpenLegendWindow sets the
        // real right edge once it has been measured.
        parts.space = static_cast<Record*>(FCreateSpace(0.0, h, 0.0, h, FObjectName, name.c_str(),
                                                        FObjectNumber, kInternalSpaceNumber,
                                                        FBackgroundColor, kWhite, 0));
        if (parts.space != nullptr && parts.net != nullptr)
            FAssociateNetWithSpace(parts.net, parts.space);
        newWindow = true;
    } else {
        // An existing window is kept only while the height is unchanged; otherwise it is replaced
        // after the rows are built.
        newWindow =
            SpaceDouble(parts.space, FYmax) != h || FGetWindowAssociatedWithSpace(parts.space) == 0;
    }
    // The parts are recorded before the null test, so that a net or space made by a half failed
    // build is found and used again by the next one.
    RememberLegendParts(owner, parts);
    if (parts.net == nullptr || parts.space == nullptr) return;
    // BuildLegendRow creates its objects in the current net, so this must come before the first
    // row. The scope puts the caller's net back.
    FSetCurrentNet(parts.net);

    std::vector<void*> rows;
    double y = h - kFirstRowBelowTop;
    for (const LegendEntries& list : lists)
        for (const LegendEntry& e : list)
            y = BuildLegendRow(e, 0.0, y, parts.space, showCounts, rows);
    const double right = RightEdge(parts.space, rows);
    AddRowBackgrounds(rows, right);
    if (newWindow) OpenLegendWindow(parts.space, ownerWindow, h, right);
    FDisplayNet(nullptr, parts.space, FDisplayMode, kRedraw, 0);
}

void HideLegend(Record* owner) {
    const LegendBuildScope scope;
    LegendParts parts = FindLegendParts(owner);
    if (parts.space == nullptr) return;
    // The window has to be looked up while its space still exists, since the space is the only way
    // to it here.
    const int window = FGetWindowAssociatedWithSpace(parts.space);
    FDeleteSpace(parts.space);
    if (window != 0) FDeleteWindow(window);
    // Only the space is forgotten. The net stays on record, and the next DisplayLegend clears and
    // refills it.
    parts.space = nullptr;
    RememberLegendParts(owner, parts);
}

bool CheckSpace(CallFrame& f, void* space) {
    // The type is tested once more after CheckRecord, so the callers can cast the handle whatever
    // CheckRecord lets through.
    return f.Enter() && f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE) &&
           IsRecordOfType(T_ESPACE, space);
}

} // namespace

LegendWindowLayout LayOutLegendWindow(double h, double right) {
    LegendWindowLayout l;
    // One entry gives h = 34 and a window 34 high; four give h = 106, which is cut to 100.
    l.height = static_cast<int>(std::min(h, static_cast<double>(kMaxWindowHeight)));
    // The right edge is rounded down to a whole pixel before the limit applies, so 103.7 gives
    // 103.
    l.width = std::min(static_cast<int>(right), kMaxWindowWidth);
    l.area[0] = 0.0;
    l.area[1] = right;
    l.area[2] = l.height - h;
    l.area[3] = l.height;
    return l;
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FDisplayLegend(void* space, int showCounts) {
    RunExport(u"FDisplayLegend", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        // The call is journalled between the two tests that CheckSpace makes in one go, which is
        // why that helper is not used here.
        f.Journal({JournalObject(space), JournalInt(showCounts)});
        if (!IsRecordOfType(T_ESPACE, space)) return;
        Record* owner = static_cast<Record*>(space);
        const int window = FGetWindowAssociatedWithSpace(space);
        // The legend window is a child of the owner's window, so without one there is nothing to
        // attach it to.
        if (window == 0) return;
        DisplayLegend(owner, window, showCounts != 0);
        // By now the build scope has ended, so this redraw runs under the caller's own settings
        // and current net.
        FRedrawSpace(space);
    });
}

extern "C" VESK_API void FHideLegend(void* space) {
    RunExport(u"FHideLegend", [&](CallFrame& f) {
        if (!CheckSpace(f, space)) return;
        if (FGetWindowAssociatedWithSpace(space) == 0) return;
        HideLegend(static_cast<Record*>(space));
    });
}

extern "C" VESK_API int FIsLegendVisible(void* space) {
    return RunExport<int>(u"FIsLegendVisible", 0, [&](CallFrame& f) -> int {
        if (!CheckSpace(f, space)) return 0;
        if (FGetWindowAssociatedWithSpace(space) == 0) return 0;
        const LegendParts parts = FindLegendParts(static_cast<Record*>(space));
        // A legend space alone does not count as visible; it must have a window too.
        return parts.space != nullptr && FGetWindowAssociatedWithSpace(parts.space) != 0 ? 1 : 0;
    });
}
