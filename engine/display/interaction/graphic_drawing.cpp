/*
 * Draws one graphic on the current device and writes the result back to its record: device number,
 * highlight flag, status and, for some kinds, position and box. The drawing functions work through
 * one shared graphic state, so the order of the setting calls decides which value wins. An object
 * starts from the default attributes, then takes its own effects, then highlighting, before its
 * frame, symbol items, labels and selection marks are drawn. Each label starts again from the
 * defaults and takes its property's attributes, then its own effects, so nothing set for the
 * symbol carries over to it.
 */
#include "display/interaction/graphic_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/devices/device_dispatch.h"
#include "display/devices/window/window_state.h"
#include "display/render/renderer.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/open/engine_defaults.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr int kSelectionStyle = 1234;
constexpr int kSelectionMarksDrawn = 1; // bit of the selection style

bool IsLineLike(int kind) {
    return kind == T_ARC || kind == T_INDIC || kind == T_HAMPE || kind == T_TRAITUNION;
}

// Kinds whose position and box are worked out again from the symbol after each drawing; the box of
// other kinds is left alone here.
bool HasPlacedBox(int kind) {
    return kind == T_NOEUD || kind == T_DRAPEAU || kind == T_HABILLAGE || kind == T_POINTOBJET;
}

// A slaved pattern model keeps the pattern's colours against its symbol's colour items.
AttributeLocks PatternLocks(const Record* graphic) {
    // Goes from the graphic to its common object, that object's first pattern and the pattern's
    // model. A gap anywhere on the way means no locks.
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    Record* pattern = common != nullptr ? FirstMemberOrNull(R_OBJAPP_MOTIF, common) : nullptr;
    Record* model = pattern != nullptr ? RecGetOwner(R_TYPEMOTIF_MOTIF, pattern) : nullptr;
    if (model == nullptr || RecGetInt(model, A_TYPEMOTIF_ASSERVI) != 1) return 0;
    return kOverrideLineColor | kOverrideMarkerColor | kOverrideFillColor | kOverrideTextColor;
}

void PlaceBounds(Record* graphic, const Record* symbol, const PlacementTransform& t) {
    // The pending position becomes the current one even without a symbol; only the box then keeps
    // its former values.
    RecSetDouble(graphic, A_OBJGRAPH_X, RecGetDouble(graphic, A_OBJGRAPH_NEWX));
    RecSetDouble(graphic, A_OBJGRAPH_Y, RecGetDouble(graphic, A_OBJGRAPH_NEWY));
    if (symbol == nullptr) return;
    const double x0 = RecGetDouble(symbol, A_FIGURINE_XMIN),
                 x1 = RecGetDouble(symbol, A_FIGURINE_XMAX);
    const double y0 = RecGetDouble(symbol, A_FIGURINE_YMIN),
                 y1 = RecGetDouble(symbol, A_FIGURINE_YMAX);
    // All four corners are needed because the placement may turn the symbol. For a unit square
    // turned by 45 degrees, (0,0) and (1,1) both land on x = 0, while the other two corners give
    // the true range of about -0.71 to 0.71.
    const Point corners[4] = {TransformPoint(x0, y0, t), TransformPoint(x1, y0, t),
                              TransformPoint(x1, y1, t), TransformPoint(x0, y1, t)};
    double box[4] = {corners[0].x, corners[0].x, corners[0].y, corners[0].y};
    for (const Point& p : corners) {
        box[0] = std::min(box[0], p.x), box[1] = std::max(box[1], p.x);
        box[2] = std::min(box[2], p.y), box[3] = std::max(box[3], p.y);
    }
    RecSetDouble(graphic, A_OBJGRAPH_XMIN, box[0]);
    RecSetDouble(graphic, A_OBJGRAPH_XMAX, box[1]);
    RecSetDouble(graphic, A_OBJGRAPH_YMIN, box[2]);
    RecSetDouble(graphic, A_OBJGRAPH_YMAX, box[3]);
}

bool WritingMetafile() {
    return WindowDevice().metafileMode;
}

} // namespace

void DrawGraphicObject(Record* /*space*/, Record* graphic, std::vector<Record*>* marksLater) {
    // Opens the device object that EndDeviceObject closes at the end; all drawing of this graphic
    // has to stay between the two.
    RecSetInt(graphic, A_OBJGRAPH_NUM, BeginDeviceObject(graphic));
    const int kind = RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH);
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    Record* symbol = GraphicSymbol(graphic);
    PlacementTransform t = GetElementPlacement(graphic);
    AttributeLocks locks = kind == T_MOTIF ? PatternLocks(graphic) : 0;
    FrameSettings frame;
    // Clears what the previous graphic left in the shared state, before this one's effects are
    // laid over it.
    SetGraphicState(DefaultGraphicAttributes(), &t);
    ApplyGraphicEffects(graphic, t, locks, frame);
    const bool highlighted = common != nullptr && RecGetInt(common, A_OBJAPP_EVID) == 1;
    // Runs after the graphic's own effects and on the same frame settings, so that highlighting
    // has the last word. A metafile gets the plain look, though the flag below is still recorded.
    if (highlighted && !WritingMetafile()) ApplyHighlightingEffect(IsLineLike(kind), locks, frame);
    RecSetInt(graphic, A_OBJGRAPH_EVID, highlighted ? 1 : 0);
    if (frame.visibility == 1) {
        // Drawing the frame may change the shared state, so it is saved and put back for the
        // symbol items that follow.
        GraphicAttributes saved;
        GetGraphicState(&saved);
        DrawFrame(graphic, t, frame);
        SetGraphicState(saved, &t);
    }
    DrawSymbolItems(graphic, symbol, t, locks);
    // A node's, flag's or drawing's label stands in its element's coordinates, as the erase pass
    // and the label's box take it; a link's placement is the identity.
    ForEachMember(R_OBJGRAPH_TEXTEGRAPH, graphic, [&](Record* label) {
        const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
        // Labels in any other status are skipped and keep that status.
        if (status == kLabelDisplayed || status == kLabelNew) DrawGraphicLabel(graphic, label, t);
    });
    RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    if (HasPlacedBox(kind)) PlaceBounds(graphic, symbol, t);
    if ((DefaultInt(kSelectionStyle) & kSelectionMarksDrawn) != 0) {
        Record* mark = FirstMemberOrNull(R_OBJGRAPH_SELECTGRAPH, graphic);
        // A mark being removed is neither drawn nor set back to drawn, which would undo the
        // removal.
        if (mark != nullptr && RecGetInt(mark, A_SELECTGRAPH_STATUT) != kSelectionRemoving) {
            // A link's handles lie on its ends, under the symbols drawn there after it.
            if (IsLineLike(kind) && marksLater != nullptr)
                marksLater->push_back(graphic);
            else
                DrawSelectionMarks(graphic);
            // Set even when the drawing was put off: a caller that passes a list must draw the
            // marks of every graphic in it.
            RecSetInt(mark, A_SELECTGRAPH_STATUT, kSelectionDrawn);
        }
    }
    EndDeviceObject(graphic);
}

void DrawGraphicLabel(Record* graphic, Record* label, const PlacementTransform& t) {
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    SetGraphicState(DefaultGraphicAttributes(), &t);
    if (Record* property = RecGetOwner(R_VARAPP_TEXTEGRAPH, label))
        ApplyPropertyLabelAttributes(property, t, space);
    GraphicAttributes& current = CurrentGraphicAttributes();
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    // Starts from the object's own flag; a highlighting effect on the label replaces it in either
    // direction.
    int highlighted = common != nullptr ? RecGetInt(common, A_OBJAPP_EVID) : 0;
    bool hasColour = false, hasSize = false, hasAngle = false;
    int colour = 0;
    double size = 0;
    // Colour, size and highlighting are only noted during the walk and applied after it, since
    // they depend on one another or on the precision, and the effects may come in any order.
    ForEachMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label, [&](Record* e) {
        const int i = RecGetInt(e, A_EFFTEXTEGRAPH_VALINT);
        const double d = RecGetDouble(e, A_EFFTEXTEGRAPH_VALFLOAT);
        switch (RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF)) {
        case FTextColor:
            hasColour = true, colour = i;
            break;
        case FTextSize:
            hasSize = true, size = d;
            break;
        case FTextFont:
            SetTextFont(i);
            break;
        case FTextPrecision:
            SetTextPrecision(i);
            break;
        case FTextPath:
            SetTextPath(i);
            break;
        case FCharExpansion:
            SetCharExpansion(d);
            break;
        case FCharSpacing:
            SetCharSpacing(d);
            break;
        case FSeparator:
            SetTextSeparator(static_cast<char16_t>(i));
            break;
        case FInterlineSpacing:
            SetTextLineSpacing(d);
            break;
        case FTextBkColor:
            SetTextBackgroundColor(i);
            break;
        case FTextAlignment:
            // Two alignments packed as decimal digits: 23 is passed on as 2 and 3.
            SetTextAlignment(i / 10, i % 10);
            break;
        case FTextAngle: {
            // Effects give the angle in degrees; 90 becomes the direction (0, 1).
            const double a = d * std::numbers::pi / 180.0;
            hasAngle = true;
            SetTextOrientation(std::cos(a), std::sin(a), t);
            break;
        }
        case FHighlighting:
            highlighted = i;
            break;
        default:
            break;
        }
    });
    const std::int32_t highlightColour = Highlighting().textColor;
    // Highlighting wins over the label's own colour, but only with a highlight colour set and
    // outside a metafile. With neither, the colour left by the property or the defaults stays.
    if (highlighted == 1 && highlightColour != kUnsetInt && !WritingMetafile())
        SetCurrentTextColor(highlightColour);
    else if (hasColour)
        SetCurrentTextColor(colour);
    if (hasSize) {
        // With a non-zero precision the size is a multiple of the space's text size: size 2 in a
        // space of text size 5 gives 10. With precision 0, or without a space, it stays 2.
        const double scale = current.textPrecision != 0 && space != nullptr
                                 ? RecGetDouble(space, A_ESPACE_TAILLETEXTE)
                                 : 1.0;
        SetTextSize(size * scale);
    }
    // An arc's label follows the direction stored with it unless an angle effect was found, which
    // must not be overwritten here.
    if (RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH) == T_ARC && !hasAngle)
        SetTextOrientation(RecGetDouble(label, A_TEXTEGRAPH_XORIENT),
                           RecGetDouble(label, A_TEXTEGRAPH_YORIENT), t);
    DrawLabelText(label, t);
    RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
}

} // namespace vesk
