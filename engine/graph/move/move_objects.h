// Moving nodes, drawings, flags and links with everything that hangs on them.
//
// A move changes the positions held in the records and leaves the graphics in the statuses of
// the rebuild protocol; it never draws. Every export that moves runs inside a MoveSession,
// which owns the process-wide moved-objects list (so an object reachable along several paths
// moves once), defers the rebuilding of link, pole and relater graphics to the end (each once),
// and takes the store back to where it was when the move fails part-way.
#pragma once

#include "graph/query/port_position.h"

#include <cstdint>
#include <initializer_list>

#include "graph/transform.h"
#include "store/attr_list.h"
#include "store/journal.h"
#include "store/record.h"
#include "store/result_list.h"
#include "vesk/types.h"

namespace vesk {

// Link-point modes: what happens to the intermediate points of the links of a moved node.
inline constexpr int kDeleteLinkPoints = 2058;
inline constexpr int kKeepLinkPoints = 2059;

// Flag move modes: 2056 moves by the offset; another value (2075) re-places a flag of a link.
inline constexpr int kFlagMoveStandard = 2056;
inline constexpr int kFlagReplaceOnLink = 2075;

// Port kinds (POINTOBJET.TYPEPOINT).

// ---- Move modes ----

// The list of an export that reads only a leading FMoveMode pair.
const AttrDecodeRules& MoveModeRules();
// The mode of the list's first pair when it is FMoveMode, else `otherwise`.
int LeadingMoveMode(const AttrList& list, int otherwise);

// FMoveNode(node, x, y, linkPointMode, FMoveMode, F_ABSOLUTE, 0) without decoding the list on
// every call: a layout moves every node of a net so.
void MoveNodeAbsolute(void* node, double x, double y, int linkPointMode);

// ---- The moved-objects list ----

// Common records already moved by the move in progress. Lookups go through a set beside the
// list, so a move stays linear in what it moves.
void ClearMovedObjects();
void AddMovedObject(Record* common);
bool IsObjectMoved(const Record* common);
// The list, newest first, made anew by each call (the one before is freed); null when empty.
const ResultCell* GetMovedObjects();

// ---- The move session ----

// Opened by each moving operation: empties the moved-objects list, collects the rebuilds and
// an undo log of what the move changes. Commit runs the rebuilds and releases what the move
// took out of the store; a session destroyed without Commit (an exception) restores every
// position, status and link point it logged. The moved-objects list is empty afterwards in
// both cases. Sessions do not nest: an inner one joins the outer.
class MoveSession {
  public:
    MoveSession();
    ~MoveSession();
    MoveSession(const MoveSession&) = delete;
    MoveSession& operator=(const MoveSession&) = delete;
    void Commit();

  private:
    bool outer_;
    bool committed_ = false;
};

// Writes through the session's undo log (directly without a session).
void MoveSetDouble(Record* r, int attr, double value);
void MoveSetInt(Record* r, int attr, std::int32_t value);
// Takes a link point out of its link (NBPOINTS follows); the session frees it at commit or puts
// it back on failure.
void MoveRemoveLinkPoint(Record* link, Record* point);
// A record the move created (a link point, a label copy): deleted again on failure.
void MoveRecordCreated(Record* r);

// Links whose points the session translated: a later node move keeps those points.
void MarkLinkTranslated(Record* link);
bool WasLinkTranslated(const Record* link);

// Rebuilds in every space at the end of the session (at once without one); each record once.
void QueueLinkRebuild(Record* link);
void QueueRelaterRebuild(Record* relater);
void QueuePoleRebuild(Record* pole);

// While one lives, the rebuilds that moves and link-point edits ask for wait until the
// outermost one ends, each record rebuilt once: a layout moves every node of a net and adds
// its bends, and each link would otherwise be rebuilt once per end and once per bend.
class DeferredRebuilds {
  public:
    DeferredRebuilds();
    ~DeferredRebuilds();
    DeferredRebuilds(const DeferredRebuilds&) = delete;
    DeferredRebuilds& operator=(const DeferredRebuilds&) = delete;
};
// Queues the link's rebuild when rebuilds are deferred; false when they are not.
bool DeferLinkRebuild(Record* link);

// Posts an engine event at the end of the session, after the work has succeeded, when the
// mask enables its class.
void QueueMoveEvent(Record* target, int code, std::initializer_list<FEventParameter> params);

// For tests: the n-th element move from now on fails as if memory ran out (0: never).
void SetMoveFailureForTesting(int n);
// Counts one element move towards that failure; every Move*Graphic calls it first.
void CountElementMove();

// ---- Moving elements ----

// Moves a node by (dx, dy) with its graphics, relaters, incident links (translating or
// dropping their intermediate points by the link-point mode) and bound objects.
void MoveNodeGraphic(Record* nodeCommon, double dx, double dy, int linkPointMode);
// Moves a drawing with its graphics, relaters and bound objects.
void MoveDrawingGraphic(Record* drawingCommon, double dx, double dy);
// Moves a flag (mode 2056) or re-places a flag of a link (other modes), with its pole,
// relaters and ports.
void MoveFlagGraphic(Record* flagCommon, double dx, double dy, int mode);
// Adds the offset to every intermediate point of the link; rebuilds the link when it has one.
void TranslateLinkPoints(Record* link, double dx, double dy);
// Moves a port by an offset (the FXYPosition form), or, with a segment from 1, puts a port of a
// link at the fraction of that segment of the link's path (the FPositionOnLink form, the
// offset unused); what is attached at its number follows.
void MovePortGraphic(Record* portCommon, double dx, double dy, int segment = 0,
                     double fraction = 0);
// Puts a label graphic of the element at (x, y) in space coordinates: a label on screen stays
// (obsolete) for erasing and a copy takes the place.
void MoveLabelGraphic(Record* elementCommon, Record* label, double x, double y);

// ---- Nodes placed on links ----

// Bends the link of a node placed on it through (x, y): a new link point where the node sits,
// and the node's position along the link set to that point. False when the node is on no link
// or the link has no graphic in the default space.
bool BendLinkAtMovedNode(Record* node, double x, double y);

// The link that a node placed on a link hangs on, or null.
Record* GetMasterLinkOfNode(Record* node);

} // namespace vesk
