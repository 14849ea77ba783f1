#include "graph/symbol_shapes.h"

#include <cmath>

#include "store/constructors.h"
#include "store/store.h"

namespace vesk {

void AddShapePoint(Record* shape, int itemCode, double x, double y, int count) {
    switch (itemCode) {
    case kItemPolyline: {
        Record* p = RecCreatePTPL(shape);
        RecSetDouble(p, A_PTPL_X, x);
        RecSetDouble(p, A_PTPL_Y, y);
        RecSetInt(shape, A_POLYLINE_NBPOINT, count);
        return;
    }
    case kItemPolymarker: {
        Record* p = RecCreatePTPM(shape);
        RecSetDouble(p, A_PTPM_X, x);
        RecSetDouble(p, A_PTPM_Y, y);
        RecSetInt(shape, A_POLYMARKER_NBPOINT, count);
        return;
    }
    case kItemPolygon: {
        Record* p = RecCreatePTPG(shape);
        RecSetDouble(p, A_PTPG_X, x);
        RecSetDouble(p, A_PTPG_Y, y);
        RecSetInt(shape, A_POLYGONE_NBPOINT, count);
        return;
    }
    case kItemContour: {
        Record* p = RecCreatePTCT(shape);
        RecSetDouble(p, A_PTCT_X, x);
        RecSetDouble(p, A_PTCT_Y, y);
        RecSetInt(shape, A_CTPG_NBPOINT, count);
        return;
    }
    default:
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
