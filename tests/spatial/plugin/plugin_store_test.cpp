// Storing schemas on both back ends: new, replaced, given an identifier, refused input and a
// database that fails half-way.
#include "plugin_fixture.h"

#include <gtest/gtest.h>

namespace vesk::plugin {
namespace {

using data::Backend;
using data::MemoryRecordset;
using data::OwnedValue;
using testing::FailingConnection;
using testing::Records;

// Each TEST_P below runs once per back end, so every expected row has to read the same on Sqlite
// and on Postgres. Rows gives one string per row, with the columns joined by "|" and NULL shown as
// "~". messages collects what a store reports.
class PluginStore : public testing::PluginDatabase {};

TEST_P(PluginStore, NewSchemaGetsAnIdentifierThatEveryRowCarries) {
    Records r;
    r.Node("N1");
    r.Node("N2", -2.25);
    r.Link("L1", "N1", "N2");
    // No identifier is passed here, so the store has to find one itself.
    StoreResult result = Store(r, "Main street");
    ASSERT_TRUE(result.stored) << (messages.empty() ? "" : messages[0]);
    EXPECT_TRUE(IsSchemaId(result.schema_id));
    EXPECT_EQ(result.failed_records, 0u);
    EXPECT_TRUE(messages.empty());
    // The identifier is not known beforehand, so the expected rows are built from the one the
    // store returned.
    const std::string id = std::to_string(result.schema_id);
    EXPECT_EQ(Rows("SELECT SCHEMA_ID, SCHEMA_TYPE_NAME, SCHEMA_NAME, VERSION_NAME, SELECTION_SET, "
                   "INITIALIZE FROM KVR_SCHEMA"),
              std::vector<std::string>{id + "|Water|Main street|~|~|~"});
    // N1 takes the fixture's default coordinate, 1.5, while N2 was given -2.25. Both have six
    // decimals in the result, so the text does not depend on how a back end prints a double. NAME
    // was left unset and comes back as NULL.
    EXPECT_EQ(Rows("SELECT SCHEMA_ID, EXTERNAL_ID, OBJECT_OID, X_GEO, NAME FROM KVR_NODES ORDER BY "
                   "EXTERNAL_ID"),
              (std::vector<std::string>{id + "|N1|42|1.500000|~", id + "|N2|42|-2.250000|~"}));
    EXPECT_EQ(Rows("SELECT SCHEMA_ID, EXTERNAL_ID, FROM_EID, TO_EID, LIST_POINTS FROM KVR_LINKS"),
              std::vector<std::string>{id + "|L1|N1|N2|1;2.5;3"});
}

TEST_P(PluginStore, ReplacingKeepsTheIdentifierAndLeavesOneSetOfRows) {
    Records first;
    first.Node("N1");
    first.Node("N2");
    first.Link("L1", "N1", "N2");
    // -1 stands for no identifier of the caller's own. The type is left to the fixture, which uses
    // "Water".
    StoreResult a = Store(first, "Main", -1, "sel-1");
    ASSERT_TRUE(a.stored);

    Records second;
    second.Node("N9");
    // Whatever identifier the caller passes, the stored schema keeps its own; an empty
    // selection keeps the stored one.
    StoreResult b = Store(second, "Main", 777, "");
    ASSERT_TRUE(b.stored);
    EXPECT_EQ(b.schema_id, a.schema_id);
    EXPECT_EQ(Rows("SELECT SELECTION_SET FROM KVR_SCHEMA"), std::vector<std::string>{"sel-1"});
    EXPECT_EQ(Rows("SELECT EXTERNAL_ID FROM KVR_NODES"), std::vector<std::string>{"N9"});
    // The second set has no links at all, yet L1 must go: replacing clears both row tables, not
    // just those for which new records arrive.
    EXPECT_TRUE(Rows("SELECT EXTERNAL_ID FROM KVR_LINKS").empty());

    Records third;
    // Storing an empty set over N9 is a valid replacement that leaves the schema row without
    // nodes. A selection that is not empty does overwrite the stored one, unlike the empty one
    // above.
    ASSERT_TRUE(Store(third, "Main", -1, "sel-2").stored);
    EXPECT_EQ(Rows("SELECT SELECTION_SET FROM KVR_SCHEMA"), std::vector<std::string>{"sel-2"});
    EXPECT_TRUE(Rows("SELECT EXTERNAL_ID FROM KVR_NODES").empty());

    // The same name under another type is another schema.
    Records other;
    // A schema is found by type and name together, so "Main" under "Gas" must get its own row and
    // not replace the "Water" one.
    StoreResult c = Store(other, "Main", -1, "", "Gas");
    ASSERT_TRUE(c.stored);
    EXPECT_NE(c.schema_id, a.schema_id);
}

TEST_P(PluginStore, GivenIdentifierIsUsedAndLaterSchemasDoNotCollide) {
    Records r;
    StoreResult given = Store(r, "Given", 500);
    ASSERT_TRUE(given.stored);
    EXPECT_EQ(given.schema_id, 500);
    StoreResult next = Store(r, "Next");
    ASSERT_TRUE(next.stored) << (messages.empty() ? "" : messages[0]);
    // An identifier taken by hand must not trip the automatic numbering: the next schema may get
    // any number but 500, and its insert must not fail on a duplicate key.
    EXPECT_NE(next.schema_id, 500);
    // An identifier another schema holds is refused, nothing changes.
    StoreResult clash = Store(r, "Clash", 500);
    EXPECT_FALSE(clash.stored);
    // The two rows are "Given" and "Next"; "Clash" must leave none behind.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_SCHEMA"), std::vector<std::string>{"2"});
}

TEST_P(PluginStore, QuotesInNamesAreStoredAsTheyStand) {
    Records r;
    r.Node("N'1");
    // Both texts would end a SQL literal early if they were pasted in unescaped: the name would
    // add a value to the list, the type would start a statement of its own.
    StoreResult a = Store(r, "O'Brien's', 'x", -1, "", "Type'); DROP TABLE KVR_NODES; --");
    ASSERT_TRUE(a.stored);
    // The second store has to find the first by name and type, so the lookup must treat the quotes
    // just as the insert does. Otherwise a second schema would appear and the identifiers would
    // differ.
    StoreResult b = Store(r, "O'Brien's', 'x", -1, "", "Type'); DROP TABLE KVR_NODES; --");
    EXPECT_EQ(a.schema_id, b.schema_id);
    EXPECT_EQ(Rows("SELECT SCHEMA_NAME, SCHEMA_TYPE_NAME FROM KVR_SCHEMA"),
              std::vector<std::string>{"O'Brien's', 'x|Type'); DROP TABLE KVR_NODES; --"});
    EXPECT_EQ(Rows("SELECT EXTERNAL_ID FROM KVR_NODES"), std::vector<std::string>{"N'1"});
}

TEST_P(PluginStore, AbsentOrEmptyRecordsetsStoreWhatThereIs) {
    Records r;
    r.Link("L1", "A", "B");
    // A null recordset means there are no records of that kind, so the links are stored without
    // any nodes.
    StoreResult links_only = StoreSchema(db.get(), nullptr, &r.links, {"Water", "a", "v1", "s"}, -1,
                                         [](const std::string&) {});
    ASSERT_TRUE(links_only.stored);
    // This set has neither fields nor rows and is still accepted. The EXTERNAL_ID field is
    // demanded only where there is a record to store, as the refused input further down shows.
    MemoryRecordset empty;
    StoreResult nothing = StoreSchema(db.get(), &empty, nullptr, {"Water", "b", "", ""}, -1,
                                      [](const std::string&) {});
    ASSERT_TRUE(nothing.stored);
    EXPECT_TRUE(Rows("SELECT * FROM KVR_NODES").empty());
    // An empty version name is stored as NULL, hence "b|~" beside "a|v1".
    EXPECT_EQ(Rows("SELECT SCHEMA_NAME, VERSION_NAME FROM KVR_SCHEMA ORDER BY SCHEMA_NAME"),
              (std::vector<std::string>{"a|v1", "b|~"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_LINKS"), std::vector<std::string>{"1"});
}

// A provider that builds its own recordset: a field it lacks is stored as NULL, a value that
// does not fit its column leaves that record out and is counted.
TEST_P(PluginStore, ForeignRecordsetsAreCopiedByName) {
    MemoryRecordset nodes;
    // The field is declared in lower case but filled and stored as EXTERNAL_ID, so matching by
    // name must ignore case.
    nodes.AppendField("external_id", data::FieldType::Text);
    // The identifier arrives as text and has to be converted for its column, which is what makes
    // row B fail below.
    nodes.AppendField("OBJECT_OID", data::FieldType::Text);
    nodes.AppendField("NAME", data::FieldType::Text);
    // A's "12" converts and is stored. B's "x12" is no number. C's name has 101 characters, one
    // more than the column takes. D's empty text becomes NULL and does not count as a bad number.
    struct Row {
        const char* id;
        const char* oid;
        std::string name;
    } rows[] = {{"A", "12", "ok"},
                {"B", "x12", "bad oid"},
                {"C", "1", std::string(101, 'n')},
                {"D", "", "empty oid"}};
    for (const Row& row : rows) {
        nodes.AddNew();
        nodes.SetText("EXTERNAL_ID", row.id);
        nodes.SetText("OBJECT_OID", row.oid);
        nodes.SetText("NAME", row.name);
    }
    StoreResult result = StoreSchema(db.get(), &nodes, nullptr, {"Water", "f", "", ""}, -1,
                                     [this](const std::string& m) { messages.push_back(m); });
    ASSERT_TRUE(result.stored);
    // B and C are left out, while A and D are stored: one bad record does not stop the others or
    // the schema.
    EXPECT_EQ(result.failed_records, 2u);
    EXPECT_EQ(Rows("SELECT EXTERNAL_ID, OBJECT_OID, NAME, X_GEO FROM KVR_NODES ORDER BY "
                   "EXTERNAL_ID"),
              (std::vector<std::string>{"A|12|ok|~", "D|~|empty oid|~"}));
    // There is one message for each record left out and then the total, so 2 + 1 = 3. The first
    // must name both the field and the record, so that the user can find it.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("OBJECT_OID"), std::string::npos);
    EXPECT_NE(messages[0].find("B"), std::string::npos);
    EXPECT_EQ(messages[2], "2 records could not be stored.");
}

TEST_P(PluginStore, RefusedInputLeavesThePreviousSchemaIntact) {
    Records good;
    good.Node("N1");
    StoreResult before = Store(good, "Main", -1, "sel");
    ASSERT_TRUE(before.stored);

    // One row without an EXTERNAL_ID field is enough to refuse the whole set.
    MemoryRecordset unnamed;
    unnamed.AppendField("NAME", data::FieldType::Text, 10);
    unnamed.AddNew();
    Records null_id;
    null_id.Node("N1");
    // The added row is never filled, so its EXTERNAL_ID stays null. It is the second row, and the
    // message counts records from 1. The valid N1 before it must not be stored either.
    null_id.nodes.AddNew();
    struct Case {
        const char* what;
        MemoryRecordset* nodes;
        const char* message;
    } cases[] = {{"no EXTERNAL_ID field", &unnamed, "The node records have no EXTERNAL_ID field."},
                 {"null EXTERNAL_ID", &null_id.nodes, "The node record 2 has no EXTERNAL_ID."}};
    for (const Case& c : cases) {
        // The messages are compared as a whole list, so those of the case before have to go first.
        messages.clear();
        StoreResult result = StoreSchema(db.get(), c.nodes, nullptr, {"Water", "Main", "", ""}, -1,
                                         [this](const std::string& m) { messages.push_back(m); });
        EXPECT_FALSE(result.stored) << c.what;
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.what;
        // The refused call passed an empty selection under the same name and type. The old
        // identifier and "sel" still being there shows that the schema row was not replaced.
        EXPECT_EQ(Rows("SELECT SCHEMA_ID, SELECTION_SET FROM KVR_SCHEMA"),
                  std::vector<std::string>{std::to_string(before.schema_id) + "|sel"})
            << c.what;
        EXPECT_EQ(Rows("SELECT EXTERNAL_ID FROM KVR_NODES"), std::vector<std::string>{"N1"});
    }
    messages.clear();
    // Without a connection the store reports one message and returns a result that is not stored;
    // it must not throw or touch the null pointer.
    EXPECT_FALSE(StoreSchema(nullptr, nullptr, nullptr, {}, -1, [this](const std::string& m) {
                     messages.push_back(m);
                 }).stored);
    EXPECT_EQ(messages, std::vector<std::string>{"Error while getting connection."});
}

TEST_P(PluginStore, FailureHalfWayRollsEverythingBack) {
    Records good;
    good.Node("N1");
    good.Link("L1", "N1", "N1");
    StoreResult before = Store(good, "Main", -1, "sel");
    ASSERT_TRUE(before.stored);

    Records next;
    // The names run from M0 to M449 and are all distinct, so the counts at the end show lost rows
    // as well as doubled ones.
    for (int k = 0; k < 450; ++k)
        next.Node(std::string(1, 'M').append(std::to_string(k)));
    // BEGIN, three deletes, the insert, then the node rows: fail at each of them in turn, the
    // first three rows included.
    for (int fail_at : {1, 3, 4, 5, 6, 7}) {
        // The wrapper works on the same database that Rows reads through db, so the checks below
        // see what is really left after the rollback. 1 fails at BEGIN, 3 and 4 at deletes, 5 at
        // the insert, 6 and 7 at node rows.
        FailingConnection failing(*db, fail_at);
        messages.clear();
        StoreResult result =
            StoreSchema(&failing, &next.nodes, &next.links, {"Water", "Main", "", "new"}, -1,
                        [this](const std::string& m) { messages.push_back(m); });
        EXPECT_FALSE(result.stored) << fail_at;
        // A lost connection ends the store with a single message. It must not be taken for a bad
        // record, which would be skipped and counted.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("server closed the connection"), std::string::npos);
        EXPECT_EQ(Rows("SELECT SCHEMA_ID, SELECTION_SET FROM KVR_SCHEMA"),
                  std::vector<std::string>{std::to_string(before.schema_id) + "|sel"})
            << fail_at;
        EXPECT_EQ(Rows("SELECT EXTERNAL_ID FROM KVR_NODES"), std::vector<std::string>{"N1"});
        EXPECT_EQ(Rows("SELECT EXTERNAL_ID FROM KVR_LINKS"), std::vector<std::string>{"L1"});
    }
    // Without a failure every row arrives.
    ASSERT_TRUE(Store(next, "Main", -1, "new").stored);
    // 450 rows with 450 different identifiers: none is missing and none was written twice.
    EXPECT_EQ(Rows("SELECT COUNT(*), COUNT(DISTINCT EXTERNAL_ID) FROM KVR_NODES"),
              std::vector<std::string>{"450|450"});
}

TEST_P(PluginStore, TablesMayBeCreatedTwice) {
    // The other tests store without creating any tables, so they exist already and this call must
    // accept that.
    CreateSchemaTables(*db);
    for (const char* table : {"KVR_SCHEMA_TYPE", "KVR_SCHEMA", "KVR_NODES", "KVR_LINKS"})
        EXPECT_TRUE(db->FindTable(table)) << table;
    // The tables are wider than the twenty fields of the recordsets; SCHEMA_ID, for one, is added
    // by the store and not by a provider.
    EXPECT_EQ(db->Fields(*db->FindTable("KVR_NODES")).size(), 25u);
    EXPECT_EQ(db->Fields(*db->FindTable("KVR_LINKS")).size(), 23u);
}

// The last argument makes the back end part of each test's name, so a failure tells which database
// it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, PluginStore,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         data::testing::BackendName);

} // namespace
} // namespace vesk::plugin
