/*
 * Checks erasing, which is drawing once more in the background colour, by comparing the lines the
 * recording device writes with the lines expected. The fixture gives the node's graphic a known
 * box and symbol; a test then adds labels, marks or entries, calls one erase or draw function and
 * reads the result through Take(). Because Take() also empties the recorder, a call to it just
 * before the step under test leaves only that step's lines to compare. Statuses are checked as
 * well, since erasing moves records on to another state or deletes them. The erase list, the
 * highlighting, the band masks and the transform slots are reached through global accessors, so
 * what a test changes there has to be put back.
 */
#include <gmock/gmock.h>

#include "display/devices/transform_slots.h"
#include "display/devices/window/window_device.h"
#include "display/render/background_images.h"
#include "display/render/graphic_object.h"
#include "render_support.h"
#include "store/call_frame.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds on the node, graphic and symbol that RenderTest prepares, so its SetUp must run after the
// base one and its own clean-up before the base TearDown deletes the symbols.
class RenderEraseTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        space_ = GetDefaultSpace();
        background_ = SpaceBackgroundColour(space_);
        // Both boxes run from -1 to 1 and from -2 to 2. The expected strings depend on them:
        // handles stand at the corners -1,2 and 1,-2, and a frame is the box grown by 15 percent,
        // 1 to 1.15 and 2 to 2.3.
        RecSetDouble(symbol_, A_FIGURINE_XMIN, -1);
        RecSetDouble(symbol_, A_FIGURINE_XMAX, 1);
        RecSetDouble(symbol_, A_FIGURINE_YMIN, -2);
        RecSetDouble(symbol_, A_FIGURINE_YMAX, 2);
        Line(symbol_, 0, 0, 1, 0);
        RecSetDouble(graphic_, A_OBJGRAPH_XMIN, -1);
        RecSetDouble(graphic_, A_OBJGRAPH_XMAX, 1);
        RecSetDouble(graphic_, A_OBJGRAPH_YMIN, -2);
        RecSetDouble(graphic_, A_OBJGRAPH_YMAX, 2);
    }
    // The list behind EraseList() outlives a test, so its cells are freed and the head is set to
    // null; otherwise the next test would start from freed cells. The highlighting is reset
    // because the frame test changes it.
    void TearDown() override {
        FreeResultList(EraseList());
        EraseList() = nullptr;
        Highlighting() = HighlightingAttributes{};
        RenderTest::TearDown();
    }
    // A null text leaves the text field unset, which is how a label that carries only a status is
    // built.
    Record* Label(Record* graphic, int status, const char16_t* text = u"L") {
        Record* label = RecCreateTEXTEGRAPH(graphic);
        if (text != nullptr) RecSetString(label, A_TEXTEGRAPH_VALTEXTE, text);
        RecSetInt(label, A_TEXTEGRAPH_STATUT, status);
        return label;
    }
    Record* Mark(Record* graphic, int status) {
        Record* mark = RecCreateSELECTGRAPH(graphic, space_);
        RecSetInt(mark, A_SELECTGRAPH_STATUT, status);
        return mark;
    }
    // Another graphic of the node in the same space, of the kind and drawn with the symbol.
    Record* Copy(int kind, Record* symbol) {
        // The new graphic hangs on the same node as graphic_. Passing it through UseSymbol
        // replaces any symbol it was created with, and leaves original_ alone because it is not
        // graphic_ itself.
        Record* g = CreateGraphicObject(graphic_, space_, 0);
        RecSetInt(g, A_OBJGRAPH_TYPEGRAPH, kind);
        UseSymbol(g, symbol);
        return g;
    }
    // Appends the background colour number to the prefix, so that with a background of 7 the
    // prefix "lc=" becomes "lc=7". The expected strings thus follow the space and not a fixed
    // colour.
    std::string C(const char* what) { return std::string(what) + std::to_string(background_); }

    Record* space_ = nullptr;
    int background_ = 0;
};

// The own colours 3, 4 and 5 must not show up in any line. The two chain lines are the symbol's
// two polylines. Four labels give only three label lines, because the new one has never been on
// screen. The handles of the mark come last.
TEST_F(RenderEraseTest, AFramedNodeIsErasedInTheBackgroundColourWhateverItsOwnColours) {
    Entry(graphic_, FFrameVisibility, 1);
    Entry(graphic_, FFrameLineColor, 3);
    Entry(graphic_, FLineColor, 3);
    Entry(graphic_, FTextColor, 5);
    Attribute(symbol_, kItemLineColor, 4);
    Line(symbol_, 0, 0, 0, 1);
    Record* shown = Label(graphic_, kLabelDisplayed);
    Record* hidden = Label(graphic_, kLabelHidden);
    Record* fresh = Label(graphic_, kLabelNew);
    Record* gone = Label(graphic_, kLabelDelete, nullptr);
    Record* mark = Mark(graphic_, kSelectionRemoving);
    Take();
    EraseGraphicObject(space_, graphic_);
    const std::string lc = C("lc="), tc = C("tc=");
    EXPECT_THAT(Take(),
                ElementsAre(C("frame lc=") + " fc=" + std::to_string(background_) +
                                " -1.15,2.3 1.15,2.3 1.15,-2.3 -1.15,-2.3",
                            "chain " + lc + " at 0,0", "chain " + lc + " at 0,0", "label " + tc,
                            "label " + tc, "label " + tc, "handles 9999 -1,2 1,-2"));
    EXPECT_EQ(device_.notFinite, 0);
    EXPECT_EQ(RecGetInt(shown, A_TEXTEGRAPH_STATUT), kLabelNew);
    EXPECT_EQ(RecGetInt(hidden, A_TEXTEGRAPH_STATUT), kLabelHiddenOffScreen);
    EXPECT_EQ(RecGetInt(fresh, A_TEXTEGRAPH_STATUT), kLabelNew) << "never drawn: left alone";
    // A deleted record is recognised by asking whether its pointer still names a record of that
    // type; its fields are not read after the erase.
    EXPECT_FALSE(IsRecordOfType(T_TEXTEGRAPH, gone));
    EXPECT_FALSE(IsRecordOfType(T_SELECTGRAPH, mark));
}

// The text is chosen before the label is drawn over, so a label to recompute is both erased once
// and given its next text and status in the same call.
TEST_F(RenderEraseTest, ALabelToRecomputeTakesTheTextItsPropertyShows) {
    struct Case {
        int mode; // the property's label mode, 0: no property
        const char16_t* text;
        int status;
    };
    // Mode 2037 takes the value "12.5" and mode 2038 the name "flow", and both leave the label
    // new. Without a property the old text stays and the label ends hidden off screen. With mode 7
    // the old text stays too, and the status remains to recompute.
    const Case cases[] = {{2037, u"12.5", kLabelNew},
                          {2038, u"flow", kLabelNew},
                          {0, u"old", kLabelHiddenOffScreen},
                          {7, u"old", kLabelRecompute}};
    for (const Case& c : cases) {
        Record* label = Label(graphic_, kLabelRecompute, u"old");
        Record* property = nullptr;
        Record* text = nullptr;
        if (c.mode != 0) {
            // The label is tied to the property and to the property's text by two separate
            // relations. The text record carries a value and a name that differ, so the result
            // shows which of them was taken.
            property = RecCreateVARAPP(nullptr);
            RecSetInt(property, A_VARAPP_TEXTE, c.mode);
            RecInsertMember(R_VARAPP_TEXTEGRAPH, property, label);
            text = RecCreateTEXTEVAR(nullptr, property);
            RecSetString(text, A_TEXTEVAR_VALEUR, u"12.5");
            RecSetString(text, A_TEXTEVAR_NOM, u"flow");
            RecInsertMember(R_TEXTEVAR_TEXTEGRAPH, text, label);
        }
        EraseLabelGraphic(graphic_, label, IdentityTransform());
        EXPECT_EQ(std::u16string(RecGetString(label, A_TEXTEGRAPH_VALTEXTE)), c.text) << c.mode;
        EXPECT_EQ(RecGetInt(label, A_TEXTEGRAPH_STATUT), c.status) << c.mode;
        EXPECT_THAT(Take(), ElementsAre(C("label tc="))) << c.mode;
        // The text background must take the background colour as well as the text colour, and both
        // are still in force after the call.
        EXPECT_EQ(CurrentGraphicAttributes().textBackground, background_);
        // The label leaves both relations before the property is deleted, and is deleted itself at
        // the end of the round, so each case starts without labels from the one before.
        if (text != nullptr) RecRemoveMember(R_TEXTEVAR_TEXTEGRAPH, text, label);
        if (property != nullptr) {
            RecRemoveMember(R_VARAPP_TEXTEGRAPH, property, label);
            RecDeleteVARAPP(property);
        }
        RecDeleteTEXTEGRAPH(label);
    }
}

TEST_F(RenderEraseTest, TheErasePassMovesStatusesOnAndDeletesWhatWasSuperseded) {
    struct Case {
        int before, after; // -1: deleted
    };
    // Displayed and modified graphics become new again, since they are no longer on screen. A
    // hidden one becomes hidden off screen, a new one keeps its status, and an obsolete one is
    // deleted.
    const Case cases[] = {{kGraphicDisplayed, kGraphicNew},
                          {kGraphicHidden, kGraphicHiddenOffScreen},
                          {kGraphicModified, kGraphicNew},
                          {kGraphicNew, kGraphicNew},
                          {kGraphicObsolete, -1}};
    std::vector<Record*> graphics;
    for (const Case& c : cases) {
        Record* g = Copy(T_NOEUD, symbol_);
        RecSetInt(g, A_OBJGRAPH_STATUT, c.before);
        graphics.push_back(g);
        // Prepending makes the list run opposite to the vector. The checks below therefore go by
        // the index in graphics, which matches the index in cases.
        EraseList() = PrependResult(g, EraseList());
    }
    const int attach = GetPointMarkerSettings(kAttachPoint).color;
    const int lineColour = CurrentGraphicAttributes().lineColor;
    SetMarkColor(2);
    Take();
    // Each copy draws a symbol with a single polyline and has no label or mark, so five graphics
    // must give exactly five lines, the new one included.
    EraseListedGraphics(space_);
    EXPECT_EQ(Take().size(), 5u) << "each drawn once";
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        // An obsolete graphic is gone by now, so only its type is asked for; reading a status is
        // left to the graphics that survive.
        if (cases[i].after < 0)
            EXPECT_FALSE(IsRecordOfType(T_OBJGRAPH, graphics[i]));
        else
            EXPECT_EQ(GetGraphicStatus(graphics[i]), cases[i].after) << cases[i].before;
    }
    EXPECT_FALSE(InEraseMode());
    EXPECT_EQ(GetPointMarkerSettings(kAttachPoint).color, attach);
    EXPECT_EQ(CurrentGraphicAttributes().lineColor, lineColour) << "attributes restored";
    // Cells may remain after the pass and may be empty, but a value that is still there must be a
    // live graphic. A deleted one left in the list would be a dangling pointer for the next pass.
    for (ResultCell* c = EraseList(); c != nullptr; c = c->next)
        if (c->value != nullptr) {
            EXPECT_TRUE(IsRecordOfType(T_OBJGRAPH, c->value));
        }
}

TEST_F(RenderEraseTest, AGraphicOfTheVectorFileIsNotDrawnOver) {
    // With a number other than 0 here the symbol's line is not redrawn and only the handles
    // appear. The bookkeeping still runs: the number returns to 0, the drawn mark waits to be
    // drawn again and the pending entry comes into force.
    RecSetInt(graphic_, A_OBJGRAPH_NUM, 12);
    Record* pending = Entry(graphic_, FLineColor, 3, 0, kEntryPending);
    Record* mark = Mark(graphic_, kSelectionDrawn);
    Take();
    EraseGraphicObject(space_, graphic_);
    EXPECT_THAT(Take(), ElementsAre("handles 9999 -1,2 1,-2"));
    EXPECT_EQ(RecGetInt(graphic_, A_OBJGRAPH_NUM), 0);
    EXPECT_EQ(RecGetInt(mark, A_SELECTGRAPH_STATUT), kSelectionToDraw);
    EXPECT_EQ(RecGetInt(pending, A_EFFDIR_ETAT), kEntryInForce) << "committed";
}

TEST_F(RenderEraseTest, SelectionMarksByKind) {
    Record* points = Symbol(nullptr);
    ItemPlace place = ItemPlaceAt(points, 0);
    // The lambda takes place by reference, so both ends and the middle item go through the same
    // insertion place, in the order of the calls.
    const auto End = [&](double x, double y) {
        Record* r = RecCreatePTEXTR(InsertItem(place, 951));
        RecSetDouble(r, A_PTEXTR_X, x);
        RecSetDouble(r, A_PTEXTR_Y, y);
    };
    End(0, 0);
    // The y of the middle point is never set and reads as 0, which gives the handle 5,0. The
    // handles come out in the reverse of the order built: 5,5 then 5,0 then 0,0.
    Record* middle = RecCreatePTINT(InsertItem(place, 950));
    RecSetDouble(middle, A_PTINT_X, 5);
    End(5, 5);
    Record* arc = Symbol(nullptr);
    ItemPlace arcPlace = ItemPlaceAt(arc, 0);
    // Only the first arc counts. Its handles are at -0.5,0.25 and 0.5,1.25, that is 0.5 - 1 across
    // and 0.25 + 1 up; the second arc at 9, 9 adds nothing.
    AddArcItem(arcPlace, 0.5, 0.25, -1, 0, 0, 1, 1);
    AddArcItem(arcPlace, 9, 9, 1, 0, 0, 1, 1);
    Record* pole = Symbol(nullptr);
    Line(pole, 2, 3, 4, 5);
    Line(pole, 7, 7, 8, 8);

    Record* link = Copy(T_ARC, points);
    // The count of 3 matches the three point items. With a count of 1 the same symbol gives no
    // handles at all.
    RecSetInt(link, A_OBJGRAPH_NBPOINTS, 3);
    Record* shortLink = Copy(T_ARC, points);
    RecSetInt(shortLink, A_OBJGRAPH_NBPOINTS, 1);
    struct Case {
        Record* graphic;
        std::vector<std::string> drawn;
    };
    // Mode 9999 goes with the two box corners of the node's graphic, 9998 with points taken from
    // the symbol. The pole has two lines and only the first gives handles; the same symbol on a
    // T_MOTIF, or a symbol without items, gives none.
    const Case cases[] = {
        {graphic_, {"handles 9999 -1,2 1,-2"}},
        {link, {"handles 9998 5,5 5,0 0,0"}},
        {shortLink, {}},
        {Copy(T_INDIC, arc), {"handles 9998 -0.5,0.25 0.5,1.25"}},
        {Copy(T_HAMPE, pole), {"handles 9998 2,3 4,5"}},
        {Copy(T_TRAITUNION, pole), {"handles 9998 2,3 4,5"}},
        {Copy(T_MOTIF, pole), {}},
        {Copy(T_HAMPE, Symbol(nullptr)), {}},
    };
    for (const Case& c : cases) {
        DrawSelectionMarks(c.graphic);
        EXPECT_EQ(Take(), c.drawn) << RecGetInt(c.graphic, A_OBJGRAPH_TYPEGRAPH);
    }
    DrawSelectionMarks(nullptr);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(RenderEraseTest, FramesTakeTheSymbolsPolygonOrItsGrownBoxAndDefaultsForUnsetFields) {
    // The frame below leaves its line colour unset, so this default of 4 is what appears as lc=4,
    // while the fill colour 6 is given and used as it is.
    FSetVeskDefault(FLineColor, 4, 0);
    FrameSettings frame;
    frame.visibility = 1;
    frame.fillColor = 6;
    PlacementTransform at;
    // Moving by 10 turns the grown box edges -1.15 and 1.15 into 8.85 and 11.15; the y values stay
    // at 2.3 and -2.3.
    at.tx = 10, at.mode = kTransformTranslation;
    DrawFrame(graphic_, at, frame);
    Record* link = Copy(T_ARC, symbol_);
    DrawFrame(link, IdentityTransform(), frame); // no polygon of its own: no frame
    EXPECT_THAT(Take(), ElementsAre("frame lc=4 fc=6 8.85,2.3 11.15,2.3 11.15,-2.3 8.85,-2.3"));

    Record* cadre = RecCreateCADRE(symbol_);
    // Six doubles make three x, y pairs, hence the count of 3. The record keeps the pointer, so
    // the test does not free the table. Unlike a box, a polygon is drawn at its own points without
    // being grown.
    auto* table = static_cast<double*>(std::malloc(6 * sizeof(double)));
    const double points[] = {0, 0, 3, 0, 0, 3};
    std::copy(std::begin(points), std::end(points), table);
    RecSetPointer(cadre, A_CADRE_TABPOINTS, table);
    RecSetInt(cadre, A_CADRE_NBPOINTS, 3);
    UseSymbol(link, symbol_);
    DrawFrame(link, IdentityTransform(), frame);
    EXPECT_THAT(Take(), ElementsAre("frame lc=4 fc=6 0,0 3,0 0,3"));

    // The highlighting replaces the frame's fields and, on links alone, the line colour.
    Highlighting().frameLineColor = 8;
    Highlighting().lineColor = 2;
    Highlighting().fillColor = 4;
    struct Case {
        bool lineLike;
        AttributeLocks locks;
    };
    // The locks start from 0 in each round, so the value compared holds only the bits this call
    // added. The frame's visibility stays unset, because the highlighting gives none.
    for (const Case c :
         {Case{true, kOverrideLineColor | kOverrideFillColor}, Case{false, kOverrideFillColor}}) {
        AttributeLocks locks = 0;
        FrameSettings f;
        ApplyHighlightingEffect(c.lineLike, locks, f);
        EXPECT_EQ(locks, c.locks);
        EXPECT_EQ(f.lineColor, 8);
        EXPECT_EQ(f.visibility, kUnsetInt);
    }
}

TEST_F(RenderEraseTest, PropertyLabelSizesFollowTheSpaceUnlessThePrecisionIsZero) {
    Record* property = RecCreateVARAPP(nullptr);
    const auto Text = [&](int code, int i, double d) {
        Record* e = RecCreateEFFTEXTE(property);
        RecSetInt(e, A_EFFTEXTE_TYPEEFF, code);
        RecSetInt(e, A_EFFTEXTE_VALINT, i);
        RecSetDouble(e, A_EFFTEXTE_VALFLOAT, d);
        return e;
    };
    // The size is read from the double and the other codes from the integer. Alignment 23 splits
    // into its digits, horizontal 2 and vertical 3.
    Text(FTextSize, 0, 2.0);
    Text(FTextAlignment, 23, 0);
    Text(FTextBkColor, 9, 0);
    Record* precisionEntry = Text(FTextPrecision, 0, 0);
    RecSetDouble(space_, A_ESPACE_TAILLETEXTE, 3.0);
    // With precision 1 the entry's size 2.0 is multiplied by the space's 3.0 and gives 6.0; with
    // precision 0 it stays 2.0. The attributes are reset in each round, so a size left from the
    // first cannot satisfy the second.
    for (const auto& [precision, size] : {std::pair{1, 6.0}, std::pair{0, 2.0}}) {
        RecSetInt(precisionEntry, A_EFFTEXTE_VALINT, precision);
        SetGraphicState(DefaultGraphicAttributes(), nullptr);
        ApplyPropertyLabelAttributes(property, IdentityTransform(), space_);
        const GraphicAttributes& a = CurrentGraphicAttributes();
        EXPECT_EQ(a.textSize, size) << precision;
        EXPECT_EQ(a.horizontal * 10 + a.vertical, 23);
        EXPECT_EQ(a.textBackground, 9);
    }
    // The space is the default one and not this test's own, so its text size goes back to 1.0.
    RecSetDouble(space_, A_ESPACE_TAILLETEXTE, 1.0);
    RecDeleteVARAPP(property);
}

TEST_F(RenderEraseTest, ADxfImageIsErasedInTheBandsShownInTheSpacesBackground) {
    constexpr int kSlot = 42;
    // The space's own slot number is kept to be given back at the end. Working in slot 42 leaves
    // the window and background of that slot untouched.
    const int slot = RecGetInt(space_, A_ESPACE_NUMTRANS);
    RecSetInt(space_, A_ESPACE_NUMTRANS, kSlot);
    SetTransformWindow(kSlot, 0, 20, -100, 100);
    SetTransformBackground(kSlot, 3);
    Record* drawing = Symbol(nullptr);
    RecSetDouble(drawing, A_FIGURINE_XMAX, 32);
    RecSetDouble(drawing, A_FIGURINE_YMAX, 32);
    ItemPlace place = ItemPlaceAt(drawing, 0);
    // The drawing is 32 units wide and placed at 10, so the lowest bit lies at 10 to 11 and the
    // highest at 41 to 42, past the window's end at 20. A y mask of -1 has all bits set, so only x
    // decides.
    for (const std::int32_t band : {1, 1 << 31}) {
        Record* polyline = RecCreatePOLYLINE2(InsertItem(place, 512));
        RecSetInt(polyline, A_POLYLINE2_XMASK, band);
        RecSetInt(polyline, A_POLYLINE2_YMASK, -1);
    }
    Record* image = RecCreateFONDPLAN(space_, drawing);
    RecSetInt(image, A_FONDPLAN_FORMATDXF, 1);
    RecSetDouble(image, A_FONDPLAN_X, 10);
    Record* colour = RecCreateEFFETFOND(image);
    RecSetInt(colour, A_EFFETFOND_TYPEEFF, FLineColor);
    RecSetInt(colour, A_EFFETFOND_VALINT, 5);
    Record* turn = RecCreateEFFETFOND(image);
    RecSetInt(turn, A_EFFETFOND_TYPEEFF, FRotation);
    Take();
    EraseVectorImage(image);
    // The line is in the slot's background 3 although the image has a line colour entry of 5.
    // Afterwards the band mask is back at 0.
    EXPECT_THAT(Take(), ElementsAre("polyline lc=3")) << "only the band on screen";
    EXPECT_EQ(CurrentGraphicAttributes().lineStyle, 1);
    EXPECT_EQ(ItemBandMaskX(), 0);

    // The image's own attributes, locked against its items, and its turn.
    PlacementTransform t;
    AttributeLocks locks = 0;
    RecSetDouble(turn, A_EFFETFOND_VALFLOAT, 90);
    ApplyVectorImageAttributes(image, t, locks);
    EXPECT_EQ(locks, kOverrideLineColor);
    EXPECT_EQ(CurrentGraphicAttributes().lineColor, 5);
    // A turn of 90 degrees takes 1,0 to 0,1. The tolerance is needed because the cosine of 90
    // degrees is not exactly 0 in floating point.
    const Point p = TransformPoint(1, 0, t);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);

    RecDeleteFONDPLAN(image);
    RecSetInt(space_, A_ESPACE_NUMTRANS, slot);
    SetTransformBackground(kSlot, 7);
}

} // namespace
} // namespace vesk::testing
