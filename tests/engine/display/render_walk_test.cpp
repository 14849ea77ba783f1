/*
 * Checks how the items of a symbol are walked: which colours, transforms and band masks hold at
 * each primitive, and how entries on the graphic override the items. A test builds symbols from
 * lines, attributes and subsymbols, adds entries, draws, and compares what the recorder wrote.
 * Most tests go through Draw, which applies the graphic's entries first; a few call
 * DrawSymbolItems directly to leave those entries out. Drawing also changes the entries' states,
 * so a second Draw in the same test can rightly give another result.
 */
#include <cctype>
#include <tuple>

#include <gmock/gmock.h>

#include "render_support.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The own entry 3 beats the symbol's 5 outside the subsymbol. Inside p1 the entry 4 beats both
// that 3 and the pump's 6, and after the subsymbol 3 is in force again. Once the own entry is
// deleted the lines read 5, 4, 5.
TEST_F(RenderTest, OwnColourWinsOverTheItemsAndASubsymbolEntryOnlyInsideTheSubsymbol) {
    Record* pump = Symbol(u"pump");
    Attribute(pump, kItemLineColor, 6); // locked out inside too
    Line(pump, 0, 0, 1, 0);
    Attribute(symbol_, kItemLineColor, 5);
    Line(symbol_, 0, 0, 0, 1);
    Sub(symbol_, u"p1", pump, 10, 0);
    Line(symbol_, 0, 0, 0, 2);
    Entry(graphic_, FLineColor, 3);
    SubEntry(graphic_, u"body", u"p1", FLineColor, 4);
    Draw(graphic_);
    EXPECT_THAT(Take(),
                ElementsAre("chain lc=3 at 0,0", "chain lc=4 at 10,0", "chain lc=3 at 0,0"));
    EXPECT_EQ(device_.notFinite, 0);

    // Without the own entry the symbol's colour holds.
    ASSERT_EQ(Entries(graphic_, FLineColor).size(), 1u);
    RecDeleteEFFDIR(Entries(graphic_, FLineColor).front());
    Draw(graphic_);
    EXPECT_THAT(Take(),
                ElementsAre("chain lc=5 at 0,0", "chain lc=4 at 10,0", "chain lc=5 at 0,0"));
}

// The expected ends are relative to the placement, which the test adds: with 0, 1 and a placement
// at 100, 50 the line reads "at 100,51".
struct PlacementCase {
    const char* name;
    std::vector<std::tuple<int, int, double>> entries; // code, int, double
    double x, y;                                       // the end placed from (1, 0)
    double x2, y2;                                     // and from (0, 1)
};

class RenderPlacementTest : public RenderTest,
                            public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RenderPlacementTest, EntriesTurnTheSymbolBeforeItIsPlaced) {
    const PlacementCase& c = GetParam();
    // Each line starts at the point of interest, since the recorder reports only the first point
    // of a chain.
    Line(symbol_, 1, 0, 0, 0);
    Line(symbol_, 0, 1, 0, 0);
    for (const auto& [code, i, d] : c.entries)
        Entry(graphic_, code, i, d);
    PlacementTransform at;
    // If the placement were applied before the turn, the offset 100, 50 would be turned or scaled
    // too, and the sums below would not hold.
    at.tx = 100, at.ty = 50, at.mode = kTransformTranslation;
    Draw(graphic_, at);
    EXPECT_THAT(Take(), ElementsAre("chain lc=1 at " + Num(100 + c.x) + "," + Num(50 + c.y),
                                    "chain lc=1 at " + Num(100 + c.x2) + "," + Num(50 + c.y2)))
        << c.name;
}

// Rotations add up: 30 and 60 make 90, which takes 1,0 to 0,1 and 0,1 to -1,0. Scalings multiply:
// 2.0 for both axes and 1.5 for x give 3 and 2. Code 2039 negates y, 2040 negates x and 2041 both.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderPlacementTest,
    ::testing::Values(
        PlacementCase{"none", {}, 1, 0, 0, 1},
        PlacementCase{"30 + 60", {{FRotation, 0, 30.0}, {FRotation, 0, 60.0}}, 0, 1, -1, 0},
        PlacementCase{"top to bottom", {{FSymmetry, 2039, 0}}, 1, 0, 0, -1},
        PlacementCase{"left to right", {{FSymmetry, 2040, 0}}, -1, 0, 0, 1},
        PlacementCase{"centred", {{FSymmetry, 2041, 0}}, -1, 0, 0, -1},
        PlacementCase{"scaled", {{FXYScaling, 0, 2.0}, {FXScaling, 0, 1.5}}, 3, 0, 0, 2}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "30 + 60" becomes
        // "30___60". The cast is there because isalnum is undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RenderTest, AnEntryAddedSinceTheLastDrawingIsAppliedFromTheNextOn) {
    Line(symbol_, 0, 0, 1, 0);
    // A pending entry comes into force during a drawing but does not colour it: the first pass
    // still shows 1 and the second shows 3. An entry waiting to be withdrawn is the other way
    // round, with its fill colour 9 used in the first pass and gone in the second.
    Record* added = Entry(graphic_, FLineColor, 3, 0, kEntryPending);
    Record* leaving = Entry(graphic_, FFillColor, 9, 0, kEntryPendingWithdraw);
    Draw(graphic_);
    EXPECT_THAT(Take(), ElementsAre("chain lc=1 at 0,0"));
    EXPECT_EQ(RecGetInt(added, A_EFFDIR_ETAT), kEntryInForce);
    EXPECT_EQ(RecGetInt(leaving, A_EFFDIR_ETAT), kEntryWithdrawn);
    EXPECT_EQ(CurrentGraphicAttributes().fillColor, 9) << "applied one last time";
    Draw(graphic_);
    EXPECT_THAT(Take(), ElementsAre("chain lc=3 at 0,0"));
    EXPECT_EQ(CurrentGraphicAttributes().fillColor, 1) << "back to the default";

    // Superseded: applied once more, then gone.
    Entry(graphic_, FLineColor, 8, 0, kEntryPendingRemoval);
    // Unlike a pending entry, one waiting for removal acts in this very pass and wins over the 3
    // already in force. Afterwards only the older entry is left.
    Draw(graphic_);
    EXPECT_THAT(Take(), ElementsAre("chain lc=8 at 0,0"));
    EXPECT_THAT(Entries(graphic_, FLineColor), ElementsAre(added));
}

TEST_F(RenderTest, AnUnnamedSubsymbolEntryHidesThatSubsymbolInEverySymbol) {
    Record* pump = Symbol(u"pump");
    Line(pump, 0, 0, 1, 0);
    Record* frame = Symbol(u"frame");
    // The same instance name p occurs here and directly in the body. Both are hidden, so neither
    // 20,0 nor 10,0 appears and the frame symbol draws nothing.
    Sub(frame, u"p", pump, 20, 0);
    Sub(symbol_, u"p", pump, 10, 0);
    Sub(symbol_, u"q", pump, 30, 0);
    Sub(symbol_, u"f", frame, 0, 0);
    SubEntry(graphic_, nullptr, u"p", FVisibility, 0);
    SubEntry(graphic_, u"other", u"q", FVisibility, 0); // names another symbol: no effect
    Draw(graphic_);
    EXPECT_THAT(Take(), ElementsAre("chain lc=1 at 30,0"));

    // A pending entry is not applied in this pass; the next one sees it.
    SubEntry(graphic_, nullptr, u"q", FVisibility, 0, kEntryPending);
    Draw(graphic_);
    EXPECT_THAT(Take(), ElementsAre("chain lc=1 at 30,0"));
    Draw(graphic_);
    EXPECT_THAT(Take(), IsEmpty());
}

// Each case sets an attribute by an entry and tries to change it by an item. The device must have
// been set exactly once, to the entry's value; a second setting would mean the lock did not hold.
TEST_F(RenderTest, EntriesSetAttributesAndLockTheSymbolsItems) {
    struct Case {
        int code, i;
        double d;
        int item, itemValue;
        DeviceSet what;
        std::string expected; // what the device was set to, last
    };
    const Case cases[] = {
        {FTextAlignment, 23, 0, kItemTextAlignment, 1, DeviceSet::TextAlignment, "2,3,0,0"},
        {FLineStyle, 3, 0, kItemLineType, 2, DeviceSet::LineStyle, "3,0,0,0"},
        {FFillColor, 4, 0, kItemFillColor, 9, DeviceSet::FillColor, "4,0,0,0"},
        {FTextFont, 2, 0, kItemTextFont, 5, DeviceSet::TextFont, "2,0,0,0"},
        {FInterlineSpacing, 0, 0.5, kItemParagraph, 7, DeviceSet::TextLineSpacing, "0,0,0.5,0"},
    };
    for (const Case& c : cases) {
        // Entries left by earlier cases with the same code would interfere and are deleted. Those
        // with other codes stay on the graphic, and the prefix filter below keeps their settings
        // out.
        for (Record* e : Entries(graphic_, c.code))
            RecDeleteEFFDIR(e);
        Record* s = Symbol(nullptr);
        UseSymbol(graphic_, s);
        // The value is passed both as integer and as double, so one table serves items that read
        // either field.
        Attribute(s, c.item, c.itemValue, c.itemValue);
        Entry(graphic_, c.code, c.i, c.d);
        Take();
        Draw(graphic_);
        const std::string prefix = std::to_string(static_cast<int>(c.what)) + ":";
        std::vector<std::string> of;
        // The prefix includes the colon, so that the setting numbered 1 does not also match 10 or
        // 12.
        for (const std::string& line : device_.sets)
            if (line.rfind(prefix, 0) == 0) of.push_back(line.substr(prefix.size()));
        EXPECT_THAT(of, ElementsAre(c.expected)) << c.code;
    }
}

TEST_F(RenderTest, EqualTextHeightsSetTheSizeOnceAndAZeroHeightFirstSetsNothing) {
    Attribute(symbol_, kItemTextHeight, 0, 0.0);
    Attribute(symbol_, kItemTextHeight, 0, 2.0);
    Attribute(symbol_, kItemTextHeight, 0, 2.0);
    Attribute(symbol_, kItemMarkerSize, 0, 3.0);
    PlacementTransform t;
    t.m11 = t.m22 = 4, t.mode = kTransformLinear | kTransformTranslation;
    // Called directly, so no entries of the graphic take part. The heights 0, 2 and 2 give one
    // setting, 2 times 4 = 8, and the marker size gives 3 times 4 = 12.
    DrawSymbolItems(graphic_, symbol_, t, 0);
    const std::string height = std::to_string(static_cast<int>(DeviceSet::TextSize)) + ":0,0,8,0";
    const std::string marker =
        std::to_string(static_cast<int>(DeviceSet::MarkerSize)) + ":0,0,12,0";
    EXPECT_THAT(device_.sets, ElementsAre(height, marker)) << "scaled by the placement";
}

TEST_F(RenderTest, PolylinesAndTextsOfAnImageAreDrawnOnlyInTheBandsShown) {
    ItemPlace place = ItemPlaceAt(symbol_, 0);
    Record* polyline = RecCreatePOLYLINE2(InsertItem(place, 512));
    RecSetInt(polyline, A_POLYLINE2_XMASK, 0b0110);
    RecSetInt(polyline, A_POLYLINE2_YMASK, 0b0001);
    AddTextItem(place, 0, 0, u"banded");
    // The text just added is the second drawable item, after the polyline. The text added next
    // gets no masks and is drawn whatever bands are shown.
    Record* banded = GetItemRecord(FindDrawableItem(symbol_, 2));
    RecSetInt(banded, A_TEXTE_XMASK, 0b1000);
    RecSetInt(banded, A_TEXTE_YMASK, 0b0001);
    AddTextItem(place, 0, 0, u"always");
    struct Case {
        std::int32_t x, y;
        std::vector<std::string> drawn;
    };
    // An item with masks needs a common bit in both x and y. For the polyline, x 0010 meets 0110,
    // but y 0010 misses 0001, so the third row drops it. In the fourth row x 1000 misses the
    // polyline and meets the banded text. With both masks at 0 only the text without masks
    // remains.
    const Case cases[] = {
        {0, 0, {"text tc=1"}},
        {0b0010, 0b0001, {"polyline lc=1", "text tc=1"}},
        {0b0010, 0b0010, {"text tc=1"}},
        {0b1000, 0b0011, {"text tc=1", "text tc=1"}},
        {-1, -1, {"polyline lc=1", "text tc=1", "text tc=1"}},
    };
    for (const Case& c : cases) {
        SetItemBandMasks(c.x, c.y);
        DrawSymbolItems(nullptr, symbol_, IdentityTransform(), 0);
        EXPECT_EQ(Take(), c.drawn) << c.x << " " << c.y;
    }
    // The masks are global and would otherwise hide banded items in later drawings.
    SetItemBandMasks(0, 0);
}

TEST_F(RenderTest, MissingSymbolsNamesAndSelfReferencesDrawNothingAndNoNaN) {
    DrawSymbolItems(graphic_, nullptr, IdentityTransform(), 0);
    Draw(nullptr);
    // An unnamed subsymbol instance, a symbol drawing itself, a zero scaling.
    Record* loop = Symbol(nullptr);
    Line(loop, 0, 0, 1, 1);
    // The symbol contains itself. Its line must appear once, which shows that the walk does not
    // enter a symbol it is already drawing.
    Sub(loop, u"", loop, 5, 5);
    Sub(symbol_, u"", loop, 0, 0);
    Attribute(symbol_, kItemTextHeight, 0, 1.0);
    Attribute(symbol_, kItemTextOrientation, 0, 1.0);
    SubEntry(graphic_, nullptr, u"", FLineColor, 2);
    Entry(graphic_, FXYScaling, 0, 0.0);
    Draw(graphic_);
    // The zero scaling puts the point at 0,0. The text height and orientation items above are
    // there to check that a zero scale gives no infinite or NaN value.
    EXPECT_THAT(Take(), ElementsAre("chain lc=2 at 0,0"));
    EXPECT_EQ(device_.notFinite, 0);
}

TEST_F(RenderTest, TextEntriesOfTheObjectItselfFillATextBlock) {
    Record* group = Entry(graphic_, FTextSize, 0, 9.0);
    Record* effect = RecCreateEFFCLASSE(RecFirstOfType(T_CLASSE));
    // Linking the entry to a class effect makes it the group's. The size therefore stays at its
    // default 1.0 and does not become 9.0.
    RecInsertMember(R_EFFCLASSE_EFFDIR, effect, group);
    Entry(graphic_, FTextAlignment, 23);
    Entry(graphic_, FTextColor, 5, 0, kEntryWithdrawn);
    Entry(graphic_, FTextAngle, 0, 90.0, kEntryPending);
    Entry(graphic_, FTextFont, 4);
    Entry(graphic_, FTextFont, 6); // newest wins
    TextAttributes a;
    // A pending entry counts here, so the angle of 90 degrees is already taken and turned into
    // 1.5707963 radians. A withdrawn one does not, so the colour stays 0.
    ApplyTextAttributeEntries(graphic_, a);
    EXPECT_EQ(a.size, 1.0) << "the group's entry is not the object's own";
    EXPECT_EQ(a.horizontal, 2);
    EXPECT_EQ(a.vertical, 3);
    EXPECT_EQ(a.color, 0);
    EXPECT_NEAR(a.angle, 1.5707963, 1e-6);
    EXPECT_EQ(a.font, 6);
    // The link is removed before the effect is deleted, so that the entry stays on the graphic
    // without pointing to a deleted effect.
    RecRemoveMember(R_EFFCLASSE_EFFDIR, effect, group);
    RecDeleteEFFCLASSE(effect);

    EXPECT_EQ(FindGroupAttributeEntry(Common(node_), FTextFont), Entries(graphic_, FTextFont)[0]);
    EXPECT_EQ(FindGroupAttributeEntry(Common(node_), FTextColor), nullptr) << "withdrawn";
    EXPECT_EQ(FindGroupAttributeEntry(nullptr, FTextFont), nullptr);
}

} // namespace
} // namespace vesk::testing
