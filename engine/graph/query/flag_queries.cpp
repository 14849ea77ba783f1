// What hangs on nodes and links by flag model: their flags and poles, a flag's object, the flag
// models assigned to a group.
#include "graph/create/flag_create.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/result_list.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Reported for a model that is not a flag model; the code has no text of its own.
constexpr int kNotAFlagModel = 508;

// The record type is checked first, because the kind may only be read from a CLASSE record.
bool IsFlagModel(const void* p) {
    return IsRecordOfType(T_CLASSE, p) &&
           RecGetInt(static_cast<const Record*>(p), A_CLASSE_TYPECL) == T_DRAPEAU;
}

bool IsNodeOrLink(const void* p) {
    return IsRecordOfType(T_NOEUD, p) || IsRecordOfType(T_ARC, p);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FGetObjectFlag(void* object, void* modelHandle) {
    return RunExport<void*>(u"FGetObjectFlag", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        // The checks run in order and stop at the first that fails, so at most one error is
        // reported: the handle, then its kind, then the model.
        if (!f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT) ||
            !f.Check(IsNodeOrLink(object), FERR_MEMBER_TYPE) ||
            !f.Check(IsFlagModel(modelHandle), kNotAFlagModel))
            return nullptr;
        // Guards the casts below on its own, independently of how the checks above were settled.
        if (!IsNodeOrLink(object) || !IsRecordOfType(T_CLASSE, modelHandle)) return nullptr;
        Record* model = static_cast<Record*>(modelHandle);
        // Flags of the default model are recognised by having no membership at all, so this model
        // needs a test of its own.
        const bool byDefault = model == GetDefaultFlagModel();
        Record* found = nullptr;
        // Newest first: the default model's newest flag, any other model's oldest.
        ForEachMember(
            R_OBJAPP_OBJAPP, GetObjectCommonRecord(static_cast<Record*>(object)),
            [&](Record* child) {
                // With flags met as F3, F2, F1, the default model keeps F3, since later ones
                // return here. For another model each match overwrites the last, which leaves F1.
                if ((byDefault && found != nullptr) ||
                    RecGetInt(child, A_OBJAPP_TYPEAPP) != T_DRAPEAU || IsBeingDeleted(child))
                    return;
                // Only the first membership is looked at; a flag whose model sits further down its
                // chain does not match.
                Record* member = FirstMemberOrNull(R_OBJAPP_ELTCLASSE, child);
                const bool match = byDefault ? member == nullptr
                                             : member != nullptr &&
                                                   RecGetOwner(R_CLASSE_ELTCLASSE, member) == model;
                if (match) found = child;
            });
        return GetObjectSpecificRecord(found);
    });
}

extern "C" VESK_API FObjectList* FGetObjectFlags(void* object) {
    return RunExport<FObjectList*>(u"FGetObjectFlags", nullptr, [&](CallFrame& f) -> FObjectList* {
        if (!f.Enter()) return nullptr;
        if (!f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT) ||
            !f.Check(IsNodeOrLink(object), FERR_MEMBER_TYPE))
            return nullptr;
        if (!IsNodeOrLink(object)) return nullptr;
        ResultCell* out = nullptr;
        ForEachMember(R_OBJAPP_OBJAPP, GetObjectCommonRecord(static_cast<Record*>(object)),
                      [&](Record* child) {
                          // Other objects hang on the same chain, so the kind is tested, and flags
                          // on their way out are skipped.
                          if (RecGetInt(child, A_OBJAPP_TYPEAPP) == T_DRAPEAU &&
                              !IsBeingDeleted(child))
                              out = PrependResult(GetObjectSpecificRecord(child), out);
                      });
        return WrapResultList(out);
    });
}

extern "C" VESK_API void* FGetObjectPole(void* modelHandle, void* object) {
    return RunExport<void*>(u"FGetObjectPole", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        // Both checks are made before Rejected() is asked, so a bad object does not keep the model
        // from being checked.
        f.Check(IsValidObjectHandle(object) == 1, FERR_NO_SUCH_OBJECT);
        f.Check(IsFlagModel(modelHandle), FERR_NO_SUCH_FLAG_MODEL);
        // A valid object that is neither node nor link has no poles here and gives null without an
        // error of its own.
        if (f.Rejected() || !IsNodeOrLink(object)) return nullptr;
        Record* model = static_cast<Record*>(modelHandle);
        Record* carrier = static_cast<Record*>(object);
        Record* found = nullptr;
        ForEachMember(
            carrier->tag == T_ARC ? R_ARC_HAMPE : R_NOEUD_HAMPE, carrier, [&](Record* pole) {
                // The walk cannot be broken off from inside, so once a pole is found the remaining
                // ones are passed over.
                if (found != nullptr) return;
                Record* flagCommon = GetObjectCommonRecord(RecGetOwner(R_DRAPEAU_HAMPE, pole));
                // A pole counts only while both it and the flag it carries are staying; the flag's
                // model is read from the flag's common record.
                if (flagCommon == nullptr || IsBeingDeleted(flagCommon) ||
                    IsBeingDeleted(GetObjectCommonRecord(pole)))
                    return;
                if (GetFlagModel(flagCommon) == model) found = pole;
            });
        return found;
    });
}

extern "C" VESK_API void* FGetFlagObject(void* flag) {
    return RunExport<void*>(u"FGetFlagObject", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        if (!f.Check(IsRecordOfType(T_DRAPEAU, flag), FERR_NO_SUCH_FLAG)) return nullptr;
        if (!IsRecordOfType(T_DRAPEAU, flag)) return nullptr;
        Record* common = GetObjectCommonRecord(static_cast<Record*>(flag));
        // Goes from the flag to its common record, to the common record it hangs on, and from
        // there to the node or link itself.
        Record* parent = common != nullptr ? RecGetOwner(R_OBJAPP_OBJAPP, common) : nullptr;
        // A flag that hangs on nothing, or whose object is being deleted, has no object to report.
        if (parent == nullptr || IsBeingDeleted(parent)) return nullptr;
        return GetObjectSpecificRecord(parent);
    });
}

extern "C" VESK_API FObjectList* FGetGroupFlagModels(void* group) {
    return RunExport<FObjectList*>(
        u"FGetGroupFlagModels", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            if (!f.Check(IsRecordOfType(T_CLASSE, group), FERR_NO_SUCH_GROUP)) return nullptr;
            if (!IsRecordOfType(T_CLASSE, group)) return nullptr;
            ResultCell* out = nullptr;
            // Newest first; prepending lists them oldest first.
            ForEachMember(R_CLASSE_ASSDRAP_1, static_cast<Record*>(group), [&](Record* a) {
                // An assignment record joins the group to a flag model; one without a model adds
                // nothing to the list.
                if (Record* model = RecGetOwner(R_CLASSE_ASSDRAP_2, a))
                    out = PrependResult(model, out);
            });
            return WrapResultList(out);
        });
}
