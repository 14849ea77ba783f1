/*
 * Calls the workspace through IDispatch by member name, as a scripting host would. Call queries
 * the workspace for its dispatch interface and passes name, arguments and an optional result slot
 * to com::CallByName. The test is one sequence: it initialises, opens, reads back, provokes
 * failures and closes, so later calls depend on the state earlier ones left.
 */
#include "workspace_fixture.h"

namespace vesk::objectmodel::testing {
namespace {

class LateBindingTest : public WorkspaceTest {
  protected:
    com::HResult Call(std::u16string_view name, std::vector<com::Variant> args,
                      com::Variant* result = nullptr) {
        auto dispatch = com::Ptr<cvo::ICvWorkspace>(workspace_.Get()).As<com::IDispatch>();
        return com::CallByName(dispatch.Get(), name, args, result);
    }
};

// Names match ignoring case; properties read and write; out-parameters
// become results; failures keep their codes and error information.
TEST_F(LateBindingTest, MembersAreCalledByName) {
    com::Variant result;
    EXPECT_EQ(Call(u"initialize", {com::Variant(WriteSession())}), com::S_OK);
    EXPECT_EQ(Call(u"SaveMode", {com::Variant(u"1")}), com::S_OK);
    EXPECT_EQ(Call(u"SaveMode", {}, &result), com::S_OK);
    EXPECT_EQ(Describe(result), "1");
    EXPECT_EQ(Call(u"OpenSession", {com::Variant::Boolean(false), com::Variant::Boolean(false)}),
              com::S_OK);
    EXPECT_EQ(Call(u"IsSessionOpen", {}, &result), com::S_OK);
    // A true boolean comes back as -1, so a comparison with 1 would fail.
    EXPECT_EQ(result.IntegerValue(), -1);
    EXPECT_EQ(Call(u"SessionFileName", {}, &result), com::S_OK);
    EXPECT_EQ(result.Text(), Path("plant.ini"));

    EXPECT_EQ(Call(u"SetEffect", {com::Variant(std::int32_t{2000}), com::Variant(0.0)}),
              Number(1225));
    EXPECT_EQ(Utf8(com::TakeErrorInfo()->description), "Invalid value");
    // These refusals carry dispatch codes, whereas the bad effect value above came back as a
    // numbered workspace error with a description.
    EXPECT_EQ(Call(u"CloseSession", {com::Variant(std::int32_t{1})}), com::DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(u"SetTraceLevel", {com::Variant(u"high")}), com::DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Call(u"NoSuchMember", {}), com::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(Call(u"CloseSession", {}), com::S_OK);
    EXPECT_FALSE(Session::GetInstance().IsOpen());
}

} // namespace
} // namespace vesk::objectmodel::testing
