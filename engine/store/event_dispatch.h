// Event procedures and the dispatcher: procedures registered on a space or a net with an event
// mask and a priority, called in ascending priority for the events of their owner.
#pragma once

#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

// Registers the procedure on the target: a space; a net (only for a mask holding the engine
// action bit, reduced to that bit); or, for null, every space and, for a mask holding the
// engine action bit, every net with that bit. Within one owner a function stands once: the
// same priority ORs the masks and replaces the datum, another priority moves it with the new
// mask alone. A space numbered 2147483647 takes no procedure of a priority below 1.
void RegisterEventProcedure(Record* target, int mask, int priority, FEventProcedure procedure,
                            void* datum);

// Procedure records that exist anywhere; 0 when the engine opens.
int GetEventProcedureCount();
void ResetEventProcedureCount();

// Deletes event procedures of the target (a net, a space; null: every space, then every net).
// With priorityZero set, those of priority 0; else with a null function, all of them; else the
// first of that function, unless its mask has bits outside `mask` (0xFFFF takes it whatever its
// mask): then only the bits of `mask` leave its mask and it stays.
void DeleteEventProcedures(Record* target, int mask, FEventProcedure function, int priorityZero);

// Delivers an event block (kind not 0) to the procedures of its owner whose mask holds the
// kind, in ascending priority. An engine action first finds its event record by serial (none:
// the block is dropped) and deletes the events posted before it; a deletion notification goes
// to no procedure but carries out the deletion of its object.
void DispatchEngineEvent(FEventBlock* block);

} // namespace vesk
