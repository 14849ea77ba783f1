// Filter entries on objects: which entry a property value selects, putting an entry's effects on
// one object and taking them off, and switching one effect on or off on every object carrying
// it. Each effect owns the records it put on objects (graphic, subsymbol and behaviour
// entries), so switching it walks only those.
#pragma once

#include "store/record.h"

namespace vesk {

// The filter entry (discrete value, bounded range) the value selects, or null; for a direct
// property its direct filter.
Record* FindSelectedFilterEntry(Record* property, Record* value);

// Puts every effect of the entry on the object; active when the property is enabled (the entry
// and each effect's legend gate it further).
void ApplyFilterEntryToObject(Record* entry, Record* common, bool active);

// Takes every effect of the entry off the object: its graphic and subsymbol entries as the
// graphics' statuses allow, the patterns it placed and the behaviour values it set.
void WithdrawFilterEntryFromObject(Record* entry, Record* common);

// Make the records of one effect active or inactive on every object that carries them.
void ActivateFilterEffect(Record* filterEffect);
void DeactivateFilterEffect(Record* filterEffect);

// New empty entries in the filter position: right behind the graphic's (or object's) own
// entries, before the older filter entries and the group entries.
Record* CreateGraphicFilterEffect(Record* graphic);
Record* CreateGraphicSubsymbolFilterEffect(Record* graphic);
Record* CreateObjectFilterEntry(Record* common);
// Replaces the object's behaviour entry of that effect and code by a new one.
void SetFilterBehaviourEntry(Record* common, Record* filterEffect, int code, int value);

// The value of the object's first behaviour entry of the code: mode 0 any, 1 own entries only,
// 2 filter entries only; -1 when none.
int GetAttributeEntryValue(Record* common, int code, int mode);

// The attribute values the filter effect set on the object (on every object when null) go; each
// attribute takes its value again from another entry of the object or from its dominant group.
void RemoveFilterAttributeValues(Record* filterEffect, Record* common);
// Puts the behaviour code (detectability, visibility, highlighting, selectability, mobility,
// resizing) in force again from the object's first entry of the code that the skipped effect
// did not set, else from its dominant group.
void RestoreBehaviourValue(Record* common, int code, const Record* skippedEffect);

// Puts a behaviour value (detectability, visibility, highlighting, priority, selectability,
// mobility, resizing) in force on the object and what follows it.
void PutBehaviourInForce(Record* common, int code, int value);

// The effects of a filter entry (discrete value, range or direct filter), in order.
int EffectRelationOf(const Record* entry);

} // namespace vesk
