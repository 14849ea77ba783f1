// A field's number, read without its text where the field holds one, must be the number its
// text reads as, whatever the back end gave: integers, reals near the text's digit limits,
// nulls, infinities, booleans, and texts that only look like numbers.
#include "data/query_request.h"
#include "data_source_fixture.h"
#include "session/locale_number.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vesk::objectmodel::testing {
namespace {

using FieldNumbers = DataSourceTest;

std::string Repeated(char c, std::size_t n) {
    std::string quoted(n + 2, c);
    quoted.front() = quoted.back() = '\'';
    return quoted;
}

class NumberTable {
  public:
    explicit NumberTable(data::Connection& db, bool pg) : db_(db), pg_(pg) {
        db.Execute(std::string("CREATE TABLE vals (k integer, i integer, big bigint, r ") +
                   (pg ? "double precision" : "DOUBLE") + ", f " + (pg ? "real" : "FLOAT") +
                   ", b boolean, t text)");
    }
    // One row; columns left out are null.
    void Row(const std::string& column, const std::string& value) {
        db_.Execute("INSERT INTO vals (k, " + column + ") VALUES (" + std::to_string(++rows_) +
                    ", " + value + ")");
    }
    void Reals(std::initializer_list<const char*> values) {
        for (const char* v : values) {
            Row("r", v);
            Row("f", v);
        }
    }
    int Rows() const { return rows_; }
    bool Postgres() const { return pg_; }

  private:
    data::Connection& db_;
    bool pg_;
    int rows_ = 0;
};

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

TEST_P(FieldNumbers, ANumberReadDirectlyIsTheNumberItsTextReadsAs) {
    const bool pg = GetParam() == Backend::Postgres;
    NumberTable table(*db, pg);
    for (const char* v : {"0", "-1", "7", "2147483647", "-2147483648"})
        table.Row("i", v);
    for (const char* v : {"9007199254740993", "-9223372036854775808", "9223372036854775807"})
        table.Row("big", v);
    table.Reals({"0", "-0.0", "1", "-2.5", "0.1", "1.0 / 3", "1e-7", "123456789012345.67",
                 "999999999999999", "1e15", "1e16", "9007199254740993.0", "16777217", "3.4e38",
                 "0.000123456789", "1234567.5", "-9999999"});
    for (const char* v : {"1e300", "-1e-300", "1e-320"})
        table.Row("r", v);
    table.Row("r", pg ? "'Infinity'" : "9e999");
    table.Row("r", pg ? "'-Infinity'" : "-9e999");
    if (pg) table.Row("r", "'NaN'");
    for (const char* v : {"true", "false"})
        table.Row("b", v);
    if (!pg) {
        // Texts in numeric columns stay texts there.
        table.Row("r", "'abc'");
        table.Row("r", "'12,5'");
        table.Row("i", "' 42x'");
    }
    for (const std::string& v :
         {std::string("'12.5'"), std::string("'3,5'"), std::string("' 7e2x'"), std::string("'abc'"),
          std::string("'\xc3\xa9lan 5'"), std::string("'-.5'"), Repeated('9', 400),
          Repeated('1', 4000), std::string("''")})
        table.Row("t", v);
    table.Row("t", "NULL"); // every field null

    AddSource(u"Net", kDaoDatabase);
    QueryRequest request(u"Net::SELECT k, i, big, r, f, b, t FROM vals ORDER BY k", nullptr);
    ASSERT_TRUE(request.Open());
    int rows = 0;
    for (; !request.IsEOF(); request.MoveNext(), ++rows) {
        for (const char16_t* field : {u"i", u"big", u"r", u"f", u"b", u"t", u"k"}) {
            const std::optional<double> number = request.GetFieldNumber(field);
            const std::u16string text = request.GetFieldText(field);
            const std::string where = text::ToUtf8(field) + " of row " + std::to_string(rows) +
                                      ": " + text::ToUtf8(text.substr(0, 40));
            if (text.empty()) {
                EXPECT_FALSE(number) << where;
                continue;
            }
            ASSERT_TRUE(number) << where;
            EXPECT_EQ(Bits(*number), Bits(ParseLocaleDouble(text))) << where;
        }
    }
    EXPECT_EQ(rows, table.Rows());
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_P(FieldNumbers, ContextValuesMissingFieldsAndFailuresAnswerAsTheirTexts) {
    AddSource(u"Net", kDaoDatabase);
    QueryRequest request(u"Net::SELECT id, level, name FROM nodes ORDER BY id", nullptr);
    ASSERT_TRUE(request.Open());
    const std::pair<const char16_t*, std::optional<double>> cases[] = {
        {u"level", 1.0},     {u"LEVEL", 1.0}, {u"1", 1.0}, // by name, any case, or number
        {u"name", 0.0},                                    // "N1" starts with no number
        {u"12.5", 12.5},                                   // a missing field reads as its name
        {u"", std::nullopt},
    };
    for (const auto& [field, expected] : cases)
        EXPECT_EQ(request.GetFieldNumber(field), expected) << text::ToUtf8(field);

    ContextStore::GetInstance().SetValue(u"level", u"4,5");
    EXPECT_EQ(request.GetFieldNumber(u"level"), 4.5);
    ContextStore::GetInstance().SetValue(u"level", u"");

    // Fields read in another order each row still find their columns.
    for (request.MoveFirst(); !request.IsEOF(); request.MoveNext()) {
        const double id = request.GetFieldNumber(u"id").value_or(-1);
        EXPECT_EQ(request.GetFieldNumber(id == 2 ? u"id" : u"level"), id);
        EXPECT_EQ(request.GetFieldNumber(u"level"), id);
    }
    EXPECT_TRUE(traces.Lines().empty());
    // Past the last row, and closed: no number, and the failure traced once each, as the
    // text would be.
    EXPECT_EQ(request.GetFieldNumber(u"level"), std::nullopt);
    request.Close();
    EXPECT_EQ(request.GetFieldNumber(u"level"), std::nullopt);
    ASSERT_EQ(traces.Lines().size(), 2u);
    for (const TraceLine& line : traces.Lines())
        EXPECT_TRUE(line.text.starts_with(u"Fail to get field value  : "))
            << text::ToUtf8(line.text);
}

// A load reads each field of every row through the reader that names it: its text and number
// must be those the field's name gives, row by row, whatever the field holds, while context
// values of its name come and go, and past the rows.
TEST_P(FieldNumbers, AKnownFieldReadsAsItsNameDoes) {
    const bool pg = GetParam() == Backend::Postgres;
    NumberTable table(*db, pg);
    for (const char* v : {"0", "-7", "2147483647"})
        table.Row("i", v);
    table.Row("big", "9007199254740993");
    table.Reals({"0.1", "1.0 / 3", "-2.5", "1e15", "1e16"});
    table.Row("b", "true");
    const std::string longText = Repeated('x', 70);
    for (const std::string& v :
         {std::string("'12.5'"), std::string("'3,5'"), std::string("'abc'"),
          std::string("'\xc3\xa9lan 5'"), std::string("'\xe2\x82\xac'"), longText,
          std::string("'x\xc3\xa9'") /* non-ASCII past the first letter */, std::string("''"),
          Repeated('y', 15), Repeated('z', 16)})
        table.Row("t", v);
    table.Row("t", "NULL");

    AddSource(u"Net", kDaoDatabase);
    QueryRequest request(u"Net::SELECT k, i, big, r, f, b, t FROM vals ORDER BY k", nullptr);
    ASSERT_TRUE(request.Open());
    // One reader per field, as a load has one attribute per field; the names stay put.
    const std::vector<std::u16string> fields = {u"t", u"i", u"big", u"r", u"f", u"b", u"k"};
    int rows = 0;
    int inBuffer = 0;
    std::u16string known;
    char16_t buffer[16];
    for (; !request.IsEOF(); request.MoveNext(), ++rows) {
        // From the third row on, a context value stands for "i"; from the sixth, no longer.
        if (rows == 2) ContextStore::GetInstance().SetValue(u"I", u"ctx 9");
        if (rows == 5) ContextStore::GetInstance().SetValue(u"i", u"");
        for (const std::u16string& field : fields) {
            const std::string where = text::ToUtf8(field) + " of row " + std::to_string(rows);
            request.ReadKnownFieldText(&field, field, known);
            EXPECT_EQ(known, request.GetFieldText(std::u16string(field))) << where;
            // Texts for the engine: a short ASCII text in the buffer, null-terminated.
            if (const auto in = request.KnownFieldTextIn(&field, field, buffer)) {
                EXPECT_EQ(*in, known) << where;
                EXPECT_EQ(in->data(), buffer);
                EXPECT_EQ(buffer[in->size()], u'\0') << where;
                ++inBuffer;
            } else {
                EXPECT_TRUE(
                    known.size() >= 16 || known.empty() || field != u"t" ||
                    std::any_of(known.begin(), known.end(), [](char16_t c) { return c >= 0x80; }))
                    << where;
            }
            const std::optional<double> number = request.KnownFieldNumber(&field, field);
            const std::optional<double> general = request.GetFieldNumber(std::u16string(field));
            ASSERT_EQ(number.has_value(), general.has_value()) << where;
            if (number) {
                EXPECT_EQ(Bits(*number), Bits(*general)) << where;
            }
        }
        request.ReadKnownFieldText(&fields[1], fields[1], known);
        EXPECT_EQ(known, rows >= 2 && rows < 5 ? u"ctx 9" : request.GetFieldText(u"i")) << rows;
    }
    EXPECT_EQ(rows, table.Rows());
    // '12.5', '3,5', 'abc', '' and the fifteen y: the short ASCII texts.
    EXPECT_EQ(inBuffer, 5);
    EXPECT_TRUE(traces.Lines().empty());
    // Past the last row the failure is traced as for a field read by name.
    request.ReadKnownFieldText(&fields[0], fields[0], known);
    EXPECT_EQ(known, u"");
    EXPECT_EQ(request.KnownFieldNumber(&fields[1], fields[1]), std::nullopt);
    EXPECT_EQ(traces.Lines().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, FieldNumbers,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

} // namespace
} // namespace vesk::objectmodel::testing
