// The drawing pass the raster and vector image exports wrap their erasing and drawing in.
#pragma once

#include "display/devices/device_dispatch.h"
#include "store/record.h"

namespace vesk {

// Runs the work inside a drawing pass on the space.
template <class Work> void InDrawingPass(Record* space, Work&& work) {
    BeginDeviceDrawing(space);
    work();
    EndDeviceDrawing(space);
}

} // namespace vesk
