// A DC that records what reaches the device, for tests: one line per call
// with device coordinates and the pen, brush, font and raster operation.
#pragma once

#include "platform/gdi/types.h"

#include <string>
#include <vector>

namespace vesk::gdi {

struct DeviceCaps {
    int widthPixels = 1920;
    int heightPixels = 1080;
    int widthMm = 508;
    int heightMm = 286;
};

HDC CreateRecordingDC(const DeviceCaps& caps = {});
// The lines recorded so far; empty for any other DC.
std::vector<std::string> RecordedCalls(HDC dc);
void ClearRecording(HDC dc);

} // namespace vesk::gdi
