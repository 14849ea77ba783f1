// FGetTrunkAttribute and FSetTrunkAttribute: a trunk's settings, kept on its group and its trunk
// record and passed on to the links that run inside it.
#include <cstdarg>
#include <vector>

#include "attributes/entries/attribute_pair.h"
#include "attributes/groups/group_effects.h"
#include "attributes/groups/group_members.h"
#include "graph/context_services.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status_chain.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/query/propagate.h"
#include "graph/typed_value.h"
#include "store/attribute_event.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The action number given to PostAttributeEvent when a trunk attribute has been set.
constexpr int kTrunkAttributeAction = 137;

// Decides whether FSetTrunkAttribute reads a value argument at all, so it must agree with the
// cases of SetTrunk. A code added there but not here would be refused before reaching its case.
bool IsTrunkCode(int code) {
    switch (code) {
    case FLineColor:
    case FLineStyle:
    case FLineWidth:
    case FFillColor:
    case FFillStyle:
    case FHatchIndex:
    case FDetectability:
    case FVisibility:
    case FHighlighting:
    case FPriority:
    case FPatternModel:
    case FArrowMode:
    case FDrawAtOrigin:
    case FDrawAtExtremity:
    case FObjectNumber:
    case FObjectName:
    case FSelectability:
    case FMobility:
        return true;
    default:
        return false;
    }
}

// These six are kept as effect entries of the group, found by code, while the other settings are
// fields or relations of the group or trunk record. SetTrunk and GetTrunk both branch on this
// first.
bool IsTrunkEffectCode(int code) {
    return code == FLineColor || code == FLineStyle || code == FLineWidth || code == FFillColor ||
           code == FFillStyle || code == FHatchIndex;
}

// A group of kind 7 that still has its trunk record; null otherwise.
Record* TrunkRecordOf(const void* group) {
    // The handle comes straight from the caller, so its type and presence are tested before any
    // field is read from it.
    if (!IsRecordOfType(T_CLASSE, group) || IsObjectAbsent(group)) return nullptr;
    Record* g = static_cast<Record*>(const_cast<void*>(group));
    if (RecGetInt(g, A_CLASSE_TYPECL) != T_FAISCEAU) return nullptr;
    return FirstMemberOrNull(R_CLASSE_FAISCEAU, g);
}

// The common entry test of both exports: it enters the call, then reports FERR_NO_SUCH_TRUNK when
// the handle has no trunk record. A null result means the caller must return at once.
Record* CheckedTrunk(CallFrame& f, void* group) {
    if (!f.Enter()) return nullptr;
    Record* trunk = TrunkRecordOf(group);
    // The trunk is tested again after Check, so a null one is refused whatever Check answers.
    if (!f.Check(trunk != nullptr, FERR_NO_SUCH_TRUNK) || trunk == nullptr) return nullptr;
    return trunk;
}

// The links inside the trunk: its members hanging on a parent link (the axis hangs on none).
std::vector<Record*> TrunkLinks(Record* group) {
    std::vector<Record*> out;
    // Links that hang on no parent are left out, so a setting passed on below does not reach the
    // axis.
    for (Record* common : LiveGroupMembers(group))
        if (RecGetOwner(R_OBJAPP_OBJAPP, common) != nullptr) out.push_back(common);
    return out;
}

// 0 when done, else the error that refuses the call.
int SetTrunk(CallFrame& f, Record* group, Record* trunk, int code, const AttrListValue& v) {
    // The number and the name belong to the group alone, so the members are not gathered for them.
    const std::vector<Record*> links =
        code == FObjectNumber || code == FObjectName ? std::vector<Record*>{} : TrunkLinks(group);
    if (IsTrunkEffectCode(code)) {
        // The width is the one effect held as a double. The field not in use is set to zero, so
        // the value passed on does not depend on what the caller's value held there.
        const bool real = code == FLineWidth;
        EffectValue value;
        value.i = real ? 0 : v.i;
        value.d = real ? v.d : 0.0;
        SetGroupEffectOnMembers(group, links, code, real ? kEffectDouble : kEffectInt, value);
        return 0;
    }
    switch (code) {
    case FDetectability:
    case FVisibility:
    case FHighlighting:
        SetGroupBehaviourOnMembers(group, links, code, v.i);
        return 0;
    case FPriority:
        RecSetInt(group, A_CLASSE_PRIOR, v.i);
        // A link with a priority of its own keeps it; -1 means it has none. If the trunk is set to
        // 7, a link at -1 gets 7 and a link at 3 stays at 3.
        for (Record* common : links)
            if (GetOwnAttributeValue(common, FPriority) == -1) PropagatePriority(common, v.i);
        return 0;
    case FPatternModel: {
        // A handle that is no pattern model changes nothing, reported only with checking on.
        if (!IsRecordOfType(T_TYPEMOTIF, v.p) || IsObjectAbsent(v.p))
            return f.Checking() ? FERR_NO_SUCH_PATTERN_MODEL : 0;
        ChangePatternModel(group, links, static_cast<Record*>(const_cast<void*>(v.p)));
        return 0;
    }
    case FArrowMode:
        // The arrow mode is stored on the trunk for later readings and copied to each link, which
        // must be rebuilt in its spaces to show it.
        RecSetInt(trunk, A_FAISCEAU_TYPEFLECHE, v.i);
        for (Record* common : links) {
            Record* link = GetObjectSpecificRecord(common);
            RecSetInt(link, A_ARC_TYPEFLECHE, v.i);
            RebuildLinkInEverySpace(link);
        }
        return 0;
    case FDrawAtOrigin:
    case FDrawAtExtremity:
        // With checking on, the position must lie strictly between 0 and 1: 0.25 passes, 0 and 1
        // are refused. The negated form refuses a NaN too.
        if (f.Checking() && !(v.d > 0.0 && v.d < 1.0)) return FERR_NO_SUCH_ATTRIBUTE;
        RecSetDouble(trunk, code == FDrawAtOrigin ? A_FAISCEAU_AFFORIG : A_FAISCEAU_AFFEXT, v.d);
        return 0;
    case FObjectNumber:
        RecSetInt(group, A_CLASSE_NUM, v.i);
        return 0;
    case FObjectName:
        // A null name is stored as an empty text.
        RecSetString(group, A_CLASSE_NOM, v.s != nullptr ? v.s : u"");
        return 0;
    case FSelectability:
    case FMobility:
        SetGroupStateBitOnMembers(group, links, code, v.i);
        return 0;
    default:
        return FERR_NO_SUCH_ATTRIBUTE;
    }
}

// The reading of the code; false for a code a trunk does not answer.
bool GetTrunk(CallFrame& f, Record* group, Record* trunk, int code, FEventParameter& value) {
    if (IsTrunkEffectCode(code)) {
        Record* entry = FindGroupEffect(group, code);
        // An effect the group never received reads as -1 and is reported through Check. The result
        // is still true, because the code itself is one a trunk answers.
        if (entry == nullptr) {
            value.integer = -1;
            if (code == FLineWidth) value.real = -1.0;
            f.Check(false, FERR_GROUP_ATTRIBUTE_UNDEFINED);
            return true;
        }
        if (code == FLineWidth)
            SetTypedDouble(value, RecGetDouble(entry, A_EFFCLASSE_VALFLOAT));
        else
            SetTypedInt(value, RecGetInt(entry, A_EFFCLASSE_VALINT));
        return true;
    }
    switch (code) {
    case FDetectability:
    case FVisibility:
    case FHighlighting:
    case FPriority:
        SetTypedInt(value, RecGetInt(group, GroupBehaviourField(code)));
        return true;
    case FPatternModel:
        // The pattern model is not a field but the owner of the group in a relation, so the kind
        // and the object are filled in by hand.
        value.kind = 4;
        value.object = RecGetOwner(R_TYPEMOTIF_CLASSE, group);
        return true;
    case FArrowMode:
        SetTypedInt(value, RecGetInt(trunk, A_FAISCEAU_TYPEFLECHE));
        return true;
    case FDrawAtOrigin:
        SetTypedDouble(value, RecGetDouble(trunk, A_FAISCEAU_AFFORIG));
        return true;
    case FDrawAtExtremity:
        SetTypedDouble(value, RecGetDouble(trunk, A_FAISCEAU_AFFEXT));
        return true;
    case FObjectNumber:
        SetTypedInt(value, RecGetInt(group, A_CLASSE_NUM));
        return true;
    case FObjectName:
        SetTypedString(value, RecGetString(group, A_CLASSE_NOM));
        return true;
    case FSelectability:
    case FMobility:
        // Selectability and mobility are set as state bits, so they are read through
        // GroupBehaviourValue and not through a field as the behaviours above are.
        SetTypedInt(value, GroupBehaviourValue(group, code));
        return true;
    default:
        return false;
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

// Returns 1 when the code was answered and 0 when the trunk was refused. The caller's value is
// cleared first, so a refused call leaves no earlier reading in it.
extern "C" VESK_API int FGetTrunkAttribute(void* trunkGroup, int code, FEventParameter* value) {
    // With a null value the reading goes to this local, so the checks and error reports stay the
    // same.
    FEventParameter scratch;
    FEventParameter& out = value != nullptr ? *value : scratch;
    ClearTypedValue(out);
    return RunExport<int>(u"FGetTrunkAttribute", 0, [&](CallFrame& f) -> int {
        Record* trunk = CheckedTrunk(f, trunkGroup);
        if (trunk == nullptr) return 0;
        if (GetTrunk(f, static_cast<Record*>(trunkGroup), trunk, code, out)) return 1;
        // With checking off, an unknown code counts as answered and leaves the cleared value; with
        // checking on it is reported and gives 0.
        if (!f.Checking()) return 1;
        f.Report(FERR_NO_SUCH_ATTRIBUTE);
        return 0;
    });
}

// Reads the value, applies it to the group, the trunk and the links, then journals it, spreads the
// links again and posts the event, in that order.
extern "C" VESK_API void FSetTrunkAttribute(void* trunkGroup, int code, ...) {
    va_list args;
    // The argument list can only be opened in the variadic function itself, so the value is read
    // here and the lambda works on the copy.
    va_start(args, code);
    // A code the trunk does not know takes no value word.
    AttrListValue value{};
    // Fetching an argument that the caller did not pass is undefined behaviour, hence the test of
    // the code before the read.
    if (IsTrunkCode(code)) value = ReadAttributeValue(code, args);
    va_end(args);
    RunExport(u"FSetTrunkAttribute", [&](CallFrame& f) {
        Record* trunk = CheckedTrunk(f, trunkGroup);
        if (trunk == nullptr) return;
        Record* group = static_cast<Record*>(trunkGroup);
        const int error =
            IsTrunkCode(code) ? SetTrunk(f, group, trunk, code, value) : FERR_NO_SUCH_ATTRIBUTE;
        // A refused pattern model or an unknown code has changed nothing, so the call ends without
        // a journal entry, a spread or an event.
        if (error == FERR_NO_SUCH_PATTERN_MODEL || !IsTrunkCode(code)) {
            f.Check(false, error);
            return;
        }
        if (error != 0) f.Check(false, error);
        const AttrList list = OneAttributePair(code, value);
        f.Journal({JournalObject(group)}, &list);
        // The trunk's net is current while its links are spread again.
        Record* previous = GetCurrentNet();
        // A group without a net leaves the current net as it is. The previous one is put back
        // after the spread in either case.
        if (Record* net = GetObjectNetForEvents(group)) SetCurrentNet(net);
        SpreadTrunkLinks(group);
        SetCurrentNet(previous);
        // The event goes out from a mask of 128 upwards; a mask of 127, with each lower bit set,
        // posts nothing.
        if (GetEventMask() >= 128)
            PostAttributeEvent(kTrunkAttributeAction, group, nullptr, 0, list);
    });
}
