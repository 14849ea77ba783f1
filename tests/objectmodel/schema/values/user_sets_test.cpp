/*
 * Checks how attribute definitions get their values from user sets, which are objects entered by
 * name in static tables. The fixture adds definitions to one graphic type. The tests then register
 * fake sets, read values through AttributeValueByName and compare the recorded trace lines, since
 * a failed read gives an empty text and a trace rather than an error. The tables, the remembered
 * geometry and the context store outlive a test, so TearDown empties them. Procedure sets have a
 * table of their own and are run through RunUserProcedure.
 */
#include "fake_objects.h"
#include "objectmodel/schema/attribute_values.h"
#include "objectmodel/schema/geometry_values.h"
#include "objectmodel/schema/late_bound.h"
#include "objectmodel/schema/model.h"
#include "objectmodel/schema/user_sets.h"
#include "platform/com/registry.h"
#include "session/context_store.h"
#include "session/trace_recorder.h"

#include <gtest/gtest.h>

namespace vesk::schema::testing {
namespace {

using objectmodel::testing::TraceLine;
using objectmodel::testing::TraceRecorder;

class UserSets : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char16_t* line : {
                 // A definition is split at '#' into its kind, the attribute's name and the
                 // arguments. "Calc::Join" names a set and its function, while "Echo" alone names
                 // no set. Geometry arguments are a field and the wanted part, separated by a
                 // comma.
                 u"CVGAttributeField#Zone#zone",
                 u"CVGAttributeExecuteFunction#Full#Calc::Join#Zone#CVG_ObjectName#Full",
                 u"CVGAttributeExecuteFunction#Any#Echo#Zone",
                 u"CVGAttributeExecuteFunction#Made#Test.Calc::Echo#Zone",
                 u"CVGAttributeExecuteFunction#Named#Unknown.Component::Echo#Zone",
                 u"CVGAttributeGeometry#X#geom,X",
                 u"CVGAttributeGeometry#Y#geom,cvYCoordinate",
                 u"CVGAttributeGeometry#Pts#geom,pts",
                 u"CVGAttributeGeometry#Bad#geom,Points",
                 u"CVGAttributeGeometry#Short#geom",
                 u"CVGAttributeGeometry#Shape#wkb,PTS",
             })
            ASSERT_TRUE(type->AddAttribute(line)) << text::ToUtf8(line);
    }
    // A set left in a static table would be found by the next test, which may expect none or count
    // on its own being first.
    void TearDown() override {
        UserSetTable::AttributeSets().Clear();
        UserSetTable::ProcedureSets().Clear();
        ForgetGeometry();
        objectmodel::ContextStore::Release();
    }

    Model model;
    // Initialised from model, so it has to stay declared after it. Derived fixtures can already
    // use it in their member initialisers, but its attributes exist only once SetUp has run.
    GraphicType* type =
        model.AddGraphicType(u"Hydrant", nullptr, u"ID", u"Net::Hydrants", u"CVGNode");
    TraceRecorder traces;
};

class Hydrants : public UserSets {
  protected:
    // The base version has to be called here, because this override replaces it and the type would
    // otherwise have no attributes.
    void SetUp() override {
        UserSets::SetUp();
        h7.fields = {{u"zone", u"Z1"}, {u"geom", u"POINT(12.5 40)"}};
        h8.fields = {{u"zone", u"Z2"}, {u"geom", u"POINT(1 2)"}};
    }
    RowObject h7{*type, u"7"};
    RowObject h8{*type, u"8"};
};

TEST_F(Hydrants, ProcedureAttributesCallTheirSetByName) {
    const com::Ptr<FakeSet> calc = MakeSet();
    // Entered as "calc" but named "Calc" in the definition, so the read also shows that case is
    // ignored.
    UserSetTable::AttributeSets().Register(u"calc", calc);
    // The attribute's own name as a parameter passes the name, not a recursive value.
    EXPECT_EQ(AttributeValueByName(h7, u"Full"), u"Z1|7|Full");
    // Without a set name the first set entered is used.
    EXPECT_EQ(AttributeValueByName(h7, u"Any"), u"Z1");
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_F(Hydrants, SetsAreNeverMadeBecauseAModelNamesThem) {
    // No set is entered yet, so there is no first one to fall back on. The name in the trace is
    // then empty and its text ends in a space.
    EXPECT_EQ(AttributeValueByName(h7, u"Any"), u"");
    EXPECT_EQ(AttributeValueByName(h7, u"Named"), u"");
    EXPECT_EQ(AttributeValueByName(h7, u"Made"), u"");
    EXPECT_EQ(traces.Lines(), (std::vector<TraceLine>{
                                  {1, u"Unknown userAttributes "},
                                  {1, u"Unknown userAttributes Unknown.Component"},
                                  {1, u"Unknown userAttributes Test.Calc"},
                              }));

    // A class a linked library registered under that identifier is made once and initialised.
    int made = 0;
    // Borrowed, not owned. It can be read after the calls because the set that was made is kept
    // for later reads.
    FakeSet* last = nullptr;
    const com::Guid clsid = com::Guid::FromName("test.user-sets.calc");
    ASSERT_EQ(com::RegisterClass({clsid, u"Test.Calc.1", u"Test.Calc",
                                  [&]() -> com::IUnknown* {
                                      ++made;
                                      return last = new FakeSet;
                                  }}),
              com::S_OK);
    const com::Ptr<FakeSet> workspace = MakeSet();
    // The hook supplies the object that a newly made set is initialised with. It captures
    // workspace by reference, so the previous hooks must be back before this scope ends.
    const LateBoundHooks previous =
        SetLateBoundHooks({[&] { return com::Ptr<com::IDispatch>(workspace); }});
    // The same attribute gave an empty text above, so the earlier failure was not remembered. The
    // read from h8 then reuses the set made here, which keeps made at 1.
    EXPECT_EQ(AttributeValueByName(h7, u"Made"), u"Z1");
    EXPECT_EQ(AttributeValueByName(h8, u"Made"), u"Z2");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(last->initializedWith, static_cast<com::IUnknown*>(workspace.Get()));
    SetLateBoundHooks(previous);
    // The factory refers to made and last on this stack frame, so the registration must not
    // outlive the test.
    com::UnregisterClass(clsid);
}

TEST_F(UserSets, TablesMatchNamesIgnoringCaseInEntryOrder) {
    UserSetTable& sets = UserSetTable::ProcedureSets();
    sets.RegisterName(u"Tools");
    // Fills the entry that RegisterName made. The first spelling, "Tools", stays and no second
    // name appears.
    sets.Register(u"tools", MakeSet());
    sets.Register(u"Other", nullptr);
    EXPECT_EQ(sets.Names(), (std::vector<std::u16string>{u"Tools", u"Other"}));
    EXPECT_TRUE(sets.Object(u"TOOLS"));
    // Renaming keeps the entry's place and object: "Kit" is still first, ahead of "Other".
    sets.Rename(u"TOOLS", u"Kit");
    EXPECT_EQ(sets.FirstName(), u"Kit");
    EXPECT_TRUE(sets.Object(u"kit"));
    EXPECT_FALSE(sets.Contains(u"Tools"));
    sets.Remove(u"KIT");
    EXPECT_EQ(sets.Names(), (std::vector<std::u16string>{u"Other"}));

    // "Other" has an entry but a null object, which is reported like an unknown set.
    EXPECT_EQ(RunUserProcedure(u"Other", u"Echo", {u"a"}, nullptr), u"");
    sets.Register(u"Kit", MakeSet());
    EXPECT_EQ(RunUserProcedure(u"kit", u"Echo", {u"a"}, nullptr), u"a");
    EXPECT_EQ(traces.Lines(), (std::vector<TraceLine>{{1, u"Unknown userProcedureSet Other"}}));
}

TEST_F(Hydrants, GeometryIsAskedOncePerObject) {
    const com::Ptr<FakeSet> provider = MakeSet();
    UserSetTable::AttributeSets().Register(kGeometrySetName, provider);
    // The provider answers "12.5;40": X is the part before the semicolon, Y the part after it and
    // pts the whole text. One call serves all three reads.
    EXPECT_EQ(AttributeValueByName(h7, u"X"), u"12.5");
    EXPECT_EQ(AttributeValueByName(h7, u"Y"), u"40");
    EXPECT_EQ(AttributeValueByName(h7, u"Pts"), u"12.5;40");
    EXPECT_EQ(provider->geometryCalls, 1);
    EXPECT_EQ(provider->lastValue, u"POINT(12.5 40)");
    EXPECT_FALSE(provider->lastBinary);

    AttributeValueByName(h7, u"X");
    AttributeValueByName(h8, u"X");
    AttributeValueByName(h7, u"X");
    // Just the latest geometry is remembered. The first read of h7 adds no call, h8 displaces it,
    // and h7 must be asked again: 1 + 0 + 1 + 1 = 3.
    EXPECT_EQ(provider->geometryCalls, 3);
    // Another field of the same object is another geometry; a binary field says so.
    h7.fields[u"wkb"] = u"0101";
    AttributeValueByName(h7, u"Shape");
    EXPECT_EQ(provider->geometryCalls, 4);
    EXPECT_TRUE(provider->lastBinary);
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_F(Hydrants, GeometryTextsAndRefusals) {
    const com::Ptr<FakeSet> provider = MakeSet();
    UserSetTable::AttributeSets().Register(kGeometrySetName, provider);
    provider->geometry = u"no separator";
    // Without a semicolon X is empty and Y is the whole text, and neither read leaves a trace.
    EXPECT_EQ(AttributeValueByName(h7, u"X"), u"");
    EXPECT_EQ(AttributeValueByName(h7, u"Y"), u"no separator");
    // "Points" is not an accepted part name, whereas "pts" is, in either case. "Short" gives a
    // field and no part. Both are refused with a trace that quotes the arguments.
    EXPECT_EQ(AttributeValueByName(h7, u"Bad"), u"");
    EXPECT_EQ(AttributeValueByName(h7, u"Short"), u"");
    EXPECT_EQ(traces.Lines(),
              (std::vector<TraceLine>{
                  {1, u"CVGAttributeFunctionGetGeometry : Invalid arguments geom,Points"},
                  {1, u"CVGAttributeFunctionGetGeometry : Invalid number of arguments geom"},
              }));
}

TEST_F(Hydrants, GeometryWithoutProvider) {
    EXPECT_EQ(AttributeValueByName(h7, u"X"), u"");
    UserSetTable::AttributeSets().Register(kGeometrySetName, MakeSet());
    // A provider without the method.
    class Bare : public com::DispatchObject<Bare, com::IDispatch> {
      public:
        // The table is empty, so looking up GetGeometry by name fails although the object itself
        // exists.
        static const com::DispatchTable<Bare>& Table() {
            static const com::DispatchTable<Bare> table{};
            return table;
        }
    };
    // Registering under a name already taken replaces the object. The earlier failed read does not
    // stop this one from asking again.
    UserSetTable::AttributeSets().Register(kGeometrySetName, com::Ptr<Bare>(new Bare));
    EXPECT_EQ(AttributeValueByName(h7, u"X"), u"");
    EXPECT_EQ(traces.Lines(),
              (std::vector<TraceLine>{
                  {1, u"CVGAttributeFunctionGetGeometry : user attribute CVO_GEOMETRY not found"},
                  {1, u"CVGAttributeFunctionGetGeometry : function GetGeometry not found"},
              }));
}

} // namespace
} // namespace vesk::schema::testing
