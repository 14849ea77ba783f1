// Symbols of the elements whose drawing is built per graphic (links, patterns, rerouters,
// relaters), the link polyline, and the marking of what depends on a link.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Each builds a new symbol for the graphic in its space and attaches the graphic to it
// (relation FIGURINE -> OBJGRAPH).
void BuildLinkSymbol(Record* link, Record* originNode, Record* extremityNode, Record* graphic);
// Gives a link's graphic the box and point count its symbol would, and leaves the symbol to be
// built when first needed (see graph/graphic_symbol.h).
void DeferLinkSymbol(Record* link, Record* graphic);
// How many link symbols BuildLinkSymbol and DeferLinkSymbol have built and deferred: a caller
// comparing two readings knows whether any was between them.
std::uint64_t LinkSymbolWork();
void BuildLinkPatternSymbol(Record* link, Record* patternModel, Record* graphic);
void BuildRerouterSymbol(Record* rerouter, Record* firstLink, Record* secondLink, Record* node,
                         Record* graphic);
void BuildRelaterSymbol(Record* relater, Record* firstEnd, Record* secondEnd, Record* graphic);

// Rewrites the link's symbol in the graphic in place, with the items and values BuildLinkSymbol
// would give a new one, reusing the records that fit: a rebuild then allocates only what the
// shape gained. False, with nothing changed, when the graphic has no symbol, the symbol holds
// anything BuildLinkSymbol does not write, or the line is cut under patterns.
bool ReshapeLinkSymbol(Record* link, Record* graphic);

// Starts fetching the records of the link's ends and last point that a rebuild of its symbol
// reads, so that their fetches overlap the link's own lookups. Reads nothing else.
void PrefetchLinkRebuild(const Record* link);

// The points of the link in the space: its origin end when it has an origin node, its link
// points in order, its extremity end when it has an extremity node. A link bound to another
// link, or lying on a section of one, first takes its points from that link. Each end sits at
// its node's position, plus the offset for port -1, or at the node's link port n. With `flags`
// each point gets its flag (1 for an end, the point's mode otherwise). With `clip` and symbol
// clipping on, ends on port 0 are cut where the path leaves their node's symbol boundary, and
// points inside it are dropped.
std::vector<Point> BuildLinkPolyline(Record* link, Record* space, std::vector<int>* flags = nullptr,
                                     bool clip = false);

// The first two points of BuildLinkPolyline(link, space), without making the list: for callers
// that only need where the link starts and heads. Returns the number of points of the path.
std::size_t LinkPolylineHead(Record* link, Record* space, Point (&head)[2]);

// The first point of BuildLinkPolyline(link, space, nullptr, true), or its last with `last`,
// without making the list; false when the path has no point.
bool LinkPathEnd(Record* link, Record* space, bool last, Point& out);

// Replaces the link's points by the vertices of the carrying link that lie between the
// positions of the link's end nodes on it, in the link's direction. 1 when done, 0 when the
// carrying link has fewer than two segments (the link is then left without points).
int DeriveLinkPointsFromTrunkSection(Record* carryingLink, Record* link, Record* space);

// Marks modified the displayed graphics, in the space, of what hangs on the link.
void MarkDependantGraphicsModified(Record* link, Record* space);

} // namespace vesk
