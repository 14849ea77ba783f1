// The printer side of printing: choosing the printer, laying the print area out on pages,
// confirming a split, and the job and page calls around the window device drawing on the
// printer's context.
#pragma once

#include <string>

#include "store/record.h"

namespace vesk {

// A world rectangle: xmin, xmax, ymin, ymax.
struct PrintArea {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// What one sheet covers in world units, and how many sheets across and up.
struct PrintPages {
    double width = 0, height = 0;
    int columns = 1, rows = 1;
};

// Paper scale 0: the area grows to the paper's proportions without cutting anything, on one
// page. Otherwise a sheet covers `scale` world units per centimetre of paper; a side within one
// sheet is centred on it, a longer one grows to whole sheets.
PrintPages LayOutPrintArea(PrintArea& area, double scale, int paperWidthMm, int paperHeightMm);

// Starts a job on the space: the printer (dialog or not), the layout of the area, the split
// confirmed when a dialog is asked for. False, with nothing changed, when cancelled or when no
// printer can be had.
bool BeginPrintJob(Record* space, bool dialog, PrintArea& area, PrintPages& pages);
// One page showing that part of the area, with the title at its top when one is given.
void BeginPrintPage(const std::u16string& title, const PrintArea& page);
void EndPrintPage();
void EndPrintJob(Record* space);

// Draws the sheets' grid on the space's window and backing by inversion: a second call with
// the same grid erases it.
void ShowPageGrid(Record* space, const PrintArea& area, double sheetWidth, double sheetHeight);

} // namespace vesk
