// Moving one element and what hangs on it: nodes, drawings, flags, ports, labels, link points.
#include <cmath>
#include <vector>

#include "display/render/graphic_object.h"
#include "display/render/link_graphics.h"
#include "display/render/link_positions.h"
#include "graph/create/flag_create.h"
#include "graph/geometry.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "store/call_frame.h"
#include "store/small_vector.h"
#include "store/store.h"

namespace vesk {
namespace {

int TypeOf(const Record* common) {
    return RecGetInt(common, A_OBJAPP_TYPEAPP);
}

// One relation ties bound objects to their master: read upwards here it gives the master, and
// MoveBoundObjects walks the same relation downwards.
Record* MasterOf(const Record* common) {
    return RecGetOwner(R_OBJAPP_OBJAPP, common);
}

// A drawn graphic is redrawn at its new place; one drawn without erasing carries its box along.
void MarkGraphicMoved(Record* g, double dx, double dy) {
    // Graphics in any status other than these two are left as they are, so an obsolete or already
    // modified one does not change status here.
    const int status = RecGetInt(g, A_OBJGRAPH_STATUT);
    if (status == kGraphicDisplayed) {
        MoveSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
    } else if (status == kGraphicRefreshed) {
        // Both edges shift by the same amount, so the box keeps its size: XMIN 10 and XMAX 30 with
        // dx 5 become 15 and 35.
        MoveSetDouble(g, A_OBJGRAPH_XMIN, RecGetDouble(g, A_OBJGRAPH_XMIN) + dx);
        MoveSetDouble(g, A_OBJGRAPH_XMAX, RecGetDouble(g, A_OBJGRAPH_XMAX) + dx);
        MoveSetDouble(g, A_OBJGRAPH_YMIN, RecGetDouble(g, A_OBJGRAPH_YMIN) + dy);
        MoveSetDouble(g, A_OBJGRAPH_YMAX, RecGetDouble(g, A_OBJGRAPH_YMAX) + dy);
    }
}

// Every graphic takes the element's position.
void MoveElementGraphics(Record* common, double dx, double dy) {
    // The position is read back from the common record, so ShiftPosition must have run before; dx
    // and dy serve only to shift the boxes of refreshed graphics.
    const double x = RecGetDouble(common, A_OBJAPP_X);
    const double y = RecGetDouble(common, A_OBJAPP_Y);
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        MoveSetDouble(g, A_OBJGRAPH_NEWX, x);
        MoveSetDouble(g, A_OBJGRAPH_NEWY, y);
        MarkGraphicMoved(g, dx, dy);
    });
}

// Adds to the stored position, so it must run exactly once per move of an element. Writing through
// MoveSetDouble lets a failed session restore the old values.
void ShiftPosition(Record* common, double dx, double dy) {
    MoveSetDouble(common, A_OBJAPP_X, RecGetDouble(common, A_OBJAPP_X) + dx);
    MoveSetDouble(common, A_OBJAPP_Y, RecGetDouble(common, A_OBJAPP_Y) + dy);
}

// A relater has two ends and the element may be at either, hence two relations. One with both ends
// on the element is queued twice but rebuilt once by the session.
void QueueRelaters(int firstRel, int secondRel, Record* element) {
    ForEachMember(firstRel, element, [](Record* r) { QueueRelaterRebuild(r); });
    ForEachMember(secondRel, element, [](Record* r) { QueueRelaterRebuild(r); });
}

// The bound objects of a moved master follow it; nodes and drawings at most once per move.
void MoveBoundObjects(Record* master, double dx, double dy, int linkPointMode) {
    // Recursive through MoveNodeGraphic and MoveDrawingGraphic, so whole trees of bound objects
    // move. Flags and ports do not enter the moved-objects list.
    ForEachMember(R_OBJAPP_OBJAPP, master, [&](Record* bound) {
        switch (TypeOf(bound)) {
        case T_NOEUD:
            if (IsObjectMoved(bound)) break;
            // Listed before it is moved, so that a path leading back to this node during the
            // recursion finds it already marked and stops.
            AddMovedObject(bound);
            MoveNodeGraphic(bound, dx, dy, linkPointMode);
            break;
        case T_DRAPEAU:
            MoveFlagGraphic(bound, dx, dy, kFlagMoveStandard);
            break;
        case T_HABILLAGE:
            if (IsObjectMoved(bound)) break;
            AddMovedObject(bound);
            MoveDrawingGraphic(bound, dx, dy);
            break;
        case T_POINTOBJET:
            MovePortGraphic(bound, dx, dy);
            break;
        default:
            break;
        }
    });
}

// Whether the node at the other end of the link is bound to the moved node.
bool OtherEndBoundTo(Record* otherNode, const Record* common) {
    // A link with a loose end has no other node and so never counts as moving whole. Only the
    // direct master is compared, not a master further up.
    if (otherNode == nullptr) return false;
    Record* c = GetObjectCommonRecord(otherNode);
    return c != nullptr && MasterOf(c) == common;
}

// An empty chain shows up either as null or as the link itself being its own first member; both
// count as having no points.
bool HasLinkPoints(const Record* link) {
    Record* first = RecFirstMember(R_ARC_POINTARC, link);
    return first != nullptr && first != link;
}

// Trunk links, parallel links and sublinks take their points from the link they follow each
// time they are drawn: a move leaves those points alone.
bool FollowsAnotherLink(const Record* link) {
    // Two ties count as following: being bound to a link's common record, or having an owner
    // through R_TRONCON_ARC.
    Record* master = RecGetOwner(R_OBJAPP_OBJAPP, GetObjectCommonRecord(link));
    return (master != nullptr && RecGetInt(master, A_OBJAPP_TYPEAPP) == T_ARC) ||
           RecGetOwner(R_TRONCON_ARC, link) != nullptr;
}

// Drops the intermediate points of a link of the moved node; a link whose other end is loose
// keeps the point at that end.
void DropLinkPoints(Record* link, bool leaving) {
    // Without points there is nothing to drop: the link's common record is not even read.
    if (!HasLinkPoints(link) || FollowsAnotherLink(link)) return;
    // `leaving` means that the moved node is the link's origin, so the end to test is the
    // extremity; for an arriving link it is the origin.
    const bool otherEndHasNode = leaving ? RecGetOwner(R_NOEUD_ARC_EXT, link) != nullptr
                                         : RecGetOwner(R_NOEUD_ARC_ORIG, link) != nullptr;
    // The chain runs newest first: its first member is the last point of the polyline.
    Record* keep = nullptr;
    // With points P1, P2, P3 from the origin, the chain reads P3, P2, P1. A leaving link with a
    // loose extremity keeps P3, an arriving one with a loose origin keeps P1.
    if (!otherEndHasNode)
        keep = leaving ? RecFirstMember(R_ARC_POINTARC, link) : RecLastMember(R_ARC_POINTARC, link);
    // Points are gathered first and removed afterwards, because taking one out changes the chain
    // being walked.
    SmallVector<Record*, 8> points;
    ForEachMember(R_ARC_POINTARC, link, [&](Record* p) {
        if (p != keep) points.push_back(p);
    });
    for (Record* p : points)
        MoveRemoveLinkPoint(link, p);
}

// The point at the fraction of segment s (from 1) of the link's path in the space; the
// path's first point when it has no such segment.
Point PointOnLinkSegment(Record* link, Record* space, int s, double fraction) {
    const std::vector<Point> p = BuildLinkPolyline(link, space);
    const std::size_t n = p.size();
    if (n == 0) return {};
    // A path of n points has segments 1 to n - 1, segment s joining p[s - 1] and p[s]. With 4
    // points, s = 3 is the last valid one; 0 and 4 both give p[0].
    if (s < 1 || static_cast<std::size_t>(s) >= n) return p[0];
    const Point a = p[static_cast<std::size_t>(s) - 1], b = p[static_cast<std::size_t>(s)];
    // Linear interpolation: from (0, 0) to (10, 20), a fraction of 0.25 gives (2.5, 5).
    return {a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
}

} // namespace

// Works in a fixed order: own position and graphics, then the points of incident links, then bound
// objects. It does not enter the node in the moved-objects list; MoveBoundObjects does that before
// calling it.
void MoveNodeGraphic(Record* nodeCommon, double dx, double dy, int linkPointMode) {
    CountElementMove();
    Record* node = GetObjectSpecificRecord(nodeCommon);
    if (node == nullptr) return;
    // Has to precede MoveElementGraphics, which copies the shifted position into the graphics.
    ShiftPosition(nodeCommon, dx, dy);
    MoveElementGraphics(nodeCommon, dx, dy);
    QueueRelaters(R_NOEUD_TRAITUNION_1, R_NOEUD_TRAITUNION_2, node);

    // Links to a bound node move whole with the pair: their points are translated, once.
    SmallVector<Record*, 4> translated;
    ForEachMember(R_NOEUD_ARC_ORIG, node, [&](Record* l) {
        if (HasLinkPoints(l) && OtherEndBoundTo(RecGetOwner(R_NOEUD_ARC_EXT, l), nodeCommon))
            translated.push_back(l);
    });
    ForEachMember(R_NOEUD_ARC_EXT, node, [&](Record* l) {
        if (HasLinkPoints(l) && OtherEndBoundTo(RecGetOwner(R_NOEUD_ARC_ORIG, l), nodeCommon))
            translated.push_back(l);
    });
    // The mark stops a second shift when the link was already translated in this session. With dx
    // 10, a point at x 50 ends at 60 however many moved elements reach the link.
    for (Record* l : translated)
        if (!WasLinkTranslated(l)) TranslateLinkPoints(l, dx, dy);

    if (linkPointMode == kDeleteLinkPoints) {
        // Links that move whole with the operation keep their points.
        auto notTranslated = [&](Record* l) {
            // TranslateLinkPoints leaves a link that follows another one unmarked, so the links
            // collected in this call are searched as well.
            if (WasLinkTranslated(l)) return false;
            for (Record* t : translated)
                if (t == l) return false;
            return true;
        };
        ForEachMember(R_NOEUD_ARC_ORIG, node, [&](Record* l) {
            if (notTranslated(l)) DropLinkPoints(l, true);
        });
        ForEachMember(R_NOEUD_ARC_EXT, node, [&](Record* l) {
            if (notTranslated(l)) DropLinkPoints(l, false);
        });
    }
    // Queued in both link-point modes and for links without points too, since one end of each has
    // moved.
    ForEachMember(R_NOEUD_ARC_ORIG, node, [](Record* l) { QueueLinkRebuild(l); });
    ForEachMember(R_NOEUD_ARC_EXT, node, [](Record* l) { QueueLinkRebuild(l); });
    // Comes after the translation above: a bound node runs its own dropping pass over the shared
    // link, and only the mark already set keeps that link's points from being removed.
    MoveBoundObjects(nodeCommon, dx, dy, linkPointMode);
}

// Same sequence as for a node but without incident links. Nodes bound to the drawing are moved
// with kKeepLinkPoints, so their links lose no points whatever mode the operation began with.
void MoveDrawingGraphic(Record* drawingCommon, double dx, double dy) {
    CountElementMove();
    Record* drawing = GetObjectSpecificRecord(drawingCommon);
    if (drawing == nullptr) return;
    ShiftPosition(drawingCommon, dx, dy);
    MoveElementGraphics(drawingCommon, dx, dy);
    QueueRelaters(R_HABILLAGE_TRAITUNION_1, R_HABILLAGE_TRAITUNION_2, drawing);
    MoveBoundObjects(drawingCommon, dx, dy, kKeepLinkPoints);
}

void MoveFlagGraphic(Record* flagCommon, double dx, double dy, int mode) {
    CountElementMove();
    Record* flag = GetObjectSpecificRecord(flagCommon);
    if (flag == nullptr) return;
    Record* object = MasterOf(flagCommon);
    const bool onLink = object != nullptr && TypeOf(object) == T_ARC;
    // The mode matters only for a flag bound to a link; a flag on anything else, or on nothing,
    // moves by the offset in either mode.
    if (!onLink || mode == kFlagMoveStandard) {
        ShiftPosition(flagCommon, dx, dy);
        const double x = RecGetDouble(flagCommon, A_OBJAPP_X);
        const double y = RecGetDouble(flagCommon, A_OBJAPP_Y);
        ForEachMember(R_OBJAPP_OBJGRAPH, flagCommon, [&](Record* g) {
            MoveSetDouble(g, A_OBJGRAPH_NEWX, x);
            MoveSetDouble(g, A_OBJGRAPH_NEWY, y);
        });
    } else {
        // Re-placed on the link's middle segment at the model's fraction and offsets.
        Record* model = GetFlagModel(flagCommon);
        // Without a model, the fraction and offsets are 0, which puts the flag at the first point
        // of the middle segment.
        const double p = model != nullptr ? RecGetDouble(model, A_CLASSE_POURCENTARC) : 0;
        const double mx = model != nullptr ? RecGetDouble(model, A_CLASSE_DELTAX) : 0;
        const double my = model != nullptr ? RecGetDouble(model, A_CLASSE_DELTAY) : 0;
        ForEachMember(R_OBJAPP_OBJGRAPH, flagCommon, [&](Record* g) {
            // Obsolete graphics keep their place, as do those in a space where the link has no
            // graphic or its graphic has no symbol.
            if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicObsolete) return;
            Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, g);
            Record* lg = space != nullptr ? FindObjectGraphic(object, space) : nullptr;
            if (lg == nullptr || GraphicSymbol(lg) == nullptr) return;
            const auto [a, b] = GetMiddleSegment(lg);
            const double z = RecGetDouble(space, A_ESPACE_ZOOML);
            // The model's offset is scaled by the space's zoom: with a.x 100, b.x 200, p 0.5, mx
            // 10 and zoom 2, the result is 100 + 50 + 20 = 170.
            MoveSetDouble(g, A_OBJGRAPH_NEWX, a.x + (b.x - a.x) * p + mx * z);
            MoveSetDouble(g, A_OBJGRAPH_NEWY, a.y + (b.y - a.y) * p + my * z);
        });
        // The flag's own position is taken from its graphic in the default space; without one
        // there it stays unchanged.
        if (Record* g = FindObjectGraphic(flagCommon, GetDefaultSpace())) {
            const double oldX = RecGetDouble(flagCommon, A_OBJAPP_X);
            const double oldY = RecGetDouble(flagCommon, A_OBJAPP_Y);
            MoveSetDouble(flagCommon, A_OBJAPP_X, RecGetDouble(g, A_OBJGRAPH_NEWX));
            MoveSetDouble(flagCommon, A_OBJAPP_Y, RecGetDouble(g, A_OBJGRAPH_NEWY));
            // With a zero offset from the caller, the distance really covered is used instead, so
            // that boxes and ports below shift with the flag: from x 100 to 170 gives dx 70. A
            // non-zero offset is kept as passed.
            if (dx == 0 && dy == 0) {
                dx = RecGetDouble(flagCommon, A_OBJAPP_X) - oldX;
                dy = RecGetDouble(flagCommon, A_OBJAPP_Y) - oldY;
            }
        }
    }
    if (Record* pole = FirstMemberOrNull(R_DRAPEAU_HAMPE, flag)) QueuePoleRebuild(pole);
    QueueRelaters(R_DRAPEAU_TRAITUNION_1, R_DRAPEAU_TRAITUNION_2, flag);
    // Done only here, not in the loops above, because dx and dy may have been replaced in between.
    ForEachMember(R_OBJAPP_OBJGRAPH, flagCommon, [&](Record* g) { MarkGraphicMoved(g, dx, dy); });
    ForEachMember(R_OBJAPP_OBJAPP, flagCommon, [&](Record* bound) {
        if (TypeOf(bound) == T_POINTOBJET) MovePortGraphic(bound, dx, dy);
    });
}

void TranslateLinkPoints(Record* link, double dx, double dy) {
    if (!HasLinkPoints(link)) return;
    // The points of such a link are not written and it gets no translated mark; only its rebuild
    // is queued.
    if (FollowsAnotherLink(link)) {
        QueueLinkRebuild(link);
        return;
    }
    ForEachMember(R_ARC_POINTARC, link, [&](Record* p) {
        MoveSetDouble(p, A_POINTARC_X, RecGetDouble(p, A_POINTARC_X) + dx);
        MoveSetDouble(p, A_POINTARC_Y, RecGetDouble(p, A_POINTARC_Y) + dy);
    });
    // From here on, node moves in this session neither shift nor drop these points.
    MarkLinkTranslated(link);
    QueueLinkRebuild(link);
}

void MovePortGraphic(Record* portCommon, double dx, double dy, int segment, double fraction) {
    Record* port = GetObjectSpecificRecord(portCommon);
    if (port == nullptr) return;
    Record* elementCommon = MasterOf(portCommon);
    Record* element = GetObjectSpecificRecord(elementCommon);
    const bool onLink = element != nullptr && element->tag == T_ARC;
    // Segment 0, the default, selects the offset form even for a port on a link.
    const bool placed = onLink && segment > 0;
    double x = RecGetDouble(portCommon, A_OBJAPP_X) + dx;
    double y = RecGetDouble(portCommon, A_OBJAPP_Y) + dy;
    if (placed) {
        MoveSetInt(port, A_POINTOBJET_NUMVECT, segment);
        MoveSetDouble(port, A_POINTOBJET_POURCENTARC, fraction);
        const Point p = PointOnLinkSegment(element, GetDefaultSpace(), segment, fraction);
        x = p.x;
        y = p.y;
    } else if (onLink) {
        // After a move by offset, segment and fraction are worked out again from the new position,
        // so the stored place on the link matches it. `at` starts at -1, which is stored if
        // FindSegmentAtPoint does not set it.
        const std::vector<Point> line = BuildLinkPolyline(element, GetDefaultSpace());
        double at = -1.0;
        const int found = FindSegmentAtPoint(x, y, line, at);
        MoveSetInt(port, A_POINTOBJET_NUMVECT, found);
        MoveSetDouble(port, A_POINTOBJET_POURCENTARC, at);
    }
    MoveSetDouble(portCommon, A_OBJAPP_X, x);
    MoveSetDouble(portCommon, A_OBJAPP_Y, y);
    const int number = RecGetInt(port, A_POINTOBJET_NUM);
    const int kind = RecGetInt(port, A_POINTOBJET_TYPEPOINT);
    ForEachMember(R_OBJAPP_OBJGRAPH, portCommon, [&](Record* g) {
        // A port placed on its link takes the place on the link's path in each space.
        const Point at = placed ? PointOnLinkSegment(element, RecGetOwner(R_ESPACE_OBJGRAPH, g),
                                                     segment, fraction)
                                : Point{x, y};
        MoveSetDouble(g, A_OBJGRAPH_NEWX, at.x);
        MoveSetDouble(g, A_OBJGRAPH_NEWY, at.y);
        if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
            MoveSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
        // Leaves only this graphic's step; the loop goes on with the next one.
        if (kind != kLabelPortKind || elementCommon == nullptr) return;
        // Labels attached at this port follow it, in the port graphic's space.
        Record* eg = FindObjectGraphic(elementCommon, RecGetOwner(R_ESPACE_OBJGRAPH, g));
        if (eg == nullptr) return;
        // Collected before moving, since MoveLabelGraphic may create a label copy for the same
        // graphic while its labels would still be walked.
        std::vector<Record*> labels;
        ForEachMember(R_OBJGRAPH_TEXTEGRAPH, eg, [&](Record* label) {
            Record* property = RecGetOwner(R_VARAPP_TEXTEGRAPH, label);
            if (property != nullptr && RecGetInt(property, A_VARAPP_PTATT) == number)
                labels.push_back(label);
        });
        for (Record* label : labels)
            MoveLabelGraphic(elementCommon, label, at.x, at.y);
    });
    if (element == nullptr) return;
    if (kind == kLinkPortPointKind && element->tag == T_NOEUD) {
        ForEachMember(R_NOEUD_ARC_ORIG, element, [&](Record* l) {
            // The number is compared at the end where the link meets this node: for port 3, an
            // outgoing link needs PORIG 3 and an incoming one PEXT 3.
            if (RecGetInt(l, A_ARC_PORIG) == number) QueueLinkRebuild(l);
        });
        ForEachMember(R_NOEUD_ARC_EXT, element, [&](Record* l) {
            if (RecGetInt(l, A_ARC_PEXT) == number) QueueLinkRebuild(l);
        });
    } else if (kind == kPolePortKind) {
        auto relaters = [&](int first, int second) {
            ForEachMember(first, element, [&](Record* r) {
                const int n = RecGetInt(r, A_TRAITUNION_NUMPT1);
                // A relater end holding -1 matches every port number, so it is rebuilt whichever
                // port of this kind moves on the element.
                if (n == number || n == -1) QueueRelaterRebuild(r);
            });
            ForEachMember(second, element, [&](Record* r) {
                const int n = RecGetInt(r, A_TRAITUNION_NUMPT2);
                if (n == number || n == -1) QueueRelaterRebuild(r);
            });
        };
        switch (element->tag) {
        case T_NOEUD:
            ForEachMember(R_NOEUD_HAMPE, element, [&](Record* p) {
                if (RecGetInt(p, A_HAMPE_POBJET) == number) QueuePoleRebuild(p);
            });
            relaters(R_NOEUD_TRAITUNION_1, R_NOEUD_TRAITUNION_2);
            break;
        case T_ARC:
            ForEachMember(R_ARC_HAMPE, element, [&](Record* p) {
                if (RecGetInt(p, A_HAMPE_POBJET) == number) QueuePoleRebuild(p);
            });
            relaters(R_ARC_TRAITUNION_1, R_ARC_TRAITUNION_2);
            break;
        case T_DRAPEAU:
            ForEachMember(R_DRAPEAU_HAMPE, element, [&](Record* p) {
                // On a flag, the pole's port number is read from PDRAPEAU, whereas poles of nodes
                // and links hold it in POBJET.
                if (RecGetInt(p, A_HAMPE_PDRAPEAU) == number) QueuePoleRebuild(p);
            });
            relaters(R_DRAPEAU_TRAITUNION_1, R_DRAPEAU_TRAITUNION_2);
            break;
        case T_HABILLAGE:
            relaters(R_HABILLAGE_TRAITUNION_1, R_HABILLAGE_TRAITUNION_2);
            break;
        default:
            break;
        }
    }
}

void MoveLabelGraphic(Record* elementCommon, Record* label, double x, double y) {
    Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label);
    if (graphic == nullptr || RecGetInt(graphic, A_OBJGRAPH_STATUT) == kGraphicObsolete) return;
    const int status = RecGetInt(label, A_TEXTEGRAPH_STATUT);
    if (status == kLabelDelete) return;
    Record* target = label;
    // A label that is new or hidden off screen can be changed in place. Any other is replaced by a
    // copy and marked kLabelDelete, so a later call on the old label returns early above.
    if (status != kLabelNew && status != kLabelHiddenOffScreen) {
        target = CreateLabelGraphic(label, graphic);
        MoveRecordCreated(target);
        MoveSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDelete);
    }
    Point p{x, y};
    const int type = TypeOf(elementCommon);
    // Labels of these elements are stored relative to the graphic's transform, so the space
    // coordinates are taken back through it. For a link, x and y are stored directly.
    if (type == T_NOEUD || type == T_DRAPEAU || type == T_HABILLAGE)
        p = InverseTransformPoint(p, GetElementTransform(graphic));
    MoveSetDouble(target, A_TEXTEGRAPH_X, p.x);
    MoveSetDouble(target, A_TEXTEGRAPH_Y, p.y);
    if (RecGetInt(graphic, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
        MoveSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
}

} // namespace vesk
