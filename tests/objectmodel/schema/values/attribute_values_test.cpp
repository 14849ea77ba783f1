/*
 * Evaluates schema attributes against real SQLite and PostgreSQL tables. The fixture creates the
 * point tables, registers the source Net and gives the type Node one attribute per case. A test
 * then builds a RowObject whose name, keys or fields select the rows, reads through
 * AttributeValueByName and writes through SetAttributeValue. Written values are read back from the
 * database or from the object's fields, and the inherited trace recorder shows whether a step
 * complained.
 */
#include "data/query_request.h"
#include "data_source_fixture.h"
#include "fake_objects.h"
#include "objectmodel/schema/attribute_values.h"
#include "objectmodel/schema/model.h"
#include "objectmodel/schema/user_sets.h"

namespace vesk::schema::testing {
namespace {

using objectmodel::kDaoDatabase;
using objectmodel::testing::Backend;
using objectmodel::testing::BackendName;
using objectmodel::testing::TraceLine;

class AttributeValues : public objectmodel::testing::DataSourceTest {
  protected:
    void SetUp() override {
        DataSourceTest::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone, so it must be
        // checked here before db is used.
        if (HasFatalFailure()) return;
        const bool pg = GetParam() == Backend::Postgres;
        // The inserts below leave id out. SQLite numbers an INTEGER PRIMARY KEY by itself, while
        // PostgreSQL needs serial for that.
        db->Execute(std::string("CREATE TABLE points (id ") +
                    (pg ? "serial PRIMARY KEY" : "INTEGER PRIMARY KEY") +
                    ", link TEXT, seq INTEGER, x INTEGER, y INTEGER)");
        // The L2 row sits between the rows of L1, so a read that ignored the link would show up as
        // an extra point.
        db->Execute("INSERT INTO points (link, seq, x, y) VALUES ('L1', 1, 0, 0), "
                    "('L2', 1, 7, 7), ('L1', 2, 10, 0), ('L1', 3, 10, 5)");
        db->Execute("CREATE TABLE pipe_points (pipe INTEGER, seq INTEGER, x INTEGER, y INTEGER)");
        // Pipe 3 gets its second point first, so insertion order differs from seq order. The key
        // column is a number here.
        db->Execute("INSERT INTO pipe_points VALUES (3, 2, 10, 0), (4, 1, 5, 5), (3, 1, 0, 0)");
        db->Execute("CREATE TABLE net_points (net TEXT, link TEXT, seq INTEGER, x INTEGER, "
                    "y INTEGER)");
        db->Execute("INSERT INTO net_points VALUES ('N1', 'L', 1, 9, 9)");
        AddSource(u"Net", kDaoDatabase);
        node = model.AddDocumentType(u"Node", nullptr, u"id", u"Net::nodes", u"CVGSchema");
        // Parts are separated by "#": kind, attribute name, then what the kind needs. For a point
        // list that is the table or query, the x, y and sequence fields, and the key fields. A
        // refused definition ends the set-up and prints its text.
        for (const char16_t* line : {
                 u"CVGAttributeField#Sector#sector",
                 u"CVGAttributeField#Name#name",
                 u"CVGAttributeExecuteQuery#Level#Net::SELECT level FROM nodes WHERE sector = ? "
                 u"AND name = ?#Sector,Name#level",
                 u"CVGAttributeExecuteQuery#Guess#SELECT level FROM nodes WHERE sector = ? AND "
                 u"name = ?#Sector,Missing#level",
                 u"CVGAttributeExecuteQuery#NoField#Net::SELECT level FROM nodes#",
                 u"CVGAttributeExecuteQuery#Count#Net::SELECT COUNT(*) AS n FROM nodes WHERE "
                 u"sector = ?#Sector:T#n",
                 u"CVGAttributeFormatted#Caption#%s (%s)#Name#Level",
                 u"CVGAttributeExecuteQuery#Loop#Net::SELECT ? AS v#Loop#v",
                 u"CVGAttributeListPoints#Table#Net::points#x#y#seq#link",
                 u"CVGAttributeListPoints#Pipe#Net::pipe_points#x#y#seq#pipe",
                 u"CVGAttributeListPoints#Two#Net::net_points#x#y#seq#net,link",
                 u"CVGAttributeListPoints#Odd#Net::points#x#y#seq#link;1",
                 u"CVGAttributeListPoints#Query#Net::SELECT link, seq, x, y FROM points WHERE "
                 u"link = ? ORDER BY seq#x#y#seq#link",
             })
            ASSERT_TRUE(node->AddAttribute(line)) << text::ToUtf8(line);
    }

    std::u16string Value(EvaluatedObject& object, std::u16string_view name) {
        return AttributeValueByName(object, name);
    }
    // The field names are lower case because the attributes Sector and Name read them that way and
    // RowObject compares names exactly.
    RowObject Node(std::u16string name, std::u16string sector, std::u16string nodeName) {
        RowObject object(*node, std::move(name));
        object.fields[u"sector"] = std::move(sector);
        object.fields[u"name"] = std::move(nodeName);
        return object;
    }

    Model model;
    ObjectType* node = nullptr;
};

TEST_P(AttributeValues, QueriesTakeParametersFromOtherAttributes) {
    RowObject n2 = Node(u"2", u"North", u"N2");
    RowObject n3 = Node(u"3", u"O'Brien", u"N3");
    // Pasted into the SQL text, this value would make the condition true for the row named N1.
    // Bound as a parameter it is a sector that no row has, so Level is empty.
    RowObject hostile = Node(u"9", u"x' OR '1'='1", u"N1");
    EXPECT_EQ(Value(n2, u"Level"), u"2");
    EXPECT_EQ(Value(n3, u"Level"), u"3"); // a quote in a value is data
    EXPECT_EQ(Value(hostile, u"Level"), u"");
    EXPECT_EQ(Value(n2, u"Count"), u"2");
    // Caption needs Level, which in turn runs a query fed by Sector and Name, so one read passes
    // through three layers of attributes.
    EXPECT_EQ(Value(n2, u"Caption"), u"N2 (2)");
    // A parameter naming no attribute gets the empty value; an empty field part still runs.
    EXPECT_EQ(Value(n2, u"Guess"), u"");
    EXPECT_EQ(Value(n2, u"NoField"), u"");
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_P(AttributeValues, AQueryFedByItselfEnds) {
    RowObject n1 = Node(u"1", u"North", u"N1");
    // The query returns its own parameter, and that parameter is Loop again. The empty result
    // shows that the inner read gave an empty value instead of starting another round.
    EXPECT_EQ(Value(n1, u"Loop"), u"");
}

TEST_P(AttributeValues, PointListsReadTheObjectsRowsOnly) {
    RowObject l1(*node, u"L1");
    RowObject none(*node, u"L9");
    // The text is the point count followed by x and y of each point, every number closed by a
    // semicolon: three points (0,0), (10,0), (10,5).
    EXPECT_EQ(Value(l1, u"Table"), u"3;0;0;10;0;10;5;");
    EXPECT_EQ(Value(l1, u"Query"), u"3;0;0;10;0;10;5;");
    // No matching rows gives a count of zero, not an empty text.
    EXPECT_EQ(Value(none, u"Table"), u"0;");
    // Rows of a table come in sequence order; a number key takes the object's name.
    RowObject pipe(*node, u"3");
    EXPECT_EQ(Value(pipe, u"Pipe"), u"2;0;0;10;0;");
    // Checked before Odd is read, so this test says nothing about what that read traces.
    EXPECT_TRUE(traces.Lines().empty());
    // A field name that is not a plain name never reaches the database's text.
    EXPECT_EQ(Value(l1, u"Odd"), u"0;");
}

TEST_P(AttributeValues, PointListsRewriteDeleteAndAddRows) {
    Attribute& points = *node->FindAttribute(u"Table", false);
    RowObject l1(*node, u"L1");
    // Two points replace the three stored ones, so an old row must go. The closing semicolon may
    // be missing on input. Reading back through Query takes the rows from the database by another
    // attribute.
    EXPECT_TRUE(SetAttributeValue(points, l1, u"2;0;0;10;0"));
    EXPECT_EQ(Value(l1, u"Query"), u"2;0;0;10;0;");
    // A count beyond the pairs given stops at the last complete pair.
    RowObject l3(*node, u"L3");
    // Five numbers make the pairs (1,2) and (3,4); the 5 has no partner and is dropped, yet the
    // write succeeds. L3 had no rows before, so both are new.
    EXPECT_TRUE(SetAttributeValue(points, l3, u"3;1;2;3;4;5"));
    EXPECT_EQ(Value(l3, u"Query"), u"2;1;2;3;4;");
    // The other link's row is untouched, and sequence numbers follow the points.
    RowObject l2(*node, u"L2");
    EXPECT_EQ(Value(l2, u"Query"), u"1;7;7;");
    // Asks the table directly, because the point list text does not show the sequence numbers,
    // which start at 1.
    objectmodel::QueryRequest check(u"Net::SELECT seq FROM points WHERE link = 'L3' ORDER BY seq",
                                    nullptr);
    ASSERT_TRUE(check.Open());
    std::vector<std::u16string> numbers;
    for (; !check.IsEOF(); check.MoveNext())
        numbers.push_back(check.GetFieldText(u"seq"));
    EXPECT_EQ(numbers, (std::vector<std::u16string>{u"1", u"2"}));
    EXPECT_TRUE(traces.Lines().empty());

    // Rows of an SQL query cannot be written: refused, not thrown.
    EXPECT_FALSE(SetAttributeValue(*node->FindAttribute(u"Query", false), l1, u"1;0;0"));
}

TEST_P(AttributeValues, KeyValuesMayHoldTheSeparator) {
    Attribute& points = *node->FindAttribute(u"Two", false);
    // The name alone could be split in more than one place, so the two key values are given
    // explicitly.
    RowObject dashed(*node, u"N1-L-1");
    dashed.keys = {u"N1", u"L-1"};
    EXPECT_EQ(Value(dashed, u"Two"), u"0;");
    EXPECT_TRUE(SetAttributeValue(points, dashed, u"1;5;6"));
    EXPECT_EQ(Value(dashed, u"Two"), u"1;5;6;");
    RowObject plain(*node, u"N1-L");
    // This object has no explicit keys, so its name supplies N1 and L. Its point survived the
    // write to the similar key.
    EXPECT_EQ(Value(plain, u"Two"), u"1;9;9;");
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_P(AttributeValues, WritesThroughFieldsAnswerTheWrite) {
    RowObject n1 = Node(u"1", u"North", u"N1");
    ASSERT_TRUE(node->AddAttribute(u"CVGAttributeField#Both#sector,name"));
    // One text fills two fields: it is divided at the dash in the order the definition lists them.
    EXPECT_TRUE(SetAttributeValue(*node->FindAttribute(u"Both", false), n1, u"East-M1"));
    EXPECT_EQ(n1.fields[u"sector"], u"East");
    EXPECT_EQ(n1.fields[u"name"], u"M1");
    // Computed attributes differ in their answer: the formatted one reports success, the query one
    // refuses.
    EXPECT_TRUE(SetAttributeValue(*node->FindAttribute(u"Caption", false), n1, u"x"));
    EXPECT_FALSE(SetAttributeValue(*node->FindAttribute(u"Level", false), n1, u"x"));
}

INSTANTIATE_TEST_SUITE_P(Backends, AttributeValues,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

} // namespace
} // namespace vesk::schema::testing
