/*
 * Exercises the attribute page on one attribute of each kind, going through the panel as a user
 * would and then reading the model back through its own interfaces. The fixture builds the types
 * in a fresh session, Show points a single page at one attribute after another, and Commit types
 * or picks a value. Tests compare what the model stored, what the cell shows and which messages
 * appeared. Messages empties its record on each call, so tests call it just before the step they
 * check.
 */
#include <gmock/gmock.h>

#include "attr_fixture.h"
#include "designer/pages/attribute/attribute_page.h"

namespace vesk::designer::pages::attribute {
namespace {

using testing::A;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tree::Check;

class AttributePageTest : public testing::PageSession {
  protected:
    void SetUp() override {
        Open();
        // A model error is turned into a test failure that carries its description. A fatal
        // failure in SetUp also keeps the test body from running on a half-built model.
        try {
            Build();
        } catch (const tree::ModelError& e) {
            FAIL() << "building: " << A(e.description);
        }
    }
    void Build() {
        main = GraphicType(u"Main", 2006, true);
        // Main is passed as the parent, which makes its Zone available to Station's attributes as
        // an inherited one.
        station = GraphicType(u"Station", 2006, false, main.Get());
        link = GraphicType(u"Pipe", 2004, true);
        Attribute(main.Get(), u"Zone", 0);
        // The number selects the kind of attribute. The tests read 0 back as a constant, 1 as a
        // field, 2 as a formatted attribute and 3 as a function, so a changed number breaks the
        // casts in Kind.
        for (const auto& [name, kind] :
             std::initializer_list<std::pair<const char16_t*, int>>{{u"Id", 0},
                                                                    {u"Kind", 0},
                                                                    {u"Code", 0},
                                                                    {u"Ids", 1},
                                                                    {u"Caption", 2},
                                                                    {u"Len", 3},
                                                                    {u"Where", 4},
                                                                    {u"Owner", 5},
                                                                    {u"CVG_ViewColor", 0},
                                                                    {u"CVG_InitialRotation", 0}})
            Attribute(station.Get(), name, kind);
        Attribute(link.Get(), u"Path", 4);
    }
    com::Ptr<cvo::ICvAttribute> Of(cvo::ICvGraphicType* type, std::u16string_view name) {
        com::Ptr<cvo::ICvAttribute> attribute;
        Check(type->GetAttribute(name, attribute.Put()));
        return attribute;
    }
    panel::ControlManager& m() { return host.manager; }
    // The page is made on the first call and reused afterwards, so later calls also test that Init
    // replaces what the previous attribute left. The workspace is handed over as a function and is
    // looked up when the page asks for it.
    void Show(com::Ptr<cvo::ICvAttribute> attribute) {
        if (!page) {
            page = std::make_unique<AttributePage>(
                PageContext{host.application, [this] { return workspace_; }});
            m().SetInfo(page.get());
        }
        page->Init(host, {attribute, nullptr});
    }
    template <typename I> com::Ptr<I> Kind(std::u16string_view name) {
        return Of(station.Get(), name).As<I>();
    }
    std::vector<std::u16string> NamesOf(cvo::ICvNames* names) {
        std::vector<std::u16string> out;
        std::int32_t n = 0;
        names->Count(&n);
        // The model's collections count from 1, so the last index is n itself.
        for (std::int32_t i = 1; i <= n; ++i) {
            com::Ptr<cvo::ICvName> name;
            names->GetItem(i, name.Put());
            std::u16string text;
            name->GetName(&text);
            out.push_back(text);
        }
        return out;
    }
    std::vector<std::u16string> Parameters() {
        com::Ptr<cvo::ICvNames> names;
        Check(Kind<cvo::ICvAttributeFunction>(u"Len")->GetParameterNames(names.Put()));
        return NamesOf(names.Get());
    }
    // Puts the owner's name in front of each attribute, so an inherited one can be told apart:
    // Zone comes out as Main.Zone, Id as Station.Id.
    std::vector<std::u16string> Formatted() {
        com::Ptr<cvo::ICvAttributes> list;
        Check(Kind<cvo::ICvAttributeFormatted>(u"Caption")->GetAttributes(list.Put()));
        std::vector<std::u16string> out;
        std::int32_t n = 0;
        list->Count(&n);
        for (std::int32_t i = 1; i <= n; ++i) {
            com::Ptr<cvo::ICvAttribute> a;
            list->GetItem(i, a.Put());
            com::Ptr<cvo::ICvElementType> owner;
            a->GetElementType(owner.Put());
            std::u16string name, type;
            a->GetName(&name);
            owner->GetName(&type);
            out.push_back(type + u"." + name);
        }
        return out;
    }

    // Types a format, saves the workspace, closes the session, opens the saved copy and expects
    // the same text in the cell. The C++ literal stands for #%s \# a#b, which has a hash at the
    // start, one after a backslash and one inside a word.
    void FormatRoundTrip() {
        const std::u16string typed = u"#%s \\# a#b";
        Show(Of(station.Get(), u"Caption"));
        Commit(m(), u"Format", typed);
        EXPECT_EQ(Cell(m(), u"Format"), typed);
        // With the page gone, the next Show builds a new one, so the text checked after reopening
        // cannot come from the old page's state.
        page.reset();
        m().SetInfo(nullptr);

        // Attributes still without a definition are saved and read back with the rest.
        Check(builder_->SaveWorkspace(text::FromUtf8(dir_.string()), u"saved"));
        workspace_->PutSaveMode(1);
        Check(workspace_->CloseSession());
        ASSERT_EQ(workspace_->Initialize(Path("saved.ini")), com::S_OK);
        workspace_->OpenSession(0, 0);
        // The type is fetched again because station still refers to an object of the closed
        // session.
        com::Ptr<cvo::ICvGraphicType> reopened;
        Check(workspace_->GetGraphicType(u"Station", reopened.Put()));
        ASSERT_TRUE(reopened);
        Show(Of(reopened.Get(), u"Caption"));
        EXPECT_EQ(Cell(m(), u"Format"), typed);
        for (const char16_t* undefined : {u"Ids", u"Len", u"Owner"})
            EXPECT_TRUE(Of(reopened.Get(), undefined)) << A(undefined);
    }

    com::Ptr<cvo::ICvGraphicType> main, station, link;
    std::unique_ptr<AttributePage> page;
};

TEST_F(AttributePageTest, EachKindShowsItsRows) {
    using Rows = std::vector<std::u16string>;
    // The formatted attribute has no attribute rows yet because its format is still empty, and the
    // function has no parameter rows for the same reason.
    const std::pair<std::u16string_view, Rows> cases[] = {
        {u"Id", {u"Definition", u"Name", u"Value"}},
        {u"Ids", {u"Definition", u"Name", u"Field Name"}},
        {u"Caption", {u"Definition", u"Name", u"Format"}},
        {u"Len", {u"Definition", u"Name", u"AttributeSet", u"Function Name"}},
        {u"Where", {u"Definition", u"Name", u"Type", u"Field Name"}},
        {u"Owner", {u"Definition", u"Name", u"Data Source", u"Query", u"Field Name"}},
    };
    for (const auto& [name, rows] : cases) {
        Show(Of(station.Get(), name));
        EXPECT_EQ(Captions(m()), rows) << A(name);
        EXPECT_EQ(Cell(m(), u"Name"), name);
    }
    // A link type's geometry is its points, whatever it holds.
    Show(Of(link.Get(), u"Path"));
    EXPECT_EQ(Cell(m(), u"Type"), u"Points Coordinates");
    ASSERT_EQ(page->SetEdtControl(Row(m(), u"Type")), panel::Editor::CmbList);
    // The list holds a single entry, so the type of a link's geometry cannot be changed to
    // another.
    EXPECT_EQ(m().cmbList.ListCount(), 1);
}

// The constant values the model reads as numbers: the text, the value stored and the cell.
TEST_F(AttributePageTest, ConstantValuesAreCheckedByTheAttributesName) {
    struct Case {
        std::u16string attribute, typed;
        std::u16string stored; // the model's value afterwards
        std::u16string message;
    };
    // The order of the cases matters, because a refused value leaves the one before it in place:
    // 3.5 is turned down and 3.0 stays, "north" and "45,5" both leave 45.5. 1e1 is stored as 10,
    // while 3.0 keeps its written form. Kind has no number rule, so it takes a comma and a hash.
    const Case cases[] = {
        {u"CVG_ViewColor", u"3.0", u"3.0", u""},
        {u"CVG_ViewColor", u"3.5", u"3.0", u"The value must be an integer"},
        {u"CVG_ViewColor", u"1e1", u"10", u""},
        {u"CVG_ViewColor", u"-2", u"-2", u""},
        {u"CVG_InitialRotation", u"45.5", u"45.5", u""},
        {u"CVG_InitialRotation", u"north", u"45.5", u"The value must be numeric"},
        {u"CVG_InitialRotation", u"45,5", u"45.5", u"The value must be numeric"},
        {u"Kind", u"3,5 #1", u"3,5 #1", u""},
        {u"Kind", u"", u"3,5 #1", u"Invalid value"}, // the model keeps a constant non-empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(A(c.attribute) + "=" + A(c.typed));
        Show(Of(station.Get(), c.attribute));
        Messages();
        Commit(m(), u"Value", c.typed);
        std::u16string value;
        Check(Kind<cvo::ICvAttributeConstant>(c.attribute)->GetConstantValue(&value));
        EXPECT_EQ(value, c.stored);
        // The cell has to show the model's value even after a refusal, not the text that was
        // typed.
        EXPECT_EQ(Cell(m(), u"Value"), c.stored);
        if (c.message.empty())
            EXPECT_THAT(Messages(), IsEmpty());
        else
            EXPECT_THAT(Messages(), ElementsAre(c.message));
    }
    // The colour row's swatch shows the colour the engine draws: -2 names no entry, black; 7 is
    // orange.
    for (const auto& [typed, swatch] :
         {std::pair{u"-2", 0}, std::pair{u"7", forms::ColourNumber(255, 165, 0)}}) {
        Show(Of(station.Get(), u"CVG_ViewColor"));
        Commit(m(), u"Value", typed);
        // Shown a second time so that the swatch is worked out from the stored value.
        Show(Of(station.Get(), u"CVG_ViewColor"));
        EXPECT_EQ(page->SetEdtControl(Row(m(), u"Value")), panel::Editor::TxtAscii);
        EXPECT_TRUE(m().picColor.Visible());
        EXPECT_EQ(m().picColor.BackColor(), swatch) << A(typed);
    }
}

TEST_F(AttributePageTest, FieldNamesAreSplitTrimmedAndShownWithTheDocumentKeys) {
    Show(Of(station.Get(), u"Ids"));
    // The comma at the end of "A,B," adds no empty third name, and the blank after the comma in
    // "A, B" is trimmed.
    const std::pair<std::u16string_view, std::vector<std::u16string>> cases[] = {
        {u"A, B", {u"A", u"B"}},
        {u"A,B,", {u"A", u"B"}},
        {u"CVG_DocumentName,ID", {u"CVG_DocumentName", u"ID"}},
    };
    for (const auto& [typed, names] : cases) {
        Commit(m(), u"Field Name", std::u16string(typed));
        com::Ptr<cvo::ICvNames> stored;
        Check(Kind<cvo::ICvAttributeField>(u"Ids")->GetFieldNames(stored.Put()));
        EXPECT_EQ(NamesOf(stored.Get()), names) << A(typed);
    }
    // Display fills the rows again from the model, so the cell is checked against the stored names
    // of the last case.
    page->Display();
    EXPECT_EQ(Cell(m(), u"Field Name"), u"CVG_DocumentName,ID");
}

TEST_F(AttributePageTest, TheFormatDecidesTheAttributeRows) {
    Show(Of(station.Get(), u"Caption"));
    Commit(m(), u"Format", u"%s-%s-%s-%s-%s-%s-%s");
    // Three fixed rows, Definition, Name and Format, plus one row for each of the seven %s.
    EXPECT_EQ(Captions(m()).size(), 3u + 7u); // no cap on the fields
    Commit(m(), u"Attribute1", u"Id");
    Commit(m(), u"Attribute2", u"Zone"); // the ancestor's
    Commit(m(), u"Attribute7", u"Code");
    // Rows 3 to 6 are still empty. The model's list skips them and holds the three chosen
    // attributes in row order.
    EXPECT_THAT(Formatted(), ElementsAre(u"Station.Id", u"Main.Zone", u"Station.Code"));
    // The list never offers the attribute itself.
    page->SetEdtControl(Row(m(), u"Attribute3"));
    for (int i = 0; i < m().cmbList.ListCount(); ++i)
        EXPECT_NE(m().cmbList.List(i), u"Caption");
    // Fewer fields keep the first attributes only.
    Commit(m(), u"Format", u"%s");
    EXPECT_THAT(Formatted(), ElementsAre(u"Station.Id"));
    EXPECT_THAT(Captions(m()), ElementsAre(u"Definition", u"Name", u"Format", u"Attribute1"));
    Commit(m(), u"Format", u"%s and %s");
    // Going back to two fields does not bring Zone back: the shorter format removed it from the
    // model, so the second row starts empty.
    EXPECT_THAT(Formatted(), ElementsAre(u"Station.Id"));
    EXPECT_EQ(Cell(m(), u"Attribute2"), u"");
}

TEST_F(AttributePageTest, AFormatWithHashIsShownAsTypedAfterSaveAndReopen) {
    try {
        FormatRoundTrip();
    } catch (const tree::ModelError& e) {
        FAIL() << A(e.description);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
}

TEST_F(AttributePageTest, AnAttributeRowNeverOffersWhatWouldMakeACycle) {
    Attribute(station.Get(), u"Both", 2);
    Show(Of(station.Get(), u"Both"));
    Commit(m(), u"Format", u"[%s]");
    // Both now uses Caption. If Caption could take Both in turn, each would need the other's text
    // first, so the list for Caption has to leave Both out, along with Caption itself.
    Commit(m(), u"Attribute1", u"Caption");
    Show(Of(station.Get(), u"Caption"));
    Commit(m(), u"Format", u"%s");
    ASSERT_EQ(page->SetEdtControl(Row(m(), u"Attribute1")), panel::Editor::CmbList);
    std::vector<std::u16string> offered;
    for (int i = 0; i < m().cmbList.ListCount(); ++i)
        offered.push_back(m().cmbList.List(i));
    EXPECT_THAT(offered, ::testing::Not(::testing::Contains(u"Both")));
    EXPECT_THAT(offered, ::testing::Not(::testing::Contains(u"Caption")));
    EXPECT_THAT(offered, ::testing::Contains(u"Zone"));
}

TEST_F(AttributePageTest, ParametersAreAddedChosenAndDeleted) {
    Show(Of(station.Get(), u"Len"));
    // Add: an empty row, the first parameter row of a function without any.
    page->ClickOnAdd();
    EXPECT_EQ(Captions(m()).back(), u"Parameter Name1");
    // The added row exists in the panel alone. The model gets a parameter when a name is committed
    // in it.
    EXPECT_THAT(Parameters(), IsEmpty());
    for (const char16_t* name : {u"Id", u"Kind", u"Code"}) {
        // Builds the caption of the next row from the number of stored parameters. On the first
        // pass that is Parameter Name1, which the click above already added, so no second row is
        // made. Later passes find no such row, get -1 and add one. A single digit is enough for
        // the three names here.
        if (Row(m(), u"Parameter Name" + std::u16string(1, u'0' + Parameters().size() + 1)) < 0)
            page->ClickOnAdd();
        Commit(m(), Captions(m()).back(), name);
    }
    EXPECT_THAT(Parameters(), ElementsAre(u"Id", u"Kind", u"Code"));
    // The function's own name is refused; the list stays.
    Messages();
    Commit(m(), u"Parameter Name2", u"Len");
    EXPECT_THAT(Messages(),
                ElementsAre(u"The parameter must have a different name of the function attribute"));
    EXPECT_THAT(Parameters(), ElementsAre(u"Id", u"Kind", u"Code"));
    // Delete acts on a parameter row only.
    Commit(m(), u"Function Name", u"Length");
    // Delete works on the grid's current row. With the function's row current, neither the name
    // nor the parameters may go, which is why a name is committed first.
    m().grid.SetRow(Row(m(), u"Function Name"));
    page->ClickOnDelete();
    std::u16string procedure;
    Check(Kind<cvo::ICvAttributeFunction>(u"Len")->GetProcedureName(&procedure));
    EXPECT_EQ(procedure, u"Length");
    m().grid.SetRow(Row(m(), u"Parameter Name2"));
    page->ClickOnDelete();
    // Id, Kind, Code loses its second entry, so Code moves up into Parameter Name2 and the third
    // row disappears.
    EXPECT_THAT(Parameters(), ElementsAre(u"Id", u"Code"));
    EXPECT_EQ(Cell(m(), u"Parameter Name2"), u"Code");
    EXPECT_EQ(Row(m(), u"Parameter Name3"), -1);
}

TEST_F(AttributePageTest, AQuerysDataSourceIsClearedByTheEmptyChoiceAndAnUnknownOneRefused) {
    Show(Of(station.Get(), u"Owner"));
    Commit(m(), u"Query", u"SELECT Name FROM Owners");
    Messages();
    // A source that went away while the list was open.
    m().grid.UserClick(Row(m(), u"Data Source"), 1);
    // Adds an entry to the open list that no data source stands behind, then picks it by its
    // position at the end.
    m().cmbList.AddItem(u"Gone");
    m().cmbList.UserSelect(m().cmbList.ListCount() - 1);
    EXPECT_THAT(Messages(), ElementsAre(u"Data source not found"));
    EXPECT_EQ(Cell(m(), u"Data Source"), u"");
    // Commit fails when the list has no such entry, so this also proves that the empty choice is
    // offered. The cell is empty already, so the choice is committed with Enter.
    Commit(m(), u"Data Source", u"");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(Cell(m(), u"Data Source"), u"");
}

TEST_F(AttributePageTest, RenamesRefuseCommasAndTheModelsInvalidNames) {
    Show(Of(station.Get(), u"Kind"));
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"A,B", u"The character , is forbidden"},
        {u"A#B", u"Invalid identifier"},
        {u"Code", u"Attribute already exist"},
    };
    for (const auto& [typed, message] : cases) {
        Messages();
        Commit(m(), u"Name", std::u16string(typed));
        const auto shown = Messages();
        ASSERT_EQ(shown.size(), 1u) << A(typed);
        EXPECT_FALSE(shown[0].empty());
        // For the duplicate name the test asks for one message that is not empty and leaves its
        // wording open.
        if (typed != u"Code") {
            EXPECT_EQ(shown[0], message);
        }
        EXPECT_EQ(Cell(m(), u"Name"), u"Kind");
    }
    // Drops the labels recorded so far, so the check sees the accepted rename alone.
    host.refreshes.clear();
    Commit(m(), u"Name", u"Sort");
    EXPECT_THAT(host.refreshes, ElementsAre(u"Sort"));
}

} // namespace
} // namespace vesk::designer::pages::attribute
