// Element types and query attributes read and take their data source as an object of the
// session's table.
#include "types_fixture.h"

#include "cvo/errors.h"
#include "objectmodel/schema/model_file.h"

#include <functional>

namespace vesk::cvo {
namespace {

// Puts an element type and a query attribute through the same checks by wrapping both as Member.
// Valve starts without a source of its own and inherits Water from Node, while its query names
// Water itself.
class DataSourceMembers : public TypesFixture {
  protected:
    void SetUp() override {
        TypesFixture::SetUp();
        AddSource(u"Water");
        AddSource(u"Sewer");
        node = model.AddGraphicType(u"Node", nullptr, u"Id", u"Water::Nodes", u"CVGNode");
        valve = model.AddGraphicType(u"Valve", node, u"", u"Valves", u"CVGNode");
        ASSERT_TRUE(
            valve->AddAttribute(u"CVGAttributeExecuteQuery#Owner#Water::SELECT Name#Id#Name"));
    }

    // A member under test: its get and put, and what the model keeps of it.
    struct Member {
        const char* what;
        std::function<com::HResult(ICvDataSource**)> get;
        std::function<com::HResult(ICvDataSource*)> put;
        std::function<std::u16string()> kept;
    };
    // The order is relied on: tests take index 0 for the element type and index 1 for the query
    // attribute. The lambdas hold the objects by value, so a Member stays usable after this method
    // returns.
    std::vector<Member> Members() {
        auto type = NewGraphicTypeObject(u"Valve");
        auto query =
            NewAttributeObject(u"Owner", NewGraphicTypeObject(u"Valve"), 5).As<ICvAttributeQuery>();
        // Looks the attribute up at each call, so the text is the one after the latest put.
        auto attribute = [this] {
            return static_cast<const schema::TextAttribute*>(valve->FindAttribute(u"Owner", false))
                ->Text();
        };
        return {
            {"element type", [type](ICvDataSource** out) { return type->GetDataSource(out); },
             [type](ICvDataSource* in) { return type->PutDataSource(in); },
             [this] { return valve->OwnDataSourceName(); }},
            {"query attribute", [query](ICvDataSource** out) { return query->GetDataSource(out); },
             [query](ICvDataSource* in) { return query->PutDataSource(in); }, attribute},
        };
    }
    // The key of the data source the member gives; "(none)" when it gives none.
    static std::string KeyOf(const Member& member) {
        // Starts as a marker that is not null, so "(none)" means the getter really wrote null. A
        // pointer it does give is adopted and thereby released.
        ICvDataSource* raw = reinterpret_cast<ICvDataSource*>(1);
        EXPECT_EQ(member.get(&raw), com::S_OK) << member.what;
        if (raw == nullptr) return "(none)";
        std::u16string key;
        com::Ptr<ICvDataSource>::Adopt(raw)->GetKeyName(&key);
        return A(key);
    }

    schema::GraphicType* node = nullptr;
    schema::GraphicType* valve = nullptr;
};

TEST_F(DataSourceMembers, GiveAndTakeTheSessionsDataSourceObjects) {
    valve->SetDataSourceName(u"Water");
    for (const Member& m : Members()) {
        EXPECT_EQ(KeyOf(m), "Water") << m.what;
        ASSERT_EQ(m.put(objectmodel::HeldDataSource(u"Sewer").Get()), com::S_OK) << m.what;
        EXPECT_EQ(KeyOf(m), "Sewer") << m.what;
        // The type keeps the bare key and the query keeps Sewer::SELECT Name#Id#Name, so comparing
        // five letters serves both.
        EXPECT_EQ(A(m.kept()).substr(0, 5), "Sewer") << m.what;
    }
    EXPECT_NE(schema::WriteModelText(model).find(u"Sewer::SELECT Name#Id#Name"),
              std::u16string::npos);
}

// A source the session no longer holds, or an object made by class, would leave the type
// reading nothing: refused, and the member keeps its source.
TEST_F(DataSourceMembers, RefuseASourceTheSessionDoesNotHold) {
    // Neither object is in the session's table: one has a key that is not held there, the other
    // was made without being given a key.
    auto gone = objectmodel::NewDataSource(u"Gone");
    auto byClass = com::Ptr<ICvDataSource>(objectmodel::CreateDataSourceObject());
    for (const Member& m : Members()) {
        const std::u16string before = m.kept();
        for (ICvDataSource* refused : {gone.Get(), byClass.Get()}) {
            EXPECT_EQ(m.put(refused), MessageResult(1243)) << m.what;
            EXPECT_EQ(LastError(), "Data source not found") << m.what;
            EXPECT_EQ(m.kept(), before) << m.what;
        }
    }
}

// The two members differ once cleared. The type falls back to Node's Water, but a query inherits
// nothing and gives no source, its text losing the Water:: prefix.
TEST_F(DataSourceMembers, NullClearsTheOwnSourceAndTheInheritedOneShows) {
    valve->SetDataSourceName(u"Sewer");
    auto type = NewGraphicTypeObject(u"Valve");
    ASSERT_EQ(type->PutDataSource(nullptr), com::S_OK);
    EXPECT_EQ(valve->OwnDataSourceName(), u"");
    EXPECT_EQ(KeyOf(Members()[0]), "Water");

    auto query = NewAttributeObject(u"Owner", type, 5).As<ICvAttributeQuery>();
    ASSERT_EQ(query->PutDataSource(nullptr), com::S_OK);
    EXPECT_EQ(
        static_cast<const schema::TextAttribute*>(valve->FindAttribute(u"Owner", false))->Text(),
        u"SELECT Name#Id#Name");
    EXPECT_EQ(KeyOf(Members()[1]), "(none)");
}

TEST_F(DataSourceMembers, ANameTheSessionDoesNotHoldGivesNoObject) {
    // Valve inherits the unknown name; KeyOf still expects S_OK, so the getter succeeds and gives
    // null.
    node->SetDataSourceName(u"Gone");
    EXPECT_EQ(KeyOf(Members()[0]), "(none)");
    // A type that is not in the model fails for both get and put, even when null is put.
    auto lost = NewGraphicTypeObject(u"Lost");
    ICvDataSource* raw = nullptr;
    EXPECT_EQ(lost->GetDataSource(&raw), MessageResult(1230));
    EXPECT_EQ(lost->PutDataSource(nullptr), MessageResult(1230));
    // The null out pointer is reported ahead of the missing type, so it is checked before the type
    // is looked up.
    EXPECT_EQ(lost->GetDataSource(nullptr), com::E_POINTER);
}

} // namespace
} // namespace vesk::cvo
