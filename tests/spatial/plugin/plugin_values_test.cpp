// Recordset layout, locale-free numbers and SQL literals, and the provider registry.
#include "spatial/plugin/plugin_strings.h"
#include "spatial/plugin/provider.h"
#include "spatial/plugin/recordsets.h"
#include "spatial/plugin/sql_text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vesk::plugin {
namespace {

using data::FieldType;
using data::MemoryRecordset;
using data::OwnedValue;

TEST(PluginRecordsets, BothLayoutsHaveTwentyNullableFieldsInOrder) {
    MemoryRecordset nodes, links;
    CreateNodesRecordset(nodes);
    CreateLinksRecordset(links);
    ASSERT_EQ(nodes.FieldCount(), 20u);
    ASSERT_EQ(links.FieldCount(), 20u);
    for (std::size_t k = 0; k < 20; ++k) {
        bool shared = k != 5 && k != 6 && k != 19;
        EXPECT_EQ(nodes.Field(k).name == links.Field(k).name, shared) << k;
    }
    struct Case {
        const MemoryRecordset* set;
        std::size_t index;
        const char* name;
        FieldType type;
        std::size_t size;
    } cases[] = {
        {&nodes, 0, "EXTERNAL_ID", FieldType::Text, 100},
        {&nodes, 3, "OBJECT_OID", FieldType::Long, 0},
        {&nodes, 5, "X_GEO", FieldType::Double, 0},
        {&nodes, 19, "POSITION_ON_LINK", FieldType::Double, 0},
        {&links, 5, "FROM_EID", FieldType::Text, 100},
        {&links, 6, "TO_EID", FieldType::Text, 100},
        {&links, 18, "FATHER_LINK_EID", FieldType::Text, 100},
        {&links, 19, "LIST_POINTS", FieldType::Text, 4000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.set->Field(c.index).name, c.name);
        EXPECT_EQ(c.set->Field(c.index).type, c.type) << c.name;
        EXPECT_EQ(c.set->Field(c.index).size, c.size) << c.name;
    }
    // Every field may stay null.
    nodes.AddNew();
    for (std::size_t k = 0; k < 20; ++k)
        EXPECT_EQ(nodes.Get(k)->kind, data::ValueKind::Null);
}

TEST(PluginRecordsets, ValuesMustFitTheirFields) {
    MemoryRecordset links;
    links.AppendField("EXTRA", FieldType::Text, 5);
    CreateLinksRecordset(links);
    EXPECT_EQ(links.FieldCount(), 21u) << "a field already there is kept";
    EXPECT_FALSE(links.SetText("NAME", "x")) << "no current row";
    links.AddNew();
    EXPECT_TRUE(links.SetText("name", std::string(100, 'n'))) << "names ignore case";
    EXPECT_FALSE(links.SetText("NAME", std::string(101, 'n')));
    EXPECT_TRUE(links.SetText("LIST_POINTS", std::string(4000, '1')));
    EXPECT_FALSE(links.SetText("LIST_POINTS", std::string(4001, '1')));
    EXPECT_FALSE(links.SetText("OBJECT_OID", "12"));
    EXPECT_FALSE(links.SetInt("OBJECT_OID", std::int64_t{1} << 40));
    EXPECT_TRUE(links.SetInt("NUMBER1", 3));
    EXPECT_EQ(links.Get("NUMBER1")->kind, data::ValueKind::Real);
    EXPECT_FALSE(links.SetReal("NUMBER2", std::nan("")));
    EXPECT_FALSE(links.SetText("NO_SUCH", "x"));
    EXPECT_EQ(links.Get("NAME")->bytes, std::string(100, 'n'));
    EXPECT_FALSE(links.AppendField("LATE", FieldType::Text, 1)) << "rows were added";
}

TEST(PluginSqlText, NumbersAndLiterals) {
    EXPECT_EQ(NumberToInvariantText(1234.5), "1234.5");
    EXPECT_EQ(NumberToInvariantText(-0.25), "-0.25");
    EXPECT_EQ(InvariantTextToNumber(" -0.25 "), -0.25);
    EXPECT_EQ(InvariantTextToNumber(NumberToInvariantText(0.1 + 0.2)), 0.1 + 0.2);
    // The throwing and the quiet reading agree: a number or nothing ("NULL" marks no angle).
    for (const char* bad : {"", "abc", "1,5", "1.5x", "inf", "nan", "NULL", " "}) {
        EXPECT_THROW(InvariantTextToNumber(bad), data::Error) << bad;
        EXPECT_EQ(TryInvariantTextToNumber(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(TryInvariantTextToNumber(" +1e3"), 1000.0);

    using namespace std::chrono;
    struct Case {
        SqlValue value;
        bool quote;
        const char* text;
    } cases[] = {
        {OwnedValue(), true, "NULL"},
        {OwnedValue::Text(""), true, "NULL"},
        {OwnedValue::Text(""), false, "NULL"},
        {OwnedValue::Text("O'Hara"), true, "'O''Hara'"},
        {OwnedValue::Text("O'Hara"), false, "O'Hara"},
        {OwnedValue::Text("'); DROP TABLE x; --"), true, "'''); DROP TABLE x; --'"},
        {OwnedValue(data::Value::Real(1234.5)), true, "1234.5"},
        {OwnedValue(data::Value::Int(-7)), true, "-7"},
        {true, true, "TRUE"},
        {true, false, "TRUE"},
        {false, true, "FALSE"},
        {false, false, "FALSE"},
        // Dates in the one order no locale reads another way.
        {year_month_day(year(2004), December, day(31)), true, "'2004-12-31'"},
        {year_month_day(year(2004), December, day(31)), false, "2004-12-31"},
        {year_month_day(year(987), January, day(5)), false, "0987-01-05"},
        {year_month_day(year(2005), February, day(30)), true, "NULL"},
        {year_month_day(year(12345), January, day(1)), true, "NULL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSqlValue(c.value, c.quote), c.text) << c.text;
}

TEST(PluginStrings, ResourceStringsComeFromTheLibraryOrTheOwnTable) {
    const std::u16string own = PlugInString(101);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(GetResourceString(101), own) << "no library";
    EXPECT_EQ(GetResourceString(99999), u"");

    std::vector<std::int32_t> asked;
    ResourceLibrary previous =
        SetResourceLibrary([&](std::int32_t n) -> std::optional<std::u16string> {
            asked.push_back(n);
            if (n == 101) return u"Nouveau document";
            if (n == 102) return std::nullopt; // the call failed
            const std::string missing = "# " + std::to_string(n);
            return std::u16string(missing.begin(), missing.end());
        });
    EXPECT_EQ(GetResourceString(101), u"Nouveau document");
    EXPECT_EQ(GetResourceString(102), PlugInString(102));
    EXPECT_EQ(GetResourceString(103), PlugInString(103)) << "\"# 103\" means not held";
    EXPECT_EQ(GetResourceString(99999), u"");
    EXPECT_EQ(asked, (std::vector<std::int32_t>{101, 102, 103, 99999}));
    SetResourceLibrary(std::move(previous));
    EXPECT_EQ(GetResourceString(101), own);
}

class NullProvider final : public GraphDataProvider {
  public:
    void GetNewData(NewDataRequest&, MemoryRecordset&, MemoryRecordset&) override {}
    void GetRefreshData(const std::string&, MemoryRecordset&, MemoryRecordset&,
                        std::string&) override {}
};

TEST(PluginProviders, RegistryFindsByNameIgnoringCase) {
    ProviderRegistry registry;
    auto make = [] { return std::make_unique<NullProvider>(); };
    EXPECT_TRUE(registry.Register("Network.Provider", make));
    EXPECT_FALSE(registry.Register("NETWORK.PROVIDER", make));
    EXPECT_FALSE(registry.Register("", make));
    EXPECT_NE(registry.Create("network.provider"), nullptr);
    // A name that no compiled-in provider has never resolves to anything else.
    for (const char* name : {"", "Network", "/tmp/lib.so", "Network.Provider "})
        EXPECT_EQ(registry.Create(name), nullptr) << name;
    EXPECT_EQ(registry.Names(), std::vector<std::string>{"Network.Provider"});
}

} // namespace
} // namespace vesk::plugin
