// FCreateNet and FCreateSubnet.
#include <cstdarg>
#include <vector>

#include "graph/create/node_create.h"
#include "graph/graphic_status_chain.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/event_dispatch.h"
#include "store/record_attribute.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Creates nets and subnets from a variadic attribute list. Both entry points decode the list
// before RunExport, because only the variadic function itself can read its arguments. Inside the
// frame they make the record, post the creation event, write number, name and notes, and post the
// attribute events last. A net is also tied to the default space and takes over procedures from
// it.
constexpr int kNetCreated = 39;
constexpr int kSubnetCreated = 46;
constexpr int kEngineActionBit = 0x8000;

const AttrDecodeRules& NetRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet({FObjectNumber, FObjectName, FNotes});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// The attribute ids are parameters so that one loop serves both record types. Entries apply in
// list order, so a repeated code leaves its last usable value.
void ApplyNetEntries(Record* r, const AttrList& list, int num, int nom, int notes) {
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted) continue;
        if (e.code == FObjectNumber) RecSetInt(r, num, e.values[0].i);
        // A null text names nothing: the record keeps the text it has.
        if (e.code == FObjectName && e.values[0].s != nullptr) RecSetString(r, nom, e.values[0].s);
        if (e.code == FNotes && e.values[0].s != nullptr) RecSetString(r, notes, e.values[0].s);
    }
}

// Procedures of the default space that follow engine actions follow those of every new net.
void InheritEngineActionProcedures(Record* net) {
    Record* space = GetDefaultSpace();
    if (space == nullptr) return;
    // Collected first, so that nothing is registered while the space's chain is being walked.
    std::vector<Record*> procedures;
    ForEachMember(R_ESPACE_TRAITEMENT, space, [&](Record* p) { procedures.push_back(p); });
    for (Record* p : procedures) {
        // Only this bit carries over: a procedure with mask 0x8001 is registered on the net for
        // 0x8000 alone.
        if ((RecGetInt(p, A_TRAITEMENT_MASQUEEVT) & kEngineActionBit) == 0) continue;
        RegisterEventProcedure(
            net, kEngineActionBit, RecGetInt(p, A_TRAITEMENT_PRIORITE),
            reinterpret_cast<FEventProcedure>(RecGetPointer(p, A_TRAITEMENT_FONCTION)),
            RecGetPointer(p, A_TRAITEMENT_PARAM));
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateNet(int code, ...) {
    va_list args;
    va_start(args, code);
    const AttrList list = DecodeAttrList(code, args, NetRules());
    va_end(args);
    return RunExport<void*>(u"FCreateNet", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter() || !IsEngineOpen()) return nullptr;
        f.Journal({}, &list);
        Record* net = RecCreateRESEAU();
        f.PostEvent(net, kNetCreated, {EventObject(net)});
        // Set before the list is applied, so a name in the list replaces it and a null one leaves
        // it.
        RecSetString(net, A_RESEAU_NOM, u"");
        // FCreateNode finds the spaces to draw in through these associations; without a default
        // space none is made here.
        if (Record* space = GetDefaultSpace()) RecCreateRESESP(net, space);
        ApplyNetEntries(net, list, A_RESEAU_NUM, A_RESEAU_NOM, A_RESEAU_LIBELLE);
        InheritEngineActionProcedures(net);
        PostCreationAttributeEvents(net, list);
        return net;
    });
}

extern "C" VESK_API void* FCreateSubnet(void* net, ...) {
    va_list args;
    va_start(args, net);
    const AttrList list = DecodeAttrListArgs(args, NetRules());
    va_end(args);
    return RunExport<void*>(u"FCreateSubnet", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter() || !IsEngineOpen()) return nullptr;
        f.CheckRecord(T_RESEAU, net, FERR_NO_SUCH_NETWORK);
        // The type test keeps the cast below to T_RESEAU records even when no check has rejected
        // the call.
        if (f.Rejected() || !IsRecordOfType(T_RESEAU, net)) return nullptr;
        f.Journal({JournalObject(net)}, &list);
        auto* owner = static_cast<Record*>(net);
        Record* subnet = RecCreateSOUSRESEAU(owner);
        RecSetString(subnet, A_SOUSRESEAU_NOM, u"");
        f.PostEvent(owner, kSubnetCreated, {EventObject(subnet), EventObject(owner)});
        ApplyNetEntries(subnet, list, A_SOUSRESEAU_NUM, A_SOUSRESEAU_NOM, A_SOUSRESEAU_LIBELLE);
        PostCreationAttributeEvents(subnet, list);
        return subnet;
    });
}
