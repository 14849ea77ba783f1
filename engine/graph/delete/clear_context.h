// Clearing the context: the user's groups, flag models, properties, legends and pattern models
// go, while nets, their objects, the predefined groups, trunks and the default legend stay.
#pragma once

#include "store/record.h"

namespace vesk {

// Deletes the property's values and label texts (the labels shown stay to be erased as they
// were drawn) and the values and ranges of its filter.
void ClearPropertyRecords(Record* property);

// Deletes the object at once under the event mask 0; else marks it now and deletes it when the
// notification is dispatched.
void DeleteOrNotify(Record* object, void (*deleteNow)(Record*));

// Deletes the patterns placed from the model and the direct and filter effects of the model.
void ClearPatternModelContents(Record* model);

// What FClearContext does after its checks. Under a non-zero event mask the records are only
// marked and go when their deletion notifications are dispatched.
void ClearContext();

} // namespace vesk
