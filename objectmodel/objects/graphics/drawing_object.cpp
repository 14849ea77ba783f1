// CvDrawing: a drawing of an open document, found again on every call.
#include "graphic_classes.h"
#include "placed_members.h"
#include "vesk/vesk.h"

namespace vesk::cvo {
namespace {

using com::HResult;

// Builds the objects for drawings and for graphics without a class of their own; a drawing adds
// Move, which finds its engine drawing through Placement before it touches the engine.
class CvDrawing final
    : public placed::PlacedClass<CvDrawing, graphic::GraphicClass<CvDrawing, ICvDrawing>> {
  public:
    using PlacedClass::PlacedClass;

    placed::Placed Placement() const { return {Identity(), kCvDrawingClass, 1254, true}; }

    HResult Move(double x, double y, std::int32_t moveMode) override {
        void* drawing = nullptr;
        // The lookup's own error goes back to the host unchanged, and nothing is moved.
        if (const HResult hr = Placement().Find(drawing); com::Failed(hr)) return hr;
        FMoveDrawing(drawing, x, y, FMoveMode, moveMode, 0);
        return com::S_OK;
    }
};

class CvGraphic final : public graphic::GraphicClass<CvGraphic> {
  public:
    using GraphicClass::GraphicClass;
};

} // namespace

ICvGraphic* NewCvDrawing(GraphicIdentity id) {
    return new CvDrawing(std::move(id));
}

ICvGraphic* NewCvGraphic(GraphicIdentity id) {
    return new CvGraphic(std::move(id));
}

} // namespace vesk::cvo
