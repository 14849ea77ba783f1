// The entry in force of one code on an object's master graphic.
#include "display/render/renderer.h"
#include "graph/graphic_status.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/store.h"

namespace vesk {

// Looks up one attribute on an object's graphic in the default space, taking the first match from
// the front of the entry list. Null is returned for a record of another type or when that graphic
// does not exist.
Record* FindGroupAttributeEntry(Record* object, int code) {
    if (object == nullptr || object->tag != T_OBJAPP) return nullptr;
    Record* master = FindObjectGraphic(object, GetDefaultSpace());
    if (master == nullptr) return nullptr;
    for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, master); e != nullptr && e != master;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e)) {
        const int state = RecGetInt(e, A_EFFDIR_ETAT);
        // Entries awaiting withdrawal or removal are passed over.
        if (RecGetInt(e, A_EFFDIR_TYPEEFF) == code &&
            (state == kEntryInForce || state == kEntryPending))
            return e;
    }
    return nullptr;
}

} // namespace vesk
