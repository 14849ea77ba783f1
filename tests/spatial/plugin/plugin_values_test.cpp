// Recordset layout, locale-free numbers and SQL literals, and the provider registry.
#include "platform/com/dispatch.h"
#include "spatial/plugin/builtin_providers.h"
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

// Providers fill these recordsets, so the position of a field counts as well as its name and type.
TEST(PluginRecordsets, BothLayoutsHaveTwentyNullableFieldsInOrder) {
    MemoryRecordset nodes, links;
    CreateNodesRecordset(nodes);
    CreateLinksRecordset(links);
    ASSERT_EQ(nodes.FieldCount(), 20u);
    ASSERT_EQ(links.FieldCount(), 20u);
    for (std::size_t k = 0; k < 20; ++k) {
        // Nodes and links have the same field name at 17 of the 20 positions. They part at 5 and
        // 6, where a link names its two ends, and at 19, where a node has POSITION_ON_LINK and a
        // link has LIST_POINTS. Comparing against shared also fails if those three ever become
        // equal.
        bool shared = k != 5 && k != 6 && k != 19;
        EXPECT_EQ(nodes.Field(k).name == links.Field(k).name, shared) << k;
    }
    // The size is a limit for text fields; the numeric fields listed here have 0.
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
    // The field is added before the layout, which must append its twenty fields and not start
    // afresh: 1 + 20 = 21.
    links.AppendField("EXTRA", FieldType::Text, 5);
    CreateLinksRecordset(links);
    EXPECT_EQ(links.FieldCount(), 21u) << "a field already there is kept";
    // A value can be set only in a current row, so AddNew has to come first.
    EXPECT_FALSE(links.SetText("NAME", "x")) << "no current row";
    links.AddNew();
    EXPECT_TRUE(links.SetText("name", std::string(100, 'n'))) << "names ignore case";
    // 100 characters fit and 101 do not. A refused value is not cut to size, and the earlier one
    // stays, as the check of NAME near the end confirms.
    EXPECT_FALSE(links.SetText("NAME", std::string(101, 'n')));
    EXPECT_TRUE(links.SetText("LIST_POINTS", std::string(4000, '1')));
    EXPECT_FALSE(links.SetText("LIST_POINTS", std::string(4001, '1')));
    // Text is not converted for a numeric field, not even when it reads as a number.
    EXPECT_FALSE(links.SetText("OBJECT_OID", "12"));
    // 2 to the power of 40 is 1099511627776, more than a Long field holds, so it is refused and
    // not wrapped round.
    EXPECT_FALSE(links.SetInt("OBJECT_OID", std::int64_t{1} << 40));
    // A whole number is accepted by a Double field but kept as Real, so a reader finds one kind of
    // value whichever setter was used.
    EXPECT_TRUE(links.SetInt("NUMBER1", 3));
    EXPECT_EQ(links.Get("NUMBER1")->kind, data::ValueKind::Real);
    // NaN is refused although the field is a Double.
    EXPECT_FALSE(links.SetReal("NUMBER2", std::nan("")));
    EXPECT_FALSE(links.SetText("NO_SUCH", "x"));
    EXPECT_EQ(links.Get("NAME")->bytes, std::string(100, 'n'));
    // Rows that already exist would lack the new field, so the layout is fixed once the first row
    // is added.
    EXPECT_FALSE(links.AppendField("LATE", FieldType::Text, 1)) << "rows were added";
}

TEST(PluginSqlText, NumbersAndLiterals) {
    EXPECT_EQ(NumberToInvariantText(1234.5), "1234.5");
    EXPECT_EQ(NumberToInvariantText(-0.25), "-0.25");
    EXPECT_EQ(InvariantTextToNumber(" -0.25 "), -0.25);
    // 0.1 + 0.2 is 0.30000000000000004 as a double, not 0.3. The comparison is exact, so the text
    // must carry enough digits to give back the very same value.
    EXPECT_EQ(InvariantTextToNumber(NumberToInvariantText(0.1 + 0.2)), 0.1 + 0.2);
    // The throwing and the quiet reading agree: a number or nothing ("NULL" marks no angle).
    for (const char* bad : {"", "abc", "1,5", "1.5x", "inf", "nan", "NULL", " "}) {
        // Nothing may be left over after the number, which rules out "1,5" and "1.5x". "inf" and
        // "nan" need care because the usual library parsers accept them.
        EXPECT_THROW(InvariantTextToNumber(bad), data::Error) << bad;
        EXPECT_EQ(TryInvariantTextToNumber(bad), std::nullopt) << bad;
    }
    // Leading blanks, a plus sign and an exponent are all allowed.
    EXPECT_EQ(TryInvariantTextToNumber(" +1e3"), 1000.0);

    using namespace std::chrono;
    // The quote flag changes only text and dates; numbers, booleans and NULL read the same either
    // way. With it, an inner quote is doubled, so O'Hara becomes 'O''Hara'. Empty text gives NULL,
    // not ''. The year 987 is padded to 0987, while 30 February and the five-digit year 12345 have
    // no valid form and give NULL.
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
    // The own text is fetched before a library is set and serves as the reference for every
    // fallback below.
    const std::u16string own = PlugInString(101);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(GetResourceString(101), own) << "no library";
    EXPECT_EQ(GetResourceString(99999), u"");

    // This records which numbers reach the library, to show that it is asked once per lookup.
    std::vector<std::int32_t> asked;
    // The library is shared by the whole process and the lambda refers to the local list, so the
    // previous one has to be put back before this test ends.
    ResourceLibrary previous =
        SetResourceLibrary([&](std::int32_t n) -> std::optional<std::u16string> {
            asked.push_back(n);
            if (n == 101) return u"Nouveau document";
            if (n == 102) return std::nullopt; // the call failed
            // The library answers "# 103" for a number it does not hold. That must be recognised
            // as missing and not shown to the user.
            const std::string missing = "# " + std::to_string(n);
            // Copying character by character is enough here because the text is plain ASCII.
            return std::u16string(missing.begin(), missing.end());
        });
    EXPECT_EQ(GetResourceString(101), u"Nouveau document");
    EXPECT_EQ(GetResourceString(102), PlugInString(102));
    EXPECT_EQ(GetResourceString(103), PlugInString(103)) << "\"# 103\" means not held";
    // Neither the library nor the own table holds this number, so the result is empty.
    EXPECT_EQ(GetResourceString(99999), u"");
    // Even numbers the own table holds go to the library first. The lookups made before it was set
    // are not in the list.
    EXPECT_EQ(asked, (std::vector<std::int32_t>{101, 102, 103, 99999}));
    SetResourceLibrary(std::move(previous));
    EXPECT_EQ(GetResourceString(101), own);
}

// The least a provider can be: it only has to be created and recognised, so both calls do nothing.
class NullProvider final : public ProviderObject<NullProvider> {
  public:
    void GetNewData(NewDataRequest&, MemoryRecordset&, MemoryRecordset&) override {}
    void GetRefreshData(const std::string&, MemoryRecordset&, MemoryRecordset&,
                        std::string&) override {}
};

// A registered class that is no provider.
class NotAProvider final : public com::Object<NotAProvider, com::IUnknown> {};

// Providers come from the component registry by identifier, ignoring case; a name no class
// has, or a class that is no provider, gives none, and nothing else is ever tried.
TEST(PluginProviders, MadeThroughTheComponentRegistryByIdentifier) {
    ASSERT_EQ(com::RegisterClass(ProviderClass(
                  u"Network.Provider", []() -> com::IUnknown* { return new NullProvider; })),
              com::S_OK);
    // The entry is kept because its class identifier is needed to unregister it below.
    com::ClassEntry other =
        ProviderClass(u"Test.NotAProvider", []() -> com::IUnknown* { return new NotAProvider; });
    ASSERT_EQ(com::RegisterClass(other), com::S_OK);
    // The name with ".1" behind it leads to the same class as the plain one.
    for (const char* name : {"Network.Provider", "network.provider", "NETWORK.PROVIDER.1"})
        EXPECT_TRUE(CreateProvider(name)) << name;
    // A name must match in full: a part of it or a trailing blank finds nothing, and a path is not
    // loaded as a library.
    for (const char* name :
         {"", "Network", "/tmp/lib.so", "Network.Provider ", "Test.NotAProvider", "No.Such"})
        EXPECT_FALSE(CreateProvider(name)) << name;
    // Registrations outlast the test, so both are taken back. The first entry was not kept, but
    // its class identifier can be derived from the name.
    com::UnregisterClass(com::Guid::FromName("Network.Provider"));
    com::UnregisterClass(other.clsid);
    EXPECT_FALSE(CreateProvider("Network.Provider"));
}

// The contract's own class: creatable by identifier and class identifier, it keeps no map
// application and leaves its arguments as they came, called directly or by name.
TEST(PluginProviders, TheContractsClassDoesNothing) {
    ASSERT_EQ(RegisterBuiltInProviders(), com::S_OK);
    com::Ptr<GraphDataProvider> empty;
    // The instance is asked for by the provider interface directly, while the next check goes
    // through the name.
    ASSERT_EQ(com::CreateInstance(kGetGraphDataClsid, GraphDataProvider::kIid,
                                  reinterpret_cast<void**>(empty.Put())),
              com::S_OK);
    ASSERT_TRUE(CreateProvider("PallimorSchemaPlugIn.IGetGraphData"));
    // A map application that is never read: the class keeps none.
    gis::Application* host = reinterpret_cast<gis::Application*>(&empty);
    empty->SetHostApplication(host);
    EXPECT_EQ(empty->HostApplication(), nullptr);
    MemoryRecordset nodes, links;
    CreateNodesRecordset(nodes);
    CreateLinksRecordset(links);
    // The request and the version are filled beforehand, so that any write by the class would show
    // in the comparisons below.
    NewDataRequest request{"sel", "v1", false, true};
    empty->GetNewData(request, nodes, links);
    std::string version = "v1";
    empty->GetRefreshData("sel", nodes, links, version);
    EXPECT_EQ(request.selection_set, "sel");
    EXPECT_EQ(request.version_name, "v1");
    EXPECT_FALSE(request.cancel);
    EXPECT_EQ(version, "v1");
    EXPECT_EQ(nodes.RowCount(), 0u);
    EXPECT_EQ(links.RowCount(), 0u);

    // A script reaches the class through IDispatch, so the same calls are repeated by name.
    auto byName = empty.As<com::IDispatch>();
    ASSERT_TRUE(byName);
    com::Variant got = com::Variant(u"x");
    ASSERT_EQ(com::CallByName(byName.Get(), u"QuibApp", {}, &got), com::S_OK);
    EXPECT_EQ(got.Object(), nullptr);
    // Five arguments for GetNewData; GetRefreshData takes only the first four. The recordsets are
    // passed as empty variants, which must not make the call fail.
    const com::Variant args[] = {com::Variant(u"sel"), com::Variant(), com::Variant(),
                                 com::Variant(u"v1"), com::Variant::Boolean(false)};
    EXPECT_EQ(com::CallByName(byName.Get(), u"GetNewData", args, nullptr), com::S_OK);
    EXPECT_EQ(com::CallByName(byName.Get(), u"GetRefreshData", std::span(args, 4), nullptr),
              com::S_OK);
}

} // namespace
} // namespace vesk::plugin
