// Stand-in for FSetObjectAttribute until the attribute subsystem's own lands: names, numbers,
// display states and the object's own graphic entries, applied as a creation list applies them.
#include <cstdarg>

#include "graph/create/node_create.h"
#include "graph/links/nodes_on_links.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/vesk.h"

using namespace vesk;

// Takes one value after the code, whose type depends on the code: a char16_t string, a double or a
// 32-bit integer. The value is read first, then the object's kind decides where it goes: name and
// number, symbol and arrow mode have their own paths, and the rest becomes a one-value list entry.
extern "C" VESK_API void FSetObjectAttribute(void* object, int code, ...) {
    va_list args;
    va_start(args, code);
    bool real = false;
    double d = 0;
    std::int32_t i = 0;
    const char16_t* s = nullptr;
    switch (code) {
    case FObjectName:
    case FSymbol:
        s = va_arg(args, const char16_t*);
        break;
    // These codes must be passed as a double: reading a variadic argument with the wrong type is
    // undefined, so a new real code has to be added here as well.
    case FLineWidth:
    case FMarkerSize:
    case FTextSize:
    case FTextAngle:
    case FCharExpansion:
    case FCharSpacing:
    case FRotation:
    case FXYScaling:
    case FInterlineSpacing:
    case FFrameLineWidth:
    case FXScaling:
    case FYScaling:
        d = va_arg(args, double);
        real = true;
        break;
    default:
        i = va_arg(args, std::int32_t);
        break;
    }
    va_end(args);
    RunExport(u"FSetObjectAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckObject(object);
        if (f.Rejected() || !IsValidObjectHandle(object) || IsObjectAbsent(object)) return;
        auto* record = static_cast<Record*>(object);
        Record* common = GetObjectCommonRecord(record);
        // An object without a common record is handled only if it is a T_RESEAU, which keeps its
        // name and number in its own fields; other codes do nothing on it.
        if (common == nullptr) {
            if (record->tag != T_RESEAU) return;
            if (code == FObjectName) RecSetString(record, A_RESEAU_NOM, s);
            if (code == FObjectNumber) RecSetInt(record, A_RESEAU_NUM, i);
            return;
        }
        const int kind = RecGetInt(common, A_OBJAPP_TYPEAPP);
        if (code == FObjectName || code == FObjectNumber) {
            // Nodes and links go through their own setters; the remaining kinds have the field
            // written directly.
            if (kind == T_NOEUD) {
                if (code == FObjectName)
                    SetNodeName(common, s);
                else
                    SetNodeNumber(common, i);
            } else if (kind == T_ARC) {
                if (code == FObjectName)
                    SetLinkName(common, s);
                else
                    SetLinkNumber(common, i);
            } else if (code == FObjectName) {
                RecSetString(common, A_OBJAPP_NOM, s);
            } else {
                RecSetInt(common, A_OBJAPP_NUM, i);
            }
            return;
        }
        if (code == FSymbol) {
            if (kind == T_NOEUD) GiveNodeSymbol(common, s);
            return;
        }
        // Arrow mode on a link is dealt with before the code filter below; on another kind of
        // object it falls through to that filter.
        if (code == FArrowMode && kind == T_ARC) {
            AttrEntry arrow{};
            arrow.code = code;
            arrow.accepted = true;
            arrow.count = 1;
            arrow.values[0].type = AttrValueType::Int;
            arrow.values[0].i = i;
            ApplyLineObjectEntry(common, GetObjectSpecificRecord(common), A_ARC_TYPEFLECHE, arrow);
            return;
        }
        // The range test must come first: a code below kFirstAttrCode would give a negative index,
        // which becomes a huge one as size_t. The node creation codes serve as the filter for all
        // kinds reaching this point.
        if (code < kFirstAttrCode || code > kLastAttrCode ||
            !NodeCreationCodes().test(static_cast<std::size_t>(code - kFirstAttrCode)))
            return;
        AttrEntry e{};
        e.code = code;
        e.accepted = true;
        e.count = 1;
        if (real) {
            e.values[0].type = AttrValueType::Double;
            e.values[0].d = d;
        } else {
            e.values[0].type = AttrValueType::Int;
            e.values[0].i = i;
        }
        ApplyCreationEntry(common, e);
    });
}
