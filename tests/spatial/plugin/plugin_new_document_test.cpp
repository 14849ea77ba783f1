// The new-document dialog's model over stored schemas: the type box, a quote in a type, the
// rows by identifier, sorting and the Create rule.
#include "plugin_fixture.h"
#include "spatial/plugin/new_document_model.h"

namespace vesk::plugin {
namespace {

class PluginNewDocument : public testing::PluginDatabase {
  protected:
    void SetUp() override {
        PluginDatabase::SetUp();
        for (auto [type, name, version] :
             {std::tuple{"Water", "b-main", "v2"}, std::tuple{"Water", "a-side", "v9"},
              std::tuple{"Water", "b-main", "v1"}, std::tuple{"O'Neil's", "quoted", ""},
              std::tuple{"Gas", "gas-1", ""}}) {
            // Rows written directly: two schemas of one name and type can exist in old tables.
            db->Execute("INSERT INTO KVR_SCHEMA (SCHEMA_TYPE_NAME, SCHEMA_NAME, VERSION_NAME) "
                        "VALUES (?, ?, ?)",
                        std::vector<data::OwnedValue>{data::OwnedValue::Text(type),
                                                      data::OwnedValue::Text(name),
                                                      data::OwnedValue::Text(version)});
        }
    }
    NewDocumentModel Model() {
        return NewDocumentModel(db.get(),
                                {{"Water", "Fixed.Water", "Water mains", true, false},
                                 {"O'Neil's", "Fixed.Quote", "", true, false},
                                 {"TEST", "Fixed.Test", "", true, false}},
                                [this](const std::string& m) { messages.push_back(m); });
    }
    static std::vector<std::string> Names(const NewDocumentModel& m) {
        std::vector<std::string> out;
        for (const auto& r : m.Rows())
            out.push_back(r.name + "/" + r.version);
        return out;
    }
};

TEST_P(PluginNewDocument, TypeBoxListsTheSchemasOfTheChosenType) {
    NewDocumentModel m = Model();
    EXPECT_EQ(m.TypeEntries(), (std::vector<std::string>{"Water mains", "O'Neil's", "TEST"}));
    EXPECT_TRUE(m.Rows().empty());
    m.ChooseType(0);
    // Every stored schema is a row of its own, even two of one name.
    EXPECT_EQ(Names(m), (std::vector<std::string>{"a-side/v9", "b-main/v2", "b-main/v1"}));
    m.ChooseType(1);
    EXPECT_EQ(Names(m), std::vector<std::string>{"quoted/"});
    EXPECT_EQ(m.DocType(), "O'Neil's");
    m.ChooseType(2);
    EXPECT_TRUE(m.Rows().empty()) << "a test type lists only its own schemas";
    m.TypeText("Nothing like it");
    EXPECT_EQ(m.CurrentType(), nullptr);
    EXPECT_TRUE(m.Rows().empty());
    EXPECT_EQ(m.DocType(), "");
    EXPECT_EQ(m.ClassId(), "");
    EXPECT_TRUE(messages.empty());
}

TEST_P(PluginNewDocument, SortingByAColumnAndBack) {
    NewDocumentModel m = Model();
    m.ChooseType(0);
    m.SortBy(1);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"b-main/v1", "b-main/v2", "a-side/v9"}));
    m.SortBy(1);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"a-side/v9", "b-main/v2", "b-main/v1"}));
    m.SortBy(0);
    EXPECT_EQ(Names(m).front(), "a-side/v9");
}

TEST_P(PluginNewDocument, TakingARowAndTheCreateRule) {
    NewDocumentModel m = Model();
    m.SetName("typed");
    EXPECT_FALSE(m.CreateEnabled()) << "no type yet";
    m.ChooseType(0);
    EXPECT_EQ(m.Name(), "") << "a type change empties the name";
    EXPECT_FALSE(m.CreateEnabled());
    m.SortBy(1);
    m.TakeRow(1); // b-main/v2
    EXPECT_TRUE(m.CreateEnabled());
    ASSERT_TRUE(m.Taken());
    EXPECT_EQ(m.Taken()->name, "b-main");
    EXPECT_EQ(m.Taken()->version, "v2");
    const int taken_id = m.Taken()->schema_id;
    m.SetName("b-main2");
    EXPECT_EQ(m.Taken()->schema_id, taken_id) << "the taken row stays while a name is typed";
    // Another type forgets the row taken before.
    m.ChooseType(1);
    m.SetName("b-main");
    EXPECT_FALSE(m.Taken());
    m.TypeText("free text");
    m.SetName("x");
    EXPECT_TRUE(m.CreateEnabled()) << "both boxes hold text";
    EXPECT_EQ(m.DocType(), "");
}

TEST_P(PluginNewDocument, OpeningOffersEveryTypeOnce) {
    db->Execute("INSERT INTO KVR_SCHEMA_TYPE VALUES ('Water', 'P', 'Water mains', 'T', 'T'), "
                "('Gas', 'P', 'water MAINS', 'T', NULL), ('O''Neil''s', 'P', NULL, NULL, 'T')");
    SchemaTypes types;
    types.Load(*db, {"Water", "Gas", "O'Neil's"});
    NewDocumentModel m(db.get(), TypesForOpening(types), [](const std::string&) {});
    EXPECT_EQ(m.TypeEntries(), (std::vector<std::string>{"Water mains", "O'Neil's"}));
    m.ChooseType(1);
    ASSERT_EQ(Names(m), std::vector<std::string>{"quoted/"});
    m.TakeRow(0);
    EXPECT_TRUE(m.CreateEnabled());
    EXPECT_EQ(m.DocType(), "O'Neil's");
}

INSTANTIATE_TEST_SUITE_P(Backends, PluginNewDocument,
                         ::testing::Values(data::Backend::Sqlite, data::Backend::Postgres),
                         data::testing::BackendName);

} // namespace
} // namespace vesk::plugin
