// Binding a node or drawing to a master node or drawing, which it then follows, the bound
// objects of an object, and the port look-up FGetObjectPort.
#include <vector>

#include "graph/delete/delete_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "graph/query/port_position.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/result_list.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Event codes posted to the master's net once the binding has been made or undone.
constexpr int kObjectBound = 4097;
constexpr int kObjectUnbound = 4100;

bool IsBindable(const void* p) {
    return IsRecordOfType(T_NOEUD, p) || IsRecordOfType(T_HABILLAGE, p);
}

// The type test has to come first: the exports pass their raw handles here, and the common record
// may only be asked of a node or drawing record.
bool IsLiveBindable(const void* p) {
    return IsBindable(p) && !IsBeingDeleted(GetObjectCommonRecord(static_cast<const Record*>(p)));
}

// Whether the common record is the other one or one of its masters, up the chain.
bool IsSelfOrMasterOf(const Record* common, const Record* other) {
    // Climbs from the other record through its masters. With C bound to B and B bound to A, asking
    // whether A is C or above it visits C, B, A and answers true, so FBindObject refuses to make C
    // the master of A. The climb ends because no binding that would close a ring is accepted.
    for (const Record* c = other; c != nullptr; c = RecGetOwner(R_OBJAPP_OBJAPP, c))
        if (c == common) return true;
    return false;
}

} // namespace
} // namespace vesk

using namespace vesk;

// Puts the object in the master's chain of followers. An object has one master at most, but a
// master may itself follow another, so bindings form trees.
extern "C" VESK_API void FBindObject(void* master, void* object) {
    RunExport(u"FBindObject", [&](CallFrame& f) {
        if (!f.Enter()) return;
        // Both handles are checked before anything returns, so each bad one is reported.
        const bool okMaster = f.Check(IsLiveBindable(master), FERR_NO_SUCH_OBJECT);
        const bool okObject = f.Check(IsLiveBindable(object), FERR_NO_SUCH_OBJECT);
        if (!IsBindable(master) || !IsBindable(object)) return;
        Record* m = GetObjectCommonRecord(static_cast<Record*>(master));
        Record* o = GetObjectCommonRecord(static_cast<Record*>(object));
        // A node with a non-zero A_NOEUD_ASSERVISSEMENT can't be bound, even when it has no
        // master.
        const bool placedOnLink =
            IsRecordOfType(T_NOEUD, object) &&
            RecGetInt(static_cast<Record*>(object), A_NOEUD_ASSERVISSEMENT) != 0;
        // A second master, or one that follows the object already, would corrupt the chains.
        const bool free =
            RecGetOwner(R_OBJAPP_OBJAPP, o) == nullptr && !placedOnLink && !IsSelfOrMasterOf(o, m);
        // The reasons for not being free share this one code. It is checked only when both handles
        // passed, so a bad handle is not followed by a misleading second error.
        if (okMaster && okObject) f.Check(free, FERR_SLAVE_HAS_MASTER);
        if (f.Rejected() || !free) return;
        f.Journal({JournalObject(master), JournalObject(object)});
        // The master is the owner side and the object the member; swapping them would reverse who
        // follows whom. The event goes out after the insertion, so whoever receives it finds the
        // binding in place.
        RecInsertMember(R_OBJAPP_OBJAPP, m, o);
        f.PostEvent(RecGetOwner(R_RESEAU_OBJAPP, m), kObjectBound,
                    {EventMarker(), EventObject(master), EventObject(object)});
    });
}

extern "C" VESK_API void FUnbindObject(void* master, void* object) {
    RunExport(u"FUnbindObject", [&](CallFrame& f) {
        if (!f.Enter()) return;
        const bool okMaster = f.Check(IsLiveBindable(master), FERR_NO_SUCH_NODE);
        const bool okObject = f.Check(IsLiveBindable(object), FERR_NO_SUCH_OBJECT);
        if (!IsBindable(master) || !IsBindable(object)) return;
        Record* m = GetObjectCommonRecord(static_cast<Record*>(master));
        Record* o = GetObjectCommonRecord(static_cast<Record*>(object));
        // Only the direct master counts. With C bound to B and B to A, unbinding C from A is
        // refused with FERR_NO_SUCH_ASSOCIATION.
        const bool bound = RecGetOwner(R_OBJAPP_OBJAPP, o) == m;
        if (okMaster && okObject) f.Check(bound, FERR_NO_SUCH_ASSOCIATION);
        if (f.Rejected() || !bound) return;
        f.Journal({JournalObject(master), JournalObject(object)});
        RecRemoveMember(R_OBJAPP_OBJAPP, m, o);
        // The net is read from the master, which the removal leaves untouched.
        f.PostEvent(RecGetOwner(R_RESEAU_OBJAPP, m), kObjectUnbound,
                    {EventMarker(), EventObject(master), EventObject(object)});
    });
}

extern "C" VESK_API FObjectList* FGetBoundObjects(void* object, int code) {
    return RunExport<FObjectList*>(u"FGetBoundObjects", nullptr, [&](CallFrame& f) -> FObjectList* {
        if (!f.Enter()) return nullptr;
        // Links are accepted although FBindObject takes no link as master: nodes can sit in a
        // link's chain as well, and they are listed here.
        const bool holder = IsBindable(object) || IsRecordOfType(T_ARC, object);
        f.Check(holder, FERR_NO_SUCH_OBJECT);
        // A code of -1 asks for nodes and drawings together.
        f.Check(code == F_NODE_TYPE || code == F_DRAWING_TYPE || code == -1,
                FERR_MODEL_OBJECT_TYPE);
        if (f.Rejected() || !holder) return nullptr;
        ResultCell* out = nullptr;
        // Newest first; prepending lists them oldest first.
        ForEachMember(
            R_OBJAPP_OBJAPP, GetObjectCommonRecord(static_cast<Record*>(object)), [&](Record* c) {
                // The same chain also holds flags, ports and patterns, so each member is sorted by
                // its type. Only direct followers are seen; what is bound to them is not listed.
                const int type = RecGetInt(c, A_OBJAPP_TYPEAPP);
                const bool wanted = (type == T_NOEUD && (code == F_NODE_TYPE || code == -1)) ||
                                    (type == T_HABILLAGE && (code == F_DRAWING_TYPE || code == -1));
                if (wanted && !IsBeingDeleted(c))
                    out = PrependResult(GetObjectSpecificRecord(c), out);
            });
        return WrapResultList(out);
    });
}

extern "C" VESK_API void* FGetObjectPort(void* object, int number, int kind) {
    return RunExport<void*>(u"FGetObjectPort", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        if (!f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT)) return nullptr;
        if (IsValidObjectHandle(object) != 1) return nullptr;
        Record* common = GetObjectCommonRecord(static_cast<Record*>(object));
        // Looked up before the kind and number are checked, so the tests below only decide what is
        // reported and whether the port is handed out.
        Record* port = common != nullptr ? FindObjectPort(common, kind, number) : nullptr;
        const bool carrier = IsRecordOfType(T_NOEUD, object) || IsRecordOfType(T_ARC, object) ||
                             IsRecordOfType(T_DRAPEAU, object) ||
                             IsRecordOfType(T_HABILLAGE, object);
        // Every test is made and reported; the last one stays in FErrorCode.
        f.Check(kind == kLabelPortKind || kind == kLinkPortPointKind || kind == kPolePortKind,
                FERR_POINT_TYPE);
        // The order of these tests settles which error remains. For number 0 on a node where no
        // port is found, FERR_NO_SUCH_POINT is reported first and FERR_POINT_NUMBER after it, so
        // the caller reads the latter.
        f.Check(port != nullptr, FERR_NO_SUCH_POINT);
        f.Check(number >= 1, FERR_POINT_NUMBER);
        f.Check(carrier, FERR_PORT_OBJECT_TYPE);
        // Label ports are looked up on nodes only.
        f.Check(kind != kLabelPortKind || IsRecordOfType(T_NOEUD, object), FERR_POINT_TYPE_OBJECT);
        if (f.Rejected()) return nullptr;
        return port;
    });
}
