// Relaters: lines that show two objects (nodes, links, flags, drawings) belong together,
// optionally from numbered pole ports of each.
#include "graph/create/relater_create.h"

#include <cstdarg>
#include <vector>

#include "display/render/link_graphics.h"
#include "graph/create/node_create.h"
#include "graph/delete/delete_cascades.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "graph/query/port_position.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Creates relaters, moves their ends to other ports, deletes them and reports what they join. Each
// exported call runs inside a CallFrame that checks the arguments and journals the call before a
// record is changed. A new relater is built in layers: common record, relater record, defaults,
// group effects, then the caller's list, so that later layers override earlier ones. Symbols come
// last because they are drawn from what the record holds by then. A port field of -1 means that no
// port number is in force for that end.
constexpr int kRelaterCreated = 44;
constexpr int kRelaterEndChanged = 1031;
constexpr int kRelaterDeleted = 73;

const AttrDecodeRules& RelaterRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor, FLineStyle, FFillColor, FFillStyle, FHatchIndex, FLineWidth, FDetectability,
         FVisibility, FHighlighting, FPriority, FOriginPortNumber, FExtremityPortNumber, FArrowMode,
         FObjectNumber, FObjectName, FSelectability, FMobility});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

const AttrDecodeRules& PortNumberRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet({FPortNumber});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// Tests only the kind of record, so an object under deletion still passes; IsLiveRelatable adds
// that test.
bool IsRelatable(const void* p) {
    return IsRecordOfType(T_NOEUD, p) || IsRecordOfType(T_ARC, p) || IsRecordOfType(T_DRAPEAU, p) ||
           IsRecordOfType(T_HABILLAGE, p);
}

bool IsLiveRelatable(const void* p) {
    // The kind is tested first, so a null or foreign pointer never reaches GetObjectCommonRecord.
    return IsRelatable(p) && !IsBeingDeleted(GetObjectCommonRecord(static_cast<const Record*>(p)));
}

// A port number a relater end may use: 0 (the object itself) or a pole port of the object.
bool IsRelaterPort(Record* object, int number) {
    Record* common = GetObjectCommonRecord(object);
    // Tried from left to right: 0 passes without a lookup, and for another number one successful
    // lookup is enough.
    return number == 0 || IsValidPointNumber(common, kPolePortKind, number) != 0 ||
           FindObjectPort(common, kPolePortKind, number) != nullptr;
}

// Looks for a child of type T_POINTOBJET under the common record, whatever its port kind or
// number.
bool HasPort(Record* object) {
    bool found = false;
    ForEachMember(R_OBJAPP_OBJAPP, GetObjectCommonRecord(object), [&](Record* c) {
        if (RecGetInt(c, A_OBJAPP_TYPEAPP) == T_POINTOBJET) found = true;
    });
    return found;
}

// The spaces are gathered first and the graphics rebuilt afterwards, so the walk over the
// relater's graphics is over before RebuildRelaterGraphic works on them. Obsolete graphics do not
// count.
void RebuildInEverySpace(Record* relater) {
    std::vector<Record*> spaces;
    ForEachMember(R_OBJAPP_OBJGRAPH, GetObjectCommonRecord(relater), [&](Record* g) {
        if (GetGraphicStatus(g) != kGraphicObsolete)
            spaces.push_back(RecGetOwner(R_ESPACE_OBJGRAPH, g));
    });
    for (Record* space : spaces)
        RebuildRelaterGraphic(relater, space);
}

// Null stands both for an end with no owner and for an end that is being deleted.
Record* EndObject(Record* relater, bool first) {
    Record* o = RecGetOwner(first ? R_NOEUD_TRAITUNION_1 : R_NOEUD_TRAITUNION_2, relater);
    return o != nullptr && !IsBeingDeleted(GetObjectCommonRecord(o)) ? o : nullptr;
}

} // namespace

// Makes the common record only; the callers add the specific record and call CreateObjectGraphics
// themselves.
Record* CreateLinkageCommon(Record* net, int type, Record* group, int stateBits) {
    Record* common = RecCreateOBJAPP(net);
    RecSetInt(common, A_OBJAPP_TYPEAPP, type);
    CopyGroupSettings(common, group);
    // The AND can clear bits but never set them. If the mask holds selectable and movable and
    // stateBits is kStateSelectable, only selectable is left; a bit the mask lacks stays off even
    // when stateBits names it.
    RecSetInt(common, A_OBJAPP_MASQUEETAT, RecGetInt(common, A_OBJAPP_MASQUEETAT) & stateBits);
    return common;
}

// True means the entry is used up and the caller moves on. FMobility is not handled here, since
// only relaters accept it; FCreateRelater deals with it after a false result.
bool ApplyLinkageEntry(Record* common, Record* specific, int arrowAttr, const AttrEntry& e) {
    if (ApplyLineObjectEntry(common, specific, arrowAttr, e)) return true;
    switch (e.code) {
    case FObjectNumber:
        RecSetInt(common, A_OBJAPP_NUM, e.values[0].i);
        return true;
    case FObjectName:
        // A null name is stored as an empty string.
        RecSetString(common, A_OBJAPP_NOM, e.values[0].s != nullptr ? e.values[0].s : u"");
        return true;
    case FSelectability:
        ApplyStateBitEntry(common, e.code, e.values[0].i);
        return true;
    default:
        return false;
    }
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateRelater(void* o1, void* o2, ...) {
    va_list args;
    va_start(args, o2);
    // The variable arguments can only be read in the variadic function itself, so they are decoded
    // here and the lambda works on the finished list.
    const AttrList list = DecodeAttrListArgs(args, RelaterRules());
    va_end(args);
    return RunExport<void*>(u"FCreateRelater", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        f.CheckCurrentNet();
        f.Check(IsLiveRelatable(o1), FERR_NO_OBJECT_1);
        f.Check(IsLiveRelatable(o2), FERR_NO_OBJECT_2);
        f.Check(o1 != o2, FERR_SAME_OBJECTS);
        // Read once after all the tests, so a call with two bad objects has both of them tested.
        if (f.Rejected()) return nullptr;
        Record* net = GetCurrentNet();
        // Unchecked, nothing is made between objects that cannot carry a relater.
        if (!IsRecordOfType(T_RESEAU, net) || !IsRelatable(o1) || !IsRelatable(o2) || o1 == o2)
            return nullptr;
        f.Journal({JournalObject(o1), JournalObject(o2)}, &list);
        Record* first = static_cast<Record*>(o1);
        Record* second = static_cast<Record*>(o2);

        Record* common = CreateLinkageCommon(net, T_TRAITUNION, GetDefaultRelaterGroup(),
                                             kStateSelectable | kStateMovable);
        Record* relater = RecCreateTRAITUNION(common, first, second);
        f.PostEvent(net, kRelaterCreated,
                    {EventObject(relater), EventObject(first), EventObject(second)});
        // Defaults and group effects are applied before the list is read, so the caller's entries
        // win over them.
        RecSetInt(relater, A_TRAITUNION_TYPEFLECHE, DefaultInt(FRelaterArrowMode));
        CreateObjectGraphics(common, nullptr);
        ApplyGroupEffects(GetDefaultRelaterGroup(), common);

        // -1 marks an end for which the list gave no usable port number.
        int ports[2] = {-1, -1};
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted || ApplyLinkageEntry(common, relater, A_TRAITUNION_TYPEFLECHE, e))
                continue;
            switch (e.code) {
            case FOriginPortNumber:
            case FExtremityPortNumber: {
                const bool origin = e.code == FOriginPortNumber;
                int number = e.values[0].i;
                // A refused number becomes -1 and still replaces what an earlier entry gave for
                // the same end: origin port 3 followed by a refused 99 leaves -1, not 3.
                if (!f.Check(IsRelaterPort(origin ? first : second, number),
                             origin ? FERR_NO_PORT_ON_OBJECT_1 : FERR_NO_PORT_ON_OBJECT_2))
                    number = -1;
                ports[origin ? 0 : 1] = number;
                // The event goes out only while no error is recorded.
                if (FErrorCode == 0)
                    f.PostEvent(net, kRelaterEndChanged,
                                {EventMarker(), EventObject(relater),
                                 EventInt(origin ? F_ORIGIN : F_EXTREMITY), EventInt(FPortNumber),
                                 EventInt(number)});
                break;
            }
            case FMobility:
                ApplyStateBitEntry(common, e.code, e.values[0].i);
                break;
            default:
                break;
            }
        }
        // A link end without a port number needs a port to start from.
        if (first->tag == T_ARC && ports[0] == -1)
            f.Check(HasPort(first), FERR_NO_PORT_ON_OBJECT_1);
        // Neither result is read, so the relater is still completed, with -1 in its port field.
        if (second->tag == T_ARC && ports[1] == -1)
            f.Check(HasPort(second), FERR_NO_PORT_ON_OBJECT_2);
        // BuildRelaterSymbol is not handed the ports, so they must be in the record before it
        // runs.
        RecSetInt(relater, A_TRAITUNION_NUMPT1, ports[0]);
        RecSetInt(relater, A_TRAITUNION_NUMPT2, ports[1]);
        ForEachMember(R_OBJAPP_OBJGRAPH, common,
                      [&](Record* g) { BuildRelaterSymbol(relater, first, second, g); });
        PostCreationAttributeEvents(relater, list);
        return relater;
    });
}

extern "C" VESK_API void FChangeRelaterEndpoint(void* relaterHandle, int end, ...) {
    va_list args;
    va_start(args, end);
    const AttrList list = DecodeAttrListArgs(args, PortNumberRules());
    va_end(args);
    RunExport(u"FChangeRelaterEndpoint", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* relater = static_cast<Record*>(relaterHandle);
        const bool knownEnd = f.Check(end == F_ORIGIN || end == F_EXTREMITY, FERR_ENDPOINT_TYPE);
        const bool isRelater = f.CheckRecord(T_TRAITUNION, relater, FERR_NO_SUCH_RELATER);
        // The tests are repeated without the frame because, with checking off, a failed check need
        // not end the call, and the code below relies on a real relater and a known end.
        if (!IsRecordOfType(T_TRAITUNION, relater) || (end != F_ORIGIN && end != F_EXTREMITY))
            return;
        const bool first = end == F_ORIGIN;
        Record* object = RecGetOwner(first ? R_NOEUD_TRAITUNION_1 : R_NOEUD_TRAITUNION_2, relater);
        // All entries are tested before one is written, so a rejected call leaves the relater as
        // it was. -1 skips the port test, as it takes the port number away.
        for (const AttrEntry& e : list.entries) {
            const int n = e.accepted ? e.values[0].i : 0;
            if (e.accepted && n != -1 && knownEnd && isRelater)
                f.Check(object != nullptr && IsRelaterPort(object, n),
                        first ? FERR_NO_PORT_ON_OBJECT_1 : FERR_NO_PORT_ON_OBJECT_2);
        }
        if (f.Rejected()) return;
        f.Journal({JournalObject(relater), JournalInt(end)}, &list);
        // Each accepted entry overwrites the same field: ports 2 and then 5 leave 5, with one
        // rebuild and one event carrying 5.
        const AttrEntry* last = nullptr;
        for (const AttrEntry& e : list.entries)
            if (e.accepted) {
                RecSetInt(relater, first ? A_TRAITUNION_NUMPT1 : A_TRAITUNION_NUMPT2,
                          e.values[0].i);
                last = &e;
            }
        // A list with no accepted entry changes nothing, so there is neither a rebuild nor an
        // event, though the call has been journaled.
        if (last == nullptr) return;
        RebuildInEverySpace(relater);
        f.PostEvent(RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(relater)),
                    kRelaterEndChanged,
                    {EventMarker(), EventObject(relater), EventInt(end), EventInt(FPortNumber),
                     EventInt(last->values[0].i)});
    });
}

extern "C" VESK_API void FDeleteRelater(void* relater) {
    RunExport(u"FDeleteRelater", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_TRAITUNION, relater, FERR_NO_SUCH_RELATER)) return;
        // Tested again on its own, so the casts below hold even when CheckRecord lets the handle
        // through with checking off.
        if (!IsRecordOfType(T_TRAITUNION, relater)) return;
        f.Journal({JournalObject(relater)});
        // Exactly one of the two paths runs: NotifyObjectDeleted when an event mask is set, the
        // plain cascade otherwise.
        if (GetEventMask() != 0)
            NotifyObjectDeleted(static_cast<Record*>(relater), kRelaterDeleted);
        else
            DeleteRelaterCascade(static_cast<Record*>(relater));
    });
}

extern "C" VESK_API void FGetObjectsConnectedToRelater(void* relater, void** o1, void** o2) {
    RunExport(u"FGetObjectsConnectedToRelater", [&](CallFrame& f) {
        if (!f.Enter()) return;
        const bool ok = IsRecordOfType(T_TRAITUNION, relater);
        if (!f.Check(ok, FERR_NO_SUCH_RELATER) || !ok) return;
        Record* r = static_cast<Record*>(relater);
        // Either output pointer may be null when the caller does not want that end. If the relater
        // is refused, both outputs keep their old contents.
        if (o1 != nullptr) *o1 = EndObject(r, true);
        if (o2 != nullptr) *o2 = EndObject(r, false);
    });
}
