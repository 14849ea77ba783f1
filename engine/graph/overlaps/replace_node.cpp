// FReplaceNodeWithLink: a node that one link enters and one leaves gives way to a single link
// from the node before it to the node after it.
#include <cstdarg>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/create/link_create.h"
#include "graph/create/node_create.h"
#include "graph/graphic_effect.h"
#include "graph/links/link_ends.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kLinkCreated = 37;
constexpr int kNodeReplaced = 70;
constexpr int kLinkPointAdded = 1025;
constexpr int kLinkEndAttached = 1032;

const AttrDecodeRules& ReplaceRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor, FLineStyle, FFillColor, FFillStyle, FHatchIndex, FLineWidth, FDetectability,
         FVisibility, FHighlighting, FPriority, FLinkPoint, FLinkPointsArray, FPatternModel,
         FArrowMode, FSegmentVisibility, FObjectNumber, FObjectName, FSelectability, FMobility});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

Record* AsRecord(const void* p) {
    return static_cast<Record*>(const_cast<void*>(p));
}

// The only member of the relation at the node, or null when there are none or several.
Record* OnlyLink(int rel, Record* node) {
    Record* first = RecFirstMember(rel, node);
    if (first == nullptr || first == node) return nullptr;
    Record* second = RecNextMember(rel, first);
    return second == nullptr || second == node ? first : nullptr;
}

// Takes a point off one link and makes it the last point of another.
void MovePoint(Record* from, Record* point, Record* to) {
    RecRemoveMember(R_ARC_POINTARC, from, point);
    RecSetInt(from, A_ARC_NBPOINTS, RecGetInt(from, A_ARC_NBPOINTS) - 1);
    RecInsertMember(R_ARC_POINTARC, to, point);
    RecSetInt(to, A_ARC_NBPOINTS, RecGetInt(to, A_ARC_NBPOINTS) + 1);
}

Record* LastPoint(Record* link) {
    Record* p = RecFirstMember(R_ARC_POINTARC, link);
    return p == link ? nullptr : p;
}

Record* FirstPoint(Record* link) {
    Record* p = RecLastMember(R_ARC_POINTARC, link);
    return p == link ? nullptr : p;
}

// An unknown code refuses the call before anything changes, so that a caller's null result
// never leaves a link it has no handle to.
bool ListIsValid(CallFrame& f, const AttrList& list) {
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) {
            f.Report(FERR_NO_SUCH_ATTRIBUTE);
            return false;
        }
    }
    return true;
}

// An array of points with no points (or none given) adds nothing to the new link.
bool IsEmptyPointArray(const AttrEntry& e) {
    return e.code == FLinkPointsArray && (e.values[0].i < 1 || e.values[1].p == nullptr);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FReplaceNodeWithLink(void* nodeHandle, ...) {
    va_list args;
    va_start(args, nodeHandle);
    const AttrList list = DecodeAttrListArgs(args, ReplaceRules());
    va_end(args);
    return RunExport<void*>(u"FReplaceNodeWithLink", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        f.CheckCurrentNet();
        Record* in = nullptr;
        Record* out = nullptr;
        if (f.CheckRecord(T_NOEUD, nodeHandle, FERR_NO_SUCH_NODE) &&
            IsRecordOfType(T_NOEUD, nodeHandle)) {
            in = OnlyLink(R_NOEUD_ARC_EXT, AsRecord(nodeHandle));
            out = OnlyLink(R_NOEUD_ARC_ORIG, AsRecord(nodeHandle));
            // A loop on the node is both its links: there is nothing to join.
            f.Check(in != nullptr && out != nullptr && in != out, FERR_NODE_TO_SUPPRESS);
        }
        if (f.Rejected()) return nullptr;
        if (f.Checking() && !ListIsValid(f, list)) return nullptr;
        if (in == nullptr || out == nullptr || in == out) return nullptr;
        Record* node = AsRecord(nodeHandle);
        Record* a = RecGetOwner(R_NOEUD_ARC_ORIG, in);
        Record* b = RecGetOwner(R_NOEUD_ARC_EXT, out);
        if (f.Checking() && a != nullptr && b != nullptr && !SameCompaction(a, b)) {
            f.Report(FERR_NODE_COMPACTED);
            return nullptr;
        }
        f.Journal({JournalObject(nodeHandle)}, &list);

        Record* net = GetCurrentNet();
        Record* link = CreateDefaultLink(a, b);
        Record* common = GetObjectCommonRecord(link);
        f.PostEvent(net, kLinkCreated, {EventObject(link)});

        int counter = 1;
        int mode = 1;
        auto pointEvent = [&](int number, Record* p) {
            f.PostEvent(net, kLinkPointAdded,
                        {EventMarker(), EventObject(link), EventInt(number), EventInt(FLinkPoint),
                         EventDouble(RecGetDouble(p, A_POINTARC_X)),
                         EventDouble(RecGetDouble(p, A_POINTARC_Y)), EventInt(FSegmentVisibility),
                         EventInt(RecGetInt(p, A_POINTARC_MODE))});
        };
        auto endEvent = [&](Record* end, int which) {
            f.PostEvent(
                net, kLinkEndAttached,
                {EventMarker(), EventObject(link), EventObject(end), EventInt(which), EventInt(0)});
        };
        // The points standing for loose ends stay at the ends of the new link.
        if (a == nullptr) {
            if (Record* p = FirstPoint(in)) {
                MovePoint(in, p, link);
                pointEvent(counter++, p);
            }
        } else {
            endEvent(a, kOriginEnd);
        }
        Record* looseExtremity = nullptr;
        if (b == nullptr) {
            if (Record* p = LastPoint(out)) {
                MovePoint(out, p, link);
                pointEvent(counter++, p);
                looseExtremity = p;
            }
        } else {
            endEvent(b, kExtremityEnd);
        }
        RecSetInt(link, A_ARC_PORIG, RecGetInt(in, A_ARC_PORIG));
        RecSetDouble(link, A_ARC_XORIG, RecGetDouble(in, A_ARC_XORIG));
        RecSetDouble(link, A_ARC_YORIG, RecGetDouble(in, A_ARC_YORIG));
        RecSetInt(link, A_ARC_PEXT, RecGetInt(out, A_ARC_PEXT));
        RecSetDouble(link, A_ARC_XEXT, RecGetDouble(out, A_ARC_XEXT));
        RecSetDouble(link, A_ARC_YEXT, RecGetDouble(out, A_ARC_YEXT));

        if (GetEventMask() != 0)
            NotifyObjectDeleted(node, kNodeReplaced);
        else
            DeleteNodeRecords(node);

        Record* lastAdded = nullptr;
        auto addPoint = [&](double x, double y) {
            Record* point = AddLinkPoint(link, counter, x, y, mode);
            pointEvent(counter++, point);
            return point;
        };
        std::vector<Record*> models;
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted || ApplySharedLinkEntry(link, common, e)) {
                if (e.accepted && e.code == FPatternModel &&
                    IsRecordOfType(T_TYPEMOTIF, e.values[0].p))
                    models.push_back(AsRecord(e.values[0].p));
                continue;
            }
            // Reported with the node already replaced; the rest of the list still applies.
            if (IsEmptyPointArray(e)) f.Check(false, FERR_NUMBER_OF_POINTS);
            ApplyLinkPointEntry(e, mode, lastAdded, addPoint);
        }
        // Points of the list go between the loose ends: the extremity's stays last.
        if (looseExtremity != nullptr && RecFirstMember(R_ARC_POINTARC, link) != looseExtremity) {
            RecRemoveMember(R_ARC_POINTARC, link, looseExtremity);
            RecInsertMember(R_ARC_POINTARC, link, looseExtremity);
        }
        for (Record* model : models) {
            EffectValue value;
            value.record = model;
            SetObjectGraphicEffect(common, FPatternModel, kEffectRecord, value);
            PlacePatternOnLink(link, model);
        }
        DeferLinkSymbols(link, common);
        CreateAssignedFlagsOfGroup(GetDefaultLinkGroup(), link);
        FileUnderCompaction(link, common, a != nullptr ? a : b);
        PostCreationAttributeEvents(link, list);
        return link;
    });
}
