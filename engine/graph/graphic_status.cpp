/*
 * Keeps graphics and what hangs on them in step after a change, and settles pending states when a
 * space is redrawn. The status steers it: a graphic on screen is replaced by a copy and left
 * obsolete until the redraw deletes it, while one off screen is rebuilt in place. Rebuilding a
 * node's dependants reaches its links, and a link carries along its labels, patterns, rerouters,
 * bound objects, relaters and sibling links in a set order. Since a rebuild may swap the graphic
 * for a copy, later steps must use the graphic it returns.
 */
#include "graph/graphic_status.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/devices/window/window_device.h"
#include "display/render/graphic_object.h"
#include "display/render/link_graphics.h"
#include "display/render/link_positions.h"
#include "graph/create/flag_create.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/links/nodes_on_links.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/pole_segment.h"
#include "graph/symbol_shapes.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/small_vector.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

namespace {

void SetStatus(Record* g, int status) {
    RecSetInt(g, A_OBJGRAPH_STATUT, status);
}

// The rebuild rule. Returns the graphic that now carries the symbol: the copy, or the graphic
// itself when it was not on screen. Off screen, `reshape` may rewrite the symbol in place
// (true when it did); else the old symbol goes and `build` makes a new one.
template <class Build, class Reshape>
Record* RebuildGraphic(Record* graphic, int copyStatus, Build build, Reshape reshape) {
    const int status = GetGraphicStatus(graphic);
    if (status == kGraphicDisplayed || status == kGraphicModified || status == kGraphicHidden) {
        Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
        Record* copy = CreateGraphicObject(graphic, space, kGraphicCopyFull);
        // A hidden graphic's copy stays hidden whatever copyStatus asks for, which is why the
        // status set after the build leaves it out.
        if (status == kGraphicHidden) SetStatus(copy, kGraphicHiddenOffScreen);
        // The symbol is built on the copy while the original still has its own symbol and status.
        build(copy);
        // The old drawing stays on screen, to be erased by the next display pass.
        SetStatus(graphic, kGraphicObsolete);
        if (status != kGraphicHidden) SetStatus(copy, copyStatus);
        return copy;
    }
    // True means the symbol has been reshaped or is still owed; nothing is deleted or built then.
    if (reshape(graphic)) return graphic;
    // Goes before the build, so the graphic does not end up with two symbols.
    if (Record* symbol = BuiltGraphicSymbol(graphic)) RecDeleteFIGURINE(symbol);
    build(graphic);
    return graphic;
}

// For kinds of graphic without a way to reshape: off screen, the symbol is always deleted and
// built again.
template <class Build> Record* RebuildGraphic(Record* graphic, int copyStatus, Build build) {
    return RebuildGraphic(graphic, copyStatus, build, [](Record*) { return false; });
}

// The pole's segment in the space, object end first: the default segment between the flag and
// its object, then the ends the pole holds ports or fixed points for.
bool PoleSegmentInSpace(Record* pole, Record* graphic, PoleSegment& segment) {
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    Record* flag = RecGetOwner(R_DRAPEAU_HAMPE, pole);
    Record* flagCommon = GetObjectCommonRecord(flag);
    Record* object = flagCommon != nullptr ? RecGetOwner(R_OBJAPP_OBJAPP, flagCommon) : nullptr;
    Record* fg = flagCommon != nullptr ? FindObjectGraphic(flagCommon, space) : nullptr;
    Record* og = object != nullptr ? FindObjectGraphic(object, space) : nullptr;
    // Both graphics must exist in this same space. On false the segment is untouched, and the
    // caller supplies the ends another way.
    if (fg == nullptr || og == nullptr) return false;
    segment = ComputePoleSegment(GetFlagModel(flagCommon), fg, og, RecGetInt(pole, A_HAMPE_MODE));
    // -1 means the pole holds nothing for that end, which then keeps its default. The object end
    // is adjusted first, and the flag end starts from that result.
    if (RecGetInt(pole, A_HAMPE_POBJET) != -1)
        segment = AdjustPoleEnd(graphic, segment, kPoleObjectEnd);
    if (RecGetInt(pole, A_HAMPE_PDRAPEAU) != -1)
        segment = AdjustPoleEnd(graphic, segment, kPoleFlagEnd);
    return true;
}

// A link that takes its points from another link refreshes them as its path is traced.
bool FollowsAnotherLink(Record* link, Record* common) {
    // There are two ways to follow: being bound to a master object that is itself a link, or
    // belonging to a section through R_TRONCON_ARC.
    Record* master = RecGetOwner(R_OBJAPP_OBJAPP, common);
    return (master != nullptr && RecGetInt(master, A_OBJAPP_TYPEAPP) == T_ARC) ||
           RecGetOwner(R_TRONCON_ARC, link) != nullptr;
}

// Off screen, a link symbol still owed stays owed, and so do the box and point count, but for a
// link whose own points wait on the trace.
bool DeferOwedLinkSymbol(Record* link, Record* graphic) {
    // False hands the graphic back to the caller for reshaping or building. True tells
    // RebuildGraphic that it has been dealt with.
    if (!IsLinkSymbolPending(graphic)) return false;
    if (FollowsAnotherLink(link, GetObjectCommonRecord(link)))
        DeferLinkSymbol(link, graphic);
    else
        OweLinkShape(graphic);
    return true;
}

} // namespace

namespace {

// Rebuilds the link's graphic in one space, then what depends on its path. The order matters:
// labels, bound objects and nodes are placed from the new path, and relaters follow once those
// nodes have been placed. Without a graphic in the space nothing is done, not even for the
// attachments. reuseSymbol concerns this link alone; bound and sibling links are rebuilt without
// it.
void RebuildLink(Record* link, Record* space, bool reuseSymbol) {
    PrefetchLinkRebuild(link);
    Record* common = GetObjectCommonRecord(link);
    Record* graphic = FindObjectGraphic(common, space);
    if (graphic == nullptr) return;
    ForEachMember(R_ARC_MOTIF, link, [&](Record* p) { RebuildPatternGraphic(p, space); });
    // Keeps the returned graphic because it may be a copy; the labels and the nodes on the link
    // must be placed on that one, not on the obsolete original.
    Record* current = RebuildGraphic(
        graphic, kGraphicRefreshed,
        [&](Record* g) {
            BuildLinkSymbol(link, RecGetOwner(R_NOEUD_ARC_ORIG, link),
                            RecGetOwner(R_NOEUD_ARC_EXT, link), g);
        },
        [&](Record* g) {
            // Owing the symbol is tried before reshaping it, so a symbol that is still pending is
            // not worked out here.
            return DeferOwedLinkSymbol(link, g) || (reuseSymbol && ReshapeLinkSymbol(link, g));
        });
    UpdateGraphicLabels(current);
    for (int rel : {R_ARC_INDIC_1, R_ARC_INDIC_2})
        ForEachMember(rel, link, [&](Record* r) { RebuildRerouterGraphic(r, space); });
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* bound) {
        switch (RecGetInt(bound, A_OBJAPP_TYPEAPP)) {
        case T_ARC:
            // Recurses: a link bound to this one brings along its own bound objects in turn.
            RebuildLinkGraphics(GetObjectSpecificRecord(bound), space);
            break;
        case T_DRAPEAU:
            UpdateFlagPosition(GetObjectSpecificRecord(bound), space);
            break;
        case T_POINTOBJET:
            UpdatePortPositionOnLink(bound, space);
            break;
        default: // nodes placed on the link, below
            break;
        }
    });
    // Most links have nothing bound: the placing pass would only note and forget the link.
    if (FirstMemberOrNull(R_OBJAPP_OBJAPP, common) != nullptr)
        PlaceNodesOnLinkGraphic(link, current);
    // Comes after the nodes on the link have been placed.
    for (int rel : {R_ARC_TRAITUNION_1, R_ARC_TRAITUNION_2})
        ForEachMember(rel, link, [&](Record* r) { RebuildRelaterGraphic(r, space); });
    Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, link);
    Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, link);
    // Links that share a section and run between the same two nodes depend on the section's first
    // link. With L1, L2 and L3 on a section, rebuilding L2 rebuilds L1; L1 then finds itself
    // first, and the test against link ends the recursion there.
    ForEachMember(R_ARC_TRONCON, link, [&](Record* section) {
        Record* other = FirstMemberOrNull(R_TRONCON_ARC, section);
        if (other != nullptr && other != link && RecGetOwner(R_NOEUD_ARC_ORIG, other) == origin &&
            RecGetOwner(R_NOEUD_ARC_EXT, other) == extremity)
            RebuildLinkGraphics(other, space);
    });
}

} // namespace

void RebuildLinkGraphics(Record* link, Record* space) {
    RebuildLink(link, space, false);
}

// Whether nothing hangs on the link (patterns, indicators, joins, sections, attached objects)
// that a rebuild of it would have to bring along. Its common record when so, else null.
Record* CommonOfLinkAlone(Record* link) {
    Record* common = GetObjectCommonRecord(link);
    if (common == nullptr) return nullptr;
    for (int rel : {R_ARC_MOTIF, R_ARC_INDIC_1, R_ARC_INDIC_2, R_ARC_TRAITUNION_1,
                    R_ARC_TRAITUNION_2, R_ARC_TRONCON})
        if (FirstMemberOrNull(rel, link) != nullptr) return nullptr;
    // Looks both ways along the relation: at objects bound to this link, and at a master this link
    // is itself bound to.
    if (FirstMemberOrNull(R_OBJAPP_OBJAPP, common) != nullptr ||
        RecGetOwner(R_OBJAPP_OBJAPP, common) != nullptr)
        return nullptr;
    return common;
}

// Works all or nothing. The first pass checks and collects, and shapes are marked as owed only
// when no graphic has objected, so a false result leaves the graphics as they were. A link in a
// section is refused, because its points come from another link. A link without a usable graphic
// gives true with nothing to do.
bool OweLinkShapesEverywhere(Record* link) {
    Record* common = CommonOfLinkAlone(link);
    if (common == nullptr || RecGetOwner(R_TRONCON_ARC, link) != nullptr) return false;
    // The graphic a rebuild in each space finds: the first one there that is not obsolete.
    SmallVector<Record*, 4> spaces;
    SmallVector<Record*, 4> found;
    for (Record* g = RecFirstMember(R_OBJAPP_OBJGRAPH, common); g != nullptr && g != common;
         g = RecNextMember(R_OBJAPP_OBJGRAPH, g)) {
        const int status = GetGraphicStatus(g);
        Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, g);
        // A later graphic in a space already seen is passed over like an obsolete one, since a
        // rebuild would touch just one graphic per space.
        if (status == kGraphicObsolete || space == nullptr ||
            std::find(spaces.begin(), spaces.end(), space) != spaces.end())
            continue;
        // On screen a copy would be needed, a symbol that is not pending would have to be redone,
        // and labels would have to be placed again. One such graphic makes the whole call refuse.
        if (status == kGraphicDisplayed || status == kGraphicModified || status == kGraphicHidden ||
            !IsLinkSymbolPending(g) || FirstMemberOrNull(R_OBJGRAPH_TEXTEGRAPH, g) != nullptr)
            return false;
        spaces.push_back(space);
        found.push_back(g);
    }
    for (Record* g : found)
        OweLinkShape(g);
    return true;
}

// The reuse is tried off screen only. A graphic on screen still gets a copy with a newly built
// symbol, because its old drawing has to remain for erasing.
void RebuildLinkGraphicsReusingSymbol(Record* link, Record* space) {
    RebuildLink(link, space, true);
}

// True when a rebuild would touch nothing but the link's own graphics: nothing is attached, no
// graphic is on screen and so needs a copy, and no label would have to move. A callback cannot end
// the walk, so the flag starts true and is only ever cleared.
bool IsLinkRebuildSelfContained(Record* link) {
    Record* common = CommonOfLinkAlone(link);
    if (common == nullptr) return false;
    bool own = true;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        const int status = GetGraphicStatus(g);
        if (status == kGraphicDisplayed || status == kGraphicModified || status == kGraphicHidden ||
            FirstMemberOrNull(R_OBJGRAPH_TEXTEGRAPH, g) != nullptr)
            own = false;
    });
    return own;
}

// Redoes the symbol of this one graphic. Labels, patterns and bound objects are not brought along,
// unlike in RebuildLinkGraphics, so a caller that moves the path has to see to them.
void RebuildLinkShape(Record* graphic) {
    if (GetGraphicStatus(graphic) == kGraphicObsolete) return;
    Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, graphic));
    RebuildGraphic(
        graphic, kGraphicRefreshed,
        [&](Record* g) {
            BuildLinkSymbol(link, RecGetOwner(R_NOEUD_ARC_ORIG, link),
                            RecGetOwner(R_NOEUD_ARC_EXT, link), g);
        },
        [&](Record* g) { return DeferOwedLinkSymbol(link, g); });
}

// The copy of a drawn pattern ends as kGraphicNew, where a link's copy ends as kGraphicRefreshed.
// The difference shows later: SetObjectSubsymbolEffect writes to a new graphic but passes over a
// refreshed one.
void RebuildPatternGraphic(Record* pattern, Record* space) {
    Record* graphic = FindObjectGraphic(GetObjectCommonRecord(pattern), space);
    if (graphic == nullptr) return;
    RebuildGraphic(graphic, kGraphicNew, [&](Record* g) {
        BuildLinkPatternSymbol(RecGetOwner(R_ARC_MOTIF, pattern),
                               RecGetOwner(R_TYPEMOTIF_MOTIF, pattern), g);
    });
}

void RebuildRerouterGraphic(Record* rerouter, Record* space) {
    Record* graphic = FindObjectGraphic(GetObjectCommonRecord(rerouter), space);
    if (graphic == nullptr) return;
    RebuildGraphic(graphic, kGraphicNew, [&](Record* g) {
        // A rerouter can be tied to a link by either of two relations and to a node by a third, so
        // the builder is given the owner in each.
        BuildRerouterSymbol(rerouter, RecGetOwner(R_ARC_INDIC_1, rerouter),
                            RecGetOwner(R_ARC_INDIC_2, rerouter),
                            RecGetOwner(R_NOEUD_INDIC, rerouter), g);
    });
}

void RebuildRelaterGraphic(Record* relater, Record* space) {
    Record* graphic = FindObjectGraphic(GetObjectCommonRecord(relater), space);
    if (graphic == nullptr) return;
    RebuildGraphic(graphic, kGraphicNew, [&](Record* g) {
        BuildRelaterSymbol(relater, RecGetOwner(R_NOEUD_TRAITUNION_1, relater),
                           RecGetOwner(R_NOEUD_TRAITUNION_2, relater), g);
    });
}

// Works out the ends from the graphics of the flag and its object, so those must have been moved
// before the call; UpdateFlagPosition keeps to that order. Moving the existing line is tried
// first, and the full rebuild follows when the graphic is on screen or the line cannot be moved.
void RebuildPoleGraphic(Record* pole, Record* space) {
    Record* graphic = FindObjectGraphic(GetObjectCommonRecord(pole), space);
    if (graphic == nullptr) return;
    // Without the flag's and the object's graphics the line keeps the ends it has.
    PoleSegment s;
    if (!PoleSegmentInSpace(pole, graphic, s)) ReadPoleLine(graphic, s);
    // Off screen there is nothing to erase: the line's points move where they are.
    const int status = GetGraphicStatus(graphic);
    if ((IsGraphicNeverDrawn(graphic) || status == kGraphicRefreshed) && MovePoleLine(graphic, s))
        return;
    RebuildGraphic(graphic, kGraphicRefreshed, [&](Record* g) {
        BuildPoleSymbol(g, s.objectEnd.x, s.objectEnd.y, s.flagEnd.x, s.flagEnd.y);
    });
}

// Stays within the space of the given graphic. To cover other spaces it must be called for the
// graphic there too, as RebuildGeometricDependants does by walking the object's graphics.
void RebuildNodeDependants(Record* nodeGraphic) {
    Record* node = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, nodeGraphic));
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, nodeGraphic);
    if (node == nullptr || space == nullptr) return;
    for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT})
        ForEachMember(rel, node, [&](Record* l) { RebuildLinkGraphics(l, space); });
    ForEachMember(R_NOEUD_HAMPE, node, [&](Record* p) { RebuildPoleGraphic(p, space); });
    for (int rel : {R_NOEUD_TRAITUNION_1, R_NOEUD_TRAITUNION_2})
        ForEachMember(rel, node, [&](Record* r) { RebuildRelaterGraphic(r, space); });
}

// The counterpart for flags: poles and relaters follow, and the flag's own position is left alone.
void RebuildFlagDependants(Record* flagGraphic) {
    Record* flag = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, flagGraphic));
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, flagGraphic);
    if (flag == nullptr || space == nullptr) return;
    ForEachMember(R_DRAPEAU_HAMPE, flag, [&](Record* p) { RebuildPoleGraphic(p, space); });
    for (int rel : {R_DRAPEAU_TRAITUNION_1, R_DRAPEAU_TRAITUNION_2})
        ForEachMember(rel, flag, [&](Record* r) { RebuildRelaterGraphic(r, space); });
}

// Finds a base point, adds an offset scaled by the space's zoom, and writes the result as the
// graphic's new position. The base is the object's position or, on a link, a point of its middle
// segment. The pole is rebuilt last, because its ends are read from the graphic just moved.
void UpdateFlagPosition(Record* flag, Record* space) {
    Record* common = GetObjectCommonRecord(flag);
    Record* graphic = FindObjectGraphic(common, space);
    if (graphic == nullptr) return;
    Record* object = RecGetOwner(R_OBJAPP_OBJAPP, common);
    Record* model = GetFlagModel(common);
    if (object != nullptr) {
        double baseX = RecGetDouble(object, A_OBJAPP_X);
        double baseY = RecGetDouble(object, A_OBJAPP_Y);
        if (RecGetInt(object, A_OBJAPP_TYPEAPP) == T_ARC) {
            Record* lg = FindObjectGraphic(object, space);
            // The middle segment comes from the link's symbol. Without one the flag and its pole
            // stay as they are.
            if (lg == nullptr || GraphicSymbol(lg) == nullptr) return;
            const auto [a, b] = GetMiddleSegment(lg);
            const double p = RecGetDouble(model, A_CLASSE_POURCENTARC);
            // The share p runs from a to b: with p = 0.25, a = (0, 0) and b = (8, 4), the base is
            // (2, 1).
            baseX = (1 - p) * a.x + p * b.x;
            baseY = (1 - p) * a.y + p * b.y;
        }
        const double z = RecGetDouble(space, A_ESPACE_ZOOML);
        double dx, dy;
        // Unless the position is 1, the offset is the model's plus the flag's own: 10 + 5 at zoom
        // 2 gives 30. For 1 it is taken from the stored position: a flag stored at 110 with its
        // base at 100 goes to 120 at zoom 2.
        if (RecGetInt(flag, A_DRAPEAU_POSITION) != 1) {
            const double mx = model != nullptr ? RecGetDouble(model, A_CLASSE_DELTAX) : 0;
            const double my = model != nullptr ? RecGetDouble(model, A_CLASSE_DELTAY) : 0;
            dx = (mx + RecGetDouble(flag, A_DRAPEAU_DX)) * z;
            dy = (my + RecGetDouble(flag, A_DRAPEAU_DY)) * z;
        } else {
            dx = (RecGetDouble(common, A_OBJAPP_X) - baseX) * z;
            dy = (RecGetDouble(common, A_OBJAPP_Y) - baseY) * z;
        }
        RecSetDouble(graphic, A_OBJGRAPH_NEWX, baseX + dx);
        RecSetDouble(graphic, A_OBJGRAPH_NEWY, baseY + dy);
        // The stored position is written back at zoom 1 only. At another zoom it would take in the
        // scaled offset, and the branch for position 1 would scale that again on the next call.
        if (space != GetDefaultSpace() && z == 1.0) {
            RecSetDouble(common, A_OBJAPP_X, baseX + dx);
            RecSetDouble(common, A_OBJAPP_Y, baseY + dy);
        }
    }
    // Marks a drawn graphic so the next display takes up the new place; the other statuses are
    // kept.
    if (GetGraphicStatus(graphic) == kGraphicDisplayed) SetStatus(graphic, kGraphicModified);
    if (Record* pole = FirstMemberOrNull(R_DRAPEAU_HAMPE, flag)) RebuildPoleGraphic(pole, space);
}

// Places the port on its numbered segment of the link, counted from 1, at the stored fraction of
// that segment. The path is traced anew for the space, so the port follows the link as it now
// runs.
void UpdatePortPositionOnLink(Record* portCommon, Record* space) {
    Record* linkCommon = RecGetOwner(R_OBJAPP_OBJAPP, portCommon);
    Record* link = GetObjectSpecificRecord(linkCommon);
    Record* port = GetObjectSpecificRecord(portCommon);
    Record* graphic = FindObjectGraphic(portCommon, space);
    if (link == nullptr || port == nullptr || graphic == nullptr) return;
    const std::vector<Point> points = BuildLinkPolyline(link, space);
    const int n = static_cast<int>(points.size());
    int s = RecGetInt(port, A_POINTOBJET_NUMVECT);
    // A port moved off its link has no segment to sit on: it keeps its place.
    if (s < 0) return;
    // 0 means the middle of the link: five points give 2, the segment from points[1] to points[2].
    if (s == 0) s = n / 2;
    // A number beyond the last segment, left over from a longer path, also falls back to the
    // middle: 6 on a link of four points becomes 2.
    if (n <= s) {
        if (n < 2) return;
        s = n / 2;
    }
    // Reached with 0 when the path has a single point; points[s - 1] would then index before the
    // first element.
    if (s == 0) return;
    if (GetGraphicStatus(graphic) == kGraphicDisplayed) SetStatus(graphic, kGraphicModified);
    const double f = RecGetDouble(port, A_POINTOBJET_POURCENTARC);
    // With the segment from (0, 0) to (10, 0) and a fraction of 0.3, the port stands at x = 3.
    RecSetDouble(graphic, A_OBJGRAPH_NEWX, points[s - 1].x + (points[s].x - points[s - 1].x) * f);
    RecSetDouble(graphic, A_OBJGRAPH_NEWY, points[s - 1].y + (points[s].y - points[s - 1].y) * f);
    if (Record* lg = FindObjectGraphic(linkCommon, space)) UpdateGraphicLabels(lg);
}

void UpdateGraphicLabels(Record* graphic) {
    const bool onLink = RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH) == T_ARC;
    ForEachMember(R_OBJGRAPH_TEXTEGRAPH, graphic, [&](Record* label) {
        // A label marked for deletion has no further use for a place; UpdateLabelTexts removes it
        // later. The return skips this label, not the rest.
        if (RecGetInt(label, A_TEXTEGRAPH_STATUT) == kLabelDelete) return;
        Record* text = RecGetOwner(R_TEXTEVAR_TEXTEGRAPH, label);
        // A label moved by hand stays where it was put, except on a link.
        if (text != nullptr && RecGetInt(text, A_TEXTEVAR_DEPLACE) != 0 && !onLink) return;
        PlaceLabelText(label);
    });
}

// Takes the labels from their on-screen statuses to the matching off-screen ones, so they are
// drawn again. ForEachMember has to allow the callback to delete the record it was handed, here
// and in the two commit walks below.
void UpdateLabelTexts(Record* graphic) {
    ForEachMember(R_OBJGRAPH_TEXTEGRAPH, graphic, [&](Record* label) {
        switch (RecGetInt(label, A_TEXTEGRAPH_STATUT)) {
        case kLabelDisplayed:
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelNew);
            break;
        case kLabelHidden:
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelHiddenOffScreen);
            break;
        case kLabelRecompute: {
            const char16_t* value = nullptr;
            if (Record* text = RecGetOwner(R_TEXTEVAR_TEXTEGRAPH, label)) {
                Record* property = RecGetOwner(R_VARAPP_TEXTEVAR, text);
                // The label shows the property's value when its text mode is F_PROPERTY_VALUE, and
                // the name otherwise. A label without a text, or with a null string, ends up with
                // empty text.
                const bool showsValue =
                    property != nullptr && RecGetInt(property, A_VARAPP_TEXTE) == F_PROPERTY_VALUE;
                value = RecGetString(text, showsValue ? A_TEXTEVAR_VALEUR : A_TEXTEVAR_NOM);
            }
            RecSetString(label, A_TEXTEGRAPH_VALTEXTE, value != nullptr ? value : u"");
            RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelNew);
            break;
        }
        case kLabelDelete:
            RecDeleteTEXTEGRAPH(label);
            break;
        default:
            break;
        }
    });
}

// Settles one entry of either type, whose state attribute the caller names. States already settled
// fall through unchanged, so a second call does nothing. An entry pending removal is deleted, and
// the caller must not use it afterwards.
void CommitEntryState(Record* entry, int stateAttribute) {
    switch (RecGetInt(entry, stateAttribute)) {
    case kEntryPending:
        RecSetAttribute(entry, stateAttribute, kEntryInForce);
        break;
    case kEntryPendingWithdraw:
        RecSetAttribute(entry, stateAttribute, kEntryWithdrawn);
        break;
    case kEntryPendingRemoval:
        RecDeleteRecord(entry);
        break;
    default:
        break;
    }
}

void CommitSelectionMark(Record* graphic) {
    if (Record* mark = FirstMemberOrNull(R_OBJGRAPH_SELECTGRAPH, graphic)) {
        // A mark on its way out is deleted. Any other goes back to waiting to be drawn, since the
        // graphic itself is about to be drawn again.
        if (RecGetInt(mark, A_SELECTGRAPH_STATUT) == kSelectionRemoving)
            RecDeleteSELECTGRAPH(mark);
        else
            RecSetInt(mark, A_SELECTGRAPH_STATUT, kSelectionToDraw);
    }
}

// Completes an effect change made while the graphic was on screen: the replaced entry is deleted
// and its successor comes into force in the same walk.
void CommitGraphicState(Record* graphic) {
    ForEachMember(R_OBJGRAPH_EFFDIR, graphic,
                  [](Record* e) { CommitEntryState(e, A_EFFDIR_ETAT); });
    ForEachMember(R_OBJGRAPH_EFFSSFIG, graphic,
                  [](Record* e) { CommitEntryState(e, A_EFFSSFIG_ETAT); });
    CommitSelectionMark(graphic);
}

// Clears the background, then moves each graphic from its on-screen status to the off-screen
// counterpart. Graphics that are already new, refreshed or hidden off screen keep their status.
void MarkSpaceForRedraw(Record* space) {
    ClearSpaceBackground(space);
    ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
        switch (GetGraphicStatus(g)) {
        // No entries are committed here: the effect setters turn a displayed graphic into a
        // modified one before they give it a pending entry.
        case kGraphicDisplayed:
            SetStatus(g, kGraphicRefreshed);
            UpdateLabelTexts(g);
            break;
        // A hidden graphic takes pending entries without changing status, so it has to be
        // committed like a modified one.
        case kGraphicHidden:
            CommitGraphicState(g);
            UpdateLabelTexts(g);
            SetStatus(g, kGraphicHiddenOffScreen);
            break;
        case kGraphicModified:
            CommitGraphicState(g);
            UpdateLabelTexts(g);
            SetStatus(g, kGraphicRefreshed);
            break;
        // The copy made by RebuildGraphic has taken over, and the old drawing kept for erasing
        // went with the background.
        case kGraphicObsolete:
            DeleteGraphicObject(g);
            break;
        default:
            break;
        }
    });
}

// Cuts the range from min to max into 32 equal strips and sets the bit of each strip the interval
// touches. For 0 to 32 with low 3.5 and high 5.2, w is 1, i is 3 and j becomes 6, so bits 3, 4 and
// 5 are set: 0x38.
std::uint32_t GetStripMask(double low, double high, double min, double max) {
    const double w = (max - min) * 0.03125;
    // A range without width is one band that every part of it covers.
    if (!(w > 0)) return 0xFFFFFFFFu;
    if (low <= min) low = min;
    if (high >= max) high = max;
    const double fi = std::trunc((low - min) / w);
    const double fj = std::trunc((high - min) / w);
    // Limited while still a double, because converting a value outside the range of int is
    // undefined. An interval below the range by a strip or more gives j = 0 and an empty mask.
    const int i = fi > 31 ? 31 : static_cast<int>(fi);
    int j = fj > 32 ? 32 : fj < -1 ? -1 : static_cast<int>(fj);
    // j is one past the last strip. A high equal to max already gives 32 and must not grow, as
    // shifting a 32-bit value by 32 is undefined.
    if (j < 32) ++j;
    std::uint32_t mask = 0;
    for (int b = i; b < j; ++b)
        mask |= 1u << b;
    return mask;
}

} // namespace vesk
