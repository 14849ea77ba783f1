// The attribute codes of groups: which become effect entries, for which kinds of group.
#pragma once

#include "store/attr_list.h"

namespace vesk {

// Graphic codes that a group keeps as effect entries (colours, styles, sizes, text settings,
// geometric and frame codes).
bool IsGroupEffectCode(int code);
// Effect codes that only node and drawing groups take (geometric and frame codes).
bool IsShapeEffectCode(int code);
// Every code a group list accepts, with its value.
const AttrCodeSet& GroupListCodes();

// Member record type of a public group kind (2006 node, 2004 link, 2008 drawing), 0 for another.
int GroupMemberTypeOfKind(int kind);

} // namespace vesk
