/*
 * Puts one object into a subnet together with whatever must or may accompany it, and finishes the
 * representative links this creates. The attribute list is first reduced to option flags, and an
 * Inserter then dispatches on the object's kind and walks its relations, adding each companion
 * whose ends are already members. Every addition may return representative links, which are joined
 * into one result list. The caller posts creation events for that list and then applies the
 * attributes, in that order, because applying them also frees it.
 */
#include "graph/subnets/subnet_insert.h"

#include <vector>

#include "display/render/link_graphics.h"
#include "graph/create/link_create.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/subnets/subnet_membership.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kLinkCreated = 33;

int KindOf(const Record* common) {
    return RecGetInt(common, A_OBJAPP_TYPEAPP);
}

// Returns a copy so that callers can add objects to the subnet without doing so in the middle of a
// walk over the relation.
std::vector<Record*> Children(Record* common) {
    std::vector<Record*> out;
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* c) { out.push_back(c); });
    return out;
}

// The object at one end of a relater, whatever its kind.
Record* RelaterEnd(Record* relater, bool first) {
    // Each row pairs the relation for a relater's first end with the tag its owner must have. The
    // second-end relation is reached by adding one fixed distance, taken from the node pair, so
    // all four pairs of relation numbers must be spaced alike. Null means no row matched, which
    // EndIn treats as a member.
    const int rels[4][2] = {{R_NOEUD_TRAITUNION_1, T_NOEUD},
                            {R_ARC_TRAITUNION_1, T_ARC},
                            {R_DRAPEAU_TRAITUNION_1, T_DRAPEAU},
                            {R_HABILLAGE_TRAITUNION_1, T_HABILLAGE}};
    const int shift = first ? 0 : R_NOEUD_TRAITUNION_2 - R_NOEUD_TRAITUNION_1;
    for (const auto& r : rels) {
        Record* owner = RecGetOwner(r[0] + shift, relater);
        if (owner != nullptr && owner->tag == r[1]) return owner;
    }
    return nullptr;
}

// Carries one insertion: the target subnet, the options, and the representative links gathered so
// far. One instance serves one InsertObjectInSubnet call, and Take passes the list to the caller,
// who must release it.
class Inserter {
  public:
    Inserter(Record* subnet, const SubnetInsertOptions& o) : subnet_(subnet), o_(o) {}
    ResultCell* Take() { return out_; }

    bool In(Record* common) const { return IsObjectInSubnet(common, subnet_) != 0; }
    // A missing end counts as a member.
    bool EndIn(Record* object) const {
        return object == nullptr || In(GetObjectCommonRecord(object));
    }

    void Add(Record* common) {
        // Members are skipped, so the walks below may reach the same object by several paths
        // without adding it twice.
        if (!In(common)) out_ = AppendResultList(out_, AddObjectToSubnet(subnet_, common));
    }

    void AddPorts(Record* common) {
        for (Record* c : Children(common))
            if (KindOf(c) == T_POINTOBJET) Add(c);
    }

    // A flag always comes with its pole and its ports.
    void AddFlag(Record* flagCommon) {
        Add(flagCommon);
        // A flag may have no pole, in which case only the flag and its ports go in.
        if (Record* pole = FirstMemberOrNull(R_DRAPEAU_HAMPE, GetObjectSpecificRecord(flagCommon)))
            Add(GetObjectCommonRecord(pole));
        AddPorts(flagCommon);
    }

    // Deliberately shallow: nodes and drawings bound to this object are not followed. Bound nodes
    // and link ends enter this way, so FBoundNodes and FConnectedNodes reach one step and do not
    // spread across the net.
    void AddWithFlagsAndPorts(Record* common) {
        Add(common);
        for (Record* c : Children(common)) {
            if (KindOf(c) == T_DRAPEAU) AddFlag(c);
            if (KindOf(c) == T_POINTOBJET) Add(c);
        }
    }

    // A link with its patterns, flags, ports and, recursively, the links attached to it.
    void AddLinkWithDependants(Record* link) {
        Record* common = GetObjectCommonRecord(link);
        Add(common);
        ForEachMember(R_ARC_MOTIF, link, [&](Record* p) { Add(GetObjectCommonRecord(p)); });
        // Attached links are followed without testing their ends, unlike the link the caller
        // started from. The walk continues even if this link was already a member, so dependants
        // still outside are added.
        for (Record* c : Children(common)) {
            switch (KindOf(c)) {
            case T_DRAPEAU:
                AddFlag(c);
                break;
            case T_POINTOBJET:
                Add(c);
                break;
            case T_ARC:
                AddLinkWithDependants(GetObjectSpecificRecord(c));
                break;
            default:
                break;
            }
        }
    }

    // Node and drawing: the object, then what is attached to it.
    void AddCarrier(Record* common) {
        // Has to be read before Add changes the answer. Flags and ports are added only when the
        // object first enters, while bound nodes and drawings are tried each time. Inserting a
        // member node again with FBoundNodes therefore adds its bound nodes but does not bring
        // back flags removed earlier.
        const bool wasMember = In(common);
        Add(common);
        for (Record* c : Children(common)) {
            switch (KindOf(c)) {
            case T_NOEUD:
                if (o_.boundNodes && !In(c)) AddWithFlagsAndPorts(c);
                break;
            case T_DRAPEAU:
                if (!wasMember) AddFlag(c);
                break;
            case T_HABILLAGE:
                if (o_.boundDrawings && !In(c)) {
                    Add(c);
                    AddPorts(c);
                }
                break;
            case T_POINTOBJET:
                if (!wasMember) Add(c);
                break;
            default:
                break;
            }
        }
    }

    void AddRelaters(Record* object, int firstRel, int secondRel) {
        if (!o_.relaters) return;
        // The object is taken first as end one and then as end two, and the opposite end is the
        // one tested. On the first round, relaters come from firstRel and RelaterEnd is asked for
        // the second end.
        for (const bool first : {true, false}) {
            std::vector<Record*> relaters;
            ForEachMember(first ? firstRel : secondRel, object,
                          [&](Record* r) { relaters.push_back(r); });
            for (Record* r : relaters)
                if (EndIn(RelaterEnd(r, !first))) Add(GetObjectCommonRecord(r));
        }
    }

    void InsertRerouter(Record* rerouter) {
        Record* node = RecGetOwner(R_NOEUD_INDIC, rerouter);
        // All three ends must be inside: the node and both links. An end that does not exist does
        // not hold the rerouter back.
        if (EndIn(node) && EndIn(RecGetOwner(R_ARC_INDIC_1, rerouter)) &&
            EndIn(RecGetOwner(R_ARC_INDIC_2, rerouter)))
            Add(GetObjectCommonRecord(rerouter));
    }

    void InsertNode(Record* node) {
        Record* common = GetObjectCommonRecord(node);
        AddCarrier(common);
        if (o_.incidentLinks) {
            // Both directions are collected before the first addition. A link from the node to
            // itself is in both vectors; it enters as a leaving link, since its far end was just
            // added, and is skipped as a member in the second loop.
            std::vector<Record*> leaving;
            std::vector<Record*> arriving;
            ForEachMember(R_NOEUD_ARC_ORIG, node, [&](Record* l) { leaving.push_back(l); });
            ForEachMember(R_NOEUD_ARC_EXT, node, [&](Record* l) { arriving.push_back(l); });
            for (Record* l : leaving) {
                Record* lc = GetObjectCommonRecord(l);
                // A leaving link that is attached to another object is not taken here; it comes in
                // with its parent through AddLinkWithDependants.
                if (In(lc) || RecGetOwner(R_OBJAPP_OBJAPP, lc) != nullptr) continue;
                if (EndIn(RecGetOwner(R_NOEUD_ARC_EXT, l))) AddLinkWithDependants(l);
            }
            for (Record* l : arriving) {
                Record* lc = GetObjectCommonRecord(l);
                if (In(lc)) continue;
                Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, l);
                const bool parent = RecGetOwner(R_OBJAPP_OBJAPP, lc) != nullptr;
                // Two cases pass: a link with an origin node inside the subnet and no parent, or a
                // link with no origin node that is attached to a parent. A link with neither
                // origin nor parent stays out, and so does one whose origin is outside.
                if ((origin != nullptr && EndIn(origin) && !parent) ||
                    (origin == nullptr && parent))
                    AddLinkWithDependants(l);
            }
        }
        if (o_.rerouters) {
            std::vector<Record*> rerouters;
            ForEachMember(R_NOEUD_INDIC, node, [&](Record* r) { rerouters.push_back(r); });
            // The node itself has just been added, so only the two links of each rerouter remain
            // to be tested.
            for (Record* r : rerouters)
                if (!In(GetObjectCommonRecord(r)) && EndIn(RecGetOwner(R_ARC_INDIC_1, r)) &&
                    EndIn(RecGetOwner(R_ARC_INDIC_2, r)))
                    Add(GetObjectCommonRecord(r));
        }
        AddRelaters(node, R_NOEUD_TRAITUNION_1, R_NOEUD_TRAITUNION_2);
    }

    void InsertLink(Record* link) {
        Record* ends[2] = {RecGetOwner(R_NOEUD_ARC_ORIG, link), RecGetOwner(R_NOEUD_ARC_EXT, link)};
        // Missing ends are brought in before the link is tested, because the test needs both. For
        // a link from A to B with only A inside, the link stays out without FConnectedNodes; with
        // it, B enters with its flags and ports and the link follows.
        if (o_.connectedNodes)
            for (Record* end : ends)
                if (end != nullptr && !EndIn(end)) AddWithFlagsAndPorts(GetObjectCommonRecord(end));
        if (!In(GetObjectCommonRecord(link)) && EndIn(ends[0]) && EndIn(ends[1]))
            AddLinkWithDependants(link);
        AddRelaters(link, R_ARC_TRAITUNION_1, R_ARC_TRAITUNION_2);
        if (o_.rerouters) {
            std::vector<Record*> rerouters;
            for (int rel : {R_ARC_INDIC_1, R_ARC_INDIC_2})
                ForEachMember(rel, link, [&](Record* r) { rerouters.push_back(r); });
            // The full test is used because this link may still be outside if one of its ends is.
            // A rerouter collected from both relations is added once.
            for (Record* r : rerouters)
                InsertRerouter(r);
        }
    }

    void InsertDrawing(Record* drawing) {
        AddCarrier(GetObjectCommonRecord(drawing));
        AddRelaters(drawing, R_HABILLAGE_TRAITUNION_1, R_HABILLAGE_TRAITUNION_2);
    }

    void InsertRelater(Record* relater) {
        // A relater brings nothing along, so inserting one whose ends are not both inside has no
        // effect.
        if (EndIn(RelaterEnd(relater, true)) && EndIn(RelaterEnd(relater, false)))
            Add(GetObjectCommonRecord(relater));
    }

  private:
    Record* subnet_;
    SubnetInsertOptions o_;
    ResultCell* out_ = nullptr;
};

} // namespace

// The presence of a code turns its option on; the entry's value is not read. Codes that are not
// insertion options, such as colors, are left for ApplyAttributesToRepresentativeLinks.
SubnetInsertOptions ReadSubnetInsertOptions(const AttrList& list) {
    SubnetInsertOptions o;
    for (const AttrEntry& e : list.entries) {
        switch (e.code) {
        case FBoundNodes:
            o.boundNodes = true;
            break;
        case FBoundDrawings:
            o.boundDrawings = true;
            break;
        case FConnectedRerouters:
            o.rerouters = true;
            break;
        case FConnectedRelaters:
            o.relaters = true;
            break;
        case FConnectedNodes:
            o.connectedNodes = true;
            break;
        case FIncidentLinks:
            o.incidentLinks = true;
            break;
        default:
            break;
        }
    }
    return o;
}

// Nodes, links and drawings are processed even if already members, so that the options can still
// add their companions. Rerouters and relaters have none, so for them membership ends the work. An
// unlisted kind yields an empty list.
ResultCell* InsertObjectInSubnet(Record* subnet, Record* object,
                                 const SubnetInsertOptions& options) {
    Inserter in(subnet, options);
    switch (object->tag) {
    case T_NOEUD:
        in.InsertNode(object);
        break;
    case T_ARC:
        in.InsertLink(object);
        break;
    case T_INDIC:
        if (!in.In(GetObjectCommonRecord(object))) in.InsertRerouter(object);
        break;
    case T_HABILLAGE:
        in.InsertDrawing(object);
        break;
    case T_TRAITUNION:
        if (!in.In(GetObjectCommonRecord(object))) in.InsertRelater(object);
        break;
    default:
        break;
    }
    return in.Take();
}

// The two sets differ only in FSelectability and FMobility, accepted when stateCodes is true. The
// sets and rules are static because the rules hold pointers to the sets and the function returns a
// reference.
const AttrDecodeRules& SubnetListRules(bool stateCodes) {
    static const AttrCodeSet withState = MakeAttrCodeSet(
        {FLineColor,      FLineStyle,     FFillColor,     FFillStyle,          FHatchIndex,
         FLineWidth,      FDetectability, FVisibility,    FHighlighting,       FPriority,
         FPatternModel,   FArrowMode,     FObjectNumber,  FObjectName,         FSelectability,
         FMobility,       FBoundNodes,    FBoundDrawings, FConnectedRerouters, FConnectedRelaters,
         FConnectedNodes, FIncidentLinks});
    static const AttrCodeSet withoutState = MakeAttrCodeSet(
        {FLineColor,     FLineStyle,          FFillColor,         FFillStyle,      FHatchIndex,
         FLineWidth,     FDetectability,      FVisibility,        FHighlighting,   FPriority,
         FPatternModel,  FArrowMode,          FObjectNumber,      FObjectName,     FBoundNodes,
         FBoundDrawings, FConnectedRerouters, FConnectedRelaters, FConnectedNodes, FIncidentLinks});
    static const AttrDecodeRules with{.accepted = &withState};
    static const AttrDecodeRules without{.accepted = &withoutState};
    return stateCodes ? with : without;
}

void ApplyAttributesToRepresentativeLinks(CallFrame& f, ResultCell* links, const AttrList& list) {
    std::vector<Record*> models;
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) continue;
        if (e.code == FPatternModel) {
            Record* model = static_cast<Record*>(const_cast<void*>(e.values[0].p));
            const bool valid = IsRecordOfType(T_TYPEMOTIF, model) && !IsObjectAbsent(model);
            if (!valid) {
                // A bad model is reported and skipped, and the remaining entries still take
                // effect.
                f.Check(false, FERR_NO_SUCH_PATTERN_MODEL);
                continue;
            }
            models.push_back(model);
            continue;
        }
        for (ResultCell* c = links; c != nullptr; c = c->next) {
            Record* link = static_cast<Record*>(c->value);
            ApplySharedLinkEntry(link, GetObjectCommonRecord(link), e);
        }
    }
    // Pattern models wait until every other entry has been applied, whatever their place in the
    // list. For a model followed by FLineColor, the color is set on all links first and the
    // pattern is placed after it. Several models are handled in list order.
    for (Record* model : models)
        for (ResultCell* c = links; c != nullptr; c = c->next) {
            Record* link = static_cast<Record*>(c->value);
            EffectValue v;
            v.record = model;
            SetObjectGraphicEffect(GetObjectCommonRecord(link), FPatternModel, kEffectRecord, v);
            PlacePatternOnLink(link, model);
        }
    // Drawing is rebuilt once per link and space, after all attributes are in place. The spaces
    // are collected first so that the graphic relation is not being walked during a rebuild.
    for (ResultCell* c = links; c != nullptr; c = c->next) {
        Record* link = static_cast<Record*>(c->value);
        std::vector<Record*> spaces;
        ForEachMember(R_OBJAPP_OBJGRAPH, GetObjectCommonRecord(link),
                      [&](Record* g) { spaces.push_back(RecGetOwner(R_ESPACE_OBJGRAPH, g)); });
        for (Record* space : spaces)
            RebuildLinkGraphics(link, space);
    }
    // Ownership of the list ends here, so callers must not use it after this function returns.
    FreeResultList(links);
}

// Nothing is posted when the event class is disabled. Otherwise each link gets one event, sent to
// the net that owns it, and the list itself is left intact for the attribute step.
void PostRepresentativeLinkEvents(const ResultCell* links) {
    if (!IsEventClassEnabled(kLinkCreated)) return;
    for (const ResultCell* c = links; c != nullptr; c = c->next) {
        Record* link = static_cast<Record*>(c->value);
        const FEventParameter params[] = {EventObject(link)};
        PostEngineEvent(RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(link)), kLinkCreated,
                        params);
    }
}

} // namespace vesk
