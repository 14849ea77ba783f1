// Link points: the ordered intermediate points of a link, numbered 1 to NBPOINTS from the
// origin side. The chain runs newest first, so point 1 is its oldest member and a point put in
// front of the chain becomes the last point.
#pragma once

#include "store/record.h"

namespace vesk {

// Point-kind code of link points in point-number tests.
inline constexpr int kLinkPointKind = 2030;

// A new point at (x, y) with the segment mode: number 0 makes it the last point; number n
// makes it point n, the former points n and beyond moving up by one; beyond the last point it
// becomes the last.
Record* AddLinkPoint(Record* link, int number, double x, double y, int mode);

// Takes the point off its link and destroys it.
void RemoveLinkPoint(Record* point);

// Removes the points that do not stand for a loose end: with both end nodes every point, with
// one end node all but the point at the loose end, with none all but the first and the last
// (a single point goes).
void DeleteInnerLinkPoints(Record* link);

// Point n of the link counted from the origin side, or null.
Record* GetLinkPoint(Record* link, int number);

// Ends the binding of an object to the object it follows (relation 21); nothing when unbound.
void UnbindObject(Record* common);

// Rebuilds the link's graphics in every space of the engine, in type-list order.
void RebuildLinkInEverySpace(Record* link);

// FAddLinkPoint(link, number, FLinkPoint, x, y, 0) without decoding the list on every call: a
// layout adds a bend to most links of a net so.
void AddOneLinkPoint(void* link, int number, double x, double y);

} // namespace vesk
