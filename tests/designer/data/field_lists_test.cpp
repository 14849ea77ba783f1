// The lists under the data dialogs and pages: a query's fields, parameters and preview pages on
// both back ends, and the attributes a type offers.
#include "data_fixture.h"
#include "designer/fields/attribute_list.h"
#include "designer/fields/preview.h"

#include <gmock/gmock.h>

namespace vesk::designer::data_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace f = fields;

// Checks the functions that supply the field, parameter, preview and attribute lists. The
// QueryLists tests run once per back end and call DataSourceFields, CountQueryParameters and
// ReadPreviewPage on the fixture's source, over a NODES table that MakeNodes fills with a known
// number of records. The type label and SQL text tests call plain functions with fixed inputs. The
// AttributeLists tests build element types whose attributes refer to each other, then compare the
// names that AddElementTypeAttributes lists with and without an excluded attribute.
class QueryLists : public DatabaseTest {};

TEST_P(QueryLists, FieldListsOfSqlTablesViewsAndOddNames) {
    MakeNodes(2);
    // A doubled quote inside a quoted SQL identifier stands for one quote, so the table is called
    // my "odd" table. The case below passes that plain name, without SQL quoting.
    db->Execute("CREATE TABLE \"my \"\"odd\"\" table\" (\"first col\" TEXT, x TEXT)");
    db->CreateStoredQuery("SectorA", "SELECT id, name FROM NODES WHERE sector = 'A'");
    struct Case {
        std::u16string query;
        std::vector<std::u16string> fields;
    };
    // A text that is not a SELECT is taken as the name of a table or stored query, whatever its
    // case: sectora finds SectorA. Fields keep the order of the select list, so name comes before
    // id in the first case, and a ? needs no value just to list them. An empty query gives an
    // empty list, not an error.
    const Case cases[] = {
        {u"SELECT name, id FROM NODES WHERE id = ?", {u"name", u"id"}},
        {u"  select sector from NODES", {u"sector"}},
        {u"nodes", {u"id", u"name", u"sector"}},
        {u"sectora", {u"id", u"name"}},
        {u"my \"odd\" table", {u"first col", u"x"}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.query));
        EXPECT_EQ(f::DataSourceFields(c.query, source.Get()), c.fields);
    }
    // An unknown name is an error, while a missing source merely gives an empty list.
    EXPECT_THROW(f::DataSourceFields(u"NoSuchTable", source.Get()), data::Error);
    EXPECT_THAT(f::DataSourceFields(u"SELECT * FROM NODES", nullptr), IsEmpty());
}

TEST_P(QueryLists, NothingThatWritesEverRunsForAFieldListOrAPreview) {
    MakeNodes(3);
    // The last two texts begin with SELECT and carry a second statement, so a check of the first
    // word alone would let them through.
    for (const char16_t* query :
         {u"DELETE FROM NODES", u"UPDATE NODES SET name = 'x'", u"DROP TABLE NODES",
          u"SELECT * FROM NODES; DELETE FROM NODES", u"SELECT 1; DROP TABLE NODES"}) {
        SCOPED_TRACE(Utf8(query));
        EXPECT_THROW(f::DataSourceFields(query, source.Get()), data::Error);
        EXPECT_THROW(f::ReadPreviewPage(source.Get(), query, {}, 1), data::Error);
        // Counted after each text, so that the trace names the one that changed the table. The
        // count also needs the table to exist, which covers the DROP statements.
        EXPECT_EQ(CountOf("NODES"), 3);
    }
}

TEST_P(QueryLists, ParameterCountsComeFromTheDatabase) {
    MakeNodes(1);
    struct Case {
        std::u16string query;
        int count;
    };
    // A question mark inside a string literal is not a parameter, so the second query has 1. An
    // unknown name or an incomplete SELECT gives -1, which keeps a failure apart from the 0 of a
    // valid query without parameters; an empty text also gives 0.
    const Case cases[] = {
        {u"SELECT * FROM NODES WHERE id = ? AND name = ? OR sector = ?", 3},
        {u"SELECT '?' AS mark, name FROM NODES WHERE id = ?", 1},
        {u"NODES", 0},
        {u"NoSuchTable", -1},
        {u"SELECT * FROM", -1},
        {u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.query));
        EXPECT_EQ(f::CountQueryParameters(c.query, source.Get()), c.count);
    }
    // Without a source there is no database to ask, so the marker in the text goes uncounted.
    EXPECT_EQ(f::CountQueryParameters(u"SELECT ?", nullptr), 0);
}

TEST_P(QueryLists, PagesHoldFiftyRecordsAndTellWhetherMoreFollow) {
    MakeNodes(120);
    struct Case {
        int page;
        std::size_t rows;
        std::u16string firstName;
        bool more;
    };
    // With 120 records and 50 to a page, page 3 starts at (3 - 1) * 50 + 1 = 101 and holds the
    // last 20. Page 4 lies past the end: it has no rows and reports no more, but must still give
    // the column names.
    for (const Case& c :
         {Case{1, 50, u"n1", true}, Case{3, 20, u"n101", false}, Case{4, 0, u"", false}}) {
        SCOPED_TRACE(c.page);
        const f::PreviewPage page = f::ReadPreviewPage(
            source.Get(), u"SELECT id, name, sector FROM NODES ORDER BY id", {}, c.page);
        EXPECT_THAT(page.names, ElementsAre(u"id", u"name", u"sector"));
        ASSERT_EQ(page.rows.size(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(page.rows[0][1], c.firstName);
        }
        EXPECT_EQ(page.more, c.more);
    }
    EXPECT_EQ(f::FirstRecordOf(3), 101);
}

TEST_P(QueryLists, PreviewBindsParameterValuesWhateverTheyHold) {
    MakeNodes(2);
    // The doubled quote is SQL escaping, so the stored name is O'Hara? with one quote. The id
    // 40000 is above 32767, the largest signed 16-bit number.
    db->Execute("INSERT INTO NODES (id, name, sector) VALUES (40000, 'O''Hara?', NULL)");
    const std::u16string query = u"SELECT id, sector FROM NODES WHERE name = ? OR id = ?";
    struct Case {
        std::vector<f::QueryParameter> values;
        std::vector<std::optional<std::u16string>> ids;
    };
    // The flag beside each value is true for the texts here and false for the numbers. In the last
    // case the text matches no name and 2.5 has to find id 2. Were that text pasted into the SQL
    // instead of bound, its OR would be true for each record and all three would come back.
    const Case cases[] = {
        // A quote and a marker inside a value stay in the value.
        {{{u"O'Hara?", true}, {u"0", false}}, {u"40000"}},
        // A number wider than 16 bits keeps its value; a null value leaves its cell empty.
        {{{u"none", true}, {u"40000", false}}, {u"40000"}},
        {{{u"x' OR '1'='1", true}, {u"2.5", false}}, {u"2"}},
    };
    for (const Case& c : cases) {
        const f::PreviewPage page = f::ReadPreviewPage(source.Get(), query, c.values, 1);
        std::vector<std::optional<std::u16string>> ids;
        for (const auto& row : page.rows)
            ids.push_back(row[0]);
        EXPECT_EQ(ids, c.ids);
    }
    const f::PreviewPage nulls =
        f::ReadPreviewPage(source.Get(), query, {{u"O'Hara?", true}, {u"0", false}}, 1);
    ASSERT_EQ(nulls.rows.size(), 1u);
    EXPECT_EQ(nulls.rows[0][1], std::nullopt);
    // A marker without a value is refused, not given one.
    EXPECT_THROW(f::ReadPreviewPage(source.Get(), query, {{u"n1", true}}, 1), data::Error);
}

TEST_P(QueryLists, TypeNamesFollowTheKindOfTheSource) {
    MakeNodes(1);
    const f::PreviewPage page = f::ReadPreviewPage(source.Get(), u"NODES", {}, 1);
    ASSERT_EQ(page.types.size(), 3u);
    // The file kind names its fields by their DAO codes, the link kinds by their ADO codes.
    const std::u16string whole = kind == f::kDatabaseFile ? u"Long" : u"Integer";
    EXPECT_EQ(page.types[0], whole);
    // The label of a text column is not fixed here, only that there is one.
    EXPECT_FALSE(page.types[1].empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, QueryLists,
                         ::testing::Values(data::Backend::Sqlite, data::Backend::Postgres),
                         BackendName);

TEST(FieldTypeNames, CodesWithoutANameGiveTheirFamilysBlank) {
    LoadValueLabels();
    EXPECT_EQ(f::AdoFieldTypeLabel(3), u"Integer");
    EXPECT_EQ(f::AdoFieldTypeLabel(200), u"VarChar");
    EXPECT_EQ(f::AdoFieldTypeLabel(8192), u"Array");
    EXPECT_EQ(f::AdoFieldTypeLabel(203), u"???");
    EXPECT_EQ(f::AdoFieldTypeLabel(130), u"???");
    EXPECT_EQ(f::DaoFieldTypeLabel(4), u"Long");
    EXPECT_EQ(f::DaoFieldTypeLabel(10), u"Text");
    EXPECT_EQ(f::DaoFieldTypeLabel(23), u"Time Stamp");
    EXPECT_EQ(f::DaoFieldTypeLabel(13), u"");
}

TEST(SqlText, SelectStartsAnSqlTextWhateverTheCaseAndBlanks) {
    EXPECT_TRUE(f::IsSqlText(u"SELECT * FROM T"));
    EXPECT_TRUE(f::IsSqlText(u"   select a from b  "));
    EXPECT_FALSE(f::IsSqlText(u"Nodes"));
    // SELECT has to end as a word: a * may follow it directly but a letter may not, so Selections
    // below counts as a name.
    EXPECT_TRUE(f::IsSqlText(u"SELECT*FROM T"));
    EXPECT_FALSE(f::IsSqlText(u"SELEC"));
    EXPECT_FALSE(f::IsSqlText(u"Selections"));
}

class AttributeLists : public SessionTest {
  protected:
    void SetUp() override { Open(); }
    // The list starts empty, so the result is just what this one call added. An empty excluded
    // name leaves nothing out.
    std::vector<std::u16string> List(cvo::ICvElementType* type, std::u16string_view excluded) {
        std::vector<std::u16string> list;
        f::AddElementTypeAttributes(list, *type, excluded);
        return list;
    }
    // Makes the formatted attribute refer to refs, in their order, through a new attribute
    // collection. The ASSERT needs a function that returns void, and it ends only this helper, not
    // the calling test.
    void Formats(cvo::ICvAttribute* formatted, std::vector<cvo::ICvAttribute*> refs) {
        auto list = com::Create<cvo::ICvAttributes>(u"CVO.CvAttributes");
        ASSERT_TRUE(list);
        for (auto* r : refs)
            Check(list->Add(r), "Add");
        Check(
            com::Ptr<cvo::ICvAttribute>(formatted).As<cvo::ICvAttributeFormatted>()->PutAttributes(
                list.Get()),
            "Attributes");
    }
};

TEST_F(AttributeLists, GraphicTypesListOwnThenInheritedOnce) {
    auto father = GraphicType(u"F");
    Attribute(father.Get(), u"B");
    Attribute(father.Get(), u"A");
    auto type = GraphicType(u"G", father.Get());
    Attribute(type.Get(), u"A");
    // Both types have an A. The type's own is listed first and the father's is then skipped as a
    // duplicate, which leaves B; excluding A by name drops both.
    EXPECT_THAT(List(type.Get(), u""), ElementsAre(u"A", u"B"));
    EXPECT_THAT(List(type.Get(), u"A"), ElementsAre(u"B"));
    // Names already listed are not added again.
    std::vector<std::u16string> list = {u"B"};
    f::AddElementTypeAttributes(list, *type, u"");
    EXPECT_THAT(list, ElementsAre(u"B", u"A"));
}

TEST_F(AttributeLists, AttributesThatDependOnTheExcludedOneAreLeftOut) {
    auto father = GraphicType(u"F");
    auto fatherA = Attribute(father.Get(), u"A");
    auto inherited = Attribute(father.Get(), u"FC", cvo::cvFormattedAttribute);
    // FC also formats an attribute named A, so it stays in the list below only because inherited
    // attributes of a graphic type go untested.
    Formats(inherited.Get(), {fatherA.Get()});
    auto type = GraphicType(u"G", father.Get());
    auto a = Attribute(type.Get(), u"A");
    auto c = Attribute(type.Get(), u"C", cvo::cvFormattedAttribute);
    Formats(c.Get(), {a.Get()});
    auto q = Attribute(type.Get(), u"Q", cvo::cvQueryAttribute);
    Check(q.As<cvo::ICvAttributeQuery>()->PutParameters(
              f::MakeParameters({{u"C", true}, {u"Nothing", false}}).Get()),
          "Parameters");
    // Its only parameter names no attribute of the type, so nothing ties it to A and it is kept.
    auto free = Attribute(type.Get(), u"Free", cvo::cvQueryAttribute);
    Check(free.As<cvo::ICvAttributeQuery>()->PutParameters(
              f::MakeParameters({{u"Nothing", true}}).Get()),
          "Parameters");
    // C formats A, Q's parameter names C: both go; the inherited FC is not tested.
    EXPECT_THAT(List(type.Get(), u"A"), ElementsAre(u"Free", u"FC"));

    // On a document type every attribute is tested, the ancestors' listed first.
    auto e = DocumentType(u"E");
    auto ea = Attribute(e.Get(), u"A");
    auto ec = Attribute(e.Get(), u"EC", cvo::cvFormattedAttribute);
    Formats(ec.Get(), {ea.Get()});
    Attribute(e.Get(), u"Kept");
    auto d = DocumentType(u"D", e.Get());
    Attribute(d.Get(), u"Own");
    EXPECT_THAT(List(d.Get(), u""), ElementsAre(u"A", u"EC", u"Kept", u"Own"));
    // EC goes together with A although both belong to the ancestor, unlike FC on the graphic type
    // above.
    EXPECT_THAT(List(d.Get(), u"A"), ElementsAre(u"Kept", u"Own"));
}

TEST_F(AttributeLists, AReferenceCycleEndsAndCountsAsADependency) {
    auto type = GraphicType(u"G");
    Attribute(type.Get(), u"A");
    auto x = Attribute(type.Get(), u"X", cvo::cvQueryAttribute);
    auto y = Attribute(type.Get(), u"Y", cvo::cvQueryAttribute);
    Check(x.As<cvo::ICvAttributeQuery>()->PutParameters(f::MakeParameters({{u"Y", true}}).Get()),
          "Parameters");
    Check(y.As<cvo::ICvAttributeQuery>()->PutParameters(f::MakeParameters({{u"X", true}}).Get()),
          "Parameters");
    // X and Y name only each other and never reach A. The search must still end, and it leaves
    // both out, so with A itself excluded the list is empty. With nothing excluded, the next line
    // gets all three.
    EXPECT_THAT(List(type.Get(), u"A"), ElementsAre());
    EXPECT_THAT(List(type.Get(), u""), ElementsAre(u"A", u"X", u"Y"));
}

} // namespace
} // namespace vesk::designer::data_testing
