// The legend of a space over the current net shown in its own window, the window's picture
// written as a PNG file, and a legend saved to a legend file and read back.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "legend_window.h"
#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "sample_steps.h"

namespace sample {
namespace {

int SaveAndLoadLegend() {
    void* load = FGetObjectByName(F_PROPERTY_TYPE, u"load");
    void* bright = FCreateLegend(FObjectName, u"bright", FObjectNumber, 1, 0);
    FSetDiscreteFilterAttribute(load, 3, FLegendGraphicEffect, bright, FLineColor, 4,
                                FLegendGraphicEffect, bright, FLineWidth, 2.0, 0);
    // The legend is current only for the save and reload; it is reset to null below, before the
    // deletes, so that a deleted legend does not stay current.
    FSetCurrentLegend(bright);
    // The name is given without an extension; the path printed below adds .LEG in the current
    // folder.
    FSaveLegend(bright, u"vesk_sample", 0);
    if (FErrorCode != 0) return FErrorCode;
    void* loaded = FLoadLegend(u"vesk_sample");
    FEventParameter name{};
    FGetLegendAttribute(loaded, FObjectName, &name);
    std::printf("  legend \"bright\" saved to %s and loaded back as \"%s\"\n",
                (std::filesystem::current_path() / "vesk_sample.LEG").string().c_str(),
                Narrow(name.text).c_str());
    FSetCurrentLegend(nullptr);
    FDeleteLegend(loaded);
    FDeleteLegend(bright);
    // A load that gave nothing counts as failure 1; otherwise the error code left after the
    // deletes decides.
    return loaded != nullptr ? FErrorCode : 1;
}

} // namespace

int ShowLegend(const vesk::win::HeadlessHost& host, const char* file) {
    std::printf("legend of the stations:\n");
    FSetGroupAttribute(FDefaultNodeGroup, FNotes, u"Stations");
    // The rows' samples are drawn like members of their group: with the stations' symbol.
    FSetGroupAttribute(FDefaultNodeGroup, FSymbol, u"station");
    FSetGroupAttribute(FDefaultLinkGroup, FNotes, u"Lines");
    FSetGroupAttribute(FDefaultDrawingGroup, FNotes, u"Title block");
    const int window = FCreateWindow(0, FTitle, u"legend sample", FVeskWindow, 0, 0, 450, 600, 0);
    // The world box is 40 by 30 units, the same 4:3 ratio as the window's 600 and 450.
    void* space = FCreateSpace(-15.0, 25.0, -15.0, 15.0, FObjectName, u"legend sample",
                               FWindowNumber, window, FBackgroundColor, kWhite, 0);
    FAssociateNetWithSpace(FGetCurrentNet(), space);
    FDisplayNet(nullptr, space, FDisplayMode, 1, 0);
    FDisplayLegend(space, 1);
    // Kept at once, since the engine calls that follow can change FErrorCode before the result is
    // worked out.
    const int shown = FErrorCode;
    void* legend = LegendSpaceOf(space);
    // Without a legend space the window number is 0, which also makes the picture count as not
    // written without calling SavePng.
    const int legendWindow = legend != nullptr ? FGetWindowAssociatedWithSpace(legend) : 0;
    vesk::win::Rect opened{};
    vesk::win::GetClientRect(FGetWindowHandle(legendWindow), &opened);
    // The client size is read before and after growing, so the printout shows both; the picture is
    // taken only afterwards, when the window has room for all the rows.
    GrowToRows(legendWindow);
    vesk::win::Rect grown{};
    vesk::win::GetClientRect(FGetWindowHandle(legendWindow), &grown);
    const bool written = legendWindow != 0 && host.SavePng(FGetWindowHandle(legendWindow), file);
    std::printf("  legend shown: %s, window %d opened at %d x %d, grown to its rows' %d x %d;\n"
                "  picture %s: %s\n",
                FIsLegendVisible(space) == 1 ? "yes" : "no", legendWindow, opened.right,
                opened.bottom, grown.right, grown.bottom,
                (std::filesystem::current_path() / file).string().c_str(),
                written ? "written" : "not written");
    // Runs after the picture is written, so the effects it adds to the "load" property cannot show
    // in it.
    const int saved = SaveAndLoadLegend();
    FHideLegend(space);
    std::printf("  legend hidden: %s\n", FIsLegendVisible(space) == 0 ? "yes" : "no");
    FDeleteSpace(space);
    FDeleteWindow(window);
    // Any failed step gives 1; if all went well, the error code left by the cleanup is returned,
    // and the caller takes only 0 as success.
    return written && shown == 0 && saved == 0 ? FErrorCode : 1;
}

} // namespace sample
