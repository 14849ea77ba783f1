/*
 * Drives data sources through their automation interface. AddDataSource puts an entry into the
 * DataSourceTable singleton, NewDataSource makes an object that finds its entry by key at the time
 * of a call, and QueryRequest reaches the database through the source's name. Refusals come back
 * as result codes built by cvo::MessageResult. The fixture wraps one SQLite database as an
 * automation connection and empties the table before and after each test, because the table
 * outlives them.
 */
#include "cvo/errors.h"
#include "data/data_source_object.h"
#include "data/query_request.h"
#include "platform/com/error_info.h"
#include "platform/text/utf.h"
#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vesk::objectmodel {
namespace {

// A point is an automation object that is no connection.
class NotAConnection final : public com::Object<NotAConnection, cvo::ICvPoint> {
  public:
    // Only the interface matters to the test, so the getters report success without writing a
    // value.
    com::HResult GetX(double*) override { return com::S_OK; }
    com::HResult PutX(double) override { return com::S_OK; }
    com::HResult GetY(double*) override { return com::S_OK; }
    com::HResult PutY(double) override { return com::S_OK; }
};

class DataSourceObjects : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = vesk::testing::MakeTempDir("vesk_cvo_dso");
        data::Options options;
        options.create = true;
        db_ = data::Connection::Open("sqlite:" + (dir_ / "a.db").string(), options);
        db_->Execute("CREATE TABLE nodes (id INTEGER PRIMARY KEY, name TEXT)");
        db_->Execute("INSERT INTO nodes VALUES (1, 'N1')");
        // The wrapper shares db_ and does not open the file again, which lets a test compare the
        // connection it gets back with db_ itself.
        connection = NewDataConnection(db_);
        DeleteDataSources();
    }
    void TearDown() override {
        DeleteDataSources();
        std::filesystem::remove_all(dir_);
    }

    com::Ptr<ICvDataConnection> connection;
    std::shared_ptr<data::Connection> db_;

  private:
    std::filesystem::path dir_;
};

TEST_F(DataSourceObjects, AddedSourcesServeRequestsAndAreListed) {
    ASSERT_EQ(AddDataSource(kCvDataSourceClass, connection.Get(), kAdoWithParameters, u"Net"),
              com::S_OK);
    // The part before "::" names the source, and the rest is the query run on its connection.
    QueryRequest request(u"Net::SELECT name FROM nodes", nullptr);
    ASSERT_TRUE(request.Open());
    EXPECT_EQ(request.GetFieldText(u"name"), u"N1");

    com::Ptr<cvo::ICvDataSources> list;
    {
        cvo::ICvDataSources* raw = nullptr;
        ASSERT_EQ(GetDataSources(&raw), com::S_OK);
        // The call hands over a reference that the caller must release. Adopt takes it without
        // adding another, so the count stays balanced.
        list = com::Ptr<cvo::ICvDataSources>::Adopt(raw);
    }
    std::int32_t count = 0;
    list->Count(&count);
    EXPECT_EQ(count, 1);

    // Starts as a non-null address that must not be followed. An unknown name succeeds and has to
    // set the pointer to null, which a null start could not show.
    cvo::ICvDataSource* unknown = reinterpret_cast<cvo::ICvDataSource*>(1);
    EXPECT_EQ(GetDataSource(u"net", &unknown), com::S_OK); // names compare exactly
    EXPECT_EQ(unknown, nullptr);

    // Refusals of the workspace member.
    EXPECT_EQ(AddDataSource(kCvDataSourceClass, nullptr, 2, u"X"), cvo::MessageResult(1243));
    // The connection is valid here, so it is the hyphen in the name that is refused.
    EXPECT_EQ(AddDataSource(kCvDataSourceClass, connection.Get(), 2, u"a-b"),
              cvo::MessageResult(1321));
    // The refusal leaves an error object behind besides its result code, and taking it also
    // removes it from the thread.
    auto info = com::TakeErrorInfo();
    ASSERT_TRUE(info);
}

TEST_F(DataSourceObjects, MembersReadAndChangeTheEntry) {
    ASSERT_EQ(AddDataSource(kCvDataSourceClass, connection.Get(), kDaoDatabase, u"Net"), com::S_OK);
    ASSERT_EQ(AddDataSource(kCvDataSourceClass, connection.Get(), kAdoWithParameters, u"Other"),
              com::S_OK);
    auto source = NewDataSource(u"Net");
    std::int32_t kind = -1;
    EXPECT_EQ(source->GetType(&kind), com::S_OK);
    EXPECT_EQ(kind, kDaoDatabase);

    com::IUnknown* object = nullptr;
    ASSERT_EQ(source->GetObject(&object), com::S_OK);
    auto held = com::Ptr<com::IUnknown>::Adopt(object).As<ICvDataConnection>();
    ASSERT_TRUE(held);
    // The object handed out wraps the same connection that was added, not a second one to the same
    // file.
    EXPECT_EQ(held->Connection(), db_);

    struct NameCase {
        const char16_t* name;
        com::HResult result;
    };
    // The cases run in order on one object. Names with a colon or slashes are refused, and so is
    // Other, which another source holds. Net is accepted because it is the source's own name. The
    // rename that succeeds comes last, since it changes the key for what follows.
    for (const NameCase& c :
         {NameCase{u"a:b", cvo::MessageResult(1321)}, NameCase{u"a//b", cvo::MessageResult(1321)},
          NameCase{u"Other", cvo::MessageResult(1244)}, NameCase{u"Net", com::S_OK},
          NameCase{u"Renamed", com::S_OK}})
        EXPECT_EQ(source->PutName(c.name), c.result) << text::ToUtf8(c.name);
    std::u16string value;
    source->GetName(&value);
    EXPECT_EQ(value, u"Renamed");
    // The entry moved under its new name, in its place; the object follows it, while one made
    // for the old key finds nothing.
    source->GetKeyName(&value);
    EXPECT_EQ(value, u"Renamed");
    // Renamed stands first, where Net was. Removing the entry and adding it again would have put
    // it after Other.
    EXPECT_EQ(DataSourceTable::Instance().Keys(),
              (std::vector<std::u16string>{u"Renamed", u"Other"}));
    EXPECT_EQ(NewDataSource(u"Net")->GetName(&value), cvo::MessageResult(1243));

    EXPECT_EQ(source->PutFileName(u"net.udl"), com::S_OK);
    source->GetFileName(&value);
    EXPECT_EQ(value, u"net.udl");

    // An object that is no connection leaves the new kind without one.
    com::Ptr<NotAConnection> point(new NotAConnection);
    // The call succeeds even though the object is no connection: the kind changes and the old
    // connection is let go, so GetObject then has nothing to return.
    EXPECT_EQ(source->Change(static_cast<cvo::ICvPoint*>(point.Get()), kAdoWithParameters),
              com::S_OK);
    source->GetType(&kind);
    EXPECT_EQ(kind, kAdoWithParameters);
    EXPECT_EQ(source->GetObject(&object), com::E_POINTER);
    // The source began as a DAO database, so the flag has to follow the kind when it changes.
    EXPECT_FALSE(DataSourceTable::Instance().Find(u"Renamed")->dao);

    // Once the table is emptied the object answers "Data source not found".
    DeleteDataSources();
    EXPECT_EQ(source->GetType(&kind), cvo::MessageResult(1243));
    // The key is held by the object itself, so it can still be read after the entry is gone.
    EXPECT_EQ(source->GetKeyName(&value), com::S_OK);
}

// Whatever keeps a source's entry hears of its rename, its new connection and its deletion
// while the entry is still in the table.
TEST_F(DataSourceObjects, RenamesChangesAndDeletionsAreTold) {
    ASSERT_EQ(AddDataSource(kCvDataSourceClass, connection.Get(), kAdoWithParameters, u"Net"),
              com::S_OK);
    std::vector<std::string> told;
    const auto word = [](std::u16string_view text) { return text::ToUtf8(text); };
    // Installed after the first AddDataSource, so that call is not in the list. The entry's own
    // name is recorded too, showing that it already carries the new name when the function is
    // called.
    SetDataSourceRenamer(
        [&](DataSourceEntry& entry, std::u16string_view from, std::u16string_view to) {
            told.push_back("renamed " + word(from) + " " + word(to) + " " + word(entry.name));
        });
    // Looks the key up during the call: "held" proves that the function runs before the entry is
    // removed.
    SetDataSourceDropper([&](std::u16string_view key) {
        told.push_back("dropped " + word(key) +
                       (DataSourceTable::Instance().Find(key) ? " held" : " gone"));
    });
    auto source = NewDataSource(u"Net");
    ASSERT_EQ(source->PutName(u"Grid"), com::S_OK);
    ASSERT_EQ(source->Change(connection.Get(), kAdoWithParameters), com::S_OK);
    // Adding a source under a name already in use is told as a rename from Grid to Grid, with no
    // drop, so a listener must treat equal names as a change of the entry.
    ASSERT_EQ(AddDataSource(kCvDataSourceClass, connection.Get(), kAdoWithParameters, u"Grid"),
              com::S_OK);
    DeleteDataSources();
    ASSERT_EQ(AddDataSource(kCvDataSourceClass, connection.Get(), kAdoWithParameters, u"Net"),
              com::S_OK);
    // Both functions refer to told, so they are removed before it goes out of scope. The deletion
    // in TearDown is therefore not recorded.
    SetDataSourceRenamer({});
    SetDataSourceDropper({});
    // In order: the rename, the change of connection, the second add of Grid, the deletion, and
    // the add of Net to the empty table. Even a new source is told, with its name as both old and
    // new.
    EXPECT_EQ(told, (std::vector<std::string>{"renamed Net Grid Grid", "renamed Grid Grid Grid",
                                              "renamed Grid Grid Grid", "dropped Grid held",
                                              "renamed Net Net Net"}));
}

} // namespace
} // namespace vesk::objectmodel
