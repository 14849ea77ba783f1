// The current net shown in an engine window of its own on the headless host, and the window's
// picture written as a PNG file.
#include <cstdio>
#include <filesystem>

#include "platform/win/headless_host.h"
#include "sample_steps.h"

namespace sample {

int SaveWindowPicture(const vesk::win::HeadlessHost& host, const char* file) {
    // The ring, its spur and the title block: 80 x 40 units on 960 x 480 pixels (FVeskWindow
    // takes the height before the width).
    const int window = FCreateWindow(0, FTitle, u"picture", FVeskWindow, 0, 0, 480, 960, 0);
    void* space = FCreateSpace(-16.0, 64.0, -22.0, 18.0, FObjectName, u"picture", FWindowNumber,
                               window, FBackgroundColor, kWhite, 0);
    FAssociateNetWithSpace(FGetCurrentNet(), space);
    FDisplayNet(nullptr, space, FDisplayMode, 1, 0);
    const int displayed = FErrorCode;
    const bool written = host.SavePng(FGetWindowHandle(window), file);
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    std::printf("net shown in engine window %d (960 x 480), picture %s: %s, %llu bytes\n", window,
                (std::filesystem::current_path() / file).string().c_str(),
                written ? "written" : "not written",
                error ? 0ULL : static_cast<unsigned long long>(size));
    FDeleteSpace(space);
    return written && displayed == 0 ? FErrorCode : 1;
}

} // namespace sample
