/*
 * Runs commands by number and reads graphic values, context attributes and the application object
 * through the workspace. LegacyTest fills the layers with lambdas that work on its own fields:
 * runs_ collects the executed numbers, mode_ feeds the checked state and set_ keeps the last
 * property written. Each test calls the workspace and then compares its out-parameters, error
 * numbers or those fields.
 */
#include "session/context_store.h"
#include "session/numbered_commands.h"
#include "workspace_fixture.h"

namespace vesk::objectmodel::testing {
namespace {

class Numbered final : public NumberedCommandObject {
  public:
    // All three arguments are borrowed. Because mode is a pointer, IsChecked uses the value mode_
    // has at the moment of the call, not at construction.
    Numbered(const NumberedCommand& row, std::vector<int>* runs, const int* mode)
        : row_(row), runs_(runs), mode_(mode) {}
    void Execute() override { runs_->push_back(row_.number); }
    bool IsEnabled() override { return row_.number != 110; }
    // The select mode (200) is checked in mode 0, the pan mode (150) in mode 3.
    bool IsChecked() override {
        return (row_.number == 200 && *mode_ == 0) || (row_.number == 150 && *mode_ == 3);
    }

  private:
    const NumberedCommand& row_;
    std::vector<int>* runs_;
    const int* mode_;
};

class LegacyTest : public WorkspaceTest {
  protected:
    LegacyTest() {
        layers_.numberedCommand = [this](const NumberedCommand& row) {
            return std::make_unique<Numbered>(row, &runs_, &mode_);
        };
        layers_.graphics.graphicClass = [](Text type, Text object) -> std::optional<int> {
            // P1 has class 2006 and L1 has 2004, and other objects have none. GetPosition
            // therefore accepts P1 and refuses L1, while GetListPoints does the reverse.
            if (object == u"P1") return 2006;
            if (object == u"L1") return 2004;
            (void)type;
            return std::nullopt;
        };
        layers_.graphics.position = [](Text, Text) { return std::pair{12.5, -3.0}; };
        layers_.graphics.pointList = [](Text, Text, bool ends) -> std::optional<std::u16string> {
            return ends ? u"0#0#1#1#2#2" : u"1#1";
        };
        layers_.graphics.property = [](Text, Text, Text p) -> std::optional<std::u16string> {
            return u"value of " + std::u16string(p);
        };
        layers_.graphics.setProperty = [this](Text, Text object, Text p, Text v) {
            set_ = Utf8(object) + "." + Utf8(p) + "=" + Utf8(v);
            return true;
        };
        // The base constructor handed over layers_ before these lambdas were set, so they are
        // installed again.
        Install();
    }
    std::vector<int> runs_;
    int mode_ = 0;
    std::string set_;
};

TEST_F(LegacyTest, NumbersRunTheirCommandsAndAnswerTheirStates) {
    const auto enabled = [&](std::int16_t n) {
        // Starting at -1 shows that the call wrote an answer, since the expected ones are 0 and 1.
        std::int16_t v = -1;
        workspace_->IsEnable(n, &v);
        return v;
    };
    const auto checked = [&](std::int16_t n) {
        std::int16_t v = -1;
        workspace_->IsChecked(n, &v);
        return v;
    };
    workspace_->Execute(140);
    workspace_->Execute(999);
    EXPECT_EQ(runs_, (std::vector<int>{140}));
    // A number outside the table does nothing: disabled and never checked, whatever the
    // session layer answers for it.
    EXPECT_EQ(enabled(999), 0);
    EXPECT_EQ(enabled(-1), 0);
    EXPECT_EQ(checked(999), 0);
    EXPECT_EQ(enabled(110), 0);
    EXPECT_EQ(enabled(140), 1);
    EXPECT_EQ(checked(200), 1);
    EXPECT_EQ(checked(150), 0);
    mode_ = 3;
    EXPECT_EQ(checked(200), 0);
    EXPECT_EQ(checked(150), 1);

    // 100 and 101 are the workspace's own open and close.
    workspace_->Initialize(WriteSession());
    EXPECT_EQ(enabled(100), 1);
    EXPECT_EQ(enabled(101), 0);
    workspace_->Execute(100);
    EXPECT_TRUE(Session::GetInstance().IsOpen());
    EXPECT_EQ(enabled(100), 0);
    EXPECT_EQ(enabled(101), 1);
    EXPECT_EQ(checked(100), 0);
    // With the record emptied, the empty list after the second Execute(100) shows that opening an
    // open session raises no event.
    sink_->Clear();
    workspace_->Execute(100);
    EXPECT_EQ(sink_->Names(), std::vector<std::string>{});
    workspace_->PutSaveMode(1);
    workspace_->Execute(101);
    EXPECT_FALSE(Session::GetInstance().IsOpen());
}

TEST_F(LegacyTest, GraphicValuesNeedAnObjectOfTheRightClass) {
    double x = 0;
    double y = 0;
    // The caller gives object, then type; the layer lambdas receive type, then object.
    EXPECT_EQ(workspace_->GetPosition(u"P1", u"Pump", &x, &y), com::S_OK);
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(y, -3.0);
    const Failure link = Check(workspace_->GetPosition(u"L1", u"Pipe", &x, &y));
    EXPECT_EQ(link.hr, Number(1265));
    EXPECT_EQ(link.description, "Graphic object not found");

    std::u16string text;
    EXPECT_EQ(workspace_->GetListPoints(u"L1", u"Pipe", 1, &text), com::S_OK);
    EXPECT_EQ(text, u"0#0#1#1#2#2");
    EXPECT_EQ(workspace_->GetListPoints(u"L1", u"Pipe", 0, &text), com::S_OK);
    EXPECT_EQ(text, u"1#1");
    EXPECT_EQ(Check(workspace_->GetListPoints(u"P1", u"Pump", 0, &text)).hr, Number(1265));

    EXPECT_EQ(workspace_->GetPropertyValue(u"L1", u"Pipe", u"state", &text), com::S_OK);
    EXPECT_EQ(text, u"value of state");
    EXPECT_EQ(workspace_->SetPropertyValue(u"P1", u"Pump", u"state", u"on"), com::S_OK);
    EXPECT_EQ(set_, "P1.state=on");
    // Property access took both P1 and L1 above, so it is the missing class of X that fails here,
    // not a wrong one.
    EXPECT_EQ(Check(workspace_->SetPropertyValue(u"X", u"Pump", u"state", u"on")).hr, Number(1265));
    EXPECT_EQ(Check(workspace_->GetUserData(u"X", u"Pump", u"k", &text)).hr, Number(1265));
}

TEST_F(LegacyTest, ContextValuesAreReadOnlyWithASession) {
    workspace_->SetContextAttribute(u"CVG_Custom", u"42");
    // A non-empty start value shows that reading without a session writes an empty text instead of
    // leaving the parameter alone.
    std::u16string value = u"unchanged";
    workspace_->GetContextAttribute(u"CVG_Custom", &value);
    EXPECT_EQ(value, u"");
    Open();
    workspace_->SetContextAttribute(u"CVG_Custom", u"42");
    // The name was stored as CVG_Custom, so lookup ignores case.
    workspace_->GetContextAttribute(u"cvg_custom", &value);
    EXPECT_EQ(value, u"42");
}

// The out-parameter stays as passed while a workspace is current.
TEST_F(LegacyTest, GetApplicationGivesNoObject) {
    const Object passed = Named(u"host's");
    // out borrows the pointer that passed owns, so no reference has to be released for it.
    com::IUnknown* out = passed.Get();
    workspace_->GetApplication(&out);
    EXPECT_EQ(out, passed.Get());
    workspace_->Terminate();
    workspace_->GetApplication(&out);
    EXPECT_EQ(out, nullptr);
}

} // namespace
} // namespace vesk::objectmodel::testing
