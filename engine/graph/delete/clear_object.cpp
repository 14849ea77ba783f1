// FClearObject: an object leaves its groups and loses its property values and, in the full
// mode, the effects applied to its graphics.
#include <vector>

#include "attributes/filters/filter_effects.h"
#include "attributes/properties/properties.h"
#include "graph/context_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/detach_group.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kGroupsAndValues = 2076;
constexpr int kWithEffects = 2077;
constexpr int kObjectCleared = 130;

// Memberships of trunk groups are left alone: a link that left its trunk would be a trunk
// link without trunk.
Record* FirstClearableGroup(Record* common) {
    for (Record* m = RecFirstMember(R_OBJAPP_ELTCLASSE, common); m != nullptr && m != common;
         m = RecNextMember(R_OBJAPP_ELTCLASSE, m)) {
        Record* g = RecGetOwner(R_CLASSE_ELTCLASSE, m);
        if (g != nullptr && RecGetInt(g, A_CLASSE_TYPECL) != T_FAISCEAU) return g;
    }
    return nullptr;
}

void LeaveGroupsAndValues(Record* common) {
    if (RecGetInt(common, A_OBJAPP_TYPEAPP) != T_DRAPEAU)
        while (Record* group = FirstClearableGroup(common))
            DetachObjectFromGroup(group, common);
    while (Record* value = FirstMemberOrNull(R_OBJAPP_VALVAR, common)) {
        Record* property = RecGetOwner(R_VARAPP_VALVAR, value);
        if (property == nullptr) break;
        RemovePropertyValue(property, common);
    }
}

// An entry already on its way out needs nothing more.
Record* FirstRemovableEntry(Record* graphic) {
    for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, graphic); e != nullptr && e != graphic;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e))
        if (RecGetInt(e, A_EFFDIR_ETAT) != kEntryPendingRemoval) return e;
    return nullptr;
}

void RemoveGraphicEffects(Record* common) {
    // A symbol change replaces a graphic on screen by a copy that carries the remaining
    // entries: the walk goes on until every live graphic is done.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Record*> graphics;
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            if (GetGraphicStatus(g) != kGraphicObsolete) graphics.push_back(g);
        });
        bool any = false;
        // The chain runs newest first: from the last graphic to the first.
        for (Record* g : graphics)
            while (GetGraphicStatus(g) != kGraphicObsolete)
                if (Record* e = FirstRemovableEntry(g)) {
                    RemoveAppliedEffect(e);
                    any = true;
                } else {
                    break;
                }
        if (!any) return;
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FClearObject(void* object, int mode) {
    RunExport(u"FClearObject", [&](CallFrame& f) {
        // Reports nothing: a closed engine, a null or dead handle end the call quietly.
        if (GetArgumentChecking() != 0) FErrorCode = 0;
        if (!IsEngineOpen()) return;
        if (object == nullptr || IsValidObjectHandle(object) != 1 || IsObjectAbsent(object)) return;
        Record* common = GetObjectCommonRecord(static_cast<Record*>(object));
        if (common == nullptr) return;
        if (mode == kGroupsAndValues || mode == kWithEffects) LeaveGroupsAndValues(common);
        if (mode == kWithEffects) RemoveGraphicEffects(common);
        f.PostEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kObjectCleared,
                    {EventObject(object), EventInt(mode)});
    });
}
