// Delegation of events to other meta types and to sub-types.
#include "commands/command_exception.h"
#include "commands/delegate.h"
#include "view_fixture.h"

#include "../session/trace_recorder.h"

namespace vesk::objectmodel::commands {
namespace {

using testing::Log;
using Strings = std::vector<std::u16string>;

// Supplies the model lookups that delegation asks for, with one known graphic: P1 of type Pump, in
// the document Plant/North.
class DelegateTest : public testing::ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Starts from the hooks in force after the base SetUp and replaces only two of them, so
        // the others keep working as the view fixture needs.
        CommandHooks hooks = Hooks();
        hooks.documents.documentOfGraphic =
            [](std::u16string_view type, std::u16string_view name) -> std::optional<DocumentRef> {
            if (type == u"Pump" && name == u"P1") return DocumentRef{u"Plant", u"North"};
            return std::nullopt;
        };
        // Looks at the type alone and lists Pump before BigPump. The sub-type test relies on that
        // order in its log.
        hooks.documents.typesWithObject = [](int, std::u16string_view type, std::u16string_view) {
            return type == u"Pump" ? Strings{u"Pump", u"BigPump"} : Strings{};
        };
        SetCommandHooks(std::move(hooks));
    }
    // Binds the recording command to an event. The name given here opens the logged line, which
    // shows which binding ran.
    static void Bind(std::u16string_view event, int metaType, std::u16string_view type,
                     std::u16string_view name) {
        Session::GetInstance().Events().BindCommandByName(event, metaType, type, u"Rec", name, 0);
    }
};

TEST_F(DelegateTest, EventsReachTheBindingOfTheTargetMetaType) {
    const testing::ShownView& view = OpenDocument(u"Plant", u"North");
    Bind(u"LeftDblClick", 1, u"Plant", u"doc");
    Bind(u"Opened", 3, u"Overview", u"view");
    Bind(u"LeftClick", 0, u"Valve", u"graphic");

    // The first fields are the event as it arrives, and logged is the event as it must be
    // delivered. In the first row LeftDblClick on Pump P1 (meta type 0) turns into the same event
    // on Plant/North (meta type 1).
    struct Case {
        std::u16string_view parameters;
        int metaType;
        std::u16string_view type, object, event;
        std::u16string logged;
    } cases[] = {
        // A graphic's event goes to its document.
        {u"Document", 0, u"Pump", u"P1", u"LeftDblClick", u"doc Event 1/Plant/North/LeftDblClick"},
        // To the same meta type with another type name.
        {u"Graphic#Valve", 0, u"Pump", u"P1", u"LeftClick", u"graphic Event 0/Valve/P1/LeftClick"},
        // A view's event goes to the document that owns its net.
        {u"cvMetaTypeDocument", 3, u"Plant", view.name, u"LeftDblClick",
         u"doc Event 1/Plant/North/LeftDblClick"},
        // A legend click to the current view, with a type and an event of its own.
        {u"View#Overview#Opened", 2, u"Pumps", u"", u"LeftClick",
         u"view Event 3/Overview/" + view.name + u"/Opened"},
    };
    // The context names the current document and view. It is set after the document is opened
    // because the view's name is known only then, and the legend row expects that name as the
    // object of the delivered event.
    SetContext(u"CVG_NetName", u"Plant::#::North");
    SetContext(u"CVG_ViewName", view.name);
    for (const Case& c : cases) {
        // The log is shared by the rows, so it is emptied for each one to compare a single
        // delivery.
        Log().clear();
        DelegateCommand delegate;
        ASSERT_TRUE(delegate.Initialize(c.parameters));
        delegate.ExecuteEvent(c.metaType, c.type, c.object, c.event);
        EXPECT_EQ(Log(), Strings{c.logged}) << text::ToUtf8(c.parameters);
    }
}

TEST_F(DelegateTest, ImpossibleDelegationsOnlyTrace) {
    // Must exist before the first delegation, or the traces compared at the end would be missed.
    objectmodel::testing::TraceRecorder traces;
    DelegateCommand delegate;
    delegate.Initialize(u"View#Overview");
    // A graphic has no view to delegate to here. The next two calls fail on the lookup instead: no
    // document is known for that graphic, nor for that view.
    delegate.ExecuteEvent(0, u"Pump", u"P1", u"LeftClick");
    delegate.Initialize(u"Document");
    delegate.ExecuteEvent(0, u"Pump", u"unknown", u"LeftClick");
    delegate.ExecuteEvent(3, u"Plant", u"no such view", u"LeftClick");
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(traces.Lines(), (std::vector<objectmodel::testing::TraceLine>{
                                  {2, u"Delegate 0 --> Overview impossible"},
                                  {2, u"Delegate 0 -->  impossible"},
                                  {2, u"Delegate 3 -->  impossible"},
                              }));
}

TEST_F(DelegateTest, TextRenamesAndExecuteOutsideAnEvent) {
    DelegateCommand delegate;
    delegate.Initialize(u"Schema#Plant#Opened");
    EXPECT_EQ(delegate.GetCommandText(), u"CVGCommandDelegate#cvMetaTypeDocument#Plant#Opened");
    // A rename counts only if both the meta type and the old type name match. The delegate targets
    // meta type 1 and Plant, so this call and the next leave it alone and the third changes it to
    // Factory.
    delegate.OnTypeRenamed(0, u"Plant", u"Wrong");
    delegate.OnTypeRenamed(1, u"Other", u"Wrong");
    delegate.OnTypeRenamed(1, u"Plant", u"Factory");
    EXPECT_EQ(delegate.GetCommandText(), u"CVGCommandDelegate#cvMetaTypeDocument#Factory#Opened");
    // Initializing a used command again replaces all it held: neither Factory nor Opened is left
    // in the text.
    delegate.Initialize(u"");
    EXPECT_EQ(delegate.GetCommandText(), u"CVGCommandDelegate#cvMetaTypeGraphic##");
    // Delegation needs an incoming event to pass on, and Execute brings none, so both classes
    // throw.
    EXPECT_THROW(delegate.Execute(), CommandException);
    EXPECT_THROW(DelegateSubTypeCommand().Execute(), CommandException);
    EXPECT_EQ(MetaTypeName(6), u"NULL");
}

TEST_F(DelegateTest, SubTypeDelegationFiresForEachTypeHoldingTheObject) {
    Bind(u"LeftClick", 0, u"Pump", u"pump");
    Bind(u"LeftClick", 0, u"BigPump", u"big");
    Bind(u"Moved", 0, u"BigPump", u"bigMoved");
    DelegateSubTypeCommand sub;
    sub.Initialize(u"");
    sub.ExecuteEvent(0, u"Pump", u"P1", u"LeftClick");
    EXPECT_EQ(Log(),
              (Strings{u"pump Event 0/Pump/P1/LeftClick", u"big Event 0/BigPump/P1/LeftClick"}));
    Log().clear();
    // The parameter replaces the name of the incoming event. LeftClick is now sent on as Moved,
    // which only BigPump has bound, so Pump adds nothing to the log and causes no failure.
    sub.Initialize(u"Moved");
    EXPECT_EQ(sub.GetCommandText(), u"CVGCommandDelegateSubType#Moved");
    sub.ExecuteEvent(0, u"Pump", u"P1", u"LeftClick");
    EXPECT_EQ(Log(), Strings{u"bigMoved Event 0/BigPump/P1/Moved"});
}

} // namespace
} // namespace vesk::objectmodel::commands
