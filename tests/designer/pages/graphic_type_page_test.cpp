/*
 * Drives a GraphicTypePage in a host's panel over a real session and checks the tabs, captions,
 * cells, buttons and messages that result. The fixture builds four graphic types and one loose
 * flag model; a test shows one of the types, selects a tab and edits rows as a user would. Results
 * are read from the grid, from the object model and from the recorded effect writes. The recorded
 * writes and the message boxes pile up, so a test empties them before the step it measures. The
 * last test leaves the page out and calls the effect setters directly.
 */
#include "cvo/enums.h"
#include "designer/pages/effects/cvo_targets.h"
#include "designer/pages/effects/effect_labels.h"
#include "designer/pages/effects/effect_setters.h"
#include "designer/pages/types/graphic_type_page.h"
#include "designer/pages/types/type_rows.h"
#include "page_fixture.h"
#include "platform/text/path.h"

namespace vesk::designer::pages::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tree::Check;
using tree::testing::Utf8;
using Texts = std::vector<std::u16string>;

// The page's callbacks are replaced by lambdas that act on this fixture's members, so a test
// steers a dialog or reads its outcome through plain fields.
class GraphicTypePageTest : public PageTest {
  protected:
    // The session has to be open before the types and the flag model are built, since they are
    // created inside its workspace.
    void SetUp() override {
        OpenWithSources({"Plant"});
        // Reads the member when called, so the page gets whatever workspace the fixture holds at
        // that moment.
        context.workspace = [this] { return workspace_; };
        // Plays the dialog that attaches a flag model: it attaches the alarm and returns true, or
        // returns false as a cancelled dialog does.
        context.openAttachFlagModel = [this](panel::IContainer&,
                                             com::Ptr<cvo::ICvGraphicType> type) {
            if (!attachOnOpen) return false;
            Check(type->AddFlagModel(alarm.Get(), cvo::cvStandard));
            return true;
        };
        // Leaves a line such as "pole Alarm" instead of opening a window.
        context.openPoleWindow = [this](panel::IContainer&, com::Ptr<cvo::ICvGraphicType>,
                                        std::u16string flag, panel::IInformation&) {
            opened.push_back("pole " + Utf8(flag));
        };
        page = std::make_unique<GraphicTypePage>(context);
        // Puts the recorder around the page's effect targets before any test shows the page, so
        // edits made through the page appear in the writes list.
        page->decorate = Recorder();
        // A refusal by the object model becomes a fatal failure with its description; the test
        // body then does not run on half-built types.
        try {
            station = GraphicType(u"Station", cvo::cvGraphicNode, true);
            main = GraphicType(u"Main", cvo::cvGraphicLink, true);
            drawing = GraphicType(u"Sketch", cvo::cvGraphicDrawing, true);
            // The one type that is not a group: it has the station as its parent, and its Group
            // Name row therefore reads Station.
            valve = GraphicType(u"Valve", cvo::cvGraphicNodeOnLink, false, station.Get());
            // Created but attached to no type, so the FlagModels tab is absent until a test or the
            // dialog callback attaches it.
            Check(builder_->CreateFlagModel(u"Alarm", alarm.Put()));
        } catch (const tree::ModelError& e) {
            FAIL() << Utf8(e.description);
        }
    }
    void Show(cvo::ICvGraphicType* type, std::u16string_view previous = u"") {
        PageTest::Show(*page, {com::Ptr<com::IUnknown>(type), {}}, previous);
    }
    std::u16string Name(cvo::ICvGraphicType* type) { return NameOf(*type); }

    PageContext context{host.application, {}};
    std::unique_ptr<GraphicTypePage> page;
    com::Ptr<cvo::ICvGraphicType> station, main, drawing, valve;
    com::Ptr<cvo::ICvFlagModel> alarm;
    com::Ptr<cvo::ICvPatternModel> arrow, tag;
    std::vector<std::string> opened;
    // Set to false to play a cancelled dialog.
    bool attachOnOpen = true;
};

// Tabs depend on three things: whether the type is a group, its class, and whether a flag model is
// attached. Only the station has one here, so only it gets the FlagModels tab.
TEST_F(GraphicTypePageTest, TabsFollowTheGroupTheClassAndTheFlagModels) {
    Check(station->AddFlagModel(alarm.Get(), cvo::cvStandard));
    struct Case {
        const char* what;
        cvo::ICvGraphicType* type;
        Texts tabs;
        bool addFlag;
    };
    const Case cases[] = {
        {"not a group", valve.Get(), {u"General", u"All"}, false},
        {"node group with a flag model",
         station.Get(),
         {u"General", u"Effects", u"Frame", u"FlagModels", u"Others", u"All"},
         true},
        {"link group", main.Get(), {u"General", u"Effects", u"Others", u"All"}, true},
        {"drawing group",
         drawing.Get(),
         {u"General", u"Effects", u"Frame", u"Others", u"All"},
         false},
    };
    for (const Case& c : cases) {
        // Starts hidden in each case. Otherwise the drawing group would be judged with the button
        // still visible from the link group before it.
        host.addFlag.SetVisible(false);
        Show(c.type, u"Frame");
        EXPECT_EQ(Tabs(), c.tabs) << c.what;
        // Each case arrives with Frame selected. The station and the drawing have that tab and
        // keep it; the link group and the valve do not, and fall back to General.
        EXPECT_EQ(m().tabStrip.SelectedKey(),
                  c.type == main.Get() || c.type == valve.Get() ? u"General" : u"Frame")
            << c.what;
        EXPECT_EQ(host.addFlag.Visible(), c.addFlag) << c.what;
        EXPECT_EQ(host.addFlag.Caption(), u"Add Flag Model");
        EXPECT_EQ(host.remove.Caption(), u"Delete Flag Model");
    }
}

// The row set differs by class: a link offers a pattern model and no symbol, a node the reverse,
// and a type outside a group has no effect tabs at all.
TEST_F(GraphicTypePageTest, RowsOfEachClass) {
    Show(valve.Get(), u"General");
    EXPECT_EQ(Captions(), (Texts{u"Definition", u"Type Name", u"Parent Name", u"Graphic Class",
                                 u"Graphic Group", u"Group Name", u"Data", u"Data Source", u"Query",
                                 u"Identifier"}));
    Show(main.Get(), u"General");
    // Grid rows count from zero, so this is the twelfth row of the tab.
    EXPECT_EQ(Row(u"Pattern Model"), 11);
    // Minus one is the answer for a caption that is not in the grid.
    EXPECT_EQ(Row(u"Symbol Name"), -1);
    // Selecting the tab is enough to redraw the rows; no Display call is needed here.
    SelectTab(u"Effects");
    EXPECT_EQ(Captions(), (Texts{u"Line Effects", u"Line Color", u"Line Style", u"Line Width"}));
    SelectTab(u"Others");
    EXPECT_EQ(Captions(),
              (Texts{u"Visualization", u"Visibility", u"Highlighting", u"Priority",
                     u"Interactive Behavior", u"Selectability", u"Mobility", u"Detectability"}));
    Show(station.Get(), u"Frame");
    EXPECT_EQ(Captions(), (Texts{u"Visualization", u"Frame Visibility", u"Frame Line Effects",
                                 u"Frame Line Color", u"Frame Line Style", u"Frame Line Width",
                                 u"Frame Fill Effects", u"Frame Fill Color", u"Frame Fill Style",
                                 u"Frame Hatch Style"}));
    SelectTab(u"All");
    // The All tab mixes the rows of the other tabs, so its order is checked by the rule, captions
    // compared without regard to case, and its content by the row count and two samples.
    const Texts all = Captions();
    EXPECT_EQ(all.size(), 43u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return text::FoldCase(a) < text::FoldCase(b);
    }));
    EXPECT_NE(Row(u"Resizing"), -1);
    EXPECT_EQ(Row(u"Pattern Model"), -1);
}

TEST_F(GraphicTypePageTest, ValuesAndDisplayWritesNothing) {
    // These values go straight to the station and not through the page's recorded targets, so they
    // leave the writes list empty for the check at the end.
    Check(station->SetEffect(cvo::cvGraphicTypeLineColor, com::Variant(255)));
    Check(station->SetEffect(cvo::cvGraphicTypeFillStyle, com::Variant(0)));
    Check(station->SetEffect(cvo::cvGraphicTypeTextFont, com::Variant(2)));
    Check(station->SetEffect(cvo::cvGraphicTypeSymmetry, com::Variant(2040)));
    // The field names are a collection object of its own; the page joins its items with a comma
    // and no space, in the order they were added.
    auto names = com::Create<cvo::ICvNames>(u"CVO.CvNames");
    for (const char16_t* n : {u"Id", u"CVG_DocumentName"}) {
        auto name = com::Create<cvo::ICvName>(u"CVO.CvName");
        Check(name->PutName(n));
        Check(names->Add(name.Get()));
    }
    Check(station->PutFieldNames(names.Get()));
    Show(station.Get(), u"All");
    EXPECT_EQ(Cell(u"Type Name"), u"Station");
    EXPECT_EQ(Cell(u"Graphic Class"), u"Node");
    EXPECT_EQ(Cell(u"Graphic Group"), u"True");
    EXPECT_EQ(Cell(u"Group Name"), u"Station");
    EXPECT_EQ(Cell(u"Identifier"), u"Id,CVG_DocumentName");
    EXPECT_EQ(Cell(u"Line Color"), u"255");
    // Fill Style was set to 0 and still shows nothing, just like Line Width below, which was never
    // set. An empty cell therefore does not prove that the effect is unset.
    EXPECT_EQ(Cell(u"Fill Style"), u"");
    EXPECT_EQ(Cell(u"Text Font"), u"Courier New");
    EXPECT_EQ(Cell(u"Symmetry"), u"SymmetryVertical");
    EXPECT_EQ(Cell(u"Line Width"), u"");
    // The number set above, while the cell shows the font's name: 2 is displayed as Courier New.
    EXPECT_EQ(page->FontNumber(), 2);
    Show(valve.Get(), u"General");
    EXPECT_EQ(Cell(u"Graphic Class"), u"NodeOnLink");
    EXPECT_EQ(Cell(u"Graphic Group"), u"False");
    EXPECT_EQ(Cell(u"Parent Name"), u"Station");
    EXPECT_EQ(Cell(u"Group Name"), u"Station");
    // Draws both tabs once more on top of the earlier displays; reading values for the grid must
    // not turn into an effect write.
    for (const char16_t* tab : {u"General", u"All"}) {
        SelectTab(tab);
        page->Display();
    }
    EXPECT_THAT(writes, IsEmpty());
}

// Each recorded string holds the operation, the effect number and the variant type with its value,
// so a right value stored in a wrong type fails too. Word rows store a 16-bit number, free text
// rows a string: Dotted gives I2 3, while 2.5 is passed on as text.
TEST_F(GraphicTypePageTest, EachEffectEditIsOneWriteOfTheRightType) {
    Show(station.Get(), u"Effects");
    struct Case {
        const char16_t* tab;
        const char16_t* caption;
        const char16_t* value;
        // True for a row edited by picking from a list, false for one edited by typing; the
        // fixture's helpers fail if the row opens the other kind of editor.
        bool word;
        const char* write;
    };
    // Order matters: the empty Line Style and the empty Text Font follow a row that set the same
    // effect, so there is something to clear. NoSymmetry is a word in the list, yet it clears the
    // effect instead of storing a number.
    const Case cases[] = {
        {u"Effects", u"Line Style", u"Dotted", true, "Set(1001, I2 3)"},
        {u"Effects", u"Line Style", u"", true, "Clear(1001)"},
        {u"Effects", u"Line Width", u"2.5", false, "Set(1002, BSTR \"2.5\")"},
        {u"Effects", u"Text Font", u"Symbol", true, "Set(1011, I2 3)"},
        {u"Effects", u"Text Font", u"", true, "Clear(1011)"},
        {u"Others", u"Symmetry", u"SymmetryCentered", true, "Set(1019, I2 2041)"},
        {u"Others", u"Symmetry", u"NoSymmetry", true, "Clear(1019)"},
        {u"Others", u"Visibility", u"Invisible", true, "Set(1023, I2 0)"},
        {u"Frame", u"Frame Fill Style", u"Hatch", true, "Set(1189, I2 3)"},
        {u"General", u"Legend Notes", u"Pumps", false, "Set(1185, BSTR \"Pumps\")"},
    };
    for (const Case& c : cases) {
        SelectTab(c.tab);
        // Emptied after the tab change, so the single expected entry can only come from the edit.
        writes.clear();
        if (c.word)
            Choose(c.caption, c.value);
        else
            Type(c.caption, c.value);
        EXPECT_THAT(writes, ElementsAre(c.write)) << Utf8(c.caption) << " " << Utf8(c.value);
        // Holds for cleared effects as well: an unset Symmetry reads NoSymmetry, an unset Line
        // Style reads empty.
        EXPECT_EQ(Cell(c.caption), c.value);
    }
    // A value the object model refuses: its message once, the cell as it was.
    SelectTab(u"Effects");
    // Drops the messages of the table's edits so that the count below covers this edit alone. The
    // width 2.5 expected afterwards is the one the table left.
    Messages();
    Type(u"Line Width", u"thick");
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Cell(u"Line Width"), u"2.5");
}

TEST_F(GraphicTypePageTest, RenamesRefuseReservedAndTakenNamesInAnyCase) {
    Show(station.Get(), u"General");
    // The empty name, the reserved word, the three default group names in odd casing, and the
    // names of two existing types. MAIN and valve differ from Main and Valve only in case and
    // still count as taken.
    for (const char16_t* name : {u"", u"NULL", u"fdefaultnodegroup", u"FDefaultLinkGroup",
                                 u"fDefaultDrawingGroup", u"MAIN", u"valve"}) {
        Messages();
        Type(u"Type Name", name);
        EXPECT_EQ(Messages().size(), 1u) << Utf8(name);
        EXPECT_EQ(Name(station.Get()), u"Station");
        EXPECT_EQ(Cell(u"Type Name"), u"Station");
    }
    // The station is its own group, so its Group Name row changes with the rename.
    Type(u"Type Name", u"Plant Station");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(Name(station.Get()), u"Plant Station");
    EXPECT_EQ(Cell(u"Group Name"), u"Plant Station");
    // One entry, with the new name: the seven refused names asked for no refresh.
    EXPECT_THAT(host.refreshes, ElementsAre(u"Plant Station"));
}

TEST_F(GraphicTypePageTest, TheGroupSwitchAsksBothWays) {
    Show(station.Get(), u"Effects");
    SelectTab(u"General");
    // The answer is queued first, because the message box appears inside the edit that follows.
    ui.AnswerMessageBox(win::IDNO);
    Choose(u"Graphic Group", u"False");
    std::vector<std::u16string> asked = Messages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(u"Do you confirm?"), std::u16string::npos);
    // Leaving the group state warns about flag models; entering it, further down, warns about
    // property declarations.
    EXPECT_NE(asked[0].find(u"flag models"), std::u16string::npos);
    EXPECT_EQ(Cell(u"Graphic Group"), u"True");
    // A node group without a flag model has five tabs: General, Effects, Frame, Others and All.
    // After the answer No they are all still there.
    EXPECT_EQ(Tabs().size(), 5u);

    ui.AnswerMessageBox(win::IDYES);
    Choose(u"Graphic Group", u"False");
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Tabs(), (Texts{u"General", u"All"}));
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"General");
    EXPECT_EQ(Cell(u"Graphic Group"), u"False");

    ui.AnswerMessageBox(win::IDYES);
    Choose(u"Graphic Group", u"True");
    asked = Messages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(u"property declarations"), std::u16string::npos);
    EXPECT_EQ(Tabs().size(), 5u);
    // Two confirmed switches give two refreshes; the refused one gives none.
    EXPECT_THAT(host.refreshes, ElementsAre(u"Station", u"Station"));
}

TEST_F(GraphicTypePageTest, APatternModelReplacesTheFirstAndTheEmptyItemDetachesIt) {
    Check(builder_->CreatePatternModel(u"Arrow", 1021, u"arrow", arrow.Put()));
    Check(builder_->CreatePatternModel(u"Tag", 1109, u"tag", tag.Put()));
    Show(main.Get(), u"General");
    // Reads the attached names back from the object model, not from the grid, so a cell that
    // merely looks right does not pass.
    const auto attached = [&] {
        Texts names;
        com::Ptr<cvo::ICvPatternModels> models;
        Check(main->GetPatternModels(models.Put()));
        std::int32_t count = 0;
        Check(models->Count(&count));
        // The collection is indexed from 1 up to and including the count.
        for (std::int32_t i = 1; i <= count; ++i) {
            com::Ptr<cvo::ICvPatternModel> model;
            Check(models->GetItem(i, model.Put()));
            names.push_back(NameOf(*model));
        }
        return names;
    };
    Choose(u"Pattern Model", u"Arrow");
    EXPECT_EQ(attached(), (Texts{u"Arrow"}));
    // Replaces Arrow: the list holds one name afterwards, not two.
    Choose(u"Pattern Model", u"Tag");
    EXPECT_EQ(attached(), (Texts{u"Tag"}));
    EXPECT_EQ(Cell(u"Pattern Model"), u"Tag");
    Choose(u"Pattern Model", u"");
    EXPECT_THAT(attached(), IsEmpty());
}

TEST_F(GraphicTypePageTest, FlagModelsAreAttachedAndDetachedByThePanelButtons) {
    Show(station.Get(), u"Others");
    EXPECT_FALSE(host.remove.Visible());
    // Runs the dialog callback, which attaches the alarm; the page then gains the FlagModels tab
    // and moves to it.
    page->ClickOnFlag();
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"FlagModels");
    EXPECT_EQ(Captions(), (Texts{u"Alarm"}));
    // Flag models have a name and no value, so the list has a single column and no fixed one. That
    // is why the click below goes to column 0 where other tabs are clicked in column 1.
    EXPECT_EQ(m().grid.Cols(), 1);
    EXPECT_EQ(m().grid.FixedCols(), 0);
    m().grid.UserClick(0, 0);
    EXPECT_TRUE(m().btnExt.Visible());
    // A flag model row offers the extension button and the delete button but no editor.
    EXPECT_EQ(m().EdtControl(), panel::Editor::None);
    EXPECT_TRUE(host.remove.Visible());
    EXPECT_TRUE(host.application.Modified());
    page->clickOnExtBtn(0);
    EXPECT_THAT(opened, ElementsAre("pole Alarm"));

    // A cancelled dialog attaches nothing, yet the model is marked modified.
    host.application.SetModified(false);
    attachOnOpen = false;
    page->ClickOnFlag();
    EXPECT_EQ(Captions(), (Texts{u"Alarm"}));
    EXPECT_TRUE(host.application.Modified());

    // The delete button works on the grid's current row, so the row is chosen first. Alarm is the
    // only flag model; with it the tab goes as well, and the selection falls back to General.
    m().grid.SetRow(0);
    page->ClickOnDelete();
    EXPECT_EQ(Tabs(), (Texts{u"General", u"Effects", u"Frame", u"Others", u"All"}));
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"General");
    EXPECT_FALSE(host.remove.Visible());
}

// A name the workspace does not know keeps the sub-symbol effects; emptying the name drops them,
// as no symbol has sub-symbols; the graphic type's own effects stay.
TEST_F(GraphicTypePageTest, AMistypedSymbolKeepsTheSubSymbolEffectsAnEmptiedOneDropsThem) {
    // A small clear-text metafile in the session folder supplies the symbol PANEL, with the
    // sub-symbol that is addressed as inlet below.
    Write("PANEL.CGM", "BEGMF 'x'; MFVERSION 1; BEGPIC 'p'; BEGPICBODY; LINE 0,0 1,1; "
                       "GDP -10 (0,0) (1,0) 'inlet:#65'; ENDPIC; ENDMF;");
    const auto inlet = [this] {
        std::int16_t set = 0;
        Check(station->IsSubSymbolEffectSet(u"inlet", cvo::cvGraphicTypeLineColor, &set));
        return set != 0;
    };
    // The same effect as on the sub-symbol but with another value, so the test can tell whether
    // dropping the one touches the other.
    Check(station->SetEffect(cvo::cvGraphicTypeLineColor, com::Variant(3)));
    Show(station.Get(), u"General");
    // Each round starts again from PANEL with a fresh sub-symbol effect. The mistyped name must
    // leave it set; the empty one, the only text that begins with the terminator, must leave it
    // unset.
    for (const char16_t* next : {u"NO_SUCH_SYMBOL", u""}) {
        Type(u"Symbol Name", u"PANEL");
        Check(
            station->SetSubSymbolEffect(u"inlet", cvo::cvGraphicTypeLineColor, com::Variant(255)));
        Type(u"Symbol Name", next);
        EXPECT_EQ(inlet(), *next != u'\0') << Utf8(next);
    }
    std::int16_t own = 0;
    Check(station->IsEffectSet(cvo::cvGraphicTypeLineColor, &own));
    EXPECT_NE(own, 0);
    // Emptying the row removes the symbol name effect; it does not store an empty name.
    Check(station->IsEffectSet(cvo::cvGraphicTypeSymbolName, &own));
    EXPECT_EQ(own, 0);
    EXPECT_EQ(Cell(u"Symbol Name"), u"");
    EXPECT_THAT(Messages(), IsEmpty());
    // Emptied again: nothing to change.
    writes.clear();
    Type(u"Symbol Name", u"");
    EXPECT_THAT(writes, IsEmpty());
}

} // namespace
} // namespace vesk::designer::pages::testing

namespace vesk::designer::pages::testing {
namespace {

// What an empty row does to each kind of object, through the object model itself.
TEST_F(GraphicTypePageTest, EmptyRowsFollowEachObjectsRule) {
    com::Ptr<cvo::ICvPatternModel> text;
    Check(builder_->CreatePatternModel(u"Tag", 1109, u"tag", text.Put()));
    // Each object gets a value first, since clearing something unset would prove nothing.
    Check(station->SetEffect(cvo::cvGraphicTypeLineWidth, com::Variant(2.0)));
    Check(alarm->SetEffect(cvo::cvGraphicTypeLineColor, com::Variant(255)));
    Check(workspace_->SetHighlightingEffect(cvo::cvHighlightLineColor, com::Variant(255)));
    const auto isSet = [](effects::EffectTarget& t, std::int32_t e) { return t.IsSet(e); };

    auto type = effects::EffectsOf(station);
    // The result says whether the object was changed: true here, false for the workspace effect at
    // the end.
    EXPECT_TRUE(effects::SetEffect(*type, cvo::cvGraphicTypeLineWidth, u""));
    EXPECT_FALSE(isSet(*type, cvo::cvGraphicTypeLineWidth));

    auto flag = effects::EffectsOf(alarm);
    EXPECT_TRUE(effects::SetEffect(*flag, cvo::cvGraphicTypeLineColor, u""));
    EXPECT_FALSE(isSet(*flag, cvo::cvGraphicTypeLineColor));

    // Highlighting effects sit on the workspace but go through a target of their own, which does
    // clear on an empty text.
    auto highlight = effects::HighlightingOf(workspace_);
    EXPECT_TRUE(effects::SetEffect(*highlight, cvo::cvHighlightLineColor, u""));
    EXPECT_FALSE(isSet(*highlight, cvo::cvHighlightLineColor));

    // The pattern text is emptied, not removed.
    auto pattern = effects::EffectsOf(text);
    EXPECT_TRUE(effects::SetEffect(*pattern, 1109, u""));
    // Fatal when it fails, because the next line reads the effect's value.
    ASSERT_TRUE(isSet(*pattern, 1109));
    EXPECT_EQ(effects::ValueText(pattern->Get(1109)), u"");

    // A workspace effect other than the default symbols is left as it was.
    auto workspace = effects::EffectsOf(workspace_);
    // Taken from the workspace instead of written out, so the check does not depend on the default
    // margin.
    const com::Variant before = workspace->Get(cvo::cvWorkspaceFitMargin);
    EXPECT_FALSE(effects::SetEffect(*workspace, cvo::cvWorkspaceFitMargin, u""));
    EXPECT_EQ(workspace->Get(cvo::cvWorkspaceFitMargin), before);
}

} // namespace
} // namespace vesk::designer::pages::testing
