// FMoveNode, FMoveNodeOnLink, FAlignNodes and FMoveObjects.
#include <algorithm>
#include <cstdarg>
#include <unordered_set>
#include <vector>

#include "display/render/link_positions.h"
#include "graph/geometry.h"
#include "graph/graphic_status_chain.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/small_vector.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Moves nodes, nodes on links, aligned nodes and whole object lists. Each export checks and
// journals its arguments, then opens a MoveSession, registers what it moves with AddMovedObject,
// hands shifts to the graphic movers, queues events and commits. Targets given as points are
// turned into shifts from the object's current coordinates first. The moved-object register is
// shared within a session and, along with sets built from the input, keeps an object reached by
// two ways from moving twice. The move mode helpers also serve the label and flag moves.
constexpr int kNodeGroupKind = T_NOEUD;
constexpr int kEventNodeMoved = 516;
constexpr int kEventNodesAligned = 513;
constexpr int kEventObjectsMoved = 518;

bool IsLinkPointMode(int mode) {
    return mode == kDeleteLinkPoints || mode == kKeepLinkPoints;
}

// The handle tests FMoveNode and FAlignNodes share: a node group, or a node. `type` is the
// handle's type as the registry holds it (asked once per call).
void CheckNodeOrNodeGroup(CallFrame& f, void* handle, int type) {
    // The group's kind is read only once CheckRecord has accepted the handle, since the field
    // exists on a real group record alone.
    if (type == T_CLASSE) {
        if (f.CheckRecord(T_CLASSE, type, handle, FERR_NO_SUCH_OBJECT_OR_GROUP))
            f.Check(RecGetInt(static_cast<Record*>(handle), A_CLASSE_TYPECL) == kNodeGroupKind,
                    FERR_GROUP_TYPE);
    } else {
        // A handle that is neither a group nor a node also comes here and fails as a node.
        f.CheckRecord(T_NOEUD, type, handle, FERR_NO_SUCH_OBJECT_OR_GROUP);
    }
}

// Zero marks a node placed on no link; for a node on a link the field holds the placing mode given
// at its creation.
bool IsFreeNode(Record* node) {
    return RecGetInt(node, A_NOEUD_ASSERVISSEMENT) == 0;
}

// The nodes a move or an alignment works on: the free member nodes of a node group in the
// reverse of the group's chain order (oldest membership first), or the node itself. `type` as
// CheckNodeOrNodeGroup takes it.
SmallVector<Record*, 4> NodesOf(void* handle, int type, bool freeOnly) {
    SmallVector<Record*, 4> nodes;
    if (type == T_CLASSE) {
        Record* group = static_cast<Record*>(handle);
        // A group of another kind yields an empty list, so callers do nothing for it even when no
        // check stopped them.
        if (RecGetInt(group, A_CLASSE_TYPECL) != kNodeGroupKind) return nodes;
        ForEachMember(R_CLASSE_ELTCLASSE, group, [&](Record* membership) {
            Record* common = RecGetOwner(R_OBJAPP_ELTCLASSE, membership);
            Record* node = GetObjectSpecificRecord(common);
            if (node != nullptr && node->tag == T_NOEUD && IsFreeNode(node)) nodes.push_back(node);
        });
        std::reverse(nodes.begin(), nodes.end());
    } else if (type == T_NOEUD) {
        Record* node = static_cast<Record*>(handle);
        // freeOnly matters for a single node only; group members on links are left out in any
        // case.
        if (!freeOnly || IsFreeNode(node)) nodes.push_back(node);
    }
    return nodes;
}

double X(const Record* common) {
    return RecGetDouble(common, A_OBJAPP_X);
}
double Y(const Record* common) {
    return RecGetDouble(common, A_OBJAPP_Y);
}

} // namespace

const AttrDecodeRules& MoveModeRules() {
    // Static because the rules keep a pointer to this set, and callers get a reference to the
    // rules that has to outlive the call.
    static const AttrCodeSet accepted = MakeAttrCodeSet({FMoveMode});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// Only the first entry counts, and its value is returned without being compared with the two
// modes. Each caller tests for the mode that is not its default, so another value acts like that
// default.
int LeadingMoveMode(const AttrList& list, int otherwise) {
    if (!list.entries.empty() && list.entries.front().code == FMoveMode &&
        list.entries.front().accepted)
        return list.entries.front().values[0].i;
    return otherwise;
}

} // namespace vesk

using namespace vesk;

namespace {

// FMoveNode on a decoded list (the object not null).
void MoveNodeWithList(void* object, double x, double y, int linkPointMode, const AttrList& list) {
    RunExport(u"FMoveNode", [&](CallFrame& f) {
        if (!f.Enter()) return;
        // Looked up once and passed on, so that the checks and NodesOf judge the handle by the
        // same type.
        const int type = RecRegisteredType(object);
        const bool group = type == T_CLASSE;
        CheckNodeOrNodeGroup(f, object, type);
        f.Check(IsLinkPointMode(linkPointMode), FERR_NODE_REPLOTTING_MODE);
        if (f.Rejected() || !f.CheckFinite({x, y})) return;
        f.Journal(
            {JournalObject(object), JournalDouble(x), JournalDouble(y), JournalInt(linkPointMode)},
            &list);
        const int moveMode = LeadingMoveMode(list, F_RELATIVE);
        const bool absolute = moveMode == F_ABSOLUTE;

        // Passing group as freeOnly means a node on a link is accepted when given by itself, but
        // not as a member of a group.
        const SmallVector<Record*, 4> nodes = NodesOf(object, type, group);
        // In relative mode a node whose master moves too is left to its master, whichever
        // comes first, so that it moves once.
        std::unordered_set<const Record*> moving;
        // Left empty in absolute mode, where each node is taken to the point itself and a master's
        // move does not settle where it ends.
        if (!absolute)
            for (Record* node : nodes)
                moving.insert(GetObjectCommonRecord(node));
        MoveSession session;
        for (Record* node : nodes) {
            Record* common = GetObjectCommonRecord(node);
            if (common == nullptr || IsBeingDeleted(common)) continue;
            // Take A carrying B, both in the group, and a shift of 10: B is skipped here and
            // follows A, where a move of its own would add a second 10.
            if (!absolute &&
                (IsObjectMoved(common) || moving.contains(RecGetOwner(R_OBJAPP_OBJAPP, common))))
                continue;
            AddMovedObject(common);
            if (!IsFreeNode(node)) {
                // A node on a link cannot leave it, so the link is bent towards the target point
                // instead. The relative case adds the shift to the node's present coordinates to
                // get that point.
                const double tx = absolute ? x : X(common) + x;
                const double ty = absolute ? y : Y(common) + y;
                if (Record* link = GetMasterLinkOfNode(node)) {
                    if (BendLinkAtMovedNode(node, tx, ty))
                        // The node sits on the new bend: re-placed where the link now passes.
                        MoveNodeGraphic(common, tx - X(common), ty - Y(common), kKeepLinkPoints);
                    // Queued whether or not the bend was made; the flag returned above decides
                    // only if the node is placed again.
                    QueueLinkRebuild(link);
                }
            } else {
                // For a node at (10, 10) and an absolute target of (30, 5), the shift is (20, -5).
                const double dx = absolute ? x - X(common) : x;
                const double dy = absolute ? y - Y(common) : y;
                MoveNodeGraphic(common, dx, dy, linkPointMode);
            }
            // Tested first so that nothing is built for an event class that is off. There is one
            // event for each node moved, but it names the object the caller gave, which may be the
            // group, with x and y as given.
            if (IsEventClassEnabled(kEventNodeMoved))
                QueueMoveEvent(GetObjectNetForEvents(node), kEventNodeMoved,
                               {EventMarker(), EventObject(object), EventDouble(x), EventDouble(y),
                                EventInt(linkPointMode), EventInt(FMoveMode), EventInt(moveMode)});
        }
        session.Commit();
    });
}

} // namespace

void vesk::MoveNodeAbsolute(void* node, double x, double y, int linkPointMode) {
    // What FMoveNode(node, x, y, linkPointMode, FMoveMode, F_ABSOLUTE, 0) decodes, once.
    static const AttrList list = [] {
        // The list has the shape of a call's trailing arguments: code, value, then the closing 0.
        // Being static, it is decoded at the first call and reused.
        const FAttrSlot slots[] = {{.i = FMoveMode}, {.i = F_ABSOLUTE}, {.i = 0}};
        return DecodeAttrSlots(slots, MoveModeRules());
    }();
    if (node != nullptr) MoveNodeWithList(node, x, y, linkPointMode, list);
}

extern "C" VESK_API void FMoveNode(void* object, double x, double y, int linkPointMode, ...) {
    // A null object is ignored without an error and without a journal entry.
    if (object == nullptr) return;
    va_list args;
    va_start(args, linkPointMode);
    const AttrList list = DecodeAttrListArgs(args, MoveModeRules());
    va_end(args);
    MoveNodeWithList(object, x, y, linkPointMode, list);
}

extern "C" VESK_API void FMoveNodeOnLink(void* node, double position, int linkPointMode) {
    RunExport(u"FMoveNodeOnLink", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({position})) return;
        if (!f.CheckRecord(T_NOEUD, node, FERR_NO_SUCH_NODE)) return;
        if (f.Checking()) {
            // The cast relies on the CheckRecord above having returned for a handle that is not a
            // node.
            f.Check(!IsFreeNode(static_cast<Record*>(node)), FERR_NOT_NODE_ON_LINK);
            f.Check(IsLinkPointMode(linkPointMode), FERR_NODE_REPLOTTING_MODE);
        }
        if (f.Rejected()) return;
        f.Journal({JournalObject(node), JournalDouble(position)});
        // These tests stand outside Checking(), so they still guard the record accesses below when
        // checking is off.
        if (!IsRecordOfType(T_NOEUD, node) || IsObjectAbsent(node)) return;
        Record* n = static_cast<Record*>(node);
        Record* link = GetMasterLinkOfNode(n);
        if (IsFreeNode(n) || link == nullptr) return;

        MoveSession session;
        Record* common = GetObjectCommonRecord(n);
        // The position is stored even if the link has no graphic in the default space. In that
        // case no coordinates change and no event is queued.
        MoveSetDouble(n, A_NOEUD_POSITIONARC, position);
        Record* graphic = FindObjectGraphic(GetObjectCommonRecord(link), GetDefaultSpace());
        Point p;
        if (graphic != nullptr) {
            // Uses the placing mode kept on the node, as PlaceNodesOnLinkGraphic does, so a later
            // redraw of the link finds the node at the same point.
            PlaceNodeOnLink(graphic, position, RecGetInt(n, A_NOEUD_ASSERVISSEMENT), nullptr, &p);
            AddMovedObject(common);
            const double dx = p.x - X(common);
            const double dy = p.y - Y(common);
            MoveNodeGraphic(common, dx, dy, linkPointMode);
            QueueMoveEvent(GetObjectNetForEvents(n), kEventNodeMoved,
                           {EventMarker(), EventObject(n), EventDouble(dx), EventDouble(dy),
                            EventInt(kKeepLinkPoints)});
        }
        session.Commit();
    });
}

extern "C" VESK_API void FAlignNodes(void* object, void* reference, int direction) {
    if (object == nullptr) return;
    RunExport(u"FAlignNodes", [&](CallFrame& f) {
        if (!f.Enter()) return;
        const int type = RecRegisteredType(object);
        CheckNodeOrNodeGroup(f, object, type);
        f.CheckRecord(T_NOEUD, reference, FERR_NO_SUCH_NODE);
        f.Check(direction == F_HORIZONTAL || direction == F_VERTICAL, FERR_ALIGNMENT_MODE);
        if (f.Rejected()) return;
        f.Journal({JournalObject(object), JournalObject(reference), JournalInt(direction)});
        Record* refCommon = GetObjectCommonRecord(
            static_cast<Record*>(IsRecordOfType(T_NOEUD, reference) ? reference : nullptr));
        if (refCommon == nullptr || IsBeingDeleted(refCommon)) return;
        // Copied before the loop so that all nodes align to one fixed place, even if the reference
        // is itself in the group; its own shift is then zero.
        const double rx = X(refCommon);
        const double ry = Y(refCommon);

        MoveSession session;
        AddMovedObject(refCommon);
        // Nodes on links are left out here even when given singly, unlike in FMoveNode.
        for (Record* node : NodesOf(object, type, true)) {
            Record* common = GetObjectCommonRecord(node);
            if (common == nullptr || IsBeingDeleted(common)) continue;
            AddMovedObject(common);
            // Vertical alignment changes x alone: with the reference at x 50 and a node at x 20,
            // dx is 30 and dy is 0. Horizontal alignment does the same with y.
            const double dx = direction == F_VERTICAL ? rx - X(common) : 0;
            const double dy = direction == F_HORIZONTAL ? ry - Y(common) : 0;
            MoveNodeGraphic(common, dx, dy, kKeepLinkPoints);
            QueueMoveEvent(
                GetObjectNetForEvents(node), kEventNodesAligned,
                {EventMarker(), EventObject(node), EventObject(reference), EventInt(direction)});
        }
        session.Commit();
    });
}

extern "C" VESK_API void FMoveObjects(FObjectList* list, double dx, double dy, int linkPointMode) {
    RunExport(u"FMoveObjects", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckFinite({dx, dy})) return;
        // The count is read only after IsObjectList has accepted the pointer.
        f.Check(IsObjectList(list) && list->count > 0, FERR_NO_SUCH_LIST);
        f.Check(IsLinkPointMode(linkPointMode), FERR_NODE_REPLOTTING_MODE);
        if (f.Rejected()) return;
        f.Journal(
            {JournalList(list), JournalDouble(dx), JournalDouble(dy), JournalInt(linkPointMode)});
        if (!IsObjectList(list)) return;

        // Filled in a first pass over the whole list, so that the second pass can recognise a
        // master that comes later in it. The first set holds the handles as given, the second
        // common records; a lookup must use the matching kind.
        std::unordered_set<const void*> given;
        std::unordered_set<const Record*> givenNodes; // common records of the live given nodes
        for (const ResultCell* c = FirstCell(list); c != nullptr; c = c->next) {
            given.insert(c->value);
            if (RecRegisteredType(c->value) == T_NOEUD)
                if (Record* common = GetObjectCommonRecord(static_cast<Record*>(c->value)))
                    if (!IsBeingDeleted(common)) givenNodes.insert(common);
        }
        // M: elements to move; L: links whose points are translated (T holds the links).
        std::vector<Record*> m, t;
        // Both sets hold common records, whereas t holds the links' own records, which
        // TranslateLinkPoints takes.
        std::unordered_set<const Record*> inM, inL;
        auto joinM = [&](Record* common) {
            // An object listed twice, or reached twice, is entered once, at its first place in the
            // walk.
            if (inM.insert(common).second) m.push_back(common);
        };
        auto joinL = [&](Record* link) {
            Record* lc = GetObjectCommonRecord(link);
            // A link owned through R_TRONCON_ARC is never entered; the insert keeps out one
            // already taken.
            if (RecGetOwner(R_TRONCON_ARC, link) != nullptr || !inL.insert(lc).second) return;
            t.push_back(link);
        };
        auto nodeCommon = [](Record* node) {
            return node != nullptr ? GetObjectCommonRecord(node) : nullptr;
        };
        for (const ResultCell* c = FirstCell(list); c != nullptr; c = c->next) {
            const int type = RecRegisteredType(c->value);
            if (type != T_NOEUD && type != T_ARC && type != T_DRAPEAU && type != T_HABILLAGE)
                continue;
            Record* object = static_cast<Record*>(c->value);
            Record* common = GetObjectCommonRecord(object);
            if (common == nullptr || IsBeingDeleted(common)) continue;
            Record* master = RecGetOwner(R_OBJAPP_OBJAPP, common);
            switch (type) {
            // A node whose master is a link is not entered either, since its place comes from the
            // link.
            case T_NOEUD:
                // A node whose master is given too moves with its master, in either order.
                if (master == nullptr || (RecGetInt(master, A_OBJAPP_TYPEAPP) != T_ARC &&
                                          !inM.contains(master) && !givenNodes.contains(master)))
                    joinM(common);
                // A link joins once both its ends are in M. For a link from A to B with A listed
                // first, B is still missing at A's turn; at B's turn the second walk finds A and
                // takes the link.
                ForEachMember(R_NOEUD_ARC_ORIG, object, [&](Record* l) {
                    if (inM.contains(nodeCommon(RecGetOwner(R_NOEUD_ARC_EXT, l)))) joinL(l);
                });
                ForEachMember(R_NOEUD_ARC_EXT, object, [&](Record* l) {
                    if (inM.contains(nodeCommon(RecGetOwner(R_NOEUD_ARC_ORIG, l)))) joinL(l);
                });
                break;
            case T_ARC:
                joinL(object);
                break;
            case T_DRAPEAU:
                // The carrier is looked up by its own record because the set holds the handles as
                // given; it counts wherever it stands in the list.
                if (master == nullptr || !given.contains(GetObjectSpecificRecord(master)))
                    joinM(common);
                break;
            case T_HABILLAGE:
                if (master == nullptr || !inM.contains(master)) joinM(common);
                break;
            }
        }

        MoveSession session;
        for (Record* link : t)
            TranslateLinkPoints(link, dx, dy);
        // M was built by putting each entry in front: its order is the reverse of the walk.
        for (auto it = m.rbegin(); it != m.rend(); ++it) {
            Record* common = *it;
            switch (RecGetInt(common, A_OBJAPP_TYPEAPP)) {
            case T_NOEUD:
                // A node may have been registered by an earlier move in this session, and a second
                // shift would then take it to twice dx and dy.
                if (IsObjectMoved(common)) break;
                AddMovedObject(common);
                MoveNodeGraphic(common, dx, dy, linkPointMode);
                break;
            case T_DRAPEAU: {
                Record* carrier = RecGetOwner(R_OBJAPP_OBJAPP, common);
                // A flag on a link whose points were translated above is left to that link. The
                // carrier is a common record, which is what inL holds.
                if (carrier != nullptr && inL.contains(carrier)) break;
                Record* flag = GetObjectSpecificRecord(common);
                // Added to the stored offset, as in FMoveFlag, so that the flag keeps its earlier
                // displacement.
                MoveSetDouble(flag, A_DRAPEAU_DX, RecGetDouble(flag, A_DRAPEAU_DX) + dx);
                MoveSetDouble(flag, A_DRAPEAU_DY, RecGetDouble(flag, A_DRAPEAU_DY) + dy);
                MoveFlagGraphic(common, dx, dy, kFlagMoveStandard);
                break;
            }
            case T_HABILLAGE:
                if (IsObjectMoved(common)) break;
                AddMovedObject(common);
                MoveDrawingGraphic(common, dx, dy);
                break;
            }
        }
        // The last entry of m is the one the reverse walk handled first; with no elements, the
        // last link stands in. It serves only to find the net for the single event, and if both
        // are empty no event is queued.
        Record* first = !m.empty() ? m.back() : !t.empty() ? t.back() : nullptr;
        if (first != nullptr)
            QueueMoveEvent(GetObjectNetForEvents(first), kEventObjectsMoved,
                           {EventMarker(), EventList(list), EventDouble(dx), EventDouble(dy),
                            EventInt(linkPointMode)});
        session.Commit();
    });
}
