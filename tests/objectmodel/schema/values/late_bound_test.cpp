/*
 * Tests calls to procedures that are found by name on a dispatch object. InvokeUserProcedure turns
 * a list of names into argument values, calls the member and returns its result as text, and a
 * failure becomes a trace line and an empty answer. CallInitialize hands a set the workspace
 * supplied by a hook, and InvokeMethodById calls a member whose id was looked up beforehand.
 * FakeSet plays the called object and records what reached it.
 */
#include "fake_objects.h"
#include "objectmodel/schema/late_bound.h"
#include "objectmodel/schema/model.h"
#include "session/context_store.h"
#include "session/trace_recorder.h"

#include <gtest/gtest.h>

namespace vesk::schema::testing {
namespace {

using objectmodel::ContextStore;
using objectmodel::testing::TraceLine;
using objectmodel::testing::TraceRecorder;

class LateBound : public ::testing::Test {
  protected:
    void SetUp() override {
        type = model.AddDocumentType(u"Valve", nullptr, u"ID", u"Net::Valves", u"CVGSchema");
        ASSERT_TRUE(type->AddAttribute(u"CVGAttributeConstant#Zone#from attribute"));
        ASSERT_TRUE(type->AddAttribute(u"CVGAttributeField#Label#NAME"));
        // This object is of the type Other, so the attributes Zone and Label added to Valve do not
        // apply to it.
        object.fields[u"NAME"] = u"V-7";
    }
    // The context store is shared by the whole process; a value left in it would change how names
    // resolve in later tests.
    void TearDown() override { ContextStore::Release(); }

    std::u16string Call(std::u16string_view procedure, std::vector<std::u16string> names,
                        const Attribute* excluded = nullptr) {
        return InvokeUserProcedure(*set, procedure, names, &object, excluded);
    }

    Model model;
    ObjectType* type = nullptr;
    // Built from model, which therefore has to be declared before it.
    RowObject object{*model.AddDocumentType(u"Other", nullptr, u"", u"", u"CVGSchema"), u"x"};
    com::Ptr<FakeSet> set = MakeSet();
    TraceRecorder traces;
};

TEST_F(LateBound, ArgumentsComeFromContextThenAttributesThenObjectThenTheirNames) {
    RowObject valve(*type, u"12");
    valve.fields[u"NAME"] = u"V-12";
    // The type also has a constant attribute Zone, so the result tells which of the two sources
    // was asked first.
    ContextStore::GetInstance().SetValue(u"Zone", u"from context");
    const Attribute* label = type->FindAttribute(u"Label", false);
    struct Case {
        std::vector<std::u16string> names;
        const Attribute* excluded;
        std::u16string expected;
    };
    // Missing matches nothing and arrives as its own name. The two CVG names are matched without
    // regard to case and give the type name Valve and the object name 12.
    const Case cases[] = {
        // The context wins over an attribute of the same name; arguments keep their order.
        {{u"Zone", u"Label", u"Missing"}, nullptr, u"from context|V-12|Missing"},
        // The attribute being evaluated is never evaluated again for its own arguments.
        {{u"Label", u"Label", u"Label"}, label, u"Label|Label|Label"},
        {{u"cvg_typename", u"CVG_OBJECTNAME", u"Cvg_TypeName"}, nullptr, u"Valve|12|Valve"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvokeUserProcedure(*set, u"Join", c.names, &valve, c.excluded), c.expected);
    // Without an object a name that is no context key stays itself.
    EXPECT_EQ(
        InvokeUserProcedure(*set, u"Join", {u"Zone", u"Label", u"CVG_TypeName"}, nullptr, nullptr),
        u"from context|Label|CVG_TypeName");
    // Falling back to the name itself is normal and leaves no trace.
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_F(LateBound, MissingProcedureIsTracedAndAnswersEmpty) {
    EXPECT_EQ(Call(u"Nothing", {}), u"");
    EXPECT_EQ(Call(u"Join_IsEnabled", {}), u"");
    EXPECT_EQ(Call(u"Join_ISENABLED", {}), u"");
    EXPECT_EQ(Call(u"Join_IsChecked", {}), u"");
    // The first number of a line depends on the procedure name: endings _IsEnabled and _IsChecked,
    // in exactly this case, get 2, while other names, including _ISENABLED, get 1.
    EXPECT_EQ(traces.Lines(), (std::vector<TraceLine>{
                                  {1, u"Unable to find function : Nothing"},
                                  {2, u"Unable to find function : Join_IsEnabled"},
                                  {1, u"Unable to find function : Join_ISENABLED"},
                                  {2, u"Unable to find function : Join_IsChecked"},
                              }));
}

TEST_F(LateBound, PropertiesAreReadWithoutAndWrittenWithOneArgument) {
    EXPECT_EQ(Call(u"Value", {}), u"stored");
    // Arguments are names to be resolved. Without this entry the property would receive the text
    // "NewValue" instead of "changed".
    ContextStore::GetInstance().SetValue(u"NewValue", u"changed");
    // One argument selects the setter, which has no result, so the answer is empty even though the
    // call worked.
    EXPECT_EQ(Call(u"Value", {u"NewValue"}), u"");
    EXPECT_EQ(set->value, u"changed");
    EXPECT_TRUE(traces.Lines().empty());
}

TEST_F(LateBound, FailedCallsAreTracedWithTheirError) {
    EXPECT_EQ(Call(u"Fail", {}), u"");
    // Join takes three arguments, so one is rejected before its body runs. The trace then carries
    // the error name with no message after it.
    EXPECT_EQ(Call(u"Join", {u"a"}), u"");
    EXPECT_EQ(traces.Lines(),
              (std::vector<TraceLine>{
                  {1, u"Error while executing function Fail : DISP_E_EXCEPTION procedure broke"},
                  {1, u"Error while executing function Join : DISP_E_BADPARAMCOUNT"},
              }));
}

TEST_F(LateBound, ResultsAsText) {
    EXPECT_EQ(Call(u"Null", {}), u"");
    // An error value returned by a successful call becomes the word ERROR, whereas a failed call
    // gives an empty text.
    EXPECT_EQ(Call(u"ErrorValue", {}), u"ERROR");
    EXPECT_EQ(Call(u"Number", {}), u"12.5");
    // Automation stores true as -1, and the text keeps that number.
    EXPECT_EQ(VariantToText(com::Variant::Boolean(true)), u"-1");
    EXPECT_EQ(VariantToText(com::Variant()), u"");
}

TEST(DispatchErrors, NamedOrNumbered) {
    EXPECT_EQ(DispatchErrorText(com::DISP_E_MEMBERNOTFOUND), u"DISP_E_MEMBERNOTFOUND");
    // The code is recognised by its value, even when it is built from a bare number.
    EXPECT_EQ(DispatchErrorText(com::MakeHResult(0x8002000F)), u"DISP_E_PARAMNOTOPTIONAL");
    EXPECT_EQ(DispatchErrorText(com::E_FAIL), u"Error number 80004005");
    // Codes without a name are written in upper-case hexadecimal without leading zeros.
    EXPECT_EQ(DispatchErrorText(com::MakeHResult(0x1F)), u"Error number 1F");
}

TEST_F(LateBound, InitializeReceivesTheWorkspaceObject) {
    const com::Ptr<FakeSet> workspace = MakeSet();
    // The hooks are shared state, so the previous ones are kept for restoring. The lambda refers
    // to the local workspace and must not stay installed after this test.
    const LateBoundHooks previous =
        SetLateBoundHooks({[&] { return com::Ptr<com::IDispatch>(workspace); }});
    EXPECT_EQ(CallInitialize(*set), com::S_OK);
    // Compared as IUnknown pointers to show that the set received this very object.
    EXPECT_EQ(set->initializedWith, static_cast<com::IUnknown*>(workspace.Get()));
    SetLateBoundHooks(previous);

    // A set without "Initialize" is still a set: the failure is only traced.
    class Bare : public com::DispatchObject<Bare, com::IDispatch> {
      public:
        static const com::DispatchTable<Bare>& Table() {
            // An empty table means that no name can be found, Initialize included.
            static const com::DispatchTable<Bare> table{};
            return table;
        }
    };
    const com::Ptr<Bare> bare(new Bare);
    EXPECT_EQ(CallInitialize(*bare), com::DISP_E_UNKNOWNNAME);
    // A single line also shows that the successful call above traced nothing.
    EXPECT_EQ(traces.Lines(),
              (std::vector<TraceLine>{
                  {1, u"Error while executing InvokeInitialize : function Initialize not found"}}));
}

TEST_F(LateBound, MethodByIdPassesValueAndFlag) {
    com::DispId id = -1;
    ASSERT_EQ(set->GetIdOfName(u"GetGeometry", &id), com::S_OK);
    EXPECT_EQ(InvokeMethodById(set.Get(), id, u"GetGeometry", com::Variant(u"POINT"), true),
              u"12.5;40");
    EXPECT_TRUE(set->lastBinary);
    EXPECT_EQ(set->lastValue, u"POINT");
    ASSERT_EQ(set->GetIdOfName(u"Fail", &id), com::S_OK);
    // The id of Fail is passed together with the name GetGeometry: the id decides which member
    // runs. A failed call answers "0.0#0.0" here, not an empty text.
    EXPECT_EQ(InvokeMethodById(set.Get(), id, u"GetGeometry", com::Variant(u"x"), false),
              u"0.0#0.0");
    // The one line comes from the failed call; the first call left none.
    EXPECT_EQ(traces.Lines().size(), 1u);
}

} // namespace
} // namespace vesk::schema::testing
