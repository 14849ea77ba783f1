// FCreateNodeCuttingLink: a free node cutting a link into two new links, which take over the
// cut link's ends, settings, own effects and own patterns, and everything that hung on it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <vector>

#include "display/render/link_graphics.h"
#include "display/render/link_positions.h"
#include "graph/create/link_create.h"
#include "graph/create/node_create.h"
#include "graph/delete/delete_services.h"
#include "graph/geometry.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/links/link_points.h"
#include "graph/links/nodes_on_links.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "graph/query/propagate.h"
#include "graph/subnets/subnet_membership.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kNodeCreated = 40;
constexpr int kLinkCreated = 37;
constexpr int kCutLinkDeleted = 68;
constexpr int kFirstNodeOnlyCode = 1003;

// The node's codes, and the new links' that a node has not, with the two target switches.
const AttrDecodeRules& CutRules() {
    static const AttrCodeSet accepted = [] {
        AttrCodeSet codes =
            NodeCreationCodes() |
            MakeAttrCodeSet({FPatternModel, FArrowMode, FLink1Attributes, FLink2Attributes});
        return codes;
    }();
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

// The codes a new link takes; the node's other graphic codes are ignored on links.
bool IsLinkCode(int code) {
    return code < kFirstNodeOnlyCode || (code >= FFillColor && code <= FHatchIndex) ||
           (code >= FDetectability && code <= FPriority) || code == FPatternModel ||
           code == FArrowMode || code == FObjectNumber || code == FObjectName ||
           code == FSelectability || code == FMobility;
}

// Distance along the path of the point of the path nearest to p.
double DistanceAlong(const std::vector<Point>& path, Point p) {
    double best = INFINITY, at = 0, walked = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double len = GetSegmentLength(path[i - 1], path[i]);
        double t = 0;
        const Point foot = ProjectPointOnLine(path[i - 1], path[i], p, t);
        t = std::clamp(t, 0.0, 1.0);
        const Point q = t == 0 ? path[i - 1] : t == 1 ? path[i] : foot;
        const double d = GetSegmentLength(p, q);
        if (d < best) {
            best = d;
            at = walked + t * len;
        }
        walked += len;
    }
    return at;
}

double PathLength(const std::vector<Point>& path) {
    double total = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        total += GetSegmentLength(path[i - 1], path[i]);
    return total;
}

// Where a loose end's point goes: taken off the cut link into the new link.
void MovePoint(Record* from, Record* point, Record* to) {
    RecRemoveMember(R_ARC_POINTARC, from, point);
    RecSetInt(from, A_ARC_NBPOINTS, RecGetInt(from, A_ARC_NBPOINTS) - 1);
    RecInsertMember(R_ARC_POINTARC, to, point);
    RecSetInt(to, A_ARC_NBPOINTS, RecGetInt(to, A_ARC_NBPOINTS) + 1);
}

// Whether a new link is shown as it would be once made visible: nothing hangs on it yet and
// none of its graphics is hidden, so making it visible again would change nothing.
bool ShownAlready(Record* link, Record* common) {
    if (RecGetInt(common, A_OBJAPP_VISIB) != 1 ||
        FirstMemberOrNull(R_OBJAPP_OBJAPP, common) != nullptr ||
        FirstMemberOrNull(R_ARC_MOTIF, link) != nullptr)
        return false;
    bool shown = true;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        const int status = GetGraphicStatus(g);
        if (status == kGraphicHidden || status == kGraphicHiddenOffScreen) shown = false;
    });
    return shown;
}

void TakeCommonSettings(Record* cutCommon, Record* link) {
    Record* common = GetObjectCommonRecord(link);
    for (int attr : {A_OBJAPP_DETEC, A_OBJAPP_EVID, A_OBJAPP_PRIOR})
        RecSetInt(common, attr, RecGetInt(cutCommon, attr));
    const int bits = RecGetInt(cutCommon, A_OBJAPP_MASQUEETAT) & kStateBits;
    RecSetInt(common, A_OBJAPP_MASQUEETAT,
              (RecGetInt(common, A_OBJAPP_MASQUEETAT) & ~kStateBits) | bits);
    const int visible = RecGetInt(cutCommon, A_OBJAPP_VISIB);
    if (visible != 1 || !ShownAlready(link, common)) PropagateVisibility(common, visible);
}

// Whether the cut needs the cut link's path: to re-home the nodes and ports placed along it,
// or because tracing it refreshes the points of a link that follows another.
bool NeedsCutPath(Record* link, Record* cutCommon) {
    Record* master = RecGetOwner(R_OBJAPP_OBJAPP, cutCommon);
    if (master != nullptr && RecGetInt(master, A_OBJAPP_TYPEAPP) == T_ARC) return true;
    if (RecGetOwner(R_TRONCON_ARC, link) != nullptr) return true;
    bool placed = false;
    ForEachMember(R_OBJAPP_OBJAPP, cutCommon, [&](Record* c) {
        const Record* object = GetObjectSpecificRecord(c);
        if (object != nullptr && (object->tag == T_NOEUD || object->tag == T_POINTOBJET))
            placed = true;
    });
    return placed;
}

void MoveMembership(int rel, Record* from, Record* member, Record* to) {
    RecRemoveMember(rel, from, member);
    RecInsertMember(rel, to, member);
}

// The two halves of a cut and where the cut lies along the cut link's path.
struct Cut {
    Record* link;
    Record* first;
    Record* second;
    std::vector<Point> path; // of the cut link, default space
    double at;               // distance of the cut along it
    double total;
};

// Which half covers the distance along the cut link, and the fraction of that half.
Record* HalfAt(const Cut& cut, double s, double& fraction) {
    if (s <= cut.at) {
        fraction = cut.at > 0 ? s / cut.at : 0;
        return cut.first;
    }
    const double rest = cut.total - cut.at;
    fraction = rest > 0 ? (s - cut.at) / rest : 1;
    return cut.second;
}

// Nodes placed on the cut link and its ports go to the half that covers their place; flags,
// relaters and rerouters to the half at their end, the first otherwise; sections to the half
// that holds their sublink's origin node. Returns whether anything moved.
bool RehomeDependants(const Cut& cut) {
    Record* cutCommon = GetObjectCommonRecord(cut.link);
    Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, cut.link);
    Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, cut.link);
    std::vector<Record*> bound;
    ForEachMember(R_OBJAPP_OBJAPP, cutCommon, [&](Record* c) { bound.push_back(c); });
    bool moved = false;
    std::vector<Record*> secondNodes{extremity};
    for (Record* common : bound) {
        Record* object = GetObjectSpecificRecord(common);
        if (object == nullptr) continue;
        Record* to = cut.first;
        if (object->tag == T_NOEUD) {
            const double pos = RecGetDouble(object, A_NOEUD_POSITIONARC);
            const bool relative = RecGetInt(object, A_NOEUD_ASSERVISSEMENT) == F_RELATIVE;
            const double s = std::clamp(relative   ? pos * cut.total
                                        : pos >= 0 ? pos
                                                   : cut.total + pos,
                                        0.0, cut.total);
            double f = 0;
            to = HalfAt(cut, s, f);
            if (to == cut.second) secondNodes.push_back(object);
            const double length = PathLength(BuildLinkPolyline(to, GetDefaultSpace()));
            RecSetDouble(object, A_NOEUD_POSITIONARC, relative ? f : f * length);
        } else if (object->tag == T_POINTOBJET) {
            const Point p{RecGetDouble(common, A_OBJAPP_X), RecGetDouble(common, A_OBJAPP_Y)};
            double f = 0;
            to = HalfAt(cut, DistanceAlong(cut.path, p), f);
            const std::vector<Point> half = BuildLinkPolyline(to, GetDefaultSpace());
            // The port sits on the segment of the half nearest to where it was.
            const double along = DistanceAlong(half, p);
            double walked = 0;
            int segment = 1;
            double ratio = 0;
            for (std::size_t i = 1; i < half.size(); ++i) {
                const double len = GetSegmentLength(half[i - 1], half[i]);
                segment = static_cast<int>(i);
                ratio = len > 0 ? std::clamp((along - walked) / len, 0.0, 1.0) : 0;
                if (along <= walked + len) break;
                walked += len;
            }
            RecSetInt(object, A_POINTOBJET_NUMVECT, segment);
            RecSetDouble(object, A_POINTOBJET_POURCENTARC, ratio);
        } else if (object->tag == T_DRAPEAU) {
            ForEachMember(R_DRAPEAU_HAMPE, object, [&](Record* pole) {
                if (RecGetOwner(R_ARC_HAMPE, pole) == cut.link)
                    MoveMembership(R_ARC_HAMPE, cut.link, pole, cut.first);
            });
        } else {
            continue; // links bound to the cut link go with it
        }
        MoveMembership(R_OBJAPP_OBJAPP, cutCommon, common, GetObjectCommonRecord(to));
        moved = true;
    }
    for (int rel : {R_ARC_TRAITUNION_1, R_ARC_TRAITUNION_2})
        while (Record* r = FirstMemberOrNull(rel, cut.link)) {
            MoveMembership(rel, cut.link, r, cut.first);
            moved = true;
        }
    for (int rel : {R_ARC_INDIC_1, R_ARC_INDIC_2})
        while (Record* r = FirstMemberOrNull(rel, cut.link)) {
            moved = true;
            Record* node = RecGetOwner(R_NOEUD_INDIC, r);
            MoveMembership(rel, cut.link, r,
                           node != nullptr && node == extremity ? cut.second : cut.first);
        }
    while (Record* section = FirstMemberOrNull(R_ARC_TRONCON, cut.link)) {
        Record* sublink = FirstMemberOrNull(R_TRONCON_ARC, section);
        Record* from = sublink != nullptr ? RecGetOwner(R_NOEUD_ARC_ORIG, sublink) : nullptr;
        const bool second = from != nullptr && from != origin &&
                            std::ranges::find(secondNodes, from) != secondNodes.end();
        MoveMembership(R_ARC_TRONCON, cut.link, section, second ? cut.second : cut.first);
        moved = true;
    }
    return moved;
}

// The halves get their symbols; the graphics of what was re-homed follow them.
void BuildHalves(const Cut& cut, bool rehomed) {
    for (Record* half : {cut.first, cut.second}) {
        Record* common = GetObjectCommonRecord(half);
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            if (BuiltGraphicSymbol(g) == nullptr) DeferLinkSymbol(half, g);
        });
        if (rehomed) RebuildLinkInEverySpace(half);
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateNodeCuttingLink(double x, double y, void* linkHandle,
                                                 void** firstOut, void** secondOut, ...) {
    va_list args;
    va_start(args, secondOut);
    const AttrList list = DecodeAttrListArgs(args, CutRules());
    va_end(args);
    return RunExport<void*>(u"FCreateNodeCuttingLink", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        if (!f.CheckFinite({x, y})) return nullptr;
        f.CheckCurrentNet();
        if (!f.CheckRecord(T_ARC, linkHandle, FERR_NO_SUCH_LINK)) return nullptr;
        Record* link = AsRecord(linkHandle);
        // A trunk's axis is drawn by nobody and holds its trunk together: it is not cut.
        Record* trunk = nullptr;
        const int membership = GetTrunkMembership(GetObjectCommonRecord(link), &trunk);
        if (membership == 2) {
            f.Report(FERR_NO_SUCH_LINK);
            return nullptr;
        }
        if (f.Checking()) {
            f.Check(FirstMemberOrNull(R_ARC_ARC_NODECOMP, link) == nullptr,
                    FERR_COMPACTION_NODE_LINK);
            f.Check(RecGetOwner(R_ARC_ARC_NODECOMP, link) == nullptr, FERR_NOT_COMPACTION_LINK);
        }
        if (f.Rejected()) return nullptr;
        f.Journal({JournalDouble(x), JournalDouble(y), JournalObject(linkHandle),
                   JournalObject(nullptr), JournalObject(nullptr)},
                  &list);
        if (!IsRecordOfType(T_ARC, linkHandle)) return nullptr;

        Record* cutCommon = GetObjectCommonRecord(link);
        Record* net = RecGetOwner(R_RESEAU_OBJAPP, cutCommon);
        // The cut link's net is current for the call.
        CurrentNetScope scope(net);

        Cut cut{link, nullptr, nullptr, {}, 0, 0};
        if (NeedsCutPath(link, cutCommon)) {
            cut.path = BuildLinkPolyline(link, GetDefaultSpace());
            cut.total = PathLength(cut.path);
            cut.at = DistanceAlong(cut.path, {x, y});
        }

        Record* group = GetDefaultNodeGroup();
        Record* node = CreateNodeRecords(net, x, y, group);
        Record* common = GetObjectCommonRecord(node);
        const bool deferred = GetEventMask() != 0;
        f.PostEvent(net, kNodeCreated, {EventObject(node), EventDouble(x), EventDouble(y)});
        CreateObjectGraphics(common, GetGroupSymbol(group));
        ApplyGroupEffects(group, common);

        Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, link);
        Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, link);
        // Each half takes the cut link's end settings on its side, and the point standing for a
        // loose end there.
        auto half = [&](Record* from, Record* to, bool atOrigin) {
            Record* made = CreateDefaultLink(from, to);
            f.PostEvent(net, kLinkCreated, {EventObject(made)});
            Record* loose = atOrigin ? RecLastMember(R_ARC_POINTARC, link)
                                     : RecFirstMember(R_ARC_POINTARC, link);
            if ((atOrigin ? from : to) == nullptr && loose != nullptr && loose != link)
                MovePoint(link, loose, made);
            for (int attr : {atOrigin ? A_ARC_PORIG : A_ARC_PEXT, A_ARC_TYPEFLECHE})
                RecSetInt(made, attr, RecGetInt(link, attr));
            for (int attr : atOrigin ? std::array{A_ARC_XORIG, A_ARC_YORIG}
                                     : std::array{A_ARC_XEXT, A_ARC_YEXT})
                RecSetDouble(made, attr, RecGetDouble(link, attr));
            TakeCommonSettings(cutCommon, made);
            return made;
        };
        cut.first = half(origin, node, true);
        cut.second = half(node, extremity, false);

        for (Record* half : {cut.first, cut.second})
            ForEachMember(R_OBJAPP_OBJGRAPH, GetObjectCommonRecord(half), [&](Record* g) {
                if (Record* source =
                        FindObjectGraphic(cutCommon, RecGetOwner(R_ESPACE_OBJGRAPH, g)))
                    CopyDirectEffects(source, g);
            });

        // The list: the node first, after 1035 the first link, after 1036 the second.
        AttrList parts[3];
        int target = 0;
        for (const AttrEntry& e : list.entries) {
            if (e.code == FLink1Attributes || e.code == FLink2Attributes) {
                target = e.code == FLink1Attributes ? 1 : 2;
                continue;
            }
            parts[target].entries.push_back(e);
            if (!e.accepted) continue;
            if (e.code == FSymbol) {
                GiveNodeSymbol(common, e.values[0].s);
                continue;
            }
            if (target == 0) {
                if (e.code != FPatternModel && e.code != FArrowMode) ApplyCreationEntry(common, e);
                continue;
            }
            if (!IsLinkCode(e.code)) continue;
            Record* half = target == 1 ? cut.first : cut.second;
            Record* halfCommon = GetObjectCommonRecord(half);
            if (e.code == FPatternModel) {
                if (!IsRecordOfType(T_TYPEMOTIF, e.values[0].p)) continue;
                EffectValue value;
                value.record = AsRecord(e.values[0].p);
                SetObjectGraphicEffect(halfCommon, FPatternModel, kEffectRecord, value);
                continue;
            }
            ApplySharedLinkEntry(half, halfCommon, e);
        }

        ForEachMember(R_ARC_MOTIF, link, [&](Record* pattern) {
            Record* model = RecGetOwner(R_TYPEMOTIF_MOTIF, pattern);
            if (model == nullptr || !HasPatternModelEffect(cutCommon, model)) return;
            PlacePatternOnLink(cut.first, model);
            PlacePatternOnLink(cut.second, model);
        });
        // What hangs on the cut link moves before the link is marked, so that none of it is
        // marked with it.
        const bool rehomed = RehomeDependants(cut);
        if (deferred)
            NotifyObjectDeleted(link, kCutLinkDeleted);
        else
            DeleteLinkCascade(link);
        BuildHalves(cut, rehomed);
        // The links left in the trunk of a cut trunk link close up.
        if (membership == 1) SpreadTrunkLinks(trunk);

        if (firstOut != nullptr) *firstOut = cut.first;
        if (secondOut != nullptr) *secondOut = cut.second;
        PostCreationAttributeEvents(node, parts[0]);
        PostCreationAttributeEvents(cut.first, parts[1]);
        PostCreationAttributeEvents(cut.second, parts[2]);
        return node;
    });
}
