// Flag models: group records of flags that give their member flags a look, an offset from
// their parent and a behaviour.
#include <cmath>
#include <cstdarg>
#include <vector>

#include "attributes/groups/group_effects.h"
#include "attributes/models/pattern_models.h"
#include "graph/context_services.h"
#include "graph/create/flag_create.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "graph/query/object_list.h"
#include "graph/query/object_sets.h"
#include "graph/query/propagate.h"
#include "graph/typed_value.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Read codes for the offset in polar form. FGetFlagModelAttribute works them out from the stored x
// and y parts, as the model keeps no length or angle of its own.
constexpr int kShiftLength = 1094;
constexpr int kShiftAngle = 1095;
constexpr int kReplaceMode = 2075;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// The model's graphic codes: a pattern model's, with symmetry, rotation, scaling and the frame.
bool IsFlagIntCode(int code) {
    // A code must not be in both this set and that of IsFlagDoubleCode: AddEffect asks for double
    // first and FGetFlagModelAttribute for integer first, so a shared code would be stored in one
    // field and read from the other.
    return IsPatternIntCode(code) || code == FSymmetry || code == FFrameVisibility ||
           code == FFrameFillColor || code == FFrameLineColor || code == FFrameFillStyle ||
           code == FFrameLineStyle || code == FFrameHatchIndex;
}

bool IsFlagDoubleCode(int code) {
    return IsPatternDoubleCode(code) || code == FRotation || code == FFrameLineWidth ||
           code == FXScaling || code == FYScaling;
}

// SetModelBit and ModelBit take any code other than the first two for resizing, so callers test
// with this first.
bool IsBehaviourBitCode(int code) {
    return code == FSelectability || code == FMobility || code == FResizing;
}

// Codes a list may give a flag model.
bool IsSettableFlagCode(int code) {
    // The range test expects detectability, visibility, highlighting and priority to be the only
    // codes from FDetectability to FPriority. FSetFlagModelAttribute uses the same range, and
    // PassBehaviour would treat a further code in it as highlighting.
    return IsFlagIntCode(code) || IsFlagDoubleCode(code) || code == FSymbol ||
           (code >= FDetectability && code <= FPriority) || code == FPolarShift ||
           code == FXYShift || code == FPositionOnSegment || code == FObjectNumber ||
           code == FObjectName || IsBehaviourBitCode(code);
}

const AttrCodeSet& FlagModelCodes() {
    static const AttrCodeSet set = [] {
        AttrCodeSet s;
        // Codes are stored as offsets from kFirstAttrCode, and one outside the first and last
        // attribute codes never enters the set, even if IsSettableFlagCode accepts it.
        for (int code = kFirstAttrCode; code <= kLastAttrCode; ++code)
            if (IsSettableFlagCode(code)) s.set(code - kFirstAttrCode);
        return s;
    }();
    return set;
}

AttrDecodeRules FlagModelRules() {
    AttrDecodeRules rules;
    rules.accepted = &FlagModelCodes();
    // Decoding ends at the first code not in the set, and the entry left there has accepted false.
    // Both the create and the set export look for that mark.
    rules.unknown = AttrUnknownCode::EndList;
    return rules;
}

bool IsLiveGroup(const void* p) {
    return IsRecordOfType(T_CLASSE, p) && !IsObjectAbsent(p);
}

// A flag model is a group record whose type is that of flags, so the group functions for members,
// effects and symbols work on it.
bool IsFlagModelRecord(const void* p) {
    return IsLiveGroup(p) && RecGetInt(static_cast<const Record*>(p), A_CLASSE_TYPECL) == T_DRAPEAU;
}

// The common records of the model's flags; for the default model, the flags of no other model.
std::vector<Record*> FlagMembers(Record* model) {
    std::vector<Record*> out;
    ResultCell* members = GetGroupMembers(model);
    const bool byDefault = model == GetDefaultFlagModel();
    for (ResultCell* c = members; c != nullptr; c = c->next) {
        Record* common = static_cast<Record*>(c->value);
        // The default model's member list can also hold flags that have another model; they are
        // left out so that a change to the default does not reach them.
        if (byDefault && GetFlagModel(common) != model) continue;
        out.push_back(common);
    }
    // The pointers have been copied to the vector by now, so the list can go while the callers
    // keep using the common records.
    FreeResultList(members);
    return out;
}

// Serves the model and its members alike, as PassBit calls it with a member's common record.
void SetModelBit(Record* model, int code, int value) {
    if (code == FSelectability)
        SetSelectable(model, value);
    else if (code == FMobility)
        SetMovable(model, value);
    else
        SetResizable(model, value);
}

int ModelBit(Record* model, int code) {
    if (code == FSelectability) return IsSelectable(model);
    if (code == FMobility) return IsMovable(model);
    return IsResizable(model);
}

// The display state passed on to members that set it neither themselves nor through a filter.
void PassBehaviour(const std::vector<Record*>& members, int code, int value) {
    // An own value of -1 means the member has not set the attribute itself. For priority only that
    // own value is looked at; for the three other codes a value given by an effect also keeps the
    // model's value out.
    for (Record* c : members) {
        if (code == FPriority) {
            if (GetOwnAttributeValue(c, code) == -1) PropagatePriority(c, value);
            continue;
        }
        if (GetOwnAttributeValue(c, code) != -1 || GetEffectAttributeValue(c, code) != -1) continue;
        if (code == FDetectability)
            PropagateDetectability(c, value);
        else if (code == FVisibility)
            PropagateVisibility(c, value);
        else
            PropagateHighlighting(c, value);
    }
}

void PassBit(Record* model, const std::vector<Record*>& members, int code) {
    // The value is read back from the model, so the model's bit must be set before this is called.
    const int value = ModelBit(model, code);
    for (Record* c : members)
        if (GetOwnAttributeValue(c, code) == -1) SetModelBit(c, code, value);
}

// Members on nodes (and drawings when asked) go to their parent's position plus the model's
// offset; the others are placed again on their links.
void PlaceMembers(Record* model, const std::vector<Record*>& members, bool drawings) {
    const double dx = RecGetDouble(model, A_CLASSE_DELTAX);
    const double dy = RecGetDouble(model, A_CLASSE_DELTAY);
    for (Record* c : members) {
        Record* parent = RecGetOwner(R_OBJAPP_OBJAPP, c);
        // A flag without a parent gets kind 0 and takes the last branch, a move by nothing.
        const int kind = parent != nullptr ? RecGetInt(parent, A_OBJAPP_TYPEAPP) : 0;
        // The move is a difference, not a position. With the parent at (100, 50), an offset of
        // (10, -5) and the flag at (104, 50), it is (6, -5) and the flag ends at (110, 45).
        // Running it again gives (0, 0).
        if (kind == T_NOEUD || (drawings && kind == T_HABILLAGE))
            MoveFlagGraphic(c, RecGetDouble(parent, A_OBJAPP_X) + dx - RecGetDouble(c, A_OBJAPP_X),
                            RecGetDouble(parent, A_OBJAPP_Y) + dy - RecGetDouble(c, A_OBJAPP_Y),
                            kReplaceMode);
        else
            MoveFlagGraphic(c, 0, 0, kReplaceMode);
    }
}

void PlaceLinkMembers(const std::vector<Record*>& members) {
    for (Record* c : members) {
        Record* parent = RecGetOwner(R_OBJAPP_OBJAPP, c);
        // The position on a segment matters for flags on links alone, so those on other parents
        // are not moved.
        if (parent != nullptr && RecGetInt(parent, A_OBJAPP_TYPEAPP) == T_ARC)
            MoveFlagGraphic(c, 0, 0, kReplaceMode);
    }
}

void GiveSymbolToMembers(const std::vector<Record*>& members, Record* symbol) {
    for (Record* c : members)
        for (Record* g : CollectMembers(R_OBJAPP_OBJGRAPH, c))
            if (GetGraphicStatus(g) != kGraphicObsolete) SetFlagGraphicSymbol(g, symbol);
}

// Both codes end as x and y parts, the only form stored. A polar shift of length 10 and angle 270
// degrees becomes about (0, -10), which reads back as length 10 and angle -90, so the given angle
// is not always the one returned.
void SetShift(Record* model, const AttrEntry& e) {
    double dx = e.values[0].d;
    double dy = e.values[1].d;
    if (e.code == FPolarShift) {
        const double a = e.values[1].d * kRadiansPerDegree;
        dx = e.values[0].d * std::cos(a);
        dy = e.values[0].d * std::sin(a);
    }
    RecSetDouble(model, A_CLASSE_DELTAX, dx);
    RecSetDouble(model, A_CLASSE_DELTAY, dy);
}

// The fields and bits a creation list sets without touching members.
void SetField(Record* model, const AttrEntry& e) {
    switch (e.code) {
    case FDetectability:
        RecSetInt(model, A_CLASSE_DETEC, e.values[0].i);
        break;
    case FVisibility:
        RecSetInt(model, A_CLASSE_VISIB, e.values[0].i);
        break;
    case FHighlighting:
        RecSetInt(model, A_CLASSE_EVID, e.values[0].i);
        break;
    case FPriority:
        RecSetInt(model, A_CLASSE_PRIOR, e.values[0].i);
        break;
    case FPolarShift:
    case FXYShift:
        SetShift(model, e);
        break;
    case FPositionOnSegment:
        RecSetDouble(model, A_CLASSE_POURCENTARC, e.values[0].d);
        break;
    case FObjectNumber:
        RecSetInt(model, A_CLASSE_NUM, e.values[0].i);
        break;
    case FObjectName:
        RecSetString(model, A_CLASSE_NOM, e.values[0].s != nullptr ? e.values[0].s : u"");
        break;
    default:
        // A code that is none of the cases and no behaviour bit is ignored without a report; the
        // callers deal with graphic codes and the symbol before coming here.
        if (IsBehaviourBitCode(e.code)) SetModelBit(model, e.code, e.values[0].i);
        break;
    }
}

// The kind, 2 for a double and 1 for an integer, goes with the member of the value that is filled.
// FGetFlagModelAttribute later picks the field to read by the same split of codes.
Record* AddEffect(Record* model, const AttrEntry& e) {
    const bool real = IsFlagDoubleCode(e.code);
    EffectValue value;
    if (real)
        value.d = e.values[0].d;
    else
        value.i = e.values[0].i;
    return AddGroupEffect(model, nullptr, nullptr, e.code, real ? 2 : 1, value);
}

// The model's first entry of the code, whatever its names.
Record* FirstEffectOf(Record* model, int code) {
    Record* found = nullptr;
    ForEachMember(R_CLASSE_EFFCLASSE, model, [&](Record* e) {
        // The walk has no early exit; the null test keeps the first match when several entries
        // have the code.
        if (found == nullptr && RecGetInt(e, A_EFFCLASSE_TYPEEFF) == code) found = e;
    });
    return found;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateFlagModel(int code, ...) {
    va_list args;
    va_start(args, code);
    void* result = RunExport<void*>(u"FCreateFlagModel", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        const AttrList list = DecodeAttrList(code, args, FlagModelRules());
        f.Journal({}, &list);
        Record* base = GetDefaultFlagModel();
        // The default model supplies the starting values, so without one no record is created.
        if (base == nullptr) return nullptr;
        Record* model = RecCreateCLASSE();
        RecSetString(model, A_CLASSE_NOM, u"");
        RecSetInt(model, A_CLASSE_TYPECL, T_DRAPEAU);
        for (int a : {A_CLASSE_DETEC, A_CLASSE_EVID, A_CLASSE_VISIB})
            RecSetInt(model, a, RecGetInt(base, a));
        for (int a : {A_CLASSE_DELTAX, A_CLASSE_DELTAY, A_CLASSE_POURCENTARC})
            RecSetDouble(model, a, RecGetDouble(base, a));
        // One above the default, so a default of 3 gives 4. FUnsetFlagModelAttribute works out the
        // same value when the priority is unset.
        RecSetInt(model, A_CLASSE_PRIOR, RecGetInt(base, A_CLASSE_PRIOR) + 1);
        for (int c : {FSelectability, FMobility, FResizing})
            SetModelBit(model, c, ModelBit(base, c));
        // Only the first symbol of the list counts; later ones are not even loaded. When none was
        // given, the default model's symbol is taken after the loop.
        bool symbolGiven = false;
        for (const AttrEntry& e : list.entries) {
            // A refused code ends the list without an error, and the model is still returned with
            // the pairs before it applied.
            if (!e.accepted) break;
            if (IsFlagIntCode(e.code) || IsFlagDoubleCode(e.code)) {
                AddEffect(model, e);
            } else if (e.code == FSymbol) {
                if (!symbolGiven)
                    SetGroupSymbol(model,
                                   LoadSymbol(e.values[0].s != nullptr ? e.values[0].s : u""));
                symbolGiven = true;
            } else {
                // Setting the model's own field is enough here, as a model just created has no
                // flags to pass the value to.
                SetField(model, e);
            }
        }
        if (!symbolGiven) SetGroupSymbol(model, GetGroupSymbol(base));
        return model;
    });
    va_end(args);
    return result;
}

extern "C" VESK_API void FDeleteFlagModel(void* model) {
    RunExport(u"FDeleteFlagModel", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.Check(IsFlagModelRecord(model), FERR_NO_SUCH_FLAG_MODEL);
        // This check passes for a handle that is no flag model, so a wrong handle raises only the
        // first error and its predefined field is never read.
        f.Check(!IsFlagModelRecord(model) ||
                    RecGetInt(static_cast<Record*>(model), A_CLASSE_PREDEF) != 1,
                FERR_DEFAULT_GROUP);
        if (f.Rejected() || !IsFlagModelRecord(model)) return;
        Record* m = static_cast<Record*>(model);
        // The default model stays even with checking off, when the check above does not stop the
        // call. Other models take their missing values from it.
        if (RecGetInt(m, A_CLASSE_PREDEF) == 1) return;
        // Journaled first, since the model may be gone after either branch below.
        f.Journal({JournalObject(model)});
        // With a non-zero event mask the deletion is handed to the notification and
        // DeleteFlagModel is not called from here.
        if (GetEventMask() != 0)
            NotifyObjectDeleted(m, 0);
        else
            DeleteFlagModel(m);
    });
}

extern "C" VESK_API void* FGetFlagModel(void* flag) {
    return RunExport<void*>(u"FGetFlagModel", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        f.CheckRecord(T_DRAPEAU, flag, FERR_NO_SUCH_OBJECT);
        if (f.Rejected() || !IsRecordOfType(T_DRAPEAU, flag)) return nullptr;
        // The model is looked up from the flag's common record, not from the graphic that was
        // passed in.
        return GetFlagModel(GetObjectCommonRecord(static_cast<Record*>(flag)));
    });
}

extern "C" VESK_API int FGetFlagModelAttribute(void* model, int code, FEventParameter* value) {
    if (value != nullptr) ClearTypedValue(*value);
    return RunExport<int>(u"FGetFlagModelAttribute", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.Check(IsFlagModelRecord(model), FERR_NO_SUCH_FLAG_MODEL)) return 0;
        if (!IsFlagModelRecord(model) || value == nullptr) return 0;
        Record* m = static_cast<Record*>(model);
        // The two shift codes that take a pair of numbers are not readable, as one value cannot
        // hold both parts. The parts are read one at a time as length, angle, x or y.
        const bool readable = code == kShiftLength || code == kShiftAngle || code == FXShift ||
                              code == FYShift ||
                              (IsSettableFlagCode(code) && code != FPolarShift && code != FXYShift);
        if (!readable) return f.Check(false, FERR_NO_SUCH_ATTRIBUTE) ? 1 : 0;
        const double dx = RecGetDouble(m, A_CLASSE_DELTAX);
        const double dy = RecGetDouble(m, A_CLASSE_DELTAY);
        if (IsFlagIntCode(code) || IsFlagDoubleCode(code)) {
            // A graphic code the model has no entry for returns 1 with the value still cleared, so
            // the caller tells unset from set by the value and not by the result.
            if (Record* e = FindGroupEffect(m, code)) {
                if (IsFlagIntCode(code))
                    SetTypedInt(*value, RecGetInt(e, A_EFFCLASSE_VALINT));
                else
                    SetTypedDouble(*value, RecGetDouble(e, A_EFFCLASSE_VALFLOAT));
            }
            return 1;
        }
        switch (code) {
        case FSymbol: {
            Record* symbol = GetGroupSymbol(m);
            // Having no symbol and having the engine's default one look the same to the caller:
            // the value stays cleared and the result is 1.
            if (symbol != nullptr && symbol != GetEngineDefaultSymbol()) {
                const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
                SetTypedString(*value, name != nullptr ? name : u"");
            }
            break;
        }
        case FDetectability:
            SetTypedInt(*value, RecGetInt(m, A_CLASSE_DETEC));
            break;
        case FVisibility:
            SetTypedInt(*value, RecGetInt(m, A_CLASSE_VISIB));
            break;
        case FHighlighting:
            SetTypedInt(*value, RecGetInt(m, A_CLASSE_EVID));
            break;
        case FPriority:
            SetTypedInt(*value, RecGetInt(m, A_CLASSE_PRIOR));
            break;
        case FObjectNumber:
            SetTypedInt(*value, RecGetInt(m, A_CLASSE_NUM));
            break;
        case FPositionOnSegment:
            SetTypedDouble(*value, RecGetDouble(m, A_CLASSE_POURCENTARC));
            break;
        case kShiftLength:
            // An offset of (3, 4) gives length 5 here and an angle of about 53.13 degrees in the
            // next case.
            SetTypedDouble(*value, std::sqrt(dx * dx + dy * dy));
            break;
        case kShiftAngle:
            // The angle lies between -180 and 180 degrees, and an offset of (0, 0) reads as 0.
            SetTypedDouble(*value, std::atan2(dy, dx) * kDegreesPerRadian);
            break;
        case FXShift:
            SetTypedDouble(*value, dx);
            break;
        case FYShift:
            SetTypedDouble(*value, dy);
            break;
        case FObjectName: {
            const char16_t* name = RecGetString(m, A_CLASSE_NOM);
            SetTypedString(*value, name != nullptr ? name : u"");
            break;
        }
        // Only the three behaviour bits are meant to get here, since the other readable codes have
        // returned or have a case above. A new settable code needs its own case, or it would be
        // read as the resizing bit.
        default:
            SetTypedInt(*value, ModelBit(m, code));
            break;
        }
        return 1;
    });
}

extern "C" VESK_API void FSetFlagModelAttribute(void* model, ...) {
    va_list args;
    va_start(args, model);
    RunExport(u"FSetFlagModelAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.Check(IsFlagModelRecord(model), FERR_NO_SUCH_FLAG_MODEL);
        if (f.Rejected() || !IsFlagModelRecord(model)) return;
        // The arguments are read only once the model is known to be valid; the va_end after
        // RunExport covers the returns before this point too.
        const AttrList list = DecodeAttrListArgs(args, FlagModelRules());
        f.Journal({JournalObject(model)}, &list);
        Record* m = static_cast<Record*>(model);
        // The members are taken once, so all pairs of the list act on the same flags.
        const std::vector<Record*> members = FlagMembers(m);
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) {
                // Reported with checking off too: the rest of the list cannot be read.
                f.Report(FERR_NO_SUCH_ATTRIBUTE);
                // The pairs before the refused code stay applied to the model and its members.
                return;
            }
            if (IsFlagIntCode(e.code) || IsFlagDoubleCode(e.code)) {
                // The entry is added to the model first, and that same entry is then applied to
                // each member.
                Record* effect = AddEffect(m, e);
                for (Record* c : members)
                    ApplyGroupEffectToObject(c, effect);
            } else if (e.code == FSymbol) {
                Record* symbol = LoadSymbol(e.values[0].s != nullptr ? e.values[0].s : u"");
                SetGroupSymbol(m, symbol);
                GiveSymbolToMembers(members, symbol);
            } else {
                // The model must be changed before its members: PlaceMembers reads the offset and
                // PassBit the bit from the model. The object number and name match none of the
                // branches below and so stay on the model.
                SetField(m, e);
                if (e.code >= FDetectability && e.code <= FPriority)
                    PassBehaviour(members, e.code, e.values[0].i);
                else if (e.code == FPolarShift || e.code == FXYShift)
                    PlaceMembers(m, members, false);
                else if (e.code == FPositionOnSegment)
                    PlaceLinkMembers(members);
                else if (IsBehaviourBitCode(e.code))
                    PassBit(m, members, e.code);
            }
        }
    });
    va_end(args);
}

extern "C" VESK_API void FUnsetFlagModelAttribute(void* model, int code) {
    RunExport(u"FUnsetFlagModelAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.Check(IsFlagModelRecord(model), FERR_NO_SUCH_GROUP);
        if (f.Rejected() || !IsFlagModelRecord(model)) return;
        Record* m = static_cast<Record*>(model);
        Record* base = GetDefaultFlagModel();
        // The separator and line spacing codes are accepted here whether or not the two graphic
        // tests know them.
        const bool graphic = IsFlagIntCode(code) || IsFlagDoubleCode(code) || code == FSeparator ||
                             code == FInterlineSpacing;
        const bool known =
            graphic || (IsSettableFlagCode(code) && code != FObjectNumber && code != FObjectName) ||
            code == FObjectNumber || code == FObjectName;
        if (!known) {
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
            // An unknown code leaves before the journal call at the end, so it is not journaled.
            return;
        }
        const std::vector<Record*> members = FlagMembers(m);
        if (graphic) {
            // Only the first entry of the code goes in one call, and nothing happens when the
            // model has none.
            if (Record* effect = FirstEffectOf(m, code)) DeleteGroupEffect(effect);
        } else if (code == FSymbol) {
            Record* symbol = GetGroupSymbol(base);
            // When the model already has the default's symbol, neither it nor its flags are
            // touched.
            if (GetGroupSymbol(m) != symbol) {
                SetGroupSymbol(m, symbol);
                GiveSymbolToMembers(members, symbol);
            }
        } else if (code == FDetectability || code == FVisibility) {
            // Unsetting gives the fixed value 1, not the value of the default model, which may
            // differ. Highlighting goes to 0 in the same way.
            RecSetInt(m, code == FDetectability ? A_CLASSE_DETEC : A_CLASSE_VISIB, 1);
            PassBehaviour(members, code, 1);
        } else if (code == FHighlighting) {
            RecSetInt(m, A_CLASSE_EVID, 0);
            PassBehaviour(members, code, 0);
        } else if (code == FPriority) {
            const int priority = RecGetInt(base, A_CLASSE_PRIOR) + 1;
            RecSetInt(m, A_CLASSE_PRIOR, priority);
            PassBehaviour(members, code, priority);
        } else if (code == FPolarShift || code == FXYShift) {
            RecSetDouble(m, A_CLASSE_DELTAX, RecGetDouble(base, A_CLASSE_DELTAX));
            RecSetDouble(m, A_CLASSE_DELTAY, RecGetDouble(base, A_CLASSE_DELTAY));
            // The offset is copied from the default model first, because PlaceMembers reads it
            // from this model. Passing true also brings flags on drawings to their parent's
            // position plus the offset.
            PlaceMembers(m, members, true);
        } else if (code == FPositionOnSegment) {
            RecSetDouble(m, A_CLASSE_POURCENTARC, RecGetDouble(base, A_CLASSE_POURCENTARC));
            PlaceLinkMembers(members);
        } else if (code == FObjectNumber) {
            RecSetInt(m, A_CLASSE_NUM, 0);
        } else if (code == FObjectName) {
            RecSetString(m, A_CLASSE_NOM, u"");
        } else if (IsBehaviourBitCode(code)) {
            // The bit goes back to 1 whatever the default model holds, and PassBit then gives it
            // to the members that have no value of their own.
            SetModelBit(m, code, 1);
            PassBit(m, members, code);
        }
        // The journal entry is written after the change here, while the set export writes it
        // before.
        f.Journal({JournalObject(model), JournalInt(code)});
    });
}

extern "C" VESK_API FObjectList* FGetFlagModelPoles(void* model, void* group) {
    return RunExport<FObjectList*>(
        u"FGetFlagModelPoles", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            f.Check(IsFlagModelRecord(model), FERR_NO_SUCH_FLAG_MODEL);
            if (f.Check(IsLiveGroup(group), FERR_NO_SUCH_GROUP)) {
                const int kind = IsLiveGroup(group)
                                     ? RecGetInt(static_cast<Record*>(group), A_CLASSE_TYPECL)
                                     : 0;
                // Passes for a group that is not live, so that case raises only the error above.
                // With checking off a group of another kind is not refused and its members are
                // walked as well.
                f.Check(!IsLiveGroup(group) || kind == T_NOEUD || kind == T_ARC,
                        FERR_NOT_NODE_OR_LINK_GROUP);
            }
            if (f.Rejected() || !IsFlagModelRecord(model) || !IsLiveGroup(group)) return nullptr;
            ResultCell* members = GetGroupMembers(static_cast<Record*>(group));
            ResultCell* out = nullptr;
            for (ResultCell* c = members; c != nullptr; c = c->next) {
                Record* common = static_cast<Record*>(c->value);
                if (IsBeingDeleted(common)) continue;
                // Flags are children of the element that carries them, so the search goes from
                // each member of the group down to its flags, leaving out what is being deleted.
                ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* child) {
                    if (RecGetInt(child, A_OBJAPP_TYPEAPP) != T_DRAPEAU || IsBeingDeleted(child))
                        return;
                    Record* pole = GetFlagPole(child);
                    if (pole == nullptr || IsBeingDeleted(GetObjectCommonRecord(pole))) return;
                    // Each match goes to the front, so the poles come out in the reverse of the
                    // order they were met. The prepend is made for each matching flag, not for
                    // each pole.
                    if (GetFlagModel(child) == model) out = PrependResult(pole, out);
                });
            }
            // Only the member list is released; the list of poles is handed on to the caller, and
            // is null when no flag matched.
            FreeResultList(members);
            return WrapResultList(out);
        });
}
