// The selection exports: selecting and unselecting objects in a space or in every space, and
// what is selected.
#include <vector>

#include "display/interaction/selection.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/list_registry.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kSelectionModeCode = 1180;

// The record type of a public type code; -1 stays -1, 0 for an unknown code.
int SelectableType(int code) {
    // The reverse of the picker's codes for what can be selected. 2004 gives T_ARC only, though
    // the picker also uses it for patterns, which carry no selection of their own.
    switch (code) {
    case -1:
        return -1;
    case 2000:
        return T_DRAPEAU;
    case 2004:
        return T_ARC;
    case 2006:
        return T_NOEUD;
    case 2008:
        return T_HABILLAGE;
    case 2009:
        return T_HAMPE;
    case 2013:
        return T_TRAITUNION;
    case 2014:
        return T_INDIC;
    default:
        return 0;
    }
}

bool CheckOne(CallFrame& f, const void* object) {
    if (!f.CheckObject(object)) return false;
    return f.Check(IsSelectableKind(static_cast<const Record*>(object)->tag),
                   FERR_MODEL_OBJECT_TYPE);
}

// The checks both exports share; with checking on every element of a list is checked too,
// so that a stale handle in a list changes nothing.
bool CheckSelectionCall(CallFrame& f, void* object, void* space) {
    // Handled before Enter. The call is refused either way; the checking mode only decides whether
    // an error is reported.
    if (object == nullptr) {
        if (ArgumentChecksOn()) f.Report(FERR_NO_SUCH_OBJECT);
        return false;
    }
    if (!f.Enter()) return false;
    const bool list = IsObjectList(object);
    if (!list && !f.CheckObject(object)) return false;
    if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return false;
    if (!list) return CheckOne(f, object);
    // The whole list is checked before anything is journalled or changed, so one bad element
    // refuses the call instead of leaving it half done.
    for (FListCell* c = static_cast<FObjectList*>(object)->first; c != nullptr; c = c->next)
        if (!CheckOne(f, c->value)) return false;
    return true;
}

template <class Fn> void ForEachNamed(void* object, Fn fn) {
    if (!IsObjectList(object)) {
        fn(static_cast<Record*>(object));
        return;
    }
    // The handles are copied out first, so fn never runs while the list is being walked. Invalid
    // ones are dropped at this point and not tested again later.
    std::vector<Record*> objects;
    for (FListCell* c = static_cast<FObjectList*>(object)->first; c != nullptr; c = c->next)
        if (IsValidObjectHandle(c->value)) objects.push_back(static_cast<Record*>(c->value));
    for (Record* o : objects)
        fn(o);
}

// Under single-space selection, naming another space clears the one selected before.
void TakeSelectionSpace(Record* space) {
    // Called after the objects have been handled in the new space. With A current and B named in
    // mode 0, the marks in A are cleared and B becomes current; naming A again clears nothing. In
    // other modes only the remembered space changes.
    Record* current = GetSelectionSpace();
    if (DefaultInt(kSelectionModeCode) == 0 && current != nullptr && current != space)
        UnselectSpace(current);
    SetSelectionSpace(space);
}

template <class Fn> void ForEachSpace(Record* only, Fn fn) {
    if (only != nullptr) {
        fn(only);
        return;
    }
    Record* head = RecTypeHead(T_ESPACE);
    for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != head;) {
        // Read before fn runs, so the walk does not depend on what fn does to s.
        Record* next = RecNextOfType(T_ESPACE, s);
        fn(s);
        s = next;
    }
}

// A mark still waiting to be drawn counts as selected; one being removed does not, nor does any
// mark on an obsolete graphic.
bool IsMarkShown(const Record* mark, const Record* graphic) {
    return RecGetInt(mark, A_SELECTGRAPH_STATUT) != kSelectionRemoving &&
           GetGraphicStatus(graphic) != kGraphicObsolete;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSelectObject(void* object, void* space) {
    RunExport(u"FSelectObject", [&](CallFrame& f) {
        if (!CheckSelectionCall(f, object, space)) return;
        // Journalled only once the checks have passed and before any change, so refused calls
        // leave no entry.
        f.Journal({JournalObject(object), JournalObject(space)});
        auto* s = static_cast<Record*>(space);
        ForEachNamed(object, [&](Record* o) { SelectObjectGraphics(o, s); });
        // With a null space the objects are selected wherever they have graphics, and the current
        // selection space stays as it was.
        if (s != nullptr) TakeSelectionSpace(s);
    });
}

extern "C" VESK_API void FUnselectObject(void* object, void* space) {
    RunExport(u"FUnselectObject", [&](CallFrame& f) {
        if (!CheckSelectionCall(f, object, space)) return;
        f.Journal({JournalObject(object), JournalObject(space)});
        auto* s = static_cast<Record*>(space);
        ForEachNamed(object, [&](Record* o) { UnselectObjectGraphics(o, s); });
        // Unselecting also names a space: under single-space selection, a call for B clears what
        // was selected in A.
        if (s != nullptr) TakeSelectionSpace(s);
    });
}

extern "C" VESK_API void FUnselectAll(void* space) {
    RunExport(u"FUnselectAll", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        f.Journal({JournalObject(space)});
        auto* s = static_cast<Record*>(space);
        if (s != nullptr) {
            UnselectSpace(s);
            TakeSelectionSpace(s);
            return;
        }
        // A null space means all of them, after which no space is current.
        ForEachSpace(nullptr, [](Record* each) { UnselectSpace(each); });
        SetSelectionSpace(nullptr);
    });
}

extern "C" VESK_API int FIsSelected(void* space, void* object) {
    return RunExport<int>(u"FIsSelected", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return 0;
        if (!f.Check(IsValidObjectHandle(object) != 0, FERR_NO_SUCH_OBJECT)) return 0;
        Record* common = GetObjectCommonRecord(static_cast<Record*>(object));
        if (common == nullptr) return 0;
        int selected = 0;
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            // ForEachMember goes through every graphic, so the flag turns the remaining calls into
            // no-ops once a shown mark is found. A null space accepts a graphic in any space.
            if (selected || (space != nullptr && RecGetOwner(R_ESPACE_OBJGRAPH, g) != space))
                return;
            Record* mark = FirstMemberOrNull(R_OBJGRAPH_SELECTGRAPH, g);
            if (mark != nullptr && IsMarkShown(mark, g)) selected = 1;
        });
        return selected;
    });
}

extern "C" VESK_API FObjectList* FGetSelectedObjects(void* space, int type) {
    return RunExport<FObjectList*>(
        u"FGetSelectedObjects", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE))
                return nullptr;
            const int recordType = SelectableType(type);
            // The second test stops an unknown code whatever Check returns, so 0 is never used as
            // a record type below.
            if (!f.Check(recordType != 0, FERR_MODEL_OBJECT_TYPE) || recordType == 0)
                return nullptr;
            ResultCell* out = nullptr;
            std::vector<Record*> tagged;
            ForEachSpace(static_cast<Record*>(space), [&](Record* s) {
                ForEachMember(R_ESPACE_SELECTGRAPH, s, [&](Record* mark) {
                    Record* g = RecGetOwner(R_OBJGRAPH_SELECTGRAPH, mark);
                    if (g == nullptr || !IsMarkShown(mark, g)) return;
                    if (recordType != -1 && RecGetInt(g, A_OBJGRAPH_TYPEGRAPH) != recordType)
                        return;
                    Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g);
                    // The tag keeps an object from being listed twice when all spaces are asked
                    // for. Selected in two spaces, it is added and tagged 1 at the first mark,
                    // then skipped at the second. It must be 0 on entry, or the object is left
                    // out.
                    if (common == nullptr || RecGetInt(common, A_OBJAPP_TAG) != 0) return;
                    Record* object = GetObjectSpecificRecord(common);
                    if (object == nullptr || IsBeingDeleted(object)) return;
                    // Each find goes in front, so the list runs in the reverse of the order in
                    // which the marks are walked.
                    out = PrependResult(object, out);
                    // With one space named nothing is tagged, and there is nothing to undo
                    // afterwards.
                    if (space == nullptr) {
                        RecSetInt(common, A_OBJAPP_TAG, 1);
                        tagged.push_back(common);
                    }
                });
            });
            // Put back to 0 before returning; a tag left at 1 would hide the object from the next
            // call.
            for (Record* common : tagged)
                RecSetInt(common, A_OBJAPP_TAG, 0);
            return WrapResultList(out);
        });
}
