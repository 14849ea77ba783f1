/*
 * Keeps the event procedures of each space and net in a list sorted by ascending priority, and
 * delivers event blocks along it. Registration maintains two rules that delivery relies on: the
 * order of the list, and one record at most per function and owner. Dispatch first settles an
 * engine action against its event record, then chooses one owner for the block and calls the
 * procedures whose mask matches. A running total of procedure records is adjusted wherever one is
 * created or deleted.
 */
#include "store/event_dispatch.h"

#include <climits>

#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/engine_window.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/relation.h"
#include "store/type_list.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr int kEngineAction = F_EVENT_ENGINE_ACTION;
// A space of this number never takes the built-in tools (priority 0).
constexpr int kToolFreeSpaceNumber = INT_MAX;

int g_procedure_count = 0;

// Any owner that is not a space is treated as a net, so callers check the tag first.
int ProcedureRelation(const Record* owner) {
    return owner->tag == T_ESPACE ? R_ESPACE_TRAITEMENT : R_RESEAU_TRAITEMENT;
}

FEventProcedure FunctionOf(const Record* procedure) {
    return reinterpret_cast<FEventProcedure>(RecGetPointer(procedure, A_TRAITEMENT_FONCTION));
}

// Returns the record registered for the function on this owner, or null. The member list is
// circular through its owner, so reaching the owner again ends the walk.
Record* FindProcedure(int rel, Record* owner, FEventProcedure function) {
    for (Record* p = RecFirstMember(rel, owner); p != nullptr && p != owner;
         p = RecNextMember(rel, p))
        if (FunctionOf(p) == function) return p;
    return nullptr;
}

void RegisterOn(Record* owner, int mask, int priority, FEventProcedure function, void* datum) {
    const int rel = ProcedureRelation(owner);
    Record* existing = FindProcedure(rel, owner, function);
    // The insertion point: the last procedure whose priority is at most the new one.
    Record* after = nullptr;
    // Relies on the list being sorted already. With priorities 1, 3, 3, 5 and a new 3, the walk
    // stops at 5 and leaves the second 3 as the insertion point, so equal priorities keep their
    // order of registration.
    for (Record* p = RecFirstMember(rel, owner); p != nullptr && p != owner;
         p = RecNextMember(rel, p)) {
        if (RecGetInt(p, A_TRAITEMENT_PRIORITE) > priority) break;
        // The existing record cannot serve as the insertion point, since it is deleted below when
        // the priority changes.
        if (p != existing) after = p;
    }
    Record* procedure = existing;
    int previous_mask = 0;
    // A change of priority needs a new record in the right place; with the same priority the
    // record is updated where it stands.
    if (existing == nullptr || RecGetInt(existing, A_TRAITEMENT_PRIORITE) != priority) {
        procedure = RecCreateTRAITEMENTAfter(owner, after);
        ++g_procedure_count;
        if (existing != nullptr) {
            RecDeleteTRAITEMENT(existing);
            --g_procedure_count;
        }
    } else {
        previous_mask = RecGetInt(existing, A_TRAITEMENT_MASQUEEVT);
    }
    // Previous bits are kept only for an update in place: mask 1 registered again with 4 gives 5.
    // After a move previous_mask is still 0, so the new mask stands alone.
    RecSetAttribute(procedure, A_TRAITEMENT_MASQUEEVT, previous_mask | mask);
    RecSetAttribute(procedure, A_TRAITEMENT_PRIORITE, priority);
    RecSetPointer(procedure, A_TRAITEMENT_FONCTION, reinterpret_cast<void*>(function));
    RecSetPointer(procedure, A_TRAITEMENT_PARAM, datum);
}

void RegisterOnSpace(Record* space, int mask, int priority, FEventProcedure function, void* datum) {
    if (priority < 1 && RecGetInt(space, A_ESPACE_NUM) == kToolFreeSpaceNumber) return;
    RegisterOn(space, mask, priority, function, datum);
}

// The link to the next record is read after fn returns, so fn must not delete the record it is
// given.
template <class Fn> void ForEachOfType(int type, Fn&& fn) {
    const TypeInfo& info = g_types[type];
    for (Record* r = RecFirstOfType(type); r != nullptr && r != info.head;
         r = LinkAt(r, info.list_next))
        fn(r);
}

// The space whose first window has the reference number, or null.
Record* SpaceOfWindow(int number) {
    Record* found = nullptr;
    ForEachOfType(T_ESPACE, [&](Record* space) {
        if (found != nullptr) return;
        Record* window = RecFirstMember(R_ESPACE_NUMFEN, space);
        if (window != nullptr && RecGetInt(window, A_NUMFEN_NUM) == number) found = space;
    });
    return found;
}

// A live net in the block comes first. Otherwise nothing is delivered without a default space,
// even when the block names a space; then come the block's space, the space found by window number
// (-1 skips that search) and the default space.
Record* ProcedureOwner(const FEventBlock& block) {
    if (IsRecordOfType(T_RESEAU, block.net)) return static_cast<Record*>(block.net);
    Record* default_space = GetDefaultSpace();
    if (default_space == nullptr) return nullptr;
    if (IsRecordOfType(T_ESPACE, block.space)) return static_cast<Record*>(block.space);
    if (block.window != -1)
        if (Record* space = SpaceOfWindow(block.window)) return space;
    return default_space;
}

// The deletion carried by a notification: its object, when it is still a live record marked
// as being deleted (a record that took its address since would not be).
void CarryOutDeletion(Record* event) {
    Record* parameter = GetEventParameter(event, 0);
    if (parameter == nullptr) return;
    auto* object = static_cast<Record*>(RecGetPointer(parameter, A_PARAMEVT_VALPTR));
    // The stored address may be stale by now, so it is looked up in the registry before anything
    // is read through it.
    if (RecRegisteredType(object) == 0) return;
    Record* state = GetStateRecord(object);
    if (state == nullptr || !IsBeingDeleted(state)) return;
    RunDeletionCascade(object);
}

void CallProcedures(Record* owner, FEventBlock* block) {
    // Type and function are read before the call, because the owner and the procedure record may
    // both be gone after it.
    const int owner_type = owner->tag;
    const int rel = ProcedureRelation(owner);
    Record* p = RecFirstMember(rel, owner);
    while (p != nullptr && p != owner) {
        const FEventProcedure function = FunctionOf(p);
        if ((RecGetInt(p, A_TRAITEMENT_MASQUEEVT) & block->kind) != 0)
            function(block, RecGetPointer(p, A_TRAITEMENT_PARAM));
        // The procedure may have changed the owner's procedures or deleted the owner: find
        // the place again from the head.
        if (!IsRecordOfType(owner_type, owner)) return;
        // The function identifies the place, since it stands once per owner. If the call moved it
        // to another priority, the walk goes on from its new position; if it was removed, the walk
        // ends.
        Record* visited = FindProcedure(rel, owner, function);
        if (visited == nullptr) return;
        p = RecNextMember(rel, visited);
    }
}

} // namespace

void RegisterEventProcedure(Record* target, int mask, int priority, FEventProcedure procedure,
                            void* datum) {
    if (target != nullptr && target->tag == T_RESEAU) {
        if ((mask & kEngineAction) != 0)
            RegisterOn(target, kEngineAction, priority, procedure, datum);
        return;
    }
    if (target != nullptr) {
        if (target->tag == T_ESPACE) RegisterOnSpace(target, mask, priority, procedure, datum);
        return;
    }
    // With no target, spaces take the whole mask while nets take the engine action bit alone.
    ForEachOfType(T_ESPACE,
                  [&](Record* space) { RegisterOnSpace(space, mask, priority, procedure, datum); });
    if ((mask & kEngineAction) != 0)
        ForEachOfType(T_RESEAU, [&](Record* net) {
            RegisterOn(net, kEngineAction, priority, procedure, datum);
        });
}

int GetEventProcedureCount() {
    return g_procedure_count;
}

// Sets only the total to zero; no procedure record is deleted here.
void ResetEventProcedureCount() {
    g_procedure_count = 0;
}

namespace {

void DestroyProcedure(Record* procedure) {
    RecDeleteTRAITEMENT(procedure);
    --g_procedure_count;
}

// Tries the conditions in order: priorityZero wins over the function, and both it and a null
// function ignore the mask.
void DeleteProceduresOf(Record* owner, int mask, FEventProcedure function, int priorityZero) {
    const int rel = ProcedureRelation(owner);
    if (priorityZero != 0 || function == nullptr) {
        for (Record* p = RecFirstMember(rel, owner); p != nullptr && p != owner;) {
            // The next member is fetched first, as the current record may be destroyed.
            Record* next = RecNextMember(rel, p);
            if (priorityZero == 0 || RecGetInt(p, A_TRAITEMENT_PRIORITE) == 0) DestroyProcedure(p);
            p = next;
        }
        return;
    }
    Record* procedure = FindProcedure(rel, owner, function);
    if (procedure == nullptr) return;
    const int own = RecGetInt(procedure, A_TRAITEMENT_MASQUEEVT);
    // With own mask 5, removing 4 leaves 1 and the record stays; removing 7 leaves nothing, so the
    // record is destroyed.
    if (mask == 0xFFFF || (own & ~mask) == 0)
        DestroyProcedure(procedure);
    else
        RecSetAttribute(procedure, A_TRAITEMENT_MASQUEEVT, own & ~mask);
}

} // namespace

void DeleteEventProcedures(Record* target, int mask, FEventProcedure function, int priorityZero) {
    if (target != nullptr) {
        if (target->tag == T_RESEAU || target->tag == T_ESPACE)
            DeleteProceduresOf(target, mask, function, priorityZero);
        return;
    }
    ForEachOfType(T_ESPACE,
                  [&](Record* space) { DeleteProceduresOf(space, mask, function, priorityZero); });
    ForEachOfType(T_RESEAU,
                  [&](Record* net) { DeleteProceduresOf(net, mask, function, priorityZero); });
}

void DispatchEngineEvent(FEventBlock* block) {
    if (block == nullptr || block->kind == 0) return;
    // Blocks of other kinds have no event record to look up and go straight to the choice of
    // owner.
    if (block->kind == kEngineAction) {
        Record* event = FindEventBySerial(block->serial);
        if (event == nullptr) return;
        // An event lives until the next engine action is dispatched, so that its procedures
        // can read its parameters during their call.
        DeleteEventsBefore(block->serial);
        if (RecGetInt(event, A_EVENEMENT_ACTION) == F_EVENT_OBJECT_DELETED) {
            CarryOutDeletion(event);
            return;
        }
    }
    if (Record* owner = ProcedureOwner(*block)) CallProcedures(owner, block);
}

} // namespace vesk
