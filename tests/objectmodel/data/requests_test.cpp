/*
 * Exercises query requests against a database, on SQLite and on PostgreSQL: binding, parameters,
 * field reading, cursor states, writes and failures. A test registers a source, then builds a
 * QueryRequest, which binds in its constructor, and opens it before moving through the rows. When
 * parameter values change, the tests open the request again to get the new rows. Trace lines
 * gather over a test, so a check on them also covers the steps before it.
 */
#include "data/query_request.h"
#include "data_source_fixture.h"
#include "platform/win/scripted_ui.h"

namespace vesk::objectmodel::testing {
namespace {

using Requests = DataSourceTest;
using data::CursorState;

// Rewinds before reading, so the request may stand on any row, but it must be open. It is left
// past the last row, and the caller has to move or reopen it before reading a field.
std::vector<std::u16string> Names(QueryRequest& request) {
    std::vector<std::u16string> names;
    for (request.MoveFirst(); !request.IsEOF(); request.MoveNext())
        names.push_back(request.GetFieldText(u"name"));
    return names;
}

using NameList = std::vector<std::u16string>;

TEST_P(Requests, BindsByKindToQueryStoredQueryOrTable) {
    AddSource(u"Net", kDaoDatabase);
    AddSource(u"Ado", kAdoWithParameters);
    struct Case {
        const char16_t* definition;
        NameList names;
    };
    const Case cases[] = {
        {u"Net::SELECT name FROM nodes WHERE level > 1 ORDER BY id", {u"N2", u"N3"}},
        {u"Net::QRYNORTH", {u"N1", u"N2"}},     // a stored query, any case
        {u"Net::Nodes", {u"N1", u"N2", u"N3"}}, // a table
        {u"Ado::SELECT name FROM nodes WHERE id = 3", {u"N3"}},
        {u"SELECT name FROM nodes WHERE id = 1", {u"N1"}}, // the first source
    };
    for (const auto& c : cases) {
        QueryRequest request(c.definition, nullptr);
        ASSERT_TRUE(request.Open()) << text::ToUtf8(c.definition);
        EXPECT_EQ(Names(request), c.names) << text::ToUtf8(c.definition);
    }
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_P(Requests, UnknownSourceOrQueryTracesAndWarns) {
    AddSource(u"Net", kDaoDatabase);
    // Must exist before the requests, because binding happens in their constructors and that is
    // when the warnings are shown.
    win::ScriptedUi ui;
    QueryRequest unknownSource(u"Nowhere::nodes#ID", nullptr);
    QueryRequest unknownQuery(u"Net::qryMissing", nullptr);
    QueryRequest empty(u"", nullptr);
    EXPECT_FALSE(unknownSource.IsBound());
    EXPECT_FALSE(unknownQuery.IsBound());
    EXPECT_FALSE(empty.IsBound());
    // Three requests fail but two warn: an empty definition stays silent. The warning names source
    // and query without the "#ID" part.
    ASSERT_EQ(ui.Calls().size(), 2u);
    EXPECT_EQ(ui.Calls()[0].text, u" Request Nowhere::nodes not found");
    EXPECT_EQ(ui.Calls()[1].text, u" Request Net::qryMissing not found");
    // The missing query is warned about but not traced; the unknown source is both.
    EXPECT_EQ(traces.Lines(),
              (std::vector<TraceLine>{{kTraceError, u"Data source not found : Nowhere"}}));

    // An unbound request answers as a closed one that cannot open.
    EXPECT_FALSE(unknownQuery.Open());
    EXPECT_TRUE(unknownQuery.IsEOF());
    EXPECT_EQ(unknownQuery.GetFieldCount(), 0);
    // Moving is a state error for the caller and throws, while Open, IsEOF and SetParameters
    // answer with a plain value.
    EXPECT_THROW(unknownQuery.MoveNext(), RequestStateError);
    EXPECT_FALSE(unknownQuery.SetParameters(u"x"));
}

TEST_P(Requests, SourceWithoutConnectionFailsToBind) {
    // The entry has a name but no connection, so the source is found and binding to it then fails.
    // The constructor does not throw; it traces a call failure and leaves the request unbound.
    DataSourceEntry broken;
    broken.name = u"Broken";
    DataSourceTable::Instance().Insert(u"Broken", broken);
    win::ScriptedUi ui;
    QueryRequest request(u"Broken::nodes", nullptr);
    EXPECT_FALSE(request.IsBound());
    ASSERT_EQ(traces.Lines().size(), 1u);
    EXPECT_EQ(traces.Lines()[0].level, kTraceCallFailure);
    EXPECT_TRUE(traces.Lines()[0].text.starts_with(u"Fail to init queryBroken::nodes : "));
}

// Values are bound, never pasted into the text, whatever the kind: a quote in
// a value is data, not SQL.
TEST_P(Requests, ParameterValuesAreBoundForEveryKind) {
    for (int kind : {kDaoDatabase, kAdoWithParameters, kAdoWithoutParameters}) {
        // Emptied on each pass so that "Net" stands for a source of the current kind alone.
        DataSourceTable::Instance().Clear();
        AddSource(u"Net", kind);
        QueryRequest request(
            u"Net::SELECT name FROM nodes WHERE sector = ? AND level = ? ORDER BY id#S,L:N",
            nullptr);
        SCOPED_TRACE(kind);
        // Two parameters are declared, S as text and L as a number, so "North#2" gives sector
        // North and level 2, which is N2.
        ASSERT_TRUE(request.SetParameters(u"North#2"));
        ASSERT_TRUE(request.Open());
        EXPECT_EQ(Names(request), (NameList{u"N2"}));
        // The request is still open from the pass above; the next Open runs the query again with
        // the new values.
        ASSERT_TRUE(request.SetParameters(u"O'Brien#3"));
        ASSERT_TRUE(request.Open());
        EXPECT_EQ(Names(request), (NameList{u"N3"}));
        // Pasted as SQL, this would read sector = 'x' OR '1'='1' AND level = 1 and return N1.
        // Bound, it is a sector name that no row has, so the result is empty.
        ASSERT_TRUE(request.SetParameters(u"x' OR '1'='1#1"));
        ASSERT_TRUE(request.Open());
        EXPECT_EQ(Names(request), NameList{});
    }
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_P(Requests, ValuesTextSplitsByParameterCount) {
    AddSource(u"Net", kDaoDatabase);
    // Nothing is declared after a "#" here, yet the single "?" counts as one parameter, so "A#B"
    // below arrives whole.
    QueryRequest one(u"Net::SELECT CAST(? AS TEXT) AS p", nullptr);
    ASSERT_TRUE(one.SetParameters(u"A#B"));
    ASSERT_TRUE(one.Open());
    EXPECT_EQ(one.GetFieldText(u"p"), u"A#B");

    QueryRequest two(u"Net::SELECT CAST(? AS TEXT) AS p, CAST(? AS TEXT) AS q", nullptr);
    ASSERT_TRUE(two.SetParameters(u"A#B#C"));
    ASSERT_TRUE(two.Open());
    // Two placeholders cut the text once, into "A" and "B#C"; GetKey then joins the field texts
    // with "-".
    EXPECT_EQ(two.GetKey({u"p", u"q"}), u"A-B#C");
    EXPECT_TRUE(traces.Lines().empty());

    // Fewer values: a trace, and the values there are still apply.
    ASSERT_TRUE(two.SetParameters(u"Z"));
    EXPECT_EQ(traces.Lines(),
              (std::vector<TraceLine>{{kTraceError,
                                       u"Incorrect parameters query SELECT CAST(? AS TEXT) AS p, "
                                       u"CAST(? AS TEXT) AS q"}}));
    ASSERT_TRUE(two.Open());
    // "Z" replaced the first value alone; the second is still "B#C" from the earlier call.
    EXPECT_EQ(two.GetKey({u"p", u"q"}), u"Z-B#C");

    // Values given one by one keep a "#" wherever it stands (attribute values, keys).
    ASSERT_TRUE(two.SetParameterValues({u"A#1", u"B"}));
    ASSERT_TRUE(two.Open());
    EXPECT_EQ(two.GetKey({u"p", u"q"}), u"A#1-B");

    // A table takes no parameters.
    QueryRequest table(u"Net::nodes", nullptr);
    EXPECT_FALSE(table.SetParameters(u"1"));
    EXPECT_TRUE(traces.Lines().back().text.starts_with(u"Fail to set list of parameters : 1 : "));
}

TEST_P(Requests, FieldTextByNameNumberAndContext) {
    AddSource(u"Net", kAdoWithoutParameters);
    QueryRequest request(u"Net::SELECT id, name, sector, shape FROM nodes ORDER BY id", nullptr);
    ASSERT_TRUE(request.Open());
    db->Execute("UPDATE nodes SET shape = ? WHERE id = 1",
                std::vector<data::OwnedValue>{data::OwnedValue(data::Value::Blob("\x01\x02"))});
    // Reopened because the blob was written after the first Open; this reads the rows again and
    // stands on the first one.
    ASSERT_TRUE(request.Open());
    struct Case {
        const char16_t* field;
        const char16_t* text;
    };
    // A name matches in any case, and leading digits are a column index from zero: "2" and "2nd"
    // both give sector. A name that matches no column comes back as itself, and a blob as a fixed
    // text.
    const Case cases[] = {
        {u"name", u"N1"}, {u"NAME", u"N1"},
        {u"2", u"North"}, {u"2nd", u"North"},
        {u"0", u"1"},     {u"nothing", u"nothing"},
        {u"", u""},       {u"shape", u"LongBinary data"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(request.GetFieldText(c.field), c.text) << text::ToUtf8(c.field);
    EXPECT_EQ(request.GetFieldCount(), 4);

    ContextStore::GetInstance().SetValue(u"sector", u"South");
    // A context value hides the column of the same name, but not the column read by its index, as
    // the next check shows.
    EXPECT_EQ(request.GetFieldText(u"sector"), u"South");
    EXPECT_EQ(request.GetFieldText(u"2"), u"North");
    EXPECT_TRUE(traces.Lines().empty());

    // A closed request has no row to read.
    request.Close();
    // Unlike an unknown field on an open request, which reads as its own name, a field of a closed
    // request reads as empty and leaves a trace.
    EXPECT_EQ(request.GetFieldText(u"name"), u"");
    ASSERT_EQ(traces.Lines().size(), 1u);
    EXPECT_TRUE(traces.Lines()[0].text.starts_with(u"Fail to get field value  : "));
    EXPECT_EQ(traces.Lines()[0].level, kTraceCallFailure);
}

TEST_P(Requests, CursorStatesAndTheirRefusals) {
    AddSource(u"Net", kDaoDatabase);
    const std::vector<std::u16string> key{u"id"};
    QueryRequest request(u"Net::nodes", &key);
    // Before the first Open the cursor is at both ends at once, so a loop on IsEOF runs zero
    // times.
    EXPECT_TRUE(request.IsEOF());
    EXPECT_TRUE(request.IsBOF());
    request.Close(); // nothing to close
    // Refreshing a closed request succeeds without opening it.
    EXPECT_TRUE(request.Refresh());
    EXPECT_EQ(request.State(), CursorState::Closed);
    // The name is the exact text the exception must carry, letter case included.
    struct Refusal {
        const char* name;
        std::function<void()> call;
    };
    const Refusal refusals[] = {
        {"Move", [&] { request.MoveNext(); }},
        {"setfield", [&] { request.SetField(u"name", u"x"); }},
        {"addNew", [&] { request.AddNew(); }},
        {"delete", [&] { request.Delete(); }},
    };
    for (const auto& r : refusals) {
        try {
            r.call();
            // Records the failure without leaving the loop, so the remaining refusals are still
            // tried.
            ADD_FAILURE() << r.name << " did not throw";
        } catch (const RequestStateError& e) {
            EXPECT_STREQ(e.what(), r.name);
        }
    }

    // FindByKey opens; the current row's key does not move the cursor.
    ASSERT_TRUE(request.FindByKey(u"2"));
    EXPECT_EQ(request.State(), CursorState::Open);
    EXPECT_EQ(request.GetRowKey(), u"2");
    ASSERT_TRUE(request.FindByKey(u"2"));
    EXPECT_EQ(request.GetFieldText(u"name"), u"N2");
    // A key that is not found leaves the cursor past the last row, and nothing is traced; code
    // that goes on reading must position it again.
    EXPECT_FALSE(request.FindByKey(u"9"));
    EXPECT_TRUE(request.IsEOF());
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_P(Requests, WritesRowsThroughTheCursor) {
    AddSource(u"Net", kAdoWithParameters);
    AddSource(u"Dao", kDaoDatabase);
    const std::vector<std::u16string> key{u"id", u"name"};
    QueryRequest request(u"Dao::nodes", &key);
    // The key has two fields, so "1-N1" is matched as id 1 and name N1.
    ASSERT_TRUE(request.FindByKey(u"1-N1"));
    // A value that does not convert is refused with false and no trace; the check at the end of
    // the test relies on that. The next set on the same row still works.
    EXPECT_FALSE(request.SetField(u"level", u"abc")); // does not convert
    EXPECT_TRUE(request.SetField(u"level", u"12"));
    EXPECT_EQ(request.State(), CursorState::Editing);
    // The text is divided at "-" over the fields in the order given: sector becomes East and name
    // becomes M1. Both belong to the same pending edit as the level and are written by one Update.
    EXPECT_TRUE(request.SetFields({u"sector", u"name"}, u"East-M1"));
    EXPECT_TRUE(request.Update());
    EXPECT_EQ(request.State(), CursorState::Open);

    request.AddNew();
    // The sector is left out on purpose, to show below how an unset field reads.
    EXPECT_TRUE(request.SetFields({u"id", u"name", u"level"}, u"7-N7-4"));
    EXPECT_TRUE(request.Update());

    ASSERT_TRUE(request.FindByKey(u"2-N2"));
    request.Delete();
    // The deleted row stays current in a state of its own until the cursor moves; MoveFirst then
    // returns to Open.
    EXPECT_EQ(request.State(), CursorState::Deleted);
    request.MoveFirst();
    EXPECT_EQ(request.State(), CursorState::Open);

    // Read through another source and a new request, so the rows come from the database and not
    // from the cursor that wrote them.
    QueryRequest check(u"Net::SELECT id, name, sector, level FROM nodes ORDER BY id", nullptr);
    ASSERT_TRUE(check.Open());
    NameList rows;
    for (; !check.IsEOF(); check.MoveNext())
        rows.push_back(check.GetKey({u"id", u"name", u"sector", u"level"}));
    // Row 2 is gone, and the unset sector of row 7 leaves an empty piece between two dashes:
    // "7-N7--4".
    EXPECT_EQ(rows, (NameList{u"1-M1-East-12", u"3-N3-O'Brien-3", u"7-N7--4"}));
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_P(Requests, FailedWritesAndOpensAreTracedNotThrown) {
    AddSource(u"Net", kDaoDatabase);
    QueryRequest request(u"Net::nodes", nullptr);
    ASSERT_TRUE(request.Open());

    // A row the table refuses (name is required) is dropped and the cursor reopened.
    request.AddNew();
    EXPECT_TRUE(request.SetField(u"id", u"8"));
    EXPECT_FALSE(request.Update());
    EXPECT_EQ(request.State(), CursorState::Open);
    ASSERT_EQ(traces.Lines().size(), 1u);
    EXPECT_TRUE(
        traces.Lines()[0].text.starts_with(u"Error: Failed to update record in recordset : "));
    // The prefix is 46 characters long, so at most 103 characters of the database's message may
    // follow it.
    EXPECT_LE(traces.Lines()[0].text.size(), 46u + 3u + 100u);
    // The refused row must not linger in the reopened cursor.
    EXPECT_EQ(Names(request), (NameList{u"N1", u"N2", u"N3"}));

    // A query whose table went away.
    QueryRequest gone(u"Net::SELECT * FROM vanished", nullptr);
    EXPECT_FALSE(gone.Open());
    EXPECT_EQ(gone.State(), CursorState::Closed);
    EXPECT_TRUE(traces.Lines().back().text.starts_with(u"Fail to open recordset  : "));

    // Rows of an SQL query are read-only: a set is traced and refused, adding reaches the caller.
    AddSource(u"Ado", kAdoWithParameters);
    QueryRequest query(u"Ado::SELECT * FROM nodes", nullptr);
    ASSERT_TRUE(query.Open());
    EXPECT_FALSE(query.SetField(u"name", u"x"));
    EXPECT_TRUE(traces.Lines().back().text.starts_with(u"Fail to set field value  : "));
    // A refused set returns false, but a refused AddNew throws the data layer's error, not the
    // RequestStateError that a closed request gives.
    EXPECT_THROW(query.AddNew(), data::Error);

    // An empty recordset has no row to set outside Adding.
    QueryRequest none(u"Net::SELECT * FROM nodes WHERE id < 0", nullptr);
    ASSERT_TRUE(none.Open());
    EXPECT_FALSE(none.SetField(u"name", u"x"));
    EXPECT_FALSE(none.FindByKey(u"1"));
}

// A query that fails after some rows opens no part of them, and the request keeps the data
// source's own message for its caller; an open that works clears it.
TEST_P(Requests, AQueryFailingPartWayOpensNothingAndKeepsTheMessage) {
    AddSource(u"Net", kAdoWithParameters);
    win::ScriptedUi ui; // the unknown source's warning
    const bool pg = GetParam() == Backend::Postgres;
    // Rows 1 and 2 compute and row 3 fails. PostgreSQL divides by 3 - 3 = 0. SQLite gives null for
    // a division by zero, so there the failure is abs of the smallest 64-bit integer, whose
    // positive value does not fit; it is written as a subtraction because its digits alone exceed
    // the integer range.
    QueryRequest failing(
        pg ? u"Net::SELECT id, 1 / (3 - id) AS ratio FROM nodes ORDER BY id"
           : u"Net::SELECT id, CASE WHEN id = 3 THEN abs(-9223372036854775807 - 1) "
             u"ELSE level END AS ratio FROM nodes ORDER BY id",
        nullptr);
    // Two good rows come before the failing one, yet Open must refuse the whole result.
    EXPECT_FALSE(failing.Open());
    EXPECT_EQ(failing.State(), CursorState::Closed);
    EXPECT_TRUE(failing.IsEOF());
    EXPECT_NE(failing.Failure().find(pg ? u"division by zero" : u"integer overflow"),
              std::u16string::npos)
        << text::ToUtf8(failing.Failure());

    QueryRequest gone(u"Net::SELECT * FROM vanished", nullptr);
    EXPECT_FALSE(gone.Open());
    EXPECT_NE(gone.Failure().find(u"vanished"), std::u16string::npos);
    QueryRequest unknown(u"Nowhere::nodes", nullptr);
    // Binding already failed in the constructor, so the message is there without a call to Open.
    EXPECT_EQ(unknown.Failure(), u"Data source not found : Nowhere");

    QueryRequest fine(u"Net::SELECT id FROM nodes", nullptr);
    ASSERT_TRUE(fine.Open());
    EXPECT_EQ(fine.Failure(), u"");
}

// TEST_P bodies run only through an instantiation; this one runs each of them once per backend.
INSTANTIATE_TEST_SUITE_P(Backends, Requests, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

} // namespace
} // namespace vesk::objectmodel::testing
