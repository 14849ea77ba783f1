/*
 * Calls methods by name on procedure sets, which are dispatch objects kept under a name. The
 * fixture registers the Procedures class and routes the set hooks to a map, so a test can see
 * which entries a command creates and fills. Commands read a set, a method and its arguments from
 * their text, obtain the object through the hooks or the registry, and call it. The calls are
 * recorded in static members, as the commands create the object themselves. Traces inherited from
 * the base fixture show refusals and missing companions.
 */
#include "commands/user/procedure_commands.h"
#include "commands/user/procedure_sets.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "user_hooks.h"

#include <map>

namespace vesk::objectmodel::commands::testing {
namespace {

// A procedure set as hosts write them: methods called by name, some with companions.
class Procedures : public com::DispatchObject<Procedures, com::IDispatch> {
  public:
    // The names in the table are what callers can reach. A method's companions carry its name plus
    // _IsEnabled or _IsChecked, so Greet_IsEnabled answers for Greet.
    static const com::DispatchTable<Procedures>& Table() {
        static const com::DispatchTable<Procedures> table{
            {u"Initialize", com::Bind<&Procedures::Initialize>},
            {u"Greet", com::Bind<&Procedures::Greet>},
            {u"Greet_IsEnabled", com::Bind<&Procedures::No>},
            {u"Open", com::Bind<&Procedures::Open>},
            {u"Open_IsChecked", com::Bind<&Procedures::Yes>},
            {u"ExecuteMacro", com::Bind<&Procedures::Macro>},
        };
        return table;
    }
    // Shared by all instances, because the tests hold no pointer to the object a command creates.
    // SetUp resets both, or one test would see the calls of another.
    static inline int initialized = 0;
    static inline std::vector<std::u16string> calls;

    void Initialize(com::Variant) { ++initialized; }
    std::u16string Greet(std::u16string who) {
        calls.push_back(u"Greet " + who);
        return u"hello";
    }
    // Answers with the text 0 instead of a boolean; the command has to take that as not enabled.
    std::u16string No() { return u"0"; }
    bool Yes() { return true; }
    // Takes a Variant so that a call without an object can be told from one with it.
    void Open(com::Variant object) {
        calls.push_back(object.Object() != nullptr ? u"Open object" : u"Open nothing");
    }
    void Macro(std::u16string a, std::u16string b) { calls.push_back(u"Macro " + a + u"|" + b); }
};

constexpr com::Guid kProceduresClass = com::Guid::FromName("vesk.tests.Procedures");

class ProcedureTest : public UserCommandFixture {
  protected:
    void SetUp() override {
        UserCommandFixture::SetUp();
        Procedures::initialized = 0;
        Procedures::calls.clear();
        // Registered under a versioned and an unversioned identifier; the tests use the second.
        com::RegisterClass({kProceduresClass, u"Tests.Procedures.2.2", u"Tests.Procedures",
                            [] { return static_cast<com::IUnknown*>(new Procedures()); }});
        ProcedureSetHooks hooks;
        // Indexing the map adds the name with an empty pointer, so a set can be known before its
        // object exists.
        hooks.ensureEntry = [this](std::u16string_view name) { sets_[std::u16string(name)]; };
        hooks.hasEntry = [this](std::u16string_view name) {
            return sets_.contains(std::u16string(name));
        };
        // Also adds an empty entry when the name is unknown, so asking for an object changes what
        // hasEntry answers later.
        hooks.object = [this](std::u16string_view name) { return sets_[std::u16string(name)]; };
        hooks.store = [this](std::u16string_view name, com::Ptr<com::IDispatch> set) {
            sets_[std::u16string(name)] = std::move(set);
        };
        // The map is sorted, so this gives the lowest name, not the one added first.
        hooks.firstEntry = [this]() -> std::optional<std::u16string> {
            if (sets_.empty()) return std::nullopt;
            return sets_.begin()->first;
        };
        hooks.eventObject = [](int metaType, std::u16string_view,
                               std::u16string_view objectName) -> com::Ptr<com::IUnknown> {
            // P1 with meta type 0 is the one object that exists; anything else comes back empty.
            if (metaType != 0 || objectName != u"P1") return nullptr;
            return com::Ptr<com::IUnknown>(new Procedures());
        };
        previous_ = SetProcedureSetHooks(std::move(hooks));
    }
    void TearDown() override {
        // The hooks refer to this fixture and go first. The map is then emptied, which releases
        // its references before the class is unregistered.
        SetProcedureSetHooks(std::move(previous_));
        sets_.clear();
        com::UnregisterClass(kProceduresClass);
        UserCommandFixture::TearDown();
    }

    std::map<std::u16string, com::Ptr<com::IDispatch>> sets_;
    ProcedureSetHooks previous_;
};

TEST_F(ProcedureTest, ASetNamedByItsIdentifierIsCreatedFromTheRegistryOnFirstUse) {
    ContextStore::GetInstance().SetValue(u"Who", u"Ann");
    ExecuteProcedureCommand command;
    // Who names a value in the context store, so Greet receives Ann, not the word Who.
    command.Initialize(u"Tests.Procedures::Greet#Who");
    EXPECT_EQ(command.GetCommandText(), u"CVGCommandExecuteProcedure#Tests.Procedures::Greet#Who");
    EXPECT_TRUE(sets_.contains(u"Tests.Procedures"));
    command.Execute();
    command.Execute();
    // Two executions, one Initialize: the object made for the first call is kept in the set and
    // used again.
    EXPECT_EQ(Procedures::initialized, 1);
    EXPECT_EQ(Procedures::calls, (std::vector<std::u16string>{u"Greet Ann", u"Greet Ann"}));
}

TEST_F(ProcedureTest, ANameOutsideTheRegistryCreatesNothing) {
    ExecuteProcedureCommand command;
    command.Initialize(u"Evil.Component::Run");
    command.Execute();
    // The name may have an entry, but its pointer is empty, since no registered class goes by it.
    EXPECT_FALSE(sets_[u"Evil.Component"]);
    EXPECT_EQ(traces_, (std::vector<TraceLine>{{1, u"Unknown userProcedureSet Evil.Component"}}));
}

TEST_F(ProcedureTest, CompanionMethodsDecideTheEnabledAndCheckedStates) {
    struct Case {
        const char16_t* text;
        bool enabled, checked;
    };
    // Greet is disabled by its companion and has none for the check mark, which then defaults to
    // off. Open has none for enabling, which defaults to on, and its companion sets the check
    // mark.
    for (const Case& c : {Case{u"Tests.Procedures::Greet", false, false},
                          Case{u"Tests.Procedures::Open", true, true}}) {
        ExecuteProcedureCommand command;
        command.Initialize(c.text);
        EXPECT_EQ(command.IsEnabled(), c.enabled);
        EXPECT_EQ(command.IsChecked(), c.checked);
    }
    // Missing companions are notes, not failures.
    for (const TraceLine& line : traces_)
        EXPECT_EQ(line.level, 2) << text::ToUtf8(line.text);
}

TEST_F(ProcedureTest, EventsPassTheirObjectAndSkipUnknownOnes) {
    ExecuteProcedureCommand command;
    command.Initialize(u"Tests.Procedures::Open#CVG_Object");
    // P2 cannot be found, so the method is not called at all, rather than called without an
    // object.
    command.ExecuteEvent(0, u"Pump", u"P2", u"OnClick");
    EXPECT_TRUE(Procedures::calls.empty());
    // Menus ask through the command base: an unknown object's command is not enabled.
    Command& asked = command;
    EXPECT_FALSE(asked.IsEnabledEvent(0, u"Pump", u"P2", u"OnClick"));
    command.ExecuteEvent(0, u"Pump", u"P1", u"OnClick");
    // For meta type 2 no object is found either, yet the method still runs and receives an empty
    // value.
    command.ExecuteEvent(2, u"Legend", u"entry", u"OnClick");
    EXPECT_EQ(Procedures::calls, (std::vector<std::u16string>{u"Open object", u"Open nothing"}));
}

TEST_F(ProcedureTest, AMacroRunsThroughTheDefaultSetAndRenamesFollow) {
    // Adds the name without an object. As the lowest and sole entry it becomes the default set,
    // and the macro command gets the object created.
    sets_[u"Tests.Procedures"];
    ExecuteMacroCommand macro;
    macro.Initialize(u"first#second");
    EXPECT_EQ(macro.GetCommandText(), u"CVGCommandExecuteMacro#first#second");
    macro.Execute();
    EXPECT_EQ(Procedures::calls, (std::vector<std::u16string>{u"Macro first|second"}));

    ExecuteProcedureCommand command;
    command.Initialize(u"Old::Greet");
    // A rename of some other set must leave this command alone.
    command.OnProcedureSetRenamed(u"Other", u"X");
    EXPECT_EQ(command.SetName(), u"Old");
    command.OnProcedureSetRenamed(u"Old", u"New");
    EXPECT_EQ(command.SetName(), u"New");
    // Following the rename also makes sure that the new name has an entry.
    EXPECT_TRUE(sets_.contains(u"New"));
}

} // namespace
} // namespace vesk::objectmodel::commands::testing
