// One table of data-access cases, run against SQLite and against PostgreSQL.
#include "backend_fixture.h"
#include "platform/data/recordset.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::data::testing {
namespace {

class DataAccess : public BackendTest {
  protected:
    // NODES(id, name, sector) with three rows, and the typed table TYPED with one row.
    void MakeNodes() {
        db->Execute(std::string("CREATE TABLE NODES (id ") + dialect->whole +
                    " PRIMARY KEY, name " + dialect->text + " NOT NULL, sector " + dialect->text +
                    ")");
        db->Execute("INSERT INTO NODES (id, name, sector) VALUES (1, 'North', 'A'), "
                    "(2, 'O''Brien', 'B'), (3, 'South', 'A')");
    }
    void MakeTyped() {
        const Dialect& d = *dialect;
        db->Execute(std::string("CREATE TABLE typed (id ") + d.key + ", flag " + d.flag +
                    ", small " + d.small + ", whole " + d.whole + ", big " + d.big + ", single " +
                    d.single + ", dbl " + d.dbl + ", day " + d.day + ", stamp " + d.stamp +
                    ", label " + d.text + ", raw " + d.binary + ")");
        db->Execute("INSERT INTO typed (label) VALUES ('first')");
    }
    std::vector<std::string> Names(Recordset& rs) {
        std::vector<std::string> names;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            names.push_back(rs.GetFieldText("name"));
        return names;
    }
};

TEST_P(DataAccess, CursorWalksBothWaysAndReportsItsEnds) {
    MakeNodes();
    Recordset rs = Recordset::ForQuery(*db, "SELECT id, name FROM NODES ORDER BY id");
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
    ASSERT_TRUE(rs.Open());
    EXPECT_EQ(rs.State(), CursorState::Open);
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.GetFieldText("id"), "1");
    rs.MoveLast();
    EXPECT_EQ(rs.GetFieldText("id"), "3");
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_THROW(rs.MoveNext(), Error);
    EXPECT_THROW(rs.GetFieldText("id"), Error);
    rs.MovePrevious();
    EXPECT_EQ(rs.GetFieldText("id"), "3");
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_FALSE(rs.IsEOF());
    EXPECT_THROW(rs.MovePrevious(), Error);
    rs.MoveNext();
    EXPECT_EQ(rs.GetFieldText("id"), "1");

    Recordset empty = Recordset::ForQuery(*db, "SELECT id FROM NODES WHERE id > 99");
    empty.Open();
    EXPECT_TRUE(empty.IsBOF());
    EXPECT_TRUE(empty.IsEOF());
    EXPECT_EQ(empty.RowCount(), 0u);
}

TEST_P(DataAccess, ClosedCursorRefusesWhatNeedsRows) {
    MakeNodes();
    Recordset rs = Recordset::ForTable(*db, "nodes");
    struct Case {
        const char* name;
        void (*call)(Recordset&);
    };
    const Case cases[] = {
        {"Move", [](Recordset& r) { r.MoveFirst(); }},
        {"Move", [](Recordset& r) { r.MoveNext(); }},
        {"Move", [](Recordset& r) { r.MovePrevious(); }},
        {"Move", [](Recordset& r) { r.MoveLast(); }},
        {"setfield", [](Recordset& r) { r.SetField("name", "x"); }},
        {"addNew", [](Recordset& r) { r.AddNew(); }},
        {"delete", [](Recordset& r) { r.Delete(); }},
    };
    for (const Case& c : cases) {
        try {
            c.call(rs);
            ADD_FAILURE() << c.name << " did not throw";
        } catch (const UnsupportedOperation& e) {
            EXPECT_STREQ(e.what(), c.name);
        }
        EXPECT_EQ(rs.State(), CursorState::Closed);
    }
    rs.Close(); // nothing to do, no error
    EXPECT_TRUE(rs.Update());
    EXPECT_TRUE(rs.Refresh());
    EXPECT_EQ(rs.State(), CursorState::Closed);
    EXPECT_EQ(rs.FieldCount(), 0u);
    EXPECT_THROW(rs.GetFieldText("name"), Error);
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
}

TEST_P(DataAccess, FieldsByNameOrNumber) {
    MakeNodes();
    Recordset rs = Recordset::ForQuery(*db, "SELECT id, name, sector FROM NODES WHERE id = 2");
    rs.Open();
    EXPECT_EQ(rs.FieldCount(), 3u);
    const std::pair<const char*, const char*> cases[] = {
        {"name", "O'Brien"}, {"NAME", "O'Brien"},    {"0", "2"}, {"2", "B"},
        {"2nd", "B"},        {"missing", "missing"}, {"7", "7"}, {"", ""},
    };
    for (const auto& [ref, expected] : cases)
        EXPECT_EQ(rs.GetFieldText(ref), expected) << ref;
    EXPECT_EQ(rs.Field(1).name, "name");
    EXPECT_THROW(rs.GetFieldValue("missing"), Error);
    EXPECT_EQ(rs.GetFieldValue(std::size_t{2}).value.bytes, "B");
    EXPECT_THROW(rs.GetFieldValue(std::size_t{3}), Error);
    EXPECT_EQ(rs.GetKey({"id", "sector"}), "2-B");
    EXPECT_EQ(rs.GetKey({}), "");
}

// A null and an empty text both read as the empty text, but stay apart as values, in text and
// in numeric columns; the cursor's row, read field by field, gives the same values.
TEST_P(DataAccess, NullsAndEmptyTextsStayApart) {
    MakeTyped();
    db->Execute("INSERT INTO typed (label, whole, dbl) VALUES ('', 0, 0), (NULL, NULL, NULL), "
                "('x', 5, 2.5)");
    Recordset rs = Recordset::ForQuery(*db, "SELECT label, whole, dbl FROM typed ORDER BY id");
    ASSERT_TRUE(rs.Open());
    rs.MoveNext(); // past the table's first row
    const ValueKind expected[3][3] = {{ValueKind::Text, ValueKind::Int, ValueKind::Real},
                                      {ValueKind::Null, ValueKind::Null, ValueKind::Null},
                                      {ValueKind::Text, ValueKind::Int, ValueKind::Real}};
    for (const auto& row : expected) {
        ASSERT_FALSE(rs.IsEOF());
        ASSERT_TRUE(rs.OnReadRow());
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_EQ(rs.GetFieldValue(c).value.kind, row[c]) << c;
            EXPECT_EQ(rs.ReadRowValue(c).value.kind, row[c]) << c;
        }
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(rs.OnReadRow());
}

TEST_P(DataAccess, TextConvertsToEachFieldType) {
    MakeTyped();
    struct Case {
        const char* field;
        const char* text;
        bool accepted;
        const char* reads; // after a reopen
    };
    const Case cases[] = {
        {"flag", "True", true, "-1"},
        {"flag", "0", true, "0"},
        {"flag", "maybe", false, nullptr},
        {"small", "2.5", true, "2"},
        {"small", "3.5", true, "4"},
        {"small", "32768", false, nullptr},
        {"whole", "abc", false, nullptr},
        {"whole", " -2147483648 ", true, "-2147483648"},
        {"whole", "2147483648", false, nullptr},
        {"big", "9223372036854775807", true, "9223372036854775807"},
        {"single", "2.5", true, "2.5"},
        {"dbl", "0.1", true, "0.1"},
        {"dbl", "1,5", false, nullptr},
        {"day", "2024-02-29", true, "2024-02-29"},
        {"day", "2023-02-29", false, nullptr},
        {"stamp", "2024-03-01 10:20:30", true, "2024-03-01 10:20:30"},
        {"label", "12", true, "12"},
        {"raw", "bytes", false, nullptr},
    };
    for (const Case& c : cases) {
        Recordset rs = Recordset::ForTable(*db, "TYPED");
        rs.Open();
        const std::string before = rs.GetFieldText(c.field);
        EXPECT_EQ(rs.SetField(c.field, c.text), c.accepted) << c.field << " " << c.text;
        rs.Update();
        rs.Open();
        EXPECT_EQ(rs.GetFieldText(c.field), c.accepted ? c.reads : before)
            << c.field << " " << c.text;
    }
    Recordset rs = Recordset::ForTable(*db, "typed");
    rs.Open();
    EXPECT_EQ(rs.GetFieldValue("raw").type, FieldType::LongBinary);
    db->Execute("UPDATE typed SET raw = ?", std::vector{OwnedValue(Value::Blob({"\0\1", 2}))});
    rs.Open();
    EXPECT_EQ(rs.GetFieldText("raw"), "LongBinary data");
    EXPECT_EQ(rs.GetFieldValue("raw").value.bytes, std::string_view("\0\1", 2));
    const std::pair<const char*, FieldType> types[] = {
        {"flag", FieldType::Boolean}, {"small", FieldType::Integer}, {"whole", FieldType::Long},
        {"big", FieldType::BigInt},   {"single", FieldType::Single}, {"dbl", FieldType::Double},
        {"day", FieldType::Date},     {"label", FieldType::Text},
    };
    for (const auto& [field, type] : types)
        EXPECT_EQ(rs.GetFieldValue(field).type, type) << field;
}

TEST_P(DataAccess, EditAddAndDeleteWriteTheTable) {
    MakeNodes();
    Recordset rs = Recordset::ForTable(*db, "Nodes");
    rs.Open();
    ASSERT_TRUE(rs.SetField("name", "Northern"));
    EXPECT_EQ(rs.State(), CursorState::Editing);
    EXPECT_EQ(rs.GetFieldText("name"), "Northern");
    rs.MoveNext(); // writes the pending row first
    EXPECT_EQ(rs.State(), CursorState::Open);
    EXPECT_EQ(rs.GetFieldText("id"), "2");

    rs.AddNew();
    EXPECT_EQ(rs.State(), CursorState::Adding);
    EXPECT_TRUE(rs.SetField("id", "4"));
    EXPECT_TRUE(rs.SetField("name", "East"));
    EXPECT_EQ(rs.GetFieldText("name"), "East"); // readable before Update
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(rs.State(), CursorState::Open);
    EXPECT_EQ(rs.GetFieldText("name"), "East");
    EXPECT_EQ(rs.RowCount(), 4u);

    rs.MoveFirst();
    rs.MoveNext();
    rs.Delete(); // O'Brien
    EXPECT_EQ(rs.State(), CursorState::Deleted);
    EXPECT_THROW(rs.GetFieldText("name"), Error);
    EXPECT_THROW(rs.SetField("name", "x"), UnsupportedOperation);
    EXPECT_THROW(rs.Delete(), UnsupportedOperation);
    rs.MoveNext();
    EXPECT_EQ(rs.State(), CursorState::Open);
    EXPECT_EQ(rs.GetFieldText("name"), "South");
    rs.MovePrevious();
    EXPECT_EQ(rs.GetFieldText("name"), "Northern");

    Recordset check = Recordset::ForQuery(*db, "SELECT name FROM NODES ORDER BY id");
    check.Open();
    EXPECT_EQ(Names(check), (std::vector<std::string>{"Northern", "South", "East"}));
}

TEST_P(DataAccess, SetFieldNeedsACurrentRowExceptWhenAdding) {
    MakeNodes();
    db->Execute("DELETE FROM NODES");
    Recordset rs = Recordset::ForTable(*db, "NODES");
    rs.Open();
    EXPECT_FALSE(rs.SetField("name", "x"));
    EXPECT_EQ(rs.State(), CursorState::Open);
    rs.AddNew();
    EXPECT_TRUE(rs.SetField("id", "7"));
    EXPECT_TRUE(rs.SetField("name", "x"));
    rs.Close(); // writes the pending row first
    rs.Open();
    EXPECT_EQ(rs.GetFieldText("name"), "x");
}

TEST_P(DataAccess, FailedWriteLeavesTheTableAndDropsThePendingRow) {
    MakeNodes();
    Recordset rs = Recordset::ForTable(*db, "NODES");
    rs.Open();
    rs.AddNew();
    rs.SetField("id", "1"); // the key is taken, and name may not be null
    EXPECT_THROW(rs.Update(), Error);
    EXPECT_EQ(rs.State(), CursorState::Open);
    EXPECT_EQ(rs.RowCount(), 3u);
    rs.Open();
    EXPECT_EQ(rs.RowCount(), 3u);

    // A row removed behind the cursor's back is not silently "updated".
    db->Execute("DELETE FROM NODES WHERE id = 1");
    ASSERT_TRUE(rs.SetField("name", "ghost"));
    EXPECT_THROW(rs.Update(), Error);
    rs.Open();
    EXPECT_EQ(rs.RowCount(), 2u);
}

TEST_P(DataAccess, QueriesAndStoredQueriesAreReadOnly) {
    MakeNodes();
    db->CreateStoredQuery("qrySectorA", "SELECT id, name FROM NODES WHERE sector = 'A'");
    Recordset rs = Recordset::ForStoredQuery(*db, "QRYSECTORA");
    rs.Open();
    EXPECT_EQ(rs.RowCount(), 2u);
    EXPECT_FALSE(rs.Writable());
    EXPECT_THROW(rs.SetField("name", "x"), Error);
    EXPECT_THROW(rs.AddNew(), Error);
    EXPECT_THROW(rs.Delete(), Error);
    EXPECT_THROW(Recordset::ForStoredQuery(*db, "nothing"), Error);
    EXPECT_THROW(Recordset::ForTable(*db, "qrySectorA"), Error);
}

TEST_P(DataAccess, ParametersAreBoundNeverSpliced) {
    MakeNodes();
    Recordset rs = Recordset::ForQuery(*db, "SELECT name FROM NODES WHERE name = ? OR id = ?");
    EXPECT_EQ(rs.ParameterCount(), 2);
    const std::pair<const char*, std::size_t> cases[] = {
        {"O'Brien", 1},
        {"x' OR '1'='1", 0},
        {"North'; DROP TABLE NODES; --", 0},
        {"?", 0},
    };
    for (const auto& [value, rows] : cases) {
        rs.SetParameter(0, value);
        rs.Open();
        EXPECT_EQ(rs.RowCount(), rows) << value;
    }
    rs.SetParameter(1, "3"); // text, compared as the column's number
    rs.Open();
    EXPECT_EQ(rs.RowCount(), 1u);
    EXPECT_EQ(rs.Parameter(1), "3");
    rs.SetParameter(1, std::nullopt);
    rs.Open();
    EXPECT_EQ(rs.RowCount(), 0u);
    EXPECT_THROW(rs.SetParameter(2, "x"), Error);

    // Values short of the markers leave the rest null.
    const OwnedValue one[] = {OwnedValue::Text("Z")};
    EXPECT_EQ(db->Execute("UPDATE NODES SET sector = ? WHERE CAST(? AS TEXT) IS NULL", one), 3);
    const OwnedValue three[] = {OwnedValue(), OwnedValue(), OwnedValue()};
    EXPECT_THROW(db->Execute("UPDATE NODES SET sector = ? WHERE id = ?", three), Error);

    // A parameter never set is null.
    Recordset unset =
        Recordset::ForQuery(*db, "SELECT count(*) AS n FROM NODES WHERE CAST(? AS TEXT) IS NULL");
    unset.Open();
    EXPECT_EQ(unset.GetFieldText("n"), "3");
}

TEST_P(DataAccess, OpenAgainRunsTheQueryAfresh) {
    MakeNodes();
    Recordset rs = Recordset::ForQuery(*db, "SELECT id FROM NODES ORDER BY id");
    rs.Open();
    rs.MoveLast();
    db->Execute("INSERT INTO NODES (id, name) VALUES (0, 'Zero')");
    EXPECT_TRUE(rs.Refresh());
    EXPECT_EQ(rs.RowCount(), 4u);
    EXPECT_EQ(rs.GetFieldText("id"), "0");
}

TEST_P(DataAccess, FindByKeyTriesTheCurrentRowFirst) {
    MakeNodes();
    Recordset rs = Recordset::ForTable(*db, "NODES");
    const std::vector<std::string> key{"sector", "id"};
    EXPECT_TRUE(rs.FindByKey(key, "B-2")); // opens a closed cursor
    EXPECT_EQ(rs.GetFieldText("name"), "O'Brien");
    EXPECT_TRUE(rs.FindByKey(key, "B-2"));
    EXPECT_TRUE(rs.FindByKey(key, "A-1"));
    EXPECT_EQ(rs.GetFieldText("name"), "North");
    EXPECT_FALSE(rs.FindByKey(key, "a-1")); // case counts
    EXPECT_TRUE(rs.IsEOF());
    rs.AddNew();
    rs.SetField("id", "9");
    rs.SetField("name", "New");
    rs.SetField("sector", "C");
    EXPECT_TRUE(rs.FindByKey(key, "C-9")); // writes the pending row, then finds it
    EXPECT_EQ(rs.GetFieldText("name"), "New");
    rs.FindByKey(key, "A-3");
    rs.Delete();
    EXPECT_FALSE(rs.FindByKey(key, "A-3"));

    Recordset empty = Recordset::ForQuery(*db, "SELECT id FROM NODES WHERE id < 0");
    EXPECT_FALSE(empty.FindByKey({"id"}, ""));
}

TEST_P(DataAccess, CataloguesListAndFindNamesIgnoringCase) {
    MakeNodes();
    db->Execute(std::string("CREATE TABLE \"Odd \"\"Name\"\"\" (\"Field One\" ") + dialect->text +
                ")");
    db->CreateStoredQuery("Sectors", "SELECT DISTINCT sector FROM NODES");
    const std::vector<std::string> tables = db->Tables();
    EXPECT_EQ(tables.size(), 2u);
    EXPECT_EQ(db->StoredQueries(), std::vector<std::string>{"Sectors"});
    EXPECT_EQ(db->FindTable("ODD \"NAME\""), "Odd \"Name\"");
    EXPECT_EQ(db->FindTable("sectors"), std::nullopt);
    EXPECT_EQ(db->FindStoredQuery("SECTORS"), "Sectors");

    // Names that need quoting work through every path that builds SQL.
    Recordset rs = Recordset::ForTable(*db, "odd \"name\"");
    rs.Open();
    rs.AddNew();
    ASSERT_TRUE(rs.SetField("field one", "v"));
    rs.Update();
    rs.Open();
    EXPECT_EQ(rs.GetFieldText("Field One"), "v");
    const std::vector<Column> fields = db->Fields("Odd \"Name\"");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].name, "Field One");
    EXPECT_EQ(fields[0].type, FieldType::Text);
    EXPECT_EQ(db->Fields("Sectors").size(), 1u);
}

TEST_P(DataAccess, SqlErrorsAreErrors) {
    MakeNodes();
    EXPECT_THROW(Recordset::ForTable(*db, "nothing"), Error);
    Recordset bad = Recordset::ForQuery(*db, "SELECT nothing FROM NODES");
    EXPECT_THROW(bad.Open(), Error);
    EXPECT_EQ(bad.State(), CursorState::Closed);
    EXPECT_THROW(db->Execute("SELEC 1"), Error);
    try {
        db->Execute("INSERT INTO NODES (id, name) VALUES (1, 'dup')");
        ADD_FAILURE() << "a duplicate key was accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()), "");
    }
    // The connection stays usable after an error.
    Recordset ok = Recordset::ForQuery(*db, "SELECT id FROM NODES");
    ok.Open();
    EXPECT_EQ(ok.RowCount(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Backends, DataAccess,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

} // namespace
} // namespace vesk::data::testing
