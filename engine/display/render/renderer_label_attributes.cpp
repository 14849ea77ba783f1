// The label text attributes of a property, and a label's own text entries.
#include <cmath>

#include "display/devices/device_dispatch.h"
#include "display/render/renderer.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

void ApplyLabelTextCode(int code, int i, double d, const PlacementTransform& t) {
    switch (code) {
    case FTextColor:
    case FTextFont:
    case FTextAngle:
    case FTextPrecision:
    case FCharExpansion:
    case FTextAlignment:
    case FCharSpacing:
    case FTextPath:
    case FSeparator:
    case FInterlineSpacing:
        SetAttributeByCode(code, i, d, t);
        break;
    case FTextBkColor:
        SetTextBackgroundColor(i);
        break;
    default:
        break;
    }
}

void ApplyPropertyLabelAttributes(Record* property, const PlacementTransform& t, Record* space) {
    double size = DefaultGraphicAttributes().textSize;
    // Kept here too: the vector-file device keeps its attributes to itself.
    int precision = CurrentGraphicAttributes().textPrecision;
    if (property != nullptr) {
        for (Record* e = RecFirstMember(R_VARAPP_EFFTEXTE, property); e != nullptr && e != property;
             e = RecNextMember(R_VARAPP_EFFTEXTE, e)) {
            const int code = RecGetInt(e, A_EFFTEXTE_TYPEEFF);
            const double d = RecGetDouble(e, A_EFFTEXTE_VALFLOAT);
            const int i = RecGetInt(e, A_EFFTEXTE_VALINT);
            if (code == FTextSize)
                size = d; // set below, scaled by the space
            else
                ApplyLabelTextCode(code, i, d, t);
            if (code == FTextPrecision) precision = i;
        }
    }
    if (precision != 0 && space != nullptr) size *= RecGetDouble(space, A_ESPACE_TAILLETEXTE);
    SetTextSize(size);
}

} // namespace vesk
