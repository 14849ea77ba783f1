// Installing the built-in tools on a space, or on every space, from a mask of tool bits.
#include <climits>
#include <cstdint>

#include "display/interaction/window_events.h"
#include "display/tools/tools.h"
#include "graph/graphic_status_chain.h"
#include "store/call_frame.h"
#include "store/engine_window.h"
#include "store/event_dispatch.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/type_list.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Event masks: P press, R release, D double click, M move, KD/KU keys, C close, F focus lost,
// FG focus gained, H hidden.
constexpr int kPR = 0x300;
constexpr int kPRMKuCFH = 0x2B52;
constexpr int kPRMCFH = 0xB52;
constexpr int kPRMKdKuCFH = 0x3B52;
constexpr int kP = 0x100;
constexpr int kPDMCFH = 0xD52;
constexpr int kPCFH = 0x152;
constexpr int kPMCFH = 0x952;
constexpr int kPRMKuCFFgH = 0x2B5A;

enum class Datum { None, Drag, LinkReset, RerouterReset, PointListReset };

struct ToolRow {
    int bit;
    FEventProcedure procedure;
    int mask;
    Datum datum;
};

// In registration order, which is also the order in which the tools see one event.
constexpr ToolRow kTools[] = {
    {kSelectByClickBit, &SelectByClickTool, kPR, Datum::Drag},
    {kSelectByClickOrZoneBit, &SelectByClickOrZoneTool, kPRMKuCFH, Datum::Drag},
    {kTrackZoneBit, &TrackZoneTool, kPRMCFH, Datum::None},
    {kDragSelectionBit, &DragSelectionTool, kPRMCFH, Datum::Drag},
    {kMoveLabelBit, &MoveLabelTool, kPRMCFH, Datum::Drag},
    {kMoveSelectionBit, &MoveSelectionTool, kPRMKdKuCFH, Datum::Drag},
    {kEditLinkPointsBit, &EditLinkPointsTool, kPRMCFH, Datum::Drag},
    {kResizeObjectBit, &ResizeObjectTool, kPRMCFH, Datum::Drag},
    {kCreateNodeBit, &CreateNodeTool, kP, Datum::None},
    {kCreateDrawingBit, &CreateDrawingTool, kP, Datum::None},
    {kDrawLinkBit, &DrawLinkTool, kPDMCFH, Datum::LinkReset},
    {kDrawStraightLinkBit, &DrawStraightLinkTool, kPDMCFH, Datum::LinkReset},
    {kCreateFlagBit, &CreateFlagTool, kP, Datum::None},
    {kCreateNodeFlagBit, &CreateNodeFlagTool, kP, Datum::None},
    {kCreateLinkFlagBit, &CreateLinkFlagTool, kP, Datum::None},
    {kCreateRerouterBit, &CreateRerouterTool, kPCFH, Datum::RerouterReset},
    {kDrawPolylineBit, &DrawPolylineTool, kPDMCFH, Datum::PointListReset},
    {kDrawPolygonBit, &DrawPolygonTool, kPDMCFH, Datum::PointListReset},
    {kDrawPolymarkerBit, &DrawPolymarkerTool, kPDMCFH, Datum::None},
    {kDrawCircleBit, &DrawCircleTool, kPRMCFH, Datum::None},
    {kDrawRectangleBit, &DrawRectangleTool, kPRMCFH, Datum::None},
    {kDrawLineBit, &DrawLineTool, kPRMCFH, Datum::None},
    {kDrawArcBit, &DrawArcTool, kPMCFH, Datum::None},
    {kDrawPieBit, &DrawPieTool, kPMCFH, Datum::None},
    {kDrawChordBit, &DrawChordTool, kPMCFH, Datum::None},
    {kPanViewBit, &PanViewTool, kPRMKuCFFgH, Datum::None},
    {kZoomInBit, &ZoomInTool, kPRMKuCFFgH, Datum::None},
    {kZoomOutBit, &ZoomOutTool, kPRMKuCFFgH, Datum::None},
};

// A zoom or pan tool is installed alone; pan wins over the zooms, zoom-in over zoom-out.
constexpr int kExclusiveBits[] = {kPanViewBit, kZoomInBit, kZoomOutBit};

int g_drag_word = 0;
int g_link_reset_word = 0;
int g_rerouter_reset_word = 0;
int g_point_list_reset_word = 0;

// The datum a row's tool already holds, its reset word left as it is.
void* HeldDatumOf(Datum datum) {
    switch (datum) {
    case Datum::Drag:
        return &g_drag_word;
    case Datum::LinkReset:
        return &g_link_reset_word;
    case Datum::RerouterReset:
        return &g_rerouter_reset_word;
    case Datum::PointListReset:
        return &g_point_list_reset_word;
    case Datum::None:
        break;
    }
    return nullptr;
}

// Makes the datum of a row, setting the reset word it stands for.
void* DatumOf(Datum datum) {
    auto* word = static_cast<int*>(HeldDatumOf(datum));
    if (word != nullptr && datum != Datum::Drag) *word = 1;
    return word;
}

int ReduceMask(int mask) {
    for (int bit : kExclusiveBits)
        if ((mask & bit) != 0) return bit;
    return mask;
}

// The mask is a 32-bit set kept in a pointer-sized field.
int StoredMask(const Record* space) {
    return static_cast<int>(
        reinterpret_cast<std::uintptr_t>(RecGetPointer(space, A_ESPACE_MASQUETRAITDEF)));
}

void StoreMask(Record* space, int mask) {
    RecSetPointer(
        space, A_ESPACE_MASQUETRAITDEF,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(mask))));
}

void StoreMaskOnEverySpace(int mask) {
    Record* head = RecTypeHead(T_ESPACE);
    for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != head;
         s = RecNextOfType(T_ESPACE, s))
        if (RecGetInt(s, A_ESPACE_NUM) != INT_MAX) StoreMask(s, mask);
}

// The old tools never see another event: each window of the space loses the focus for them, so
// that a gesture there ends and takes its band off the screen.
void EndGesturesOn(Record* space) {
    const int installed = StoredMask(space);
    if (installed == 0) return;
    ForEachMember(R_ESPACE_NUMFEN, space, [&](Record* numfen) {
        FEventBlock block{};
        block.kind = F_EVENT_FOCUS_LOST;
        block.window = RecGetInt(numfen, A_NUMFEN_NUM);
        block.windowHandle = GetEngineWindowHandle(block.window);
        block.pixelX = block.pixelY = -1;
        for (std::int32_t& word : block.rectangle)
            word = -1;
        block.pick = EmptyPickResult();
        for (const ToolRow& row : kTools)
            if ((installed & row.bit) != 0) row.procedure(&block, HeldDatumOf(row.datum));
    });
}

void EndGesturesOnEverySpace() {
    Record* head = RecTypeHead(T_ESPACE);
    for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != head;
         s = RecNextOfType(T_ESPACE, s))
        EndGesturesOn(s);
}

} // namespace

int* ToolDragWord() {
    return &g_drag_word;
}
int* LinkResetWord() {
    return &g_link_reset_word;
}
int* RerouterResetWord() {
    return &g_rerouter_reset_word;
}
int* PointListResetWord() {
    return &g_point_list_reset_word;
}

int GetSpaceToolMask(const Record* space) {
    return StoredMask(space);
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FSetDefaultEventProcedure(void* space, int mask) {
    return RunExport<int>(u"FSetDefaultEventProcedure", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return 0;
        f.Journal({JournalObject(space), JournalInt(mask)});
        // A handle that is no space is never read, even with checking off.
        if (space != nullptr && !IsRecordOfType(T_ESPACE, space)) return 0;
        auto* target = static_cast<Record*>(space);
        Record* owner = target != nullptr ? target : GetDefaultSpace();
        if (owner == nullptr) return 0;
        const int reduced = ReduceMask(mask);
        const int previous = StoredMask(owner);

        if (target != nullptr)
            EndGesturesOn(target);
        else
            EndGesturesOnEverySpace();
        SetEngineCursor(0, 0);
        DeleteEventProcedures(target, 0, nullptr, 1);
        g_drag_word = 0;
        for (const ToolRow& row : kTools)
            if ((reduced & row.bit) != 0)
                RegisterEventProcedure(target, row.mask, 0, row.procedure, DatumOf(row.datum));
        if (target != nullptr)
            StoreMask(target, reduced);
        else
            StoreMaskOnEverySpace(reduced);
        return previous;
    });
}
