// The erase pass: what is to disappear drawn once more, with its old look, in the space's
// background colour; statuses then move on.
#include <array>

#include "display/devices/device_dispatch.h"
#include "display/devices/transform_slots.h"
#include "display/devices/window/window_device.h"
#include "display/render/graphic_object.h"
#include "display/render/renderer.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/open/engine_defaults.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Removes graphics from the screen by drawing them again in the background colour.
// EraseListedGraphics sets up that colour and the erase flag, passes each listed graphic to
// EraseGraphicObject, then advances its status or deletes it. For one graphic the order is frame,
// symbol, labels, selection marks, all under the placement and entries of its old look. The flag
// is shared with the subsymbol step through InEraseMode and must be up only while the list is
// walked.
bool g_eraseMode = false;

constexpr int kSelectionStyleCode = 1234;
constexpr int kSelectionHandles = 1; // F_HANDLE
constexpr int kLabelShowsValue = 2037;
constexpr int kLabelShowsName = 2038;

bool IsLineLike(int kind) {
    return kind == T_ARC || kind == T_INDIC || kind == T_HAMPE || kind == T_TRAITUNION;
}

// Where the graphic was last drawn.
PlacementTransform ErasePlacement(const Record* graphic) {
    PlacementTransform t;
    const Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    const double x = RecGetDouble(graphic, A_OBJGRAPH_X), y = RecGetDouble(graphic, A_OBJGRAPH_Y);
    // Nodes, T_MOTIF and flags are scaled by the space's symbol size: with 2.0, a symbol point at
    // (3, 1) lands at (x + 6, y + 2). T_HABILLAGE and T_POINTOBJET are only moved, and other kinds
    // keep the default transform.
    switch (RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH)) {
    case T_NOEUD:
    case T_MOTIF:
    case T_DRAPEAU:
        t.tx = x, t.ty = y;
        t.m11 = t.m22 = space != nullptr ? RecGetDouble(space, A_ESPACE_TAILLEFIG) : 1.0;
        t.mode = kTransformTranslation | kTransformLinear;
        break;
    case T_HABILLAGE:
    case T_POINTOBJET:
        t.tx = x, t.ty = y;
        t.mode = kTransformTranslation;
        break;
    default:
        break;
    }
    return t;
}

// The selection mark is drawn over (in the mark colour the pass set) and then forgotten or
// left to be drawn again.
void EraseSelectionMark(Record* graphic, bool draw) {
    if (draw && FirstMemberOrNull(R_OBJGRAPH_SELECTGRAPH, graphic) != nullptr)
        DrawSelectionMarks(graphic);
    // Committed even when nothing was drawn, so the mark's state advances either way.
    CommitSelectionMark(graphic);
}

void SetLabelText(Record* label, const char16_t* text) {
    RecSetString(label, A_TEXTEGRAPH_VALTEXTE, text != nullptr ? text : u"");
}

} // namespace

bool InEraseMode() {
    return g_eraseMode;
}

int SpaceBackgroundColour(const Record* space) {
    return space != nullptr ? GetTransformBackground(RecGetInt(space, A_ESPACE_NUMTRANS)) : 7;
}

void DrawSymbolInColour(Record* graphic, const PlacementTransform& t, AttributeLocks locks,
                        int colour) {
    if (graphic == nullptr) return;
    SetLineColor(colour);
    SetFillColor(colour);
    SetCurrentTextColor(colour);
    SetMarkerColor(colour);
    // The colours alone would not last, as symbol items bring their own; the locks hold them off.
    // Locks already gathered stay, so widths and styles from the entries still shape what is drawn
    // over.
    locks |= kOverrideLineColor | kOverrideFillColor | kOverrideTextColor | kOverrideMarkerColor;
    DrawSymbolItems(graphic, GraphicSymbol(graphic), t, locks);
}

void EraseLabelGraphic(Record* graphic, Record* label, const PlacementTransform& t) {
    if (graphic == nullptr || label == nullptr) return;
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    // Back to the defaults, so that nothing set for the symbol or the previous label carries over.
    SetGraphicState(DefaultGraphicAttributes(), nullptr);
    Record* property = RecGetOwner(R_VARAPP_TEXTEGRAPH, label);
    int mode = 0;
    if (property != nullptr) {
        ApplyPropertyLabelAttributes(property, t, space);
        mode = RecGetInt(property, A_VARAPP_TEXTE);
    }
    // A link's label stores its own direction. It is set after the property's attributes,
    // replacing their angle, and before the label's own entries, which may replace it again.
    if (RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH) == T_ARC)
        SetTextOrientation(RecGetDouble(label, A_TEXTEGRAPH_XORIENT),
                           RecGetDouble(label, A_TEXTEGRAPH_YORIENT), t);
    for (Record* e = RecFirstMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label); e != nullptr && e != label;
         e = RecNextMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, e)) {
        const int code = RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF);
        const double d = RecGetDouble(e, A_EFFTEXTEGRAPH_VALFLOAT);
        // The label's own size is used as stored, while the property's size was scaled by the
        // space.
        if (code == FTextSize)
            SetTextSize(d);
        else if (code != FTextColor && code != FTextBkColor)
            ApplyLabelTextCode(code, RecGetInt(e, A_EFFTEXTEGRAPH_VALINT), d, IdentityTransform());
    }
    // Set after all the entries, since the property's attributes may have put other colours in
    // place.
    const int background = SpaceBackgroundColour(space);
    SetCurrentTextColor(background);
    SetTextBackgroundColor(background);
    DrawLabelText(label, t);
    // Statuses move only once the text is drawn over, because drawing needs the old text and a
    // deleted label cannot be drawn.
    switch (RecGetInt(label, A_TEXTEGRAPH_STATUT)) {
    case kLabelDisplayed:
        RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelNew);
        break;
    case kLabelHidden:
        RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelHiddenOffScreen);
        break;
    case kLabelRecompute: {
        const Record* text = RecGetOwner(R_TEXTEVAR_TEXTEGRAPH, label);
        // The new text may go in now that the old one has been erased. A label without a property
        // has mode 0 and ends up hidden; with any other mode it keeps the recompute status.
        if (mode == kLabelShowsValue || mode == kLabelShowsName) {
            if (text != nullptr)
                SetLabelText(label, RecGetString(text, mode == kLabelShowsValue ? A_TEXTEVAR_VALEUR
                                                                                : A_TEXTEVAR_NOM));
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelNew);
        } else if (mode == 0) {
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelHiddenOffScreen);
        }
        break;
    }
    case kLabelDelete:
        RecDeleteTEXTEGRAPH(label);
        break;
    default:
        break;
    }
}

void EraseGraphicObject(Record* space, Record* graphic) {
    if (graphic == nullptr) return;
    if (RecGetInt(graphic, A_OBJGRAPH_NUM) != 0) {
        // A vector-file object is removed by its number, not drawn over.
        RecSetInt(graphic, A_OBJGRAPH_NUM, 0);
        EraseSelectionMark(graphic, true);
        // An obsolete graphic is left as it is, for EraseListedGraphics to delete by that status.
        if (GetGraphicStatus(graphic) != kGraphicObsolete) {
            CommitGraphicState(graphic);
            UpdateLabelTexts(graphic);
        }
        return;
    }
    const int background = SpaceBackgroundColour(space);
    PlacementTransform t = ErasePlacement(graphic);
    // The defaults come before the entries, which then override them one by one.
    SetGraphicState(DefaultGraphicAttributes(), &t);
    AttributeLocks locks = 0;
    FrameSettings frame;
    // This call also moves the entry states on, so it must run just once for each erased graphic.
    ApplyGraphicEffects(graphic, t, locks, frame);
    // Applied after the graphic's own entries, so that highlighting wins where both set a value.
    if (RecGetInt(graphic, A_OBJGRAPH_EVID) == 1)
        ApplyHighlightingEffect(IsLineLike(RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH)), locks, frame);
    if (frame.visibility == 1) {
        // DrawFrame changes the line and fill settings that the entries have just made for the
        // symbol, so they are kept and put back.
        GraphicAttributes saved;
        GetGraphicState(&saved);
        frame.lineColor = frame.fillColor = background;
        DrawFrame(graphic, t, frame);
        SetGraphicState(saved, nullptr);
    }
    DrawSymbolInColour(graphic, t, locks, background);
    for (Record* label = RecFirstMember(R_OBJGRAPH_TEXTEGRAPH, graphic);
         label != nullptr && label != graphic;) {
        // Fetched first, because erasing a label can delete it.
        Record* next = RecNextMember(R_OBJGRAPH_TEXTEGRAPH, label);
        const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
        // Labels in these two statuses are not on the screen, so there is nothing to draw over.
        if (status != kLabelHiddenOffScreen && status != kLabelNew)
            EraseLabelGraphic(graphic, label, t);
        label = next;
    }
    EraseSelectionMark(graphic, (DefaultInt(kSelectionStyleCode) & kSelectionHandles) != 0);
}

void EraseListedGraphics(Record* space) {
    if (EraseList() == nullptr) return;
    GraphicAttributes saved;
    GetGraphicState(&saved);
    std::array<int, 4> markerColours{};
    const int background = SpaceBackgroundColour(space);
    // The colours of the four point markers are kept apart from the graphic state, so they are
    // saved and changed separately.
    for (int kind = 0; kind < 4; ++kind) {
        markerColours[kind] = GetPointMarkerSettings(kind).color;
        GetPointMarkerSettings(kind).color = background;
    }
    SetMarkColor(background);
    g_eraseMode = true;
    for (ResultCell* c = EraseList(); c != nullptr; c = c->next) {
        auto* graphic = static_cast<Record*>(c->value);
        if (graphic == nullptr) continue;
        EraseGraphicObject(space, graphic);
        // Read after the erase, which may itself have moved the status on.
        switch (GetGraphicStatus(graphic)) {
        case kGraphicDisplayed:
        case kGraphicModified:
            // The graphic counts as new again, whether it had changed or not, since its picture is
            // gone.
            RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicNew);
            break;
        case kGraphicHidden:
            RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicHiddenOffScreen);
            break;
        case kGraphicObsolete:
            c->value = nullptr; // the list must not name it once it is gone
            DeleteGraphicObject(graphic);
            break;
        default:
            break;
        }
    }
    // Put back after the whole list, as each graphic leaves its own attributes behind.
    SetGraphicState(saved, nullptr);
    g_eraseMode = false;
    for (int kind = 0; kind < 4; ++kind)
        GetPointMarkerSettings(kind).color = markerColours[kind];
}

} // namespace vesk
