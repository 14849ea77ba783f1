/*
 * Checks how key field names become text and back, and how two property pages show and change
 * objects of a workspace model. The document type tests build a parent and a child type, show one
 * of them, read or type into cells found by caption, and compare the cell with the model itself.
 * Dialogs are replaced by hooks that log their call in a shared list, so a test can tell which
 * button led where. An object has to be shown before its cells are read, since the page fills the
 * rows.
 */
#include "designer/pages/types/document_type_page.h"
#include "designer/pages/types/identifier_list.h"
#include "designer/pages/types/type_rows.h"
#include "designer/pages/types/user_set_page.h"
#include "page_fixture.h"

namespace vesk::designer::pages::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tree::Check;
using tree::testing::Utf8;

// The two functions are not exact inverses: {"A", ""} joins to "A,", which splits back to {"A"}
// alone.
TEST(IdentifierList, NamesJoinWithCommasAndSplitAtEveryComma) {
    using Names = std::vector<std::u16string>;
    EXPECT_EQ(JoinNames({u"A", u"B", u"C"}), u"A,B,C");
    EXPECT_EQ(JoinNames({}), u"");
    EXPECT_EQ(JoinNames({u"A"}), u"A");
    // The empty name in front leaves no comma while the one in the middle does, so these four
    // names read like three.
    EXPECT_EQ(JoinNames({u"", u"A", u"", u"B"}), u"A,,B");
    EXPECT_EQ(JoinNames({u"A", u""}), u"A,");
    struct Case {
        std::u16string text;
        Names names;
    };
    // A comma at the end adds no empty name, but one at the start or in the middle does. Blanks
    // are kept, so "A, B" yields " B", and empty text yields no names rather than one empty name.
    const Case cases[] = {
        {u"A,B,C", {u"A", u"B", u"C"}}, {u"", {}},
        {u"A,B,", {u"A", u"B"}},        {u",A", {u"", u"A"}},
        {u"A,,B", {u"A", u"", u"B"}},   {u"A, B", {u"A", u" B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitNames(c.text), c.names) << text::ToUtf8(c.text);
}

class DocumentTypePageTest : public PageTest {
  protected:
    // The hooks are filled in before the page is built from the context, so they are in place
    // whether the page copies the context or refers to it.
    void SetUp() override {
        OpenWithSources({"Plant", "Archive"});
        context.workspace = [this] { return workspace_; };
        // Logs the source it is handed, or "(new)" for null, and answers with dialogResult, which
        // is null until a test sets it and so acts as a cancel.
        context.openDataSourceDialog = [this](panel::IContainer&, com::Ptr<cvo::ICvDataSource> s,
                                              bool) {
            opened.push_back("data source " + (s ? Utf8(NameOf(*s)) : std::string("(new)")));
            return dialogResult;
        };
        context.openElementQueryEditor = [this](panel::IContainer&,
                                                com::Ptr<cvo::ICvElementType> type) {
            opened.push_back("query " + Utf8(NameOf(*type)));
        };
        context.openIdentifierEditor = [this](panel::IContainer&,
                                              com::Ptr<cvo::ICvElementType> type,
                                              com::Ptr<cvo::ICvAttributeField>) {
            opened.push_back("identifier " + Utf8(NameOf(*type)));
        };
        page = std::make_unique<DocumentTypePage>(context);
        // A model error becomes a fatal failure that carries the model's description. GoogleTest
        // skips the test body after a fatal failure in SetUp, so tests can rely on both types.
        try {
            Build();
        } catch (const tree::ModelError& e) {
            FAIL() << Utf8(e.description);
        }
    }
    // The parent has to exist first, because the child is created with a pointer to it.
    void Build() {
        network = DocumentType(u"Network");
        district = DocumentType(u"District", network.Get());
    }
    // The previous argument is the tab key of the page shown before, from which the page picks its
    // first tab.
    void Show(cvo::ICvDocumentType* type, std::u16string_view previous = u"") {
        PageTest::Show(*page, {com::Ptr<com::IUnknown>(type), {}}, previous);
    }
    // Builds a fresh list and hands it over whole, in the given order and with empty names left
    // in, so the type's earlier names are not merged with the new ones.
    void SetFields(cvo::ICvElementType* type, std::vector<std::u16string> names) {
        auto list = com::Create<cvo::ICvNames>(u"CVO.CvNames");
        for (const auto& n : names) {
            auto name = com::Create<cvo::ICvName>(u"CVO.CvName");
            Check(name->PutName(n));
            Check(list->Add(name.Get()));
        }
        Check(type->PutFieldNames(list.Get()));
    }
    // The source is looked up by name in the workspace, so the name should be one of those opened
    // in SetUp.
    void UseSource(cvo::ICvElementType* type, std::u16string_view name) {
        com::Ptr<cvo::ICvDataSource> source;
        Check(workspace_->GetDataSource(name, source.Put()));
        Check(type->PutDataSource(source.Get()));
    }

    // Declared ahead of the page, so it is destroyed after it.
    PageContext context{host.application, {}};
    std::unique_ptr<DocumentTypePage> page;
    com::Ptr<cvo::ICvDocumentType> network;
    com::Ptr<cvo::ICvDocumentType> district;
    std::vector<std::string> opened;
    com::Ptr<cvo::ICvDataSource> dialogResult;
};

// "Definition" is no tab of this page, so General is selected. General groups its rows under
// section headings, while All drops the headings and sorts by caption.
TEST_F(DocumentTypePageTest, TabsAndRowsInBothOrders) {
    Show(district.Get(), u"Definition");
    EXPECT_THAT(Tabs(), ElementsAre(u"General", u"All"));
    EXPECT_EQ(m().tabStrip.SelectedKey(), u"General");
    EXPECT_THAT(Captions(), ElementsAre(u"General", u"Type Name", u"Parent Name", u"Data",
                                        u"Data Source", u"Query", u"Identifier"));
    // Row 3 is the heading "Data", after the heading "General" and its two rows; headings are
    // bold.
    EXPECT_TRUE(m().grid.BoldAt(3, 0));
    SelectTab(u"All");
    EXPECT_THAT(Captions(),
                ElementsAre(u"Data Source", u"Identifier", u"Parent Name", u"Query", u"Type Name"));
}

TEST_F(DocumentTypePageTest, ValuesOfTheTypeAndItsElementTypeMembers) {
    SetFields(network.Get(), {u"Zone", u"Id", u"Rev"});
    Check(network->PutQueryString(u"SELECT * FROM networks"));
    UseSource(network.Get(), u"Plant");
    Show(network.Get());
    EXPECT_EQ(Cell(u"Type Name"), u"Network");
    EXPECT_EQ(Cell(u"Parent Name"), u"");
    EXPECT_EQ(Cell(u"Data Source"), u"Plant");
    EXPECT_EQ(Cell(u"Query"), u"SELECT * FROM networks");
    EXPECT_EQ(Cell(u"Identifier"), u"Zone,Id,Rev");
    Show(district.Get());
    EXPECT_EQ(Cell(u"Parent Name"), u"Network");
    // The fields of the parent apply.
    EXPECT_EQ(Cell(u"Identifier"), u"Zone,Id,Rev");
}

TEST_F(DocumentTypePageTest, RenamesAreCheckedBeforeTheModelIsAsked) {
    Show(district.Get());
    struct Case {
        std::u16string name;
        std::u16string message; // empty: renamed, or unchanged without a word
    };
    const Case cases[] = {
        {u"District", u""},
        {u"", u"The document type must have a name"},
        {u"NULL", u"The type name is reserved"},
        {u"null", u"The type name is reserved"},
        {u"nUlL", u"The type name is reserved"},
    };
    for (const Case& c : cases) {
        // Drops messages left from earlier steps, so that the next call returns just what this
        // rename raised.
        Messages();
        Type(u"Type Name", c.name);
        const std::vector<std::u16string> shown = Messages();
        if (c.message.empty())
            EXPECT_THAT(shown, IsEmpty());
        else
            EXPECT_THAT(shown, ElementsAre(c.message)) << text::ToUtf8(c.name);
        EXPECT_EQ(Cell(u"Type Name"), u"District") << text::ToUtf8(c.name);
        EXPECT_EQ(NameOf(*district), u"District");
    }
    // Neither an unchanged name nor a refused one refreshes the host; the list at the end holds
    // just the two accepted renames, each under its new name.
    EXPECT_THAT(host.refreshes, IsEmpty());

    // The object model's own refusals (a name another type has exactly, an invalid one), then
    // renames that contain a reserved word and that differ from another type's name only in
    // letter case, which the model file and the engine keep apart.
    for (const char16_t* refused : {u"Network", u"Dis:trict"}) {
        Type(u"Type Name", refused);
        EXPECT_EQ(Messages().size(), 1u) << text::ToUtf8(refused);
        EXPECT_EQ(NameOf(*district), u"District");
        EXPECT_EQ(Cell(u"Type Name"), u"District");
    }
    // The reserved word is compared with the whole name, so it may stand at the start of a longer
    // one.
    Type(u"Type Name", u"NULLDistrict");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(NameOf(*district), u"NULLDistrict");
    Type(u"Type Name", u"network");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(NameOf(*district), u"network");
    EXPECT_EQ(NameOf(*network), u"Network");
    EXPECT_THAT(host.refreshes, ElementsAre(u"NULLDistrict", u"network"));
}

// The model keeps an empty key field name where it stands; the text form shows it as two commas
// or a comma at the end.
TEST_F(DocumentTypePageTest, EmptyKeyFieldNamesAreKept) {
    SetFields(network.Get(), {u"Zone", u"", u"Rev", u""});
    EXPECT_THAT(FieldNames(*network), ElementsAre(u"Zone", u"", u"Rev", u""));
    Show(network.Get());
    // Four names give three commas. SplitNames would make three names of this text, so the cell
    // cannot stand in for the stored list.
    EXPECT_EQ(Cell(u"Identifier"), u"Zone,,Rev,");
}

TEST_F(DocumentTypePageTest, TheEmptyDataSourceShowsTheInheritedOne) {
    UseSource(network.Get(), u"Plant");
    UseSource(district.Get(), u"Archive");
    Show(district.Get());
    EXPECT_EQ(Cell(u"Data Source"), u"Archive");
    // The empty entry removes the type's own source. The model then answers with the parent's, and
    // the cell is filled from that answer instead of staying empty.
    Choose(u"Data Source", u"");
    EXPECT_EQ(DataSourceName(*district), u"Plant");
    EXPECT_EQ(Cell(u"Data Source"), u"Plant");
    Choose(u"Data Source", u"Archive");
    EXPECT_EQ(Cell(u"Data Source"), u"Archive");
}

TEST_F(DocumentTypePageTest, QueryAndIdentifierAreWrittenOnlyByTheirDialogs) {
    Check(district->PutQueryString(u"districts"));
    Show(district.Get());
    // A stale text in an editor is never carried into these rows.
    m().txtUnicode.SetText(u"DROP TABLE x");
    m().txtAscii.SetText(u"A,B");
    for (const char16_t* caption : {u"Query", u"Identifier"}) {
        // Save works on the current row, so each row is made current first; both editors already
        // hold text that would show up in the model if it were written.
        m().grid.SetRow(Row(caption));
        page->Save();
    }
    std::u16string query;
    Check(district->GetQueryString(&query));
    EXPECT_EQ(query, u"districts");
    EXPECT_THAT(FieldNames(*district), IsEmpty());

    // The buttons reach the hooks, which log the type's name in the order of the clicks.
    page->clickOnExtBtn(Row(u"Query"));
    page->clickOnExtBtn(Row(u"Identifier"));
    EXPECT_THAT(opened, ElementsAre("query District", "identifier District"));
}

TEST_F(DocumentTypePageTest, TheDataSourceDialogChoosesTheListsText) {
    Show(district.Get());
    // The click opens the list on this row; the button then works on that open list.
    m().grid.UserClick(Row(u"Data Source"), 1);
    // Cancelled on no source: the list selects nothing.
    page->clickOnExtBtn(Row(u"Data Source"));
    EXPECT_EQ(m().cmbList.ListIndex(), -1);
    // A source chosen in the dialog becomes the list's text; the type changes only on commit.
    Check(workspace_->GetDataSource(u"Archive", dialogResult.Put()));
    page->clickOnExtBtn(Row(u"Data Source"));
    EXPECT_EQ(m().cmbList.Text(), u"Archive");
    EXPECT_EQ(DataSourceName(*district), u"");
    // The type has no source at either click, so the hook gets null both times.
    EXPECT_THAT(opened, ElementsAre("data source (new)", "data source (new)"));
}

// Adds one user attribute set to an open workspace and keeps a pointer to it for the page to show.
class UserSetPageTest : public PageTest {
  protected:
    void SetUp() override {
        Open();
        Check(workspace_->AddUserAttributes(nullptr, u"Plant.Rules"));
        com::Ptr<cvo::ICvUserAttributeSets> sets;
        Check(workspace_->GetUserAttributeSets(sets.Put()));
        std::int32_t count = 0;
        Check(sets->Count(&count));
        // The collection counts from 1, so the loop includes count itself. The set is found by
        // name because the call that adds it hands back no pointer here.
        for (std::int32_t i = 1; i <= count; ++i) {
            com::Ptr<cvo::ICvUserAttributeSet> set;
            Check(sets->GetItem(i, set.Put()));
            if (NameOf(*set) == u"Plant.Rules") rules = set;
        }
        ASSERT_TRUE(rules);
    }
    com::Ptr<cvo::ICvUserAttributeSet> rules;
    UserSetPage page{u"InfoUserAttribute"};
};

TEST_F(UserSetPageTest, OneReadOnlyNameRowAndAGoneSetClearsThePanel) {
    PageTest::Show(page, {com::Ptr<com::IUnknown>(rules.Get()), {}}, u"Definition");
    EXPECT_THAT(Tabs(), ElementsAre(u"General"));
    EXPECT_THAT(Captions(), ElementsAre(u"Name"));
    EXPECT_EQ(Cell(u"Name"), u"Plant.Rules");
    EXPECT_EQ(m().grid.AlignmentAt(0, 0), m().grid.AlignmentAt(0, 1));
    // A click on the value cell opens no editor, which is what makes the row read-only.
    m().grid.UserClick(0, 1);
    EXPECT_EQ(m().EdtControl(), panel::Editor::None);
    EXPECT_EQ(page.InfoName(), u"InfoUserAttribute");

    // An empty selection removes tabs and rows even though the previous key names a tab this page
    // had.
    PageTest::Show(page, {}, u"General");
    EXPECT_THAT(Tabs(), IsEmpty());
    EXPECT_EQ(m().grid.Rows(), 0);
}

} // namespace
} // namespace vesk::designer::pages::testing
