// The rows of a legend: per entry a sample object built like a real member of its group carrying
// its value, and a row drawing with the entry's text, its group's arrow and the user data that
// clicks report.
#include <algorithm>
#include <limits>

#include "attributes/models/pattern_models.h"
#include "attributes/properties/properties.h"
#include "display/legend/legend_window.h"
#include "graph/delete/delete_cascades.h"
#include "graph/geometry.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/move/move_objects.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/transform.h"
#include "platform/text/format.h"
#include "store/attribute_codes.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kLabelHost = 1050;
constexpr int kMoveGraphicOnly = 2059;
constexpr int kAtExtremity = 2047;
constexpr int kAtOrigin = 2048;
constexpr int kHalfLeft = 13;
constexpr int kHiddenArrowColour = 254;
// With a row pitch of 24 this leaves 7 units between the samples of neighbouring rows.
constexpr double kSampleHeight = 17.0;

Record* R(void* handle) {
    return static_cast<Record*>(handle);
}

Record* CommonOf(void* object) {
    return GetObjectCommonRecord(R(object));
}

// The integer member is read without a look at the kind, so this suits only codes whose value is
// an integer.
int GroupInt(void* group, int code) {
    FEventParameter v{};
    FGetGroupAttribute(group, code, &v);
    return v.integer;
}

// The sample takes the look its value selects, then loses the value and its labels.
void SetLegendEntryValue(void* sample, const LegendEntry& e) {
    // A group whose A_CLASSE_PREDEF is 1 does not get the sample inserted.
    if (RecGetInt(e.group, A_CLASSE_PREDEF) != 1) FInsertObjectInGroup(e.group, sample);
    Record* common = CommonOf(sample);
    // Only the value kinds 1 to 3 are applied. All three members of v are filled whatever the kind
    // is, and v.s points into the entry's own string, so the entry has to outlive the call.
    if (e.property != nullptr && e.valueKind >= 1 && e.valueKind <= 3) {
        PropertyValue v;
        v.i = e.integer;
        v.d = e.real;
        v.s = e.string.c_str();
        ApplyPropertyValue(e.property, common, v);
    }
    // The labels hang from the text record, so they are deleted before it.
    ForEachMember(R_OBJAPP_TEXTEVAR, common, [](Record* text) {
        ForEachMember(R_TEXTEVAR_TEXTEGRAPH, text,
                      [](Record* label) { RecDeleteTEXTEGRAPH(label); });
        RecDeleteTEXTEVAR(text);
    });
    ForEachMember(R_OBJAPP_VALVAR, common, [](Record* value) { RecDeleteVALVAR(value); });
}

// The pattern's own look in force goes to the node standing for it; what places it does not.
void CopyEntriesToSample(Record* pattern, Record* node) {
    Record* master = FindObjectGraphic(GetObjectCommonRecord(pattern), GetDefaultSpace());
    if (master == nullptr) return;
    // The chain is walked from its last entry backwards and ends on null or on coming round to the
    // master graphic itself.
    for (Record* e = RecLastMember(R_OBJGRAPH_EFFDIR, master); e != nullptr && e != master;
         e = RecPrevMember(R_OBJGRAPH_EFFDIR, e)) {
        const int code = RecGetInt(e, A_EFFDIR_TYPEEFF);
        // Entries whose state is not 1 are passed over. Scale, symbol and pattern model are left
        // out because the node gets its symbol when it is created and its scale from
        // BuildLegendNodes.
        if (RecGetInt(e, A_EFFDIR_ETAT) != 1 || code == FXYScaling || code == FSymbol ||
            code == FPatternModel)
            continue;
        EffectValue v;
        v.i = RecGetInt(e, A_EFFDIR_VALINT);
        v.d = RecGetDouble(e, A_EFFDIR_VALFLOAT);
        // Both number members are loaded above; the kind given here, double for value kind 2 and
        // integer otherwise, says which one counts.
        SetObjectGraphicEffect(CommonOf(node), code,
                               GetAttributeValueKind(code) == 2 ? kEffectDouble : kEffectInt, v);
    }
}

void BuildLegendNodes(void* object, double x, double y, double w, double h, Record* space);

// A link sample keeps its shape; each of its patterns becomes a node fitted beside its centre.
void FitLinkSample(Record* linkCommon, double x, double y, double w, double h, Record* space) {
    Record* link = GetObjectSpecificRecord(linkCommon);
    bool discontinuous = false;
    // The first member is asked for again on each turn because the body deletes the current
    // pattern. That deletion must happen even when no node could be made, or the loop would not
    // end.
    for (Record* p = FirstMemberOrNull(R_ARC_MOTIF, link); p != nullptr;
         p = FirstMemberOrNull(R_ARC_MOTIF, link)) {
        Record* model = RecGetOwner(R_TYPEMOTIF_MOTIF, p);
        Record* symbol = model != nullptr ? GetPatternModelSymbol(model) : nullptr;
        const char16_t* name = symbol != nullptr ? RecGetString(symbol, A_FIGURINE_NOM) : nullptr;
        void* node = name != nullptr ? FCreateNode(0.0, 0.0, FDetectability, 0, FSymbol, name, 0)
                                     : FCreateNode(0.0, 0.0, FDetectability, 0, 0);
        const int mode = model != nullptr ? RecGetInt(model, A_TYPEMOTIF_MODE) : 0;
        // This is read before the pattern is deleted, and one discontinuous pattern is enough to
        // have the link's shape rebuilt after the last one has gone.
        discontinuous = discontinuous || (model != nullptr &&
                                          RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS);
        if (node != nullptr) {
            FDeleteFlag(nullptr, node);
            // The look is read from the pattern's own graphic, so it has to be copied before
            // DeletePatternCascade.
            CopyEntriesToSample(p, R(node));
        }
        DeletePatternCascade(p);
        // For a link sample centred on x = 37 with w = 20, a pattern at the extremity goes to 44,
        // one at the origin to 30 and any other to 37. The node is then fitted into a box 0.3 * 20
        // = 6 wide and 0.65 * 17 = 11.05 high.
        const double at = mode == kAtExtremity ? x + 0.35 * w
                          : mode == kAtOrigin  ? x - 0.35 * w
                                               : x;
        // The object passed on is a node, so the call takes the fitting branch and does not come
        // back here.
        if (node != nullptr) BuildLegendNodes(node, at, y, 0.3 * w, 0.65 * h, space);
    }
    if (discontinuous)
        if (Record* g = FindObjectGraphic(linkCommon, space)) RebuildLinkShape(g);
}

// Fits the sample into the box of width w and height h centred on (x, y).
void BuildLegendNodes(void* object, double x, double y, double w, double h, Record* space) {
    Record* common = CommonOf(object);
    if (common == nullptr) return;
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    if (type == T_ARC) {
        FitLinkSample(common, x, y, w, h, space);
        return;
    }
    Record* graphic = FindObjectGraphic(common, space);
    if (graphic == nullptr) return;
    constexpr double kNoScale = std::numeric_limits<double>::max();
    Box box = GetSymbolBoxOfGraphic(graphic, GetElementTransform(graphic));
    const double bw = box.xmax - box.xmin, bh = box.ymax - box.ymin;
    // The smaller ratio wins, so the whole symbol fits and keeps its proportions: a 30 by 20 box
    // fitted into 15 by 17 gives min(0.5, 0.85) = 0.5. A side of zero length sets no limit, and
    // when both are zero the sample is centred without being scaled.
    const double s = std::min(bw != 0 ? w / bw : kNoScale, bh != 0 ? h / bh : kNoScale);
    if (s != kNoScale) {
        EffectValue v;
        v.d = s;
        SetObjectGraphicEffect(common, FXYScaling, kEffectDouble, v);
        // Scaling changes the box, so it is measured again before the move is worked out.
        box = GetSymbolBoxOfGraphic(graphic, GetElementTransform(graphic));
    }
    // The centre of the box is what lands on (x, y), which need not be the object's own position.
    const double dx = x - (box.xmin + box.xmax) / 2, dy = y - (box.ymin + box.ymax) / 2;
    if (type == T_NOEUD)
        MoveNodeGraphic(common, dx, dy, kMoveGraphicOnly);
    else if (type == T_HABILLAGE)
        MoveDrawingGraphic(common, dx, dy);
}

// The sample of a group or value row, by its group's kind; null for a kind without one.
void* GroupSample(const LegendEntry& e, double xs, double y) {
    switch (RecGetInt(e.group, A_CLASSE_TYPECL)) {
    case T_ARC:
        // The link runs 10 units to either side of xs, matching the width of 20 that
        // BuildLegendRow gives to links.
        return FCreateLink(FLinkPoint, xs - 10.0, y, FLinkPoint, xs + 10.0, y, FVisibility, 1, 0);
    case T_NOEUD:
        return FCreateNode(0.0, 0.0, FVisibility, 1, 0);
    case T_HABILLAGE:
        return FCreateDrawing(0.0, 0.0, FPriority, 10, FVisibility, 1, 0);
    default:
        return nullptr;
    }
}

// A property row's sample: a node drawn with its label host's symbol; null without a host.
void* LabelHostSample(const LegendEntry& e) {
    FEventParameter host{};
    FGetPropertyAttribute(e.property, kLabelHost, &host);
    if (host.kind != F_EVENT_OBJECT || host.object == nullptr) return nullptr;
    FEventParameter symbol{};
    FGetFlagModelAttribute(host.object, FSymbol, &symbol);
    // A host without a symbol name still gets a sample, a node created with no symbol of its own.
    if (symbol.kind != F_EVENT_STRING || symbol.text == nullptr) return FCreateNode(0.0, 0.0, 0);
    return FCreateNode(0.0, 0.0, FSymbol, symbol.text, 0);
}

} // namespace

double BuildLegendRow(const LegendEntry& e, double x, double y, Record* legendSpace,
                      bool showCounts, std::vector<void*>& rows) {
    // An entry that counts nothing takes no room: y comes back unchanged, and its children are
    // skipped with it.
    if (e.count <= 0) return y;
    const double xs = x + 37.0;
    // An entry without a property is a group row, one with a property but no filter entry is a
    // property row, and one with both is a value row.
    const bool propertyRow = e.property != nullptr && e.filterEntry == nullptr;
    const bool groupRow = e.property == nullptr;
    void* sample = propertyRow ? LabelHostSample(e) : GroupSample(e, xs, y);
    if (sample != nullptr) {
        const bool link = FGetObjectType(sample) == F_LINK_TYPE;
        if (!propertyRow) SetLegendEntryValue(sample, e);
        // The sample is not meant to be picked; the user data that clicks report sits on the row
        // drawing.
        FSetObjectAttribute(sample, FDetectability, 0);
        FDeleteFlag(nullptr, sample);
        BuildLegendNodes(sample, xs, y, link ? 20.0 : 15.0, kSampleHeight, legendSpace);
    }

    void* row = FCreateDrawing(0.0, y, FObjectName, e.name.c_str(), FObjectNumber, 999,
                               FSelectability, 0, FPriority, 1, 0);
    // The slot is still used up when the drawing cannot be made, so the rows below keep their
    // places, but this entry's children are left out.
    if (row == nullptr) return y - kRowPitch;
    const std::u16string& t = e.text.empty() ? e.name : e.text;
    // With counts on, a group or value row named Valve that counts 12 reads "Valve    (12)"; a
    // property row shows its text alone.
    const std::u16string text =
        showCounts && !propertyRow ? text::Format(u"%s    (%d)", t, e.count) : t;
    FAddDrawingItem(row, 1, FTextColor, 0, FTextAlignment, kHalfLeft, FTextPrecision, 0, FTextSize,
                    12.0, FText, x + 55.0, y, text.c_str(), 0);
    // The arrow appears only for a selectable group, and takes another colour while that group is
    // not visible.
    if (groupRow && GroupInt(e.group, FSelectability) == 1) {
        FAddDrawingItem(row, 2, FSubsymbol, u"VeskArrow", 12.0, y, 7.5, 30.0, 0);
        if (GroupInt(e.group, FVisibility) != 1)
            FSetSubsymbolObjectAttribute(row, u"", u"VeskArrow", FLineColor, kHiddenArrowColour);
    }
    // SendLegendEvent reads these names back in the same order, so a name changed here must be
    // changed there too.
    FSetUserData(row, u"GROUP", F_EVENT_POINTER, static_cast<void*>(e.group));
    if (e.property != nullptr)
        FSetUserData(row, u"PROPERTY", F_EVENT_POINTER, static_cast<void*>(e.property));
    if (e.filterEntry != nullptr)
        FSetUserData(row, u"FILTER", F_EVENT_POINTER, static_cast<void*>(e.filterEntry));
    rows.push_back(row);

    y -= kRowPitch;
    // Each level moves 6 units to the right, so a child's text starts at 61 when its parent's
    // starts at 55. The running y passes through the recursion, which places the next sibling
    // below the last descendant.
    for (const LegendEntry& child : e.children)
        y = BuildLegendRow(child, x + 6.0, y, legendSpace, showCounts, rows);
    return y;
}

} // namespace vesk
