/*
 * Exports a space as a PostScript file. FCreatePostscriptFile decodes its attribute list into a
 * PostscriptPage, LayOutPostscriptPage fits the drawing area to the sheet, and WritePostscriptFile
 * switches the device selector, adds a temporary print window and redraws the space, so that the
 * ordinary drawing calls add their text to one string. That string is written out only at the end.
 * The order matters: the selector is set before the device window is requested, and the print
 * window exists before drawing begins.
 */
#include "display/devices/postscript/postscript_file.h"

#include <cmath>
#include <cstdarg>
#include <string>

#include "display/devices/device_dispatch.h"
#include "display/devices/postscript/postscript_device.h"
#include "display/devices/postscript/postscript_output.h"
#include "display/devices/postscript/postscript_prolog.h"
#include "display/interaction/display_pass.h"
#include "display/interaction/space_redraw.h"
#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Defines two procedures, header for the frame and header1 for the title, then moves the origin to
// the drawing area and runs them. Both are defined even when empty, because they are called
// regardless. The clip path is set after they run, as the title sits above the drawing area and
// would be cut off.
void WriteBody(std::string& out, const PostscriptPage& page, const PostscriptLayout& l) {
    out += "/header {\n";
    if (page.border)
        PsFormat(out,
                 "newpath 0 0 moveto 0 %d rlineto %d 0 rlineto 0 -%d rlineto -%d 0 rlineto "
                 "closepath 0.8 setgray stroke\n",
                 {l.height, l.width, l.height, l.width});
    out += "} def\n";
    out += "/header1 {\n";
    if (!page.title.empty()) {
        const std::string title = PsStringBody(page.title);
        PsFormat(out, "gsave\n/Times-Roman findfont latin1 %d scalefont setfont\n", {14});
        out += "/flgt 0 def\n";
        PsFormat(out, "(%s) stringwidth pop /tlen exch def\n", {title});
        PsFormat(out, "tlen %d gt {/flgt 1 def} if\n", {l.width});
        // The title is centred when it fits, and otherwise squeezed sideways from the left edge:
        // at width 500, a title 400 wide starts at 50, one 1000 wide at 0 with scale 0.5.
        PsFormat(out,
                 "%d tlen sub 2 div %d moveto flgt 0 gt {0 %d moveto %d tlen div 1 scale} if\n",
                 {l.width, l.titleY, l.titleY, l.width});
        PsFormat(out, "0 setgray (%s)show grestore\n", {title});
    }
    out += "} def\n";
    out += "gsave\n";
    if (page.landscape) {
        // After the quarter turn x runs up the sheet and y to the left, so the origin goes to the
        // right edge of the area, at y + height.
        PsFormat(out, "%d %d translate\n", {l.y + l.height, l.x});
        out += "90 rotate\n";
    } else {
        PsFormat(out, "%d %d translate\n", {l.x, l.y});
    }
    out += "header\nheader1\nnewpath\n0 0 moveto\n";
    PsFormat(out, "0 %d rlineto\n", {l.height});
    PsFormat(out, "%d 0 rlineto\n", {l.width});
    PsFormat(out, "0 -%d rlineto\nclosepath clip\n", {l.height});
}

bool IsNetOrSubnet(const void* handle) {
    return IsRecordOfType(T_RESEAU, handle) || IsRecordOfType(T_SOUSRESEAU, handle);
}

} // namespace

// Only one side shrinks to reach the ratio, so the drawing stays within the area it starts from. A
// titled portrait page that is not A3 starts at 532 by 760; ratio 2 cuts the height to 266, and
// then x = 30, g = 267, y = 287 and titleY = 133 + 266 = 399.
PostscriptLayout LayOutPostscriptPage(const PostscriptPage& page, double ratio) {
    const int w = page.a3 ? 800 : 552, h = page.a3 ? 1104 : 800;
    const int a = w - 20, b = page.title.empty() ? h : h - 40;
    PostscriptLayout l;
    l.width = page.landscape ? b : a;
    l.height = page.landscape ? a : b;
    const int pw = page.landscape ? h : w, ph = page.landscape ? w : h;
    // A world window without a usable ratio takes the whole area.
    if (std::isfinite(ratio) && ratio > 0) {
        if (ratio >= static_cast<double>(l.width) / l.height)
            l.height = PsTrunc(l.width / ratio);
        else
            l.width = PsTrunc(l.height * ratio);
    }
    l.x = (pw - l.width) / 2 + 20;
    const int g = (ph - l.height) / 2;
    l.y = g + 20;
    l.titleY = g / 2 + l.height;
    return l;
}

bool WritePostscriptFile(Record* space, const PostscriptPage& page) {
    PostscriptDeviceState& device = PostscriptDevice();
    // A space of zero height gives infinity or NaN here, which the layout ignores.
    const double ratio = (RecGetDouble(space, A_ESPACE_XMAX) - RecGetDouble(space, A_ESPACE_XMIN)) /
                         (RecGetDouble(space, A_ESPACE_YMAX) - RecGetDouble(space, A_ESPACE_YMIN));
    const PostscriptLayout l = LayOutPostscriptPage(page, ratio);

    // Checked before the print window is added to the space.
    const bool windowed = SpaceHasWindow(space);
    SetDeviceSelector(kPostscriptDevice);
    DeviceWindowRequest request;
    request.area[0] = 0, request.area[1] = 1, request.area[2] = 0, request.area[3] = 1;
    request.x = 20, request.y = 20;
    request.width = l.width, request.height = l.height;
    CreateDeviceWindow(request);
    // Number 0 is what marks a print window for the device; ending the drawing deletes it.
    Record* printWindow = RecCreateNUMFEN(space);
    RecSetInt(printWindow, A_NUMFEN_NUM, 0);
    RecSetInt(printWindow, A_NUMFEN_SSWIN, 0);

    file::SafeSave save(text::ToOsPath(page.file));
    if (!save.Ok()) {
        // Drawing never starts on this path, so the print window and the selector are put back by
        // hand.
        RecDeleteNUMFEN(printWindow);
        SetDeviceSelector(kWindowDevice);
        return false;
    }
    std::string out;
    WritePostscriptHeader(out, page.a3);
    WriteBody(out, page, l);
    device.out = &out;
    BeginDeviceDrawing(space);
    if (windowed)
        RedrawSpaceContents(space);
    else
        DrawSpacePicture(space);
    EndDeviceDrawing(space);
    // The string is local to this function, so the device must not keep its address.
    device.out = nullptr;
    WritePostscriptTrailer(out);
    SetDeviceSelector(kWindowDevice);
    // Commit is skipped when Write fails.
    return save.Write(out) && save.Commit();
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FCreatePostscriptFile(void* net, void* space, ...) {
    va_list args;
    va_start(args, space);
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FOrientation, FTitle, FPageSize, FFileName, FBorder, FNoBorder});
    const AttrList list = DecodeAttrListArgs(args, {.accepted = &accepted});
    va_end(args);
    RunExport(u"FCreatePostscriptFile", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(net == nullptr || IsNetOrSubnet(net), FERR_NO_SUCH_NETWORK_OR_SUBNETWORK))
            return;
        if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        f.Journal({JournalObject(net), JournalObject(space)}, &list);
        // Only one file at a time.
        if (!IsRecordOfType(T_ESPACE, space) || PostscriptDevice().space != nullptr ||
            GetDeviceSelector() != kWindowDevice)
            return;
        PostscriptPage page;
        // Entries apply in order, so a later one wins: FBorder followed by FNoBorder leaves no
        // frame.
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) continue;
            switch (e.code) {
            case FOrientation:
                page.landscape = e.values[0].i == F_LANDSCAPE;
                break;
            case FTitle:
                page.title = e.values[0].s != nullptr ? e.values[0].s : u"";
                break;
            case FPageSize:
                page.a3 = e.values[0].s != nullptr && std::u16string_view(e.values[0].s) == u"A3";
                break;
            case FFileName:
                page.file = e.values[0].s != nullptr ? e.values[0].s : u"";
                page.file += u".ps";
                break;
            case FBorder:
                page.border = true;
                break;
            case FNoBorder:
                page.border = false;
                break;
            default:
                break;
            }
        }
        if (!WritePostscriptFile(static_cast<Record*>(space), page))
            f.Report(FERR_CANNOT_OPEN_FILE);
    });
}
