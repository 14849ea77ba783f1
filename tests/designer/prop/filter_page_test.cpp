#include "prop_fixture.h"

#include <algorithm>

namespace vesk::designer::prop::testing {
namespace {

using Lines = std::vector<std::string>;

std::int32_t Count(cvo::ICvPropertyFilter* f) {
    com::Ptr<cvo::ICvFilterEffects> effects;
    Check(f->GetFilterEffects(effects.Put()));
    std::int32_t n = 0;
    Check(effects->Count(&n));
    return n;
}

// The effects of the filter's sub-symbols, sorted, as "name effect=value".
Lines SubSymbolEffects(cvo::ICvPropertyFilter* f) {
    com::Ptr<cvo::ICvFilterEffects> effects;
    Check(f->GetFilterEffects(effects.Put()));
    Lines out;
    for (const auto& effect : tree::Items(effects.Get())) {
        std::u16string sub;
        std::int32_t type = 0;
        com::Variant value;
        Check(effect->GetSubSymbolName(&sub));
        Check(effect->GetEffectType(&type));
        Check(effect->GetEffectValue(&value));
        if (!sub.empty())
            out.push_back(Utf8(sub) + " " + std::to_string(type) + "=" + Utf8(AsText(value)));
    }
    std::ranges::sort(out);
    return out;
}

class FilterPageTest : public PropTest {};

TEST_F(FilterPageTest, TabsAndButtonsFollowClassAndContents) {
    OpenWindow(discrete_.Get(), 1);
    EXPECT_EQ(Tabs(), (std::vector<std::u16string>{u"General", u"Effects", u"Frame", u"Others",
                                                   u"All", u"Synthesis"}));
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"General");
    EXPECT_EQ(window_->btnAdd.Caption(), u"Add SubSymbol");
    EXPECT_EQ(window_->btnDelete.Caption(), u"Delete SubSymbol");
    EXPECT_EQ(window_->title, u"Filter Effects");

    OpenWindow(linkProperty_.Get(), 1);
    EXPECT_EQ(Tabs(), (std::vector<std::u16string>{u"General", u"Effects", u"Others", u"All",
                                                   u"Synthesis"}));
    EXPECT_EQ(window_->btnAdd.Caption(), u"Add Pattern Model");
    EXPECT_EQ(window_->btnDelete.Caption(), u"DeletePatternModel");
    // A pattern model attached: its tab comes between All and Synthesis, and is shown.
    window_->btnAdd.UserClick();
    EXPECT_EQ(Tabs(), (std::vector<std::u16string>{u"General", u"Effects", u"Others", u"All",
                                                   u"Pattern Model", u"Synthesis"}));
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"Pattern Model");
    EXPECT_EQ(Rows(), (Lines{"Arrow"}));
    EXPECT_TRUE(window_->btnDelete.Enabled());
}

TEST_F(FilterPageTest, DiscreteAndBoundedGeneralAndFrameRows) {
    OpenWindow(discrete_.Get(), 2);
    EXPECT_EQ(Rows(),
              (Lines{"Definition", "Name = High", "Value = 12", "Symbol Name", "Status = Enabled",
                     "Legend", "Legend Visibility = Visible", "Legend Notes"}));
    Tab(u"Frame");
    EXPECT_EQ(Rows(),
              (Lines{"Visualization", "Frame Visibility", "Frame Line Effects", "Frame Line Color",
                     "Frame Line Style", "Frame Line Width", "Frame Fill Effects",
                     "Frame Fill Color", "Frame Fill Style", "Frame Hatch Style"}));
    OpenWindow(bounded_.Get(), 1);
    Tab(u"General");
    EXPECT_EQ(Rows(), (Lines{"Definition", "Name = Light", "LowerValue = 0", "UpperValue = 10",
                             "Symbol Name", "Status = Enabled", "Legend",
                             "Legend Visibility = Visible", "Legend Notes"}));
    Tab(u"Frame");
    EXPECT_EQ(m().grid.TextMatrix(4, 0), u"Frame Line Width");
    EXPECT_EQ(m().grid.TextMatrix(5, 0), u"Frame Line Style");
}

// The All tab has no sections and is sorted; each value sits beside its own caption; a link's
// has neither frame nor symbol rows.
TEST_F(FilterPageTest, AllTabSortedWithValuesBesideTheirCaptions) {
    auto filter = FilterOf(discrete_.Get(), 1);
    Check(filter->SetEffect(1006, com::Variant(std::int32_t{255})));
    Check(filter->SetEffect(1001, com::Variant(std::int32_t{3})));
    OpenWindow(discrete_.Get(), 1);
    Tab(u"All");
    const Lines rows = Rows();
    EXPECT_TRUE(std::ranges::is_sorted(rows));
    EXPECT_EQ(rows.size(), 30u);
    for (const char* section : {"Definition", "Legend", "Line Effects", "Visualization"})
        EXPECT_EQ(std::ranges::count(rows, std::string(section)), 0) << section;
    EXPECT_EQ(Cell(u"Fill Color"), u"255");
    EXPECT_EQ(Cell(u"Line Style"), u"Dotted");
    EXPECT_EQ(Cell(u"Line Color"), u""); // unset: empty
    EXPECT_EQ(Cell(u"Name"), u"Low");

    OpenWindow(linkProperty_.Get(), 1);
    Tab(u"All");
    EXPECT_EQ(m().GetRow(u"Frame Line Color"), -1);
    EXPECT_EQ(m().GetRow(u"Symbol Name"), -1);
    EXPECT_EQ(m().GetRow(u"Scaling"), -1);
    EXPECT_NE(m().GetRow(u"Visibility"), -1);
}

// One committed row is one write of its effect, of the type the effect takes; a refusal
// shows once and leaves the cell and the model as they were.
TEST_F(FilterPageTest, SaveWritesTheRowsEffect) {
    struct Case {
        const char16_t* tab;
        const char16_t* caption;
        const char16_t* text;
        std::int32_t effect;
        const char16_t* stored; // nullptr: unset afterwards
        const char* message;    // nullptr: none
    };
    const Case cases[] = {
        {u"Effects", u"Line Color", u"255", 1000, u"255", nullptr},
        {u"Effects", u"Line Style", u"Dashed", 1001, u"2", nullptr},
        {u"Effects", u"Line Style", u"Sideways", 1001, u"2", "Invalid Value"},
        {u"Effects", u"Line Style", u"", 1001, nullptr, nullptr},
        {u"Effects", u"Line Width", u"1.5", 1002, u"1.5", nullptr},
        {u"Effects", u"Line Width", u"thick", 1002, u"1.5", "Type and value incompatible"},
        {u"Effects", u"Line Width", u"", 1002, nullptr, nullptr},
        {u"Effects", u"Text Font", u"Courier New", 1011, u"2", nullptr},
        {u"General", u"Status", u"Disabled", 1165, u"0", nullptr},
        {u"General", u"Status", u"Enabled", 1165, u"1", nullptr},
        {u"General", u"Legend Notes", u"Ünïcode", 1185, u"Ünïcode", nullptr},
        {u"Others", u"Symmetry", u"SymmetryVertical", 1019, u"2040", nullptr},
        {u"Others", u"Symmetry", u"NoSymmetry", 1019, nullptr, nullptr},
        {u"Frame", u"Frame Visibility", u"Invisible", 1186, u"0", nullptr},
    };
    OpenWindow(discrete_.Get(), 1);
    auto filter = FilterOf(discrete_.Get(), 1);
    for (const Case& c : cases) {
        const std::string what = Utf8(c.caption) + " <- " + Utf8(c.text);
        Tab(c.tab);
        const std::u16string before = Cell(c.caption);
        const std::size_t boxes = Boxes().size();
        Edit(c.caption, c.text);
        const auto stored = EffectText(filter.Get(), c.effect);
        if (c.stored == nullptr)
            EXPECT_FALSE(stored) << what;
        else
            EXPECT_EQ(stored.value_or(u"<unset>"), c.stored) << what;
        if (c.message == nullptr) {
            EXPECT_EQ(Boxes().size(), boxes) << what;
            EXPECT_EQ(Cell(c.caption), c.text) << what;
        } else {
            ASSERT_EQ(Boxes().size(), boxes + 1) << what;
            EXPECT_EQ(Boxes().back(), c.message) << what;
            EXPECT_EQ(Cell(c.caption), before) << what;
        }
    }
}

// Names, values and bounds must leave the property's filters apart: "12" and "12.0" are one
// value, ranges may not overlap, an empty name writes nothing.
TEST_F(FilterPageTest, NamesValuesAndBoundsAreChecked) {
    struct Case {
        cvo::ICvProperty* property;
        const char16_t* caption;
        const char16_t* text;
        bool accepted;
    };
    const Case cases[] = {
        {discrete_.Get(), u"Name", u"High", false},
        {discrete_.Get(), u"Name", u"Lowest", true},
        {discrete_.Get(), u"Name", u"", false},
        {discrete_.Get(), u"Value", u"12", false},
        {discrete_.Get(), u"Value", u"12.0", false},
        {discrete_.Get(), u"Value", u"3", true},
        {bounded_.Get(), u"UpperValue", u"15", false},
        {bounded_.Get(), u"LowerValue", u"12", false},
        {bounded_.Get(), u"LowerValue", u"-5", true},
        {bounded_.Get(), u"Name", u"Heavy", false},
    };
    for (const Case& c : cases) {
        OpenWindow(c.property, 1);
        const std::u16string before = Cell(c.caption);
        const std::size_t boxes = Boxes().size();
        Edit(c.caption, c.text);
        const std::string what = Utf8(c.caption) + " <- " + Utf8(c.text);
        EXPECT_EQ(Cell(c.caption), c.accepted ? std::u16string(c.text) : before) << what;
        const bool refused = Boxes().size() > boxes && Boxes().back() == "Invalid Value";
        if (*c.text != u'\0') {
            EXPECT_EQ(refused, !c.accepted) << what;
        }
    }
    EXPECT_EQ(tree::NameOf(FilterOf(discrete_.Get(), 1).Get()), u"Lowest");
}

// Add marks the chosen sub-symbol with a text precision of 2, which lists it on the SubSymbols
// tab; a cancelled browser changes nothing.
TEST_F(FilterPageTest, AddMarksTheChosenSubSymbolDeleteTakesAllItsEffects) {
    OpenWindow(discrete_.Get(), 1);
    auto filter = FilterOf(discrete_.Get(), 1);
    symbolDialogs_.browse = [](SymbolBrowsing&) { return false; };
    window_->btnAdd.UserClick();
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"General");
    EXPECT_EQ(Count(filter.Get()), 0);
    EXPECT_FALSE(app_.Modified());

    symbolDialogs_.browse = [](SymbolBrowsing& b) {
        const auto& names = b.Names();
        const auto at = std::ranges::find(names, u"VALVE");
        if (at == names.end()) return false;
        b.Select(static_cast<int>(at - names.begin()));
        return true;
    };
    window_->btnAdd.UserClick();
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"SubSymbols");
    EXPECT_EQ(Rows(), (Lines{"VALVE"}));
    EXPECT_EQ(SubSymbolEffects(filter.Get()), (Lines{"VALVE 1013=2"}));
    EXPECT_EQ(Count(filter.Get()), 1);
    EXPECT_TRUE(app_.Modified());
    // Added again: still one mark.
    window_->btnAdd.UserClick();
    EXPECT_EQ(Count(filter.Get()), 1);
    app_.SetModified(false);

    // Effects set on it (as the sub-graphic window does) show in the synthesis; text precision
    // does not.
    Check(filter->SetSubSymbolEffect(u"VALVE", 1006, com::Variant(std::int32_t{255})));
    Check(filter->SetEffect(1001, com::Variant(std::int32_t{2})));
    Tab(u"Synthesis");
    EXPECT_EQ(m().grid.Cols(), 3);
    EXPECT_EQ(m().grid.FixedRows(), 1);
    Lines synthesis;
    for (int r = 0; r < m().grid.Rows(); ++r)
        synthesis.push_back(Utf8(m().grid.TextMatrix(r, 0)) + "|" +
                            Utf8(m().grid.TextMatrix(r, 1)) + "|" +
                            Utf8(m().grid.TextMatrix(r, 2)));
    std::ranges::sort(synthesis.begin() + 1, synthesis.end());
    EXPECT_EQ(synthesis,
              (Lines{"Subsymbol Name|Effect|Value", "VALVE|Fill Color|255", "|Line Style|Dashed"}));
    // A colour row's swatch shows the colour the engine draws: 255 is white.
    for (int r = 1; r < m().grid.Rows(); ++r)
        if (m().grid.TextMatrix(r, 1) == u"Fill Color") m().grid.UserClick(r, 1);
    EXPECT_TRUE(m().picColor.Visible());
    EXPECT_EQ(m().picColor.BackColor(), forms::ColourNumber(255, 255, 255));

    // Delete on the sub-symbols tab takes every effect of the name, asked first.
    Tab(u"SubSymbols");
    m().grid.UserClick(0, 0);
    ui_.AnswerMessageBox(win::IDYES);
    window_->btnDelete.SetEnabled(true);
    window_->btnDelete.UserClick();
    EXPECT_EQ(Count(filter.Get()), 1);
    EXPECT_TRUE(app_.Modified());
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"General"); // the tab went with its last name
}

// A new symbol keeps the effects of the sub-symbols it still has, drops the others and marks
// each of its own sub-symbols with text precision 2 unless it has one.
TEST_F(FilterPageTest, ASymbolChangeCarriesTheSubSymbolEffectsOver) {
    const auto symbol = [this](const std::string& name, const std::string& subs) {
        Write(name + ".CGM", "BEGMF 'x'; MFVERSION 1; BEGPIC 'p'; BEGPICBODY; LINE 0,0 1,1; " +
                                 subs + " ENDPIC; ENDMF;");
    };
    symbol("PANEL", "GDP -10 (0,0) (1,0) 'inlet:#65'; GDP -10 (1,1) (1,0) 'outlet:#65';");
    symbol("GAUGE", "GDP -10 (0,0) (1,0) 'outlet:#65'; GDP -10 (1,1) (1,0) 'dial:#65';");
    auto filter = FilterOf(discrete_.Get(), 1);
    Check(filter->SetSubSymbolEffect(u"inlet", 1006, com::Variant(std::int32_t{255})));
    Check(filter->SetSubSymbolEffect(u"outlet", 1013, com::Variant(std::int32_t{3})));
    Check(filter->SetSubSymbolEffect(u"gone", 1006, com::Variant(std::int32_t{1})));
    OpenWindow(discrete_.Get(), 1);
    const struct {
        const char16_t* symbol;
        Lines effects;
    } steps[] = {
        {u"PANEL", {"inlet 1006=255", "inlet 1013=2", "outlet 1013=3"}},
        {u"GAUGE", {"dial 1013=2", "outlet 1013=3"}},
        {u"GAUGE", {"dial 1013=2", "outlet 1013=3"}}, // the same name changes nothing
        {u"", {}}, // no symbol: the graphic type's, and the pump has none
    };
    for (const auto& step : steps) {
        Tab(u"General");
        Edit(u"Symbol Name", step.symbol);
        EXPECT_EQ(EffectText(filter.Get(), 1021).value_or(u""), step.symbol);
        EXPECT_EQ(SubSymbolEffects(filter.Get()), step.effects) << Utf8(step.symbol);
    }
    EXPECT_TRUE(Boxes().empty());
}

// Add of a pattern model marks the model whatever the dialog's answer; Delete answered Yes marks
// it whether or not anything was removed, No leaves it alone.
TEST_F(FilterPageTest, WindowAddAndDeleteMarkTheModel) {
    OpenWindow(linkProperty_.Get(), 1);
    attachPattern_ = false;
    window_->btnAdd.UserClick(); // the dialog cancelled
    EXPECT_TRUE(app_.Modified());
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"General");
    app_.SetModified(false);
    ui_.AnswerMessageBox(win::IDYES);
    window_->btnDelete.SetEnabled(true);
    window_->btnDelete.UserClick(); // nothing to remove on General
    EXPECT_TRUE(app_.Modified());
    app_.SetModified(false);
    attachPattern_ = true;
    window_->btnAdd.UserClick();
    EXPECT_TRUE(app_.Modified());
    app_.SetModified(false);

    m().grid.UserClick(0, 0);
    ui_.AnswerMessageBox(win::IDNO);
    window_->btnDelete.UserClick();
    EXPECT_EQ(Rows(), (Lines{"Arrow"}));
    EXPECT_FALSE(app_.Modified());
    ui_.AnswerMessageBox(win::IDYES);
    window_->btnDelete.UserClick();
    EXPECT_TRUE(app_.Modified());
    EXPECT_EQ(Tabs().size(), 5u);

    // Closing displays the opener again and lets go of the filter.
    window_->btnClose.UserClick();
    EXPECT_EQ(opener_.displays, 1);
    EXPECT_FALSE(window_->Loaded());
}

// A filter deleted behind its window: a text row's edit is refused with the model's message and
// the cell keeps its text. A word of a list that the model refuses is shown and the save goes on:
// the cell takes the word and the closing steps run (here the preview, which fails in turn).
TEST_F(FilterPageTest, FilterDeletedBehindTheWindow) {
    OpenWindow(discrete_.Get(), 1);
    Tab(u"Effects");
    m().grid.UserClick(m().GetRow(u"Line Style"), 1);
    ASSERT_EQ(m().EdtControl(), panel::Editor::CmbList);
    Check(discrete_.As<cvo::ICvDiscreteProperty>()->DeleteFilter(1));
    for (int i = 0; i < m().cmbList.ListCount(); ++i)
        if (m().cmbList.List(i) == u"Dashed") m().cmbList.SetListIndex(i);
    ASSERT_EQ(m().cmbList.Text(), u"Dashed");
    EXPECT_ANY_THROW(window_->Page()->Save());
    ASSERT_EQ(Boxes().size(), 1u);
    const std::string refusal = Boxes().front();
    EXPECT_EQ(m().grid.TextMatrix(m().GetRow(u"Line Style"), 1), u"Dashed");

    Edit(u"Line Color", u"255");
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes().back(), refusal);
    EXPECT_EQ(m().grid.TextMatrix(m().GetRow(u"Line Color"), 1), u"");
}

TEST_F(FilterPageTest, FontFallsBackToTheGraphicTypeThenTheWorkspace) {
    OpenWindow(discrete_.Get(), 1);
    FilterPage& page = *window_->Page();
    EXPECT_EQ(page.SymbolName(), u"");
    com::Variant workspaceFont;
    Check(workspace_->GetEffect(cvo::cvWorkspaceTextFont, &workspaceFont));
    EXPECT_EQ(page.FontNumber(), AsInt(workspaceFont).value_or(-1));
    Check(node_->SetEffect(cvo::cvGraphicTypeTextFont, com::Variant(std::int32_t{3})));
    EXPECT_EQ(page.FontNumber(), 3);
    Check(FilterOf(discrete_.Get(), 1)->SetEffect(1011, com::Variant(std::int32_t{2})));
    EXPECT_EQ(page.FontNumber(), 2);
}

} // namespace
} // namespace vesk::designer::prop::testing
