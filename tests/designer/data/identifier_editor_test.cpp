// The identifier field editor without widgets, its fields read from a database of each back end.
#include "data_fixture.h"
#include "designer/query/identifier_editor.h"

#include <gmock/gmock.h>

namespace vesk::designer::data_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace q = query;

// Runs the identifier editor against a recording host and checks the fields it offers, the list
// being edited and what Ok writes back to the element type. The host keeps the messages, counts
// the redisplays and answers ShownList from a text that the test sets, so these effects can be
// read without a window. Use puts a source, a query and field names into a type, then hands the
// type to the editor and loads it; StoredList reads the names back from the type. The tests run on
// both back ends over three NODES records and a stored query called Names.
class IdentifierHost : public q::IdentifierEditorHost {
  public:
    panel::Application& App() override { return app; }
    void Message(std::u16string_view text) override { messages.emplace_back(text); }
    std::u16string ShownList() override { return shown; }
    void Redisplay() override { ++redisplayed; }

    panel::OpenApplication app;
    std::vector<std::u16string> messages;
    std::u16string shown;
    int redisplayed = 0;
};

class IdentifierEditorTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        MakeNodes(3);
        db->CreateStoredQuery("Names", "SELECT name FROM NODES");
        station = GraphicType(u"Station");
        network = DocumentType(u"Network");
        editor = std::make_unique<q::IdentifierEditor>(host);
    }
    void Use(cvo::ICvElementType* type, std::u16string_view query,
             std::vector<std::u16string> stored = {}) {
        Check(type->PutDataSource(source.Get()), "DataSource");
        Check(type->PutQueryString(query), "QueryString");
        auto names = com::Create<cvo::ICvNames>(u"CVO.CvNames");
        for (const auto& s : stored) {
            auto n = com::Create<cvo::ICvName>(u"CVO.CvName");
            Check(n->PutName(s), "Name");
            Check(names->Add(n.Get()), "Add");
        }
        // Stored even when empty, so a type used again in a later case does not keep the names of
        // the earlier one.
        Check(type->PutFieldNames(names.Get()), "FieldNames");
        // The type has to be complete by now, because Load takes the fields from its query and the
        // identifier from its stored names.
        editor->SetElementType(com::Ptr<cvo::ICvElementType>(type));
        editor->Load();
    }
    std::vector<std::u16string> StoredList(cvo::ICvElementType* type) {
        com::Ptr<cvo::ICvNames> names;
        Check(type->GetFieldNames(names.Put()), "FieldNames");
        std::vector<std::u16string> out;
        std::int32_t count = 0;
        names->Count(&count);
        // The collection counts from 1, so the last index is count itself.
        for (std::int32_t i = 1; i <= count; ++i) {
            com::Ptr<cvo::ICvName> n;
            names->GetItem(i, n.Put());
            // The entry is added before it is read, and GetName writes straight into it, so an
            // empty name still takes a place in the result.
            out.emplace_back();
            n->GetName(&out.back());
        }
        return out;
    }

    IdentifierHost host;
    // Declared after host, on which it is built, so it is destroyed first.
    std::unique_ptr<q::IdentifierEditor> editor;
    com::Ptr<cvo::ICvGraphicType> station;
    com::Ptr<cvo::ICvDocumentType> network;
};

TEST_P(IdentifierEditorTest, FieldsComeFromTheQueryAndGraphicTypesAddTheDocumentKeys) {
    struct Case {
        cvo::ICvElementType* type;
        std::u16string query;
        std::vector<std::u16string> fields;
    };
    const std::u16string type = u"CVG_DocumentType", name = u"CVG_DocumentName";
    // The two document keys follow the query's fields, and only for the graphic type. They do not
    // depend on the query, so an empty one still leaves station with both.
    const Case cases[] = {
        {network.Get(), u"SELECT id, name FROM NODES", {u"id", u"name"}},
        {station.Get(), u"SELECT sector FROM NODES", {u"sector", type, name}},
        // A table or a stored query named as the query.
        {station.Get(), u"nodes", {u"id", u"name", u"sector", type, name}},
        {network.Get(), u"NAMES", {u"name"}},
        {station.Get(), u"", {type, name}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.query));
        Use(c.type, c.query);
        EXPECT_EQ(editor->Fields(), c.fields);
    }
    EXPECT_THAT(host.messages, IsEmpty());
}

TEST_P(IdentifierEditorTest, AWritingQueryListsNoFieldAndRunsNothing) {
    Use(station.Get(), u"DELETE FROM NODES");
    // The one message comes from the Load inside Use. The document keys stay on offer, since they
    // are not read from the query.
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_THAT(editor->Fields(), ElementsAre(u"CVG_DocumentType", u"CVG_DocumentName"));
    EXPECT_EQ(CountOf("NODES"), 3);
}

TEST_P(IdentifierEditorTest, AddInsertsAfterTheSelectionAndEraseTakesItOut) {
    Use(station.Get(), u"NODES", {u"id", u"CVG_DocumentName"});
    EXPECT_THAT(editor->Identifier(), ElementsAre(u"id", u"CVG_DocumentName"));
    // No text has been typed and no field chosen, so Add changes nothing.
    editor->Add();
    EXPECT_EQ(editor->Identifier().size(), 2u);
    // Field 1 is name, after id at 0. No entry was selected beforehand, and the new one lands at
    // the end.
    editor->DoubleClickField(1);
    EXPECT_THAT(editor->Identifier(), ElementsAre(u"id", u"CVG_DocumentName", u"name"));
    // Both additions go in right after id: first takes index 1, then second takes index 1 and
    // pushes it to 2. Adding therefore leaves the selection on id.
    editor->SelectIdentifier(0);
    editor->Text() = u"first";
    editor->Add();
    editor->Text() = u"second";
    editor->Add();
    EXPECT_THAT(editor->Identifier(),
                ElementsAre(u"id", u"second", u"first", u"CVG_DocumentName", u"name"));
    editor->Text() = u"a,b";
    // Commas separate the entries in the shown list, so an entry holding one is refused and the
    // list stays at 5.
    editor->Add();
    EXPECT_THAT(host.messages, ElementsAre(u"The character , is forbidden"));
    EXPECT_EQ(editor->Identifier().size(), 5u);
    // Index 2 is first. One Erase removes it and the other finds nothing selected, so 5 entries
    // become 4, not 3.
    editor->SelectIdentifier(2);
    editor->Erase();
    editor->Erase();
    EXPECT_THAT(editor->Identifier(), ElementsAre(u"id", u"second", u"CVG_DocumentName", u"name"));
}

TEST_P(IdentifierEditorTest, OkStoresTheTrimmedListAndMarksOnlyAChange) {
    Use(station.Get(), u"NODES", {u"id", u"CVG_DocumentName"});
    // This text matches the loaded list, so Ok has no change to mark, yet it still redisplays
    // once.
    host.shown = u"id,CVG_DocumentName";
    ASSERT_TRUE(editor->Ok());
    EXPECT_FALSE(host.app.Modified());
    EXPECT_EQ(host.redisplayed, 1);

    editor->Load();
    editor->Text() = u"  name ";
    editor->Add();
    editor->Text() = u"   ";
    editor->Add();
    ASSERT_TRUE(editor->Ok());
    // Blanks around an entry go; an entry of blanks only is stored as an empty name, which the
    // next load leaves out.
    EXPECT_THAT(editor->Identifier(), ElementsAre(u"id", u"CVG_DocumentName", u"name", u""));
    EXPECT_EQ(StoredList(station.Get()),
              (std::vector<std::u16string>{u"id", u"CVG_DocumentName", u"name", u""}));
    // The shown text still has the two old entries while the list now has four, which counts as a
    // change.
    EXPECT_TRUE(host.app.Modified());
    editor->Load();
    EXPECT_THAT(editor->Identifier(), ElementsAre(u"id", u"CVG_DocumentName", u"name"));
    // Storing after the reload drops the empty name from the type as well, leaving three.
    ASSERT_TRUE(editor->Ok());
    EXPECT_EQ(StoredList(station.Get()),
              (std::vector<std::u16string>{u"id", u"CVG_DocumentName", u"name"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, IdentifierEditorTest,
                         ::testing::Values(data::Backend::Sqlite, data::Backend::Postgres),
                         BackendName);

} // namespace
} // namespace vesk::designer::data_testing
