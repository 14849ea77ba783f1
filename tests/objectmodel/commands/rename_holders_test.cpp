// A rename reaches the bound commands holding the renamed name, found through an index: after
// every change to the table, the commands read as they read when every command is told.
#include "commands/named_command.h"
#include "commands/properties/property_state_commands.h"
#include "commands/session_layers.h"
#include "commands/user/register_user_commands.h"
#include "platform/text/utf.h"
#include "session/session.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::objectmodel::commands {
namespace {

using Strings = std::vector<std::u16string>;

// The table as every command reads: "event/meta type/type = command text".
Strings Texts(const EventTable& table) {
    Strings texts;
    table.ForEachBinding([&](const EventBinding& b) {
        // The digit form suits the meta types bound here, 0 to 6. A binding without a command
        // reads as "-", so a cleared one still shows up in the comparison.
        texts.push_back(b.eventName + u"/" + std::u16string(1, u'0' + b.metaType) + u"/" +
                        b.typeName + u" = " + (b.command ? b.command->GetCommandText() : u"-"));
    });
    return texts;
}

// Tells every bound command, as a table without an index would.
template <typename Tell> void TellAll(const EventTable& table, Tell tell) {
    table.ForEachBinding([&](const EventBinding& b) {
        if (b.command) tell(*b.command);
    });
}

class RenameHoldersTest : public ::testing::Test {
  protected:
    // The tables below are members and so exist before this runs; the layers must be set before
    // anything is bound, because binding by name needs the classes.
    void SetUp() override {
        SessionLayers layers;
        layers.registerClasses = [](ClassRegistry& registry) {
            RegisterPropertyStateCommands(registry);
            RegisterUserCommands(registry);
        };
        FillCommandLayers(layers);
        Session::GetInstance().SetLayers(std::move(layers));
    }
    void TearDown() override { Session::Delete(); }

    // The session's table, whose commands a borrowing command object reaches, is the indexed
    // one; the other is told by walking.
    EventTable& indexed_ = Session::GetInstance().Events();
    // Uses the session's own class registry, so both tables make the same commands from the same
    // names.
    EventTable walked_{Session::GetInstance().Classes()};
};

void Bind(EventTable& table, std::u16string_view event, int metaType, std::u16string_view type,
          std::u16string_view className, std::u16string_view parameters) {
    // A failed ASSERT leaves only this helper; the calling test goes on with the binding absent.
    ASSERT_TRUE(table.BindCommandByName(event, metaType, type, className, parameters, 0))
        << text::ToUtf8(parameters);
}

void RenameType(EventTable& table, bool indexed, int metaType, std::u16string_view from,
                std::u16string_view to) {
    // Changes the type names the bindings are filed under. The names inside the commands' own
    // texts change in the second step, which is where the two tables differ.
    table.RenameTypeInBindings(metaType, from, to);
    if (indexed)
        table.NotifyTypeRenamed(metaType, from, to);
    else
        TellAll(table, [&](Command& c) { c.OnTypeRenamed(metaType, from, to); });
}

TEST_F(RenameHoldersTest, EachCommandHoldingTheNameHearsItsRenameAfterEveryChange) {
    // Both tables get the same bindings, so a later difference can come only from how the renames
    // reached the commands.
    for (EventTable* table : {&indexed_, &walked_}) {
        Bind(*table, u"Open", 0, u"Station", u"CVGCommandDelegate", u"Document#Network#Opened");
        Bind(*table, u"Open", 0, u"Pipe", u"CVGCommandDelegate", u"Graphic#Station");
        // Replaced by the Station binding when Station becomes Hub.
        Bind(*table, u"Open", 0, u"Hub", u"CVGCommandDelegate", u"Graphic#Valve");
        Bind(*table, u"Show", 0, u"Pipe", u"CVGCommandSetPropertyState", u"flow,Station#cvEnabled");
        Bind(*table, u"Toggle", 0, u"Valve", u"CVGCommandTogglePropertyState",
             u"Flow,Station#Head#cvEnabled#cvDisplayPropertyValue");
        // The names sit in commands nested in a container, so the index has to find the container
        // through what its items hold. Network is held here as a view type and must survive the
        // rename of the document type Network.
        Bind(*table, u"All", 1, u"Network", u"CVGCommandContainer",
             u"CVGCommandDelegate#Graphic#Station&&CVGCommandSetPropertyState#Flow&&"
             u"CVGCommandDelegate#View#Network");
        Bind(*table, u"Run", 6, u"", u"CVGCommandExecuteProcedure", u"Tools::Run");
        Bind(*table, u"Other", 0, u"Valve", u"CVGCommandDelegate", u"Graphic#Pipe");
        // Taken out of the table before their name is renamed.
        Bind(*table, u"Gone", 0, u"Spare", u"CVGCommandDelegate", u"Graphic#Station");
        Bind(*table, u"Detached", 3, u"Overview", u"CVGCommandSetPropertyState", u"Flow,Station");
    }
    // The steps build on each other. The name Station becomes Hub, then Plant, then Station and
    // Hub again, so the index must keep up with names that go and come back.
    const struct {
        const char* step;
        std::function<void(EventTable&, bool indexed)> change;
    } steps[] = {
        {"as bound", [](EventTable&, bool) {}},
        {"a graphic type renamed onto a bound name",
         [](EventTable& t, bool i) { RenameType(t, i, 0, u"Station", u"Hub"); }},
        {"a document type renamed",
         [](EventTable& t, bool i) { RenameType(t, i, 1, u"Network", u"Grid"); }},
        {"a property renamed in another case",
         [](EventTable& t, bool i) {
             // The property is bound as "Flow" and "flow"; the container's "Flow" ends as "Rate",
             // so the match must ignore case.
             if (i)
                 t.NotifyPropertyRenamed(u"Hub", u"FLOW", u"Rate");
             else
                 TellAll(t, [](Command& c) { c.OnPropertyRenamed(u"Hub", u"FLOW", u"Rate"); });
         }},
        {"a procedure set renamed",
         [](EventTable& t, bool i) {
             if (i)
                 t.NotifyProcedureSetRenamed(u"Tools", u"Kit");
             else
                 TellAll(t, [](Command& c) { c.OnProcedureSetRenamed(u"Tools", u"Kit"); });
         }},
        {"holders cleared, removed and detached, then their name renamed",
         [](EventTable& t, bool i) {
             // Three ways for a command to leave its binding, all before the rename. An index that
             // still listed these commands would try to reach holders the table no longer has.
             t.ClearCommand(u"Open", 0, u"Pipe");
             t.RemoveBindingsOfType(0, u"Spare");
             t.DetachBinding(u"Detached", 3, u"Overview");
             RenameType(t, i, 0, u"Hub", u"Plant");
         }},
        {"a holder bound again, then renamed",
         [](EventTable& t, bool i) {
             // The binding cleared in the step before gets a new command, which must be indexed
             // afresh: it goes from Plant to Station here and ends as Hub.
             Bind(t, u"Open", 0, u"Pipe", u"CVGCommandDelegate", u"Graphic#Plant");
             RenameType(t, i, 0, u"Plant", u"Station");
         }},
        {"a holder's command replaced by one holding another name",
         [](EventTable& t, bool i) {
             // The old command held Station and the new one holds Valve, so the first rename must
             // pass it by and the second must reach it, giving Gate.
             Bind(t, u"Show", 0, u"Pipe", u"CVGCommandDelegate", u"Graphic#Valve");
             RenameType(t, i, 0, u"Station", u"Hub");
             RenameType(t, i, 0, u"Valve", u"Gate");
         }},
        {"a holder rekeyed",
         [](EventTable& t, bool i) {
             // Moves the binding from Gate to Tap while its command still holds Pipe. The rename
             // to Line must find the command under its new key.
             t.ChangeTypeName(*t.FindBinding(u"Other", 0, u"Gate"), u"Tap");
             RenameType(t, i, 0, u"Pipe", u"Line");
         }},
        {"a holder initialised again through its command object",
         [](EventTable& t, bool i) {
             // The command gets new parameters without the table being called. On the indexed side
             // this goes through a borrowing command object, so the index can learn that Tank is
             // now held; the walked side needs no such notice and calls Initialize directly.
             const std::shared_ptr<Command> command = t.FindBinding(u"Other", 0, u"Tap")->command;
             if (i)
                 BorrowingCommand(nullptr, command)->PutParameter(u"Graphic#Tank");
             else
                 command->Initialize(u"Graphic#Tank");
             RenameType(t, i, 0, u"Tank", u"Cistern");
         }},
    };
    for (const auto& s : steps) {
        s.change(indexed_, true);
        s.change(walked_, false);
        // Compared after each step and without stopping, so the message names the step where the
        // tables first part.
        EXPECT_EQ(Texts(indexed_), Texts(walked_)) << s.step;
    }
    // Equal tables could still be wrong in the same way, so the final state is also spelled out.
    // The texts read back in full form: a bare "Flow" returns with its state and display defaults.
    // The list runs in key order, not in the order of binding.
    EXPECT_EQ(
        Texts(indexed_),
        (Strings{
            u"All/1/Grid = CVGCommandContainer#\\ \n      CVGCommandDelegate#cvMetaTypeGraphic"
            u"#Hub#&&\\ \n      CVGCommandSetPropertyState#Rate#cvEnabled#cvDisplayDisabled"
            u"&&\\ \n      CVGCommandDelegate#cvMetaTypeView#Network#",
            u"Open/0/Hub = CVGCommandDelegate#cvMetaTypeDocument#Grid#Opened",
            u"Open/0/Line = CVGCommandDelegate#cvMetaTypeGraphic#Hub#",
            u"Other/0/Tap = CVGCommandDelegate#cvMetaTypeGraphic#Cistern#",
            u"Run/6/ = CVGCommandExecuteProcedure#Kit::Run",
            u"Show/0/Line = CVGCommandDelegate#cvMetaTypeGraphic#Gate#",
            u"Toggle/0/Gate = CVGCommandTogglePropertyState#Flow,Hub#Head#cvEnabled#"
            u"cvDisplayPropertyValue",
        }));
}

} // namespace
} // namespace vesk::objectmodel::commands
