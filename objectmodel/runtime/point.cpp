/*
 * Stores a pair of coordinates, 0 and 0 at first, behind the automation interface for points.
 */
#include "value_classes.h"

#include <new>

namespace vesk::cvo {

namespace {

// Any double is stored, not-a-number and infinities included.
class Point final : public com::Object<Point, ICvPoint, com::SupportsErrorInfoFor<ICvPoint>> {
  public:
    com::HResult GetX(double* out) override { return Read(x_, out); }
    com::HResult PutX(double value) override {
        // No value is refused here, so code that computes with a point has to test the numbers
        // itself, as CvView::Move does.
        x_ = value;
        return com::S_OK;
    }
    com::HResult GetY(double* out) override { return Read(y_, out); }
    com::HResult PutY(double value) override {
        y_ = value;
        return com::S_OK;
    }

  private:
    static com::HResult Read(double value, double* out) {
        if (out == nullptr) return com::E_POINTER;
        *out = value;
        return com::S_OK;
    }

    double x_ = 0;
    double y_ = 0;
};

} // namespace

ICvPoint* NewPoint() {
    // Plain new would throw when memory runs out; this form gives null.
    return new (std::nothrow) Point;
}

} // namespace vesk::cvo
