// A space on a headless engine window with a device that records where each graphic is drawn.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "display/devices/device_dispatch.h"
#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "graph/graphic_status.h"
#include "graph/object_record.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "spaces_support.h"

namespace vesk::testing {

// Records the placement of each run of primitives: a node or flag is drawn at its position.
struct PlacementRecorder : DrawingDevice {
    std::vector<std::pair<double, double>> places;
    void Draw(DeviceDraw, const Record*, const PlacementTransform& t) override {
        const std::pair<double, double> at{t.tx, t.ty};
        if (places.empty() || places.back() != at) places.push_back(at);
    }
    void Set(DeviceSet, int, int, double, double) override {}
};

class DisplayTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        space_ = DrawnSpace(0.0, 100.0, 0.0, 100.0, 400, 400);
    }
    void TearDown() override {
        InstallDrawingDevice(nullptr);
        SpaceTest::TearDown();
    }

    // What the next call draws, as placements.
    template <class Fn> std::vector<std::pair<double, double>> Drawn(Fn fn) {
        PlacementRecorder recorder;
        InstallDrawingDevice(&recorder);
        fn();
        InstallDrawingDevice(nullptr);
        return recorder.places;
    }

    Record* GraphicIn(void* object) const { return FindObjectGraphic(Common(object), R(space_)); }
    int Status(void* object) const { return GetGraphicStatus(GraphicIn(object)); }

    void* space_ = nullptr;
};

// The pixels of a space's window backing, three bytes each (blue, green, red), rows padded to
// four bytes; none (and a failure) when the space has no backing.
inline std::vector<std::uint8_t> BackingPixels(void* space) {
    Record* window = RecFirstMember(R_ESPACE_NUMFEN, static_cast<Record*>(space));
    const Backing* b = GetWindowBacking(window);
    EXPECT_NE(b, nullptr);
    if (b == nullptr) return {};
    gdi::Dib dib;
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const bool read = gdi::GetDIBits(dc, b->bitmap, 24, &dib);
    gdi::DeleteDC(dc);
    return read ? dib.bits : std::vector<std::uint8_t>{};
}

} // namespace vesk::testing
