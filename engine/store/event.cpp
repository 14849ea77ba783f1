#include "store/event.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/engine_window.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/relation.h"
#include "store/small_vector.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr int kPerObjectCodesBit = 16;
constexpr int kDeletionClassBit = 64;
constexpr int kUserClassBit = 8192;
constexpr int kUserCodeBits = 0x2000 | 0x4000 | 0x8000;

std::int32_t g_next_serial = 1;
// Every event posted and not yet deleted, by serial: the lookup of the dispatcher. Serials are
// handed out one after the other, so the events form a window from the oldest one kept, and
// finding, adding and dropping the oldest are constant time. An entry whose record someone else
// deleted is dropped when met, after the registry says so.
std::deque<Record*> g_events;
std::int32_t g_first_serial = 1;

void* SerialField(std::int32_t serial) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(serial));
}

bool IsLiveEvent(const Record* event, std::int32_t serial) {
    return IsRecordOfType(T_EVENEMENT, event) && GetEventSerial(event) == serial;
}

// The slot of a serial in the window, or null.
Record** EventSlot(std::int32_t serial) {
    const std::uint32_t index =
        static_cast<std::uint32_t>(serial) - static_cast<std::uint32_t>(g_first_serial);
    return index < g_events.size() ? &g_events[index] : nullptr;
}

void KeepEvent(std::int32_t serial, Record* event) {
    if (g_events.empty()) g_first_serial = serial;
    if (Record** slot = EventSlot(serial)) {
        *slot = event;
        return;
    }
    g_events.push_back(event);
}

// Drops the oldest entry of the window, deleting its event when it is still live.
void DropOldestEvent() {
    const std::int32_t serial = g_first_serial;
    Record* event = g_events.front();
    g_events.pop_front();
    g_first_serial = static_cast<std::int32_t>(static_cast<std::uint32_t>(serial) + 1u);
    if (event != nullptr && IsLiveEvent(event, serial)) RecDeleteEVENEMENT(event);
}

void* CopyOrThrow(const void* source, std::size_t bytes) {
    void* copy = std::malloc(bytes);
    if (copy == nullptr) throw std::bad_alloc();
    std::memcpy(copy, source, bytes);
    return copy;
}

// The engine-owned copy of a text, on the C heap as the PARAMEVT destructor expects.
void* CopyText(const char16_t* text) {
    if (text == nullptr) return nullptr;
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    return CopyOrThrow(text, (n + 1) * sizeof(char16_t));
}

// The handles of a list, in list order; the count stops at the list's own count and at the
// end of its cells.
std::vector<void*> ListHandles(const FObjectList* list) {
    std::vector<void*> handles;
    if (list == nullptr) return handles;
    const FListCell* cell = list->first;
    for (std::int32_t i = 0; i < list->count && cell != nullptr; ++i, cell = cell->next)
        handles.push_back(cell->value);
    return handles;
}

void FillParameter(Record* record, const FEventParameter& p) {
    RecSetAttribute(record, A_PARAMEVT_TYPEVAL, p.kind);
    switch (p.kind) {
    case 1:
        RecSetAttribute(record, A_PARAMEVT_VALINT, p.integer);
        break;
    case 2:
        RecSetAttribute(record, A_PARAMEVT_VALFLOAT, p.real);
        break;
    case 3:
        RecSetPointer(record, A_PARAMEVT_VALSTR, CopyText(p.text));
        break;
    case 4:
        RecSetPointer(record, A_PARAMEVT_VALPTR, p.object);
        break;
    case 5:
        RecSetAttribute(record, A_PARAMEVT_VALINT,
                        static_cast<std::int32_t>(p.shortValue & 0xFFFF));
        break;
    case 6:
        RecSetPointer(record, A_PARAMEVT_VALPTR, p.pointer);
        break;
    case 7: {
        const std::vector<void*> handles = ListHandles(p.list);
        RecSetAttribute(record, A_PARAMEVT_VALINT, static_cast<std::int32_t>(handles.size()));
        if (!handles.empty())
            RecSetPointer(record, A_PARAMEVT_VALSTR,
                          CopyOrThrow(handles.data(), handles.size() * sizeof(void*)));
        break;
    }
    default: // a marker, or a kind without a value
        break;
    }
}

// The window reference number of a space's first window, -1 without one.
int FirstWindowOfSpace(const Record* space) {
    if (space == nullptr) return -1;
    Record* window = RecFirstMember(R_ESPACE_NUMFEN, space);
    return window != nullptr ? RecGetInt(window, A_NUMFEN_NUM) : -1;
}

// Where the event is announced: the target space's first window; for a net, the first window
// of its first events-receiver space; else the hidden engine window.
int TargetWindow(const Record* target) {
    if (target == nullptr) return -1;
    if (target->tag == T_ESPACE) return FirstWindowOfSpace(target);
    if (target->tag == T_RESEAU) return FirstWindowOfSpace(RecFirstMember(R_RESEAU_ESPACE, target));
    return -1;
}

// ---- Marking a deferred deletion ----

// The specific record of a common record, through the shared member field of the core
// relations.
Record* SpecificRecord(Record* common) {
    return common != nullptr ? RecFirstMember(R_OBJAPP_NOEUD, common) : nullptr;
}

template <class Fn> void ForEachMember(int rel, Record* owner, Fn&& fn) {
    // Collected first: what fn does may reach the same chain. Chains are short as a rule: the
    // first few stay off the heap.
    SmallVector<Record*, 8> members;
    for (Record* m = RecFirstMember(rel, owner); m != nullptr && m != owner;
         m = RecNextMember(rel, m))
        members.push_back(m);
    for (Record* m : members)
        fn(m);
}

// The code a dependant is marked with: its own only while the mask enables per-object codes.
int DependantCode(int code) {
    return (GetEventMask() & kPerObjectCodesBit) != 0 ? code : 0;
}

void MarkDependant(Record* object, int code) {
    if (object != nullptr) MarkDeletedCascade(object, DependantCode(code));
}

// Codes of the sub-objects by the kind of their common record.
int SubObjectCode(int kind) {
    switch (kind) {
    case T_NOEUD:
        return 70;
    case T_DRAPEAU:
        return 67;
    case T_HABILLAGE:
        return 71;
    case T_POINTOBJET:
        return 72;
    case T_MOTIF:
        return 0;
    default:
        return -1; // not marked with its carrier
    }
}

void MarkTrunkGroupsOf(Record* node, int rel) {
    ForEachMember(rel, node,
                  [](Record* trunk) { MarkDependant(RecGetOwner(R_CLASSE_FAISCEAU, trunk), 76); });
}

void MarkRelaters(Record* object, int first_rel, int second_rel) {
    ForEachMember(first_rel, object, [](Record* r) { MarkDependant(r, 73); });
    ForEachMember(second_rel, object, [](Record* r) { MarkDependant(r, 73); });
}

void MarkNetDependants(Record* net) {
    ForEachMember(R_RESEAU_OBJAPP, net, [](Record* common) {
        Record* object = SpecificRecord(common);
        if (object != nullptr && object->tag == T_NOEUD)
            MarkTrunkGroupsOf(object, R_NOEUD_FAISCEAU_ORIG);
    });
    ForEachMember(R_RESEAU_OBJAPP, net, [](Record* common) {
        Record* object = SpecificRecord(common);
        if (object == nullptr) return;
        switch (object->tag) {
        case T_NOEUD:
            if (RecGetOwner(R_SOUSRESEAU_NOEUD, object) != nullptr)
                MarkDependant(object, 77);
            else if (RecFirstMember(R_NOEUD_NOEUD, object) != nullptr)
                MarkDependant(object, 66);
            else
                MarkDependant(object, 70);
            break;
        case T_ARC:
            MarkDependant(object, 68);
            break;
        case T_HABILLAGE:
            MarkDependant(object, 71);
            break;
        default:
            break;
        }
    });
    ForEachMember(R_RESEAU_SOUSRESEAU, net, [](Record* subnet) { MarkDependant(subnet, 75); });
}

void MarkGroupDependants(Record* group) {
    const int kind = RecGetInt(group, A_CLASSE_TYPECL);
    if (kind == T_FAISCEAU || kind == T_DRAPEAU) {
        ForEachMember(R_CLASSE_ELTCLASSE, group, [kind](Record* membership) {
            Record* common = RecGetOwner(R_OBJAPP_ELTCLASSE, membership);
            if (common == nullptr) return;
            int code = 67;
            if (kind == T_FAISCEAU) {
                Record* trunk_group = nullptr;
                code = GetTrunkMembership(common, &trunk_group) == 1 ? 68 : 0;
            }
            MarkDependant(SpecificRecord(common), code);
        });
        return;
    }
    ForEachMember(R_CLASSE_VARAPP, group, [](Record* property) { MarkDependant(property, 0); });
}

void MarkNodeDependants(Record* node) {
    MarkTrunkGroupsOf(node, R_NOEUD_FAISCEAU_ORIG);
    MarkTrunkGroupsOf(node, R_NOEUD_FAISCEAU_EXT);
    ForEachMember(R_NOEUD_ARC_ORIG, node, [](Record* link) {
        MarkDependant(link, RecFirstMember(R_ARC_ARC_NODECOMP, link) != nullptr ? 65 : 68);
    });
    ForEachMember(R_NOEUD_ARC_EXT, node, [](Record* link) { MarkDependant(link, 68); });
    MarkRelaters(node, R_NOEUD_TRAITUNION_1, R_NOEUD_TRAITUNION_2);
}

void MarkTypeDependants(Record* object) {
    switch (object->tag) {
    case T_RESEAU:
        MarkNetDependants(object);
        break;
    case T_CLASSE:
        MarkGroupDependants(object);
        break;
    case T_NOEUD:
        MarkNodeDependants(object);
        break;
    case T_ARC:
        ForEachMember(R_ARC_INDIC_1, object, [](Record* r) { MarkDependant(r, 74); });
        ForEachMember(R_ARC_INDIC_2, object, [](Record* r) { MarkDependant(r, 74); });
        MarkRelaters(object, R_ARC_TRAITUNION_1, R_ARC_TRAITUNION_2);
        break;
    case T_DRAPEAU:
        ForEachMember(R_DRAPEAU_HAMPE, object, [](Record* pole) { MarkDependant(pole, 0); });
        MarkRelaters(object, R_DRAPEAU_TRAITUNION_1, R_DRAPEAU_TRAITUNION_2);
        break;
    case T_HABILLAGE:
        MarkRelaters(object, R_HABILLAGE_TRAITUNION_1, R_HABILLAGE_TRAITUNION_2);
        break;
    case T_VARAPP:
        if (RecGetInt(object, A_VARAPP_ETAT) == 1) {
            WithdrawPropertyEffects(object);
            RecSetAttribute(object, A_VARAPP_ETAT, 1);
        }
        break;
    case T_TYPEMOTIF:
        ForEachMember(R_TYPEMOTIF_MOTIF, object, [](Record* p) { MarkDependant(p, 0); });
        break;
    default:
        break;
    }
}

// Graphics shown go out of sight (1), graphics never drawn stay undrawn (5).
void HideGraphicsOfDeleted(Record* common) {
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [](Record* graphic) {
        const int status = RecGetInt(graphic, A_OBJGRAPH_STATUT);
        if (status == 0 || status == 3)
            RecSetAttribute(graphic, A_OBJGRAPH_STATUT, 1);
        else if (status == 2 || status == 6)
            RecSetAttribute(graphic, A_OBJGRAPH_STATUT, 5);
    });
}

// The flag model of a flag: the group of its oldest membership; null without one.
Record* FlagModelOf(Record* common) {
    Record* membership = RecGetNthMember(R_OBJAPP_ELTCLASSE, 1, common);
    return membership != nullptr ? RecGetOwner(R_CLASSE_ELTCLASSE, membership) : nullptr;
}

void PostDeletionEvent(Record* object, Record* state, Record* net, int code) {
    Record* target = net != nullptr ? net : GetDefaultSpace();
    if (code == 67 && state->tag == T_OBJAPP) {
        Record* carrier = SpecificRecord(RecGetOwner(R_OBJAPP_OBJAPP, state));
        const FEventParameter params[] = {EventMarker(), EventObject(FlagModelOf(state)),
                                          EventObject(carrier)};
        PostEngineEvent(target, code, params);
        return;
    }
    const FEventParameter params[] = {EventMarker(), EventObject(object)};
    PostEngineEvent(target, code, params);
}

} // namespace

int GetEventClassBit(int code) {
    if (code == F_EVENT_OBJECT_DELETED || code < 32) return 0;
    if ((code & 0x2000) != 0) return kUserClassBit;
    if (code >= 0x4000) return 0;
    return static_cast<int>(std::bit_floor(static_cast<unsigned>(code)));
}

bool IsEventClassEnabled(int code) {
    const int mask = GetEventMask();
    if (mask == 0) return false;
    if (code == F_EVENT_OBJECT_DELETED) return true;
    if (const int bit = GetEventClassBit(code); bit != 0) return (mask & bit) != 0;
    // Caller-defined codes of the bits 0x4000 and 0x8000 alone have no class.
    return code >= 0x4000 && (code & kUserCodeBits) != 0;
}

int PostEngineEvent(Record* target, int code, std::span<const FEventParameter> params) {
    Record* owner = target != nullptr && (target->tag == T_ESPACE || target->tag == T_RESEAU)
                        ? target
                        : nullptr;
    const std::int32_t serial = g_next_serial;
    g_next_serial = static_cast<std::int32_t>(static_cast<std::uint32_t>(serial) + 1u);

    Record* event = RecCreateEVENEMENT(owner);
    RecSetPointer(event, A_EVENEMENT_ID, SerialField(serial));
    RecSetAttribute(event, A_EVENEMENT_ACTION, code);
    try {
        KeepEvent(serial, event);
        // Each parameter goes in front: the oldest is the first, as the n-th member reads.
        for (const FEventParameter& p : params)
            FillParameter(RecCreatePARAMEVT(event), p);
    } catch (...) {
        if (Record** slot = EventSlot(serial)) *slot = nullptr;
        RecDeleteEVENEMENT(event);
        throw;
    }
    return PostEngineMessage(TargetWindow(owner), code, serial) ? 1 : 0;
}

int PostEngineEvent(Record* target, int code, int count, const FEventParameter* array) {
    if (array == nullptr || count < 0) count = 0;
    return PostEngineEvent(
        target, code, std::span<const FEventParameter>(array, static_cast<std::size_t>(count)));
}

std::int32_t PeekEventSerial() {
    return g_next_serial;
}

void ResetEventSerial() {
    g_next_serial = 1;
    // The window starts again with the next serial; the engine holds no event at this point.
    g_events.clear();
}

Record* FindEventBySerial(std::int32_t serial) {
    Record** slot = EventSlot(serial);
    if (slot == nullptr || *slot == nullptr) return nullptr;
    if (!IsLiveEvent(*slot, serial)) {
        *slot = nullptr;
        return nullptr;
    }
    return *slot;
}

std::int32_t GetEventSerial(const Record* event) {
    return static_cast<std::int32_t>(
        reinterpret_cast<std::intptr_t>(RecGetPointer(event, A_EVENEMENT_ID)));
}

Record* GetEventParameter(const Record* event, int index) {
    if (index < 0) return nullptr;
    return RecGetNthMember(R_EVENEMENT_PARAMEVT, index + 1, event);
}

void DeleteEventsBefore(std::int32_t serial) {
    while (!g_events.empty() && g_first_serial < serial)
        DropOldestEvent();
}

void DeleteAllEvents() {
    while (!g_events.empty())
        DropOldestEvent();
}

void DeleteEventsButDeletionNotices() {
    std::int32_t serial = g_first_serial;
    for (Record*& slot : g_events) {
        if (slot != nullptr && !IsLiveEvent(slot, serial)) slot = nullptr;
        if (slot != nullptr && RecGetInt(slot, A_EVENEMENT_ACTION) != F_EVENT_OBJECT_DELETED) {
            RecDeleteEVENEMENT(slot);
            slot = nullptr;
        }
        serial = static_cast<std::int32_t>(static_cast<std::uint32_t>(serial) + 1u);
    }
    // The window starts again at the oldest event kept.
    while (!g_events.empty() && g_events.front() == nullptr)
        DropOldestEvent();
}

Record* GetObjectNetForEvents(Record* object) {
    if (object == nullptr) return nullptr;
    switch (object->tag) {
    case T_RESEAU:
        return object;
    case T_SOUSRESEAU:
        return RecGetOwner(R_RESEAU_SOUSRESEAU, object);
    case T_OBJAPP:
        return RecGetOwner(R_RESEAU_OBJAPP, object);
    case T_CLASSE: {
        if (RecGetInt(object, A_CLASSE_TYPECL) != T_FAISCEAU) return nullptr;
        Record* membership = RecFirstMember(R_CLASSE_ELTCLASSE, object);
        Record* common =
            membership != nullptr ? RecGetOwner(R_OBJAPP_ELTCLASSE, membership) : nullptr;
        return common != nullptr ? RecGetOwner(R_RESEAU_OBJAPP, common) : nullptr;
    }
    default: {
        Record* state = GetStateRecord(object);
        return state != nullptr && state->tag == T_OBJAPP ? RecGetOwner(R_RESEAU_OBJAPP, state)
                                                          : nullptr;
    }
    }
}

void MarkDeletedCascade(Record* object, int cascade_code) {
    Record* state = GetStateRecord(object);
    if (IsBeingDeleted(state)) return;
    SetBeingDeleted(state, 1);
    Record* net = GetObjectNetForEvents(object);

    if (state->tag == T_OBJAPP) {
        ForEachMember(R_OBJAPP_OBJAPP, state, [](Record* sub) {
            const int code = SubObjectCode(RecGetInt(sub, A_OBJAPP_TYPEAPP));
            if (code >= 0) MarkDependant(SpecificRecord(sub), code);
        });
    }
    MarkTypeDependants(object);
    if (state->tag == T_OBJAPP) HideGraphicsOfDeleted(state);

    if (cascade_code != 0 && (GetEventMask() & kDeletionClassBit) != 0)
        PostDeletionEvent(object, state, net, cascade_code);
}

void NotifyObjectDeleted(Record* object, int cascade_code) {
    if (IsBeingDeleted(GetStateRecord(object))) return;
    MarkDeletedCascade(object, cascade_code);
    const FEventParameter params[] = {EventObject(object)};
    PostEngineEvent(GetDefaultSpace(), F_EVENT_OBJECT_DELETED, params);
}

} // namespace vesk
