// The records every open engine holds besides its symbols: the seven predefined groups (four of
// them exported as data), the default space and the default legend.
#pragma once

#include "store/record.h"

namespace vesk {

// Creates the seven predefined groups in the order node, link, flag model, pole, drawing,
// rerouter, relater, and points the data exports at the exported four.
void CreatePredefinedGroups();
// The data exports and the internal defaults back to null (the engine closes).
void ForgetPredefinedRecords();

// The predefined groups of the open engine; null while closed.
Record* GetDefaultNodeGroup();
Record* GetDefaultLinkGroup();
Record* GetDefaultFlagModel();
Record* GetDefaultPoleGroup();
Record* GetDefaultDrawingGroup();
Record* GetDefaultRerouterGroup();
Record* GetDefaultRelaterGroup();

// Gives a group its symbol (relation FIGURINE -> CLASSE), leaving the symbol it had.
void SetGroupSymbol(Record* group, Record* symbol);
// The group's symbol, or null.
Record* GetGroupSymbol(const Record* group);

// The space numbered -1 that stands for any space (also the call frame's default space) and
// the legend numbered -1.
Record* CreateDefaultSpace();
Record* CreateDefaultLegend();
Record* GetDefaultLegend();

} // namespace vesk
