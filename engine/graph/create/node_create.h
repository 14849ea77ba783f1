// Creation of point objects and the helpers that every creator of nodes and links shares.
#pragma once

#include "attributes/entries/attribute_entries.h"
#include "store/attr_list.h"
#include "store/record.h"

namespace vesk {

// The codes a node's creation list takes: graphic codes, the symbol, display and state codes,
// number and name.
const AttrCodeSet& NodeCreationCodes();

// Priority, visibility, detectability, highlighting and the selectable, movable and resizable
// state bits of a new object, from its group.
void CopyGroupSettings(Record* common, Record* group);

// The common and node records of a new node at (x, y) in the net, with the group's settings;
// no graphic yet.
Record* CreateNodeRecords(Record* net, double x, double y, Record* group);

// One accepted entry of a node's or drawing's creation list: display and state codes,
// number, name and graphic effects; the symbol is left to the caller.
void ApplyCreationEntry(Record* common, const AttrEntry& entry);

// Gives a point object (node, port, flag, compaction node) a graphic drawn with the symbol in
// every space that shows its net, at the object's position: new when visible, else hidden off
// screen.
void CreateObjectGraphics(Record* common, Record* symbol);
// One node graphic in one space, placed where the node is, as creation makes it.
void CreateNodeGraphic(Record* common, Record* symbol, int status, Record* space);

// Gives the object (a node or a link) the flag and pole that the flag-model assignment of its
// group asks for; returns the flag's common record.
Record* CreateAssignedFlag(Record* model, Record* object, Record* assignment);

// The flags of every flag-model assignment of the group, in chain order.
void CreateAssignedFlagsOfGroup(Record* group, Record* object);

// Applies every effect entry of the group to the object, in chain order.
void ApplyGroupEffects(Record* group, Record* common);

// ---- Stand-ins for services of the attribute and display subsystems ----

// The attribute notification 133 of a creation: one event per attribute of the list that
// carries a value, on the object's net (the net itself for a net, a subnet's net).
void PostCreationAttributeEvents(Record* object, const AttrList& list);

// Stores detectability, visibility, highlighting or priority (codes 1022 to 1025) in the common
// record and passes it on to the patterns of a link; a change of visibility hides or shows the
// graphics of the object and its patterns.
void ApplyObjectDisplayAttribute(Record* common, int code, int value);

// Hides (off screen) or shows again the graphics of a new object and of its patterns, flags
// and poles.
void SetNewObjectGraphicsVisible(Record* common, bool visible);

// A graphic effect of an attribute-list entry (int or double value) on every graphic.
bool ApplyGraphicEffectEntry(Record* common, const AttrEntry& entry);

// An entry that every line object (link, relater, rerouter) reads alike: line and fill effects,
// display settings with their own entries, and the arrow mode into the specific record's
// attribute. False for any other code.
bool ApplyLineObjectEntry(Record* common, Record* specific, int arrowAttr, const AttrEntry& e);

// The selectable, movable and resizable codes (1173 to 1175): the state bit and the own entry.
void ApplyStateBitEntry(Record* common, int code, int value);

} // namespace vesk
