/*
 * Tests the sub graphic page in its window, editing the effects of the sub symbol VALVE on a
 * graphic type. The fixture hands the window its owner, the sub symbol's name, the owner's kind
 * and the opener one by one, then loads it. Commits go through the window's own grid into the
 * station's sub symbol effects, and the tests compare the stored text, the cell and the messages.
 * Unlike a commit, closing the window is what brings the opener back on display.
 */
#include <gmock/gmock.h>

#include "attr_fixture.h"
#include "designer/pages/poles/subgraphic_page.h"

namespace vesk::designer::pages::poles {
namespace {

using testing::A;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tree::Check;

class SubGraphics : public testing::PageSession {
  protected:
    void SetUp() override {
        Open();
        station = GraphicType(u"Station", 2006, true);
        window = std::make_unique<SubGraphicWindow>(host.manager, [this] {
            return std::make_unique<SubGraphicPage>([this] { return workspace_; });
        });
        // All four setters have to run before Load, which starts the page with the values they
        // left.
        window->SetObjet(station);
        window->SetSymbName(u"VALVE");
        window->SetForW(OwnerKind::GraphicType);
        window->SetCurInfo(&opener);
        window->Load();
    }
    panel::ControlManager& m() { return window->CtrlManager(); }
    // Checks for a set effect first, so that nullopt means removed and not empty. Text is compared
    // because the table mixes numbers with words.
    std::optional<std::u16string> Stored(std::int32_t effect) {
        std::int16_t set = 0;
        Check(station->IsSubSymbolEffectSet(u"VALVE", effect, &set));
        if (!set) return std::nullopt;
        com::Variant v, text;
        Check(station->GetSubSymbolEffect(u"VALVE", effect, &v));
        com::ChangeType(v, com::VarType::Bstr, text);
        return text.Text();
    }

    com::Ptr<cvo::ICvGraphicType> station;
    testing::CountingPage opener;
    // Last member, so it is destroyed before the opener and the station it refers to.
    std::unique_ptr<SubGraphicWindow> window;
};

TEST_F(SubGraphics, TabsRowsAndTheAllOrder) {
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"Effects");
    EXPECT_EQ(Captions(m()).size(), 14u);
    SelectTab(m(), u"Others");
    EXPECT_THAT(Captions(m()),
                ElementsAre(u"Symbol Geometry", u"Scaling", u"XScaling", u"YScaling", u"Symmetry",
                            u"Rotation", u"Visualization", u"Visibility"));
    // The 14 rows of Effects lose three headings and the 8 of Others lose two, which leaves 11 + 6
    // = 17.
    SelectTab(m(), u"All");
    EXPECT_THAT(Captions(m()),
                ElementsAre(u"Fill Color", u"Fill Style", u"Hatch Style", u"Line Color",
                            u"Line Style", u"Line Width", u"Rotation", u"Scaling", u"Symmetry",
                            u"Text Alignment", u"Text Angle", u"Text Color", u"Text Font",
                            u"Text Size", u"Visibility", u"XScaling", u"YScaling"));
}

TEST_F(SubGraphics, EffectEditsReachTheSubSymbol) {
    struct Case {
        std::u16string caption, typed;
        std::int32_t effect;
        std::optional<std::u16string> stored;
        std::u16string cell;
    };
    // The rows run in order on one sub symbol. NoSymmetry is a word that removes: it wipes the
    // 2040 stored by the row before it and leaves the cell empty instead of showing the typed
    // word.
    const Case cases[] = {
        {u"Line Color", u"255", 1000, u"255", u"255"},
        {u"Fill Style", u"Hatch", 1007, u"3", u"Hatch"},
        {u"Fill Style", u"", 1007, std::nullopt, u""},
        {u"Text Alignment", u"HalfCenter", 1015, u"23", u"HalfCenter"},
        {u"Text Font", u"Courier New", 1011, u"2", u"Courier New"},
        {u"Symmetry", u"SymmetryVertical", 1019, u"2040", u"SymmetryVertical"},
        {u"Symmetry", u"NoSymmetry", 1019, std::nullopt, u""},
        {u"Rotation", u"90", 1018, u"90", u"90"},
    };
    SelectTab(m(), u"All");
    for (const Case& c : cases) {
        SCOPED_TRACE(A(c.caption) + "=" + A(c.typed));
        Messages();
        Commit(m(), c.caption, c.typed);
        EXPECT_THAT(Messages(), IsEmpty());
        EXPECT_EQ(Stored(c.effect), c.stored);
        EXPECT_EQ(Cell(m(), c.caption), c.cell);
    }
    // A stored symmetry shows as its number; a fill style without a word shows nothing.
    Check(station->SetSubSymbolEffect(u"VALVE", 1019, com::Variant(std::int32_t{2040})));
    Check(station->SetSubSymbolEffect(u"VALVE", 1007, com::Variant(std::int32_t{0})));
    // The two effects above bypassed the page, so it has to be told to read the model again.
    window->Page()->Display();
    EXPECT_EQ(Cell(m(), u"Symmetry"), u"2040");
    EXPECT_EQ(Cell(m(), u"Fill Style"), u"");
}

TEST_F(SubGraphics, AGraphicTypeDeletedWhileTheWindowIsOpenGivesTheModelsMessage) {
    // The fixture's pointer keeps the object itself alive after the deletion, so the commit gets
    // an error from the model rather than a dangling object.
    Check(station->Delete(0));
    Messages();
    Commit(m(), u"Line Width", u"2");
    EXPECT_THAT(Messages(), ElementsAre(u"Graphic type not found"));
    EXPECT_EQ(Cell(m(), u"Line Width"), u"");
    window->Unload();
    // Exactly one display in total: neither loading the window nor the refused commit showed the
    // opener, just the unload.
    EXPECT_EQ(opener.displays, 1);
}

} // namespace
} // namespace vesk::designer::pages::poles
