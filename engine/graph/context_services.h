// Services of neighbouring subsystems that clearing the context and dissolving groups rely on.
// Each keeps its owner's name and does the least its callers need; the owners' full versions
// replace these bodies without touching the callers.
#pragma once

#include "store/record.h"

namespace vesk {

// The symbol shown for an object's graphic: its first own or filter symbol entry in force or
// pending, else the symbol of the highest-priority group of the element that has one, from the
// default group of its kind on (among memberships of equal priority the one joined last wins; any
// membership wins a tie with the default group). Null when none gives one.
Record* FindDisplayedSymbol(Record* graphic);
// The same with one group left out, as if the element were no longer its member.
Record* FindDisplayedSymbolWithout(Record* graphic, const Record* group);

// Gives a node, flag or drawing graphic another symbol: a graphic on screen stays to be erased
// and a full copy takes the symbol (to be drawn without erasing; hidden off screen for a hidden
// graphic); then what hangs on it follows. Nothing when it already has it or is obsolete.
// (attributes/symbol_change.cpp)
void SetNodeGraphicSymbol(Record* graphic, Record* symbol);
void SetFlagGraphicSymbol(Record* graphic, Record* symbol);
void SetDrawingGraphicSymbol(Record* graphic, Record* symbol);

// Withdraws one applied entry from its graphic, as the graphic's status allows.
void RemoveAppliedEffect(Record* entry);
// Withdraws one subsymbol entry from its graphic.
void DeleteSubsymbolEffectOfGraphic(Record* entry);

// The line-colour entry in force or pending on the link's graphic in the default space, or
// null: what a link's patterns take their colours from.
Record* LinkLineColorEntry(Record* linkCommon);

// The link's patterns whose model follows the link's colours take the line colour now in force.
void RecolourSlavePatterns(Record* linkCommon);

// A filter effect with the entries and attribute values it applied.
void DeleteFilterEffect(Record* filterEffect);
// A discrete-filter value or a bounded-filter range with its effects.
void DeleteDiscreteValue(Record* value);
void DeleteRange(Record* range);

} // namespace vesk
