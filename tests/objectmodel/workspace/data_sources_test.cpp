// Data sources and user sets a host hands the workspace: the refusals, what is
// stored, and the lists and objects that read the same tables back.
#include "automation/user_sets.h"
#include "data/data_source_object.h"
#include "platform/data/connection.h"
#include "workspace_fixture.h"

#include <string>
#include <vector>

namespace vesk::objectmodel::testing {
namespace {

// A live COM object with no members of its own. The tests use it as a host's procedure or
// attribute set, and as an object that is no data connection.
class Procedures : public com::DispatchObject<Procedures, com::IDispatch> {
  public:
    static const com::DispatchTable<Procedures>& Table() {
        static const com::DispatchTable<Procedures> table{};
        return table;
    }
};

class DataSourcesTest : public WorkspaceTest {
  protected:
    // The data source and user set tables are reached through static calls, not through the
    // workspace, so entries can outlive a test. Clearing at both ends keeps a leftover name such
    // as Tools out of the next test's emptiness checks.
    DataSourcesTest() { Clear(); }
    ~DataSourcesTest() override { Clear(); }
    static void Clear() {
        DeleteDataSources();
        schema::UserSetTable::AttributeSets().Clear();
        schema::UserSetTable::ProcedureSets().Clear();
    }
    // Opens a SQLite database in the test's directory. Callers hold the result in a local, because
    // the workspace is handed only the raw pointer from Get().
    com::Ptr<ICvDataConnection> Connection() {
        data::Options options;
        options.create = true;
        return NewDataConnection(
            data::Connection::Open("sqlite:" + (dir_ / "net.db").string(), options));
    }
    // GetItem hands over a reference the caller owns, so Adopt takes it without counting another.
    // Keep the index within 1 to Count: Names uses the result without testing it.
    template <typename List> static com::Ptr<typename List::Item> Item(List& list, int index) {
        typename List::Item* item = nullptr;
        list.GetItem(index, &item);
        return com::Ptr<typename List::Item>::Adopt(item);
    }
    template <typename List> static std::vector<std::u16string> Names(List& list) {
        std::int32_t count = 0;
        list.Count(&count);
        std::vector<std::u16string> names;
        // Positions start at 1, so the last one is count itself: three sources are read at 1, 2
        // and 3.
        for (std::int32_t i = 1; i <= count; ++i) {
            std::u16string name;
            Item(list, i)->GetName(&name);
            names.push_back(name);
        }
        return names;
    }
};

TEST_F(DataSourcesTest, RefusedAdditionsStoreNothing) {
    const auto connection = Connection();
    const auto procedures = com::Make<Procedures>();
    struct Case {
        const char* what;
        std::function<com::HResult(CvWorkspace&)> add;
        std::int32_t number;
        const char* text;
    };
    // A set without an object needs a '.' with something before it: Tools and .Tools are refused,
    // while Host.Calc is accepted at the end of the test. The connection cases may capture by
    // reference because the local outlives the vector.
    const std::vector<Case> cases = {
        {"no data source object",
         [](CvWorkspace& w) { return w.AddDataSource(nullptr, kDaoDatabase, u"Net"); }, 1243,
         "Data source not found"},
        {"data source named with '-'",
         [&](CvWorkspace& w) { return w.AddDataSource(connection.Get(), kDaoDatabase, u"a-b"); },
         1321, "Invalid identifier"},
        {"data source named with '//'",
         [&](CvWorkspace& w) { return w.AddDataSource(connection.Get(), 2, u"a//b"); }, 1321,
         "Invalid identifier"},
        {"procedure set without object or '.'",
         [](CvWorkspace& w) { return w.AddUserProcedures(nullptr, u"Tools"); }, 1277,
         "Procedure set not found"},
        {"procedure set whose only '.' comes first",
         [](CvWorkspace& w) { return w.AddUserProcedures(nullptr, u".Tools"); }, 1277,
         "Procedure set not found"},
        {"attribute set without object or '.'",
         [](CvWorkspace& w) { return w.AddUserAttributes(nullptr, u"Calc"); }, 1276,
         "Attribute set not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Failure f = Check(c.add(*workspace_));
        EXPECT_EQ(f.hr, Number(c.number));
        EXPECT_EQ(f.description, c.text);
    }
    // Checked once for all six refusals, and before the two accepted calls below, which do fill
    // the set tables.
    EXPECT_TRUE(DataSourceTable::Instance().Keys().empty());
    EXPECT_TRUE(schema::UserSetTable::ProcedureSets().Names().empty());
    EXPECT_TRUE(schema::UserSetTable::AttributeSets().Names().empty());
    // With an object any name does, and a dotted name does without one.
    EXPECT_EQ(workspace_->AddUserProcedures(procedures.Get(), u"Tools"), com::S_OK);
    EXPECT_EQ(workspace_->AddUserAttributes(nullptr, u"Host.Calc"), com::S_OK);
}

// The host's object of each kind reaches the entry; a kind of no connection,
// or an object that is no connection, leaves it without one and succeeds.
TEST_F(DataSourcesTest, TheEntryKeepsTheConnectionOfItsKind) {
    const auto connection = Connection();
    const auto notAConnection = com::Make<Procedures>();
    struct Case {
        std::int32_t kind;
        com::IUnknown* object;
        bool connected;
        bool dao;
    };
    for (const Case& c : std::vector<Case>{{kDaoDatabase, connection.Get(), true, true},
                                           {kDaoOdbcDirect, connection.Get(), true, true},
                                           {kAdoWithParameters, connection.Get(), true, false},
                                           {kAdoWithoutParameters, connection.Get(), true, false},
                                           {kAdoWithParameters, notAConnection.Get(), false, false},
                                           {7, connection.Get(), false, false}}) {
        SCOPED_TRACE(c.kind);
        // Each round adds under the same name and so replaces the entry of the round before. That
        // is why the entry is looked up again every time and why a single key remains after six
        // additions.
        ASSERT_EQ(workspace_->AddDataSource(c.object, c.kind, u"Net"), com::S_OK);
        const DataSourceEntry* entry = DataSourceTable::Instance().Find(u"Net");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, c.kind);
        EXPECT_EQ(entry->connection != nullptr, c.connected);
        // The dao flag is compared only for kinds up to kAdoWithoutParameters; for a kind beyond
        // those the test makes no claim about it.
        if (c.kind <= kAdoWithoutParameters) {
            EXPECT_EQ(entry->dao, c.dao);
        }
    }
    EXPECT_EQ(DataSourceTable::Instance().Keys().size(), 1u);
}

TEST_F(DataSourcesTest, ListsAndLookupsReadTheTablesInOrder) {
    const auto connection = Connection();
    for (const char16_t* name : {u"Zeta", u"Alpha", u"Mid"})
        ASSERT_EQ(workspace_->AddDataSource(connection.Get(), kDaoDatabase, name), com::S_OK);
    com::Ptr<cvo::ICvDataSources> sources;
    ASSERT_EQ(workspace_->GetDataSources(sources.Put()), com::S_OK);
    // The list keeps the order of addition and is not sorted by name.
    EXPECT_EQ(Names(*sources), (std::vector<std::u16string>{u"Zeta", u"Alpha", u"Mid"}));

    com::Ptr<cvo::ICvDataSource> found;
    ASSERT_EQ(workspace_->GetDataSource(u"Alpha", found.Put()), com::S_OK);
    ASSERT_TRUE(found);
    std::u16string name;
    found->GetName(&name);
    EXPECT_EQ(name, u"Alpha");
    // Lookup respects case, so alpha does not find Alpha. An unknown or empty name still returns
    // S_OK with a null object, so a caller has to test the pointer, not the result code.
    for (const char16_t* unknown : {u"alpha", u"Nowhere", u""}) {
        com::Ptr<cvo::ICvDataSource> none;
        EXPECT_EQ(workspace_->GetDataSource(unknown, none.Put()), com::S_OK);
        EXPECT_FALSE(none);
    }

    // The same set added twice keeps one entry, with the last object.
    const auto first = com::Make<Procedures>();
    const auto last = com::Make<Procedures>();
    ASSERT_EQ(workspace_->AddUserProcedures(first.Get(), u"Tools"), com::S_OK);
    ASSERT_EQ(workspace_->AddUserProcedures(nullptr, u"Host.Wrapper"), com::S_OK);
    // Adding Tools again swaps its object in place: it stays first in the list, ahead of
    // Host.Wrapper, instead of moving to the end.
    ASSERT_EQ(workspace_->AddUserProcedures(last.Get(), u"Tools"), com::S_OK);
    com::Ptr<cvo::ICvUserProcedureSets> procedures;
    ASSERT_EQ(workspace_->GetUserProcedureSets(procedures.Put()), com::S_OK);
    EXPECT_EQ(Names(*procedures), (std::vector<std::u16string>{u"Tools", u"Host.Wrapper"}));
    // The listed object reads the set the host added, not a table of its own.
    const auto tools = Item(*procedures, 1);
    com::IUnknown* object = nullptr;
    ASSERT_EQ(tools->GetObject(&object), com::S_OK);
    EXPECT_EQ(object, static_cast<com::IUnknown*>(last.Get()));
    // GetObject counted a reference for the caller, which has to be given back. The null test
    // matters because a failed EXPECT_EQ lets the test run on.
    if (object) object->Release();
    // A set without object has none until a command needs it.
    const auto wrapper = Item(*procedures, 2);
    // Starts from a non-null value that is never dereferenced, so the check below proves that
    // GetObject writes null and does not merely leave the variable alone.
    object = reinterpret_cast<com::IUnknown*>(1);
    ASSERT_EQ(wrapper->GetObject(&object), com::S_OK);
    EXPECT_EQ(object, nullptr);

    ASSERT_EQ(workspace_->AddUserAttributes(first.Get(), u"Calc"), com::S_OK);
    com::Ptr<cvo::ICvUserAttributeSets> attributes;
    ASSERT_EQ(workspace_->GetUserAttributeSets(attributes.Put()), com::S_OK);
    // Procedure and attribute sets are kept apart: Tools and Host.Wrapper, added above, do not
    // show here.
    EXPECT_EQ(Names(*attributes), std::vector<std::u16string>{u"Calc"});
}

TEST_F(DataSourcesTest, TextsAndMembersByName) {
    std::u16string text = u"old";
    EXPECT_EQ(workspace_->LoadString(193, &text), com::S_OK);
    EXPECT_EQ(text, u"Generate Document From Mendrel Selection Set");
    EXPECT_EQ(workspace_->LoadString(1237, &text), com::S_OK);
    EXPECT_EQ(text, u"Session not open");
    // An unknown number is no error: the call succeeds and empties the text, which still held the
    // message loaded before it.
    EXPECT_EQ(workspace_->LoadString(99999, &text), com::S_OK);
    EXPECT_EQ(text, u"");

    // Scripts reach the same members by name.
    com::DispId id = 0;
    // Member names are matched without regard to case, unlike the data source names above.
    ASSERT_EQ(workspace_->GetIdOfName(u"loadstring", &id), com::S_OK);
    com::Variant result;
    const com::Variant number = com::Variant(std::int32_t{1314});
    ASSERT_EQ(workspace_->Invoke(id, com::InvokeKind::Method, {&number, 1}, &result), com::S_OK);
    EXPECT_EQ(result.Text(), u"Delete document");
    ASSERT_EQ(workspace_->GetIdOfName(u"AddUserProcedures", &id), com::S_OK);
    // Arguments go in the order of the method's declaration, object first. The empty variant
    // stands for no object, which is accepted because the name has a '.'.
    const std::vector<com::Variant> args = {com::Variant(), com::Variant(u"Host.Tools")};
    ASSERT_EQ(workspace_->Invoke(id, com::InvokeKind::Method, args, nullptr), com::S_OK);
    EXPECT_TRUE(schema::UserSetTable::ProcedureSets().Contains(u"Host.Tools"));
}

} // namespace
} // namespace vesk::objectmodel::testing
