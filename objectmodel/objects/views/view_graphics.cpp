// The members of CvView that hand out graphics, flags and areas: the
// selection, the graphics in a zone or under a point, bounding boxes and the
// displayed area.
#include "commands/engine_view.h"
#include "cvo/errors.h"
#include "objects/views/engine_reads.h"
#include "objects/views/view_object.h"
#include "objects/views/view_object_layers.h"
#include "platform/com/collection.h"
#include "vesk/vesk.h"

#include <vector>

namespace vesk::objectmodel::views {
namespace {

constexpr std::int32_t kViewNotFound = 1255;
// Narrows the selection to flags in GetSelectedFlags; GetSelectedGraphics passes -1 in the same
// place.
constexpr int kFlagType = 2000;

// An engine list released with its scope.
using OwnedList = commands::OwnedList;

} // namespace

com::HResult CvView::GetSelectedGraphics(cvo::ICvGraphics** out) {
    void* space = Space();
    if (space == nullptr) return Fail(kViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    const OwnedList selected(FGetSelectedObjects(space, -1));
    *out = GraphicsOf(selected.get()).Detach();
    return com::S_OK;
}

com::HResult CvView::GetDisplayArea(cvo::ICvPoint** upperLeft, cvo::ICvPoint** lowerRight) {
    void* space = Space();
    if (space == nullptr) return Fail(kViewNotFound);
    if (upperLeft == nullptr || lowerRight == nullptr) return com::E_POINTER;
    // When no visible area can be told, the corners of a default Area are handed out and the call
    // still succeeds.
    const commands::Area area = commands::VisibleArea(space).value_or(commands::Area{});
    // Y grows upwards, so the upper-left corner pairs the smallest x with the largest y: x from 0
    // to 100 and y from 0 to 50 give (0, 50) and (100, 0).
    HandOutPoint(area.xMin, area.yMax, upperLeft);
    HandOutPoint(area.xMax, area.yMin, lowerRight);
    return com::S_OK;
}

com::HResult CvView::GetGraphicsBoundingBox(cvo::ICvGraphics* graphics, cvo::ICvPoint** upperLeft,
                                            cvo::ICvPoint** lowerRight) {
    // Tested before the space, so a null collection gives 1278 even when the view is gone.
    if (graphics == nullptr) return Fail(1278);
    void* space = Space();
    if (space == nullptr) return Fail(kViewNotFound);
    if (upperLeft == nullptr || lowerRight == nullptr) return com::E_POINTER;
    // EngineListOf makes a list that the caller has to free; OwnedList does so on return.
    const OwnedList list(EngineListOf(graphics));
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    // The engine fills both x values before the y values. An empty list is not sent to it, and an
    // empty or failed answer becomes a box with both corners at (0, 0) and S_OK.
    if (list->count == 0 || !FGetObjectsBoundingBox(space, list.get(), &xmin, &xmax, &ymin, &ymax))
        xmin = xmax = ymin = ymax = 0;
    HandOutPoint(xmin, ymax, upperLeft);
    HandOutPoint(xmax, ymin, lowerRight);
    return com::S_OK;
}

com::HResult CvView::GetGraphicsInZone(cvo::ICvPoints* points, cvo::ICvGraphics** out) {
    if (points == nullptr) return Fail(1279);
    void* space = Space();
    if (space == nullptr) return Fail(kViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    std::int32_t count = 0;
    points->Count(&count);
    std::vector<double> polygon;
    // The collection counts from 1. A point that cannot be fetched is skipped, and the polygon is
    // formed by the others.
    for (std::int32_t i = 1; i <= count; ++i) {
        cvo::ICvPoint* item = nullptr;
        if (com::Failed(points->GetItem(i, &item)) || item == nullptr) continue;
        // GetItem has already added a reference for us; Adopt takes it over without adding
        // another, and it is released at the end of each round.
        const auto point = com::Ptr<cvo::ICvPoint>::Adopt(item);
        const auto [x, y] = Coordinates(point.Get());
        polygon.push_back(x);
        polygon.push_back(y);
    }
    // The zone is searched in the view's own net, not in whichever net is current.
    void* current = FGetCurrentNet();
    if (void* net = commands::SpaceNet(space)) FSetCurrentNet(net);
    // The array holds x and y in turn, so the vertex count is half its size: three points make six
    // doubles and a count of 3. Without a usable point the engine is not asked and the result is
    // built from a null list.
    const OwnedList found(polygon.empty()
                              ? nullptr
                              : FGetObjectsInZone(-1, FPolygon, polygon.data(),
                                                  static_cast<int>(polygon.size() / 2), 0));
    // The current net is state shared across the engine, so it has to be put back on every path; a
    // return added between the switch and this line would leave the wrong net current.
    FSetCurrentNet(current);
    *out = GraphicsOf(found.get()).Detach();
    return com::S_OK;
}

com::HResult CvView::GetGraphicAtPoint(cvo::ICvPoint* point, cvo::ICvGraphic** out) {
    if (point == nullptr) return Fail(1282);
    void* space = Space();
    if (space == nullptr) return Fail(kViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    *out = nullptr;
    const auto [x, y] = Coordinates(point);
    FPickResult pick{};
    // Nothing under the point is not an error: out stays null and the answer is S_OK, so callers
    // must test the pointer.
    if (!FGetObjectAtPoint(space, x, y, &pick) || pick.object == nullptr) return com::S_OK;
    *out = GraphicOfEngineObject(pick.object).Detach();
    return com::S_OK;
}

com::HResult CvView::GetSelectedFlags(cvo::ICvFlags** out) {
    // Space() would also answer null without a session, but that would be reported as 1255. Asking
    // first gives this case its own number, 1237.
    if (!IsSessionOpen()) return Fail(1237);
    void* space = Space();
    if (space == nullptr) return Fail(kViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    auto flags = com::Ptr<cvo::ICvFlags>(new com::Collection<cvo::ICvFlags>);
    const OwnedList selected(FGetSelectedObjects(space, kFlagType));
    for (void* flag : commands::Elements(selected.get()))
        if (const com::Ptr<cvo::ICvFlag> object = FlagObject(FGetFlagObject(flag), flag))
            flags->Add(object.Get());
    *out = flags.Detach();
    return com::S_OK;
}

} // namespace vesk::objectmodel::views
