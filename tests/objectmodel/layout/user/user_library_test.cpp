/*
 * Runs user commands written as library#function#arguments against real shared libraries, and
 * checks which libraries load, which functions can be reached and what they receive.
 * UserLibraryTest feeds the command its folder list through a replaceable source, while Sample
 * opens the same sample_plugin.so and reads back what the plug-in recorded. Both sides see one
 * loaded copy and so the same globals, which is why the counts are compared as absolute numbers.
 * Failures are read from the traces the base fixture collects.
 */
#include "checkout.h"
#include "commands/user/user_command.h"
#include "commands/user/user_libraries.h"
#include "platform/text/utf.h"
#include "temp_dir.h"
#include "user_hooks.h"

#include <dlfcn.h>
#include <filesystem>

namespace vesk::objectmodel::commands::testing {
namespace {

namespace fs = std::filesystem;

// The test libraries, built beside the test program.
std::string Plugins() {
    return (vesk::testing::ProgramDir() / "plugins").string();
}

// What the sample library's last call received, read through its own exports.
class Sample {
  public:
    Sample() : module_(dlopen((Plugins() + "/sample_plugin.so").c_str(), RTLD_NOW)) {}
    ~Sample() {
        if (module_ != nullptr) dlclose(module_);
    }
    int Calls() const { return Get<int (*)()>("sample_calls")(); }
    // Null means the function received no argument text at all, which differs from an empty text.
    const char16_t* Joined() const { return Get<const char16_t* (*)()>("sample_joined")(); }
    // Copies each value, because the pointers lead into the plug-in's own storage, which its next
    // recorded call replaces.
    std::vector<std::u16string> Values() const {
        std::vector<std::u16string> out;
        for (int i = 0; i < Get<int (*)()>("sample_value_count")(); ++i)
            out.emplace_back(Get<const char16_t* (*)(int)>("sample_value")(i));
        return out;
    }

  private:
    // F must spell the export's exact signature: the cast from dlsym checks nothing.
    template <typename F> F Get(const char* name) const {
        return reinterpret_cast<F>(dlsym(module_, name));
    }
    void* module_;
};

class UserLibraryTest : public UserCommandFixture {
  protected:
    void SetUp() override {
        UserCommandFixture::SetUp();
        // The lambda reads folders_ when it is asked, so the assignment below and later changes in
        // a test take effect without setting the source again.
        previous_ = SetPluginFolderSource([this] { return folders_; });
        folders_ = {text::FromUtf8(Plugins())};
    }
    void TearDown() override {
        // Dropping the libraries also forgets failed loads, which would otherwise carry over into
        // the next test.
        ReleaseUserLibraries();
        SetPluginFolderSource(std::move(previous_));
        UserCommandFixture::TearDown();
    }
    void Run(std::u16string_view parameters) {
        UserCommand command;
        // A failed assertion here leaves only Run, not the test that called it.
        ASSERT_TRUE(command.Initialize(parameters));
        command.Execute();
    }

    std::vector<std::u16string> folders_;
    PluginFolderSource previous_;
    // Its handle keeps the plug-in loaded across ReleaseUserLibraries, so the counter can still be
    // read afterwards.
    Sample sample_;
};

TEST_F(UserLibraryTest, AListedFunctionIsCalledWithoutArgumentsOrWithContextValues) {
    Run(u"sample_plugin.dll#Record");
    EXPECT_EQ(sample_.Calls(), 1);
    EXPECT_EQ(sample_.Joined(), nullptr);
    EXPECT_EQ(modified_, std::vector<std::u16string>{u"Plan::#::North::1"});

    // A click on a node: its name, then a key the context does not hold, as its own name.
    ContextStore::GetInstance().SetValue(u"Owner", u"Smith, J.");
    UserCommand command;
    // CVG_ObjectName becomes P1 from the event below, NoSuchKey stays as written and Owner becomes
    // "Smith, J."; the joined text puts a comma after each value, the last included.
    command.Initialize(u"sample_plugin#Record#CVG_ObjectName,NoSuchKey,Owner");
    EXPECT_EQ(command.GetCommandText(),
              u"CVGCommandUser#sample_plugin#Record#CVG_ObjectName,NoSuchKey,Owner");
    command.ExecuteEvent(0, u"Pump", u"P1", u"OnClick");
    EXPECT_EQ(std::u16string(sample_.Joined()), u"P1,NoSuchKey,Smith, J.,");
    // Each value also comes on its own, so a comma inside one cannot shift the others.
    EXPECT_EQ(sample_.Values(), (std::vector<std::u16string>{u"P1", u"NoSuchKey", u"Smith, J."}));
    EXPECT_TRUE(traces_.empty());
}

TEST_F(UserLibraryTest, OnlyLibrariesOfThePluginFoldersWithTheDescriptorAreLoaded) {
    const fs::path outside = vesk::testing::MakeTempDir("user_library");
    fs::create_symlink(fs::path(Plugins()) / "sample_plugin.so", outside / "linked.so");
    folders_.push_back(text::FromUtf8(outside.string()));
    const std::string plugins = Plugins();
    // linked.so lies in a listed folder and points into another listed one, yet is refused like
    // the paths and the empty name.
    for (const std::u16string& name :
         {std::u16string(u"../plugins/sample_plugin.so"),
          text::FromUtf8(plugins + "/sample_plugin.so"), std::u16string(u"missing_plugin"),
          std::u16string(u"bare_plugin"), std::u16string(u"linked.so"), std::u16string(u"")}) {
        SCOPED_TRACE(text::ToUtf8(name));
        traces_.clear();
        Run(name + u"#Record");
        EXPECT_EQ(traces_, (std::vector<TraceLine>{{0, u"impossible to load DLL " + name}}));
    }
    EXPECT_EQ(sample_.Calls(), 0);
    fs::remove_all(outside);
}

TEST_F(UserLibraryTest, AFunctionTheDescriptorDoesNotListIsNotFound) {
    // Unlisted is a real export, so only the descriptor's list keeps it out; "record" fails
    // because case counts.
    Run(u"sample_plugin#Unlisted");
    Run(u"sample_plugin#record");
    EXPECT_EQ(traces_, (std::vector<TraceLine>{{0, u"Function Unlisted not found"},
                                               {0, u"Function record not found"}}));
    EXPECT_EQ(sample_.Calls(), 0);
    EXPECT_TRUE(modified_.empty());
}

TEST_F(UserLibraryTest, AFailedLoadIsNotRetriedUntilTheLibrariesAreReleased) {
    folders_.clear();
    Run(u"sample_plugin#Record");
    folders_ = {text::FromUtf8(Plugins())};
    // The folder is right by now, but the first failure is remembered, so no call happens before
    // the release.
    Run(u"sample_plugin#Record");
    EXPECT_EQ(sample_.Calls(), 0);
    ReleaseUserLibraries();
    Run(u"sample_plugin#Record");
    EXPECT_EQ(sample_.Calls(), 1);
}

TEST_F(UserLibraryTest, AnExceptionOfTheFunctionIsTraced) {
    Run(u"sample_plugin#Fail#CVG_ViewName");
    ASSERT_EQ(traces_.size(), 1u);
    // The function's name and the exception's text are joined with nothing between them. Level 1
    // sets this apart from the load and look-up failures, traced at level 0.
    EXPECT_EQ(traces_[0], (TraceLine{1, u"Fail to execute Failthe plug-in gave up"}));
}

TEST_F(UserLibraryTest, ParametersAndPluginFolders) {
    UserCommand command;
    command.Initialize(u"lonely");
    EXPECT_EQ(command.GetCommandText(),
              u"CVGCommandUser#UNDEFINED_LIBRARY_NAME#UNDEFINED_FUNCTION_NAME");
    // Four parts: the third is not an argument list.
    command.Initialize(u"a#b#c#d");
    EXPECT_EQ(command.GetCommandText(), u"CVGCommandUser#a#b");

    // Only the [Plugins] section counts, and the key's case and outer spaces are ignored. The
    // relative "lib" is placed under /data/session, the absolute path stays as it is, and /late is
    // left out because [MORE] has begun.
    const auto folders = ReadPluginFolders(
        u"[OTHER]\nFOLDER=/nowhere\n[Plugins]\n folder = lib \nFOLDER=/opt/vesk/plugins\n"
        u"NAME=x\n[MORE]\nFOLDER=/late",
        u"/data/session");
    EXPECT_EQ(folders, (std::vector<std::u16string>{u"/data/session/lib", u"/opt/vesk/plugins"}));
}

} // namespace
} // namespace vesk::objectmodel::commands::testing
