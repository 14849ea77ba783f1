// FClearNet and FDeleteNet. With the event mask 0 the records go at once; otherwise every object
// is marked and announced, and goes when its deletion notification is dispatched.
#include "graph/delete/delete_cascades.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Empties a net or removes it altogether, choosing between direct deletion and notifications by
// the event mask. Both exports check the handle, journal the call and then branch. Clearing
// directly deletes subnets and then objects; the deferred way announces trunk groups, then nodes,
// links and drawings, then subnets, and ends with one event for the net. Deleting passes the net
// as a whole to a cascade or to a single notification.
constexpr int kPerObjectCodesBit = 16;
constexpr int kCompactionNodeDeleted = 66;
constexpr int kLinkDeleted = 68;
constexpr int kNetDeleted = 69;
constexpr int kNodeDeleted = 70;
constexpr int kDrawingDeleted = 71;
constexpr int kSubnetDeleted = 75;
constexpr int kTrunkDeleted = 76;
constexpr int kSubnetCompactionNodeDeleted = 77;
constexpr int kNetCleared = 78;

Record* AsRecord(void* p) {
    return static_cast<Record*>(p);
}

// The order of the tests decides: a node standing for a subnet gets 77 even if other nodes are
// folded into it, a node with only folded nodes gets 66, and a plain node gets 70.
int NodeCode(Record* node) {
    if (RecGetOwner(R_SOUSRESEAU_NOEUD, node) != nullptr) return kSubnetCompactionNodeDeleted;
    if (FirstMemberOrNull(R_NOEUD_NOEUD, node) != nullptr) return kCompactionNodeDeleted;
    return kNodeDeleted;
}

void ClearNetNow(Record* net) {
    // Display data is released first, while the net's objects still exist.
    ReleaseNetDisplayData(net);
    // Each pass asks for the first member again, since a deletion changes the chain and may take
    // other records with it.
    while (Record* subnet = FirstMemberOrNull(R_RESEAU_SOUSRESEAU, net))
        RecDeleteSOUSRESEAU(subnet);
    while (Record* common = FirstMemberOrNull(R_RESEAU_OBJAPP, net))
        RecDeleteOBJAPP(common);
}

void ClearNetDeferred(Record* net) {
    // A mask of 17 contains bit 16, so a link is announced with 68; under a mask of 1 the same
    // link is announced with 0.
    const bool ownCodes = (GetEventMask() & kPerObjectCodesBit) != 0;
    auto notify = [ownCodes](Record* object, int code) {
        NotifyObjectDeleted(object, ownCodes ? code : 0);
    };
    // Trunks hang on their origin node; a net's trunks are those of its nodes.
    ForEachMember(R_RESEAU_OBJAPP, net, [&](Record* common) {
        Record* node = GetObjectSpecificRecord(common);
        if (node == nullptr || node->tag != T_NOEUD) return;
        ForEachMember(R_NOEUD_FAISCEAU_ORIG, node, [&](Record* trunk) {
            // The group that owns the trunk is announced, not the trunk record itself.
            if (Record* group = RecGetOwner(R_CLASSE_FAISCEAU, trunk)) notify(group, kTrunkDeleted);
        });
    });
    // A second walk, so that every trunk group is announced before the first node or link.
    ForEachMember(R_RESEAU_OBJAPP, net, [&](Record* common) {
        Record* object = GetObjectSpecificRecord(common);
        if (object == nullptr) return;
        switch (object->tag) {
        case T_NOEUD:
            notify(object, NodeCode(object));
            break;
        case T_ARC:
            notify(object, kLinkDeleted);
            break;
        case T_HABILLAGE:
            notify(object, kDrawingDeleted);
            break;
        default: // the rest goes with what it hangs on
            break;
        }
    });
    ForEachMember(R_RESEAU_SOUSRESEAU, net,
                  [&](Record* subnet) { notify(subnet, kSubnetDeleted); });
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FClearNet(void* netHandle) {
    RunExport(u"FClearNet", [&](CallFrame& f) {
        if (!f.Enter() || !f.CheckRecord(T_RESEAU, netHandle, FERR_NO_SUCH_NETWORK)) return;
        // Unchecked, what is no live net is still never cleared.
        if (!IsRecordOfType(T_RESEAU, netHandle) || IsObjectAbsent(netHandle)) return;
        Record* net = AsRecord(netHandle);
        f.Journal({JournalObject(net)});
        if (GetEventMask() == 0) {
            ClearNetNow(net);
            return;
        }
        ClearNetDeferred(net);
        // Posted after the notifications of the contents, and only under a non-zero mask. The net
        // record itself stays.
        f.PostEvent(net, kNetCleared, {EventObject(net)});
    });
}

extern "C" VESK_API void FDeleteNet(void* netHandle) {
    RunExport(u"FDeleteNet", [&](CallFrame& f) {
        if (!f.Enter() || !f.CheckRecord(T_RESEAU, netHandle, FERR_NO_SUCH_NETWORK)) return;
        // A call refused here or above returns before the journal entry, so it leaves no trace
        // there.
        if (!IsRecordOfType(T_RESEAU, netHandle) || IsObjectAbsent(netHandle)) return;
        Record* net = AsRecord(netHandle);
        f.Journal({JournalObject(net)});
        if (GetEventMask() == 0)
            DeleteNetCascade(net);
        else
            NotifyObjectDeleted(net, kNetDeleted);
    });
}
