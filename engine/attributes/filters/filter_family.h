// What the discrete and bounded filter exports share: the family of a property, its checks,
// its entries' fields, and putting entries on the objects whose values select them.
#pragma once

#include <vector>

#include "attributes/filters/filter_lookup.h"
#include "store/call_frame.h"
#include "store/record.h"

namespace vesk {

struct FilterFamily {
    int mode;          // the property kind, F_DISCRETE or F_BOUNDED
    int kindError;     // not a property of that kind
    int numberError;   // entry number out of range
    int filterType;    // T_VARCODEE or T_VARBORNEE
    int entryRelation; // R_VARCODEE_CODE or R_VARBORNEE_PLAGE
    int etat, nom, libelle, visileg;
};

const FilterFamily& DiscreteFamily();
const FilterFamily& BoundedFamily();

// The property after the open test (done by the caller): 701 stops; a property of another kind
// is reported, and null comes back whenever the export must stop.
Record* CheckFilterProperty(CallFrame& f, void* property, const FilterFamily& family);
// Entry n (1 to the count; 0 and, with checking off, anything else select none); false when
// the number was refused.
bool CheckEntryNumber(CallFrame& f, Record* property, const FilterFamily& family, int n,
                      Record*& entry);

Record* FilterOfFamily(Record* property, const FilterFamily& family);
int PropertyValueType(const Record* property);
bool IsPropertyEnabled(const Record* property);

// The property's values, each with the entry it selects now.
struct ValueSelection {
    Record* value;
    Record* entry;
};
std::vector<ValueSelection> SelectionsOf(Record* property);
// After entries changed: each value whose selection changed, or was or is one of the touched
// entries, has its old entry withdrawn and its new entry applied.
void Reselect(Record* property, const std::vector<ValueSelection>& before,
              const std::vector<Record*>& touched);

// Switches an entry on or off, activating or deactivating its shown effects when the property
// is enabled.
void SetEntryEnabled(Record* property, Record* entry, const FilterFamily& family, bool enabled);

} // namespace vesk
