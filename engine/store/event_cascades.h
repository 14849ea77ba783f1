// What deleting an object involves, for the deletion notification and the marking of a
// deferred deletion. The cascades themselves live with the graph operations
// (graph/delete_cascades.cpp); the store only dispatches to them by record type.
#pragma once

#include "store/record.h"

namespace vesk {

void DeleteNetCascade(Record* net);
void DeleteSubnetCascade(Record* subnet);
void DeleteTrunkGroup(Record* group);
void DeleteFlagModel(Record* model);
void DeleteNodeCascade(Record* node);
void DeleteNodeRecords(Record* node);
void DeleteLinkCascade(Record* link);
void DeleteRerouterCascade(Record* rerouter);
void DeleteFlagCascade(Record* flag);
void DeleteDrawingCascade(Record* drawing);
void DeletePortCascade(Record* port);
void DeleteRelaterCascade(Record* relater);

// Carries out the deletion of an object by its record type, as the deletion notification
// asks; a record of any other type is left alone.
void RunDeletionCascade(Record* object);

// 0 when the common record belongs to no trunk group (group set to null); otherwise group is
// the first trunk group among its memberships and the result 1 when the object is bound to
// another object, 2 when it is not.
int GetTrunkMembership(Record* common, Record** group);

// Disables the property and withdraws the graphic effects its filters applied.
void WithdrawPropertyEffects(Record* property);

} // namespace vesk
