// FTkApplyHelixLayout: the first node in the centre, the others on rings around it, each ring
// holding as many as fit one node size apart.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "layout/layout_common.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "vesk/vesk.h"

using namespace vesk;
using namespace vesk::layout;

extern "C" VESK_API int FTkApplyHelixLayout(double xmin, double xmax, double ymin, double ymax,
                                            FObjectList* nodes, double spacing,
                                            void* measureSpace) {
    return RunExport<int>(u"FTkApplyHelixLayout", 1, [&](CallFrame&) -> int {
        const MoveBatch batch;
        const LayoutRect r{xmin, xmax, ymin, ymax};
        if (!IsObjectList(nodes) || !r.IsValid()) return 1;
        const std::vector<void*> values = ListValues(nodes);
        if (values.empty()) return 1;
        // The reference node's size; a node of no size would put endless nodes on a ring.
        void* reference = values.size() > 1 ? values[1] : values[0];
        FObjectList* one = FCreateList();
        FInsertObjectInList(reference, one, 0);
        double bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
        const int found = FGetObjectsBoundingBox(measureSpace, one, &bx0, &bx1, &by0, &by1);
        FDeleteList(one);
        const double s = std::min(bx1 - bx0, by1 - by0);
        if (found == 0 || !(s > 0) || !std::isfinite(s)) return 1;
        const double d = spacing >= 0 ? s + spacing : s;

        const double cx = (xmin + xmax) / 2;
        const double cy = (ymin + ymax) / 2;
        MoveNodeTo(values[0], cx, cy);
        std::size_t next = 1;
        for (int k = 1; next < values.size(); ++k) {
            const double delta = 2 * std::asin(std::min(1.0, s / (2 * k * d)));
            const double perRing =
                std::max(1.0, std::trunc(std::ceil(2 * std::numbers::pi / delta - 0.5)));
            for (int i = 0; i < perRing && next < values.size(); ++i, ++next)
                MoveNodeTo(values[next], cx + k * d * std::cos(i * delta),
                           cy + k * d * std::sin(i * delta));
        }
        return 0;
    });
}
