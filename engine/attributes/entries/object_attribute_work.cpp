/*
 * Gives one net, subnet or element its own value of an attribute, or takes it away, and brings the
 * graphics that show it into line. Elements arrive as their common record, from which the type and
 * the specific record are reached. Setting stores the value and pushes it to what depends on it;
 * unsetting removes the own entry first and then applies what effects, groups or an owner give
 * instead. The caller must have matched the code to the kind beforehand, and calls once for each
 * member of a group.
 */
#include "attributes/entries/object_attribute_work.h"

#include "attributes/entries/attribute_entries.h"
#include "attributes/entries/own_entries.h"
#include "attributes/groups/group_members.h"
#include "graph/context_services.h"
#include "graph/create/link_create.h"
#include "graph/create/node_create.h"
#include "graph/delete/delete_cascades.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "graph/query/group_membership.h"
#include "graph/query/propagate.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"

namespace vesk {
namespace {

bool IsNet(const Record* r) {
    return r->tag == T_RESEAU || r->tag == T_SOUSRESEAU;
}

// The tag of a common record is T_OBJAPP whatever the element, so the element's type has to come
// from this field.
int TypeOf(Record* common) {
    return RecGetInt(common, A_OBJAPP_TYPEAPP);
}

bool IsTextCode(int code) {
    return (code >= FTextSize && code <= FTextPath) || code == FSeparator ||
           code == FInterlineSpacing;
}

// Takes an element or a group alike, since FallbackBit passes either. A code other than the first
// two is read as FResizing.
bool StateBit(Record* r, int code) {
    if (code == FSelectability) return IsSelectable(r) != 0;
    if (code == FMobility) return IsMovable(r) != 0;
    return IsResizable(r) != 0;
}

// Reads the value now in force, not the own entry; FallbackBehaviour uses it as the last resort,
// which then leaves the element as it is.
int CommonBehaviour(Record* common, int code) {
    switch (code) {
    case FDetectability:
        return RecGetInt(common, A_OBJAPP_DETEC);
    case FVisibility:
        return RecGetInt(common, A_OBJAPP_VISIB);
    case FHighlighting:
        return RecGetInt(common, A_OBJAPP_EVID);
    default:
        return RecGetInt(common, A_OBJAPP_PRIOR);
    }
}

// Relies on the behaviour codes being numbered in one run. The state bit codes must stay outside
// that run, because SetOwnValue and UnsetOwnValue make this test before their switch.
bool IsBehaviour(int code) {
    return code >= FDetectability && code <= FPriority;
}

// Expects a net or subnet record or a common record. Nodes and links go through their own setters,
// while for the other kinds the field is written directly.
void SetNumber(Record* object, int number) {
    if (IsNet(object)) {
        RecSetInt(object, object->tag == T_RESEAU ? A_RESEAU_NUM : A_SOUSRESEAU_NUM, number);
        return;
    }
    switch (TypeOf(object)) {
    case T_NOEUD:
        SetNodeNumber(object, number);
        break;
    case T_ARC:
        SetLinkNumber(object, number);
        break;
    default:
        RecSetInt(object, A_OBJAPP_NUM, number);
        break;
    }
}

void SetName(Record* object, const char16_t* name) {
    if (name == nullptr) name = u"";
    if (IsNet(object)) {
        RecSetString(object, object->tag == T_RESEAU ? A_RESEAU_NOM : A_SOUSRESEAU_NOM, name);
        return;
    }
    switch (TypeOf(object)) {
    case T_NOEUD:
        SetNodeName(object, name);
        break;
    case T_ARC:
        SetLinkName(object, name);
        break;
    default:
        RecSetString(object, A_OBJAPP_NOM, name);
        break;
    }
}

// Obsolete graphics only wait to be erased, so they get no new shape.
void RebuildLinkShapes(Record* common) {
    for (Record* g : CollectMembers(R_OBJAPP_OBJGRAPH, common))
        if (GetGraphicStatus(g) != kGraphicObsolete) RebuildLinkShape(g);
}

// Must tell the same kinds apart as ArrowAttribute, because UnsetOwnValue writes this default into
// the field that function names.
int DefaultArrowMode(int type) {
    switch (type) {
    case T_INDIC:
        return DefaultInt(1068);
    case T_TRAITUNION:
        return DefaultInt(1143);
    default:
        return DefaultInt(1079);
    }
}

int ArrowAttribute(int type) {
    switch (type) {
    case T_INDIC:
        return A_INDIC_TYPEFLECHE;
    case T_TRAITUNION:
        return A_TRAITUNION_TYPEFLECHE;
    default:
        return A_ARC_TYPEFLECHE;
    }
}

// The value a behaviour code falls back to without an own value.
int FallbackBehaviour(Record* common, int code) {
    const int type = TypeOf(common);
    // A rerouter looks only to the default rerouter group; effects and its dominant group are not
    // asked.
    if (type == T_INDIC) {
        Record* group = GetDefaultRerouterGroup();
        return group != nullptr ? GroupBehaviourValue(group, code) : CommonBehaviour(common, code);
    }
    // A point follows the element that owns it, with a priority one higher: an owner at priority 3
    // gives the point 4, while its visibility is taken unchanged.
    if (type == T_POINTOBJET) {
        Record* owner = RecGetOwner(R_OBJAPP_OBJAPP, common);
        if (owner == nullptr) return CommonBehaviour(common, code);
        return CommonBehaviour(owner, code) + (code == FPriority ? 1 : 0);
    }
    // For the remaining kinds an effect comes before the dominant group, with -1 meaning that no
    // effect gives a value. Priority skips the effects and goes straight to the group.
    if (code != FPriority)
        if (const int effect = GetEffectAttributeValue(common, code); effect != -1) return effect;
    Record* group = GetDominantGroup(common);
    return group != nullptr ? GroupBehaviourValue(group, code) : CommonBehaviour(common, code);
}

// Follows the same order as the behaviours, but without special cases for rerouters and points. An
// effect of 1 sets the bit, any other value except -1 clears it, and with neither effect nor group
// the present bit stays.
bool FallbackBit(Record* common, int code) {
    if (const int effect = GetEffectAttributeValue(common, code); effect != -1) return effect == 1;
    Record* group = GetDominantGroup(common);
    return group != nullptr ? StateBit(group, code) : StateBit(common, code);
}

} // namespace

// Works graphic by graphic: the space that owns each graphic still in use tells where to rebuild.
// Elements of other kinds pass through the loop unchanged.
void RebuildArrows(Record* common) {
    Record* element = GetObjectSpecificRecord(common);
    if (element == nullptr) return;
    for (Record* g : CollectMembers(R_OBJAPP_OBJGRAPH, common)) {
        if (GetGraphicStatus(g) == kGraphicObsolete) continue;
        Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, g);
        if (element->tag == T_ARC)
            RebuildLinkGraphics(element, space);
        else if (element->tag == T_INDIC)
            RebuildRerouterGraphic(element, space);
        else if (element->tag == T_TRAITUNION)
            RebuildRelaterGraphic(element, space);
    }
}

int SetOwnValue(Record* object, int code, const AttrListValue& v) {
    if (IsNet(object)) {
        if (code == FObjectNumber) SetNumber(object, v.i);
        if (code == FObjectName) SetName(object, v.s);
        if (code == FNotes)
            RecSetString(object, object->tag == T_RESEAU ? A_RESEAU_LIBELLE : A_SOUSRESEAU_LIBELLE,
                         v.s != nullptr ? v.s : u"");
        return 0;
    }
    Record* common = object;
    const int type = TypeOf(common);
    EffectValue value;
    // The propagation puts the value in force, and the entry records it as the element's own,
    // which is what UnsetOwnValue later removes.
    if (IsBehaviour(code)) {
        PropagateBehaviour(common, code, v.i);
        SetOwnAttributeEntry(common, code, v.i);
        return 0;
    }
    switch (code) {
    case FSelectability:
    case FMobility:
    case FResizing:
        ApplyStateBitEntry(common, code, v.i);
        return 0;
    case FObjectNumber:
        SetNumber(common, v.i);
        return 0;
    case FObjectName:
        SetName(common, v.s);
        return 0;
    case FSymbol: {
        Record* symbol = LoadSymbol(v.s != nullptr ? v.s : u"");
        value.record = symbol;
        // The effect entry records the symbol as the element's own; the graphics themselves change
        // only through the call after it.
        SetObjectGraphicEffect(common, FSymbol, kEffectRecord, value);
        GiveSymbolToGraphics(common, symbol);
        return 0;
    }
    case FPatternModel: {
        // SetObjectAttribute has tested this already, but a direct caller may not have. The return
        // comes before the cast and before anything is changed.
        if (!IsRecordOfType(T_TYPEMOTIF, v.p) || IsObjectAbsent(v.p))
            return FERR_NO_SUCH_PATTERN_MODEL;
        Record* model = static_cast<Record*>(const_cast<void*>(v.p));
        value.record = model;
        SetObjectGraphicEffect(common, FPatternModel, kEffectRecord, value);
        PlacePatternOnLink(GetObjectSpecificRecord(common), model);
        // Only a discontinuous pattern affects the shape of the link itself; for other patterns
        // the shapes are kept.
        if (RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS) RebuildLinkShapes(common);
        return 0;
    }
    case FArrowMode:
        // The mode must be stored before the rebuild, which is given only the element and would
        // otherwise work from the old one.
        RecSetInt(GetObjectSpecificRecord(common), ArrowAttribute(type), v.i);
        RebuildArrows(common);
        return 0;
    case FPositionOnSegment:
        if (!(v.d > 0.0 && v.d <= 1.0)) return FERR_RATIO;
        RecSetDouble(GetObjectSpecificRecord(common), A_INDIC_DISTANCE, v.d);
        RebuildArrows(common);
        return 0;
    default:
        break;
    }
    // What is left are plain graphic codes, and the type the value was read with decides how the
    // effect is stored.
    if (v.type == AttrValueType::Double) {
        value.d = v.d;
        SetObjectGraphicEffect(common, code, kEffectDouble, value);
    } else {
        // FSeparator travels as an integer holding the character.
        value.i = v.i;
        SetObjectGraphicEffect(common, code, kEffectInt, value);
    }
    // The patterns that take their colour from the link must follow a change of its line colour;
    // UnsetOwnValue does the same when the colour is withdrawn.
    if (code == FLineColor && type == T_ARC) RecolourSlavePatterns(common);
    // Text settings change the extent of a drawing's text, so its bounds are computed again from
    // its graphic in the default space. Without a graphic there the bounds stay as they are.
    if (type == T_HABILLAGE && IsTextCode(code))
        if (Record* master = FindObjectGraphic(common, GetDefaultSpace()))
            ComputeSymbolBounds(GetObjectSpecificRecord(common), GraphicSymbol(master));
    return 0;
}

void UnsetOwnValue(Record* object, int code, Record* model) {
    // Nets have no group or effect to fall back on here: the number returns to 0 and the name to
    // the empty string.
    if (IsNet(object)) {
        if (code == FObjectNumber) SetNumber(object, 0);
        if (code == FObjectName) SetName(object, u"");
        return;
    }
    Record* common = object;
    const int type = TypeOf(common);
    if (IsBehaviour(code)) {
        // The own entry goes first, so that the fallback is worked out on an element that no
        // longer holds it.
        RemoveOwnAttributeEntry(code, common);
        PropagateBehaviour(common, code, FallbackBehaviour(common, code));
        return;
    }
    switch (code) {
    case FSelectability:
    case FMobility:
    case FResizing:
        RemoveOwnAttributeEntry(code, common);
        SetStateBit(common, code, FallbackBit(common, code) ? 1 : 0);
        return;
    case FObjectNumber:
        SetNumber(common, 0);
        return;
    case FObjectName:
        SetName(common, u"");
        return;
    case FSymbol:
        RemoveOwnGraphicEntry(FSymbol, common, nullptr);
        GiveMemberSymbolInForce(common);
        return;
    case FPatternModel: {
        // Without a model nothing tells which pattern to take away, so the call ends with no
        // change.
        if (model == nullptr) return;
        RemoveOwnGraphicEntry(FPatternModel, common, model);
        Record* link = GetObjectSpecificRecord(common);
        // The walk ends at null or on returning to the link. Only the first pattern of the model
        // is deleted, so with two of the same model one remains. The break is needed because p
        // cannot be used to find the next member once it is deleted.
        for (Record* p = FirstMemberOrNull(R_ARC_MOTIF, link); p != nullptr && p != link;
             p = RecNextMember(R_ARC_MOTIF, p))
            if (RecGetOwner(R_TYPEMOTIF_MOTIF, p) == model) {
                DeletePatternCascade(p);
                break;
            }
        if (RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS) {
            RebuildLinkShapes(common);
            return;
        }
        // The shapes stay, so displayed graphics are only set back to new; graphics in another
        // status keep theirs.
        for (Record* g : CollectMembers(R_OBJAPP_OBJGRAPH, common))
            if (GetGraphicStatus(g) == kGraphicDisplayed)
                RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicNew);
        return;
    }
    case FArrowMode:
        // The old arrows would stay drawn: rebuilt as the setter does.
        RecSetInt(GetObjectSpecificRecord(common), ArrowAttribute(type), DefaultArrowMode(type));
        RebuildArrows(common);
        return;
    default:
        RemoveOwnGraphicEntry(code, common, nullptr);
        if (code == FLineColor && type == T_ARC) RecolourSlavePatterns(common);
        return;
    }
}

} // namespace vesk
