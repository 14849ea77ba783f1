// FCreateLink, FCreateParallelLink and FCreateSublink.
#include "graph/create/link_create.h"

#include <cstdarg>
#include <optional>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/create/node_create.h"
#include "graph/create/owed_graphics.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "graph/query/object_sets.h"
#include "graph/subnets/subnet_membership.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Creates links: free or attached to nodes, parallel to another link, or as a section of a parent
// link. FCreateLink builds its records directly, while the other two go through CreateDefaultLink,
// which works in the current net. All three then follow one order: group effects, list entries,
// listed patterns, link symbols, assigned flags, and last the hiding of a link that must not show.
// The helpers share the link record and its common record, and most settings live on the common
// one.
constexpr int kParallelLinkCreated = 41;
constexpr int kLinkPointAdded = 1025;
constexpr int kLinkEndAttached = 1032;
constexpr int kLinkReversed = 1041;
constexpr int kOriginEnd = 2045;
constexpr int kExtremityEnd = 2044;

// The accepted set is static because the rules keep a pointer to it for as long as they live.
const AttrDecodeRules& LinkRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor,        FLineStyle,           FFillColor,  FFillStyle,       FHatchIndex,
         FLineWidth,        FDetectability,       FVisibility, FHighlighting,    FPriority,
         FOriginPortNumber, FExtremityPortNumber, FLinkPoint,  FLinkPointsArray, FPatternModel,
         FArrowMode,        FSegmentVisibility,   FOriginNode, FExtremityNode,   FObjectNumber,
         FObjectName,       FSelectability,       FMobility});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// Port numbers, points and end nodes are not accepted, because ports and ends are taken from the
// reference link. The spacing mode is declared as an extra code with an integer value.
const AttrDecodeRules& ParallelRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor, FLineStyle, FFillColor, FFillStyle, FHatchIndex, FLineWidth, FDetectability,
         FVisibility, FHighlighting, FPriority, FPatternModel, FArrowMode, FOrientation,
         FObjectNumber, FObjectName, FSelectability, FMobility});
    static constexpr AttrExtraCode extra[] = {{kSpacingMode, AttrForm::INT}};
    static const AttrDecodeRules rules{.accepted = &accepted, .extra = extra};
    return rules;
}

// FMobility is left out on purpose of the list: a sublink is made immovable and its attributes
// cannot undo that.
const AttrDecodeRules& SublinkRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FLineColor, FLineStyle, FFillColor, FFillStyle, FHatchIndex, FLineWidth,
                         FDetectability, FVisibility, FHighlighting, FPriority, FPatternModel,
                         FArrowMode, FObjectNumber, FObjectName, FSelectability});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

// The graphics of a new link, one per space that shows its net.
void CreateLinkGraphics(Record* common) {
    // When this returns true the graphics are owed, and no graphic record is made here.
    if (OweLinkGraphic(common)) return;
    Record* net = RecGetOwner(R_RESEAU_OBJAPP, common);
    // Only a visibility of exactly 1 starts the graphics as new; other values start them hidden.
    const int status =
        RecGetInt(common, A_OBJAPP_VISIB) == 1 ? kGraphicNew : kGraphicHiddenOffScreen;
    // A member chain may end in null or lead back to its owner, so both are tested.
    for (Record* a = RecFirstMember(R_RESEAU_RESESP, net); a != nullptr && a != net;
         a = RecNextMember(R_RESEAU_RESESP, a)) {
        Record* space = RecGetOwner(R_ESPACE_RESESP, a);
        if (space == nullptr) continue;
        Record* g = RecCreateOBJGRAPH(common, space);
        RecSetInt(g, A_OBJGRAPH_TYPEGRAPH, T_ARC);
        RecSetInt(g, A_OBJGRAPH_STATUT, status);
        RecSetDouble(g, A_OBJGRAPH_COEFCONTOUR, 1.0);
    }
}

// Null when there is no group or the group has no pattern model, and callers then place no
// pattern.
Record* GroupPatternModel(Record* group) {
    return group != nullptr ? RecGetOwner(R_TYPEMOTIF_CLASSE, group) : nullptr;
}

// Common record, link record with the default arrow mode, and graphics, in the current net.
Record* CreateLinkRecords(Record* net, Record* group) {
    // Copies the group's settings onto the common record before any list is read, so that list
    // entries can override them.
    Record* common = RecCreateOBJAPP(net);
    RecSetInt(common, A_OBJAPP_TYPEAPP, T_ARC);
    RecSetInt(common, A_OBJAPP_PRIOR, RecGetInt(group, A_CLASSE_PRIOR));
    RecSetInt(common, A_OBJAPP_VISIB, RecGetInt(group, A_CLASSE_VISIB));
    RecSetInt(common, A_OBJAPP_DETEC, RecGetInt(group, A_CLASSE_DETEC));
    RecSetInt(common, A_OBJAPP_EVID, RecGetInt(group, A_CLASSE_EVID));
    // Only the bits in kStateBits are taken over from the group's mask.
    RecSetInt(common, A_OBJAPP_MASQUEETAT, RecGetInt(group, A_CLASSE_MASQUEETAT) & kStateBits);
    Record* link = RecCreateARC(common);
    RecSetInt(link, A_ARC_TYPEFLECHE, DefaultInt(kLinkArrowModeDefault));
    // Must come after the visibility is set above, because the starting status of the graphics is
    // read from it.
    CreateLinkGraphics(common);
    return link;
}

Record* CreateLinkRecords(Record* net) {
    return CreateLinkRecords(net, GetDefaultLinkGroup());
}

// A null node leaves that end of the link unattached, which is valid.
void Attach(Record* link, Record* origin, Record* extremity) {
    if (origin != nullptr) RecInsertMember(R_NOEUD_ARC_ORIG, origin, link);
    if (extremity != nullptr) RecInsertMember(R_NOEUD_ARC_EXT, extremity, link);
}

// A new last link point: the chain runs from the last point to the first.
Record* AppendLinkPoint(Record* link, double x, double y, int mode) {
    Record* point = RecCreatePOINTARC();
    RecSetDouble(point, A_POINTARC_X, x);
    RecSetDouble(point, A_POINTARC_Y, y);
    RecSetInt(point, A_POINTARC_MODE, mode);
    RecInsertMember(R_ARC_POINTARC, link, point);
    // The stored count is raised with each insertion, so it stays equal to the length of the point
    // chain.
    RecSetInt(link, A_ARC_NBPOINTS, RecGetInt(link, A_ARC_NBPOINTS) + 1);
    return point;
}

// The pattern models of the list, last given first, each as an own entry and a pattern.
void PlaceListedPatterns(Record* link, Record* common, const AttrList& list) {
    // Walks the list backwards: with patterns P1 then P2 in the list, P2 is placed first.
    for (auto e = list.entries.rbegin(); e != list.entries.rend(); ++e) {
        if (!e->accepted || e->code != FPatternModel) continue;
        Record* model = AsRecord(e->values[0].p);
        // FCreateParallelLink and FCreateSublink do not check the pattern models in their lists,
        // so a value of another type is skipped here.
        if (!IsRecordOfType(T_TYPEMOTIF, model)) continue;
        EffectValue value;
        value.record = model;
        // The model is recorded as the link's own entry as well as being placed as a pattern
        // object.
        SetObjectGraphicEffect(common, FPatternModel, kEffectRecord, value);
        PlacePatternOnLink(link, model);
    }
}

// A live node not being deleted. One registry look-up: once it vouches for the node, the
// node's state is read directly (a node without a common record counts as being deleted).
bool IsLiveNode(const void* p) {
    return IsRecordOfType(T_NOEUD, p) && IsBeingDeleted(GetStateRecord(AsRecord(p))) == 0;
}

} // namespace

CompactionState CompactionOf(Record* node) {
    // A node in no subnet, the usual case, has no subnet's node to look for: the search would
    // only check its common record in the registry once more.
    Record* common = GetObjectCommonRecord(node);
    // A node without a common record counts as being in no subnet, and the search is skipped for
    // it too.
    const bool inSubnet = common != nullptr && RecFirstMember(R_OBJAPP_ELTSSRES, common) != nullptr;
    return {RecGetOwner(R_NOEUD_NOEUD, node), inSubnet ? FindSubnetCompactionNode(node) : nullptr,
            RecGetOwner(R_ARC_NOEUD, node)};
}

// A missing end counts as the same state, so a link with one free end passes this test.
bool SameCompaction(Record* a, Record* b) {
    return a == nullptr || b == nullptr || CompactionOf(a) == CompactionOf(b);
}

void DeferLinkSymbols(Record* link, Record* common) {
    // If the symbol is owed for the whole link, no graphic needs to be deferred one by one.
    if (OweLinkSymbol(common)) return;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (RecGetInt(g, A_OBJGRAPH_STATUT) != kGraphicObsolete) DeferLinkSymbol(link, g);
    });
}

void FileUnderCompaction(Record* link, Record* common, Record* node) {
    if (node != nullptr) FileUnderCompaction(link, common, CompactionOf(node));
}

void FileUnderCompaction(Record* link, Record* common, const CompactionState& state) {
    // A default state means the node is not folded at all, and the link stays visible and unfiled.
    if (state == CompactionState{}) return;
    SetNewObjectGraphicsVisible(common, false);
    // Folding into a node or subnet only hides the graphics. Folding into a link also files the
    // new link under that one.
    if (state.link != nullptr) RecInsertMember(R_ARC_ARC_FOLDED, state.link, link);
}

// Returns true when the entry has been dealt with, so callers try their own codes only after
// false.
bool ApplySharedLinkEntry(Record* link, Record* common, const AttrEntry& e) {
    // Line attributes are tried first; the field passed along is where a link keeps its arrow
    // mode.
    if (ApplyLineObjectEntry(common, link, A_ARC_TYPEFLECHE, e)) return true;
    switch (e.code) {
    case FObjectNumber:
        SetLinkNumber(common, e.values[0].i);
        return true;
    case FObjectName:
        SetLinkName(common, e.values[0].s);
        return true;
    case FSelectability:
    case FMobility:
        ApplyStateBitEntry(common, e.code, e.values[0].i);
        return true;
    case FPatternModel:
        return true; // placed after the list
    default:
        return false;
    }
}

// Takes the net from the current net, so a caller that wants another one must switch it first. It
// posts no end events itself.
Record* CreateDefaultLink(Record* origin, Record* extremity) {
    Record* link = CreateLinkRecords(GetCurrentNet());
    Record* common = GetObjectCommonRecord(link);
    Attach(link, origin, extremity);
    ApplyGroupEffects(GetDefaultLinkGroup(), common);
    // The group's own pattern is placed before any pattern of a caller's list.
    if (Record* model = GroupPatternModel(GetDefaultLinkGroup())) PlacePatternOnLink(link, model);
    return link;
}

void PlacePatternOnLink(Record* link, Record* model) {
    Record* linkCommon = GetObjectCommonRecord(link);
    Record* net = RecGetOwner(R_RESEAU_OBJAPP, linkCommon);
    // Two tests use this value: anything but 0 drops the model's own colours, and 1 also gives the
    // pattern the link's line colour.
    const int slave = RecGetInt(model, A_TYPEMOTIF_ASSERVI);

    Record* common = RecCreateOBJAPP(net);
    RecSetInt(common, A_OBJAPP_TYPEAPP, T_MOTIF);
    // One above the link: a link of priority 3 gets a pattern of priority 4.
    RecSetInt(common, A_OBJAPP_PRIOR, RecGetInt(linkCommon, A_OBJAPP_PRIOR) + 1);
    RecSetInt(common, A_OBJAPP_VISIB, RecGetInt(linkCommon, A_OBJAPP_VISIB));
    RecSetInt(common, A_OBJAPP_DETEC, RecGetInt(linkCommon, A_OBJAPP_DETEC));
    RecSetInt(common, A_OBJAPP_EVID, RecGetInt(linkCommon, A_OBJAPP_EVID));
    Record* pattern = RecCreateMOTIF(common, link, model);
    RecSetInt(pattern, A_MOTIF_MODIF, 0);
    // Binds the pattern to the link as a child object, as flags and parallel links are bound to
    // theirs.
    RecInsertMember(R_OBJAPP_OBJAPP, linkCommon, common);

    // Obsolete graphics are left out, and the rest are gathered before any new graphic is made.
    std::vector<Record*> linkGraphics;
    ForEachMember(R_OBJAPP_OBJGRAPH, linkCommon, [&](Record* g) {
        if (RecGetInt(g, A_OBJGRAPH_STATUT) != kGraphicObsolete) linkGraphics.push_back(g);
    });
    std::vector<Record*> patternGraphics;
    for (Record* g : linkGraphics) {
        const int status = RecGetInt(g, A_OBJGRAPH_STATUT);
        Record* pg = RecCreateOBJGRAPH(common, RecGetOwner(R_ESPACE_OBJGRAPH, g));
        RecSetInt(pg, A_OBJGRAPH_TYPEGRAPH, T_MOTIF);
        // A pattern graphic is new only if the pattern is visible and the link's graphic in the
        // same space is not hidden in either way.
        const bool shown = RecGetInt(common, A_OBJAPP_VISIB) != 0 &&
                           status != kGraphicHiddenOffScreen && status != kGraphicHidden;
        RecSetInt(pg, A_OBJGRAPH_STATUT, shown ? kGraphicNew : kGraphicHiddenOffScreen);
        RecSetDouble(pg, A_OBJGRAPH_COEFCONTOUR, 1.0);
        patternGraphics.push_back(pg);
    }

    // Adds one effect, in force at once, to a pattern graphic. Entries that come from the model
    // are also filed under it; the colours taken from the link pass null, since the model does not
    // own them.
    auto addEntry = [&](Record* pg, int code, int i, double d, Record* owner) {
        Record* entry = RecCreateEFFDIR(pg);
        RecSetInt(entry, A_EFFDIR_TYPEEFF, code);
        RecSetInt(entry, A_EFFDIR_ETAT, kEntryInForce);
        RecSetInt(entry, A_EFFDIR_VALINT, i);
        RecSetDouble(entry, A_EFFDIR_VALFLOAT, d);
        if (owner != nullptr) RecInsertMember(R_TYPEMOTIF_EFFDIR, owner, entry);
    };
    for (Record* eff = RecFirstMember(R_TYPEMOTIF_EFFTYPEMOTIF, model);
         eff != nullptr && eff != model; eff = RecNextMember(R_TYPEMOTIF_EFFTYPEMOTIF, eff)) {
        const int code = RecGetInt(eff, A_EFFTYPEMOTIF_TYPEEFF);
        // For a slave pattern the four colour effects of the model are skipped, while its other
        // effects still apply.
        if (slave != 0 && (code == FLineColor || code == FMarkerColor || code == FFillColor ||
                           code == FTextColor))
            continue;
        for (Record* pg : patternGraphics)
            addEntry(pg, code, RecGetInt(eff, A_EFFTYPEMOTIF_VALINT),
                     RecGetDouble(eff, A_EFFTYPEMOTIF_VALFLOAT), model);
    }
    if (slave == 1) {
        // The engine's default line colour stands unless the link's graphic in the default space
        // has an entry of its own.
        int colour = DefaultInt(FLineColor);
        if (Record* g = FindObjectGraphic(linkCommon, GetDefaultSpace())) {
            for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, g); e != nullptr && e != g;
                 e = RecNextMember(R_OBJGRAPH_EFFDIR, e)) {
                const int state = RecGetInt(e, A_EFFDIR_ETAT);
                // The first line colour entry that is in force or pending decides, and later ones
                // are not looked at.
                if (RecGetInt(e, A_EFFDIR_TYPEEFF) == FLineColor &&
                    (state == kEntryInForce || state == kEntryPending)) {
                    colour = RecGetInt(e, A_EFFDIR_VALINT);
                    break;
                }
            }
        }
        // The one colour goes to all four colour effects: a link of colour 5 with two graphics
        // gives eight entries, each with the value 5.
        for (Record* pg : patternGraphics)
            for (int code : {FLineColor, FFillColor, FTextColor, FMarkerColor})
                addEntry(pg, code, colour, 0.0, nullptr);
    }
    // Symbols are built last, when the effect entries of each graphic are in place.
    for (Record* pg : patternGraphics)
        BuildLinkPatternSymbol(link, model, pg);
    // The pattern is shown wherever its link is, subnet-only spaces included.
    ForEachSubnetOf(linkCommon,
                    [&](Record* subnet) { FreeResultList(AddObjectToSubnet(subnet, common)); });
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateLink(int code, ...) {
    va_list args;
    va_start(args, code);
    const AttrList list = DecodeAttrList(code, args, LinkRules());
    va_end(args);
    return RunExport<void*>(u"FCreateLink", nullptr, [&](CallFrame& f) -> void* {
        f.Enter();
        f.CheckCurrentNet();
        // The whole list is checked before anything is created, so a rejected call leaves no
        // half-made link.
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) continue;
            if (e.code == FLinkPointsArray)
                f.Check(e.values[0].i >= 1 && e.values[1].p != nullptr, FERR_NUMBER_OF_POINTS);
            if (e.code == FPatternModel)
                f.Check(IsRecordOfType(T_TYPEMOTIF, e.values[0].p) &&
                            !IsObjectAbsent(e.values[0].p),
                        FERR_NO_SUCH_PATTERN_MODEL);
            // A null node is accepted and means a free end, so only a given node is tested for
            // being live.
            if ((e.code == FOriginNode || e.code == FExtremityNode) && e.values[0].p != nullptr)
                f.Check(IsLiveNode(e.values[0].p), FERR_NO_SUCH_NODE);
        }
        if (f.Rejected()) return nullptr;
        // This test does not depend on whether checking is on: coordinates that are not finite are
        // refused in both cases.
        if (!LinkPointsAreFinite(list)) {
            f.Report(FERR_POSITION);
            return nullptr;
        }
        Record* net = GetCurrentNet();
        if (!IsEngineOpen() || !IsRecordOfType(T_RESEAU, net)) return nullptr;

        // An end given twice takes its last value: a link has one origin and one extremity.
        Record* origin = nullptr;
        Record* extremity = nullptr;
        int originPort = 0;
        int extremityPort = 0;
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) continue;
            if (e.code == FOriginNode) origin = AsRecord(e.values[0].p);
            if (e.code == FExtremityNode) extremity = AsRecord(e.values[0].p);
            if (e.code == FOriginPortNumber) originPort = e.values[0].i;
            if (e.code == FExtremityPortNumber) extremityPort = e.values[0].i;
        }
        // The first end's folding, worked out once: compared with the other end's when
        // checking, and deciding where the link is filed.
        Record* const firstEnd = origin != nullptr ? origin : extremity;
        // Stays empty when checking is off or an end is missing. The state is then worked out only
        // when the link is filed.
        std::optional<CompactionState> firstState;
        if (f.Checking() && origin != nullptr && extremity != nullptr) {
            firstState = CompactionOf(origin);
            if (!(*firstState == CompactionOf(extremity))) {
                f.Report(FERR_NODE_COMPACTED);
                return nullptr;
            }
        }
        // A link never joins a node of another net, whatever the checking.
        const bool inNet = (origin == nullptr || GetObjectNet(origin) == net) &&
                           (extremity == nullptr || GetObjectNet(extremity) == net);
        // The check reports the error, and the second test stops the call even if the check let it
        // pass.
        if (!f.Check(inNet, FERR_NODES_IN_DIFFERENT_NETWORKS) || !inNet) return nullptr;
        f.Journal({}, &list);

        // Nothing in this call can replace the predefined group: look it up once.
        Record* const group = GetDefaultLinkGroup();
        Record* link = CreateLinkRecords(net, group);
        Record* common = GetObjectCommonRecord(link);
        // Group effects go first, so that entries of the list are laid over them.
        ApplyGroupEffects(group, common);

        // These variables outlive a single entry, so the visibility and the last point carry over
        // to the entries that follow.
        int visibility = 1;
        int sequence = 0;
        Record* lastPoint = nullptr;
        auto addPoint = [&](double x, double y) {
            Record* point = AppendLinkPoint(link, x, y, visibility);
            // The sequence number is raised before use, so the first point is reported as 1 and
            // the third as 3.
            f.PostEvent(net, kLinkPointAdded,
                        {EventMarker(), EventObject(link), EventInt(++sequence),
                         EventInt(FLinkPoint), EventDouble(x), EventDouble(y),
                         EventInt(FSegmentVisibility), EventInt(visibility)});
            return point;
        };
        for (const AttrEntry& e : list.entries) {
            // The shared entries and the point entries are tried in this order, and the switch
            // sees only what neither has taken.
            if (!e.accepted || ApplySharedLinkEntry(link, common, e) ||
                ApplyLinkPointEntry(e, visibility, lastPoint, addPoint))
                continue;
            switch (e.code) {
            case FOriginPortNumber:
                RecSetInt(link, A_ARC_PORIG, e.values[0].i);
                break;
            case FExtremityPortNumber:
                RecSetInt(link, A_ARC_PEXT, e.values[0].i);
                break;
            default:
                break;
            }
        }
        // The ends are attached after the list is applied and before their events are posted, so a
        // listener finds the link already attached.
        Attach(link, origin, extremity);
        if (origin != nullptr)
            f.PostEvent(net, kLinkEndAttached,
                        {EventMarker(), EventObject(link), EventObject(origin),
                         EventInt(kOriginEnd), EventInt(originPort)});
        if (extremity != nullptr)
            f.PostEvent(net, kLinkEndAttached,
                        {EventMarker(), EventObject(link), EventObject(extremity),
                         EventInt(kExtremityEnd), EventInt(extremityPort)});
        // The group's pattern comes before the listed ones, as in CreateDefaultLink.
        if (Record* model = GroupPatternModel(group)) PlacePatternOnLink(link, model);
        PlaceListedPatterns(link, common, list);
        // Deferred until the points and ends are set, since the symbol depends on them.
        DeferLinkSymbols(link, common);
        CreateAssignedFlagsOfGroup(group, link);
        if (firstEnd != nullptr)
            FileUnderCompaction(link, common, firstState ? *firstState : CompactionOf(firstEnd));
        PostCreationAttributeEvents(link, list);
        return link;
    });
}

// Builds a default link between the reference's ends, binds it to the reference and copies its
// ports and offsets, exchanged when the orientation is reversed.
extern "C" VESK_API void* FCreateParallelLink(void* reference, double x, double y, ...) {
    va_list args;
    va_start(args, y);
    const AttrList list = DecodeAttrListArgs(args, ParallelRules());
    va_end(args);
    return RunExport<void*>(u"FCreateParallelLink", nullptr, [&](CallFrame& f) -> void* {
        f.Enter();
        f.CheckCurrentNet();
        f.CheckRecord(T_ARC, reference, FERR_NO_SUCH_LINK);
        if (f.Rejected() || !f.CheckFinite({x, y})) return nullptr;
        Record* net = GetCurrentNet();
        // Repeats the type tests so that a wrong handle is also stopped when checking is off.
        if (!IsEngineOpen() || !IsRecordOfType(T_RESEAU, net) || !IsRecordOfType(T_ARC, reference))
            return nullptr;
        Record* ref = AsRecord(reference);
        // Either end of the reference may be free; the new link then has the same end free.
        Record* o = RecGetOwner(R_NOEUD_ARC_ORIG, ref);
        Record* e = RecGetOwner(R_NOEUD_ARC_EXT, ref);
        if (f.Checking() && o != nullptr && e != nullptr && !SameCompaction(o, e)) {
            f.Report(FERR_NODE_COMPACTED);
            return nullptr;
        }
        f.Journal({JournalObject(reference), JournalDouble(x), JournalDouble(y)}, &list);

        bool oriented = true;
        // The first accepted orientation decides and the loop stops there, whereas in FCreateLink
        // the last value given for an end counts.
        for (const AttrEntry& entry : list.entries)
            if (entry.accepted && entry.code == FOrientation) {
                oriented = entry.values[0].i == F_ORIENTED;
                break;
            }
        Record* link = oriented ? CreateDefaultLink(o, e) : CreateDefaultLink(e, o);
        Record* common = GetObjectCommonRecord(link);
        f.PostEvent(net, kParallelLinkCreated,
                    {EventObject(link), EventObject(ref), EventDouble(x), EventDouble(y)});

        // The new link becomes a child of the reference, and x and y are kept on its common
        // record.
        RecInsertMember(R_OBJAPP_OBJAPP, GetObjectCommonRecord(ref), common);
        RecSetDouble(common, A_OBJAPP_X, x);
        RecSetDouble(common, A_OBJAPP_Y, y);
        // Set before the list is applied, so that a spacing mode given there replaces it.
        RecSetInt(link, A_ARC_ESPMODE, F_ABSOLUTE);
        // Ports and end offsets belong to the end nodes: a reversed link takes them swapped.
        const bool swap = !oriented;
        // With origin port 1 and extremity port 2 on the reference, a reversed link gets 2 and 1.
        RecSetInt(link, A_ARC_PORIG, RecGetInt(ref, swap ? A_ARC_PEXT : A_ARC_PORIG));
        RecSetInt(link, A_ARC_PEXT, RecGetInt(ref, swap ? A_ARC_PORIG : A_ARC_PEXT));
        RecSetDouble(link, A_ARC_XORIG, RecGetDouble(ref, swap ? A_ARC_XEXT : A_ARC_XORIG));
        RecSetDouble(link, A_ARC_YORIG, RecGetDouble(ref, swap ? A_ARC_YEXT : A_ARC_YORIG));
        RecSetDouble(link, A_ARC_XEXT, RecGetDouble(ref, swap ? A_ARC_XORIG : A_ARC_XEXT));
        RecSetDouble(link, A_ARC_YEXT, RecGetDouble(ref, swap ? A_ARC_YORIG : A_ARC_YEXT));

        for (const AttrEntry& entry : list.entries) {
            if (!entry.accepted || ApplySharedLinkEntry(link, common, entry)) continue;
            if (entry.code == kSpacingMode) RecSetInt(link, A_ARC_ESPMODE, entry.values[0].i);
        }
        PlaceListedPatterns(link, common, list);
        DeferLinkSymbols(link, common);
        CreateAssignedFlagsOfGroup(GetDefaultLinkGroup(), link);
        // Filed by the origin's folding, or by the extremity's when the origin is free. With both
        // free nothing is filed.
        FileUnderCompaction(link, common, o != nullptr ? o : e);
        // Reported only after the link is complete, with its swapped ends already in place.
        if (!oriented) f.PostEvent(net, kLinkReversed, {EventMarker(), EventObject(link)});
        PostCreationAttributeEvents(link, list);
        return link;
    });
}

extern "C" VESK_API void* FCreateSublink(void* parent, void* nodeA, void* nodeB, ...) {
    va_list args;
    va_start(args, nodeB);
    const AttrList list = DecodeAttrListArgs(args, SublinkRules());
    va_end(args);
    return RunExport<void*>(u"FCreateSublink", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter() || !IsEngineOpen()) return nullptr;
        f.CheckRecord(T_ARC, parent, FERR_NO_SUCH_LINK);
        f.CheckRecord(T_NOEUD, nodeA, FERR_NO_SUCH_NODE);
        f.CheckRecord(T_NOEUD, nodeB, FERR_NO_SUCH_NODE);
        if (f.Rejected()) return nullptr;
        if (!IsRecordOfType(T_ARC, parent) || !IsRecordOfType(T_NOEUD, nodeA) ||
            !IsRecordOfType(T_NOEUD, nodeB))
            return nullptr;
        Record* p = AsRecord(parent);
        // A parent that is itself compacted is refused before any record is made.
        if (RecGetOwner(R_ARC_ARC_NODECOMP, p) != nullptr) {
            f.Report(FERR_LINK_COMPACTED);
            return nullptr;
        }
        Record* parentCommon = GetObjectCommonRecord(p);
        // A node with A_NOEUD_ASSERVISSEMENT 0 must be one of the parent's two ends. With another
        // value it must be bound to the parent's common record.
        auto liesOnParent = [&](Record* node) {
            if (RecGetInt(node, A_NOEUD_ASSERVISSEMENT) == 0)
                return node == RecGetOwner(R_NOEUD_ARC_ORIG, p) ||
                       node == RecGetOwner(R_NOEUD_ARC_EXT, p);
            return RecGetOwner(R_OBJAPP_OBJAPP, GetObjectCommonRecord(node)) == parentCommon;
        };
        if (!liesOnParent(AsRecord(nodeA)) || !liesOnParent(AsRecord(nodeB))) {
            f.Report(FERR_NODE_NOT_ON_LINK);
            return nullptr;
        }
        f.Journal({JournalObject(parent), JournalObject(nodeA), JournalObject(nodeB)}, &list);

        Record* previous = GetCurrentNet();
        // CreateDefaultLink reads the current net, which may differ from the parent's. It is
        // switched for that one call and restored straight after.
        SetCurrentNet(RecGetOwner(R_RESEAU_OBJAPP, parentCommon));
        Record* link = CreateDefaultLink(AsRecord(nodeA), AsRecord(nodeB));
        SetCurrentNet(previous);
        Record* common = GetObjectCommonRecord(link);
        // The section record ties the sublink to its parent.
        Record* section = RecCreateTRONCON(p);
        RecInsertMember(R_TRONCON_ARC, section, link);
        // Replaces the group's priority by one above the parent's: parent 4 gives 5. An FPriority
        // entry in the list can still change it.
        RecSetInt(common, A_OBJAPP_PRIOR, RecGetInt(parentCommon, A_OBJAPP_PRIOR) + 1);
        // The immovable state is applied and also recorded as the link's own entry.
        SetMovable(common, 0);
        SetOwnAttributeEntry(common, FMobility, 0);

        for (const AttrEntry& entry : list.entries)
            if (entry.accepted) ApplySharedLinkEntry(link, common, entry);
        PlaceListedPatterns(link, common, list);
        DeferLinkSymbols(link, common);
        CreateAssignedFlagsOfGroup(GetDefaultLinkGroup(), link);
        // Runs last, to hide the sublink's new graphics when its parent cannot be displayed.
        if (IsElementDisplayable(parentCommon) == 0) SetNewObjectGraphicsVisible(common, false);
        return link;
    });
}
