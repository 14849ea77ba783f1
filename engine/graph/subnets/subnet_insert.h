// Putting objects into subnets with the dependants that must follow them, and the attribute
// list that the subnet exports apply to the representative links they make.
#pragma once

#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// The option codes of an insertion; their values are not read.
struct SubnetInsertOptions {
    bool boundNodes = false;
    bool boundDrawings = false;
    bool rerouters = false;
    bool relaters = false;
    bool connectedNodes = false;
    bool incidentLinks = false;
};
SubnetInsertOptions ReadSubnetInsertOptions(const AttrList& list);

// Inserts a node, link, rerouter, drawing or relater (its specific record) by the insertion
// rule; other kinds are left alone. Returns the new representative links.
ResultCell* InsertObjectInSubnet(Record* subnet, Record* object,
                                 const SubnetInsertOptions& options);

// The decoding rules of the subnet exports' lists: the representative-link attributes and the
// option codes (which carry no value); stateCodes adds selectability and mobility.
const AttrDecodeRules& SubnetListRules(bool stateCodes);

// Applies the list to every new representative link, then rebuilds their symbols; frees the
// list of links. A pattern model that is not one is reported (410) and passed over.
void ApplyAttributesToRepresentativeLinks(CallFrame& f, ResultCell* links, const AttrList& list);

// Event 33 for each new representative link, on its net.
void PostRepresentativeLinkEvents(const ResultCell* links);

} // namespace vesk
