// The 28 built-in tools: event procedures installed on spaces by FSetDefaultEventProcedure,
// each named by one bit of a tool mask, and the engine-wide words they share.
#pragma once

#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

// Tool bits.
inline constexpr int kSelectByClickBit = 0x1;
inline constexpr int kSelectByClickOrZoneBit = 0x2;
inline constexpr int kTrackZoneBit = 0x4;
inline constexpr int kMoveSelectionBit = 0x8;
inline constexpr int kEditLinkPointsBit = 0x10;
inline constexpr int kResizeObjectBit = 0x20;
inline constexpr int kDragSelectionBit = 0x40;
inline constexpr int kCreateNodeBit = 0x80;
inline constexpr int kDrawLinkBit = 0x100;
inline constexpr int kDrawStraightLinkBit = 0x200;
inline constexpr int kCreateFlagBit = 0x400;
inline constexpr int kCreateNodeFlagBit = 0x800;
inline constexpr int kCreateLinkFlagBit = 0x1000;
inline constexpr int kCreateRerouterBit = 0x2000;
inline constexpr int kDrawPolylineBit = 0x4000;
inline constexpr int kDrawPolygonBit = 0x8000;
inline constexpr int kDrawCircleBit = 0x10000;
inline constexpr int kDrawRectangleBit = 0x20000;
inline constexpr int kDrawLineBit = 0x40000;
inline constexpr int kDrawArcBit = 0x80000;
inline constexpr int kDrawPieBit = 0x100000;
inline constexpr int kDrawChordBit = 0x200000;
inline constexpr int kDrawPolymarkerBit = 0x400000;
inline constexpr int kPanViewBit = 0x800000;
inline constexpr int kZoomInBit = 0x1000000;
inline constexpr int kZoomOutBit = 0x2000000;
inline constexpr int kCreateDrawingBit = 0x4000000;
inline constexpr int kMoveLabelBit = 0x8000000;

// The words the tools share (their datum, where the installation table gives one).
// The drag word: the bit of the move, resize, link-point or label tool whose drag really
// started; cleared by every installation, and by the selection tools on every press.
int* ToolDragWord();
// Set to 1 when a tool that uses them is installed; the tool then drops what it kept from an
// earlier installation and clears its word.
int* LinkResetWord();
int* RerouterResetWord();
int* PointListResetWord();

// The tool mask last installed on the space.
int GetSpaceToolMask(const Record* space);

// Selection (bits 0x1, 0x2, 0x4).
int SelectByClickTool(FEventBlock* block, void* datum);
int SelectByClickOrZoneTool(FEventBlock* block, void* datum);
int TrackZoneTool(FEventBlock* block, void* datum);
// Moving, dragging, resizing and label moving (0x8, 0x40, 0x20, 0x8000000).
int MoveSelectionTool(FEventBlock* block, void* datum);
int DragSelectionTool(FEventBlock* block, void* datum);
int ResizeObjectTool(FEventBlock* block, void* datum);
int MoveLabelTool(FEventBlock* block, void* datum);
// Link point editing (0x10).
int EditLinkPointsTool(FEventBlock* block, void* datum);
// Creation (0x80, 0x4000000, 0x400, 0x800, 0x1000, 0x2000).
int CreateNodeTool(FEventBlock* block, void* datum);
int CreateDrawingTool(FEventBlock* block, void* datum);
int CreateFlagTool(FEventBlock* block, void* datum);
int CreateNodeFlagTool(FEventBlock* block, void* datum);
int CreateLinkFlagTool(FEventBlock* block, void* datum);
int CreateRerouterTool(FEventBlock* block, void* datum);
// Links (0x100, 0x200).
int DrawLinkTool(FEventBlock* block, void* datum);
int DrawStraightLinkTool(FEventBlock* block, void* datum);
// Drawing items (0x4000 ... 0x400000).
int DrawPolylineTool(FEventBlock* block, void* datum);
int DrawPolygonTool(FEventBlock* block, void* datum);
int DrawPolymarkerTool(FEventBlock* block, void* datum);
int DrawCircleTool(FEventBlock* block, void* datum);
int DrawRectangleTool(FEventBlock* block, void* datum);
int DrawLineTool(FEventBlock* block, void* datum);
int DrawArcTool(FEventBlock* block, void* datum);
int DrawPieTool(FEventBlock* block, void* datum);
int DrawChordTool(FEventBlock* block, void* datum);
// The view (0x800000, 0x1000000, 0x2000000).
int PanViewTool(FEventBlock* block, void* datum);
int ZoomInTool(FEventBlock* block, void* datum);
int ZoomOutTool(FEventBlock* block, void* datum);

} // namespace vesk
