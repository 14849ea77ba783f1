// Hitting a graphic's labels and its selection handles.
#include <array>
#include <cmath>

#include "display/interaction/picking.h"
#include "display/render/label_bounding_box.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr int kHandleTopLeft = 12, kHandleTopRight = 32, kHandleBottomRight = 34,
              kHandleBottomLeft = 14;

bool OffScreen(int status) {
    return status == 2 || status == 4 || status == 5;
}

// A label made undetectable by an entry of its own; the newest entry counts.
bool LabelDetectable(Record* label) {
    for (Record* e = RecFirstMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label); e != nullptr && e != label;
         e = RecNextMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, e))
        if (RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF) == FDetectability)
            return RecGetInt(e, A_EFFTEXTEGRAPH_VALINT) == 1;
    return true;
}

// Even-odd over the four corners: an edge counts when p's y lies strictly between its ends'
// and the edge lies at or left of p.
bool InsideCorners(Point p, const std::array<Point, 4>& c) {
    bool inside = false;
    for (std::size_t i = 0, j = 3; i < 4; j = i++) {
        const Point& a = c[i];
        const Point& b = c[j];
        if ((a.y < p.y && p.y < b.y) || (b.y < p.y && p.y < a.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x <= p.x) inside = !inside;
        }
    }
    return inside;
}

} // namespace

Record* FindLabelAtPoint(Point p, const Record* graphic) {
    auto* g = const_cast<Record*>(graphic);
    for (Record* label = RecFirstMember(R_OBJGRAPH_TEXTEGRAPH, g); label != nullptr && label != g;
         label = RecNextMember(R_OBJGRAPH_TEXTEGRAPH, label)) {
        if (OffScreen(RecGetInt(label, A_TEXTEGRAPH_STATUT)) || !LabelDetectable(label)) continue;
        if (InsideCorners(p, ComputeLabelBoundingBox(label))) return label;
    }
    return nullptr;
}

int HitTestSelectionHandles(const Record* graphic, Point p, double t) {
    const int kind = RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH);
    if (kind != T_NOEUD && kind != T_DRAPEAU && kind != T_HABILLAGE) return 0;
    const double xmin = RecGetDouble(graphic, A_OBJGRAPH_XMIN) - t;
    const double xmax = RecGetDouble(graphic, A_OBJGRAPH_XMAX) + t;
    const double ymin = RecGetDouble(graphic, A_OBJGRAPH_YMIN) - t;
    const double ymax = RecGetDouble(graphic, A_OBJGRAPH_YMAX) + t;
    const struct {
        int code;
        Point at;
    } handles[] = {{kHandleTopLeft, {xmin, ymax}},
                   {kHandleTopRight, {xmax, ymax}},
                   {kHandleBottomRight, {xmax, ymin}},
                   {kHandleBottomLeft, {xmin, ymin}}};
    for (const auto& h : handles)
        if (std::abs(p.x - h.at.x) <= t && std::abs(p.y - h.at.y) <= t) return h.code;
    return 0;
}

} // namespace vesk
