#include "graph/symbol_shapes.h"

#include <cmath>

#include "store/constructors.h"
#include "store/store.h"

namespace vesk {

namespace {

struct ShapePointKind {
    int itemCode;
    int shapeType;
    Record* (*create)(Record*);
    int x, y, count;
};

constexpr ShapePointKind kShapePointKinds[] = {
    {kItemPolyline, T_POLYLINE, RecCreatePTPL, A_PTPL_X, A_PTPL_Y, A_POLYLINE_NBPOINT},
    {kItemPolymarker, T_POLYMARKER, RecCreatePTPM, A_PTPM_X, A_PTPM_Y, A_POLYMARKER_NBPOINT},
    {kItemPolygon, T_POLYGONE, RecCreatePTPG, A_PTPG_X, A_PTPG_Y, A_POLYGONE_NBPOINT},
    {kItemContour, T_CTPG, RecCreatePTCT, A_PTCT_X, A_PTCT_Y, A_CTPG_NBPOINT},
};

} // namespace

void AddShapePoint(Record* shape, int itemCode, double x, double y, int count) {
    for (const ShapePointKind& k : kShapePointKinds) {
        if (k.itemCode != itemCode) continue;
        Record* p = k.create(shape);
        RecSetDouble(p, k.x, x);
        RecSetDouble(p, k.y, y);
        RecSetInt(shape, k.count, count);
        return;
    }
}

void AppendShapePoint(Record* shape, double x, double y) {
    for (const ShapePointKind& k : kShapePointKinds)
        if (k.shapeType == shape->tag) {
            AddShapePoint(shape, k.itemCode, x, y, RecGetInt(shape, k.count) + 1);
            return;
        }
}

void BuildPoleSymbol(Record* graphic, double x1, double y1, double x2, double y2) {
    Record* symbol = RecCreateFIGURINE();
    Record* item = RecCreateITEM(symbol);
    RecSetInt(item, A_ITEM_CODE, kItemPolyline);
    Record* line = RecCreatePOLYLINE(item);
    AddShapePoint(line, kItemPolyline, x1, y1, 1);
    AddShapePoint(line, kItemPolyline, x2, y2, 2);
    RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, graphic);
    RecSetDouble(graphic, A_OBJGRAPH_XMIN, std::fmin(x1, x2));
    RecSetDouble(graphic, A_OBJGRAPH_XMAX, std::fmax(x1, x2));
    RecSetDouble(graphic, A_OBJGRAPH_YMIN, std::fmin(y1, y2));
    RecSetDouble(graphic, A_OBJGRAPH_YMAX, std::fmax(y1, y2));
}

} // namespace vesk
