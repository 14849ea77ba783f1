/*
 * Checks how command texts are split, and how the wrapper turns a text into a command object,
 * keeps it and passes calls on. Texts that begin with Algo go to the algorithm object by late
 * binding; others make a command from the workspace, which gets its name and parameter once and is
 * then reused. The fakes write each step to a log, so the tests can tell a reused command from a
 * new one and see the order of calls. The wrapper must be given its workspace or algorithm object
 * first, and giving it again drops the kept commands.
 */
#include "commands/command_text.h"
#include "commands/commands_wrapper.h"
#include "errors/component_error.h"
#include "platform/com/error_info.h"
#include "platform/text/utf.h"
#include "stubs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vesk::tools {
namespace {

using cvo::testing::StubCommand;
using cvo::testing::StubWorkspace;

std::string Utf8Of(std::u16string_view text) {
    return text::ToUtf8(text);
}

// A command that records what it was given and answers from the test's settings.
struct FakeCommand final : com::Object<FakeCommand, StubCommand> {
    // Logs into the workspace's list, so the steps of several commands appear in one sequence.
    explicit FakeCommand(std::vector<std::string>& log) : log(log) {}
    com::HResult PutName(std::u16string_view n) override {
        log.push_back("name " + Utf8Of(n));
        // The one name that is refused. It is logged before the refusal and not stored, which lets
        // a test follow the failure path.
        if (n == u"Bogus") return com::ReportError(u"CVO", u"Unknown command name", 0x80040201);
        name = n;
        return com::S_OK;
    }
    // Only logged: no answer of this fake depends on the parameter.
    com::HResult PutParameter(std::u16string_view p) override {
        log.push_back("parameter " + Utf8Of(p));
        return com::S_OK;
    }
    com::HResult IsEnabled(cvo::VariantBool* out) override {
        *out = enabled ? -1 : 0;
        return com::S_OK;
    }
    com::HResult IsChecked(cvo::VariantBool* out) override {
        *out = -1;
        return com::S_OK;
    }
    // Logs the name alone, so two commands that differ in their parameter are told apart by the
    // creation count.
    com::HResult Execute() override {
        log.push_back("execute " + Utf8Of(name));
        return com::S_OK;
    }
    com::HResult GetToolTipText(std::u16string* out) override {
        *out = u"tip " + name;
        return com::S_OK;
    }
    com::HResult GetStatusText(std::u16string* out) override {
        *out = u"status " + name;
        return com::S_OK;
    }
    std::vector<std::string>& log;
    std::u16string name;
    // Copied from the workspace at creation; changing the workspace's flag later does not reach a
    // command that exists.
    bool enabled = true;
};

struct FakeWorkspace final : com::Object<FakeWorkspace, StubWorkspace> {
    com::HResult CreateCommand(cvo::ICvCommand** out) override {
        // Counts commands that later fail to take their name as well.
        ++created;
        // Keeps a second reference, so a test can look at the newest command after the wrapper has
        // taken its own.
        last = com::Make<FakeCommand>(log);
        last->enabled = enabled;
        *out = com::Ptr<cvo::ICvCommand>(last).Detach();
        return com::S_OK;
    }
    std::vector<std::string> log;
    com::Ptr<FakeCommand> last;
    int created = 0;
    bool enabled = true;
};

// An algorithm command object or the algorithm object itself: every member called by name is
// logged and answers its name as text (or true for the state members).
class FakeAlgo final : public com::DispatchObject<FakeAlgo, com::IDispatch> {
  public:
    // The tag starts each log line and is also the text answered, so it shows which object was
    // reached.
    explicit FakeAlgo(std::vector<std::string>& log, std::string tag = "algo")
        : log_(log), tag_(std::move(tag)) {}
    static const com::DispatchTable<FakeAlgo>& Table() {
        // Built on the first call and shared by all objects of the class; it holds handlers and no
        // state of an object.
        static const com::DispatchTable<FakeAlgo> table = [] {
            std::initializer_list<com::DispatchMember<FakeAlgo>> members = {
                {u"FindLoops", &Child},
                {u"FindPath", &Child},
                {u"Rotation", &Child},
                {u"ShowDialogParameters", &Log<0>},
                {u"DialogParametersChecked", &Log<1>},
                {u"DialogParametersEnabled", &Log<1>},
                {u"DialogParametersStatusText", &Log<2>},
                {u"DialogParametersToolTipText", &Log<2>},
                {u"Reset", &Log<0>},
                {u"ResetEnabled", &Log<1>},
                {u"ResetStatusText", &Log<2>},
                {u"ResetToolTipText", &Log<2>},
                {u"InitParametersFromDialog", &Log<0>},
                {u"ExecuteOnActiveView", &Log<0>},
                {u"IsEnabled", &Log<1>},
                {u"ToolTipText", &Log<2>},
                {u"StatusText", &Log<2>},
            };
            return com::DispatchTable<FakeAlgo>(members);
        }();
        return table;
    }
    int children = 0;

  private:
    // Which member ran is not passed to a handler: the log names the object, and tests check
    // the order of calls through the wrapper's own choices.
    static com::HResult Child(FakeAlgo& self, std::span<const com::Variant>, com::Variant* r) {
        // Counted before the tag is made, so the first child is command1 and the second command2.
        // The count shows whether the wrapper kept a child or asked again.
        ++self.children;
        self.log_.push_back(self.tag_ + " child");
        *r = com::Variant::Dispatch(com::Ptr<com::IUnknown>(static_cast<com::IDispatch*>(
            new FakeAlgo(self.log_, "command" + std::to_string(self.children)))));
        return com::S_OK;
    }
    // The number picks the answer: 0 leaves the result alone, 1 answers true, 2 answers the tag as
    // text.
    template <int Kind>
    static com::HResult Log(FakeAlgo& self, std::span<const com::Variant>, com::Variant* r) {
        self.log_.push_back(self.tag_ + " call");
        if (Kind == 1) *r = com::Variant::Boolean(true);
        if (Kind == 2) *r = com::Variant(text::FromUtf8(self.tag_));
        return com::S_OK;
    }
    std::vector<std::string>& log_;
    std::string tag_;
};

TEST(CommandTextTest, SplitsAtTheFirstHash) {
    // A later hash stays in the parameter, as in A#b#c. A text that ends in a hash gives the same
    // parts as one without any.
    const struct {
        std::u16string_view text, name, parameter;
    } cases[] = {
        {u"CVGCommandFitAll", u"CVGCommandFitAll", u""},
        {u"CVGCommandTileWindows#cvTileCascade", u"CVGCommandTileWindows", u"cvTileCascade"},
        {u"A#b#c", u"A", u"b#c"},
        {u"A#", u"A", u""},
        {u"#x", u"", u"x"},
    };
    for (const auto& c : cases) {
        const CommandText split = SplitCommandText(c.text);
        EXPECT_EQ(split.name, c.name) << Utf8Of(c.text);
        EXPECT_EQ(split.parameter, c.parameter) << Utf8Of(c.text);
    }
    EXPECT_TRUE(IsLayoutCommand(u"AlgoFindLoops"));
    // The prefix is compared by case, unlike command keys. A text shorter than the prefix is no
    // layout command either.
    EXPECT_FALSE(IsLayoutCommand(u"algoFindLoops"));
    EXPECT_FALSE(IsLayoutCommand(u"Alg"));
    EXPECT_EQ(CommandKey(u"CVGCommandFitAll"), CommandKey(u"cvgcommandFITALL"));
}

class WrapperTest : public ::testing::Test {
  protected:
    // The workspace pointer is a member made before this body runs, so every test starts with a
    // wrapper that has one.
    WrapperTest() { wrapper_->PutCvWorkspace(workspace_); }
    com::Ptr<FakeWorkspace> workspace_ = com::Make<FakeWorkspace>();
    com::Ptr<CommandsWrapper> wrapper_ = com::Make<CommandsWrapper>();
};

TEST_F(WrapperTest, MakesOneCommandPerTextWhateverItsCase) {
    bool enabled = false;
    ASSERT_EQ(wrapper_->IsCommandEnabled(u"CVGCommandTileWindows#cvTileCascade", &enabled),
              com::S_OK);
    EXPECT_TRUE(enabled);
    // The text differs from the first in case only and so finds the kept command: one creation,
    // one name, one parameter.
    EXPECT_EQ(wrapper_->ExecuteCommand(u"cvgcommandtilewindows#CVTILECASCADE"), com::S_OK);
    EXPECT_EQ(workspace_->created, 1);
    EXPECT_EQ(workspace_->log,
              (std::vector<std::string>{"name CVGCommandTileWindows", "parameter cvTileCascade",
                                        "execute CVGCommandTileWindows"}));
    // Another parameter is another command; setting the workspace again forgets them all.
    wrapper_->ExecuteCommand(u"CVGCommandTileWindows#cvTileVertically");
    // Same name but another parameter, so the key covers the whole text and not just the part
    // before the hash.
    EXPECT_EQ(workspace_->created, 2);
    wrapper_->PutCvWorkspace(workspace_);
    wrapper_->ExecuteCommand(u"CVGCommandTileWindows#cvTileCascade");
    // This text had a command before, but setting the workspace dropped it, even though it is the
    // same workspace.
    EXPECT_EQ(workspace_->created, 3);
}

TEST_F(WrapperTest, RunsOnlyEnabledCommandsAndAnswersTheirTexts) {
    // Has to be set before the first use, since a command takes the flag when it is created.
    workspace_->enabled = false;
    EXPECT_EQ(wrapper_->ExecuteCommand(u"CVGCommandFitAll"), com::S_OK);
    // No execute entry follows, yet the call succeeded. The empty parameter is set even when the
    // text has no hash.
    EXPECT_EQ(workspace_->log, (std::vector<std::string>{"name CVGCommandFitAll", "parameter "}));
    std::u16string tip, status;
    bool checked = false;
    wrapper_->GetCommandToolTip(u"CVGCommandFitAll", &tip);
    wrapper_->GetCommandStatus(u"CVGCommandFitAll", &status);
    wrapper_->IsCommandChecked(u"CVGCommandFitAll", &checked);
    EXPECT_EQ(tip, u"tip CVGCommandFitAll");
    EXPECT_EQ(status, u"status CVGCommandFitAll");
    EXPECT_TRUE(checked);
    // "algo" in another case is a workspace command.
    wrapper_->IsCommandEnabled(u"algoFindLoops", &checked);
    // Reaching the workspace at all shows that the text was not taken for a layout command.
    EXPECT_EQ(workspace_->last->name, u"algoFindLoops");
}

TEST_F(WrapperTest, NamesTheTextInFailuresAndCachesNothingThen) {
    // Empties the error slot first, so what is read below comes from this test's call.
    com::TakeErrorInfo();
    bool enabled = true;
    EXPECT_EQ(wrapper_->IsCommandEnabled(u"Bogus#x", &enabled), 0x80040201);
    // The answer started as true, so the wrapper itself sets it to false on failure.
    EXPECT_FALSE(enabled);
    const auto info = com::TakeErrorInfo();
    ASSERT_TRUE(info);
    // The component's message is kept, with the whole text added, hash and parameter included.
    EXPECT_EQ(info->description, u"Unknown command name on Bogus#x");
    EXPECT_EQ(wrapper_->ExecuteCommand(u"Bogus#x"), 0x80040201);
    // The first call made a command that failed to take its name. It was not kept, so the second
    // call made another and failed in the same way.
    EXPECT_EQ(workspace_->created, 2);
}

TEST_F(WrapperTest, WithoutWorkspaceOrTextNothingIsAsked) {
    auto bare = com::Make<CommandsWrapper>();
    // Starts as true, and the text as x, so the checks below show that the wrapper clears its
    // answers instead of leaving them.
    bool answer = true;
    std::u16string text = u"x";
    EXPECT_EQ(bare->ExecuteCommand(u"CVGCommandFitAll"), com::S_OK);
    EXPECT_EQ(bare->IsCommandEnabled(u"CVGCommandFitAll", &answer), com::S_OK);
    EXPECT_FALSE(answer);
    EXPECT_EQ(bare->GetCommandToolTip(u"AlgoFindLoops", &text), com::S_OK);
    EXPECT_EQ(text, u"");
    // An empty text makes no command, even with a workspace set.
    EXPECT_EQ(wrapper_->IsCommandEnabled(u"", &answer), com::S_OK);
    EXPECT_EQ(workspace_->created, 0);
}

TEST_F(WrapperTest, LayoutCommandsGoToTheAlgorithmObject) {
    std::vector<std::string> log;
    auto algo = com::Ptr<FakeAlgo>(new FakeAlgo(log));
    // The test keeps its own pointer as well, to read the child count after each step.
    wrapper_->PutCvAlgo(com::Ptr<com::IDispatch>(algo.Get()));

    bool answer = false;
    EXPECT_EQ(wrapper_->IsCommandEnabled(u"AlgoFindLoops", &answer), com::S_OK);
    EXPECT_TRUE(answer);
    // Executed without asking the enabled state: the parameters first, then the run.
    EXPECT_EQ(wrapper_->ExecuteCommand(u"AlgoFindLoops"), com::S_OK);
    // The enabled question asks for the child and calls it once. Executing reuses that child and
    // calls it twice, for the parameters and for the run.
    EXPECT_EQ(log, (std::vector<std::string>{"algo child", "command1 call", "command1 call",
                                             "command1 call"}));
    std::u16string text;
    wrapper_->GetCommandStatus(u"AlgoFindPath", &text);
    // Another search has its own child, the second one.
    EXPECT_EQ(text, u"command2");
    wrapper_->GetCommandToolTip(u"AlgoDialogParameters", &text);
    // The dialog texts are answered by the algorithm object itself, so no child is made and the
    // count stays at 2.
    EXPECT_EQ(text, u"algo");
    EXPECT_EQ(algo->children, 2);

    // Checked: only the parameter dialog answers; other texts are not even looked up.
    log.clear();
    EXPECT_EQ(wrapper_->IsCommandChecked(u"AlgoDialogParameters", &answer), com::S_OK);
    EXPECT_TRUE(answer);
    for (const char16_t* name : {u"AlgoReset", u"AlgoFindPath", u"AlgoFoo"}) {
        EXPECT_EQ(wrapper_->IsCommandChecked(name, &answer), com::S_OK);
        // Even the unknown AlgoFoo succeeds with false here, while the other members fail on it.
        EXPECT_FALSE(answer);
    }
    // A single entry, from the dialog question; the three other texts did not touch the object.
    EXPECT_EQ(log, std::vector<std::string>{"algo call"});
    // Setting the object again forgets its commands.
    wrapper_->PutCvAlgo(com::Ptr<com::IDispatch>(algo.Get()));
    wrapper_->ExecuteCommand(u"AlgoFindLoops");
    // Children 1 and 2 were made before; the dropped FindLoops command is asked for again and
    // becomes the third.
    EXPECT_EQ(algo->children, 3);
}

TEST_F(WrapperTest, UnknownLayoutTextsFailInTheMembersThatLookThemUp) {
    std::vector<std::string> log;
    wrapper_->PutCvAlgo(com::Ptr<com::IDispatch>(static_cast<com::IDispatch*>(new FakeAlgo(log))));
    // One text has an unknown name. The other has a known name with a parameter, and layout texts
    // take none.
    for (const char16_t* name : {u"AlgoFoo", u"AlgoFindLoops#p"}) {
        bool answer = true;
        std::u16string text;
        com::TakeErrorInfo();
        EXPECT_EQ(wrapper_->ExecuteCommand(name), kCommandError);
        EXPECT_EQ(com::TakeErrorInfo()->description,
                  u"Unknown command name on " + std::u16string(name));
        EXPECT_EQ(wrapper_->IsCommandEnabled(name, &answer), kCommandError);
        EXPECT_EQ(wrapper_->GetCommandToolTip(name, &text), kCommandError);
        EXPECT_EQ(wrapper_->GetCommandStatus(name, &text), kCommandError);
    }
    // Both texts are turned down before any member of the algorithm object is called.
    EXPECT_TRUE(log.empty());
}

TEST_F(WrapperTest, AnswersByNameForHosts) {
    com::Variant result;
    const com::Variant args[] = {com::Variant(u"CVGCommandFitAll")};
    // The member name is matched whatever its case, so a host may spell it as it likes.
    ASSERT_EQ(com::CallByName(wrapper_.Get(), u"iscommandenabled", args, &result), com::S_OK);
    EXPECT_EQ(result.Type(), com::VarType::Bool);
    // Compared with zero because true in a COM boolean is -1, not 1.
    EXPECT_NE(result.IntegerValue(), 0);
    ASSERT_EQ(com::CallByName(wrapper_.Get(), u"CvWorkspace", {}, &result), com::S_OK);
    // Read by name, the property gives back the very object that was set.
    EXPECT_EQ(result.Object(), static_cast<com::IUnknown*>(workspace_.Get()));
}

} // namespace
} // namespace vesk::tools
