// FGetObjectAttribute and FGetObjectCurrentAttribute: an object's own value of an attribute and
// the value in force, read through one reader.
#include "attributes/entries/attribute_entries.h"
#include "graph/object_record.h"
#include "graph/query/propagate.h"
#include "graph/typed_value.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kPositioningMode = 1087;
constexpr int kPortType = 1141;
constexpr int kPortVector = 1142;
constexpr int kObjectX = 1168;
constexpr int kObjectY = 1169;

const char16_t* TextOrEmpty(const char16_t* s) {
    return s != nullptr ? s : u"";
}

// This setter and the two after it fill the value and return true, so a reader can return the call
// itself as its "found" answer, which ReadObjectAttribute turns into the 1 of the exports.
bool SetIntFound(FEventParameter& value, std::int32_t i) {
    SetTypedInt(value, i);
    return true;
}

bool SetDoubleFound(FEventParameter& value, double d) {
    SetTypedDouble(value, d);
    return true;
}

// A null text is stored as the empty string, so a value reported as found never carries a null
// pointer.
bool SetStringFound(FEventParameter& value, const char16_t* s) {
    SetTypedString(value, TextOrEmpty(s));
    return true;
}

// Values that nothing sets leave kind -1 and the integer at -1.
bool SetIntUnlessNone(FEventParameter& value, std::int32_t i) {
    // Since -1 stands for "nothing set", a stored -1 cannot be told from an absent value. An i of
    // 3 gives kind and integer and returns true; an i of -1 touches only the integer, and the kind
    // stays as ReadObjectAttribute cleared it.
    if (i != -1) return SetIntFound(value, i);
    value.integer = -1;
    return false;
}

// There is no own flag here: a net holds one plain field for each of these codes, so both exports
// return the same value. A code outside the three raises an error, and the value keeps its cleared
// state.
bool ReadNetAttribute(Record* net, int code, FEventParameter& value, CallFrame& f) {
    const bool subnet = net->tag == T_SOUSRESEAU;
    switch (code) {
    case FObjectNumber:
        return SetIntFound(value, RecGetInt(net, subnet ? A_SOUSRESEAU_NUM : A_RESEAU_NUM));
    case FObjectName:
        return SetStringFound(value, RecGetString(net, subnet ? A_SOUSRESEAU_NOM : A_RESEAU_NOM));
    case FNotes:
        return SetStringFound(value,
                              RecGetString(net, subnet ? A_SOUSRESEAU_LIBELLE : A_RESEAU_LIBELLE));
    default:
        f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
        return false;
    }
}

// The own value comes from the element's own entry and may be missing. The value in force is read
// from the common record or its state bits, so that path always returns true.
bool ReadBehaviourAttribute(Record* common, int code, FEventParameter& value, bool own) {
    if (own) return SetIntUnlessNone(value, GetOwnAttributeValue(common, code));
    switch (code) {
    case FDetectability:
        return SetIntFound(value, RecGetInt(common, A_OBJAPP_DETEC));
    case FVisibility:
        return SetIntFound(value, RecGetInt(common, A_OBJAPP_VISIB));
    case FHighlighting:
        return SetIntFound(value, RecGetInt(common, A_OBJAPP_EVID));
    case FPriority:
        return SetIntFound(value, RecGetInt(common, A_OBJAPP_PRIOR));
    case FSelectability:
        return SetIntFound(value, IsSelectable(common));
    case FMobility:
        return SetIntFound(value, IsMovable(common));
    // ReadElementAttribute sends seven codes here and six have a case above, so this one serves
    // FResizing.
    default:
        return SetIntFound(value, IsResizable(common));
    }
}

// The port number of a link end or a relater end; -1 (no port) and other kinds give none.
bool ReadPortNumber(Record* specific, int code, FEventParameter& value) {
    // Everything but FOriginPortNumber counts as the extremity, so the caller must pass only the
    // two port codes.
    const bool origin = code == FOriginPortNumber;
    if (specific->tag == T_ARC)
        return SetIntUnlessNone(value, RecGetInt(specific, origin ? A_ARC_PORIG : A_ARC_PEXT));
    if (specific->tag == T_TRAITUNION)
        return SetIntUnlessNone(
            value, RecGetInt(specific, origin ? A_TRAITUNION_NUMPT1 : A_TRAITUNION_NUMPT2));
    // The integer goes from the cleared 0 to -1, the same result as a link end without a port.
    value.integer = -1;
    return false;
}

// Each kind of value has its own mark for "nothing set": -1, kNoValueDouble or a null name. When
// the mark comes back the value is left cleared, with integer 0, unlike the port and own behaviour
// readers, which leave -1.
bool ReadGraphicAttribute(Record* common, int code, FEventParameter& value, bool own) {
    switch (GetAttributeValueKind(code)) {
    case 1: {
        const std::int32_t i = GetGraphicIntegerAttribute(common, code, own);
        return i != -1 && SetIntFound(value, i);
    }
    // The test against -1 must come before the cut to 16 bits: masked first, -1 would become
    // 0xFFFF and pass for a character.
    case 5: {
        const std::int32_t c = GetGraphicIntegerAttribute(common, code, own);
        if (c == -1) return false;
        SetTypedCharacter(value, static_cast<char16_t>(c & 0xFFFF));
        return true;
    }
    case 2: {
        const double d = GetGraphicDoubleAttribute(common, code, own);
        return d != kNoValueDouble && SetDoubleFound(value, d);
    }
    default: {
        const char16_t* name = GetGraphicSymbolName(common, own);
        return name != nullptr && SetStringFound(value, name);
    }
    }
}

// This is asked last, from the default case of ReadElementAttribute, so a code that falls inside
// one of these ranges but has its own case there never gets this far.
bool IsGraphicCode(int code) {
    if (code == FSymbol || code == FSeparator) return true;
    if (code == FInterlineSpacing || (code >= FFrameVisibility && code <= FYScaling)) return true;
    return code >= FLineColor && code <= FXYScaling;
}

// The own flag matters only for behaviours and graphic codes. Numbers, names, ports, arrows and
// positions have a single stored value, which both exports return. Fields shared by all elements
// are read from the common record, those of one kind from the specific record.
bool ReadElementAttribute(Record* common, int code, FEventParameter& value, bool own,
                          CallFrame& f) {
    Record* specific = GetObjectSpecificRecord(common);
    if (specific == nullptr) return false;
    const int type = specific->tag;
    switch (code) {
    case FDetectability:
    case FVisibility:
    case FHighlighting:
    case FPriority:
    case FSelectability:
    case FMobility:
    case FResizing:
        return ReadBehaviourAttribute(common, code, value, own);
    case FOriginPortNumber:
    case FExtremityPortNumber:
        return ReadPortNumber(specific, code, value);
    case FArrowMode:
        if (type == T_ARC) return SetIntFound(value, RecGetInt(specific, A_ARC_TYPEFLECHE));
        if (type == T_INDIC) return SetIntFound(value, RecGetInt(specific, A_INDIC_TYPEFLECHE));
        if (type == T_TRAITUNION)
            return SetIntFound(value, RecGetInt(specific, A_TRAITUNION_TYPEFLECHE));
        return false;
    // A stored mode of 0 counts as no value: the function returns false and the integer stays 0.
    case kPositioningMode:
        return type == T_NOEUD && RecGetInt(specific, A_NOEUD_ASSERVISSEMENT) != 0 &&
               SetIntFound(value, RecGetInt(specific, A_NOEUD_ASSERVISSEMENT));
    case FPositionOnSegment:
        if (type == T_POINTOBJET)
            return SetDoubleFound(value, RecGetDouble(specific, A_POINTOBJET_POURCENTARC));
        return type == T_INDIC && SetDoubleFound(value, RecGetDouble(specific, A_INDIC_DISTANCE));
    // The position is reported only while the node's positioning mode, the field read just above,
    // is not 0.
    case FPositionOnLink:
        return type == T_NOEUD && RecGetInt(specific, A_NOEUD_ASSERVISSEMENT) != 0 &&
               SetDoubleFound(value, RecGetDouble(specific, A_NOEUD_POSITIONARC));
    case kPortType:
    case kPortVector:
        return type == T_POINTOBJET &&
               SetIntFound(value, RecGetInt(specific, code == kPortType ? A_POINTOBJET_TYPEPOINT
                                                                        : A_POINTOBJET_NUMVECT));
    case kObjectX:
    case kObjectY:
        return SetDoubleFound(value,
                              RecGetDouble(common, code == kObjectX ? A_OBJAPP_X : A_OBJAPP_Y));
    case FObjectNumber:
        return SetIntFound(value, RecGetInt(common, A_OBJAPP_NUM));
    case FObjectName:
        return SetStringFound(value, RecGetString(common, A_OBJAPP_NOM));
    default:
        // The two refusals differ: a known code that the element's kind lacks returns false
        // quietly in the cases above, while a code that is neither listed nor graphic raises an
        // error.
        if (IsGraphicCode(code)) return ReadGraphicAttribute(common, code, value, own);
        f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
        return false;
    }
}

bool IsElementType(int type) {
    switch (type) {
    case T_NOEUD:
    case T_ARC:
    case T_INDIC:
    case T_HAMPE:
    case T_DRAPEAU:
    case T_HABILLAGE:
    case T_POINTOBJET:
    case T_TRAITUNION:
        return true;
    default:
        return false;
    }
}

// Both exports: what the object sets itself (own) or what is in force. The record is cleared
// (kind -1, integer 0) once the handle passed its checks.
int ReadObjectAttribute(void* object, int code, FEventParameter* value, const char16_t* name,
                        bool own) {
    return RunExport<int>(name, 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        f.CheckObject(object);
        // A rejected call or a null value leaves before anything is written, so the caller's
        // record is untouched on this path.
        if (f.Rejected() || value == nullptr) return 0;
        value->kind = kValueNone;
        value->integer = 0;
        // The cast and the read of the tag below need a valid record; any other handle ends here
        // with a cleared value and 0.
        if (IsValidObjectHandle(object) == 0) return 0;
        Record* r = static_cast<Record*>(object);
        // Nets are served before the range test below, which therefore limits the codes of
        // elements only.
        if (r->tag == T_RESEAU || r->tag == T_SOUSRESEAU)
            return ReadNetAttribute(r, code, *value, f) ? 1 : 0;
        if (!IsElementType(r->tag)) return 0;
        Record* common = GetObjectCommonRecord(r);
        if (common == nullptr) return 0;
        if (code < FLineColor || code > FYScaling) {
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
            return 0;
        }
        return ReadElementAttribute(common, code, *value, own, f) ? 1 : 0;
    });
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FGetObjectAttribute(void* object, int code, FEventParameter* value) {
    return ReadObjectAttribute(object, code, value, u"FGetObjectAttribute", true);
}

// The value is cleared before any check, so a refused call still leaves kind none and integer 0.
// FGetObjectAttribute does not do this and leaves the caller's value as it was when the call is
// rejected.
extern "C" VESK_API int FGetObjectCurrentAttribute(void* object, int code, FEventParameter* value) {
    if (value != nullptr) {
        value->kind = kValueNone;
        value->integer = 0;
    }
    return ReadObjectAttribute(object, code, value, u"FGetObjectCurrentAttribute", false);
}
