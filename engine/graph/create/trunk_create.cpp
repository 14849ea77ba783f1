// FCreateTrunk and FCreateLinkOnTrunk: a trunk group with its trunk record and invisible axis
// link, and the links drawn side by side around that axis.
#include <cstdarg>

#include "display/render/link_graphics.h"
#include "graph/create/link_create.h"
#include "graph/create/node_create.h"
#include "graph/create/trunk_links.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "graph/query/group_membership.h"
#include "graph/query/port_position.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Builds trunks and the links that belong to them. A trunk is a group record that carries display
// settings, a trunk record that carries spacing, ports and arrow mode, and a hidden axis link
// between the two nodes. FCreateTrunk fills these, and FCreateLinkOnTrunk later copies them to
// each new link and places the link's common record under that of the axis. GetTrunkAxis relies on
// this ownership to tell the axis from the other links. When a link joins or leaves,
// SpreadTrunkLinks runs with the trunk's net made current and the caller's net put back
// afterwards.
constexpr int kTrunkGroupKind = T_FAISCEAU;
constexpr int kTrunkCreated = 48;
constexpr int kTrunkLinkCreated = 38;

const AttrDecodeRules& TrunkRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor, FLineStyle, FFillColor, FFillStyle, FHatchIndex, FLineWidth, FDetectability,
         FVisibility, FHighlighting, FPriority, FPatternModel, FArrowMode, FDrawAtOrigin,
         FDrawAtExtremity, FObjectNumber, FObjectName, FSelectability, FMobility});
    // kSpacingMode is not in the accepted set; this entry lets the decoder read it as an integer.
    static constexpr AttrExtraCode extra[] = {{kSpacingMode, AttrForm::INT}};
    // A code the trunk does not know refuses the whole list: nothing after it is read.
    static const AttrDecodeRules rules{
        .accepted = &accepted, .extra = extra, .unknown = AttrUnknownCode::EndList};
    return rules;
}

// Sets no rule for unknown codes, and the creation loop skips entries that are not accepted,
// whereas FCreateTrunk gives up on the first one.
const AttrDecodeRules& TrunkLinkRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FLineColor, FLineStyle, FFillColor, FFillStyle, FHatchIndex, FLineWidth,
                         FDetectability, FVisibility, FHighlighting, FPriority, FPatternModel,
                         FArrowMode, FObjectNumber, FObjectName, FSelectability, FMobility});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// Only a cast, without a test of the kind: check with IsRecordOfType before reading through the
// result.
Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

bool IsLivePatternModel(const void* p) {
    return IsRecordOfType(T_TYPEMOTIF, p) && !IsObjectAbsent(p);
}

// The trunk group's effect entry of the code, set or created.
void SetTrunkEffect(Record* group, const AttrEntry& e) {
    Record* entry = nullptr;
    ForEachMember(R_CLASSE_EFFCLASSE, group, [&](Record* x) {
        // The first entry with the code is kept, so setting the same effect twice updates one
        // record instead of adding another.
        if (entry == nullptr && RecGetInt(x, A_EFFCLASSE_TYPEEFF) == e.code) entry = x;
    });
    if (entry == nullptr) {
        entry = RecCreateEFFCLASSE(group);
        RecSetInt(entry, A_EFFCLASSE_TYPEEFF, e.code);
        RecSetString(entry, A_EFFCLASSE_NOMFIG, u"");
        RecSetString(entry, A_EFFCLASSE_NOMSSFIG, u"");
    }
    // Line width is the one effect stored as a double; the others use the integer field.
    if (e.code == FLineWidth)
        RecSetDouble(entry, A_EFFCLASSE_VALFLOAT, e.values[0].d);
    else
        RecSetInt(entry, A_EFFCLASSE_VALINT, e.values[0].i);
}

void SetStateBit(Record* group, int bit, int on) {
    // Other bits are kept. With mask 5 and bit 2, a non-zero on gives 7, and 0 gives 5 again.
    const int mask = RecGetInt(group, A_CLASSE_MASQUEETAT);
    RecSetInt(group, A_CLASSE_MASQUEETAT, on != 0 ? mask | bit : mask & ~bit);
}

// The invisible axis of the trunk in its net, with a hidden graphic per space showing the net.
Record* CreateAxis(Record* net, Record* group, Record* origin, Record* extremity) {
    Record* common = RecCreateOBJAPP(net);
    RecSetInt(common, A_OBJAPP_TYPEAPP, T_ARC);
    Record* link = RecCreateARC(common);
    // Visibility is set on the axis itself and not on the group, whose own visibility is copied to
    // the links and must stay independent of it.
    SetOwnAttributeEntry(common, FVisibility, 0);
    // The walk ends on null or on coming back to the net itself.
    for (Record* a = RecFirstMember(R_RESEAU_RESESP, net); a != nullptr && a != net;
         a = RecNextMember(R_RESEAU_RESESP, a)) {
        Record* space = RecGetOwner(R_ESPACE_RESESP, a);
        if (space == nullptr) continue;
        Record* g = RecCreateOBJGRAPH(common, space);
        RecSetInt(g, A_OBJGRAPH_TYPEGRAPH, T_ARC);
        RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicHiddenOffScreen);
        RecSetDouble(g, A_OBJGRAPH_COEFCONTOUR, 1.0);
    }
    // These two ownerships are how FCreateLinkOnTrunk later finds the nodes of the trunk.
    RecInsertMember(R_NOEUD_ARC_ORIG, origin, link);
    RecInsertMember(R_NOEUD_ARC_EXT, extremity, link);
    ForEachMember(R_OBJAPP_OBJGRAPH, common,
                  [&](Record* g) { BuildLinkSymbol(link, origin, extremity, g); });
    // Makes the axis a member of the group, without which GetTrunkAxis could not find it.
    RecCreateELTCLASSE(common, group);
    return link;
}

// Compares owners by pointer, so two nodes that both have no owner in a set agree on it.
bool SameCompactionState(Record* a, Record* b) {
    return RecGetOwner(R_NOEUD_NOEUD, a) == RecGetOwner(R_NOEUD_NOEUD, b) &&
           RecGetOwner(R_ARC_NOEUD, a) == RecGetOwner(R_ARC_NOEUD, b);
}

} // namespace

void LeaveTrunk(Record* linkCommon) {
    Record* group = nullptr;
    // A link that is in no trunk is left alone, so the call does nothing for it.
    if (GetTrunkMembership(linkCommon, &group) != 1 || group == nullptr) return;
    Record* membership = nullptr;
    // The membership is only looked up during the walk and deleted after it, so the set does not
    // change while it is being walked.
    ForEachMember(R_OBJAPP_ELTCLASSE, linkCommon, [&](Record* m) {
        if (membership == nullptr && RecGetOwner(R_CLASSE_ELTCLASSE, m) == group) membership = m;
    });
    RecDeleteELTCLASSE(membership);
    // The remaining links are spread in the net of the link, not in whatever net the caller has
    // current, and only after the membership is gone, so the link no longer counts.
    Record* previous = GetCurrentNet();
    SetCurrentNet(RecGetOwner(R_RESEAU_OBJAPP, linkCommon));
    SpreadTrunkLinks(group);
    SetCurrentNet(previous);
}

Record* GetTrunkAxis(Record* trunkGroup) {
    Record* axis = nullptr;
    ForEachMember(R_CLASSE_ELTCLASSE, trunkGroup, [&](Record* m) {
        Record* common = RecGetOwner(R_OBJAPP_ELTCLASSE, m);
        // The axis is the member whose common record has no owner; links made on the trunk sit
        // under the axis and are passed over. The first match is kept.
        if (axis == nullptr && common != nullptr && RecGetOwner(R_OBJAPP_OBJAPP, common) == nullptr)
            axis = GetObjectSpecificRecord(common);
    });
    // A match that is not a link counts as no axis.
    return axis != nullptr && axis->tag == T_ARC ? axis : nullptr;
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateTrunk(void* origin, int originPort, void* extremity,
                                       int extremityPort, double distance, double shift, ...) {
    va_list args;
    va_start(args, shift);
    const AttrList list = DecodeAttrListArgs(args, TrunkRules());
    va_end(args);
    return RunExport<void*>(u"FCreateTrunk", nullptr, [&](CallFrame& f) -> void* {
        // A closed engine does not end the tests: each failing one is reported.
        f.Enter();
        auto checkEnd = [&](void* node, int port) {
            // Port 0 asks for no particular port and needs no lookup. A bad node returns early
            // because the lookups below read its common record.
            if (!f.CheckRecord(T_NOEUD, node, FERR_NO_SUCH_NODE) || port == 0) return;
            f.Check(IsValidPointNumber(GetObjectCommonRecord(AsRecord(node)), kLinkPortPointKind,
                                       port) != 0 ||
                        FindObjectPort(GetObjectCommonRecord(AsRecord(node)), kLinkPortPointKind,
                                       port) != nullptr,
                    FERR_LINK_PORT_NUMBER);
        };
        checkEnd(origin, originPort);
        checkEnd(extremity, extremityPort);
        // The result of f.Enter() is not read above, so the closed engine has to be caught here.
        if (f.Rejected() || !IsEngineOpen()) return nullptr;
        if (!IsRecordOfType(T_NOEUD, origin) || !IsRecordOfType(T_NOEUD, extremity)) return nullptr;
        Record* o = AsRecord(origin);
        Record* e = AsRecord(extremity);
        Record* net = RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(o));
        // The axis is made in one net, so both nodes must belong to it.
        if (net != RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(e))) {
            f.Report(FERR_NODES_IN_DIFFERENT_NETWORKS);
            return nullptr;
        }
        f.Journal({JournalObject(origin), JournalInt(originPort), JournalObject(extremity),
                   JournalInt(extremityPort), JournalDouble(distance), JournalDouble(shift)},
                  &list);
        // The whole list is checked before anything is made: a trunk is never left without
        // its axis.
        for (const AttrEntry& entry : list.entries) {
            // Once this loop is through, every entry is accepted, which is why the loop that
            // applies them does not test it again.
            if (!entry.accepted) {
                f.Report(FERR_NO_SUCH_ATTRIBUTE);
                return nullptr;
            }
            // Asked only while checking; otherwise a model that is not live is passed over when
            // the entry is applied.
            if (entry.code == FPatternModel && f.Checking() &&
                !IsLivePatternModel(entry.values[0].p)) {
                f.Report(FERR_NO_SUCH_PATTERN_MODEL);
                return nullptr;
            }
        }

        Record* linkGroup = GetDefaultLinkGroup();
        Record* group = RecCreateCLASSE();
        RecSetInt(group, A_CLASSE_TYPECL, kTrunkGroupKind);
        RecSetString(group, A_CLASSE_NOM, u"");
        RecSetInt(group, A_CLASSE_PREDEF, 0);
        // One above the default link group, so the trunk's display settings reach its links. If
        // the link group has 4, the trunk gets 5 and passes the priority test in
        // FCreateLinkOnTrunk; an FPriority entry of 3 would make it fail.
        RecSetInt(group, A_CLASSE_PRIOR, RecGetInt(linkGroup, A_CLASSE_PRIOR) + 1);
        RecSetInt(group, A_CLASSE_EVID, 0);
        RecSetInt(group, A_CLASSE_VISIB, 1);
        RecSetInt(group, A_CLASSE_DETEC, 1);
        // Only these two bits are taken over, so the resizable bit starts clear.
        RecSetInt(group, A_CLASSE_MASQUEETAT,
                  RecGetInt(linkGroup, A_CLASSE_MASQUEETAT) & (kStateSelectable | kStateMovable));
        Record* trunk = RecCreateFAISCEAU(group, o, e);
        // Kept for the links: FCreateLinkOnTrunk copies both values to each new one.
        RecSetDouble(trunk, A_FAISCEAU_DELTA1, distance);
        RecSetDouble(trunk, A_FAISCEAU_DELTA2, shift);
        RecSetInt(trunk, A_FAISCEAU_PORIG, originPort);
        RecSetInt(trunk, A_FAISCEAU_PEXT, extremityPort);
        RecSetInt(trunk, A_FAISCEAU_TYPEFLECHE, DefaultInt(kLinkArrowModeDefault));
        RecSetInt(trunk, A_FAISCEAU_ESPMODE, F_ABSOLUTE);
        f.PostEvent(net, kTrunkCreated,
                    {EventObject(group), EventObject(o), EventInt(originPort), EventObject(e),
                     EventInt(extremityPort), EventDouble(distance), EventDouble(shift)});

        for (const AttrEntry& entry : list.entries) {
            // Used by the integer cases only; the double, string and pointer cases read their own
            // member of values[0].
            const int v = entry.values[0].i;
            switch (entry.code) {
            case FLineColor:
            case FLineStyle:
            case FFillColor:
            case FFillStyle:
            case FHatchIndex:
            case FLineWidth:
                SetTrunkEffect(group, entry);
                break;
            case FDetectability:
                RecSetInt(group, A_CLASSE_DETEC, v);
                break;
            case FVisibility:
                RecSetInt(group, A_CLASSE_VISIB, v);
                break;
            case FHighlighting:
                RecSetInt(group, A_CLASSE_EVID, v);
                break;
            case FPriority:
                RecSetInt(group, A_CLASSE_PRIOR, v);
                break;
            case FPatternModel:
                // The old model is taken out first, so a new one that is not live leaves the group
                // with none.
                if (Record* old = RecGetOwner(R_TYPEMOTIF_CLASSE, group))
                    RecRemoveMember(R_TYPEMOTIF_CLASSE, old, group);
                if (IsLivePatternModel(entry.values[0].p))
                    RecInsertMember(R_TYPEMOTIF_CLASSE, AsRecord(entry.values[0].p), group);
                break;
            case FArrowMode:
                RecSetInt(trunk, A_FAISCEAU_TYPEFLECHE, v);
                break;
            case FDrawAtOrigin:
            case FDrawAtExtremity: {
                const bool atOrigin = entry.code == FDrawAtOrigin;
                const double other =
                    RecGetDouble(trunk, atOrigin ? A_FAISCEAU_AFFEXT : A_FAISCEAU_AFFORIG);
                const double sum = entry.values[0].d + other;
                // The two values are limited together: with 0.25 stored for the other end, 0.5
                // makes 0.75 and is stored, while 0.75 makes 1.0 and is reported. The stored value
                // then stays and the loop goes on.
                if (sum > 0 && sum < 1)
                    RecSetDouble(trunk, atOrigin ? A_FAISCEAU_AFFORIG : A_FAISCEAU_AFFEXT,
                                 entry.values[0].d);
                else
                    f.Report(FERR_NO_SUCH_ATTRIBUTE);
                break;
            }
            case FObjectNumber:
                RecSetInt(group, A_CLASSE_NUM, v);
                break;
            case FObjectName:
                RecSetString(group, A_CLASSE_NOM,
                             entry.values[0].s != nullptr ? entry.values[0].s : u"");
                break;
            case FSelectability:
                SetStateBit(group, kStateSelectable, v);
                break;
            case FMobility:
                SetStateBit(group, kStateMovable, v);
                break;
            case kSpacingMode:
                RecSetInt(trunk, A_FAISCEAU_ESPMODE, v);
                break;
            default:
                break;
            }
        }
        CreateAxis(net, group, o, e);
        // The handle given out is the group, not the trunk record, and it is what
        // FCreateLinkOnTrunk expects.
        return group;
    });
}

extern "C" VESK_API void* FCreateLinkOnTrunk(void* trunkGroup, ...) {
    va_list args;
    va_start(args, trunkGroup);
    const AttrList list = DecodeAttrListArgs(args, TrunkLinkRules());
    va_end(args);
    return RunExport<void*>(u"FCreateLinkOnTrunk", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        Record* group = AsRecord(trunkGroup);
        const bool isTrunk = IsRecordOfType(T_CLASSE, group) && !IsObjectAbsent(group) &&
                             RecGetInt(group, A_CLASSE_TYPECL) == kTrunkGroupKind;
        // A trunk that lost its axis is no trunk to build on.
        Record* axis = isTrunk ? GetTrunkAxis(group) : nullptr;
        // Both records are needed: the axis gives the nodes and coordinates, the trunk record the
        // spacing, ports and arrow mode.
        Record* trunk = isTrunk ? FirstMemberOrNull(R_CLASSE_FAISCEAU, group) : nullptr;
        if (!f.Check(axis != nullptr && trunk != nullptr, FERR_NO_SUCH_TRUNK)) return nullptr;
        Record* o = RecGetOwner(R_NOEUD_ARC_ORIG, axis);
        Record* e = RecGetOwner(R_NOEUD_ARC_EXT, axis);
        if (o == nullptr || e == nullptr) {
            f.Report(FERR_NO_SUCH_TRUNK);
            return nullptr;
        }
        // Nodes that sit under different compaction owners cannot take a new link; with checking
        // off, this is not asked.
        if (f.Checking() && !SameCompactionState(o, e)) {
            f.Report(FERR_NODE_COMPACTED);
            return nullptr;
        }
        f.Journal({JournalObject(trunkGroup)}, &list);

        // The trunk's net is current for the call, whatever net the caller has current.
        Record* axisCommon = GetObjectCommonRecord(axis);
        Record* net = RecGetOwner(R_RESEAU_OBJAPP, axisCommon);
        Record* previous = GetCurrentNet();
        // Switched only around the creation and put back at once, then switched again for the
        // spreading below.
        SetCurrentNet(net);
        Record* link = CreateDefaultLink(o, e);
        SetCurrentNet(previous);
        Record* common = GetObjectCommonRecord(link);
        f.PostEvent(net, kTrunkLinkCreated, {EventObject(link), EventObject(group)});

        Record* linkGroup = GetDefaultLinkGroup();
        // The trunk's settings replace those of the new link unless the default link group has the
        // higher priority. Equal priorities favour the trunk: 5 against 5 copies, 3 against 4 does
        // not.
        if (RecGetInt(group, A_CLASSE_PRIOR) >= RecGetInt(linkGroup, A_CLASSE_PRIOR)) {
            RecSetInt(common, A_OBJAPP_PRIOR, RecGetInt(group, A_CLASSE_PRIOR));
            RecSetInt(common, A_OBJAPP_DETEC, RecGetInt(group, A_CLASSE_DETEC));
            RecSetInt(common, A_OBJAPP_EVID, RecGetInt(group, A_CLASSE_EVID));
            RecSetInt(common, A_OBJAPP_VISIB, RecGetInt(group, A_CLASSE_VISIB));
            const int bits = RecGetInt(group, A_CLASSE_MASQUEETAT);
            SetSelectable(common, (bits & kStateSelectable) != 0 ? 1 : 0);
            SetMovable(common, (bits & kStateMovable) != 0 ? 1 : 0);
            SetResizable(common, (bits & kStateResizable) != 0 ? 1 : 0);
        }
        // This ownership marks the link as one that is not the axis. Without it, GetTrunkAxis
        // could return this link.
        RecInsertMember(R_OBJAPP_OBJAPP, axisCommon, common);
        // The link must be in the group before GetDominantGroup is asked about it below.
        RecCreateELTCLASSE(common, group);
        // On a trunk link these fields carry distance and shift: a trunk made with 10 and 2 gives
        // X 10 and Y 2.
        RecSetDouble(common, A_OBJAPP_X, RecGetDouble(trunk, A_FAISCEAU_DELTA1));
        RecSetDouble(common, A_OBJAPP_Y, RecGetDouble(trunk, A_FAISCEAU_DELTA2));
        RecSetInt(link, A_ARC_ESPMODE, RecGetInt(trunk, A_FAISCEAU_ESPMODE));
        RecSetInt(link, A_ARC_PORIG, RecGetInt(trunk, A_FAISCEAU_PORIG));
        RecSetInt(link, A_ARC_PEXT, RecGetInt(trunk, A_FAISCEAU_PEXT));
        RecSetInt(link, A_ARC_TYPEFLECHE, RecGetInt(trunk, A_FAISCEAU_TYPEFLECHE));
        // The link starts from the coordinates of the axis; SpreadTrunkLinks runs further down,
        // once the link is in the group.
        for (int attr : {A_ARC_XORIG, A_ARC_YORIG, A_ARC_XEXT, A_ARC_YEXT})
            RecSetDouble(link, attr, RecGetDouble(axis, attr));
        // Runs before the list is applied, so the link's own entries override the group's effects.
        if (GetDominantGroup(common) == group) ApplyGroupEffects(group, common);

        for (const AttrEntry& entry : list.entries) {
            if (!entry.accepted) continue;
            // A pattern model that is not live is reported and only its entry dropped; the link is
            // still made.
            if (entry.code == FPatternModel && f.Checking() &&
                !f.Check(IsLivePatternModel(entry.values[0].p), FERR_NO_SUCH_PATTERN_MODEL))
                continue;
            ApplySharedLinkEntry(link, common, entry);
        }
        // The group's model is placed first, and models from the list follow it.
        if (Record* model = RecGetOwner(R_TYPEMOTIF_CLASSE, group)) PlacePatternOnLink(link, model);
        // Goes from the last entry to the first without stopping, so with two live models the one
        // named earlier in the list is applied last.
        for (auto entry = list.entries.rbegin(); entry != list.entries.rend(); ++entry) {
            if (!entry->accepted || entry->code != FPatternModel) continue;
            if (!IsLivePatternModel(entry->values[0].p)) continue;
            EffectValue value;
            value.record = AsRecord(entry->values[0].p);
            SetObjectGraphicEffect(common, FPatternModel, kEffectRecord, value);
            PlacePatternOnLink(link, value.record);
        }
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            // Graphics that already have a symbol are left alone, so only those without one are
            // deferred.
            if (BuiltGraphicSymbol(g) == nullptr) DeferLinkSymbol(link, g);
        });
        // The flags come from the default link group, not from the trunk's group.
        CreateAssignedFlagsOfGroup(linkGroup, link);
        SetCurrentNet(net);
        // Comes after the link has its membership, spacing and mode, so that it is spread along
        // with the others.
        SpreadTrunkLinks(group);
        SetCurrentNet(previous);
        // The origin alone is passed; while checking is on, both nodes are known to share the same
        // compaction owners.
        FileUnderCompaction(link, common, o);
        PostCreationAttributeEvents(link, list);
        return link;
    });
}
