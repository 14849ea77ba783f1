// What a space shows, and the spaces that show a net.
#include "display/spaces/spaces.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kNetType = 2005;
constexpr int kSubnetType = 2016;
constexpr int kRasterImageType = 2012;
constexpr int kVectorImageType = 2018;

// Walks the chain newest first putting each value in front, so the list runs oldest first.
template <class Value> ResultCell* Collect(int rel, const Record* owner, Value value) {
    // The walk stops at null or on coming back to the owner, so it handles a chain that closes on
    // its owner. Members for which the function gives null are left out. A chain of C, B, A
    // becomes the list A, B, C, and an empty chain stays null.
    ResultCell* chain = nullptr;
    for (Record* m = RecFirstMember(rel, owner); m != nullptr && m != owner;
         m = RecNextMember(rel, m))
        if (Record* v = value(m)) chain = PrependResult(v, chain);
    return chain;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API FObjectList* FGetObjectsAssociatedWithSpace(void* space, int type) {
    return RunExport<FObjectList*>(
        u"FGetObjectsAssociatedWithSpace", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return nullptr;
            // The accepted types must match the cases of the switch below; a type added only there
            // would be refused here.
            const bool known = type == kNetType || type == kSubnetType ||
                               type == kRasterImageType || type == kVectorImageType;
            if (!f.Check(known, FERR_MODEL_OBJECT_TYPE)) return nullptr;
            // The type is tested again right before the cast, whatever the check above answered.
            if (!IsRecordOfType(T_ESPACE, space)) return nullptr;
            const Record* s = static_cast<Record*>(space);
            switch (type) {
            case kNetType:
                // Nets and subnets are not members of the space themselves: each member is an
                // association record, and the object listed is its owner on the other side.
                return WrapResultList(Collect(
                    R_ESPACE_RESESP, s, [](Record* a) { return RecGetOwner(R_RESEAU_RESESP, a); }));
            case kSubnetType:
                return WrapResultList(Collect(R_ESPACE_SSRESESP, s, [](Record* a) {
                    return RecGetOwner(R_SOUSRESEAU_SSRESESP, a);
                }));
            case kRasterImageType:
                // Images hang directly on the space, so each member is itself the result.
                return WrapResultList(Collect(R_ESPACE_IMAGE, s, [](Record* i) { return i; }));
            case kVectorImageType:
                return WrapResultList(Collect(R_ESPACE_FONDPLAN, s, [](Record* i) { return i; }));
            default:
                return nullptr;
            }
        });
}

extern "C" VESK_API FObjectList* FGetSpacesAssociatedWithNet(void* net) {
    return RunExport<FObjectList*>(
        u"FGetSpacesAssociatedWithNet", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.Check(IsRecordOfType(T_RESEAU, net) &&
                             !IsBeingDeleted(static_cast<Record*>(net)),
                         FERR_NO_SUCH_NETWORK))
                return nullptr;
            if (!IsRecordOfType(T_RESEAU, net)) return nullptr;
            Record* defaultSpace = GetDefaultSpace();
            return WrapResultList(
                Collect(R_RESEAU_RESESP, static_cast<Record*>(net), [&](Record* a) -> Record* {
                    Record* space = RecGetOwner(R_ESPACE_RESESP, a);
                    // The default space holds the masters, so it is not reported as a place where
                    // the net is shown. A net associated with no other space gives an empty chain.
                    return space != defaultSpace ? space : nullptr;
                }));
        });
}
