/*
 * Tests the event table, which finds a command by event name, meta type and type name and runs it
 * when the event is fired. Most tests bind the Recording class by name through a registry, fire
 * events and compare what the commands wrote to the shared list of runs. Others change keys, run
 * limits or bindings and check which bindings are left. The list outlives a test, so the fixture's
 * constructor clears it.
 */
#include "session/event_table.h"
#include "trace_recorder.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

using testing::TraceLine;
using testing::TraceRecorder;

// Every run of a recording command, as "<parameters>:<meta>/<type>/<object>/<event>".
std::vector<std::u16string>& Runs() {
    static std::vector<std::u16string> runs;
    return runs;
}

class Recording : public Command {
  public:
    // The parameters serve as the command's label in the recorded runs. They are kept even when
    // "refuse" makes initialisation fail.
    bool Initialize(std::u16string_view parameters) override {
        parameters_ = parameters;
        return parameters != u"refuse";
    }
    void Execute() override { Runs().push_back(parameters_ + u":execute"); }
    void ExecuteEvent(int meta, std::u16string_view type, std::u16string_view object,
                      std::u16string_view event) override {
        // Adding the meta type to '0' gives one character, which is readable for 0 to 9. Type and
        // object may be empty, which leaves slashes side by side, as in
        // "default:0//obj/LeftClick".
        Runs().push_back(parameters_ + u":" + char16_t(u'0' + meta) + u"/" + std::u16string(type) +
                         u"/" + std::u16string(object) + u"/" + std::u16string(event));
    }
    // Its parameter text is the type name it follows.
    void OnTypeRenamed(int, std::u16string_view oldName, std::u16string_view newName) override {
        if (parameters_ == oldName) parameters_ = newName;
    }
    void ListHeldNames(HeldNames& names) const override { names.types.push_back(parameters_); }

  private:
    std::u16string parameters_;
};

class EventTableTest : public ::testing::Test {
  protected:
    EventTableTest() {
        Runs().clear();
        RegisterCommandClass<Recording>(registry_, u"Recording");
        // Registered, but as another kind of class, so that binding it is refused for its kind and
        // not for an unknown name.
        registry_.Register(
            {u"NotACommand", ClassKind::Attribute, [] { return std::shared_ptr<void>(); }});
        // Pump derives from Equipment; Valve has no parent.
        table_.SetParentLookup([](int, std::u16string_view type) -> std::optional<std::u16string> {
            if (type == u"Pump") return u"Equipment";
            return std::nullopt;
        });
    }
    void Bind(const char16_t* event, int meta, const char16_t* type, const char16_t* params,
              std::uint16_t runs = 0) {
        ASSERT_TRUE(table_.BindCommandByName(event, meta, type, u"Recording", params, runs));
    }
    // Returns the first run of this one firing, or an empty text if no command ran. Earlier runs
    // are cleared away first.
    std::u16string FireOnce(const char16_t* event, int meta, const char16_t* type) {
        Runs().clear();
        table_.Fire(event, meta, type, u"obj");
        return Runs().empty() ? u"" : Runs().front();
    }

    // Must stay declared before table_, which is constructed from it.
    ClassRegistry registry_;
    EventTable table_{registry_};
};

TEST_F(EventTableTest, FindsTheBindingThroughParentsAndTheDefault) {
    Bind(u"LeftClick", 0, u"", u"default");
    Bind(u"LeftClick", 0, u"Equipment", u"equipment");
    Bind(u"LeftClick", 2, u"", u"group default");
    struct Case {
        int meta;
        const char16_t* type;
        std::u16string ran;
    };
    // The recorded type is the one that was fired, not the one that matched: "Pump" still appears
    // when the binding of "Equipment" runs.
    const Case cases[] = {
        {0, u"Pump", u"equipment:0/Pump/obj/LeftClick"}, // through the parent
        {0, u"Equipment", u"equipment:0/Equipment/obj/LeftClick"},
        {0, u"Valve", u"default:0/Valve/obj/LeftClick"}, // no parent: default
        {0, u"", u"default:0//obj/LeftClick"},
        {2, u"Pump", u"group default:2/Pump/obj/LeftClick"}, // no inheritance for groups
        {1, u"Pump", u""},                                   // nothing for documents
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meta);
        EXPECT_EQ(FireOnce(u"LeftClick", c.meta, c.type), c.ran);
    }
    // An exact binding on the derived type wins over its parent's.
    Bind(u"LeftClick", 0, u"Pump", u"pump");
    EXPECT_EQ(FireOnce(u"LeftClick", 0, u"Pump"), u"pump:0/Pump/obj/LeftClick");
}

TEST_F(EventTableTest, TracesWhatIsFoundAndWhatIsNot) {
    Bind(u"Open", 1, u"Plan", u"p");
    // Created after the binding, so it holds only what the two firings trace.
    TraceRecorder traces;
    table_.Fire(u"Open", 1, u"Plan", u"north");
    table_.Fire(u"Close", 1, u"Plan", u"north");
    EXPECT_EQ(traces.Lines(), (std::vector<TraceLine>{
                                  {2, u"CVGEvent : Action Open found : 1/Plan/north"},
                                  {2, u"CVGEvent : Action Close not found : 1/Plan/north"},
                              }));
}

TEST_F(EventTableTest, RunCountsLimitCommandsAndZeroMeansNoLimit) {
    Bind(u"Print", 0, u"", u"ordinary");
    // Bound to the empty type, which is the default. Firing with "T" reaches it because "T" has
    // neither a binding nor a parent.
    auto* binding = table_.FindBinding(u"Print", 0, u"");
    ASSERT_TRUE(table_.SetOverrideCommand(*binding, u"Recording", u"override", 1));
    EXPECT_EQ(FireOnce(u"Print", 0, u"T"), u"override:0/T/obj/Print");
    // The override ran its one run; the ordinary command is back, and with
    // no limit it keeps running.
    for (int i = 0; i < 65536; ++i)
        table_.Fire(u"Print", 0, u"T", u"obj");
    // The limit is a std::uint16_t. A count taken down from 0 would wrap to 65535 and be back at 0
    // after 65536 firings, so a command without a limit must outlast that many.
    EXPECT_EQ(FireOnce(u"Print", 0, u"T"), u"ordinary:0/T/obj/Print");

    Bind(u"Twice", 6, u"", u"two", 2);
    EXPECT_EQ(FireOnce(u"Twice", 6, u""), u"two:execute"); // meta type 6 runs Execute
    EXPECT_EQ(FireOnce(u"Twice", 6, u""), u"two:execute");
    EXPECT_EQ(FireOnce(u"Twice", 6, u""), u"");
    // Using up the last run removes the binding itself, not just its command.
    EXPECT_EQ(table_.FindBinding(u"Twice", 6, u""), nullptr);
}

TEST_F(EventTableTest, RefusesClassesThatAreNoCommands) {
    TraceRecorder traces;
    // The three names are a class of another kind, a name in the wrong case and a name that was
    // not registered. Class names, unlike set or context keys, are matched with their case.
    for (const char16_t* name : {u"NotACommand", u"recording", u"Missing"}) {
        EXPECT_FALSE(table_.BindCommandByName(u"E", 0, u"", name, u"", 0));
        // A refused class still leaves an entry for the key, with a null command, so the result
        // can be dereferenced here.
        EXPECT_EQ(table_.FindBinding(u"E", 0, u"")->command, nullptr);
    }
    EXPECT_EQ(traces.Lines().back(), (TraceLine{0, u"Class Missing is not a valid Command Class"}));
    // A command whose parameters are refused stays bound.
    EXPECT_FALSE(table_.BindCommandByName(u"E", 0, u"", u"Recording", u"refuse", 0));
    EXPECT_NE(table_.FindBinding(u"E", 0, u"")->command, nullptr);
}

TEST_F(EventTableTest, KeysThatConcatenateAlikeStayApart) {
    // Event, meta type and type written together give "Key100X" for both bindings: "Key1" + "0" +
    // "0X" and "Key10" + "0" + "X". A key built by plain joining would let the second replace the
    // first.
    Bind(u"Key1", 0, u"0X", u"first");
    Bind(u"Key10", 0, u"X", u"second");
    EXPECT_EQ(FireOnce(u"Key1", 0, u"0X"), u"first:0/0X/obj/Key1");
    EXPECT_EQ(FireOnce(u"Key10", 0, u"X"), u"second:0/X/obj/Key10");
}

TEST_F(EventTableTest, RenamingAndRemovingTypesMovesTheirBindings) {
    Bind(u"A", 0, u"Pump", u"a");
    Bind(u"B", 0, u"Pump", u"b");
    Bind(u"A", 1, u"Pump", u"document");
    table_.RenameTypeInBindings(0, u"Pump", u"Motor");
    EXPECT_EQ(table_.FindBinding(u"A", 0, u"Pump"), nullptr);
    EXPECT_NE(table_.FindBinding(u"A", 0, u"Motor"), nullptr);
    EXPECT_NE(table_.FindBinding(u"B", 0, u"Motor"), nullptr);
    // The same type name under another meta type is a different type and keeps its binding.
    EXPECT_NE(table_.FindBinding(u"A", 1, u"Pump"), nullptr);

    // This tells the commands about a new name and leaves the keys alone. The command labelled "a"
    // follows it, while "b" does not match the old name and stays.
    table_.NotifyTypeRenamed(0, u"a", u"renamed");
    EXPECT_EQ(FireOnce(u"A", 0, u"Motor"), u"renamed:0/Motor/obj/A");
    EXPECT_EQ(FireOnce(u"B", 0, u"Motor"), u"b:0/Motor/obj/B");

    table_.RemoveBindingsOfType(0, u"Motor");
    // What remains is the document binding, under meta type 1.
    EXPECT_EQ(table_.Size(), 1u);
}

// The bindings of one type are found through an index kept beside the table: after every
// change the index answers what a walk over the whole table answers.
TEST_F(EventTableTest, ATypesBindingsAreFoundAfterEveryChange) {
    Bind(u"A", 0, u"Pump", u"a");
    Bind(u"B", 0, u"Pump", u"b");
    Bind(u"A", 1, u"Pump", u"document");
    Bind(u"A", 0, u"Valve", u"valve");
    Bind(u"C", 0, u"", u"default");
    // Walks the whole table and gives the reference answer. The order of the events is compared
    // too, not just which ones are found.
    const auto walked = [&](int meta, std::u16string_view type) {
        std::vector<std::u16string> events;
        table_.ForEachBinding([&](const EventBinding& b) {
            if (b.metaType == meta && b.typeName == type) events.push_back(b.eventName);
        });
        return events;
    };
    const auto indexed = [&](int meta, std::u16string_view type) {
        std::vector<std::u16string> events;
        table_.ForEachBindingOf(meta, type,
                                [&](const EventBinding& b) { events.push_back(b.eventName); });
        return events;
    };
    // The steps run in order on one table and build on each other. "rekeyed" needs B back under
    // "Pump", and "detached" needs it under "Gate". Moving or dropping a step can make FindBinding
    // return null, which the lambdas dereference.
    const struct {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"as bound", [] {}},
        {"renamed", [&] { table_.RenameTypeInBindings(0, u"Pump", u"Motor"); }},
        {"renamed again", [&] { table_.RenameTypeInBindings(0, u"Motor", u"Drive"); }},
        {"renamed back", [&] { table_.RenameTypeInBindings(0, u"Drive", u"Pump"); }},
        {"renamed onto a taken name", [&] { table_.RenameTypeInBindings(0, u"Valve", u"Pump"); }},
        {"rekeyed", [&] { table_.ChangeTypeName(*table_.FindBinding(u"B", 0, u"Pump"), u"Gate"); }},
        {"meta type changed",
         [&] { table_.ChangeMetaType(*table_.FindBinding(u"A", 1, u"Pump"), 0); }},
        {"cleared", [&] { table_.ClearCommand(u"A", 0, u"Pump"); }},
        {"detached", [&] { table_.DetachBinding(u"B", 0, u"Gate"); }},
        {"removed after a rename",
         [&] {
             Bind(u"D", 0, u"Pump", u"d");
             table_.RenameTypeInBindings(0, u"Pump", u"Motor");
             table_.RemoveBindingsOfType(0, u"Motor");
         }},
        {"released", [&] { table_.Release(); }},
        {"bound after release", [&] { Bind(u"A", 0, u"Motor", u"again"); }},
    };
    for (const auto& s : steps) {
        s.change();
        for (int meta : {0, 1})
            for (std::u16string_view type : {u"", u"Pump", u"Motor", u"Drive", u"Valve", u"Gate"})
                EXPECT_EQ(indexed(meta, type), walked(meta, type))
                    << s.step << ", meta type " << meta;
    }
    // Shows that the last comparison was not merely between two empty lists.
    EXPECT_EQ(indexed(0, u"Motor"), std::vector<std::u16string>{u"A"});
}

TEST_F(EventTableTest, RekeyingOntoATakenKeyDropsTheOtherBinding) {
    Bind(u"A", 0, u"T", u"a");
    Bind(u"B", 0, u"T", u"b");
    // The binding being changed wins: its command "a" now answers to B, and the one that held that
    // key is gone.
    table_.ChangeEventName(*table_.FindBinding(u"A", 0, u"T"), u"B");
    EXPECT_EQ(table_.Size(), 1u);
    EXPECT_EQ(FireOnce(u"B", 0, u"T"), u"a:0/T/obj/B");
    table_.ChangeMetaType(*table_.FindBinding(u"B", 0, u"T"), 3);
    // Looked up again under meta type 3, because the line before has already changed the key.
    table_.ChangeTypeName(*table_.FindBinding(u"B", 3, u"T"), u"U");
    EXPECT_EQ(FireOnce(u"B", 3, u"U"), u"a:3/U/obj/B");
}

// A command that removes its own binding while it runs.
class SelfRemoving : public Command {
  public:
    explicit SelfRemoving(EventTable& table) : table_(table) {}
    void Execute() override {
        // Removes the binding while Fire is still running this command. The write to ran after it
        // needs the object to be alive still.
        table_.ClearCommand(u"Once", 6, u"");
        ran = true;
    }
    bool ran = false;

  private:
    EventTable& table_;
};

TEST_F(EventTableTest, ACommandMayRemoveItsOwnBindingWhileItRuns) {
    // The test's own reference keeps the command alive after its binding is gone, so ran can be
    // read.
    auto command = std::make_shared<SelfRemoving>(table_);
    table_.BindCommand(u"Once", 6, u"", command);
    table_.Fire(u"Once", 6, u"", u"");
    EXPECT_TRUE(command->ran);
    EXPECT_EQ(table_.Size(), 0u);
}

TEST_F(EventTableTest, DetachingLeavesTheCommandsAndReleaseRunsExitBehaviours) {
    auto kept = std::make_shared<Recording>();
    table_.BindCommand(u"X", 0, u"", kept);
    table_.DetachBinding(u"X", 0, u"");
    EXPECT_EQ(table_.FindBinding(u"X", 0, u""), nullptr);
    // The table has given up its reference and the test holds the last one. Detaching does not
    // destroy the command.
    EXPECT_EQ(kept.use_count(), 1);

    Bind(u"onexitapplication", 6, u"", u"bye");
    Bind(u"Other", 6, u"", u"other");
    Runs().clear();
    table_.Release();
    // Release runs the exit binding through ExecuteEvent, although firing under meta type 6 calls
    // Execute. Its lower-case event name is recognised, and "Other" is dropped without running.
    EXPECT_EQ(Runs(), (std::vector<std::u16string>{u"bye:6///onexitapplication"}));
    EXPECT_EQ(table_.Size(), 0u);
}

} // namespace
} // namespace vesk::objectmodel
