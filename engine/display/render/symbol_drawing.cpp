/*
 * Walks a symbol's items from the last of its chain to the first and sends them to the device:
 * shapes are drawn, and attribute items change the current attributes for the items that follow. A
 * subsymbol item makes the walk call itself with a composed transform and its own copy of the
 * locks, and the graphic state is put back afterwards. The nested calls share one global path with
 * the symbols in progress, the item budget and the top transform, so one top walk has to end
 * before another begins.
 */
#include "display/render/symbol_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "display/devices/device_dispatch.h"
#include "display/devices/window/window_device.h"
#include "display/render/renderer.h"
#include "display/render/subsymbol_bound.h"
#include "graph/drawings/symbol_items.h"
#include "graph/geometry.h"
#include "store/error_report.h"
#include "store/store.h"
#include "vesk/errors.h"

namespace vesk {
namespace {

constexpr int kItemPointArrayPolyline = 512;
constexpr int kItemIntermediatePoint = 950;

// What one walk remembers between its items.
struct WalkState {
    // Starts at 0 for each symbol's walk, so a stored height of 0 sets nothing until another
    // height has been applied.
    double lastTextHeight = 0.0; // the last stored height applied
};

// Items of a vector image carry the bands they cross; they are drawn where the image is seen.
bool MeetsBandMasks(const Record* r, int xmask, int ymask) {
    // One common bit on each axis is enough: an item mask of 6 meets a view mask of 4, while a
    // zero mask on either axis meets nothing.
    return (RecGetInt(r, xmask) & ItemBandMaskX()) != 0 &&
           (RecGetInt(r, ymask) & ItemBandMaskY()) != 0;
}

// The settings of the marker's kind decide first, so a kind switched off draws nothing even with a
// valid point. A kind outside the three named ones gets the intermediate marker.
void DrawPointMarker(int kind, const Record* point, const PlacementTransform& t) {
    if (point == nullptr || !GetPointMarkerSettings(kind).shown) return;
    switch (kind) {
    case kAttachPoint:
        return DrawAttachPointMarker(point, t);
    case kConnectionPoint:
        return DrawConnectionPointMarker(point, t);
    case kPolePoint:
        return DrawPolePointMarker(point, t);
    default:
        return DrawIntermediatePointMarker(point, t);
    }
}

// Two switches in turn: the first sends shapes and ports to their draw calls and returns, the
// second applies attribute items. A code known to neither does nothing.
void DrawItem(const Record* item, const PlacementTransform& t, AttributeLocks locks,
              WalkState& walk) {
    // With locks at 5, line colour (1) and line width (4) are held, while line type (2) still gets
    // through.
    const auto Applies = [&](unsigned lock) { return (locks & lock) == 0; };
    const int code = RecGetInt(item, A_ITEM_CODE);
    const Record* r = GetItemRecord(item);
    switch (code) {
    case kItemPointArrayPolyline:
        if (r != nullptr && MeetsBandMasks(r, A_POLYLINE2_XMASK, A_POLYLINE2_YMASK))
            DrawPolyline(item, t);
        return;
    case kItemPolyline:
        return DrawPointChainPolyline(item, t);
    case kItemPolymarker:
        return DrawMarkers(item, t);
    case kItemPolygon:
        return DrawPolygon(item, t);
    case kItemText:
        // A zero x mask lets a text through whatever bands are in view; the point-array polyline
        // has no such exception, and a zero mask there draws nothing.
        if (r != nullptr &&
            (RecGetInt(r, A_TEXTE_XMASK) == 0 || MeetsBandMasks(r, A_TEXTE_XMASK, A_TEXTE_YMASK)))
            DrawTextItem(item, t);
        return;
    case kItemRectangle:
        return DrawRectangle(item, t);
    case kItemCircle:
        return DrawCircle(item, t);
    case kItemArc:
        return DrawOpenArc(item, t);
    case kItemClosedArc:
        return DrawClosedArc(item, t);
    case kItemLabelPort:
        return DrawPointMarker(kAttachPoint, r, t);
    case kItemLinkPort:
        return DrawPointMarker(kConnectionPoint, r, t);
    case kItemPolePort:
        return DrawPointMarker(kPolePoint, r, t);
    case kItemIntermediatePoint:
        return DrawPointMarker(kIntermediatePoint, r, t);
    default:
        break;
    }
    // The cases below all read the item's record, so an attribute item without one is skipped
    // here.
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
        if (Applies(kOverrideMarkerSize))
            SetMarkerSize(RecGetDouble(r, A_PMSIZE_R) * std::hypot(t.m11, t.m21));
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
    case kItemTextHeight: {
        // Equal heights in a row set the size once.
        const double height = RecGetDouble(r, A_TEXTEHEIGHT_R);
        if (Applies(kOverrideCharHeight) && height != walk.lastTextHeight) {
            walk.lastTextHeight = height;
            // Stored heights can be compared unscaled because t stays the same for the whole walk.
            // A locked height is neither applied nor remembered.
            SetTextSize(height * std::hypot(t.m11, t.m12));
        }
        return;
    }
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
    case kItemParagraph:
        // One item carries two attributes, each behind its own lock, so forcing the separator does
        // not hold back the line spacing.
        if (Applies(kOverrideSeparator))
            SetTextSeparator(static_cast<char16_t>(RecGetInt(r, A_PARAGRAPH_SEP)));
        if (Applies(kOverrideLineSpacing)) SetTextLineSpacing(RecGetDouble(r, A_PARAGRAPH_SPACE));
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

// The symbols on the path being drawn, so that a symbol drawing itself stops; fixed, so that
// the walk allocates nothing.
struct DrawingPath {
    // Only the first `depth` entries count; pointers beyond them are left from finished symbols
    // and are not looked at.
    std::array<const Record*, kMaxSubsymbolDepth> symbols{};
    std::size_t depth = 0;
    SubsymbolItemBudget budget; // of the graphic being drawn
    // Symbol units to device units at the top: the graphic's placement and the space's
    // projection; a vector image comes already placed on the device.
    PlacementTransform toDevice;
    bool Contains(const Record* s) const {
        for (std::size_t i = 0; i < depth; ++i)
            if (symbols[i] == s) return true;
        return false;
    }
};
// Nested calls find their caller's state here; a depth of 0 marks the path as free for a new top
// walk.
DrawingPath g_path;

// The first cut of a symbol is reported; later drawings of it stay quiet.
void ReportCut(const Record* symbol) {
    // Symbols are remembered by address, not by name, so two different symbols with the same name
    // are each reported.
    static std::vector<const Record*> reported;
    if (std::ranges::find(reported, symbol) != reported.end()) return;
    reported.push_back(symbol);
    const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
    std::u16string message = u"Symbol \"";
    message += name != nullptr ? name : u"";
    // The number is written out and has to follow SubsymbolItemBudget::kItems when that changes.
    message += u"\": nested subsymbols past 200000 items are not drawn";
    SetEngineError(message, FERR_MESSAGE);
}

// The pair (ro, teta) holds scale times cosine and scale times sine, not a scale and an angle: ro
// 0 with teta 2 doubles the size and turns by a quarter.
PlacementTransform SubsymbolPlacement(const Record* sub) {
    PlacementTransform p;
    p.tx = RecGetDouble(sub, A_SOUSFIG_XACCRO);
    p.ty = RecGetDouble(sub, A_SOUSFIG_YACCRO);
    const double ro = RecGetDouble(sub, A_SOUSFIG_RO), teta = RecGetDouble(sub, A_SOUSFIG_TETA);
    p.m11 = ro, p.m12 = -teta, p.m21 = teta, p.m22 = ro;
    p.mode = RecGetInt(sub, A_SOUSFIG_FLAG);
    return p;
}

} // namespace

// Each call has a fresh walk state, so equal text heights in successive calls are each sent to the
// device.
void DrawSymbolItem(const Record* item, const PlacementTransform& t, unsigned overrides) {
    WalkState walk;
    DrawItem(item, t, overrides, walk);
}

void DrawSymbolItems(Record* graphic, const Record* symbol, const PlacementTransform& t,
                     AttributeLocks locks) {
    // Tested before the push, so a full path is never written past its end. When A draws B and B
    // draws A, the inner A stops here, with nothing yet to undo.
    if (symbol == nullptr || g_path.depth == g_path.symbols.size() || g_path.Contains(symbol))
        return;
    const bool top = g_path.depth == 0;
    // Only the outermost call renews the budget, and the whole nest draws on it: ten copies of a
    // symbol with 30000 plain items run out during the seventh.
    if (top) {
        g_path.budget = {};
        g_path.toDevice = graphic != nullptr ? GetDeviceTransform() : IdentityTransform();
    }
    g_path.symbols[g_path.depth++] = symbol;
    WalkState walk;
    auto* s = const_cast<Record*>(symbol);
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, s); item != nullptr && item != s;
         item = RecPrevMember(R_FIGURINE_ITEM, item)) {
        // A subsymbol item costs one besides the items inside it. The break ends this level only;
        // each caller then stops at its own next Take.
        if (!g_path.budget.Take()) break;
        if (RecGetInt(item, A_ITEM_CODE) != kItemSubsymbol) {
            DrawItem(item, t, locks, walk);
            continue;
        }
        const Record* sub = GetItemRecord(item);
        if (sub == nullptr) continue;
        Record* drawn = RecGetOwner(R_FIGURINE_SOUSFIG, const_cast<Record*>(sub));
        // The subsymbol sees copies: it never changes what the items after it get.
        PlacementTransform placed = ComposeTransforms(t, SubsymbolPlacement(sub));
        if (drawn == nullptr) continue;
        AttributeLocks subLocks = locks;
        GraphicAttributes saved;
        // Taken before the entry's effects and the nested items can touch the device, and put back
        // whether the subsymbol was drawn or skipped.
        GetGraphicState(&saved);
        // What cannot show is not expanded: nesting that shrinks ends here.
        if ((graphic == nullptr || ApplySubsymbolEffects(graphic, item, placed, subLocks) == 1) &&
            !SymbolSmallerThanADeviceUnit(drawn, ComposeTransforms(g_path.toDevice, placed)))
            DrawSymbolItems(graphic, drawn, placed, subLocks);
        SetGraphicState(saved, nullptr);
    }
    // The loop is left by its end or by break, never by return, so the pop is not missed;
    // otherwise later top walks would pass for nested ones and keep an old budget.
    --g_path.depth;
    if (top && g_path.budget.cut) ReportCut(symbol);
}

} // namespace vesk
