// The class table, creation by name and command texts.
#include "commands/command_base.h"
#include "commands/command_registry.h"
#include "platform/text/utf.h"
#include "session/session.h"

#include <gtest/gtest.h>
#include <set>

namespace vesk::objectmodel::commands {
namespace {

// Tests the path from the class table to a registry and on to a created command, then the
// splitting and joining of command texts. Probe stands in as the creator for one table row and
// keeps the text Initialize received, so a test can tell whether creation initialised it. A
// creator is provided first and the registry is filled from the table afterwards. Each test fills
// its own local registry, while provided creators are set without naming one.
class Probe : public RegisteredCommand {
  public:
    Probe() : RegisteredCommand(u"CVGCommandFit") {}
    bool Initialize(std::u16string_view parameters) override {
        // Kept even when refused, so the test can show that the text reached the command.
        text = parameters;
        return parameters != u"refuse";
    }
    std::u16string text = u"unset";
};

TEST(CommandRegistryTest, TableHoldsEveryClassOnceInRegistrationOrder) {
    const auto table = CommandClassTable();
    ASSERT_EQ(table.size(), 86u);
    EXPECT_EQ(table.front().name, u"CVGCommandUser");
    EXPECT_EQ(table[29].name, u"CVGCommandSetSelectMode");
    EXPECT_EQ(table.back().name, u"CVGCommandDigitConnectedLink");
    // The set refuses a name already in it, so a duplicate row fails with its own name in the
    // message.
    std::set<std::u16string_view> names;
    for (const CommandClass& row : table)
        EXPECT_TRUE(names.insert(row.name).second) << text::ToUtf8(row.name);

    ClassRegistry registry;
    RegisterCommandClasses(registry);
    EXPECT_EQ(registry.Size(), 86u);
    for (const CommandClass& row : table) {
        const ClassRecord* record = registry.Find(row.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->kind, ClassKind::Command);
    }
}

TEST(CommandRegistryTest, AbstractAndMisspelledNamesAreUnknown) {
    ClassRegistry registry;
    RegisterCommandClasses(registry);
    // None of these is registered: two abstract names, a name the table lacks, a wrong letter case
    // and the empty text. Lookup is therefore exact.
    for (std::u16string_view name : {u"CVGCommand", u"CVGCommandOnDocument",
                                     u"CVGCommandDigitDrawing", u"cvgcommandlegend", u""})
        EXPECT_EQ(CreateCommand(registry, name, u"").status, CreateStatus::UnknownClass)
            << text::ToUtf8(name);
    // A row that no layer gave a creator is known but cannot be created.
    EXPECT_EQ(CreateCommand(registry, u"CVGCommandBuildTree", u"").status,
              CreateStatus::CreationFailed);
    // Another kind of class under a name is no command.
    registry.Register({u"Attr", ClassKind::Attribute, [] { return std::make_shared<int>(1); }});
    // The name is found, but its record is of another kind, so the answer is the same as for a
    // missing name.
    EXPECT_EQ(CreateCommand(registry, u"Attr", u"").status, CreateStatus::UnknownClass);
}

TEST(CommandRegistryTest, CreationInitialisesOnlyWhenAskedAndReportsRefusal) {
    ASSERT_TRUE(ProvideCommandClass<Probe>(u"CVGCommandFit"));
    // A creator can be provided just for a name that has a row in the table.
    EXPECT_FALSE(ProvideCommandClass<Probe>(u"CVGCommandNoSuchThing"));
    ClassRegistry registry;
    RegisterCommandClasses(registry);

    // The last argument turns initialising off, so the probe keeps its "unset" mark.
    CreatedCommand made = CreateCommand(registry, u"CVGCommandFit", u"", false);
    ASSERT_EQ(made.status, CreateStatus::Created);
    EXPECT_EQ(static_cast<Probe&>(*made.command).text, u"unset");

    made = CreateCommand(registry, u"CVGCommandFit", u"refuse");
    EXPECT_EQ(made.status, CreateStatus::InitializeFailed);
    // A refused command is still handed back with the failure status, so the caller can choose to
    // keep it.
    ASSERT_NE(made.command, nullptr);
    EXPECT_EQ(static_cast<Probe&>(*made.command).text, u"refuse");

    // Texts come from the row of the class.
    EXPECT_EQ(made.command->GetToolTipText(), u"Fit Selected Set");
    EXPECT_EQ(made.command->GetStatusText(), u"Fits selection in current view");
    EXPECT_EQ(made.command->GetCommandText(), u"CVGCommandFit");
}

TEST(CommandRegistryTest, CommandTextsSplitAtTheFirstHash) {
    struct Case {
        std::u16string_view text, name, parameters;
    } cases[] = {
        {u"CVGCommandFit", u"CVGCommandFit", u""},
        {u"CVGCommandOnView#12", u"CVGCommandOnView", u"12"},
        {u"CVGCommandDelegate#cvMetaTypeView#T#E", u"CVGCommandDelegate", u"cvMetaTypeView#T#E"},
        {u"#x", u"", u"x"},
    };
    // Hashes after the first stay in the parameters; a text without one has empty parameters, and
    // "#x" has an empty class name.
    for (const Case& c : cases) {
        const CommandText split = SplitCommandText(c.text);
        EXPECT_EQ(split.className, c.name);
        EXPECT_EQ(split.parameters, c.parameters);
    }
    EXPECT_EQ(JoinCommandText(u"A", u"b#c"), u"A#b#c");
}

TEST(CommandRegistryTest, DefaultEnabledFollowsTheSession) {
    // Starts with no session left from another test, so the answers below are the defaults.
    Session::Delete();
    Probe probe;
    EXPECT_FALSE(probe.IsEnabled());
    EXPECT_FALSE(probe.IsEnabledEvent(0, u"T", u"O", u"LeftClick"));
    EXPECT_FALSE(probe.IsChecked());
    Session::Delete();
}

} // namespace
} // namespace vesk::objectmodel::commands
