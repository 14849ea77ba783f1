// Rerouters: an arc at a node between two of its links, showing that what arrives on one link
// goes on along the other.
#include <cstdarg>

#include "display/render/link_graphics.h"
#include "graph/create/node_create.h"
#include "graph/create/relater_create.h"
#include "graph/delete/delete_cascades.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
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

// Creates rerouters between two links at a node, deletes them and reports what they join. Creation
// checks that both links end at the node, then takes the common record and the shared attribute
// entries from the relater code. Position and arrow mode start from defaults, the list may
// override them, and the symbols are built afterwards from the stored values. The queries give
// null for an object that is being deleted.
constexpr int kRerouterCreated = 45;
constexpr int kRerouterDeleted = 74;
constexpr int kRerouterArrowMode = 1068;

// FMobility is not accepted, in step with creation, which keeps no state bit but kStateSelectable.
const AttrDecodeRules& RerouterRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor, FLineStyle, FFillColor, FFillStyle, FHatchIndex, FLineWidth, FDetectability,
         FVisibility, FHighlighting, FPriority, FArrowMode, FPositionOnSegment, FRerouterPosition,
         FObjectNumber, FObjectName, FSelectability});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// Either end will do, so the direction of the link does not matter.
bool Touches(const Record* link, const Record* node) {
    return RecGetOwner(R_NOEUD_ARC_ORIG, link) == node ||
           RecGetOwner(R_NOEUD_ARC_EXT, link) == node;
}

// Null goes in and comes out unchanged, so an owner lookup can be passed straight in.
Record* LiveOrNull(Record* r) {
    return r != nullptr && !IsBeingDeleted(GetObjectCommonRecord(r)) ? r : nullptr;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateRerouter(void* l1, void* l2, void* nodeHandle, ...) {
    va_list args;
    va_start(args, nodeHandle);
    const AttrList list = DecodeAttrListArgs(args, RerouterRules());
    va_end(args);
    return RunExport<void*>(u"FCreateRerouter", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        f.CheckCurrentNet();
        // The results are kept because Touches reads the owners of a link, which makes sense only
        // for a link and a node that passed their own tests.
        const bool node = f.CheckRecord(T_NOEUD, nodeHandle, FERR_NO_SUCH_NODE);
        const bool first = f.CheckRecord(T_ARC, l1, FERR_NO_SUCH_LINK);
        const bool second = f.CheckRecord(T_ARC, l2, FERR_NO_SUCH_LINK);
        f.Check(l1 != l2, FERR_SAME_LINK);
        Record* n = static_cast<Record*>(nodeHandle);
        Record* a = static_cast<Record*>(l1);
        Record* b = static_cast<Record*>(l2);
        if (node && first) f.Check(Touches(a, n), FERR_NODE_NOT_COMMON);
        if (node && second) f.Check(Touches(b, n), FERR_NODE_NOT_COMMON);
        // Read after all the tests, so one call can have several arguments found wrong.
        if (f.Rejected()) return nullptr;
        Record* net = GetCurrentNet();
        // Unchecked, nothing is made on records of the wrong kinds.
        if (!IsRecordOfType(T_RESEAU, net) || !IsRecordOfType(T_NOEUD, n) ||
            !IsRecordOfType(T_ARC, a) || !IsRecordOfType(T_ARC, b))
            return nullptr;
        f.Journal({JournalObject(a), JournalObject(b), JournalObject(n)}, &list);

        Record* common =
            CreateLinkageCommon(net, T_INDIC, GetDefaultRerouterGroup(), kStateSelectable);
        // The node comes first here, whereas the journal and the event name the two links first;
        // keep the orders apart when editing.
        Record* rerouter = RecCreateINDIC(common, n, a, b);
        f.PostEvent(net, kRerouterCreated,
                    {EventObject(rerouter), EventObject(a), EventObject(b), EventObject(n)});
        // Set before the list is read, so the default position stays when no entry gives a valid
        // one.
        RecSetDouble(rerouter, A_INDIC_DISTANCE, DefaultDouble(FRerouterPosition));
        RecSetInt(rerouter, A_INDIC_TYPEFLECHE, DefaultInt(kRerouterArrowMode));
        CreateObjectGraphics(common, nullptr);
        ApplyGroupEffects(GetDefaultRerouterGroup(), common);
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted || ApplyLinkageEntry(common, rerouter, A_INDIC_TYPEFLECHE, e)) continue;
            // Both codes write the same field, so the last valid value wins. With 0.25 followed by
            // 1.5, the second fails d <= 1 and 0.25 stays; 0 is refused, while 1 is accepted.
            if (e.code == FPositionOnSegment || e.code == FRerouterPosition) {
                const double d = e.values[0].d;
                // A bad position is reported and ignored.
                if (f.Check(d > 0 && d <= 1, FERR_RATIO) && d > 0 && d <= 1)
                    RecSetDouble(rerouter, A_INDIC_DISTANCE, d);
            }
        }
        // Built after the loop, because the position and arrow mode reach the symbol only through
        // the record.
        ForEachMember(R_OBJAPP_OBJGRAPH, common,
                      [&](Record* g) { BuildRerouterSymbol(rerouter, a, b, n, g); });
        PostCreationAttributeEvents(rerouter, list);
        return rerouter;
    });
}

extern "C" VESK_API void FDeleteRerouter(void* rerouter) {
    RunExport(u"FDeleteRerouter", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_INDIC, rerouter, FERR_NO_SUCH_REROUTER)) return;
        // Keeps the casts below valid when checking is off and CheckRecord lets another kind of
        // record through.
        if (!IsRecordOfType(T_INDIC, rerouter)) return;
        f.Journal({JournalObject(rerouter)});
        // The event mask picks one path or the other, never both.
        if (GetEventMask() != 0)
            NotifyObjectDeleted(static_cast<Record*>(rerouter), kRerouterDeleted);
        else
            DeleteRerouterCascade(static_cast<Record*>(rerouter));
    });
}

extern "C" VESK_API void FGetObjectsConnectedToRerouter(void* rerouter, void** node, void** l1,
                                                        void** l2) {
    RunExport(u"FGetObjectsConnectedToRerouter", [&](CallFrame& f) {
        if (!f.Enter()) return;
        const bool ok = IsRecordOfType(T_INDIC, rerouter);
        // A refused handle leaves all three outputs untouched.
        if (!f.Check(ok, FERR_NO_SUCH_REROUTER) || !ok) return;
        Record* r = static_cast<Record*>(rerouter);
        // Each output is optional, and one object under deletion gives null without affecting the
        // other two.
        if (node != nullptr) *node = LiveOrNull(RecGetOwner(R_NOEUD_INDIC, r));
        if (l1 != nullptr) *l1 = LiveOrNull(RecGetOwner(R_ARC_INDIC_1, r));
        if (l2 != nullptr) *l2 = LiveOrNull(RecGetOwner(R_ARC_INDIC_2, r));
    });
}
