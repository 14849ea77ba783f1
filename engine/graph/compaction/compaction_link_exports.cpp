// FCreateCompactionLink and FDeleteCompactionLink: a chain between two nodes folded into one
// link.
#include <cstdarg>
#include <unordered_set>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/compaction/compaction.h"
#include "graph/create/link_create.h"
#include "graph/create/node_create.h"
#include "graph/delete/delete_cascades.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/object_sets.h"
#include "graph/subnets/subnet_membership.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/list_registry.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kCompactionLinkCreated = 34;
constexpr int kLinkPointAdded = 1025;
constexpr int kLinkPortSet = 1029;

// A bare cast without any test; the type has to be checked before the record is read.
Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

// Wider than CompactionLinkListRules: ports, points and segment visibility are accepted as well,
// because here the list describes a single new link whose course the caller may lay out.
const AttrDecodeRules& CompactionLinkRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor,        FLineStyle,           FFillColor,    FFillStyle,       FHatchIndex,
         FLineWidth,        FDetectability,       FVisibility,   FHighlighting,    FPriority,
         FOriginPortNumber, FExtremityPortNumber, FLinkPoint,    FLinkPointsArray, FPatternModel,
         FArrowMode,        FSegmentVisibility,   FObjectNumber, FObjectName,      FSelectability,
         FMobility});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

Record* NetOf(Record* node) {
    return RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(node));
}

// Covers both ways a node can be out of sight: folded itself into a node or link, or lying in a
// folded subnet.
bool IsFoldedAnyhow(Record* node) {
    return IsCompactedNode(node) || FindSubnetCompactionNode(node) != nullptr;
}

// The links that the compaction link folds, and the checks on them.
class Gathering {
  public:
    // The set answers membership questions only. Gather takes the vector as well, so that the
    // nodes are walked in the caller's order and the link order is predictable.
    Gathering(Record* a, Record* b, const std::vector<Record*>& inner)
        : a_(a), b_(b), inner_(inner.begin(), inner.end()) {}

    // False with 417 when an inner node has a link to a node outside the chain.
    bool Gather(CallFrame& f, const std::vector<Record*>& inner) {
        // Links are collected from their origin: first those between the two ends, then those
        // leaving inner nodes. The arriving passes add only links without an origin, which no
        // leaving pass can meet. The ends are walked without a frame, so their links to the rest
        // of the net are ignored, not refused. For a to n to b with another link from x to n, the
        // first two are taken and the third is refused when the inner node's arriving links are
        // checked.
        Leaving(a_, b_);
        Leaving(b_, a_);
        for (Record* n : inner)
            if (!Leaving(n, nullptr, &f)) return false;
        for (Record* n : {a_, b_})
            Arriving(n, nullptr);
        for (Record* n : inner)
            if (!Arriving(n, &f)) return false;
        return true;
    }

    // In the order they were gathered; they fold last gathered first.
    const std::vector<Record*>& Links() const { return links_; }

  private:
    // A missing end counts as inside the chain, so a dangling link is folded too. When `other` is
    // given, only that end node qualifies besides the inner ones, which keeps a loop from a to
    // itself out of the fold; with null, both a and b qualify.
    bool InChain(Record* end, Record* other) const {
        return end == nullptr || inner_.contains(end) || end == other ||
               (other == nullptr && (end == a_ || end == b_));
    }

    // A link from an inner node out of the chain is refused with checks on (417).
    static bool Refuse(CallFrame& f) {
        // With checks off the link is simply left out of the fold and gathering goes on.
        if (!f.Checking()) return true;
        f.Report(FERR_COMPACTION_NODE_LINK);
        return false;
    }

    // A link that fails this test is passed over before the chain test, so it is neither folded
    // nor a reason to refuse.
    static bool Gatherable(Record* link) {
        Record* trunk = nullptr;
        return RecGetOwner(R_ARC_ARC_FOLDED, link) == nullptr &&
               GetTrunkMembership(GetObjectCommonRecord(link), &trunk) != 2;
    }

    void Take(Record* link) {
        // If a and b are the same node, its leaving links are walked twice; the set keeps each
        // link once, at the place where it was first met.
        if (taken_.insert(link).second) links_.push_back(link);
    }

    bool Leaving(Record* n, Record* other, CallFrame* f = nullptr) {
        bool ok = true;
        ForEachMember(R_NOEUD_ARC_ORIG, n, [&](Record* l) {
            if (!Gatherable(l)) return;
            Record* e = RecGetOwner(R_NOEUD_ARC_EXT, l);
            // A link to an outside node that is itself folded is neither taken nor refused.
            // Testing `ok` limits the report to one per node, although the walk goes on to the
            // last link.
            if (InChain(e, other))
                Take(l);
            else if (f != nullptr && ok && !IsFoldedAnyhow(e))
                ok = Refuse(*f);
        });
        return ok;
    }

    bool Arriving(Record* n, CallFrame* f) {
        bool ok = true;
        ForEachMember(R_NOEUD_ARC_EXT, n, [&](Record* l) {
            if (!Gatherable(l)) return;
            Record* o = RecGetOwner(R_NOEUD_ARC_ORIG, l);
            // A link with an origin in the chain needs nothing here, because the leaving pass over
            // that origin has dealt with it.
            if (o == nullptr)
                Take(l);
            else if (f != nullptr && ok && !InChain(o, nullptr) && !IsFoldedAnyhow(o))
                ok = Refuse(*f);
        });
        return ok;
    }

    Record* a_;
    Record* b_;
    std::unordered_set<Record*> inner_;
    std::unordered_set<Record*> taken_;
    std::vector<Record*> links_;
};

bool CheckEnd(CallFrame& f, void* end) {
    // The condition is tested again after Check, so a bad handle ends the call even if Check lets
    // it pass. The same pattern is used throughout the checks below.
    const bool node = IsRecordOfType(T_NOEUD, end) && !IsObjectAbsent(end);
    return f.Check(node, FERR_NO_SUCH_NODE) && node;
}

// The inner nodes: live nodes of the net, neither end, none given twice, not folded and no
// subnet's compaction node.
bool CheckInner(CallFrame& f, const std::vector<Record*>& inner, Record* a, Record* b) {
    std::unordered_set<Record*> seen;
    for (Record* n : inner) {
        // The type test comes first because the later ones read the record's relations.
        const bool node = IsRecordOfType(T_NOEUD, n) && !IsObjectAbsent(n);
        if (!f.Check(node, FERR_NO_SUCH_NODE) || !node) return false;
        const bool here = NetOf(n) == NetOf(a);
        if (!f.Check(here, FERR_NODES_IN_DIFFERENT_NETWORKS) || !here) return false;
        // For the list n1, n2, n1 the third insertion fails, so the repeated node is reported as
        // equal.
        const bool distinct = n != a && n != b && seen.insert(n).second;
        if (!f.Check(distinct, FERR_NODES_TO_COMPACT_EQUAL) || !distinct) return false;
        const bool free = !IsFoldedAnyhow(n);
        if (!f.Check(free, FERR_NODE_ALREADY_COMPACTED) || !free) return false;
        const bool plain = RecGetOwner(R_SOUSRESEAU_NOEUD, n) == nullptr;
        if (!f.Check(plain, FERR_COMPACTION_NODE_NOT_POSSIBLE) || !plain) return false;
    }
    return true;
}

// One pass over the list on the new link; returns the pattern models to place.
std::vector<Record*> ApplyLinkList(CallFrame& f, Record* k, const AttrList& list, Record* net) {
    Record* common = GetObjectCommonRecord(k);
    std::vector<Record*> models;
    int mode = 1;
    int counter = 0;
    Record* last = nullptr;
    auto addPoint = [&](double x, double y) {
        // Raised before use, so points are numbered from 1, and the event carries the same number
        // as the point. The point takes the mode in force when it is added.
        ++counter;
        Record* point = AddLinkPoint(k, counter, x, y, mode);
        f.PostEvent(net, kLinkPointAdded,
                    {EventMarker(), EventObject(k), EventInt(counter), EventInt(FLinkPoint),
                     EventDouble(x), EventDouble(y), EventInt(FSegmentVisibility), EventInt(mode)});
        return point;
    };
    auto setPort = [&](int attribute, int end, int number) {
        RecSetInt(k, attribute, number);
        f.PostEvent(net, kLinkPortSet,
                    {EventMarker(), EventObject(k), EventInt(end), EventInt(FPortNumber),
                     EventInt(number)});
    };
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) continue;
        // Has to stand before ApplyLinkPointEntry, so that an empty count or a null array doesn't
        // get there.
        if (e.code == FLinkPointsArray && (e.values[0].i < 1 || e.values[1].p == nullptr)) {
            f.Check(false, FERR_NUMBER_OF_POINTS);
            continue;
        }
        if (ApplyLinkPointEntry(e, mode, last, addPoint)) continue;
        switch (e.code) {
        case FPatternModel: {
            Record* model = AsRecord(e.values[0].p);
            const bool valid = IsRecordOfType(T_TYPEMOTIF, model) && !IsObjectAbsent(model);
            // Models are only collected here. FinishLink places them once the whole list has been
            // applied, so an entry for a point may follow one for a pattern.
            if (valid)
                models.push_back(model);
            else
                f.Check(false, FERR_NO_SUCH_PATTERN_MODEL);
            break;
        }
        case FOriginPortNumber:
            setPort(A_ARC_PORIG, F_ORIGIN, e.values[0].i);
            break;
        case FExtremityPortNumber:
            setPort(A_ARC_PEXT, F_EXTREMITY, e.values[0].i);
            break;
        default:
            ApplySharedLinkEntry(k, common, e);
            break;
        }
    }
    return models;
}

// Expects the points, ports and attributes to be on the link already. Symbols are built for each
// graphic that isn't obsolete, after the patterns, and the default group's flags are added last.
void FinishLink(Record* k, const std::vector<Record*>& models) {
    Record* common = GetObjectCommonRecord(k);
    for (Record* model : models) {
        EffectValue value;
        value.record = model;
        SetObjectGraphicEffect(common, FPatternModel, kEffectRecord, value);
        PlacePatternOnLink(k, model);
    }
    Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, k);
    Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, k);
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (GetGraphicStatus(g) != kGraphicObsolete) BuildLinkSymbol(k, origin, extremity, g);
    });
    CreateAssignedFlagsOfGroup(GetDefaultLinkGroup(), k);
}

} // namespace
} // namespace vesk

using namespace vesk;

// Runs in two halves: every refusal comes before the first record is created, and from the journal
// entry on the fold is carried through. Returns the new link, or null when refused. The arguments
// are decoded out here because va_start works only in the variadic function itself, not in the
// lambda.
extern "C" VESK_API void* FCreateCompactionLink(void* aHandle, void* bHandle, void* nodes, ...) {
    va_list args;
    va_start(args, nodes);
    const AttrList list = DecodeAttrListArgs(args, CompactionLinkRules());
    va_end(args);
    return RunExport<void*>(u"FCreateCompactionLink", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter() || !CheckEnd(f, aHandle) || !CheckEnd(f, bHandle)) return nullptr;
        // Reported directly and not through Check, so non-finite points are refused whether checks
        // are on or off.
        if (!LinkPointsAreFinite(list)) {
            f.Report(FERR_POSITION);
            return nullptr;
        }
        Record* a = AsRecord(aHandle);
        Record* b = AsRecord(bHandle);
        const bool ends = !IsCompactionNode(a) && !IsCompactionNode(b);
        if (!f.Check(ends, FERR_ENDPOINT_NODES) || !ends) return nullptr;
        const bool oneNet = NetOf(a) == NetOf(b);
        if (!f.Check(oneNet, FERR_NODES_IN_DIFFERENT_NETWORKS) || !oneNet) return nullptr;
        for (Record* end : {a, b})
            if (!f.Check(!IsFoldedAnyhow(end), FERR_NODE_COMPACTED) || IsFoldedAnyhow(end))
                return nullptr;
        // A null list is valid and means no inner nodes; the fold then takes the links directly
        // between a and b, in both directions.
        const bool isList = nodes == nullptr || IsObjectList(nodes);
        if (!f.Check(isList, FERR_NO_SUCH_LIST) || !isList) return nullptr;
        const auto* objects = static_cast<const FObjectList*>(nodes);
        std::vector<Record*> inner;
        for (const FListCell* c = objects != nullptr ? objects->first : nullptr; c != nullptr;
             c = c->next)
            inner.push_back(AsRecord(c->value));
        if (!CheckInner(f, inner, a, b)) return nullptr;

        // Must run before the new link is created: that link runs from a to b itself and would
        // otherwise be gathered and folded into itself.
        Gathering gathering(a, b, inner);
        if (!gathering.Gather(f, inner)) return nullptr;
        const std::vector<Record*>& links = gathering.Links();
        // These two tests apply only with checks on. A link is free when it lies in no folded
        // subnet and has no representative. A chain a to n to b gives two links and passes; a
        // single link from a to b without inner nodes is refused.
        if (f.Checking()) {
            for (Record* l : links) {
                const bool free = FindSubnetCompactionNode(l) == nullptr &&
                                  RecGetOwner(R_ARC_ARC_NODECOMP, l) == nullptr &&
                                  RecGetOwner(R_ARC_ARC_SUBNETCOMP, l) == nullptr;
                if (!f.Check(free, FERR_LINK_ALREADY_COMPACTED)) return nullptr;
            }
            if (!f.Check(links.size() >= 2, FERR_SINGLE_LINK_COMPACTION)) return nullptr;
        }
        // Placed after the last refusal, so only calls that go on to change the net are journaled.
        f.Journal({JournalObject(a), JournalObject(b), JournalList(objects)}, &list);

        Record* net = NetOf(a);
        // CreateDefaultLink makes the link in the current net, which need not be the one that
        // holds a and b.
        const CurrentNetScope scope(net);
        Record* k = CreateDefaultLink(a, b);
        // Posted before the list is applied, so that the creation is announced ahead of the point
        // and port events that name the link.
        f.PostEvent(net, kCompactionLinkCreated,
                    {EventObject(k), EventObject(a), EventObject(b),
                     EventList(const_cast<FObjectList*>(objects))});
        // ApplyLinkList is an argument and so runs first; FinishLink then sees the complete link.
        FinishLink(k, ApplyLinkList(f, k, list, net));
        for (Record* n : inner) {
            RecInsertMember(R_ARC_NOEUD, k, n);
            SetObjectGraphicsVisible(GetObjectCommonRecord(n), 0);
        }
        // Links gathered as L1, L2, L3 are inserted as L3, L2, L1. Relation order depends on this,
        // so keep the direction when changing the loop.
        for (auto l = links.rbegin(); l != links.rend(); ++l) {
            RecInsertMember(R_ARC_ARC_FOLDED, k, *l);
            SetObjectGraphicsVisible(GetObjectCommonRecord(*l), 0);
        }
        PostCreationAttributeEvents(k, list);
        return k;
    });
}

extern "C" VESK_API void FDeleteCompactionLink(void* link) {
    RunExport(u"FDeleteCompactionLink", [&](CallFrame& f) {
        if (!f.Enter() || !f.CheckRecord(T_ARC, link, FERR_NO_SUCH_LINK)) return;
        if (!IsRecordOfType(T_ARC, link) || IsObjectAbsent(link)) return;
        Record* k = AsRecord(link);
        // Either relation is enough, since a fold made without inner nodes holds links only.
        const bool folds = FirstMemberOrNull(R_ARC_ARC_FOLDED, k) != nullptr ||
                           FirstMemberOrNull(R_ARC_NOEUD, k) != nullptr;
        if (!f.Check(folds, FERR_NOT_COMPACTION_LINK) || !folds) return;
        // Journaled while the handle still names a live link, ahead of the cascade that undoes the
        // fold.
        f.Journal({JournalObject(link)});
        DeleteCompactionLinkCascade(k);
    });
}
