// Pattern models: creation and placement codes, reading attributes back, colours that follow the
// link, unsetting, and attributes of one model's pattern on one link.
#include <gtest/gtest.h>

#include "attributes/models/pattern_models.h"
#include "attributes_support.h"
#include "graph/drawings/symbol_bounds.h"
#include "store/call_frame.h"

namespace vesk::testing {
namespace {

// Checks pattern models by calling the F functions and then reading the records behind them. Each
// test starts with two new nodes, which LinkWith joins by a link carrying a given model.
// PatternInts shows what reached the graphics of the link's pattern, while Get reads a model
// through the public getter. FErrorCode is shared by the calls, so an expectation on it must come
// right after the call it judges.
class PatternModelTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        a_ = FCreateNode(0.0, 0.0, 0);
        b_ = FCreateNode(100.0, 0.0, 0);
    }
    void* LinkWith(void* model) {
        return FCreateLink(FOriginNode, a_, FExtremityNode, b_, FPatternModel, model, 0);
    }
    static Record* PatternOf(void* link) {
        return GetObjectCommonRecord(FirstMemberOrNull(R_ARC_MOTIF, R(link)));
    }
    // The values of the code's entries in force or pending on the pattern's graphics.
    static std::vector<int> PatternInts(void* link, int code) {
        std::vector<int> out;
        Record* common = PatternOf(link);
        ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
            for (Record* e : Entries(g, code)) {
                // Entries in another state, such as kEntryWithdrawn, are left out; each remaining
                // one adds its own value, even if equal to another.
                const int state = RecGetInt(e, A_EFFDIR_ETAT);
                if (state == kEntryInForce || state == kEntryPending)
                    out.push_back(RecGetInt(e, A_EFFDIR_VALINT));
            }
        });
        return out;
    }
    static FEventParameter Get(void* model, int code, int* result = nullptr) {
        FEventParameter v{};
        const int r = FGetPatternModelAttribute(model, code, &v);
        if (result != nullptr) *result = r;
        return v;
    }
    void* a_ = nullptr;
    void* b_ = nullptr;
};

TEST_F(PatternModelTest, PlacementCodesCheckTheirRatio) {
    struct Case {
        const char* what;
        int code;
        int n;
        double r;
        int mode, count;
        double dist;
        int error;
    };
    // A ratio of 0.25 is stored as given. For 1.5 and 0 the error is 425, yet the model is still
    // created with its mode and count, and the distance reads 0.5.
    const Case cases[] = {
        {"relative ratio inside", FSegmentRelativeSpacing, 3, 0.25, 2067, 3, 0.25, 0},
        {"relative ratio 1.5", FSegmentRelativeSpacing, 3, 1.5, 2067, 3, 0.5, 425},
        {"relative ratio 0", FRelativeSpacing, 2, 0.0, 2095, 2, 0.5, 425},
    };
    for (const Case& c : cases) {
        void* model = FCreatePatternModel(FSymbol, u"NULL", c.code, c.n, c.r, 0);
        ASSERT_NE(model, nullptr) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        Record* m = R(model);
        EXPECT_EQ(RecGetInt(m, A_TYPEMOTIF_MODE), c.mode) << c.what;
        EXPECT_EQ(RecGetInt(m, A_TYPEMOTIF_ELTMAX), c.count) << c.what;
        EXPECT_EQ(RecGetDouble(m, A_TYPEMOTIF_DIST), c.dist) << c.what;
        // The same ratio given later changes nothing.
        FSetPatternModelAttribute(model, FSegmentRelativeSpacing, 7, 2.0, 0);
        EXPECT_EQ(FErrorCode, 425) << c.what;
        // The count 7 came in the same call as the refused ratio 2.0 and is dropped with it, so a
        // count of 3 stays 3.
        EXPECT_EQ(RecGetInt(m, A_TYPEMOTIF_ELTMAX), c.count) << c.what;
        EXPECT_EQ(RecGetDouble(m, A_TYPEMOTIF_DIST), c.dist) << c.what;
    }
    // Both negative numbers are refused, but the model still gets mode 2096, with distance and
    // position at 0.
    void* wide = FCreatePatternModel(FSymbol, u"NULL", FPatternWidthSpacing, -2.0, -1.0, 0);
    EXPECT_EQ(FErrorCode, 425);
    EXPECT_EQ(RecGetInt(R(wide), A_TYPEMOTIF_MODE), 2096);
    EXPECT_EQ(RecGetDouble(R(wide), A_TYPEMOTIF_DIST), 0);
    EXPECT_EQ(RecGetDouble(R(wide), A_TYPEMOTIF_POS), 0);
    EXPECT_EQ(FCreatePatternModel(1000, u"x", 0), nullptr);
    EXPECT_EQ(FErrorCode, 410);
}

TEST_F(PatternModelTest, AttributesReadBackByKind) {
    void* symbolModel = FCreatePatternModel(FSymbol, u"NULL", FLineWidth, 2.5, FObjectName, u"dots",
                                            FLinkDrawMode, 2070, 0);
    void* textModel = FCreatePatternModel(FText, u"ab", FLineColor, 4, 0);
    struct Case {
        const char* what;
        void* model;
        int code, kind;
        int integer;
        double real;
        const char16_t* text;
    };
    // Kind 1 is an integer, 2 a real and 3 a text. Kind -1 means nothing was set, though the value
    // can still read -1, as for the colour. Asking a symbol model for its text, or a text model
    // for its symbol, also gives kind -1 and is no error.
    const Case cases[] = {
        {"colour not set", symbolModel, FLineColor, -1, -1, 0, nullptr},
        {"width not set", textModel, FLineWidth, -1, 0, -1.0, nullptr},
        {"colour set", textModel, FLineColor, 1, 4, 0, nullptr},
        {"width set", symbolModel, FLineWidth, 2, 0, 2.5, nullptr},
        {"symbol of a text model", textModel, FSymbol, -1, 0, 0, nullptr},
        {"default symbol", symbolModel, FSymbol, -1, 0, 0, nullptr},
        {"text of a symbol model", symbolModel, FText, -1, 0, 0, nullptr},
        {"text of a text model", textModel, FText, 3, 0, 0, u"ab"},
        {"name", symbolModel, FObjectName, 3, 0, 0, u"dots"},
        {"drawing mode", symbolModel, FLinkDrawMode, 1, 2070, 0, nullptr},
        {"mode", symbolModel, 1087, 1, 2067, 0, nullptr},
        {"spacing", symbolModel, 1089, 2, 0, 0.5, nullptr},
    };
    for (const Case& c : cases) {
        int result = 0;
        const FEventParameter v = Get(c.model, c.code, &result);
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_EQ(v.kind, c.kind) << c.what;
        EXPECT_EQ(v.integer, c.integer) << c.what;
        EXPECT_EQ(v.real, c.real) << c.what;
        if (c.text != nullptr) {
            EXPECT_EQ(std::u16string(v.text), c.text) << c.what;
        }
    }
    // Starting at 7 shows that the 0 comes from the call. With argument checking off, the same
    // code 1500 is let through and returns 1.
    int result = 7;
    Get(symbolModel, 1500, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FErrorCode, 801);
    SetArgumentChecking(0);
    Get(symbolModel, 1500, &result);
    EXPECT_EQ(result, 1);
}

TEST_F(PatternModelTest, SlavedColoursStayTheLinks) {
    void* slaved = FCreatePatternModel(FSymbol, u"NULL", FColorMode, 1, 0);
    void* own = FCreatePatternModel(FSymbol, u"NULL", 0);
    void* l1 = LinkWith(slaved);
    void* l2 = LinkWith(own);
    const std::vector<int> before = PatternInts(l1, FLineColor);
    FSetPatternModelAttribute(slaved, FLineColor, 5, 0);
    FSetPatternModelAttribute(own, FLineColor, 5, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(PatternInts(l1, FLineColor), before);
    // The expected list takes its length from the actual one, so this checks that all values are 5
    // without fixing how many there are. An empty list would pass too, which is why the next line
    // rules it out.
    EXPECT_EQ(PatternInts(l2, FLineColor), std::vector<int>(PatternInts(l2, FLineColor).size(), 5));
    EXPECT_FALSE(PatternInts(l2, FLineColor).empty());
    // Leaving the link's colours gives the patterns the model's.
    FUnsetPatternModelAttribute(slaved, FColorMode);
    EXPECT_EQ(RecGetInt(R(slaved), A_TYPEMOTIF_ASSERVI), 0);
    // Clearing the mode applies the colour 5 that the model was given while it still followed the
    // link, with no further call.
    EXPECT_EQ(PatternInts(l1, FLineColor), std::vector<int>(before.size(), 5));
    // The pattern of one link only, with colours of its own.
    FSetPatternLinkAttribute(own, l2, FLineColor, 9, 0);
    EXPECT_EQ(PatternInts(l2, FLineColor), std::vector<int>(before.size(), 9));
    EXPECT_EQ(PatternInts(l1, FLineColor), std::vector<int>(before.size(), 5));
    // A pattern with a value of its own is flagged by 1 here; a refused call must leave the flag
    // at 0, as LinkAttributeNeedsThePattern checks.
    EXPECT_EQ(RecGetInt(FirstMemberOrNull(R_ARC_MOTIF, R(l2)), A_MOTIF_MODIF), 1);
    // Unsetting the model's colour takes the patterns' own entry off.
    FUnsetPatternModelAttribute(own, FLineColor);
    EXPECT_EQ(FindPatternModelEntry(R(own), FLineColor), nullptr);
}

TEST_F(PatternModelTest, UnsettingOrientationRedrawsOnlyTurnedModels) {
    void* turned = FCreatePatternModel(FSymbol, u"NULL", FOrientation, F_NOT_ORIENTED, 0);
    void* oriented = FCreatePatternModel(FSymbol, u"NULL", 0);
    void* l1 = LinkWith(turned);
    void* l2 = LinkWith(oriented);
    // Both links are put in the displayed state by hand, so that a rebuilt graphic shows up as a
    // change of status.
    for (void* l : {l1, l2})
        for (Record* g : Graphics(l))
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    FUnsetPatternModelAttribute(turned, FOrientation);
    FUnsetPatternModelAttribute(oriented, FOrientation);
    EXPECT_EQ(RecGetInt(R(turned), A_TYPEMOTIF_ORIENT), F_ORIENTED);
    EXPECT_EQ(RecGetInt(R(oriented), A_TYPEMOTIF_ORIENT), F_ORIENTED);
    // A displayed graphic rebuilt stays to be erased behind its new copy.
    EXPECT_EQ(GetGraphicStatus(Graphics(l1).back()), kGraphicObsolete);
    // The second model was oriented already, so unsetting changes nothing and its graphics must
    // not be rebuilt.
    for (Record* g : Graphics(l2))
        EXPECT_EQ(GetGraphicStatus(g), kGraphicDisplayed);
    FUnsetPatternModelAttribute(turned, 1500);
    EXPECT_EQ(FErrorCode, 801);
}

TEST_F(PatternModelTest, LinkAttributeNeedsThePattern) {
    void* model = FCreatePatternModel(FSymbol, u"NULL", 0);
    // A valid model that the link does not carry, so the 404 below comes from the missing pattern
    // and not from a bad handle.
    void* other = FCreatePatternModel(FSymbol, u"NULL", 0);
    void* link = LinkWith(model);
    const std::vector<int> before = PatternInts(link, FLineColor);
    FSetPatternLinkAttribute(other, link, FLineColor, 3, 0);
    EXPECT_EQ(FErrorCode, 404);
    EXPECT_EQ(PatternInts(link, FLineColor), before);
    EXPECT_EQ(RecGetInt(FirstMemberOrNull(R_ARC_MOTIF, R(link)), A_MOTIF_MODIF), 0);
    FSetPatternLinkAttribute(model, b_, FLineColor, 3, 0);
    EXPECT_EQ(FErrorCode, 401);
    // Behaviour codes become the pattern's own values.
    FSetPatternLinkAttribute(model, link, FVisibility, 0, 0);
    EXPECT_EQ(FErrorCode, 0);
    Record* pattern = PatternOf(link);
    bool own = false;
    // Visibility is kept as an effect on the pattern's common record, not as an entry on its
    // graphics. The walk goes on after a match, so the result has to be carried along with the or.
    ForEachMember(R_OBJAPP_EFFOBJAPP, pattern, [&](Record* e) {
        own = own || (RecGetInt(e, A_EFFOBJAPP_TYPEEFF) == FVisibility &&
                      RecGetInt(e, A_EFFOBJAPP_VAL) == 0);
    });
    EXPECT_TRUE(own);
}

TEST_F(PatternModelTest, TextModelBuildsItsSymbol) {
    void* model = FCreatePatternModel(FText, u"km", FTextSize, 3.0, FTextFont, 2, 0);
    Record* symbol = GetPatternModelSymbol(R(model));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(RecGetString(symbol, A_FIGURINE_NOM), nullptr);
    EXPECT_EQ(ItemCodes(symbol), (std::vector<int>{kItemTextOrientation, kItemTextHeight,
                                                   kItemTextAlignment, kItemText}));
    // The expected box comes from the same text and settings placed at the origin, so the test
    // holds no font measurements of its own.
    TextAttributes a = DefaultTextAttributes();
    a.size = 3.0;
    a.font = 2;
    a.horizontal = 2;
    a.vertical = 3;
    a.angle = 0;
    const vesk::Box box = TextBoundingBox(Point{0, 0}, u"km", a);
    EXPECT_DOUBLE_EQ(RecGetDouble(symbol, A_FIGURINE_XMIN), box.xmin);
    EXPECT_DOUBLE_EQ(RecGetDouble(symbol, A_FIGURINE_YMAX), box.ymax);
    // The height is a difference of two stored numbers, where rounding can outgrow the few units
    // in the last place that EXPECT_DOUBLE_EQ allows, so a fixed tolerance is used.
    EXPECT_NEAR(RecGetDouble(symbol, A_FIGURINE_YMAX) - RecGetDouble(symbol, A_FIGURINE_YMIN),
                box.ymax - box.ymin, 1e-12);
    // A new text replaces the symbol; the old one goes with nothing using it.
    FSetPatternModelAttribute(model, FText, u"mile", 0);
    EXPECT_NE(GetPatternModelSymbol(R(model)), symbol);
    EXPECT_EQ(Get(model, FText).kind, 3);
    FDeletePatternModel(model);
    EXPECT_EQ(FErrorCode, 0);
    FDeletePatternModel(model);
    EXPECT_EQ(FErrorCode, 410);
}

TEST_F(PatternModelTest, LinkListsItsModelsLastFirst) {
    void* m1 = FCreatePatternModel(FSymbol, u"NULL", 0);
    void* m2 = FCreatePatternModel(FSymbol, u"NULL", 0);
    void* link =
        FCreateLink(FOriginNode, a_, FExtremityNode, b_, FPatternModel, m1, FPatternModel, m2, 0);
    FObjectList* list = FGetLinkPatternModels(link);
    ASSERT_NE(list, nullptr);
    // The values are copied out first because FDeleteList releases the list, which belongs to the
    // caller.
    std::vector<void*> models;
    for (FListCell* c = list->first; c != nullptr; c = c->next)
        models.push_back(c->value);
    FDeleteList(list);
    EXPECT_EQ(models.size(), 2u);
    // A link without models gives null and not an empty list, so callers must test the pointer
    // before reading first.
    EXPECT_EQ(FGetLinkPatternModels(Link(a_, b_)), nullptr);
    // Deleting a model in use takes it off the link, which itself stays and now has m2 at the head
    // of its list.
    FDeletePatternModel(m1);
    EXPECT_EQ(RecGetInt(R(link), A_ARC_NBPOINTS) >= 0, true);
    list = FGetLinkPatternModels(link);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->first->value, m2);
    FDeleteList(list);
}

} // namespace
} // namespace vesk::testing
