// A space on a headless engine window with a device that records where each graphic is drawn.
#pragma once

#include <utility>
#include <vector>

#include "display/devices/device_dispatch.h"
#include "graph/graphic_status.h"
#include "graph/object_record.h"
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

} // namespace vesk::testing
