// Copies of graphic objects and of their symbols, the release of a net's graphics, and the
// placement transforms of element graphics carried there and back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "attributes/entries/attribute_entries.h"
#include "display/render/graphic_object.h"
#include "graph/delete/delete_services.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/query/propagate.h"
#include "graph/symbol_shapes.h"
#include "graph/transform.h"
#include "graphics_support.h"
#include "store/type_list.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Builds graphics and their display entries record by record, without the public calls, so that a
// test can set states and owners freely, and reads them back as plain values that can be compared.
class GraphicCopyTest : public testing::GraphicsTest {
  protected:
    // A new entry goes to the head of the graphic's chain, so entries are read in the reverse of
    // the order in which they were made.
    static Record* Entry(Record* graphic, int code, int state, int value) {
        Record* e = RecCreateEFFDIR(graphic);
        RecSetInt(e, A_EFFDIR_TYPEEFF, code);
        RecSetInt(e, A_EFFDIR_ETAT, state);
        RecSetInt(e, A_EFFDIR_VALINT, value);
        return e;
    }
    // A null name leaves the subsymbol name unset, which is a different case from giving an empty
    // one.
    static Record* SubEntry(Record* graphic, const char16_t* sub, int state, int value) {
        Record* e = RecCreateEFFSSFIG(graphic);
        RecSetString(e, A_EFFSSFIG_NOMFIG, u"valve");
        if (sub != nullptr) RecSetString(e, A_EFFSSFIG_NOMSSFIG, sub);
        RecSetInt(e, A_EFFSSFIG_TYPEEFF, FLineColor);
        RecSetInt(e, A_EFFSSFIG_ETAT, state);
        RecSetInt(e, A_EFFSSFIG_VALINT, value);
        return e;
    }
    // The filter and group are the owners of an entry's source effect; both are null for an entry
    // set on the object itself.
    struct Seen {
        int code, value, state;
        Record* filter;
        Record* group;
        bool operator==(const Seen&) const = default;
    };
    static std::vector<Seen> Entries(Record* graphic) {
        std::vector<Seen> out;
        ForEachMember(R_OBJGRAPH_EFFDIR, graphic, [&](Record* e) {
            out.push_back({RecGetInt(e, A_EFFDIR_TYPEEFF), RecGetInt(e, A_EFFDIR_VALINT),
                           RecGetInt(e, A_EFFDIR_ETAT), RecGetOwner(R_EFFVAR_EFFDIR, e),
                           RecGetOwner(R_EFFCLASSE_EFFDIR, e)});
        });
        return out;
    }
    // Walks the list of registered symbols; its end may show as null or as the list head, so both
    // stop the count.
    static std::size_t SymbolCount() {
        std::size_t n = 0;
        const Record* head = RecTypeHead(T_FIGURINE);
        for (Record* s = RecFirstOfType(T_FIGURINE); s != nullptr && s != head;
             s = RecNextOfType(T_FIGURINE, s))
            ++n;
        return n;
    }
    static std::vector<std::pair<std::u16string, int>> SubEntries(Record* graphic) {
        std::vector<std::pair<std::u16string, int>> out;
        ForEachMember(R_OBJGRAPH_EFFSSFIG, graphic, [&](Record* e) {
            const char16_t* sub = RecGetString(e, A_EFFSSFIG_NOMSSFIG);
            // An unset name gets a visible marker, so that a copy that turns it into an empty
            // string can be told apart.
            out.emplace_back(sub != nullptr ? sub : u"<null>", RecGetInt(e, A_EFFSSFIG_ETAT));
        });
        return out;
    }
};

// A graphic with own, filter and group entries in every state, and subsymbol entries.
TEST_F(GraphicCopyTest, PartialAndFullCopiesKeepOrderAndOwners) {
    Record* common = NewCommon(T_NOEUD);
    Record* master = AddGraphic(common, space_, kGraphicDisplayed, 4, 5);
    Record* group = RecCreateCLASSE();
    Record* groupEffect = RecCreateEFFCLASSE(group);
    Record* filterEffect =
        RecCreateEFFVAR(RecCreateCODE(RecCreateVARCODEE(RecCreateVARAPP(group))));
    Record* symbol = RecCreateFIGURINE();
    // Created tail first: the chain reads own entries, then the filter's, then the group's.
    RecInsertMember(R_EFFCLASSE_EFFDIR, groupEffect, Entry(master, FFillColor, kEntryInForce, 8));
    RecInsertMember(R_EFFCLASSE_EFFDIR, groupEffect, Entry(master, FLineColor, kEntryInForce, 7));
    RecInsertMember(R_EFFVAR_EFFDIR, filterEffect, Entry(master, FSymbol, kEntryPending, 0));
    // Relies on the symbol entry made just above still being the head of the chain; any entry
    // created in between would be tied to the symbol instead.
    RecInsertMember(R_FIGURINE_EFFDIR, symbol, FirstMemberOrNull(R_OBJGRAPH_EFFDIR, master));
    Entry(master, FLineWidth, kEntryPendingRemoval, 1);
    Entry(master, FLineStyle, kEntryPendingWithdraw, 2);
    Entry(master, FLineColor, kEntryPending, 3);
    Entry(master, FTextColor, kEntryInForce, 4);
    // Subsymbol entries get the same mix: one owned by the group, one of the graphic's own without
    // a name, and one on its way out.
    RecInsertMember(R_EFFCLASSE_EFFSSFIG, groupEffect, SubEntry(master, u"g", kEntryInForce, 1));
    SubEntry(master, nullptr, kEntryPending, 2);
    SubEntry(master, u"gone", kEntryPendingRemoval, 3);

    // Code 2078 copies the graphic's own entries and leaves out those of the filter and the group.
    Record* partial = CreateGraphicObject(master, other_, 2078);
    // The line width awaiting removal is dropped. Entries in force or pending arrive in state 1,
    // while the one awaiting withdrawal is kept in state 0.
    EXPECT_EQ(Entries(partial), (std::vector<Seen>{{FTextColor, 4, 1, nullptr, nullptr},
                                                   {FLineColor, 3, 1, nullptr, nullptr},
                                                   {FLineStyle, 2, 0, nullptr, nullptr}}));
    // The unset subsymbol name comes out as an empty string in the copy.
    EXPECT_EQ(SubEntries(partial), (std::vector<std::pair<std::u16string, int>>{{u"", 1}}));
    // The copy starts as new although its master is displayed, but takes over the master's place
    // (4, 5).
    EXPECT_EQ(RecGetInt(partial, A_OBJGRAPH_STATUT), kGraphicNew);
    EXPECT_EQ(RecGetDouble(partial, A_OBJGRAPH_X), 4);
    EXPECT_EQ(RecGetDouble(partial, A_OBJGRAPH_NEWY), 5);
    EXPECT_EQ(RecGetInt(partial, A_OBJGRAPH_TYPEGRAPH), T_NOEUD);

    // Code 2079 adds the filter's and group's entries after the own ones. Line colour then appears
    // twice, 3 from the object and 7 from the group, so copying must not merge entries of the same
    // code.
    Record* full = CreateGraphicObject(master, other_, 2079);
    EXPECT_EQ(Entries(full), (std::vector<Seen>{{FTextColor, 4, 1, nullptr, nullptr},
                                                {FLineColor, 3, 1, nullptr, nullptr},
                                                {FLineStyle, 2, 0, nullptr, nullptr},
                                                {FSymbol, 0, 1, filterEffect, nullptr},
                                                {FLineColor, 7, 1, nullptr, groupEffect},
                                                {FFillColor, 8, 1, nullptr, groupEffect}}));
    Record* symbolEntry = nullptr;
    ForEachMember(R_OBJGRAPH_EFFDIR, full, [&](Record* e) {
        if (RecGetInt(e, A_EFFDIR_TYPEEFF) == FSymbol) symbolEntry = e;
    });
    // The copied entry must point at the same symbol as the master's, not at a duplicate or at
    // nothing.
    EXPECT_EQ(RecGetOwner(R_FIGURINE_EFFDIR, symbolEntry), symbol);
    EXPECT_EQ(SubEntries(full), (std::vector<std::pair<std::u16string, int>>{{u"", 1}, {u"g", 1}}));

    // Nothing but superseded entries: nothing to copy.
    Record* stale = AddGraphic(NewCommon(T_NOEUD), space_, kGraphicDisplayed);
    Entry(stale, FLineColor, kEntryPendingRemoval, 1);
    SubEntry(stale, u"s", kEntryPendingRemoval, 1);
    Record* empty = CreateGraphicObject(stale, other_, 2079);
    EXPECT_TRUE(Entries(empty).empty());
    EXPECT_TRUE(SubEntries(empty).empty());
    RecDeleteRecord(symbol);
}

TEST_F(GraphicCopyTest, SymbolCopiesKeepItemAndPointOrder) {
    // The target of the subsymbol item further down, kept separate so that the test can see
    // whether a copy refers to it or duplicates it.
    Record* drawn = RecCreateFIGURINE();
    Record* source = RecCreateFIGURINE();
    RecSetString(source, A_FIGURINE_NOM, u"valve");
    RecSetDouble(source, A_FIGURINE_XMAX, 2.5);
    ItemPlace place{source, nullptr, nullptr};
    AddItemAttribute(place, kItemLineColor, 3, 0);
    Record* line = AddShapeItem(place, kItemPolyline);
    // The y values are squares, 0, 1, 4 and 9, so a reversed or shuffled copy cannot give the same
    // list.
    for (int i = 0; i < 4; ++i)
        AddShapePoint(line, kItemPolyline, i, i * i, i + 1);
    AddCircleItem(place, 1, 1, 0.5);
    // The subsymbol record gets no name and the text item below no string, so the copy has to get
    // through both unset values.
    RecCreateSOUSFIG(drawn, InsertItem(place, kItemSubsymbol)); // no name at all
    AddTextItem(place, 0, 0, nullptr);

    const auto codes = [](Record* symbol) {
        std::vector<int> out;
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            out.push_back(RecGetInt(i, A_ITEM_CODE));
        return out;
    };
    // Only polyline items contribute, and points are read from the last member to the first, the
    // order in which they were added.
    const auto points = [](Record* symbol) {
        std::vector<double> out;
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
             i = RecPrevMember(R_FIGURINE_ITEM, i)) {
            Record* shape = RecGetInt(i, A_ITEM_CODE) == kItemPolyline ? GetItemRecord(i) : nullptr;
            if (shape == nullptr) continue;
            for (Record* p = RecLastMember(R_POLYLINE_PTPL, shape); p != nullptr && p != shape;
                 p = RecPrevMember(R_POLYLINE_PTPL, p))
                out.push_back(RecGetDouble(p, A_PTPL_Y));
        }
        return out;
    };
    Record* copy = BuildDrawingGraphics(source);
    EXPECT_EQ(codes(copy), codes(source));
    EXPECT_EQ(codes(copy), (std::vector<int>{kItemLineColor, kItemPolyline, kItemCircle,
                                             kItemSubsymbol, kItemText}));
    EXPECT_EQ(points(copy), (std::vector<double>{0, 1, 4, 9}));
    EXPECT_EQ(std::u16string(RecGetString(copy, A_FIGURINE_NOM)), u"valve");
    EXPECT_EQ(RecGetDouble(copy, A_FIGURINE_XMAX), 2.5);
    // Positions count from 1 in drawing order: colour, polyline, circle, then the subsymbol at 4.
    Record* sub = GetItemRecord(FindItemAtPosition(copy, 4));
    ASSERT_NE(sub, nullptr);
    // The copy shares the symbol drawn by the subsymbol; that symbol is not copied along with the
    // item.
    EXPECT_EQ(RecGetOwner(R_FIGURINE_SOUSFIG, sub), drawn);
    const char16_t* subName = RecGetString(sub, A_SOUSFIG_NOM);
    // Accepts an unset or an empty name, since either stands for no name.
    EXPECT_EQ(std::u16string(subName != nullptr ? subName : u""), u"");

    // One item appended to an existing symbol goes last in drawing order.
    BuildDrawingItems(FindItemAtPosition(source, 1), copy);
    EXPECT_EQ(codes(copy).back(), kItemLineColor);
    EXPECT_EQ(codes(copy).size(), 6u);
    // The symbol being referred to is deleted last, after the two whose subsymbol items point to
    // it.
    for (Record* s : {copy, source, drawn})
        RecDeleteRecord(s);
}

// Never-drawn graphics go at once with the symbols built for them; graphics on screen stay in
// their space in status 4, off the element, to be erased.
TEST_F(GraphicCopyTest, ReleasingANetDeletesWhatWasNeverDrawn) {
    struct Row {
        int type, status;
        bool kept;
    };
    // Whether a graphic is kept depends on its status and not on the element's type: new and
    // hidden off screen go, the others have been on screen and stay.
    const Row rows[] = {
        {T_NOEUD, kGraphicNew, false},
        {T_NOEUD, kGraphicHiddenOffScreen, false},
        {T_NOEUD, kGraphicDisplayed, true},
        {T_ARC, kGraphicModified, true},
        {T_ARC, kGraphicNew, false},
        {T_INDIC, kGraphicHidden, true},
        {T_TRAITUNION, kGraphicRefreshed, true},
    };
    std::vector<Record*> graphics;
    std::vector<Record*> commons;
    for (const Row& r : rows) {
        Record* common = NewCommon(r.type);
        Record* g = AddGraphic(common, space_, r.status);
        // Other types than nodes get a symbol of their own, standing for the one built to draw
        // them; the node graphics are left without one.
        if (r.type != T_NOEUD) RecInsertMember(R_FIGURINE_OBJGRAPH, RecCreateFIGURINE(), g);
        graphics.push_back(g);
        commons.push_back(common);
    }
    // Counted after the setup, so that the later difference comes from the release alone.
    const std::size_t symbols = SymbolCount();
    ReleaseNetDisplayData(net_);
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Holds for the kept graphics too: they leave their element and remain reachable through
        // their space.
        EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_OBJGRAPH, commons[i]), nullptr) << i;
        if (!rows[i].kept) {
            EXPECT_EQ(RecRegisteredType(graphics[i]), 0) << i;
            // Counts a symbol just for the deleted graphics that had one. Here that is the new
            // link's graphic, so the total must fall by exactly one.
            dropped += rows[i].type != T_NOEUD ? 1 : 0;
            continue;
        }
        // The type is asserted before the record is read, because a graphic deleted by mistake
        // would leave a stale pointer.
        ASSERT_EQ(RecRegisteredType(graphics[i]), T_OBJGRAPH) << i;
        EXPECT_EQ(GetGraphicStatus(graphics[i]), kGraphicObsolete) << i;
        EXPECT_EQ(RecGetOwner(R_ESPACE_OBJGRAPH, graphics[i]), space_) << i;
    }
    EXPECT_EQ(SymbolCount(), symbols - dropped);
    // The kept graphics no longer belong to an element, so the test has to delete them itself.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        if (rows[i].kept) RecDeleteRecord(graphics[i]);
}

// Every transform built for an element graphic is undone by the inverse.
TEST_F(GraphicCopyTest, EveryElementTransformRoundTrips) {
    // A setting fills either the integer, for a symmetry code, or the number, for an angle or a
    // factor; the other stays 0.
    struct Setting {
        int code;
        int i;
        double d;
    };
    // Goes from no setting at all to a repeated rotation, two symmetries with a negative angle,
    // and a general scale combined with an x scale. Mixed cases matter because the inverse has to
    // undo the steps in the opposite order.
    const std::vector<std::vector<Setting>> settings = {
        {},
        {{FRotation, 0, 30}, {FRotation, 0, 60}},
        {{FSymmetry, 2039, 0}},
        {{FSymmetry, 2039, 0}, {FSymmetry, 2040, 0}, {FRotation, 0, -17}},
        {{FXYScaling, 0, 2.5}, {FRotation, 0, 200}},
        {{FXScaling, 0, 2}, {FYScaling, 0, 0.5}, {FSymmetry, 2041, 0}},
        {{FXYScaling, 0, 0.75}, {FXScaling, 0, 3}, {FRotation, 0, 45}, {FSymmetry, 2040, 0}},
    };
    RecSetDouble(space_, A_ESPACE_TAILLEFIG, 1.75);
    const double points[][2] = {{0, 0}, {1, 0}, {-2.5, 3.25}, {100, -40}};
    // Nine types, seven settings and four points make 252 round trips.
    for (int type : {T_NOEUD, T_DRAPEAU, T_MOTIF, T_HABILLAGE, T_POINTOBJET, T_ARC, T_INDIC,
                     T_HAMPE, T_TRAITUNION})
        for (std::size_t s = 0; s < settings.size(); ++s) {
            Record* g = AddGraphic(NewCommon(type), space_, kGraphicNew, 12, -7);
            for (const Setting& e : settings[s]) {
                // Both value fields are written, so the entry is complete whichever one its code
                // reads.
                Record* entry = Entry(g, e.code, kEntryInForce, e.i);
                RecSetDouble(entry, A_EFFDIR_VALFLOAT, e.d);
            }
            const PlacementTransform t = GetElementTransform(g);
            for (const auto& p : points) {
                const Point there = TransformPoint(p[0], p[1], t);
                const Point back = InverseTransformPoint(there, t);
                // The tolerance grows with the coordinate: 1e-9 for 0, but about 1e-7 for 100,
                // where rounding errors are larger.
                EXPECT_NEAR(back.x, p[0], 1e-9 * (1 + std::fabs(p[0]))) << type << " " << s;
                EXPECT_NEAR(back.y, p[1], 1e-9 * (1 + std::fabs(p[1]))) << type << " " << s;
                // The intermediate point must also be a real number, so that a division by zero is
                // caught on the way there.
                EXPECT_TRUE(std::isfinite(there.x) && std::isfinite(there.y));
            }
        }
}

} // namespace
} // namespace vesk

namespace vesk {
namespace {

// Priority, detectability and highlighting pass on to patterns and ports (priority one higher,
// so that they are drawn after the link) and stop at whatever sets its own value.
TEST_F(GraphicCopyTest, DisplayStatesPassOnUnlessSetOnTheirOwn) {
    Record* link = NewLink(NewNode(), NewNode(5, 0));
    Record* linkCommon = CommonOf(link, R_OBJAPP_ARC);
    // Makes a port below the given owner. The pattern further down is tied to the link by its own
    // record instead, and the two routes do not pass on the same states.
    const auto child = [&](Record* owner) {
        Record* c = NewCommon(T_POINTOBJET);
        RecCreatePOINTOBJET(c);
        RecInsertMember(R_OBJAPP_OBJAPP, owner, c);
        return c;
    };
    Record* pattern = NewCommon(T_MOTIF);
    RecCreateMOTIF(pattern, link, nullptr);
    Record* port = child(linkCommon);
    Record* ownPort = child(linkCommon);
    // An entry of its own marks the port as setting priority and detectability itself.
    // Highlighting gets no such entry.
    for (int code : {FPriority, FDetectability})
        SetOwnAttributeEntry(ownPort, code, code == FPriority ? 50 : 1);
    // One graphic on screen and one never drawn, to see what a change of state does to each
    // status.
    Record* shown = AddGraphic(linkCommon, space_, kGraphicDisplayed);
    Record* fresh = AddGraphic(linkCommon, other_, kGraphicNew);
    // Known starting values, unlike those passed on, show which records the calls reached.
    for (Record* c : {linkCommon, pattern, port, ownPort}) {
        RecSetInt(c, A_OBJAPP_PRIOR, -5);
        RecSetInt(c, A_OBJAPP_DETEC, 1);
    }

    // The link takes 10 and its pattern and port 11.
    PropagatePriority(linkCommon, 10);
    PropagateDetectability(linkCommon, 0);
    PropagateHighlighting(linkCommon, 1);
    struct Row {
        const char* what;
        Record* common;
        int priority, detectability, highlighting;
    };
    // The port with its own entries keeps the starting -5, since passing on skips it and does not
    // write its entry's 50 either. It still takes the highlighting, for which it has no entry.
    const Row rows[] = {{"link", linkCommon, 10, 0, 1},
                        {"pattern: no detectability from the link", pattern, 11, 1, 1},
                        {"port", port, 11, 0, 1},
                        {"port with its own values", ownPort, -5, 1, 1}};
    for (const Row& r : rows) {
        EXPECT_EQ(RecGetInt(r.common, A_OBJAPP_PRIOR), r.priority) << r.what;
        EXPECT_EQ(RecGetInt(r.common, A_OBJAPP_DETEC), r.detectability) << r.what;
        EXPECT_EQ(RecGetInt(r.common, A_OBJAPP_EVID), r.highlighting) << r.what;
    }
    // The displayed graphic is marked as modified, while the one never drawn stays new.
    EXPECT_EQ(GetGraphicStatus(shown), kGraphicModified);
    EXPECT_EQ(GetGraphicStatus(fresh), kGraphicNew);
}

} // namespace
} // namespace vesk
