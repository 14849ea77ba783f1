// FTkApplyMatrixLayout: nodes and drawings on a square grid, row by row from the top, at whole
// units from the left edge; other objects keep their cell empty.
#include <cmath>
#include <vector>

#include "layout/layout_common.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "vesk/vesk.h"

using namespace vesk;
using namespace vesk::layout;

namespace {
constexpr int kNodeType = 2006;
constexpr int kDrawingType = 2008;
} // namespace

extern "C" VESK_API int FTkApplyMatrixLayout(double xmin, double xmax, double ymin, double ymax,
                                             FObjectList* objects) {
    return RunExport<int>(u"FTkApplyMatrixLayout", 1, [&](CallFrame&) -> int {
        const MoveBatch batch;
        const LayoutRect r{xmin, xmax, ymin, ymax};
        // Column offsets are whole units: a width under one unit has none.
        if (!IsObjectList(objects) || !r.IsValid() || !(r.Width() >= 1) ||
            !std::isfinite(r.Width()))
            return 1;
        const std::vector<void*> values = ListValues(objects);
        const double w = r.Width();
        const double h = r.Height();
        const double columns = std::ceil(std::sqrt(static_cast<double>(objects->count)));
        const double dx = w / (columns + 1);
        const double dy = h / (columns + 1);
        const long long width = static_cast<long long>(std::trunc(w));
        double x = dx;
        double y = h - dy;
        for (void* object : values) {
            if (x + dx > w || x > w) {
                y -= dy;
                x = dx;
            }
            const double p = static_cast<double>(static_cast<long long>(std::trunc(x)) % width);
            const int type = FGetObjectType(object);
            if (type == kNodeType)
                MoveNodeTo(object, xmin + p, ymin + y);
            else if (type == kDrawingType)
                FMoveDrawing(object, xmin + p, ymin + y, FMoveMode, F_ABSOLUTE, 0);
            x = p + dx;
        }
        return 0;
    });
}
