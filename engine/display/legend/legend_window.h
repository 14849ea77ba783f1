// A space's legend: a legend net holding a sample object and a text drawing per row, shown by a
// legend space in a child window of the space's window. Both are named by the space's handle in
// decimal (LegendSpaceName) but found through their owner space, never by reading a handle out
// of a name.
#pragma once

#include <string>
#include <vector>

#include "attributes/legends/legend_entries.h"
#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

struct LegendParts {
    Record* space = nullptr;
    Record* net = nullptr;
};

// The legend space and net of the owner space; each null when it does not exist (any more).
LegendParts FindLegendParts(const Record* owner);
void RememberLegendParts(Record* owner, const LegendParts& parts);
// The space whose legend the legend space shows, or null.
Record* GetLegendOwnerSpace(const Record* legendSpace);
// Whether the net is the legend net of a space.
bool IsLegendNet(const Record* net);
// Every legend forgotten (the engine closes); the highlighted row too.
void ForgetLegendWindows();

// The row last highlighted by a press in a legend window is forgotten (the legend net is
// cleared).
void ForgetHighlightedRow();

// The event procedure of every legend space.
inline constexpr int kLegendEventMask = 3862;
int HandleLegendWindowEvent(FEventBlock* block, void* datum);

// Row layout, in legend space units (pixels).
inline constexpr double kRowPitch = 24.0;
inline constexpr double kFirstRowBelowTop = 22.0;
inline constexpr double kRowNumber = 999;

// The legend window of a legend h high whose rows end at the right edge: its client size (at
// most 100 high and 160 wide) and the part of the legend space it shows (xmin, xmax, ymin,
// ymax), the top of the legend first.
struct LegendWindowLayout {
    int height = 0;
    int width = 0;
    double area[4] = {};
};
LegendWindowLayout LayOutLegendWindow(double h, double right);

// Draws the entry's row at (x, y) in the current net (the legend net) and its children's below;
// each row drawing is added to rows. The y of the next row.
double BuildLegendRow(const LegendEntry& entry, double x, double y, Record* legendSpace,
                      bool showCounts, std::vector<void*>& rows);

} // namespace vesk
