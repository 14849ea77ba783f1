// WAITING FOR ITS OWNER; see the header. Marks are made and read as the display expects them;
// no event, journal or highlighting.
#include "display/interaction/selection_standin.h"

#include <unordered_set>
#include <vector>

#include "graph/delete/unselect_graphic.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/list_registry.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"

namespace vesk {
namespace {

// A list yields its cells' values in list order and any other object yields itself, so callers
// loop the same way over both; an empty list yields nothing.
std::vector<void*> Targets(void* object) {
    std::vector<void*> out;
    if (IsObjectList(object)) {
        for (const ResultCell* c = FirstCell(static_cast<FObjectList*>(object)); c != nullptr;
             c = c->next)
            out.push_back(c->value);
    } else {
        out.push_back(object);
    }
    return out;
}

// Calls fn with each graphic of the object that is not obsolete, together with the object itself;
// a null space lets the graphics of every space through.
template <class Fn> void ForEachGraphicIn(void* object, void* space, Fn fn) {
    // The test comes before the cast to Record, since object is an untyped pointer from the
    // caller.
    if (GetPublicObjectType(object) < 0 || IsObjectAbsent(object)) return;
    Record* common = GetObjectCommonRecord(static_cast<Record*>(object));
    if (common == nullptr) return;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        if (GetGraphicStatus(g) == kGraphicObsolete) return;
        if (space != nullptr && RecGetOwner(R_ESPACE_OBJGRAPH, g) != space) return;
        fn(g, static_cast<Record*>(object));
    });
}

} // namespace
} // namespace vesk

using namespace vesk;

// Gives each selectable graphic of the object one selection mark or keeps the mark it has, so
// selecting twice adds nothing. A space that is neither null nor a T_ESPACE record ends the call
// without effect.
extern "C" VESK_API void FSelectObject(void* object, void* space) {
    RunExport(u"FSelectObject", [&](CallFrame& f) {
        if (!f.Enter() || object == nullptr) return;
        if (space != nullptr && !IsRecordOfType(T_ESPACE, space)) return;
        for (void* o : Targets(object))
            ForEachGraphicIn(o, space, [](Record* g, Record*) {
                Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g);
                if (!IsSelectable(common)) return;
                if (Record* mark = FirstMemberOrNull(R_OBJGRAPH_SELECTGRAPH, g)) {
                    // A mark waiting for removal still exists, so it goes back to drawn instead of
                    // a second one being created; a mark in another status stays as it is.
                    if (RecGetInt(mark, A_SELECTGRAPH_STATUT) == kSelectionRemoving)
                        RecSetInt(mark, A_SELECTGRAPH_STATUT, kSelectionDrawn);
                    return;
                }
                Record* m = RecCreateSELECTGRAPH(g, RecGetOwner(R_ESPACE_OBJGRAPH, g));
                RecSetInt(m, A_SELECTGRAPH_STATUT, kSelectionToDraw);
                // Only a displayed graphic becomes modified; one in another status, such as new,
                // keeps it.
                if (GetGraphicStatus(g) == kGraphicDisplayed)
                    RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
            });
    });
}

// Takes the same targets and space filter as FSelectObject but does not ask IsSelectable, and
// leaves the marks to UnselectGraphic.
extern "C" VESK_API void FUnselectObject(void* object, void* space) {
    RunExport(u"FUnselectObject", [&](CallFrame& f) {
        if (!f.Enter() || object == nullptr) return;
        if (space != nullptr && !IsRecordOfType(T_ESPACE, space)) return;
        for (void* o : Targets(object))
            ForEachGraphicIn(o, space,
                             [](Record* g, Record* element) { UnselectGraphic(g, element); });
    });
}

extern "C" VESK_API FObjectList* FGetSelectedObjects(void* space, int type) {
    return RunExport<FObjectList*>(
        u"FGetSelectedObjects", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (space != nullptr && !IsRecordOfType(T_ESPACE, space)) return nullptr;
            const int recordType = type == -1 ? -1 : GetRecordTypeOfPublicType(type);
            // An element with several marked graphics, in one space or in several, is met once per
            // mark; the set lets it into the list once.
            std::unordered_set<const Record*> listed;
            ResultCell* out = nullptr;
            auto walk = [&](Record* s) {
                ForEachMember(R_ESPACE_SELECTGRAPH, s, [&](Record* mark) {
                    if (RecGetInt(mark, A_SELECTGRAPH_STATUT) == kSelectionRemoving) return;
                    Record* g = RecGetOwner(R_OBJGRAPH_SELECTGRAPH, mark);
                    if (g == nullptr || GetGraphicStatus(g) == kGraphicObsolete) return;
                    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g);
                    Record* element = common != nullptr ? GetObjectSpecificRecord(common) : nullptr;
                    if (element == nullptr || IsBeingDeleted(common)) return;
                    if (recordType != -1 && element->tag != recordType) return;
                    // Prepending reverses the walk: elements met as a, b, a, c come back as c, b,
                    // a.
                    if (listed.insert(element).second) out = PrependResult(element, out);
                });
            };
            if (space != nullptr) {
                walk(static_cast<Record*>(space));
            } else {
                Record* head = g_types[T_ESPACE].head;
                // The walk over the type's records ends at the head as well as at null.
                for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != head;
                     s = RecNextOfType(T_ESPACE, s))
                    walk(s);
            }
            return WrapResultList(out);
        });
}
