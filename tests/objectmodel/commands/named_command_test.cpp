// The named command object: creation by name, parameters, the errors hosts
// see, and wrapping a behaviour's command.
#include "commands/named_command.h"
#include "cvo/errors.h"
#include "platform/com/registry.h"
#include "view_fixture.h"

namespace vesk::objectmodel::commands {
namespace {

using testing::Log;
using Strings = std::vector<std::u16string>;

// Drives a NamedCommand the way a host does: a name makes the inner command, a parameter text
// initialises it, and calls on the object are passed to it. Failures are read back as an error
// number plus the error info left behind, and successful runs are read from the log that the "Rec"
// test command writes. The last test attaches a command that an event binding already holds, to
// check shared ownership.
class NamedCommandTest : public testing::ViewTest {
  protected:
    // The error number and description the last call left.
    static std::pair<com::HResult, std::u16string> LastError(com::HResult hr) {
        // The argument is evaluated before this body runs, so the info taken here is the one that
        // call left. Taking it also clears it, so one failure cannot be mistaken for the next.
        const auto info = com::TakeErrorInfo();
        return {hr, info ? info->description : u""};
    }
    com::Ptr<NamedCommand> object_ = com::Ptr<NamedCommand>(new NamedCommand);
};

TEST_F(NamedCommandTest, HostsCreateItByClassThroughTheRegistry) {
    void* made = nullptr;
    ASSERT_EQ(com::CreateInstance(u"CVO.CvCommand", cvo::ICvCommand::kIid, &made), com::S_OK);
    // CreateInstance hands out a pointer that already carries a reference; Adopt takes that
    // reference over, so it is released exactly once.
    const auto command = com::Ptr<cvo::ICvCommand>::Adopt(static_cast<cvo::ICvCommand*>(made));
    // Starts as a non-empty text, so the empty result below proves that GetName wrote to it.
    std::u16string name = u"unset";
    EXPECT_EQ(command->GetName(&name), com::S_OK);
    EXPECT_EQ(name, u"");
}

TEST_F(NamedCommandTest, CallsBeforeANameFailWithTheNameMustBeInitialised) {
    std::u16string text;
    // 1 is neither of the VariantBool answers 0 and -1, so finding it unchanged later shows that
    // the failing calls left the output alone.
    cvo::VariantBool flag = 1;
    const std::u16string message = u"Command name must be initialized";
    EXPECT_EQ(LastError(object_->Execute()), std::make_pair(cvo::MessageResult(1242), message));
    EXPECT_EQ(LastError(object_->IsEnabled(&flag)).first, cvo::MessageResult(1242));
    EXPECT_EQ(LastError(object_->IsChecked(&flag)).first, cvo::MessageResult(1242));
    EXPECT_EQ(LastError(object_->GetStatusText(&text)).first, cvo::MessageResult(1242));
    EXPECT_EQ(LastError(object_->GetToolTipText(&text)).first, cvo::MessageResult(1242));
    EXPECT_EQ(flag, 1);
    // Each failure above had its info taken by LastError, so nothing may be left over here.
    const auto info = com::PeekErrorInfo();
    EXPECT_EQ(info, nullptr);
}

TEST_F(NamedCommandTest, NamesThatAreNoCommandOrCannotBeMadeAreRefusedButKept) {
    const struct {
        std::u16string_view name;
        int error;
    } cases[] = {
        {u"CVGCommandDigitDrawing", 1239},
        {u"cvgcommandlegend", 1239},
        {u"CVGCommandBuildTree", 1241}, // no layer here builds it
    };
    // One object goes through all the cases, so each refused name replaces the one before it. The
    // second case differs from a known class only in letter case and still gives 1239; 1241 is for
    // a known class that cannot be created.
    for (const auto& c : cases) {
        EXPECT_EQ(LastError(object_->PutName(c.name)).first, cvo::MessageResult(c.error))
            << text::ToUtf8(c.name);
        std::u16string name;
        object_->GetName(&name);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(object_->Attached(), nullptr);
    }
}

TEST_F(NamedCommandTest, TheParameterSetFirstIsGivenWhenTheNameIsSet) {
    // With no name there is no command to initialise yet, so the text is just kept and the call
    // succeeds.
    ASSERT_EQ(object_->PutParameter(u"first"), com::S_OK);
    ASSERT_EQ(object_->PutName(u"Rec"), com::S_OK);
    Command* attached = object_->Attached();
    ASSERT_EQ(object_->Execute(), com::S_OK);
    // The entry ends in a space because the log line closes with the current view name, which is
    // empty here.
    EXPECT_EQ(Log(), Strings{u"first Execute "});
    // The same name again keeps the same command.
    ASSERT_EQ(object_->PutName(u"Rec"), com::S_OK);
    EXPECT_EQ(object_->Attached(), attached);

    // With a command attached, a new parameter initialises it at once. The refusal is reported as
    // 1240, yet the text stays readable.
    EXPECT_EQ(LastError(object_->PutParameter(u"refuse")).first, cvo::MessageResult(1240));
    std::u16string parameter;
    object_->GetParameter(&parameter);
    EXPECT_EQ(parameter, u"refuse");
    // A new name is initialised with the kept text, and stays attached when refused.
    EXPECT_EQ(LastError(object_->PutName(u"CVGCommandLegend")).first, com::S_OK);
    // Clears the kept "refuse", which would otherwise be given to the next Rec and make PutName
    // fail.
    object_->PutParameter(u"");
    EXPECT_EQ(LastError(object_->PutName(u"Rec")).first, com::S_OK);
    EXPECT_EQ(object_->PutParameter(u"refuse again"), cvo::MessageResult(1240));
    // The line above checks the result without LastError, so its error info is removed here before
    // it can reach a later test.
    com::TakeErrorInfo();
    EXPECT_NE(object_->Attached(), nullptr);
}

TEST_F(NamedCommandTest, StateAndTextsComeFromTheCommand) {
    ASSERT_EQ(object_->PutName(u"CVGCommandLegend"), com::S_OK);
    std::u16string text;
    object_->GetToolTipText(&text);
    EXPECT_EQ(text, u"Show/Hide Legend");
    object_->GetStatusText(&text);
    EXPECT_EQ(text, u"Show or Hide the legend in the current view");
    cvo::VariantBool enabled = 0;
    object_->IsEnabled(&enabled);
    EXPECT_EQ(enabled, 0); // no current view
    // Setting the context value is enough to enable the command; the answer changes from 0 to -1,
    // the COM form of true.
    SetContext(u"CVG_ViewName", u"some view");
    object_->IsEnabled(&enabled);
    EXPECT_EQ(enabled, -1);
}

TEST_F(NamedCommandTest, AThrowingCommandIsTracedAndTheHostSeesSuccess) {
    ASSERT_EQ(object_->PutName(u"CVGCommandDelegate"), com::S_OK);
    EXPECT_EQ(object_->Execute(), com::S_OK);
}

TEST_F(NamedCommandTest, ABehavioursCommandIsSharedNotTaken) {
    EventTable& events = Session::GetInstance().Events();
    ASSERT_TRUE(events.BindCommandByName(u"LeftClick", 3, u"Plant", u"Rec", u"bound", 0));
    // Copies the shared pointer, so the test holds the command alongside the binding until the
    // reset below.
    auto command = events.FindBinding(u"LeftClick", 3, u"Plant")->command;
    object_->AttachCommand(nullptr, command);
    EXPECT_FALSE(object_->OwnsCommand());
    std::u16string name, parameter;
    object_->GetName(&name);
    object_->GetParameter(&parameter);
    // Neither PutName nor PutParameter was called on this object, so both texts must come from the
    // attached command.
    EXPECT_EQ(name, u"Rec");
    EXPECT_EQ(parameter, u"bound");

    // The behaviour's command replaced: the object still holds a live one.
    events.ClearCommand(u"LeftClick", 3, u"Plant");
    // With the binding cleared and this reference dropped, the Execute below works only if the
    // object keeps a reference of its own.
    command.reset();
    EXPECT_EQ(object_->Execute(), com::S_OK);
    EXPECT_EQ(Log(), Strings{u"bound Execute "});
    // Another name releases it and makes an own command.
    ASSERT_EQ(object_->PutName(u"CVGCommandLegend"), com::S_OK);
    EXPECT_TRUE(object_->OwnsCommand());
}

} // namespace
} // namespace vesk::objectmodel::commands
