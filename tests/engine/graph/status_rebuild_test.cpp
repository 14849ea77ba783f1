// The graphic status protocol: what rebuilds, commits and whole-space redraws leave behind,
// and how often a graphic can be replaced before the next display pass.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "display/render/graphic_object.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graphics_support.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

using Statuses = std::vector<int>;

// Puts graphics with a chosen status into a space, runs a rebuild, a redraw or a position update,
// and reads the statuses back newest first. A rebuild may leave two graphics for one element: the
// replacement in front and the obsolete one behind it until a display pass or a redraw erases it.
// Several tests also compare the store's count of live records, so records made between two
// readings must be accounted for.
class StatusTest : public testing::GraphicsTest {
  protected:
    // A link between two nodes, with graphics of the three in the space.
    Record* LinkWithGraphic(Record* space, int status) {
        Record* a = NewNode();
        Record* b = NewNode(10, 0);
        AddGraphic(CommonOf(a, R_OBJAPP_NOEUD), space, kGraphicDisplayed, 0, 0);
        AddGraphic(CommonOf(b, R_OBJAPP_NOEUD), space, kGraphicDisplayed, 10, 0);
        Record* link = NewLink(a, b);
        // Adds the graphic without building a symbol for it. The first symbol comes from the
        // rebuild under test, and the record counts further down rely on that.
        AddGraphic(CommonOf(link, R_OBJAPP_ARC), space, status);
        return link;
    }
    static Record* Symbol(Record* graphic) { return GraphicSymbol(graphic); }
    // How many records the symbol holds, itself included: what a copy of it adds.
    static std::size_t SymbolSize(Record* symbol) {
        // The size is the rise in live records while the copy exists, so nothing else may be
        // created between the two readings.
        const std::size_t before = GetStoreMemory().live_records;
        Record* copy = CopySymbol(symbol);
        const std::size_t size = GetStoreMemory().live_records - before;
        // The copy has to go completely, or later counts in the calling test would be too high by
        // its size.
        RecDeleteRecord(copy);
        return size;
    }
};

// Rows that start as new, hidden off screen, refreshed or obsolete come back with the single
// status 2, 5, 6 or 4, which is the key to reading the numbers in the table.
TEST_F(StatusTest, RebuildRuleByStartStatusAndKind) {
    // Start status x element kind -> the element's graphics in the space after one rebuild
    // and after a second one before any display (newest first).
    struct Case {
        int kind; // T_ARC through RebuildLinkGraphics, others through their own rebuild
        int start;
        // The two lists are equal in every row: a second rebuild before any display works on the
        // waiting replacement instead of adding a third graphic.
        Statuses once, twice;
    };
    // A displayed or modified graphic becomes obsolete (4) and gets a replacement whose status
    // depends on the kind: 6 for links and poles, 2 for patterns, rerouters and relaters. A hidden
    // one gets a replacement with 5 in the rows for links and relaters. Graphics already waiting
    // to be drawn are kept as the only one.
    const Case cases[] = {
        {T_ARC, kGraphicDisplayed, {6, 4}, {6, 4}},
        {T_ARC, kGraphicModified, {6, 4}, {6, 4}},
        {T_ARC, kGraphicHidden, {5, 4}, {5, 4}},
        {T_ARC, kGraphicNew, {2}, {2}},
        {T_ARC, kGraphicHiddenOffScreen, {5}, {5}},
        {T_ARC, kGraphicRefreshed, {6}, {6}},
        {T_ARC, kGraphicObsolete, {4}, {4}}, // an obsolete graphic is never found
        {T_MOTIF, kGraphicDisplayed, {2, 4}, {2, 4}},
        {T_INDIC, kGraphicModified, {2, 4}, {2, 4}},
        {T_TRAITUNION, kGraphicDisplayed, {2, 4}, {2, 4}},
        {T_TRAITUNION, kGraphicHidden, {5, 4}, {5, 4}},
        {T_HAMPE, kGraphicDisplayed, {6, 4}, {6, 4}},
        {T_HAMPE, kGraphicRefreshed, {6}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " start " << c.start);
        Record* common = nullptr;
        std::function<void()> rebuild;
        if (c.kind == T_ARC) {
            Record* link = LinkWithGraphic(space_, c.start);
            common = CommonOf(link, R_OBJAPP_ARC);
            // Captures by copy because link is local to this branch and the function runs after
            // the branch has ended; a reference would dangle. The other kinds do the same with
            // their own records.
            rebuild = [=, this] { RebuildLinkGraphics(link, space_); };
        } else {
            common = NewCommon(c.kind);
            AddGraphic(common, space_, c.start);
            if (c.kind == T_MOTIF) {
                Record* p = RecCreateMOTIF(common, nullptr, nullptr);
                rebuild = [=, this] { RebuildPatternGraphic(p, space_); };
            } else if (c.kind == T_INDIC) {
                Record* r = RecCreateINDIC(common, nullptr, nullptr, nullptr);
                rebuild = [=, this] { RebuildRerouterGraphic(r, space_); };
            } else if (c.kind == T_TRAITUNION) {
                Record* r = RecCreateTRAITUNION(common, nullptr, nullptr);
                rebuild = [=, this] { RebuildRelaterGraphic(r, space_); };
            } else {
                Record* p = RecCreateHAMPE(common, nullptr);
                rebuild = [=, this] { RebuildPoleGraphic(p, space_); };
            }
        }
        rebuild();
        EXPECT_EQ(StatusesIn(common, space_), c.once);
        rebuild();
        EXPECT_EQ(StatusesIn(common, space_), c.twice);
        // Each graphic that carries a symbol carries its own.
        std::vector<Record*> graphics = GraphicsIn(common, space_);
        // An obsolete graphic is passed over by the rebuild, so no symbol was built that could be
        // checked.
        if (c.start != kGraphicObsolete) {
            ASSERT_NE(Symbol(graphics.front()), nullptr);
            // The replaced graphic may have no symbol at all here, and that also counts as
            // different. What must not happen is two graphics pointing to one symbol, since
            // erasing one would then affect the other.
            for (std::size_t i = 1; i < graphics.size(); ++i)
                EXPECT_NE(Symbol(graphics[i]), Symbol(graphics.front()));
        }
    }
}

TEST_F(StatusTest, RepeatedRebuildsLeaveAtMostTwoGraphicsAndNoStraySymbols) {
    Record* link = LinkWithGraphic(space_, kGraphicDisplayed);
    Record* common = CommonOf(link, R_OBJAPP_ARC);
    // Read after the link, its nodes and their graphics exist, so the difference below comes from
    // the rebuild alone.
    const std::size_t before = GetStoreMemory().live_records;
    RebuildLinkGraphics(link, space_);
    // One copy with its symbol; the original's symbol was never built, so it has none.
    const std::size_t once = GetStoreMemory().live_records;
    // Measured after the count above was stored, because measuring makes a temporary copy.
    const std::size_t symbol = SymbolSize(Symbol(GraphicsIn(common, space_).front()));
    // One record for the new graphic plus those of its symbol: a symbol of 5 records would give
    // before + 6.
    EXPECT_EQ(once, before + 1 + symbol);
    for (int i = 0; i < 4; ++i)
        RebuildLinkGraphics(link, space_);
    EXPECT_EQ(StatusesIn(common, space_), (Statuses{6, 4}));
    // Five rebuilds cost no more records than one, so each repeat must release the symbol it
    // replaces.
    EXPECT_EQ(GetStoreMemory().live_records, once);

    // The display pass's erase step deletes the obsolete graphic; a redraw of the space does
    // the same and turns the copy into a graphic to draw.
    MarkSpaceForRedraw(space_);
    EXPECT_EQ(StatusesIn(common, space_), (Statuses{6}));
    // Exactly one record goes, the obsolete graphic itself, as it had no symbol to take with it.
    EXPECT_EQ(GetStoreMemory().live_records, once - 1);
}

TEST_F(StatusTest, CopiesCarryCommittedEntriesLabelsAndSelection) {
    Record* link = LinkWithGraphic(space_, kGraphicDisplayed);
    Record* common = CommonOf(link, R_OBJAPP_ARC);
    Record* g = GraphicsIn(common, space_).front();
    // A pending position, which the copy must show as its current X of 3.
    RecSetDouble(g, A_OBJGRAPH_NEWX, 3);
    RecSetDouble(g, A_OBJGRAPH_COEFCONTOUR, 1.5);
    auto entry = [&](int code, int state) {
        Record* e = RecCreateEFFDIR(g);
        RecSetInt(e, A_EFFDIR_TYPEEFF, code);
        RecSetInt(e, A_EFFDIR_ETAT, state);
    };
    // Three entries in different states go in and two are expected on the copy. The pending
    // removal is dropped, the pending withdrawal of the width ends in state 0, and the later
    // pending colour ends in state 1. Since the colour occurs twice, the state shows which of its
    // entries survived.
    entry(FLineColor, kEntryPendingRemoval);
    entry(FLineWidth, kEntryPendingWithdraw);
    entry(FLineColor, kEntryPending);
    Record* label = RecCreateTEXTEGRAPH(g);
    RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
    RecSetString(label, A_TEXTEGRAPH_VALTEXTE, u"L1");
    // A label marked for deletion next to a displayed one, to show that only the latter is carried
    // over.
    Record* gone = RecCreateTEXTEGRAPH(g);
    RecSetInt(gone, A_TEXTEGRAPH_STATUT, kLabelDelete);
    RecCreateSELECTGRAPH(g, space_);

    RebuildLinkGraphics(link, space_);
    Record* copy = GraphicsIn(common, space_).front();
    // If the rebuild had made no copy, the front graphic would still be g and the checks below
    // would read the values just set on it.
    ASSERT_NE(copy, g);
    EXPECT_EQ(RecGetDouble(copy, A_OBJGRAPH_X), 3);
    EXPECT_EQ(RecGetDouble(copy, A_OBJGRAPH_COEFCONTOUR), 1.5);
    std::vector<std::pair<int, int>> entries;
    for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, copy); e && e != copy;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e))
        entries.push_back({RecGetInt(e, A_EFFDIR_TYPEEFF), RecGetInt(e, A_EFFDIR_ETAT)});
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{FLineColor, 1}, {FLineWidth, 0}}));
    Record* labelCopy = RecFirstMember(R_OBJGRAPH_TEXTEGRAPH, copy);
    ASSERT_NE(labelCopy, nullptr);
    // Getting back to the owner after one step means that the copy has a single label.
    EXPECT_EQ(RecNextMember(R_OBJGRAPH_TEXTEGRAPH, labelCopy), copy); // the deleted one stayed
    // The label was displayed on the replaced graphic, but on the copy it has not been drawn yet,
    // so it starts as new. The selection mark is set to be drawn for the same reason.
    EXPECT_EQ(RecGetInt(labelCopy, A_TEXTEGRAPH_STATUT), kLabelNew);
    Record* mark = RecFirstMember(R_OBJGRAPH_SELECTGRAPH, copy);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(RecGetInt(mark, A_SELECTGRAPH_STATUT), kSelectionToDraw);
}

TEST_F(StatusTest, LinkRebuildReachesItsDependantsOnlyWhereTheyHaveGraphics) {
    Record* link = LinkWithGraphic(space_, kGraphicDisplayed);
    Record* linkCommon = CommonOf(link, R_OBJAPP_ARC);
    // A pattern shown, a rerouter with no graphic in this space, a relater, and a link bound
    // to this one.
    Record* patternCommon = NewCommon(T_MOTIF);
    // The dependants are attached in different ways: the pattern, rerouter and relater refer to
    // the link in their own records, while the bound link is tied through the common records of
    // both.
    RecCreateMOTIF(patternCommon, link, nullptr);
    AddGraphic(patternCommon, space_, kGraphicDisplayed);
    Record* rerouterCommon = NewCommon(T_INDIC);
    RecCreateINDIC(rerouterCommon, nullptr, link, nullptr);
    // Its only graphic lies in the other space, so a rebuild in space_ must leave it as it is.
    AddGraphic(rerouterCommon, other_, kGraphicDisplayed);
    Record* relaterCommon = NewCommon(T_TRAITUNION);
    RecCreateTRAITUNION(relaterCommon, link, nullptr);
    AddGraphic(relaterCommon, space_, kGraphicModified);
    // Has no ends at all, yet its hidden graphic must still be replaced when the rebuild reaches
    // it.
    Record* bound = NewLink(nullptr, nullptr);
    Record* boundCommon = CommonOf(bound, R_OBJAPP_ARC);
    RecInsertMember(R_OBJAPP_OBJAPP, linkCommon, boundCommon);
    AddGraphic(boundCommon, space_, kGraphicHidden);

    RebuildLinkGraphics(link, space_);
    EXPECT_EQ(StatusesIn(linkCommon, space_), (Statuses{6, 4}));
    // The dependants end up with the statuses of their own kind, not those of the link: the
    // replacements of the pattern and the relater get 2 where the link's gets 6, and the hidden
    // bound link gets 5.
    EXPECT_EQ(StatusesIn(patternCommon, space_), (Statuses{2, 4}));
    EXPECT_EQ(StatusesIn(rerouterCommon, other_), (Statuses{kGraphicDisplayed}));
    EXPECT_EQ(StatusesIn(relaterCommon, space_), (Statuses{2, 4}));
    EXPECT_EQ(StatusesIn(boundCommon, space_), (Statuses{5, 4}));

    // A link with no graphic in a space is skipped with everything behind it.
    RebuildLinkGraphics(link, other_);
    // The rerouter does have a graphic in this space, but the link has none here, and it is the
    // link's graphic that decides whether the dependants are visited.
    EXPECT_EQ(StatusesIn(rerouterCommon, other_), (Statuses{kGraphicDisplayed}));
}

// Each graphic carries two probes. An entry pending removal disappears only if the graphic is
// committed, and a displayed label turns new only if the labels are advanced, so the two effects
// can be told apart.
TEST_F(StatusTest, CommitAndRedrawOfASpace) {
    // Status before the redraw -> after it.
    struct Case {
        int before;
        Statuses after;
    };
    // An obsolete graphic is deleted by the redraw, hence the empty list. The others keep one
    // graphic each, and off-screen, refreshed and new ones keep their status.
    const Case cases[] = {{kGraphicDisplayed, {6}}, {kGraphicHidden, {5}},
                          {kGraphicNew, {2}},       {kGraphicModified, {6}},
                          {kGraphicObsolete, {}},   {kGraphicHiddenOffScreen, {5}},
                          {kGraphicRefreshed, {6}}};
    std::vector<Record*> commons;
    for (const Case& c : cases) {
        commons.push_back(NewCommon(T_NOEUD));
        Record* g = AddGraphic(commons.back(), space_, c.before);
        Record* e = RecCreateEFFDIR(g);
        RecSetInt(e, A_EFFDIR_ETAT, kEntryPendingRemoval);
        Record* label = RecCreateTEXTEGRAPH(g);
        RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
    }
    // A single call handles the whole space, so the graphics of all the cases are treated in one
    // pass.
    MarkSpaceForRedraw(space_);
    for (std::size_t i = 0; i < commons.size(); ++i) {
        SCOPED_TRACE(cases[i].before);
        EXPECT_EQ(StatusesIn(commons[i], space_), cases[i].after);
        std::vector<Record*> gs = GraphicsIn(commons[i], space_);
        // The obsolete case has no graphic left whose entry or label could be read.
        if (gs.empty()) continue;
        // Committed (entry gone) only where the graphic was hidden or modified.
        const bool committed =
            cases[i].before == kGraphicHidden || cases[i].before == kGraphicModified;
        EXPECT_EQ(RecFirstMember(R_OBJGRAPH_EFFDIR, gs[0]) == nullptr, committed);
        const int labelStatus =
            RecGetInt(RecFirstMember(R_OBJGRAPH_TEXTEGRAPH, gs[0]), A_TEXTEGRAPH_STATUT);
        // A displayed graphic has its labels advanced without a commit: its entry is still there,
        // but its label is new. Graphics that were already waiting to be drawn keep both as they
        // were.
        const bool advanced = committed || cases[i].before == kGraphicDisplayed;
        EXPECT_EQ(labelStatus, advanced ? kLabelNew : kLabelDisplayed);
    }
}

TEST_F(StatusTest, LabelTextsAdvanceAndRecompute) {
    Record* common = NewCommon(T_NOEUD);
    Record* g = AddGraphic(common, space_, kGraphicNew);
    Record* property = RecCreateVARAPP(nullptr);
    Record* text = RecCreateTEXTEVAR(common, property);
    RecSetString(text, A_TEXTEVAR_NOM, u"name");
    RecSetString(text, A_TEXTEVAR_VALEUR, u"value");
    // A null text leaves the label without a source, which is how the orphan below is made.
    auto label = [&](int status, Record* t) {
        Record* l = RecCreateTEXTEGRAPH(g);
        RecSetInt(l, A_TEXTEGRAPH_STATUT, status);
        if (t) RecInsertMember(R_TEXTEVAR_TEXTEGRAPH, t, l);
        return l;
    };
    Record* byName = label(kLabelRecompute, text);
    Record* hidden = label(kLabelHidden, nullptr);
    Record* shown = label(kLabelDisplayed, nullptr);
    Record* orphan = label(kLabelRecompute, nullptr);
    label(kLabelDelete, nullptr);
    UpdateLabelTexts(g);
    // The property's text setting has not been touched yet, and in that state the label takes the
    // name of the text, not its value.
    EXPECT_EQ(std::u16string(RecGetString(byName, A_TEXTEGRAPH_VALTEXTE)), u"name");
    // With no text to read from, recomputing gives an empty string and the label itself stays.
    EXPECT_EQ(std::u16string(RecGetString(orphan, A_TEXTEGRAPH_VALTEXTE)), u"");
    EXPECT_EQ(RecGetInt(hidden, A_TEXTEGRAPH_STATUT), kLabelHiddenOffScreen);
    EXPECT_EQ(RecGetInt(shown, A_TEXTEGRAPH_STATUT), kLabelNew);
    int count = 0;
    for (Record* l = RecFirstMember(R_OBJGRAPH_TEXTEGRAPH, g); l && l != g;
         l = RecNextMember(R_OBJGRAPH_TEXTEGRAPH, l))
        ++count;
    // Five labels were made and the one marked for deletion is gone after the update.
    EXPECT_EQ(count, 4);

    RecSetInt(property, A_VARAPP_TEXTE, F_PROPERTY_VALUE);
    // Asks for the text again, so that the second update picks up the changed property setting.
    RecSetInt(byName, A_TEXTEGRAPH_STATUT, kLabelRecompute);
    UpdateLabelTexts(g);
    EXPECT_EQ(std::u16string(RecGetString(byName, A_TEXTEGRAPH_VALTEXTE)), u"value");
    // The property was created without an owner, so the test deletes it itself.
    RecDeleteVARAPP(property);
}

TEST_F(StatusTest, FlagsAndPortsFollowTheirObjects) {
    // A flag on a node, in the default space and in a space at zoom 1.
    Record* node = NewNode(100, 50);
    Record* nodeCommon = CommonOf(node, R_OBJAPP_NOEUD);
    Record* flagCommon = NewCommon(T_DRAPEAU);
    Record* flag = RecCreateDRAPEAU(flagCommon);
    RecInsertMember(R_OBJAPP_OBJAPP, nodeCommon, flagCommon);
    // The offset is scaled by the zoom of the space. At zoom 2 the flag lands at 100 + 2 * 2 = 104
    // and 50 + 3 * 2 = 56; in the other space, at zoom 1, its x is 100 + 2 = 102.
    RecSetDouble(flag, A_DRAPEAU_DX, 2);
    RecSetDouble(flag, A_DRAPEAU_DY, 3);
    Record* fd = AddGraphic(flagCommon, space_, kGraphicDisplayed);
    Record* fo = AddGraphic(flagCommon, other_, kGraphicNew);
    RecSetDouble(space_, A_ESPACE_ZOOML, 2.0);
    UpdateFlagPosition(flag, space_);
    EXPECT_EQ(RecGetDouble(fd, A_OBJGRAPH_NEWX), 104);
    EXPECT_EQ(RecGetDouble(fd, A_OBJGRAPH_NEWY), 56);
    // A graphic on display has to be marked for redrawing after a move, while the new one in the
    // other space is still to be drawn and keeps its status.
    EXPECT_EQ(RecGetInt(fd, A_OBJGRAPH_STATUT), kGraphicModified);
    EXPECT_EQ(RecGetDouble(flagCommon, A_OBJAPP_X), 0); // the default space writes nothing back
    UpdateFlagPosition(flag, other_);
    EXPECT_EQ(RecGetDouble(fo, A_OBJGRAPH_NEWX), 102);
    // An update in a space other than the default one also stores the position in the object
    // itself.
    EXPECT_EQ(RecGetDouble(flagCommon, A_OBJAPP_X), 102);
    EXPECT_EQ(RecGetInt(fo, A_OBJGRAPH_STATUT), kGraphicNew);

    // A port on a link: NUMVECT 0 and NUMVECT beyond the points both give segment n / 2.
    Record* link = LinkWithGraphic(space_, kGraphicDisplayed);
    for (double x : {5.0, 15.0}) {
        Record* p = RecCreatePOINTARC();
        RecSetDouble(p, A_POINTARC_X, x);
        RecSetDouble(p, A_POINTARC_Y, 10);
        RecInsertMember(R_ARC_POINTARC, link, p); // the chain runs from the last point
    }
    // Points: (0,0) (5,10) (15,10) (10,0); n / 2 = 2 is the segment (5,10)-(15,10).
    for (int numvect : {0, 9, 3, -1}) {
        SCOPED_TRACE(numvect);
        Record* portCommon = NewCommon(T_POINTOBJET);
        Record* port = RecCreatePOINTOBJET(portCommon);
        RecInsertMember(R_OBJAPP_OBJAPP, CommonOf(link, R_OBJAPP_ARC), portCommon);
        RecSetInt(port, A_POINTOBJET_NUMVECT, numvect);
        RecSetDouble(port, A_POINTOBJET_POURCENTARC, 0.5);
        // No computed position gives -7, so finding it again proves that the port was not moved.
        Record* pg = AddGraphic(portCommon, space_, kGraphicDisplayed, -7, -7);
        UpdatePortPositionOnLink(portCommon, space_);
        const double x = RecGetDouble(pg, A_OBJGRAPH_NEWX);
        const double y = RecGetDouble(pg, A_OBJGRAPH_NEWY);
        if (numvect == 3) {
            // Halfway along (15,10)-(10,0): 15 + 0.5 * (10 - 15) = 12.5 and 10 + 0.5 * (0 - 10) =
            // 5.
            EXPECT_EQ(x, 12.5);
            EXPECT_EQ(y, 5);
        } else if (numvect < 0) {
            EXPECT_EQ(x, -7); // off its link: keeps its place
            EXPECT_EQ(RecGetInt(pg, A_OBJGRAPH_STATUT), kGraphicDisplayed);
        } else {
            // Halfway along (5,10)-(15,10), which is x = 5 + 0.5 * 10 = 10 with y unchanged.
            EXPECT_EQ(x, 10);
            EXPECT_EQ(y, 10);
            EXPECT_EQ(RecGetInt(pg, A_OBJGRAPH_STATUT), kGraphicModified);
        }
    }
    // A link without ends or points leaves its port where it is.
    Record* bare = NewLink(nullptr, nullptr);
    Record* portCommon = NewCommon(T_POINTOBJET);
    RecCreatePOINTOBJET(portCommon);
    RecInsertMember(R_OBJAPP_OBJAPP, CommonOf(bare, R_OBJAPP_ARC), portCommon);
    Record* pg = AddGraphic(portCommon, space_, kGraphicDisplayed, -7, -7);
    UpdatePortPositionOnLink(portCommon, space_);
    EXPECT_EQ(RecGetDouble(pg, A_OBJGRAPH_NEWX), -7);
}

// The range from min to max is cut into 32 equal bands, one bit each with the lowest band in bit
// 0, and the mask has the bits of the bands that low to high touches. No records are involved, so
// the test needs no fixture.
TEST(StatusStripMask, BandsCoveredByARange) {
    struct Case {
        double low, high, min, max;
        std::uint32_t mask;
    };
    // With a range of 0 to 32 each band is one unit wide, so 3 to 5.5 touches bands 3, 4 and 5,
    // which is 8 + 16 + 32 = 0x38. Values past the top are held at band 31; the upper limit 32
    // itself would otherwise ask for a bit that does not exist. A range without width cannot be
    // divided into bands, so every bit is set.
    const Case cases[] = {
        {0, 32, 0, 32, 0xFFFFFFFFu},                             // the whole range
        {-5, 50, 0, 32, 0xFFFFFFFFu},                            // beyond it on both sides
        {3.2, 3.7, 0, 32, 1u << 3},                              // one band
        {3, 5.5, 0, 32, 0x38u},                                  // bands 3 to 5
        {40, 50, 0, 32, 1u << 31},                               // above the range: the top band
        {31.5, 32, 0, 32, 1u << 31},  {1, 2, 5, 5, 0xFFFFFFFFu}, // a range without width
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetStripMask(c.low, c.high, c.min, c.max), c.mask)
            << c.low << " " << c.high << " " << c.min << " " << c.max;
}

} // namespace
} // namespace vesk
