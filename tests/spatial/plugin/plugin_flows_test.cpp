// Schema types from the catalogue, and the new, refresh and delete flows driven by a scripted
// host and the fixed-data provider, registered as a host registers its own.
#include "plugin_fixture.h"
#include "spatial/plugin/document_flows.h"
#include "spatial/plugin/fixed_provider.h"

#include <deque>

namespace vesk::plugin {
namespace {

// Drives the new, refresh and delete flows from the user's choice down to the tables. The scripted
// host answers from queues that a test fills beforehand and records what it was offered, asked and
// told, so the checks can compare that record with the stored rows. SetUp stores and loads the
// schema types and registers the providers they name; the context then ties connection, types and
// host together. Types refer to providers by text, so registration has to come before a flow that
// creates one.
class ScriptedHost final : public DocumentHost {
  public:
    std::deque<std::optional<NewDocumentChoice>> choices;
    std::deque<Answer> answers;
    std::vector<std::string> shown, asked, offered;
    std::vector<std::pair<std::string, int>> displayed;

    std::optional<NewDocumentChoice>
    ChooseNewDocument(const std::vector<SchemaType>& types) override {
        // Holds the last offer alone, while asked, shown and displayed grow until the host is
        // reset.
        offered.clear();
        for (const SchemaType& t : types)
            offered.push_back(t.name);
        // An empty queue acts as a user who closes the dialog, so a flow that comes back to the
        // dialog ends instead of looping.
        if (choices.empty()) return std::nullopt;
        auto next = choices.front();
        choices.pop_front();
        return next;
    }
    Answer Ask(const std::string& question) override {
        asked.push_back(question);
        // An unscripted question is answered with Cancel, so a test that forgot an answer does not
        // replace data by accident.
        Answer a = answers.empty() ? Answer::Cancel : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
    }
    void Show(const std::string& message) override { shown.push_back(message); }
    void Display(const std::string& type, int id) override { displayed.emplace_back(type, id); }
};

class CancellingProvider final : public ProviderObject<CancellingProvider> {
  public:
    void GetNewData(NewDataRequest& request, data::MemoryRecordset& nodes,
                    data::MemoryRecordset&) override {
        // A row is added before cancelling, so a flow that overlooked the flag would have
        // something to store and the test would notice.
        nodes.AddNew();
        nodes.SetText("EXTERNAL_ID", "X");
        request.cancel = true;
    }
    void GetRefreshData(const std::string&, data::MemoryRecordset&, data::MemoryRecordset&,
                        std::string&) override {}
};

class PluginFlows : public testing::PluginDatabase {
  protected:
    void SetUp() override {
        PluginDatabase::SetUp();
        // The last two columns are the flags for selection and for tracing. Gas has a lower-case
        // 't' in the first, which must not count as set; Power names a provider that is never
        // registered; Unmodelled is left out of the list loaded below.
        db->Execute("INSERT INTO KVR_SCHEMA_TYPE VALUES ('Water', 'Fixed.Water', 'Water mains', "
                    "'T', NULL), ('Gas', 'Fixed.Gas', NULL, 't', 'T'), ('Power', 'No.Such', "
                    "NULL, 'T', 'T'), ('Unmodelled', 'Fixed.Water', NULL, 'T', 'T'), ('Stop', "
                    "'Cancels', NULL, 'T', NULL)");
        // The list names the types the model knows. "WATER" must find the row 'Water' whatever the
        // case, and "Other" has no row and adds nothing.
        types.Load(*db, {"WATER", "Gas", "Power", "Stop", "Other"});
        // The providers a host registers, which the schema types name.
        ASSERT_EQ(com::RegisterClass(ProviderClass(u"Fixed.Water",
                                                   []() -> com::IUnknown* {
                                                       return new FixedDataProvider(
                                                           {{"N1", 1, 2, "Pump"}, {"N2", 3, 4, ""}},
                                                           {{"L1", "N1", "N2", ""}}, "v7");
                                                   })),
                  com::S_OK);
        ASSERT_EQ(com::RegisterClass(ProviderClass(
                      u"Cancels", []() -> com::IUnknown* { return new CancellingProvider; })),
                  com::S_OK);
        context = {db.get(), &types, nullptr, &host};
    }
    void TearDown() override {
        // Class registrations are not tied to the fixture object, so they are taken back here;
        // SetUp expects S_OK again for the next test.
        for (const char* name : {"Fixed.Water", "Cancels"})
            com::UnregisterClass(com::Guid::FromName(name));
        PluginDatabase::TearDown();
    }

    SchemaTypes types;
    ScriptedHost host;
    FlowContext context;
};

TEST_P(PluginFlows, TypesAreOfferedByTheirExactFlagsAndTheModel) {
    auto names = [](const std::vector<SchemaType>& list) {
        std::vector<std::string> out;
        for (const SchemaType& t : list)
            out.push_back(t.name);
        return out;
    };
    // Water and Stop have 'T' then NULL, Power has 'T' twice, and Gas has 't' then 'T'. So Gas is
    // missing from this list but present in the tracing list, and Power is in both.
    EXPECT_EQ(names(types.ForSelection()), (std::vector<std::string>{"Water", "Power", "Stop"}));
    EXPECT_EQ(names(types.ForTracing()), (std::vector<std::string>{"Gas", "Power"}));
    EXPECT_EQ(types.Find("water", true)->description, "Water mains");
    types.Load(*db, {"Water"});
    EXPECT_EQ(types.ForSelection().size(), 3u) << "loading again adds nothing twice";
}

TEST_P(PluginFlows, NewDocumentStoresTheProvidersDataAndShowsIt) {
    host.choices.push_back(NewDocumentChoice{"Water", "Main street"});
    // With true the flow offers the types for selection, as the offered names below show.
    auto id = CreateNewDocument(context, true);
    ASSERT_TRUE(id) << (host.shown.empty() ? "" : host.shown[0]);
    EXPECT_EQ(host.offered, (std::vector<std::string>{"Water", "Power", "Stop"}));
    EXPECT_TRUE(host.asked.empty());
    EXPECT_EQ(host.displayed, (std::vector<std::pair<std::string, int>>{{"Water", *id}}));
    // The name comes from the user's choice, while version and selection text come from the
    // provider.
    EXPECT_EQ(Rows("SELECT SCHEMA_NAME, VERSION_NAME, SELECTION_SET FROM KVR_SCHEMA"),
              std::vector<std::string>{"Main street|v7|fixed:selection"});
    // The second node was given an empty name, and it is stored as NULL rather than as an empty
    // text.
    EXPECT_EQ(Rows("SELECT EXTERNAL_ID, NAME FROM KVR_NODES ORDER BY EXTERNAL_ID"),
              (std::vector<std::string>{"N1|Pump", "N2|~"}));
}

TEST_P(PluginFlows, AnExistingNameIsReplacedOnlyWhenTheUserSaysSo) {
    host.choices.push_back(NewDocumentChoice{"Water", "Main"});
    auto first = CreateNewDocument(context, true);
    ASSERT_TRUE(first);
    struct Case {
        Answer answer;
        bool stored;
    } cases[] = {{Answer::Cancel, false}, {Answer::No, false}, {Answer::Yes, true}};
    for (const Case& c : cases) {
        // The context points to this host, so it is reset by assignment, which keeps the address
        // valid.
        host = {};
        // The lower-case type must still be recognised as the stored "Water"; otherwise no
        // question would be asked and a second schema would appear.
        host.choices = {NewDocumentChoice{"water", "Main"}};
        host.answers = {c.answer};
        auto again = CreateNewDocument(context, true);
        // One question in each case, also after No: the queue holds a single choice, so a second
        // showing of the dialog counts as closed.
        EXPECT_EQ(host.asked.size(), 1u);
        EXPECT_EQ(again.has_value(), c.stored);
        if (again) {
            // Replacing keeps the identifier, so references to the schema stay good.
            EXPECT_EQ(*again, *first);
        }
        // The provider gives two nodes each time, so 4 here would mean that the old rows were left
        // beside the new ones.
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_NODES"), std::vector<std::string>{"2"});
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_SCHEMA"), std::vector<std::string>{"1"});
    }
}

TEST_P(PluginFlows, NothingIsStoredWhenTheProviderCannotOrWillNot) {
    struct Case {
        const char* type;
        // What the host must have been told. A provider that cannot be created is reported with
        // its identifier, while a provider that cancels ends the flow silently.
        std::vector<std::string> shown;
    } cases[] = {
        {"Power", {"Error during Pallimor Varoroviro extension creating. : No.Such"}},
        {"Stop", {}},
    };
    for (const Case& c : cases) {
        host = {};
        host.choices = {NewDocumentChoice{c.type, "x"}};
        EXPECT_FALSE(CreateNewDocument(context, true)) << c.type;
        EXPECT_EQ(host.shown, c.shown) << c.type;
        EXPECT_TRUE(host.displayed.empty());
    }
    host = {};
    // No choice is queued after the reset, so the host returns nothing.
    EXPECT_FALSE(CreateNewDocument(context, false)) << "dialog cancelled";
    // The refresh flow tells it in its own words: the identifier straight after the text.
    StoredDocument doc{"Power", "1", "No.Such", "x", "", ""};
    EXPECT_FALSE(RefreshFromProvider(context, doc));
    EXPECT_EQ(host.shown, std::vector<std::string>{
                              "Error during Pallimor Varoroviro extension creating.No.Such"});
    // Checked once at the end, so it covers all the attempts above.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_SCHEMA"), std::vector<std::string>{"0"});
}

TEST_P(PluginFlows, RefreshStoresAgainAndDeleteRemovesEveryRow) {
    host.choices.push_back(NewDocumentChoice{"Water", "Main"});
    auto id = CreateNewDocument(context, true);
    ASSERT_TRUE(id);
    const std::string id_text = std::to_string(*id);
    StoredDocument doc{"Water", id_text, "Fixed.Water", "Main", "", "fixed:selection"};
    EXPECT_TRUE(RefreshFromProvider(context, doc));
    // The schema keeps its identifier: the refresh rewrites the stored row instead of adding one.
    EXPECT_EQ(Rows("SELECT SCHEMA_ID, VERSION_NAME FROM KVR_SCHEMA"),
              std::vector<std::string>{id_text + "|v7"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_NODES"), std::vector<std::string>{"2"});

    // The last text starts with a valid number, so reading just the leading digits would not be
    // enough to refuse it. The node count below shows that nothing ran.
    for (const char* bad : {"", "abc", "1; DROP TABLE KVR_NODES"})
        EXPECT_FALSE(DeleteSchema(context, bad)) << bad;
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_NODES"), std::vector<std::string>{"2"});
    // A store that fails says so and keeps the schema; the document is refreshed from it.
    testing::FailingConnection storing(*db, 2);
    FlowContext storing_context = context;
    // A copy of the context with another connection; types and host stay shared, so messages still
    // reach the same host.
    storing_context.connection = &storing;
    host.shown.clear();
    EXPECT_TRUE(RefreshFromProvider(storing_context, doc));
    ASSERT_EQ(host.shown.size(), 1u);
    // Compares the start of the message; whatever follows it is not checked.
    EXPECT_EQ(host.shown[0].rfind("Error : server closed the connection", 0), 0u) << host.shown[0];
    // Two statements went through before the third failed, so two nodes here mean that their
    // effect was undone.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_NODES"), std::vector<std::string>{"2"});

    // A new wrapper is needed, since the counter of the first one is used up and would let the
    // whole delete pass.
    testing::FailingConnection failing(*db, 2);
    FlowContext failing_context = context;
    failing_context.connection = &failing;
    EXPECT_FALSE(DeleteSchema(failing_context, id_text));
    // A delete that stops halfway must leave the rows in place, so that the same delete can
    // succeed on the real connection next.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KVR_NODES"), std::vector<std::string>{"2"});
    EXPECT_TRUE(DeleteSchema(context, id_text));
    for (const char* table : {"KVR_SCHEMA", "KVR_NODES", "KVR_LINKS"})
        EXPECT_EQ(Rows(std::string("SELECT COUNT(*) FROM ") + table), std::vector<std::string>{"0"})
            << table;
}

INSTANTIATE_TEST_SUITE_P(Backends, PluginFlows,
                         ::testing::Values(data::Backend::Sqlite, data::Backend::Postgres),
                         data::testing::BackendName);

} // namespace
} // namespace vesk::plugin
