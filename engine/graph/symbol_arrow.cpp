#include "graph/symbol_arrow.h"

#include "graph/drawings/symbol_items.h"
#include "graph/symbol_shapes.h"
#include "store/constructors.h"
#include "store/store.h"

namespace vesk {

void AddPolygonItem(Record* symbol, double x, double y, double s, double ux, double uy) {
    Record* style = RecCreateITEM(symbol);
    RecSetInt(style, A_ITEM_CODE, kItemFillStyle);
    RecSetInt(RecCreatePGINTSTYLE(style), A_PGINTSTYLE_N, 1);
    Record* item = RecCreateITEM(symbol);
    RecSetInt(item, A_ITEM_CODE, kItemPolygon);
    Record* polygon = RecCreatePOLYGONE(item);
    AddShapePoint(polygon, kItemPolygon, x, y, 1);
    AddShapePoint(polygon, kItemPolygon, x - (uy / 2 + ux) * s, y - (uy - ux / 2) * s, 2);
    AddShapePoint(polygon, kItemPolygon, x - (ux - uy / 2) * s, y - (ux / 2 + uy) * s, 3);
}

} // namespace vesk
