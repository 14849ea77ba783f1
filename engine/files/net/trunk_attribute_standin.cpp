// Stand-in until the trunk attribute export lands: sets one attribute of a trunk on its group
// and trunk records, which the links made on it later take over.
#include <cstdarg>

#include "attributes/entries/attribute_pair.h"
#include "graph/graphic_status_chain.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

using namespace vesk;

// Reads the one value after code as that code needs it, then writes it inside RunExport. The trunk
// is found as the first R_CLASSE_FAISCEAU member of the group; a wrong type, an absent group or a
// group without a trunk ends in FERR_NO_SUCH_TRUNK with nothing written.
extern "C" VESK_API void FSetTrunkAttribute(void* trunkGroup, int code, ...) {
    va_list args;
    va_start(args, code);
    // The code decides how the variable argument is read, so a wrong code for the passed value
    // misreads it. This is done before RunExport, and the lambda uses only the finished value.
    const AttrListValue value = ReadAttributeValue(code, args);
    va_end(args);
    RunExport(u"FSetTrunkAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        auto* group = static_cast<Record*>(trunkGroup);
        Record* trunk = IsRecordOfType(T_CLASSE, group) && !IsObjectAbsent(group)
                            ? FirstMemberOrNull(R_CLASSE_FAISCEAU, group)
                            : nullptr;
        if (!f.Check(trunk != nullptr, FERR_NO_SUCH_TRUNK)) return;
        switch (code) {
        case FLineColor:
        case FLineStyle:
        case FLineWidth:
        case FFillColor:
        case FFillStyle:
        case FHatchIndex: {
            Record* entry = nullptr;
            ForEachMember(R_CLASSE_EFFCLASSE, group, [&](Record* e) {
                // ForEachMember goes on through the whole set, so the null test keeps the first
                // entry of this code.
                if (entry == nullptr && RecGetInt(e, A_EFFCLASSE_TYPEEFF) == code) entry = e;
            });
            if (entry == nullptr) {
                // One entry per code: setting the same attribute again overwrites its value
                // instead of adding an entry.
                entry = RecCreateEFFCLASSE(group);
                RecSetInt(entry, A_EFFCLASSE_TYPEEFF, code);
                RecSetString(entry, A_EFFCLASSE_NOMFIG, u"");
                RecSetString(entry, A_EFFCLASSE_NOMSSFIG, u"");
            }
            // The line width is the one double here; WriteTrunkSection later passes both fields on
            // and leaves the choice to the code.
            if (code == FLineWidth)
                RecSetDouble(entry, A_EFFCLASSE_VALFLOAT, value.d);
            else
                RecSetInt(entry, A_EFFCLASSE_VALINT, value.i);
            break;
        }
        case FDetectability:
            RecSetInt(group, A_CLASSE_DETEC, value.i);
            break;
        case FVisibility:
            RecSetInt(group, A_CLASSE_VISIB, value.i);
            break;
        case FHighlighting:
            RecSetInt(group, A_CLASSE_EVID, value.i);
            break;
        case FPriority:
            RecSetInt(group, A_CLASSE_PRIOR, value.i);
            break;
        case FArrowMode:
            // The arrow mode and the two drawing positions belong to the trunk record, the other
            // attributes to its group.
            RecSetInt(trunk, A_FAISCEAU_TYPEFLECHE, value.i);
            break;
        case FDrawAtOrigin:
            RecSetDouble(trunk, A_FAISCEAU_AFFORIG, value.d);
            break;
        case FDrawAtExtremity:
            RecSetDouble(trunk, A_FAISCEAU_AFFEXT, value.d);
            break;
        case FObjectNumber:
            RecSetInt(group, A_CLASSE_NUM, value.i);
            break;
        case FPatternModel:
            // The group leaves its old pattern first. A value that is not a live T_TYPEMOTIF
            // record therefore just clears the pattern.
            if (Record* old = RecGetOwner(R_TYPEMOTIF_CLASSE, group))
                RecRemoveMember(R_TYPEMOTIF_CLASSE, old, group);
            if (IsRecordOfType(T_TYPEMOTIF, value.p) && !IsObjectAbsent(value.p))
                RecInsertMember(R_TYPEMOTIF_CLASSE,
                                static_cast<Record*>(const_cast<void*>(value.p)), group);
            break;
        case FObjectName:
            RecSetString(group, A_CLASSE_NOM, value.s != nullptr ? value.s : u"");
            break;
        default:
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
            break;
        }
    });
}
