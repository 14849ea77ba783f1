/*
 * Creates the labels that show an element's property and puts them in place. A label belongs to a
 * graphic and is linked to both its property and the label text it shows; the property decides
 * between name and value, and where the label sits. One path copies an existing label into another
 * graphic and keeps its coordinates, the other creates labels for a text across the element's
 * graphics and computes their position. Some properties have a label host, in which case the
 * labels sit on a child of the element while the text stays with the element.
 */
#include <vector>

#include "display/render/graphic_object.h"
#include "display/render/link_positions.h"
#include "graph/create/flag_create.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/port_position.h"
#include "store/constructors.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// A value of the property's label mode, compared with A_VARAPP_TEXTE.
constexpr int kLabelsDisabled = 0;

const char16_t* OrEmpty(const char16_t* s) {
    return s != nullptr ? s : u"";
}

// The text a label of the property shows, by the property's label mode.
const char16_t* LabelText(Record* property, Record* text) {
    if (text == nullptr) return u"";
    // Without a property, or in a mode other than the value mode, the name is used.
    const bool value =
        property != nullptr && RecGetInt(property, A_VARAPP_TEXTE) == F_PROPERTY_VALUE;
    return OrEmpty(RecGetString(text, value ? A_TEXTEVAR_VALEUR : A_TEXTEVAR_NOM));
}

// The label host of the property (a flag model or a drawing group), or null.
Record* LabelHost(Record* property) {
    return property != nullptr ? RecGetOwner(R_CLASSE_VARAPP_REF, property) : nullptr;
}

// The label text of the property that a label in the graphic shows: the element's, or, for the
// child of a label host, the text of the element it is attached to.
Record* LabelTextOf(Record* property, Record* graphic) {
    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, graphic);
    if (common == nullptr || property == nullptr) return nullptr;
    if (Record* host = LabelHost(property)) {
        Record* parent = RecGetOwner(R_OBJAPP_OBJAPP, common);
        // Climbs to the parent when this element is the very child the parent has for the host;
        // otherwise the search stays on the element itself.
        if (parent != nullptr && FindChildOfGroup(parent, host) == common) common = parent;
    }
    Record* found = nullptr;
    ForEachMember(R_OBJAPP_TEXTEVAR, common, [&](Record* t) {
        // The walk does not stop at a match, so the null test is what keeps the first one.
        if (found == nullptr && RecGetOwner(R_VARAPP_TEXTEVAR, t) == property) found = t;
    });
    return found;
}

} // namespace

Record* CreateLabelGraphic(Record* label, Record* graphic) {
    Record* copy = RecCreateTEXTEGRAPH(graphic);
    Record* property = RecGetOwner(R_VARAPP_TEXTEGRAPH, label);
    Record* text = LabelTextOf(property, graphic);
    // If the target graphic's element has no text for the property, the copy shows the text of the
    // source label, which may itself be missing.
    if (text == nullptr) text = RecGetOwner(R_TEXTEVAR_TEXTEGRAPH, label);
    // The string is worked out again from the text record instead of being copied, so it follows
    // the current name or value.
    RecSetString(copy, A_TEXTEGRAPH_VALTEXTE, LabelText(property, text));
    for (int a : {A_TEXTEGRAPH_X, A_TEXTEGRAPH_Y, A_TEXTEGRAPH_XORIENT, A_TEXTEGRAPH_YORIENT})
        RecSetDouble(copy, a, RecGetDouble(label, a));
    // Both hidden statuses become hidden off screen, and the rest start as new. A label due for
    // deletion would come back as new, so CreateGraphicObject filters those out before calling.
    const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
    RecSetInt(copy, A_TEXTEGRAPH_STATUT,
              status == kLabelHidden || status == kLabelHiddenOffScreen ? kLabelHiddenOffScreen
                                                                        : kLabelNew);
    if (text != nullptr) RecInsertMember(R_TEXTEVAR_TEXTEGRAPH, text, copy);
    if (property != nullptr) RecInsertMember(R_VARAPP_TEXTEGRAPH, property, copy);
    // Attribute entries, oldest first so that each copy at the front keeps the order.
    std::vector<Record*> entries;
    // Collected into a vector first, as the copies have to be made in reverse order.
    ForEachMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label, [&](Record* e) { entries.push_back(e); });
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Record* c = RecCreateEFFTEXTEGRAPH(copy);
        RecSetInt(c, A_EFFTEXTEGRAPH_TYPEEFF, RecGetInt(*it, A_EFFTEXTEGRAPH_TYPEEFF));
        RecSetInt(c, A_EFFTEXTEGRAPH_VALINT, RecGetInt(*it, A_EFFTEXTEGRAPH_VALINT));
        RecSetDouble(c, A_EFFTEXTEGRAPH_VALFLOAT, RecGetDouble(*it, A_EFFTEXTEGRAPH_VALFLOAT));
    }
    return copy;
}

void CreateValueLabelGraphics(Record* text) {
    Record* property = RecGetOwner(R_VARAPP_TEXTEVAR, text);
    Record* element = RecGetOwner(R_OBJAPP_TEXTEVAR, text);
    if (property == nullptr || element == nullptr) return;
    // The labels go on the host's child; when the element has no such child there is nothing to
    // label.
    if (Record* host = LabelHost(property)) {
        element = FindChildOfGroup(element, host);
        if (element == nullptr) return;
    }
    const int mode = RecGetInt(property, A_VARAPP_TEXTE);
    const bool disabled = mode == kLabelsDisabled;
    // In disabled mode the labels are still created, with empty text and hidden off screen, so the
    // records and their links exist.
    const char16_t* shown = disabled ? u""
                            : mode == F_PROPERTY_VALUE
                                ? OrEmpty(RecGetString(text, A_TEXTEVAR_VALEUR))
                                : OrEmpty(RecGetString(text, A_TEXTEVAR_NOM));
    // The list is complete before the first label is created, so the loop that changes records
    // does not run inside the chain walk.
    std::vector<Record*> graphics;
    ForEachMember(R_OBJAPP_OBJGRAPH, element, [&](Record* g) {
        if (GetGraphicStatus(g) != kGraphicObsolete) graphics.push_back(g);
    });
    for (Record* g : graphics) {
        Record* label = RecCreateTEXTEGRAPH(g);
        RecInsertMember(R_TEXTEVAR_TEXTEGRAPH, text, label);
        // Must come before PlaceLabelText, which finds the property through this relation and
        // returns without placing the label when it is missing.
        RecInsertMember(R_VARAPP_TEXTEGRAPH, property, label);
        RecSetString(label, A_TEXTEGRAPH_VALTEXTE, shown);
        RecSetInt(label, A_TEXTEGRAPH_STATUT, disabled ? kLabelHiddenOffScreen : kLabelNew);
        PlaceLabelText(label);
        // A displayed graphic has to be marked because its content changed; one in another status
        // keeps it, and a hidden label changes nothing visible.
        if (!disabled && GetGraphicStatus(g) == kGraphicDisplayed)
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
    }
}

void PlaceLabelText(Record* label) {
    Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
    Record* property = RecGetOwner(R_VARAPP_TEXTEGRAPH, label);
    if (graphic == nullptr || property == nullptr) return;
    // The horizontal default direction holds for elements other than links; a link replaces it
    // with its own direction.
    Point at, direction{1.0, 0.0};
    // A link has no port for its label, so distance, distance type and side come from the
    // property. The distance type is stored as a double and cut to an integer.
    if (RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH) == T_ARC) {
        const LinkLabelSettings settings{
            RecGetDouble(property, A_VARAPP_DISTANCE),
            static_cast<int>(RecGetDouble(property, A_VARAPP_TYPEDISTANCE)),
            RecGetInt(property, A_VARAPP_POSITION)};
        const LabelAnchor anchor = ComputeLinkLabelPosition(graphic, settings);
        at = anchor.at;
        direction = anchor.direction;
    } else {
        // The property's attachment number selects the label port on the graphic.
        at = ComputePortPosition(graphic, kLabelPortKind, RecGetInt(property, A_VARAPP_PTATT));
    }
    RecSetDouble(label, A_TEXTEGRAPH_X, at.x);
    RecSetDouble(label, A_TEXTEGRAPH_Y, at.y);
    RecSetDouble(label, A_TEXTEGRAPH_XORIENT, direction.x);
    RecSetDouble(label, A_TEXTEGRAPH_YORIENT, direction.y);
}

} // namespace vesk
