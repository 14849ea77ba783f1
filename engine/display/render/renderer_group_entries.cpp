// The entry in force of one code on an object's master graphic.
#include "display/render/renderer.h"
#include "graph/graphic_status.h"
#include "store/call_frame.h"
#include "store/store.h"

namespace vesk {

Record* FindGroupAttributeEntry(Record* object, int code) {
    Record* space = GetDefaultSpace();
    if (object == nullptr || space == nullptr || object->tag != T_OBJAPP) return nullptr;
    // One graphic per space: the element's few graphics are walked, not the space's.
    Record* master = nullptr;
    for (Record* g = RecFirstMember(R_OBJAPP_OBJGRAPH, object); g != nullptr && g != object;
         g = RecNextMember(R_OBJAPP_OBJGRAPH, g))
        if (RecGetOwner(R_ESPACE_OBJGRAPH, g) == space) {
            master = g;
            break;
        }
    if (master == nullptr) return nullptr;
    for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, master); e != nullptr && e != master;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e)) {
        const int state = RecGetInt(e, A_EFFDIR_ETAT);
        if (RecGetInt(e, A_EFFDIR_TYPEEFF) == code &&
            (state == kEntryInForce || state == kEntryPending))
            return e;
    }
    return nullptr;
}

} // namespace vesk
