#include "display/render/symbol_drawing.h"

#include <algorithm>
#include <vector>

#include "display/devices/device_dispatch.h"
#include "graph/drawings/symbol_items.h"
#include "store/store.h"

namespace vesk {

void DrawSymbolItem(const Record* item, const PlacementTransform& t, unsigned overrides) {
    const auto Applies = [&](unsigned override) { return (overrides & override) == 0; };
    const int code = RecGetInt(item, A_ITEM_CODE);
    const Record* r = GetItemRecord(item);
    switch (code) {
    case kItemPolyline:
        return DrawPolyline(item, t);
    case kItemPolymarker:
        return DrawMarkers(item, t);
    case kItemPolygon:
        return DrawPolygon(item, t);
    case kItemText:
        return DrawTextItem(item, t);
    case kItemRectangle:
        return DrawRectangle(item, t);
    case kItemCircle:
        return DrawCircle(item, t);
    case kItemArc:
        return DrawOpenArc(item, t);
    case kItemClosedArc:
        return DrawClosedArc(item, t);
    default:
        break;
    }
    if (r == nullptr) return;
    switch (code) {
    case kItemLineType:
        if (Applies(kOverrideLineType)) SetLineStyle(RecGetInt(r, A_PLTYPE_N));
        return;
    case kItemLineWidth:
        if (Applies(kOverrideLineWidth)) SetLineWidth(RecGetDouble(r, A_PLWIDTH_R));
        return;
    case kItemLineColor:
        if (Applies(kOverrideLineColor)) SetLineColor(RecGetInt(r, A_PLCOLOR_N));
        return;
    case kItemMarkerType:
        if (Applies(kOverrideMarkerType)) SetMarkerType(RecGetInt(r, A_PMTYPE_N));
        return;
    case kItemMarkerSize:
        if (Applies(kOverrideMarkerSize)) SetMarkerSize(RecGetDouble(r, A_PMSIZE_R));
        return;
    case kItemMarkerColor:
        if (Applies(kOverrideMarkerColor)) SetMarkerColor(RecGetInt(r, A_PMCOLOR_N));
        return;
    case kItemTextFont:
        if (Applies(kOverrideTextFont)) SetTextFont(RecGetInt(r, A_TEXTEFONT_N));
        return;
    case kItemTextPrecision:
        if (Applies(kOverrideTextPrecision)) SetTextPrecision(RecGetInt(r, A_TEXTEPREC_N));
        return;
    case kItemTextExpansion:
        if (Applies(kOverrideCharExpansion)) SetCharExpansion(RecGetDouble(r, A_TEXTEEXPAN_R));
        return;
    case kItemTextSpacing:
        if (Applies(kOverrideCharSpacing)) SetCharSpacing(RecGetDouble(r, A_TEXTEESPAC_R));
        return;
    case kItemTextColor:
        if (Applies(kOverrideTextColor)) SetCurrentTextColor(RecGetInt(r, A_TEXTECOLOR_N));
        return;
    case kItemTextHeight:
        if (Applies(kOverrideCharHeight)) SetTextSize(RecGetDouble(r, A_TEXTEHEIGHT_R));
        return;
    case kItemTextOrientation:
        if (Applies(kOverrideCharOrientation))
            SetTextOrientation(RecGetDouble(r, A_TEXTEORIENT_X2), RecGetDouble(r, A_TEXTEORIENT_Y2),
                               t);
        return;
    case kItemTextPath:
        if (Applies(kOverrideTextPath)) SetTextPath(RecGetInt(r, A_TEXTEPATH_N));
        return;
    case kItemTextAlignment:
        if (Applies(kOverrideTextAlignment))
            SetTextAlignment(RecGetInt(r, A_TEXTEALIGN_H), RecGetInt(r, A_TEXTEALIGN_V));
        return;
    case kItemFillStyle:
        if (Applies(kOverrideInteriorStyle)) SetFillStyle(RecGetInt(r, A_PGINTSTYLE_N));
        return;
    case kItemFillColor:
        if (Applies(kOverrideFillColor)) SetFillColor(RecGetInt(r, A_PGFILLCOLOR_N));
        return;
    case kItemHatchIndex:
        if (Applies(kOverrideHatchIndex)) SetHatchIndex(RecGetInt(r, A_PGHATCHIND_N));
        return;
    default:
        return;
    }
}

namespace {

// The symbols on the path being drawn, so that a symbol drawing itself stops.
std::vector<const Record*>& DrawingPath() {
    static std::vector<const Record*> path;
    return path;
}

PlacementTransform SubsymbolPlacement(const Record* sub) {
    PlacementTransform p;
    p.tx = RecGetDouble(sub, A_SOUSFIG_XACCRO);
    p.ty = RecGetDouble(sub, A_SOUSFIG_YACCRO);
    const double ro = RecGetDouble(sub, A_SOUSFIG_RO), teta = RecGetDouble(sub, A_SOUSFIG_TETA);
    p.m11 = ro, p.m12 = -teta, p.m21 = teta, p.m22 = ro;
    p.mode = kTransformTranslation | kTransformLinear;
    return p;
}

} // namespace

void DrawSymbolItems(Record* graphic, const Record* symbol, const PlacementTransform& t,
                     AttributeLocks overrides) {
    if (symbol == nullptr) return;
    std::vector<const Record*>& path = DrawingPath();
    if (std::find(path.begin(), path.end(), symbol) != path.end()) return;
    path.push_back(symbol);
    auto* s = const_cast<Record*>(symbol);
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, s); item != nullptr && item != s;
         item = RecPrevMember(R_FIGURINE_ITEM, item)) {
        if (RecGetInt(item, A_ITEM_CODE) != kItemSubsymbol) {
            DrawSymbolItem(item, t, overrides);
            continue;
        }
        const Record* sub = GetItemRecord(item);
        if (sub == nullptr) continue;
        DrawSymbolItems(graphic, RecGetOwner(R_FIGURINE_SOUSFIG, const_cast<Record*>(sub)),
                        ComposeTransforms(t, SubsymbolPlacement(sub)), overrides);
    }
    path.pop_back();
}

} // namespace vesk
