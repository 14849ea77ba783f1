/*
 * Applies one decoded attribute list to a compaction node and to the links that go with it. The
 * rules functions say which codes are accepted, SplitAtLinkAttributes cuts the list in two, and
 * the two Apply functions each work through one half. The node has to come from
 * CreateCompactionNodeRecords, or otherwise be without graphics, because ApplyCompactionNodePart
 * builds them. That function posts no attribute events itself; the node's events are posted by
 * ApplyCompactionLinkPart, after the links have their attributes.
 */
#include "graph/compaction/compaction_attributes.h"

#include <vector>

#include "graph/create/node_create.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "graph/subnets/subnet_insert.h"
#include "store/constructors.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// What the node's first pass sets; graphic effects wait for its graphics.
bool IsNodeStateCode(int code) {
    switch (code) {
    case FDetectability:
    case FVisibility:
    case FHighlighting:
    case FPriority:
    case FObjectNumber:
    case FObjectName:
    case FSelectability:
    case FMobility:
    case FResizing:
        return true;
    default:
        return false;
    }
}

// Defined by exclusion, so a code newly accepted by CompactionNodeListRules counts as a graphic
// effect unless it is named here or in IsNodeStateCode. FSymbol is left out because the node's
// graphics are built from it separately.
bool IsNodeGraphicEffectCode(int code) {
    return code != FSymbol && code != FPatternModel && code != FArrowMode &&
           code != FLinkAttributes && !IsNodeStateCode(code);
}

} // namespace

// Returns the node record, not the common record that carries position, type and group settings.
// The common record is filled first because the node record is created on top of it.
Record* CreateCompactionNodeRecords(Record* net, double x, double y) {
    Record* common = RecCreateOBJAPP(net);
    RecSetDouble(common, A_OBJAPP_X, x);
    RecSetDouble(common, A_OBJAPP_Y, y);
    RecSetInt(common, A_OBJAPP_TYPEAPP, T_NOEUD);
    CopyGroupSettings(common, GetDefaultNodeGroup());
    return RecCreateNOEUD(common);
}

// Link codes such as FArrowMode are accepted too, since one list carries both halves. Both objects
// are static because the rules keep the address of the set.
const AttrDecodeRules& CompactionNodeListRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor,       FLineStyle,      FLineWidth,      FMarkerColor,    FMarkerStyle,
         FMarkerSize,      FFillColor,      FFillStyle,      FHatchIndex,     FTextColor,
         FTextSize,        FTextFont,       FTextAngle,      FTextPrecision,  FCharExpansion,
         FTextAlignment,   FCharSpacing,    FTextPath,       FRotation,       FSymmetry,
         FXYScaling,       FSymbol,         FDetectability,  FVisibility,     FHighlighting,
         FPriority,        FPatternModel,   FArrowMode,      FLinkAttributes, FObjectNumber,
         FObjectName,      FSelectability,  FMobility,       FResizing,       FFrameVisibility,
         FFrameFillColor,  FFrameLineColor, FFrameFillStyle, FFrameLineStyle, FFrameLineWidth,
         FFrameHatchIndex, FXScaling,       FYScaling});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// Only the first accepted divider is dropped. For colour, divider, width, divider, style the parts
// are {colour} and {width, divider, style}; without a divider the second part is empty.
std::pair<AttrList, AttrList> SplitAtLinkAttributes(const AttrList& list) {
    std::pair<AttrList, AttrList> parts;
    bool linkPart = false;
    for (const AttrEntry& e : list.entries) {
        if (!linkPart && e.accepted && e.code == FLinkAttributes) {
            linkPart = true;
            continue;
        }
        (linkPart ? parts.second : parts.first).entries.push_back(e);
    }
    return parts;
}

void ApplyCompactionNodePart(Record* node, const AttrList& nodePart) {
    Record* common = GetObjectCommonRecord(node);
    Record* group = GetDefaultNodeGroup();
    const AttrEntry* symbolEntry = nullptr;
    for (const AttrEntry& e : nodePart.entries) {
        if (!e.accepted) continue;
        // The first accepted symbol entry wins; later ones are ignored.
        if (e.code == FSymbol && symbolEntry == nullptr) symbolEntry = &e;
        if (IsNodeStateCode(e.code)) ApplyCreationEntry(common, e);
    }
    if (symbolEntry != nullptr) {
        Record* symbol = LoadSymbol(symbolEntry->values[0].s);
        CreateObjectGraphics(common, symbol);
        EffectValue value;
        value.record = symbol;
        SetObjectGraphicEffect(common, FSymbol, kEffectRecord, value);
    } else {
        CreateObjectGraphics(common, GetGroupSymbol(group));
    }
    // The group's effects go on before those of the list, so that where both set the same effect
    // the list has the last word.
    ApplyGroupEffects(group, common);
    for (const AttrEntry& e : nodePart.entries)
        if (e.accepted && IsNodeGraphicEffectCode(e.code)) ApplyGraphicEffectEntry(common, e);
}

const AttrDecodeRules& CompactionLinkListRules() {
    static const AttrCodeSet accepted =
        MakeAttrCodeSet({FLineColor, FLineStyle, FFillColor, FFillStyle, FHatchIndex, FLineWidth,
                         FDetectability, FVisibility, FHighlighting, FPriority, FPatternModel,
                         FArrowMode, FObjectNumber, FObjectName, FSelectability, FMobility});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

void ApplyCompactionLinkPart(CallFrame& f, ResultCell* links, const AttrList& linkPart,
                             Record* node, const AttrList* nodePart) {
    // The links are copied into a vector before the attributes are applied, because the list is
    // freed on the way and the events at the end still need each link.
    PostRepresentativeLinkEvents(links);
    std::vector<Record*> each;
    for (ResultCell* c = links; c != nullptr; c = c->next)
        each.push_back(static_cast<Record*>(c->value));
    ApplyAttributesToRepresentativeLinks(f, links, linkPart);
    if (node != nullptr && nodePart != nullptr) PostCreationAttributeEvents(node, *nodePart);
    for (Record* link : each)
        PostCreationAttributeEvents(link, linkPart);
}

ResultCell* ListNodeLinks(Record* node) {
    // Leaving links are taken first and each new entry goes in front, so the arriving ones
    // come out first.
    ResultCell* out = nullptr;
    // With leaving links visited as L1, L2 and one arriving link A1, the result is A1, L2, L1. A
    // link that both leaves and arrives at the node is listed twice.
    ForEachMember(R_NOEUD_ARC_ORIG, node, [&](Record* l) { out = PrependResult(l, out); });
    ForEachMember(R_NOEUD_ARC_EXT, node, [&](Record* l) { out = PrependResult(l, out); });
    return out;
}

} // namespace vesk
