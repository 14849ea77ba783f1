// Symbols of the elements whose drawing is built per graphic (links, patterns, rerouters,
// relaters), the link polyline, and the marking of what depends on a link.
#pragma once

#include <vector>

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Each builds a new symbol for the graphic in its space and attaches the graphic to it
// (relation FIGURINE -> OBJGRAPH).
void BuildLinkSymbol(Record* link, Record* originNode, Record* extremityNode, Record* graphic);
void BuildLinkPatternSymbol(Record* link, Record* patternModel, Record* graphic);
void BuildRerouterSymbol(Record* rerouter, Record* firstLink, Record* secondLink, Record* node,
                         Record* graphic);
void BuildRelaterSymbol(Record* relater, Record* firstEnd, Record* secondEnd, Record* graphic);

// The points of the link in the space: its origin end when it has an origin node, its link
// points in order, its extremity end when it has an extremity node.
std::vector<Point> BuildLinkPolyline(Record* link, Record* space);

// Marks modified the displayed graphics, in the space, of what hangs on the link.
void MarkDependantGraphicsModified(Record* link, Record* space);

} // namespace vesk
