/*
 * Runs a print job on the printer's context, from the choice of printer to the end of the
 * document. BeginPrintJob lays the area out on sheets, has a split confirmed when a dialog is in
 * use, starts the document and adds a window numbered 0 to the space. Each page then needs
 * BeginPrintPage, the drawing and EndPrintPage, in that order, and EndPrintJob removes the window
 * and resets the device. The job's context, scale and paper size are shared between these calls
 * through one static state, so only one job can run at a time.
 */
#include "display/devices/printer/print_job.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/devices/device_dispatch.h"
#include "display/devices/printer_settings.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_state.h"
#include "display/devices/window/window_table.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/text.h"
#include "platform/win/ui_services.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kTitleHeight = 50; // tenths of a millimetre
constexpr int kDottedLine = 3;

// The job's printer and its paper in tenths of a millimetre, from BeginPrintJob to EndPrintJob.
struct PrintJobState {
    // Zero means that no job is running, and the page calls then do nothing.
    gdi::HDC dc = 0;
    double scale = 0; // the space's paper scale
    int width = 0, height = 0;
};

PrintJobState& Job() {
    static PrintJobState job;
    return job;
}

// Gives 0 when the space has no window or its window is not in the table; the dialogs then have no
// owner.
win::Hwnd OwnerOf(const Record* space) {
    const Record* numfen =
        space != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, const_cast<Record*>(space)) : nullptr;
    const WindowEntry* w =
        numfen != nullptr ? FindWindowEntry(RecGetInt(numfen, A_NUMFEN_NUM)) : nullptr;
    return w != nullptr ? w->hwnd : 0;
}

// One side of the split: a side within one sheet is centred on it, a longer one rounded up.
int SplitSide(double& lo, double& hi, double sheet) {
    // The sheet must be greater than 0. With a sheet of 10, a side from 0 to 6 becomes -2 to 8 on
    // one sheet, and a side from 0 to 25 needs 3 sheets and becomes 0 to 30, growing only at its
    // upper end.
    if (hi - lo <= sheet) {
        lo = (lo + hi - sheet) / 2;
        hi = lo + sheet;
        return 1;
    }
    const int count = static_cast<int>(std::ceil((hi - lo) / sheet));
    hi = lo + count * sheet;
    return count;
}

// The grid is drawn by inversion, so the second call must get the same area and sheet sizes as the
// first to erase it.
bool ConfirmSplit(Record* space, const PrintArea& area, const PrintPages& pages) {
    ShowPageGrid(space, area, pages.width, pages.height);
    const int answer =
        win::MessageBox(OwnerOf(space), u"Valider ce decoupage ?", u"Impression multi-pages",
                        win::MB_YESNO | win::MB_ICONQUESTION);
    ShowPageGrid(space, area, pages.width, pages.height);
    // Only Yes prints: a question closed unanswered prints nothing.
    return answer == win::IDYES;
}

} // namespace

// The paper height and both sides of the area must be greater than 0, since they are divisors
// here. Print rejects empty areas and BeginPrintJob rejects paper without a size.
PrintPages LayOutPrintArea(PrintArea& r, double scale, int paperWidthMm, int paperHeightMm) {
    PrintPages pages;
    if (scale == 0) {
        const double p = static_cast<double>(paperWidthMm) / paperHeightMm;
        const double a = (r.x1 - r.x0) / (r.y1 - r.y0);
        // The area grows equally on both sides of its short direction. On paper of 200 by 100 mm
        // the proportion is 2: an area of 10 by 10 gains 5 left and right and becomes 20 by 10,
        // while one of 40 by 10 gains 5 below and above and becomes 40 by 20.
        if (p < a) {
            const double grow = (a / p - 1) * (r.y1 - r.y0) / 2;
            r.y0 -= grow, r.y1 += grow;
        } else if (p > a) {
            const double grow = (p / a - 1) * (r.x1 - r.x0) / 2;
            r.x0 -= grow, r.x1 += grow;
        }
        pages.width = r.x1 - r.x0;
        pages.height = r.y1 - r.y0;
        return pages;
    }
    // The factor 0.1 turns millimetres into centimetres: 210 mm at 10 units per centimetre cover
    // 210 units.
    pages.width = paperWidthMm * scale * 0.1;
    pages.height = paperHeightMm * scale * 0.1;
    pages.columns = SplitSide(r.x0, r.x1, pages.width);
    pages.rows = SplitSide(r.y0, r.y1, pages.height);
    return pages;
}

bool BeginPrintJob(Record* space, bool dialog, PrintArea& area, PrintPages& pages) {
    const double scale = RecGetDouble(space, A_ESPACE_ECHELLEPAPIER);
    // The layout changes the area, so each round of the loop starts again from the one that was
    // asked for.
    const PrintArea asked = area;
    JobPrinter printer;
    for (;;) {
        const std::optional<JobPrinter> chosen = ChooseJobPrinter(dialog, OwnerOf(space));
        if (!chosen || chosen->widthMm <= 0 || chosen->heightMm <= 0) return false;
        printer = *chosen;
        area = asked;
        pages = LayOutPrintArea(area, scale, printer.widthMm, printer.heightMm);
        // The layout has already rounded the area to whole sheets, so a side longer than one sheet
        // means several pages. Without a dialog they are printed with no question asked.
        const bool split =
            scale != 0 && (area.x1 - area.x0 > pages.width || area.y1 - area.y0 > pages.height);
        // No asks the print dialog again, where another printer or paper can be chosen.
        if (!split || !dialog || ConfirmSplit(space, area, pages)) break;
    }
    if (scale != 0) {
        pages.columns = SplitSide(area.x0, area.x1, pages.width);
        pages.rows = SplitSide(area.y0, area.y1, pages.height);
    }
    // A document that cannot be started prints nothing and changes nothing.
    gdi::DocInfo doc;
    doc.docName = u"VESK";
    // The choice of printing to a file reaches GDI as this output name.
    if (printer.toFile) doc.output = u"FILE:";
    if (gdi::StartDoc(printer.dc, doc) <= 0) return false;

    // Tenths of a millimetre per screen pixel, for pen widths and dashes on paper.
    const gdi::HDC screen = gdi::GetScreenDC();
    const int sizeX = gdi::GetDeviceCaps(screen, gdi::HORZSIZE);
    const int resX = gdi::GetDeviceCaps(screen, gdi::HORZRES);
    WindowDeviceState& device = WindowDevice();
    // A screen 320 mm wide with 1280 pixels gives 320 * 10 / 1280 = 2.5 tenths of a millimetre per
    // pixel. A width of 0 pixels falls back to 1.
    device.scale = resX > 0 ? sizeX * 10.0 / resX : 1.0;
    device.printerDc = printer.dc;
    Job() = {printer.dc, scale, printer.widthMm * 10, printer.heightMm * 10};

    // BeginPrintPage and EndPrintJob look for this window only at the head of the space's list, so
    // it must stay the first one until the job ends.
    Record* printWindow = RecCreateNUMFEN(space);
    RecSetInt(printWindow, A_NUMFEN_NUM, 0);
    RecSetInt(printWindow, A_NUMFEN_SSWIN, 0);
    // BeginPrintPage takes no space argument and finds it through this setting.
    SetCurrentDrawingSpace(space);
    return true;
}

void BeginPrintPage(const std::u16string& title, const PrintArea& page) {
    PrintJobState& job = Job();
    Record* space = GetCurrentDrawingSpace();
    Record* printWindow = space != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, space) : nullptr;
    if (job.dc == 0 || printWindow == nullptr) return;
    const int w = job.width, h = job.height;
    double dw = w, dh = h;
    // Without a paper scale the drawing may fill the paper, less a strip at the top for a title.
    // With one, the size follows from the scale: 50 units at 10 per centimetre are 5 cm, or 50 *
    // 100 / 10 = 500 tenths of a millimetre.
    if (job.scale == 0) {
        if (!title.empty()) dh -= kTitleHeight;
    } else {
        dw = (page.x1 - page.x0) * 100 / job.scale;
        dh = (page.y1 - page.y0) * 100 / job.scale;
    }
    // The page keeps its proportions: the area shrinks on one side.
    const double ew = page.x1 - page.x0, eh = page.y1 - page.y0;
    // A square area on 2000 by 1000 has ea = 1 and da = 2, so the width drops to 1000 and the
    // scales stay nearly equal in both directions.
    const double ea = ew / eh, da = dw / dh;
    if (ea < da) dw = dw * ea / da;
    if (ea > da) dh = dh * da / ea;
    // One unit less than the size, so that the far edge of the area falls on the last unit inside
    // it.
    const double a = (dw - 1) / ew, c = (dh - 1) / eh;
    // Tenths of a millimetre with y upward from the top of the paper: the page's lower-left
    // corner on the paper's.
    RecSetDouble(printWindow, A_NUMFEN_A, a);
    // These offsets send page.x0 to 0 and page.y0 to -(h - 1), the bottom of the paper. With a
    // title and no paper scale, an area that fills the height ends at dh - h = -50, just below the
    // title strip.
    RecSetDouble(printWindow, A_NUMFEN_B, -a * page.x0);
    RecSetDouble(printWindow, A_NUMFEN_C, c);
    RecSetDouble(printWindow, A_NUMFEN_D, -c * page.y0 - (h - 1));
    PlacementTransform t;
    // The device transform repeats the mapping stored in the print window; the two must be changed
    // together.
    t.tx = -a * page.x0;
    t.ty = -c * page.y0 - (h - 1);
    t.m11 = a;
    t.m22 = c;
    t.mode = 3;
    SetDeviceTransform(t);

    gdi::StartPage(job.dc);
    // In this mode one unit is a tenth of a millimetre and y grows upward, which is what the
    // mapping above assumes. Everything below the paper's top edge therefore has a negative y.
    gdi::SetMapMode(job.dc, gdi::MM_LOMETRIC);
    gdi::SetWindowOrgEx(job.dc, 0, 0, nullptr);
    if (title.empty()) return;
    gdi::LogFont lf;
    lf.height = kTitleHeight;
    lf.weight = gdi::FW_NORMAL;
    lf.outPrecision = gdi::OUT_TT_PRECIS;
    const gdi::HFONT font = gdi::CreateFontIndirect(lf);
    const gdi::HGDIOBJ old = gdi::SelectObject(job.dc, font);
    gdi::SetTextAlign(job.dc, gdi::TA_CENTER | gdi::TA_TOP);
    gdi::SetTextColor(job.dc, gdi::RGB(0, 0, 0));
    gdi::TextOut(job.dc, w / 2, 0, title);
    // The old font goes back first, because a GDI object must not be deleted while it is selected.
    gdi::SelectObject(job.dc, old);
    gdi::DeleteObject(font);
}

void EndPrintPage() {
    const PrintJobState& job = Job();
    if (job.dc == 0) return;
    // A frame round the printable area, drawn inside it.
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_INSIDEFRAME, 2, gdi::RGB(0, 0, 0));
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(job.dc, pen);
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(job.dc, gdi::GetStockObject(gdi::HOLLOW_BRUSH));
    // The height is negative because y grows upward from the top edge.
    gdi::Rectangle(job.dc, 0, 0, job.width, -job.height);
    gdi::SelectObject(job.dc, oldPen);
    gdi::SelectObject(job.dc, oldBrush);
    gdi::DeleteObject(pen);
    gdi::EndPage(job.dc);
}

// The printer's context is not deleted here: the printer settings own it and hand it out again for
// the next job.
void EndPrintJob(Record* space) {
    PrintJobState& job = Job();
    if (job.dc != 0) gdi::EndDoc(job.dc);
    if (space != nullptr)
        if (Record* w = FirstMemberOrNull(R_ESPACE_NUMFEN, space);
            w != nullptr && RecGetInt(w, A_NUMFEN_NUM) == 0)
            RecDeleteNUMFEN(w);
    WindowDeviceState& device = WindowDevice();
    device.printerDc = 0;
    device.scale = 1.0;
    SetCurrentDrawingSpace(nullptr);
    job = PrintJobState{};
}

// Splits a copy of the area with the same function as the layout, so the lines fall where the
// pages will be cut. The loops include the closing edge: 3 columns need 4 vertical lines.
void ShowPageGrid(Record* space, const PrintArea& area, double sheetWidth, double sheetHeight) {
    PrintArea grid = area;
    const int columns = SplitSide(grid.x0, grid.x1, sheetWidth);
    const int rows = SplitSide(grid.y0, grid.y1, sheetHeight);
    for (int r = 0; r <= rows; ++r) {
        const double y = grid.y0 + r * sheetHeight;
        const Point line[2] = {{grid.x0, y}, {grid.x1, y}};
        DrawXorPolyline(space, kDottedLine, line);
    }
    for (int c = 0; c <= columns; ++c) {
        const double x = grid.x0 + c * sheetWidth;
        const Point line[2] = {{x, grid.y0}, {x, grid.y1}};
        DrawXorPolyline(space, kDottedLine, line);
    }
}

} // namespace vesk
