// The common record OBJAPP that every graph object shares, joined to the specific record of its
// kind, and the setters that keep the node and link name and number indexes true. Any code that
// changes the name or number of a node or link goes through these setters.
#pragma once

#include <cstdint>

#include "store/object_state.h"
#include "store/record.h"

namespace vesk {

// The common record of a specific record (node, link, flag, drawing, pole, rerouter, pattern,
// port, relater); null for null and for a record of any other type, a common record included.
Record* GetObjectCommonRecord(const Record* record);

// The net that holds the object (the owner of its common record), or null.
Record* GetObjectNet(const Record* record);

// The specific record joined to a common record, or null.
Record* GetObjectSpecificRecord(const Record* common);

// The object's first graphic in the space that is not being erased (status 4), or null.
Record* FindObjectGraphic(const Record* common, const Record* space);

// Name and number of a node or link, given by its common record. A null name counts as no name.
// The previous entry leaves its index and a non-empty name or non-zero number is indexed anew
// at the head of its bucket, even when it did not change.
void SetNodeName(Record* common, const char16_t* name);
void SetNodeNumber(Record* common, std::int32_t number);
void SetLinkName(Record* common, const char16_t* name);
void SetLinkNumber(Record* common, std::int32_t number);

// 1 when the object's graphic in the default space carries a pattern-model effect of that model
// given directly, not through a group or a filter; else 0.
int HasPatternModelEffect(const Record* common, const Record* model);

} // namespace vesk
