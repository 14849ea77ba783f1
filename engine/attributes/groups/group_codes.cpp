/*
 * Answers which attribute codes a group takes and in what role, by searching fixed tables, and
 * maps public group kinds to member record types. The effect and other tables together form the
 * set used when a group's attribute list is decoded.
 */
#include "attributes/groups/group_codes.h"

#include <algorithm>

#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr int kEffectCodes[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                                1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1126,
                                1127, 1186, 1187, 1188, 1189, 1190, 1191, 1192, 1193, 1194};
constexpr int kShapeCodes[] = {FRotation,       FSymmetry,       FXYScaling,
                               FXScaling,       FYScaling,       FFrameVisibility,
                               FFrameFillColor, FFrameLineColor, FFrameFillStyle,
                               FFrameLineStyle, FFrameLineWidth, FFrameHatchIndex};
// ApplyPair handles these one by one. A code added here without a case there would be accepted but
// change nothing.
constexpr int kOtherCodes[] = {FSymbol,     FDetectability, FVisibility,       FHighlighting,
                               FPriority,   FPatternModel,  FArrowMode,        FObjectNumber,
                               FObjectName, FNotes,         FLegendVisibility, FSelectability,
                               FMobility,   FResizing};

} // namespace

bool IsGroupEffectCode(int code) {
    return std::ranges::find(kEffectCodes, code) != std::end(kEffectCodes);
}

bool IsShapeEffectCode(int code) {
    return std::ranges::find(kShapeCodes, code) != std::end(kShapeCodes);
}

const AttrCodeSet& GroupListCodes() {
    // Built once, on the first call, and then shared by reference.
    static const AttrCodeSet set = [] {
        AttrCodeSet s;
        // Codes are stored as offsets from kFirstAttrCode, so the tables may not hold smaller
        // ones.
        for (int code : kEffectCodes)
            s.set(code - kFirstAttrCode);
        for (int code : kOtherCodes)
            s.set(code - kFirstAttrCode);
        return s;
    }();
    return set;
}

int GroupMemberTypeOfKind(int kind) {
    switch (kind) {
    case F_NODE_TYPE:
        return T_NOEUD;
    case F_LINK_TYPE:
        return T_ARC;
    case F_DRAWING_TYPE:
        return T_HABILLAGE;
    default:
        // FCreateGroup tests for this 0 to reject a kind.
        return 0;
    }
}

} // namespace vesk
