/*
 * Drives the flag and pattern model pages through their control manager and checks both what the
 * grid shows and what the model holds afterwards. The fixture creates two flag models and two
 * pattern models in an open session. A test binds a page to one of them with Show, picks a tab,
 * commits a text into a row, then compares the cell, the stored effect and the messages. Cell and
 * model are compared apart because a refused edit must change neither, and showing a value must
 * not write it back.
 */
#include <gmock/gmock.h>

#include "attr_fixture.h"
#include "designer/pages/models/model_pages.h"

namespace vesk::designer::pages::models {
namespace {

using testing::A;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tree::Check;

// Alarm and Valve are both flag models, Arrow and Tag both pattern models, so each model has a
// rival of its own kind whose name it can clash with in the rename checks.
class ModelPages : public testing::PageSession {
  protected:
    void SetUp() override {
        Open();
        Check(builder_->CreateFlagModel(u"Alarm", alarm.Put()));
        Check(builder_->CreateFlagModel(u"Valve", valve.Put()));
        // The two pattern models differ in the type they are created with, 1021 against 1109.
        // PatternModelRowsFollowItsType depends on it: the first gets a Symbol Name row, the
        // second a Pattern Text row.
        Check(builder_->CreatePatternModel(u"Arrow", 1021, u"arrow", arrow.Put()));
        Check(builder_->CreatePatternModel(u"Tag", 1109, u"tag", tag.Put()));
    }
    panel::ControlManager& m() { return host.manager; }
    // Registers the page with the manager before Init fills it, so that tab changes and commits
    // made through m() reach this page. The manager is given a plain pointer, so the caller has to
    // hold the returned page for as long as it drives the grid. The lambda reads workspace_ at the
    // time of the call, not when the page is made.
    template <typename Page, typename Model> std::unique_ptr<Page> Show(com::Ptr<Model> model) {
        auto page = std::make_unique<Page>([this] { return workspace_; });
        m().SetInfo(page.get());
        page->Init(host, {model, nullptr});
        return page;
    }
    // Asks whether the effect is set before reading it, so that nullopt (not set) stays distinct
    // from a stored empty text. The value is converted to text, which lets one table compare
    // numbers and strings alike: a stored 255 comes back as "255".
    template <typename Model> std::optional<std::u16string> Stored(Model* model, std::int32_t e) {
        std::int16_t set = 0;
        Check(model->IsEffectSet(e, &set));
        if (!set) return std::nullopt;
        com::Variant v, text;
        Check(model->GetEffect(e, &v));
        com::ChangeType(v, com::VarType::Bstr, text);
        return text.Text();
    }

    com::Ptr<cvo::ICvFlagModel> alarm, valve;
    com::Ptr<cvo::ICvPatternModel> arrow, tag;
};

TEST_F(ModelPages, FlagModelTabsCountTheirRowsAndAllSortsThem) {
    auto page = Show<FlagModelPage>(alarm);
    // The four tabs add up to 46 rows, while All below lists 35. Group headings such as Definition
    // count as rows on a tab but have no place in the sorted list.
    const std::pair<std::u16string_view, std::size_t> counts[] = {
        {u"General", 4}, {u"Effects", 14}, {u"Frame", 10}, {u"Others", 18}};
    for (const auto& [tab, count] : counts) {
        SelectTab(m(), tab);
        EXPECT_EQ(Captions(m()).size(), count) << A(tab);
    }
    // All merges the rows of the tabs into one alphabetical list, so a row added to a tab also
    // needs its place here.
    SelectTab(m(), u"All");
    EXPECT_THAT(Captions(m()),
                ElementsAre(u"Detectability", u"Fill Color", u"Fill Style", u"Frame Fill Color",
                            u"Frame Fill Style", u"Frame Hatch Style", u"Frame Line Color",
                            u"Frame Line Style", u"Frame Line Width", u"Frame Visibility",
                            u"Hatch Style", u"Highlighting", u"Line Color", u"Line Style",
                            u"Line Width", u"Mobility", u"Name", u"Position On Segment",
                            u"Priority", u"Resizing", u"Rotation", u"Scaling", u"Selectability",
                            u"Shift Angle", u"Shift Distance", u"Symbol Name", u"Symmetry",
                            u"Text Alignment", u"Text Angle", u"Text Color", u"Text Font",
                            u"Text Size", u"Visibility", u"XScaling", u"YScaling"));
    EXPECT_EQ(Cell(m(), u"Name"), u"Alarm");
}

TEST_F(ModelPages, ShowingEveryTabWritesNothing) {
    // Both effects are written straight to the model before the page exists, so whatever is stored
    // at the end can be compared with a known start.
    Check(alarm->SetEffect(1000, com::Variant(std::int32_t{4210752})));
    Check(alarm->SetEffect(1007, com::Variant(std::int32_t{0}))); // hollow: no word
    auto page = Show<FlagModelPage>(alarm);
    // Each tab is drawn twice, once by selecting it and once by Display, to catch a write on
    // either path.
    for (const char16_t* tab : {u"General", u"Effects", u"Frame", u"Others", u"All"}) {
        SelectTab(m(), tab);
        page->Display();
    }
    EXPECT_EQ(Stored(alarm.Get(), 1000), u"4210752");
    // The important case: 0 has no word, so the cell is empty, and committing an empty cell
    // removes an effect. Had showing the row saved it, this effect would be gone instead of 0.
    EXPECT_EQ(Stored(alarm.Get(), 1007), u"0");
    EXPECT_EQ(Cell(m(), u"Line Color"), u"4210752");
    EXPECT_EQ(Cell(m(), u"Symbol Name"), u"");
    EXPECT_EQ(Cell(m(), u"Fill Style"), u"");
}

// Each row commits one text and states the effect it must leave behind. Words turn into numbers on
// the way, as Hatch into 3 and Courier New into 2; an empty text removes the effect; a text that
// doesn't fit gives a message and leaves model and cell alone.
TEST_F(ModelPages, FlagModelEditsReachTheModel) {
    struct Case {
        std::u16string caption, typed;
        std::int32_t effect;
        std::optional<std::u16string> stored;
        std::u16string message;
    };
    // The rows share one model and run in order. Text Font is first set to 2 and then cleared by
    // the empty text, so moving the clearing row up would make it prove nothing. Line Width is not
    // set by an earlier row, hence nullopt after the refused "wide".
    const Case cases[] = {
        {u"Line Color", u"255", 1000, u"255", u""},
        {u"Fill Style", u"Hatch", 1007, u"3", u""},
        {u"Symmetry", u"SymmetryVertical", 1019, u"2040", u""},
        {u"Text Font", u"Courier New", 1011, u"2", u""},
        {u"Text Font", u"", 1011, std::nullopt, u""},
        {u"Line Color", u"", 1000, std::nullopt, u""},
        {u"Mobility", u"Unmovable", 1174, u"0", u""},
        {u"Text Size", u"12", 1010, u"12", u""},
        {u"Text Size", u"", 1010, std::nullopt, u""},
        {u"Line Width", u"wide", 1002, std::nullopt, u"Type and value incompatible"},
    };
    auto page = Show<FlagModelPage>(alarm);
    SelectTab(m(), u"All");
    for (const Case& c : cases) {
        SCOPED_TRACE(A(c.caption) + "=" + A(c.typed));
        // Reading the messages also empties them, so this call drops leftovers of the previous
        // row.
        Messages();
        // Has to be read before the commit: after a refusal the cell must show this text again,
        // not the typed one.
        const std::u16string before = Cell(m(), c.caption);
        Commit(m(), c.caption, c.typed);
        EXPECT_EQ(Stored(alarm.Get(), c.effect), c.stored);
        if (c.message.empty()) {
            // Kept in a variable because a second call would return an empty list and the failure
            // text would have nothing to print.
            const auto messages = Messages();
            EXPECT_THAT(messages, IsEmpty()) << (messages.empty() ? "" : A(messages[0]));
            EXPECT_EQ(Cell(m(), c.caption), c.typed);
        } else {
            EXPECT_THAT(Messages(), ElementsAre(c.message));
            EXPECT_EQ(Cell(m(), c.caption), before);
        }
    }
}

// Models are found by their exact name: only another model's name in the same letters and case
// is taken.
TEST_F(ModelPages, RenamesRefuseOnlyAnotherModelsExactName) {
    struct Case {
        std::u16string typed;
        std::u16string name; // after
        std::u16string message;
        bool refreshed;
    };
    // Each row starts from the name the row before left behind. Once the model is called VALVE,
    // typing Valve is still refused, since the other model keeps exactly that name. Retyping the
    // present name in the first row gives neither message nor refresh.
    const Case cases[] = {
        {u"Alarm", u"Alarm", u"", false},
        {u"Valve", u"Alarm", u"This Name already exists", false},
        {u"VALVE", u"VALVE", u"", true}, // another model's name in other letters
        {u"Valve", u"VALVE", u"This Name already exists", false},
        {u"ALARM", u"ALARM", u"", true},
        {u"Bad#Name", u"ALARM", u"Invalid identifier", false},
        {u"Siren", u"Siren", u"", true},
    };
    auto page = Show<FlagModelPage>(alarm);
    for (const Case& c : cases) {
        SCOPED_TRACE(A(c.typed));
        // Refreshes pile up in the host, so they are cleared for each row; otherwise the exact
        // comparison below would also see those of earlier renames.
        host.refreshes.clear();
        Messages();
        Commit(m(), u"Name", c.typed);
        std::u16string name;
        Check(alarm->GetName(&name));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(Cell(m(), u"Name"), c.name);
        if (c.message.empty())
            EXPECT_THAT(Messages(), IsEmpty());
        else
            EXPECT_THAT(Messages(), ElementsAre(c.message));
        // An accepted rename refreshes the host exactly once and passes the new name; a refused or
        // unchanged one must not refresh it at all.
        EXPECT_EQ(host.refreshes, c.refreshed ? std::vector<std::u16string>{c.name}
                                              : std::vector<std::u16string>{});
    }
}

TEST_F(ModelPages, TheSymbolFontIsTheModelsElseTheWorkspaces) {
    auto page = Show<FlagModelPage>(alarm);
    com::Variant workspaceFont, whole;
    Check(workspace_->GetEffect(1011, &workspaceFont));
    // Brings the workspace's font to a whole number first, so the comparison doesn't depend on the
    // type the variant arrives in.
    com::ChangeType(workspaceFont, com::VarType::I2, whole);
    EXPECT_EQ(page->FontNumber(), whole.IntegerValue());
    // Set on the model without redisplaying the page: FontNumber must look at the model when it is
    // called, not at what was shown last.
    Check(alarm->SetEffect(1011, com::Variant(std::int32_t{3})));
    EXPECT_EQ(page->FontNumber(), 3);
    EXPECT_EQ(page->SymbolName(), u"");
}

TEST_F(ModelPages, PatternModelRowsFollowItsType) {
    auto page = Show<PatternModelPage>(tag);
    SelectTab(m(), u"General");
    EXPECT_THAT(Captions(m()),
                ElementsAre(u"Definition", u"Name", u"Representation", u"Pattern Text"));
    SelectTab(m(), u"Effects");
    EXPECT_THAT(Captions(m()), ElementsAre(u"Text Effects", u"Text Alignment", u"Text Angle",
                                           u"Text Color", u"Text Font", u"Text Size"));
    // The pattern text stores the empty text; other rows lose their effect.
    SelectTab(m(), u"General");
    // Stored must give an empty text here, not nullopt: for this row an emptied cell is a value of
    // its own.
    Commit(m(), u"Pattern Text", u"");
    EXPECT_EQ(Stored(tag.Get(), 1109), u"");

    // The same page is bound to a second model without being built anew, so rows and edits must
    // now follow arrow and nothing may linger from tag.
    page->Init(host, {arrow, nullptr});
    SelectTab(m(), u"General");
    EXPECT_THAT(Captions(m()),
                ElementsAre(u"Definition", u"Name", u"Representation", u"Symbol Name"));
    SelectTab(m(), u"Effects");
    EXPECT_EQ(Captions(m()).size(), 14u);
    SelectTab(m(), u"All");
    // Name and Symbol Name from General, the 14 rows of Effects less their three headings, and
    // eight further rows: 21 in all.
    EXPECT_EQ(Captions(m()).size(), 2u + 11u + 8u);
    Commit(m(), u"Positioning Mode", u"PatternOrigin");
    EXPECT_EQ(Stored(arrow.Get(), 1087), u"2048");
    Commit(m(), u"Draw Mode", u"Continuous");
    EXPECT_EQ(Stored(arrow.Get(), 1080), u"2071");
    // Drops whatever the two commits above may have reported, so that the next check sees the
    // rename's message alone.
    Messages();
    Commit(m(), u"Name", u"Tag");
    EXPECT_THAT(Messages(), ElementsAre(u"This Name already exists"));
    // The same name in other letters is another name: each model is still found by its own.
    Commit(m(), u"Name", u"TAG");
    EXPECT_THAT(Messages(), IsEmpty());
    // Looking each name up again shows which model answers to it: the effect read afterwards was
    // given to one of the two only.
    com::Ptr<cvo::ICvPatternModel> found;
    Check(workspace_->GetPatternModel(u"Tag", found.Put()));
    EXPECT_EQ(Stored(found.Get(), 1109), u""); // the text model's emptied pattern text
    Check(workspace_->GetPatternModel(u"TAG", found.Put()));
    EXPECT_EQ(Stored(found.Get(), 1087), u"2048"); // the symbol model's positioning mode
}

} // namespace
} // namespace vesk::designer::pages::models
