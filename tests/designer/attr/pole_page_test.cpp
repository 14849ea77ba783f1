/*
 * Tests the pole page inside its real window, editing the effects of one flag model on one graphic
 * type. The fixture attaches Alarm to Station, opens the window on that pair and lets a counting
 * page stand in for the opener. A commit travels from the window's own grid through the page into
 * the pole effect of the station, after which the opener is displayed again. The tests read the
 * station directly, so they notice when the cell and the model disagree.
 */
#include <gmock/gmock.h>

#include "attr_fixture.h"
#include "designer/pages/poles/pole_page.h"

namespace vesk::designer::pages::poles {
namespace {

using testing::A;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tree::Check;

class Poles : public testing::PageSession {
  protected:
    void SetUp() override {
        Open();
        station = GraphicType(u"Station", 2006, true);
        Check(builder_->CreateFlagModel(u"Alarm", alarm.Put()));
        // The pole effects belong to this pairing. Without it the model answers "Flag model not
        // found", as the last test shows by taking the pairing away.
        Check(station->AddFlagModel(alarm.Get(), 2056));
        // The window takes the opener's manager but runs a panel of its own, and calls the factory
        // to get its page.
        window =
            std::make_unique<PoleWindow>(host.manager, [] { return std::make_unique<PolePage>(); });
        // Init has to come before Load: it supplies the graphic type, the flag model's name and
        // the opener that the page is started with.
        window->Init(station, u"Alarm", &opener);
        window->Load();
    }
    // This is the window's manager, not host.manager; driving the latter would bypass the page
    // under test.
    panel::ControlManager& m() { return window->CtrlManager(); }
    // Returns nullopt for an effect that isn't set, so a stored 0, as for Invisible, can't be
    // mistaken for a missing one. The conversion to a whole number drops fractions, which is why
    // the test with 2.5 reads its variant directly.
    std::optional<std::int64_t> Stored(std::int32_t effect) {
        std::int16_t set = 0;
        Check(station->IsPoleEffectSet(u"Alarm", effect, &set));
        if (!set) return std::nullopt;
        com::Variant v, whole;
        Check(station->GetPoleEffect(u"Alarm", effect, &v));
        com::ChangeType(v, com::VarType::I4, whole);
        return whole.IntegerValue();
    }

    com::Ptr<cvo::ICvGraphicType> station;
    com::Ptr<cvo::ICvFlagModel> alarm;
    testing::CountingPage opener;
    // Declared last and so destroyed first, while the opener it points to still exists.
    std::unique_ptr<PoleWindow> window;
};

TEST_F(Poles, TabsRowsAndTheAllOrder) {
    EXPECT_EQ(m().tabStrip.Count(), 3);
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"Effects"); // a fresh window opens on its first tab
    EXPECT_THAT(Captions(m()),
                ElementsAre(u"Line Effects", u"Line Color", u"Line Style", u"Line Width"));
    SelectTab(m(), u"Others");
    EXPECT_THAT(Captions(m()),
                ElementsAre(u"Visualization", u"Highlighting", u"Priority", u"Visibility",
                            u"Interactive Behavior", u"Detectability", u"Selectability"));
    // The eight effects of both tabs in alphabetical order, without the three headings Line
    // Effects, Visualization and Interactive Behavior.
    SelectTab(m(), u"All");
    EXPECT_THAT(Captions(m()),
                ElementsAre(u"Detectability", u"Highlighting", u"Line Color", u"Line Style",
                            u"Line Width", u"Priority", u"Selectability", u"Visibility"));
}

// Each committed text: what the model holds after it, the message shown and the cell.
TEST_F(Poles, EffectEditsReachTheModelOrLeaveEffectAndCell) {
    struct Case {
        std::u16string tab, caption, typed;
        std::int32_t effect;
        std::optional<std::int64_t> stored;
        std::u16string message, cell;
    };
    // The rows build on each other. The refused -1 must leave the 255 of the row before in model
    // and cell, while the refused widths leave the effect unset because no width was stored yet.
    // The last row commits through All, which must reach the same effect as the Effects tab does.
    const Case cases[] = {
        {u"Effects", u"Line Color", u"255", 1000, 255, u"", u"255"},
        {u"Effects", u"Line Color", u"-1", 1000, 255, u"Invalid value", u"255"},
        {u"Effects", u"Line Width", u"abc", 1002, std::nullopt, u"Type and value incompatible",
         u""},
        {u"Effects", u"Line Width", u"-2", 1002, std::nullopt, u"Invalid value", u""},
        {u"Effects", u"Line Width", u"3", 1002, 3, u"", u"3"},
        {u"Effects", u"Line Style", u"Dashed", 1001, 2, u"", u"Dashed"},
        {u"Effects", u"Line Style", u"", 1001, std::nullopt, u"", u""},
        {u"Effects", u"Line Color", u"", 1000, std::nullopt, u"", u""},
        {u"Others", u"Priority", u"7", 1025, 7, u"", u"7"},
        {u"Others", u"Visibility", u"Invisible", 1023, 0, u"", u"Invisible"},
        {u"Others", u"Detectability", u"Detectable", 1022, 1, u"", u"Detectable"},
        {u"Others", u"Selectability", u"Unselectable", 1173, 0, u"", u"Unselectable"},
        {u"Others", u"Highlighting", u"Nothighlighted", 1024, 0, u"", u"Nothighlighted"},
        {u"All", u"Line Style", u"DashDotDot", 1001, 5, u"", u"DashDotDot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(A(c.caption) + "=" + A(c.typed));
        SelectTab(m(), c.tab);
        // Clears messages after the tab change, so only those of the commit are judged.
        Messages();
        // Taken after the tab is selected, so the difference counts displays caused by the commit
        // and not by the setup.
        const int displays = opener.displays;
        Commit(m(), c.caption, c.typed);
        EXPECT_EQ(Stored(c.effect), c.stored);
        const auto messages = Messages();
        if (c.message.empty()) {
            EXPECT_THAT(messages, IsEmpty());
            EXPECT_EQ(opener.displays, displays + 1); // the page behind shows the change
        } else {
            // A refusal must not reach the opener either: nothing changed that it would have to
            // show.
            EXPECT_THAT(messages, ElementsAre(c.message));
            EXPECT_EQ(opener.displays, displays);
        }
        EXPECT_EQ(Cell(m(), c.caption), c.cell);
    }
}

TEST_F(Poles, DisplayShowsSetValuesAndNothingForUnsetOrWordlessOnes) {
    // The values go into the model behind the open window's back; selecting All below makes the
    // page read them.
    Check(station->SetPoleEffect(u"Alarm", 1000, com::Variant(std::int32_t{4210752})));
    Check(station->SetPoleEffect(u"Alarm", 1002, com::Variant(2.5)));
    Check(station->SetPoleEffect(u"Alarm", 1023, com::Variant(std::int32_t{0})));
    SelectTab(m(), u"All");
    EXPECT_EQ(Cell(m(), u"Line Color"), u"4210752");
    EXPECT_EQ(Cell(m(), u"Line Width"), u"2.5");
    EXPECT_EQ(Cell(m(), u"Visibility"), u"Invisible");
    EXPECT_EQ(Cell(m(), u"Line Style"), u"");
    // Saving a value unchanged stores the same value.
    Commit(m(), u"Line Width", u"2.5 ");
    com::Variant width;
    Check(station->GetPoleEffect(u"Alarm", 1002, &width));
    // Compared as a real number, since rounding to a whole one would hide a lost fraction.
    EXPECT_EQ(width.RealValue(), 2.5);
}

TEST_F(Poles, WithoutAGraphicTypeThePageHasNoTabAndSavesNothing) {
    // A second window on the same host manager; the fixture's window stays open beside it, with
    // its own tabs and grid.
    PoleWindow empty(host.manager, [] { return std::make_unique<PolePage>(); });
    empty.Init(nullptr, u"Alarm", &opener);
    empty.Load();
    EXPECT_EQ(empty.CtrlManager().tabStrip.Count(), 0);
    // Baseline after Load, so that just the explicit Save and Display are measured. With no
    // graphic type both must return without touching the opener.
    const int displays = opener.displays;
    empty.Page()->Save();
    empty.Page()->Display();
    EXPECT_EQ(opener.displays, displays);
}

TEST_F(Poles, AFlagModelDetachedWhileTheWindowIsOpenGivesTheModelsMessage) {
    SelectTab(m(), u"Effects");
    // The station itself lives on and only the pairing goes, so the page still holds a valid
    // object but its next write is refused by the model.
    Check(station->RemoveFlagModel(alarm.Get()));
    Messages();
    Commit(m(), u"Line Width", u"4");
    EXPECT_THAT(Messages(), ElementsAre(u"Flag model not found"));
    // The typed 4 must not stay in the cell, as it was not stored.
    EXPECT_EQ(Cell(m(), u"Line Width"), u"");
}

} // namespace
} // namespace vesk::designer::pages::poles
