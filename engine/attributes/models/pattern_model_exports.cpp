// Creating, reading, changing and deleting pattern models, and the attributes of one model's
// pattern on one link.
#include <cstdarg>
#include <vector>

#include "attributes/entries/attribute_entries.h"
#include "attributes/groups/group_members.h"
#include "attributes/models/pattern_models.h"
#include "graph/context_services.h"
#include "graph/delete/clear_context.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "graph/query/object_list.h"
#include "graph/typed_value.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Implements the exported calls that create, read, change, unset and delete pattern models, plus
// one that overrides attributes of a single model's pattern on a single link. The setting calls
// decode a variable argument list against a fixed set of accepted codes, journal it, then sort
// each entry into graphic values, placement or plain model fields. Graphic values are stored on
// the model and copied to the patterns already made from it. Changes that affect geometry are
// gathered in a flag during the loop, so rebuilding happens once, after the whole list is applied.
constexpr int kOriginMode = 2048;
constexpr int kExtremityMode = 2047;
constexpr int kSegmentRelativeMode = 2067;
constexpr int kAbsoluteMode = 2068;
constexpr int kSegmentAbsoluteMode = 2069;
constexpr int kRelativeMode = 2095;
constexpr int kPatternWidthMode = 2096;
// Codes name attributes in argument lists or reads, while the modes above are the values stored in
// A_TYPEMOTIF_MODE. The mode, count, spacing and offset codes let FGetPatternModelAttribute read
// back singly what one placement entry writes together.
constexpr int kOriginCode = 1084;
constexpr int kExtremityCode = 1085;
constexpr int kModeCode = 1087;
constexpr int kMaxCountCode = 1088;
constexpr int kSpacingCode = 1089;
constexpr int kOffsetCode = 1094;
constexpr int kContinuous = 2071;

// Must stay in step with ApplyPlacement and ApplyModelField, which between them handle exactly
// these codes. A code added here without a case there would be accepted and then dropped silently,
// since callers ignore what ApplyModelField returns.
bool IsModelFieldCode(int code) {
    switch (code) {
    case FOrientation:
    case FLinkDrawMode:
    case FColorMode:
    case FObjectNumber:
    case FObjectName:
    case FSegmentRelativeSpacing:
    case FAbsoluteSpacing:
    case FSegmentAbsoluteSpacing:
    case kOriginCode:
    case kExtremityCode:
    case FRelativeSpacing:
    case FPatternWidthSpacing:
        return true;
    default:
        return false;
    }
}

// Tests each code of the attribute range once and sets the bit at its distance from
// kFirstAttrCode, so the first code is bit 0. Reading the set needs the same subtraction.
template <class Accepts> AttrCodeSet CodesWhere(Accepts accepts) {
    AttrCodeSet set;
    for (int code = kFirstAttrCode; code <= kLastAttrCode; ++code)
        if (accepts(code)) set.set(code - kFirstAttrCode);
    return set;
}

bool IsGraphicCode(int code) {
    return IsPatternIntCode(code) || IsPatternDoubleCode(code);
}

// A creation list takes no symbol or text: the kind gave it.
const AttrCodeSet& CreationCodes() {
    // Built on the first call and kept for the life of the program, which lets ModelRules hold its
    // address.
    static const AttrCodeSet set =
        CodesWhere([](int code) { return IsGraphicCode(code) || IsModelFieldCode(code); });
    return set;
}

// For changing an existing model, symbol and text join the creation codes, because no kind
// argument comes with the list.
const AttrCodeSet& ModelCodes() {
    static const AttrCodeSet set = CodesWhere([](int code) {
        return IsGraphicCode(code) || IsModelFieldCode(code) || code == FSymbol || code == FText;
    });
    return set;
}

const AttrCodeSet& PatternLinkCodes() {
    static const AttrCodeSet set = CodesWhere([](int code) {
        // Relies on the codes from FDetectability to FPriority being contiguous. Anything accepted
        // that is not graphic is therefore a behaviour code, and FSetPatternLinkAttribute depends
        // on that in its last branch.
        return IsGraphicCode(code) || (code >= FDetectability && code <= FPriority);
    });
    return set;
}

// Keeps a pointer to the set, not a copy, so `codes` must outlive the returned rules. A temporary
// set would leave the pointer dangling.
AttrDecodeRules ModelRules(AttrContext context, const AttrCodeSet& codes) {
    AttrDecodeRules rules;
    rules.context = context;
    rules.accepted = &codes;
    return rules;
}

// Both ends are excluded: 0.25 passes, 0 and 1 do not. A NaN fails both comparisons and is refused
// too.
bool IsRelativeRatio(double r) {
    return r > 0 && r < 1;
}

// The pattern of the model on the link, or null.
Record* FindLinkPattern(Record* model, Record* link) {
    Record* found = nullptr;
    ForEachMember(R_ARC_MOTIF, link, [&](Record* p) {
        if (found == nullptr && RecGetOwner(R_TYPEMOTIF_MOTIF, p) == model) found = p;
    });
    return found;
}

// The positioning codes; false for any other. `refused` tells a value the code does not take.
bool ApplyPlacement(Record* model, const AttrEntry& e, bool& refused) {
    refused = false;
    switch (e.code) {
    case FSegmentRelativeSpacing:
    case FRelativeSpacing:
        // These two codes carry an integer count first and the ratio second. FRelativeSpacing with
        // 3 and 0.25 stores mode 2095, count 3 and distance 0.25; with 3 and 1.0 it is refused
        // before any write.
        if (!IsRelativeRatio(e.values[1].d)) {
            refused = true;
            return true;
        }
        RecSetInt(model, A_TYPEMOTIF_MODE,
                  e.code == FRelativeSpacing ? kRelativeMode : kSegmentRelativeMode);
        RecSetInt(model, A_TYPEMOTIF_ELTMAX, e.values[0].i);
        RecSetDouble(model, A_TYPEMOTIF_DIST, e.values[1].d);
        return true;
    case FAbsoluteSpacing:
    case FSegmentAbsoluteSpacing:
    case FPatternWidthSpacing:
        // Here both values are doubles, distance then offset. Only the pattern width form refuses
        // a negative distance; the two absolute forms store either sign.
        if (e.code == FPatternWidthSpacing && e.values[0].d < 0) {
            refused = true;
            return true;
        }
        RecSetInt(model, A_TYPEMOTIF_MODE,
                  e.code == FAbsoluteSpacing          ? kAbsoluteMode
                  : e.code == FSegmentAbsoluteSpacing ? kSegmentAbsoluteMode
                                                      : kPatternWidthMode);
        RecSetDouble(model, A_TYPEMOTIF_DIST, e.values[0].d);
        RecSetDouble(model, A_TYPEMOTIF_POS, e.values[1].d);
        return true;
    case kOriginCode:
        // Only the mode changes. Count, distance and offset keep their earlier values and can
        // still be read back.
        RecSetInt(model, A_TYPEMOTIF_MODE, kOriginMode);
        return true;
    case kExtremityCode:
        RecSetInt(model, A_TYPEMOTIF_MODE, kExtremityMode);
        return true;
    default:
        return false;
    }
}

// The number, name and modes that take one value; false for any other code.
bool ApplyModelField(Record* model, const AttrEntry& e) {
    switch (e.code) {
    case FOrientation:
        RecSetInt(model, A_TYPEMOTIF_ORIENT, e.values[0].i);
        return true;
    case FLinkDrawMode:
        RecSetInt(model, A_TYPEMOTIF_INTER, e.values[0].i);
        return true;
    case FColorMode:
        RecSetInt(model, A_TYPEMOTIF_ASSERVI, e.values[0].i);
        return true;
    case FObjectNumber:
        RecSetInt(model, A_TYPEMOTIF_NUM, e.values[0].i);
        return true;
    case FObjectName:
        RecSetString(model, A_TYPEMOTIF_NOM, e.values[0].s != nullptr ? e.values[0].s : u"");
        return true;
    default:
        return false;
    }
}

// Gives every placement and drawing field used by a fresh model a usable value, so an empty
// creation list is enough. The distance of 0.5 lies within the range IsRelativeRatio accepts for
// the default mode.
Record* NewModel() {
    Record* model = RecCreateTYPEMOTIF();
    Record* links = GetDefaultLinkGroup();
    RecSetInt(model, A_TYPEMOTIF_MODE, kSegmentRelativeMode);
    RecSetInt(model, A_TYPEMOTIF_INTER, kContinuous);
    RecSetInt(model, A_TYPEMOTIF_ORIENT, F_ORIENTED);
    RecSetDouble(model, A_TYPEMOTIF_DIST, 0.5);
    RecSetInt(model, A_TYPEMOTIF_ELTMAX, 1);
    // One above the default link group's priority, so a group priority of 3 gives the model 4. The
    // other behaviour values are copied unchanged, at creation time only.
    RecSetInt(model, A_TYPEMOTIF_PRIOR, RecGetInt(links, A_CLASSE_PRIOR) + 1);
    RecSetInt(model, A_TYPEMOTIF_DETEC, RecGetInt(links, A_CLASSE_DETEC));
    RecSetInt(model, A_TYPEMOTIF_VISIB, RecGetInt(links, A_CLASSE_VISIB));
    RecSetInt(model, A_TYPEMOTIF_EVID, RecGetInt(links, A_CLASSE_EVID));
    return model;
}

// The text is stored first because BuildPatternTextSymbol receives only the model and has to find
// the text there. A null text becomes an empty one.
void SetText(Record* model, const char16_t* text) {
    RecSetString(model, A_TYPEMOTIF_TEXTE, text != nullptr ? text : u"");
    BuildPatternTextSymbol(model);
}

// A text model's symbol has no name.
bool IsTextModel(Record* model) {
    Record* symbol = GetPatternModelSymbol(model);
    return symbol != nullptr && RecGetString(symbol, A_FIGURINE_NOM) == nullptr;
}

// Hands `fn` the common record of each pattern, the one graphic effects are set on. A callback
// that needs the pattern itself must go back through GetObjectSpecificRecord.
void ForEachPatternCommon(Record* model, auto fn) {
    ForEachMember(R_TYPEMOTIF_MOTIF, model, [&](Record* p) { fn(GetObjectCommonRecord(p)); });
}

// `kind` selects which member of the value is read and filled, so it must agree with the code:
// kEffectInt for integer codes, otherwise double.
void SetOnPatterns(Record* model, int code, int kind, const AttrListValue& v) {
    EffectValue value;
    if (kind == kEffectInt)
        value.i = v.i;
    else
        value.d = v.d;
    ForEachPatternCommon(model, [&](Record* c) { SetObjectGraphicEffect(c, code, kind, value); });
}

// The behaviour codes of a pattern, passed on as the pattern's own values.
void PropagatePatternBehaviour(Record* common, int code, int value) {
    PropagateBehaviour(common, code, value);
    SetOwnAttributeEntry(common, code, value);
}

} // namespace
} // namespace vesk

using namespace vesk;

// The record is made only after `kind` is checked, so a bad kind returns null with nothing to
// undo. Defaults come first, then the symbol, then the list in order, so a later entry overrides
// an earlier one for the same field.
extern "C" VESK_API void* FCreatePatternModel(int kind, const FChar* value, ...) {
    va_list args;
    va_start(args, value);
    void* result = RunExport<void*>(u"FCreatePatternModel", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        const AttrList list =
            DecodeAttrListArgs(args, ModelRules(AttrContext::Default, CreationCodes()));
        // Journalled before the kind is checked, so a call that ends in an error is recorded as
        // well.
        f.Journal({JournalInt(kind), JournalString(value)}, &list);
        if (kind != FSymbol && kind != FText) {
            f.Report(FERR_NO_SUCH_PATTERN_MODEL);
            return nullptr;
        }
        Record* model = NewModel();
        if (kind == FSymbol)
            SetPatternModelSymbol(model, LoadSymbol(value != nullptr ? value : u""));
        for (const AttrEntry& e : list.entries) {
            // An unaccepted code is passed over without an error here, unlike in the two list
            // setters below, which report it.
            if (!e.accepted) continue;
            bool refused = false;
            if (IsPatternIntCode(e.code)) {
                SetPatternModelEntry(model, e.code, e.values[0].i, 0);
            } else if (IsPatternDoubleCode(e.code)) {
                SetPatternModelEntry(model, e.code, 0, e.values[0].d);
            } else if (ApplyPlacement(model, e, refused)) {
                if (!refused) continue;
                // An unusable ratio or width still makes the model, with the default.
                f.Check(false, FERR_RATIO);
                if (e.code == FPatternWidthSpacing) {
                    // ApplyPlacement wrote nothing, so all fields are set here. A width of -3 with
                    // offset 4 gives distance 0 and offset 4; a negative offset becomes 0 as well.
                    RecSetInt(model, A_TYPEMOTIF_MODE, kPatternWidthMode);
                    RecSetDouble(model, A_TYPEMOTIF_DIST, 0);
                    RecSetDouble(model, A_TYPEMOTIF_POS, e.values[1].d < 0 ? 0 : e.values[1].d);
                } else {
                    RecSetInt(model, A_TYPEMOTIF_MODE,
                              e.code == FRelativeSpacing ? kRelativeMode : kSegmentRelativeMode);
                    // The caller's count is kept and only the ratio is replaced: 3 with 1.5 gives
                    // count 3 and distance 0.5.
                    RecSetInt(model, A_TYPEMOTIF_ELTMAX, e.values[0].i);
                    RecSetDouble(model, A_TYPEMOTIF_DIST, 0.5);
                }
            } else {
                ApplyModelField(model, e);
            }
        }
        // Done after the loop, so the text symbol is built from a model that already holds the
        // list's values.
        if (kind == FText) SetText(model, value);
        return model;
    });
    // Kept outside the lambda so that each early return inside it still reaches va_end.
    va_end(args);
    return result;
}

// Empties the model in either case, then takes one of two ways. With an event mask set, it hands
// the record to NotifyObjectDeleted and does not delete it here; with no mask, it deletes the
// record at once.
extern "C" VESK_API void FDeletePatternModel(void* model) {
    RunExport(u"FDeletePatternModel", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_TYPEMOTIF, model, FERR_NO_SUCH_PATTERN_MODEL);
        // The explicit test stands beside Rejected() so the cast below never rests on the error
        // check alone. A model that is not live ends the call before anything is journalled.
        if (f.Rejected() || !IsLivePatternModel(model)) return;
        f.Journal({JournalObject(model)});
        Record* m = static_cast<Record*>(model);
        ClearPatternModelContents(m);
        if (GetEventMask() != 0) {
            NotifyObjectDeleted(m, 0);
            return;
        }
        Record* symbol = GetPatternModelSymbol(m);
        // Symbol and name must be read while the model still exists, since the symbol is reached
        // through it. Calling IsTextModel after the deletion would use a freed record.
        const bool unnamed = symbol != nullptr && RecGetString(symbol, A_FIGURINE_NOM) == nullptr;
        RecDeleteTYPEMOTIF(m);
        // Only an unnamed symbol, as text models have, is a candidate for deletion, and only if
        // IsSymbolDisposable agrees. A named symbol stays.
        if (unnamed && IsSymbolDisposable(symbol)) RecDeleteFIGURINE(symbol);
    });
}

// Goes through the link's patterns to their models. A pattern with no owning model is skipped, and
// a link without patterns passes a null list to WrapResultList.
extern "C" VESK_API FObjectList* FGetLinkPatternModels(void* link) {
    return RunExport<FObjectList*>(
        u"FGetLinkPatternModels", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            f.CheckRecord(T_ARC, link, FERR_NO_SUCH_LINK);
            if (f.Rejected() || !IsRecordOfType(T_ARC, link)) return nullptr;
            ResultCell* out = nullptr;
            ForEachMember(R_ARC_MOTIF, static_cast<Record*>(link), [&](Record* p) {
                if (Record* model = RecGetOwner(R_TYPEMOTIF_MOTIF, p))
                    out = PrependResult(model, out);
            });
            return WrapResultList(out);
        });
}

// Returns 1 when the code is known, even if the model holds nothing for it, so the caller must
// look at the value to tell. Zero means a rejected call, a null `value` or an unknown code.
extern "C" VESK_API int FGetPatternModelAttribute(void* model, int code, FEventParameter* value) {
    // Cleared before the call frame is entered, so every failing path leaves an empty value and
    // not the caller's old contents.
    if (value != nullptr) ClearTypedValue(*value);
    return RunExport<int>(u"FGetPatternModelAttribute", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        f.CheckRecord(T_TYPEMOTIF, model, FERR_NO_SUCH_PATTERN_MODEL);
        if (f.Rejected() || !IsRecordOfType(T_TYPEMOTIF, model) || value == nullptr) return 0;
        Record* m = static_cast<Record*>(model);
        const bool integer = IsPatternIntCode(code) || code == 1019;
        const bool real = IsPatternDoubleCode(code) || code == 1018;
        // Minus one stands for a graphic attribute without an entry on the model. The call still
        // returns 1 in that case.
        if (integer) value->integer = -1;
        if (real) value->real = -1.0;
        if (integer || real) {
            if (Record* e = FindPatternModelEntry(m, code)) {
                if (integer)
                    SetTypedInt(*value, RecGetInt(e, A_EFFTYPEMOTIF_VALINT));
                else
                    SetTypedDouble(*value, RecGetDouble(e, A_EFFTYPEMOTIF_VALFLOAT));
            }
            return 1;
        }
        Record* symbol = GetPatternModelSymbol(m);
        switch (code) {
        case FSymbol:
            // A text model or the engine's default symbol leaves the value cleared, yet the call
            // succeeds.
            if (symbol != nullptr && !IsTextModel(m) && symbol != GetEngineDefaultSymbol())
                SetTypedString(*value, RecGetString(symbol, A_FIGURINE_NOM));
            return 1;
        case FText:
            if (IsTextModel(m)) {
                const char16_t* text = RecGetString(m, A_TYPEMOTIF_TEXTE);
                SetTypedString(*value, text != nullptr ? text : u"");
            }
            return 1;
        case FOrientation:
            SetTypedInt(*value, RecGetInt(m, A_TYPEMOTIF_ORIENT));
            return 1;
        case FLinkDrawMode:
            SetTypedInt(*value, RecGetInt(m, A_TYPEMOTIF_INTER));
            return 1;
        case FColorMode:
            SetTypedInt(*value, RecGetInt(m, A_TYPEMOTIF_ASSERVI));
            return 1;
        case kModeCode:
            SetTypedInt(*value, RecGetInt(m, A_TYPEMOTIF_MODE));
            return 1;
        case kMaxCountCode:
            SetTypedInt(*value, RecGetInt(m, A_TYPEMOTIF_ELTMAX));
            return 1;
        case FObjectNumber:
            SetTypedInt(*value, RecGetInt(m, A_TYPEMOTIF_NUM));
            return 1;
        case kSpacingCode:
            SetTypedDouble(*value, RecGetDouble(m, A_TYPEMOTIF_DIST));
            return 1;
        case kOffsetCode:
            SetTypedDouble(*value, RecGetDouble(m, A_TYPEMOTIF_POS));
            return 1;
        case FObjectName: {
            const char16_t* name = RecGetString(m, A_TYPEMOTIF_NOM);
            SetTypedString(*value, name != nullptr ? name : u"");
            return 1;
        }
        default:
            // Without checking an unknown code reads as nothing.
            return f.Check(false, FERR_NO_SUCH_ATTRIBUTE) ? 1 : 0;
        }
    });
}

// Stores each value on the model and passes graphic ones to its patterns at once, while colour
// mode, draw mode and geometry are settled after the loop by comparing with the state at entry.
extern "C" VESK_API void FSetPatternModelAttribute(void* model, ...) {
    va_list args;
    va_start(args, model);
    RunExport(u"FSetPatternModelAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_TYPEMOTIF, model, FERR_NO_SUCH_PATTERN_MODEL);
        if (f.Rejected() || !IsLivePatternModel(model)) return;
        const AttrList list =
            DecodeAttrListArgs(args, ModelRules(AttrContext::PatternModel, ModelCodes()));
        f.Journal({JournalObject(model)}, &list);
        Record* m = static_cast<Record*>(model);
        // Both are taken before the loop so the end state can be compared with them. Setting the
        // colour mode to 1 and back to 0 in one list then counts as no change.
        const int slaved = RecGetInt(m, A_TYPEMOTIF_ASSERVI);
        const int drawMode = RecGetInt(m, A_TYPEMOTIF_INTER);
        bool rebuild = false;
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) {
                f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
                continue;
            }
            bool refused = false;
            if (IsPatternIntCode(e.code)) {
                SetPatternModelEntry(m, e.code, e.values[0].i, 0);
                // While the colour mode is 1, a slave colour is stored on the model but not pushed
                // to the patterns, which would otherwise lose the colours they have in that mode.
                if (!IsSlaveColourCode(e.code) || slaved != 1)
                    SetOnPatterns(m, e.code, kEffectInt, e.values[0]);
            } else if (IsPatternDoubleCode(e.code)) {
                SetPatternModelEntry(m, e.code, 0, e.values[0].d);
                SetOnPatterns(m, e.code, kEffectDouble, e.values[0]);
                // Scaling is the one double code here that asks for a rebuild; the others are only
                // set as effects.
                rebuild = rebuild || e.code == FXYScaling;
            } else if (e.code == FSymbol) {
                SetPatternModelSymbol(m,
                                      LoadSymbol(e.values[0].s != nullptr ? e.values[0].s : u""));
                rebuild = true;
            } else if (e.code == FText) {
                SetText(m, e.values[0].s);
                rebuild = true;
            } else if (e.code == FColorMode) {
                RecSetInt(m, A_TYPEMOTIF_ASSERVI, e.values[0].i);
            } else if (ApplyPlacement(m, e, refused)) {
                // A refused ratio is reported and the old placement stays, with no fallback as at
                // creation. The remaining entries are still applied.
                f.Check(!refused, FERR_RATIO);
                rebuild = rebuild || !refused;
            } else {
                ApplyModelField(m, e);
                rebuild = rebuild || e.code == FOrientation;
            }
        }
        if (RecGetInt(m, A_TYPEMOTIF_ASSERVI) != slaved) {
            // Going from 0 to 1 takes the first branch, where each pattern gets its colours from
            // the link that carries it. Going from 1 to 0 takes the other, which gives the
            // patterns the model's colours.
            if (slaved != 1) {
                ForEachPatternCommon(m, [&](Record* c) {
                    Record* link = RecGetOwner(R_ARC_MOTIF, GetObjectSpecificRecord(c));
                    Record* linkCommon = GetObjectCommonRecord(link);
                    InitDefaultColors(linkCommon, c, LinkLineColorEntry(linkCommon));
                });
            } else {
                GiveModelColoursToPatterns(m);
            }
        }
        const bool drawModeChanged = RecGetInt(m, A_TYPEMOTIF_INTER) != drawMode;
        // A full rebuild is told whether the draw mode changed, so the lighter link shape rebuild
        // is needed only when nothing else asked for one.
        if (rebuild)
            RebuildModelPatterns(m, drawModeChanged);
        else if (drawModeChanged)
            RebuildModelLinkShapes(m);
    });
    va_end(args);
}

// Puts one attribute back to its default. Orientation, draw mode and colour mode return early
// unless they hold the non-default value, which avoids a needless rebuild. Symbol, text and
// placement codes have no case here and are reported as unknown.
extern "C" VESK_API void FUnsetPatternModelAttribute(void* model, int code) {
    RunExport(u"FUnsetPatternModelAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_TYPEMOTIF, model, FERR_NO_SUCH_PATTERN_MODEL);
        if (f.Rejected() || !IsLivePatternModel(model)) return;
        f.Journal({JournalObject(model), JournalInt(code)});
        Record* m = static_cast<Record*>(model);
        const bool graphic = (code >= FLineColor && code <= FXYScaling) || code == FSeparator ||
                             code == FInterlineSpacing || (code >= 1186 && code <= 1194);
        if (graphic) {
            Record* entry = FindPatternModelEntry(m, code);
            // With no entry on the model there is nothing to undo, so the patterns are left alone
            // and no error is raised.
            if (entry == nullptr) return;
            RecDeleteEFFTYPEMOTIF(entry);
            ForEachPatternCommon(m, [&](Record* c) { RemoveFirstDirectEntry(c, code); });
            return;
        }
        switch (code) {
        case FOrientation:
            if (RecGetInt(m, A_TYPEMOTIF_ORIENT) != F_NOT_ORIENTED) return;
            RecSetInt(m, A_TYPEMOTIF_ORIENT, F_ORIENTED);
            RebuildModelLinkShapes(m);
            return;
        case FLinkDrawMode:
            if (RecGetInt(m, A_TYPEMOTIF_INTER) != F_DISCONTINUOUS) return;
            RecSetInt(m, A_TYPEMOTIF_INTER, kContinuous);
            RebuildModelLinkShapes(m);
            return;
        case FColorMode:
            if (RecGetInt(m, A_TYPEMOTIF_ASSERVI) != 1) return;
            // Must be written before the colours are handed out, so that the model is no longer in
            // slave mode when its patterns are recoloured.
            RecSetInt(m, A_TYPEMOTIF_ASSERVI, 0);
            GiveModelColoursToPatterns(m);
            return;
        case FObjectNumber:
            RecSetInt(m, A_TYPEMOTIF_NUM, 0);
            return;
        case FObjectName:
            RecSetString(m, A_TYPEMOTIF_NOM, u"");
            return;
        default:
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
            return;
        }
    });
}

// Changes one pattern without touching its model: effects go to the pattern's own common record.
// Symbol, text and placement belong to the model, so their codes are not accepted here.
extern "C" VESK_API void FSetPatternLinkAttribute(void* model, void* link, ...) {
    va_list args;
    va_start(args, link);
    RunExport(u"FSetPatternLinkAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_TYPEMOTIF, model, FERR_NO_SUCH_PATTERN_MODEL);
        f.CheckRecord(T_ARC, link, FERR_NO_SUCH_LINK);
        if (f.Rejected() || !IsLivePatternModel(model) || !IsRecordOfType(T_ARC, link) ||
            IsObjectAbsent(link))
            return;
        AttrDecodeRules rules;
        rules.accepted = &PatternLinkCodes();
        const AttrList list = DecodeAttrListArgs(args, rules);
        f.Journal({JournalObject(model), JournalObject(link)}, &list);
        Record* m = static_cast<Record*>(model);
        Record* l = static_cast<Record*>(link);
        Record* pattern = FindLinkPattern(m, l);
        // Check can let the call go on even when its condition is false, so the pointer is tested
        // again before use.
        if (!f.Check(pattern != nullptr, FERR_PATTERN_MODEL_NOT_ASSIGNED) || pattern == nullptr)
            return;
        Record* common = GetObjectCommonRecord(pattern);
        const bool slaved = RecGetInt(m, A_TYPEMOTIF_ASSERVI) == 1;
        bool rebuild = false;
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) {
                f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
                continue;
            }
            EffectValue value;
            if (IsPatternIntCode(e.code)) {
                // In slave mode the pattern's colours are not set individually, so the code is
                // skipped without an error.
                if (IsSlaveColourCode(e.code) && slaved) continue;
                value.i = e.values[0].i;
                SetObjectGraphicEffect(common, e.code, kEffectInt, value);
            } else if (IsPatternDoubleCode(e.code)) {
                value.d = e.values[0].d;
                SetObjectGraphicEffect(common, e.code, kEffectDouble, value);
                rebuild = rebuild || e.code == FXYScaling;
            } else {
                PropagatePatternBehaviour(common, e.code, e.values[0].i);
            }
        }
        // Marks this pattern as changed on its own. It is set once the list has been gone through,
        // whatever the entries were.
        RecSetInt(pattern, A_MOTIF_MODIF, 1);
        if (rebuild) {
            Record* linkCommon = GetObjectCommonRecord(l);
            // The graphics are collected first and rebuilt afterwards, so no rebuild runs while
            // the member list is being walked. Obsolete ones are left out.
            std::vector<Record*> graphics;
            ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
                if (GetGraphicStatus(g) != kGraphicObsolete) graphics.push_back(g);
            });
            for (Record* g : graphics)
                RebuildPatternGraphic(pattern, RecGetOwner(R_ESPACE_OBJGRAPH, g));
            std::vector<Record*> linkGraphics;
            ForEachMember(R_OBJAPP_OBJGRAPH, linkCommon, [&](Record* g) {
                // Only a displayed graphic is moved to modified, so other states are not
                // overwritten.
                if (GetGraphicStatus(g) == kGraphicDisplayed)
                    RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
                if (GetGraphicStatus(g) != kGraphicObsolete) linkGraphics.push_back(g);
            });
            // Only a discontinuous link has its own shape rebuilt when the pattern's scale
            // changes; in other draw modes marking its graphics is enough.
            if (RecGetInt(m, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS)
                for (Record* g : linkGraphics)
                    RebuildLinkShape(g);
        }
        if (GetEventMask() >= 128) {
            // Model and link come first, then a code and value pair for each accepted entry, so
            // two accepted entries make six parameters. Each value is typed by its code, since
            // reading the wrong member would give a meaningless number.
            std::vector<FEventParameter> params{EventObject(model), EventObject(link)};
            for (const AttrEntry& e : list.entries) {
                if (!e.accepted) continue;
                params.push_back(EventInt(e.code));
                params.push_back(IsPatternDoubleCode(e.code) ? EventDouble(e.values[0].d)
                                                             : EventInt(e.values[0].i));
            }
            PostEngineEvent(RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(l)), 134, params);
        }
    });
    va_end(args);
}
